#pragma once
// Test helper: a 64 x 64 m map with its tile locations, made the battle's
// map and the current one, holding one house of a storey and its roof level
// at x 39.5 .. 47.5, y 39.5 .. 47.5 with its storey locations built. The
// battle deletes the map; the caller clears gBattleMap at its end.
#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/CoarseGrid.h"
#include "map/GridCostTables.h"
#include "support/BuildingGround.h"

struct HouseOnSmallMap {
    BattleMap* map = nullptr;
    Building* house = nullptr;
};

// Null parts when the house or the battle refuses a step.
inline HouseOnSmallMap MakeHouseOnSmallMap(Battle& battle) {
    HouseOnSmallMap made;
    BuildTerrainMoveCosts();
    made.map = new BattleMap(4, 4, nullptr);
    made.map->BuildTileLocations({});
    battle.map = made.map;
    gBattleMap = made.map;
    auto* house = new Building();
    if (!MakeTestHouse(*made.map, *house, 10, 10, 1, 0, 1) || !battle.AddBuilding(house)) {
        delete house;
        return made;
    }
    made.map->BuildStoreyLocations(battle.lists.buildings, true);
    made.house = house;
    return made;
}

// A flat map of tiles x tiles (16 m each) with its cells, tile locations
// and coarse grid, made the battle's and the current map, holding one house
// of a storey at the cell (houseX, houseY) with its storey locations built.
inline HouseOnSmallMap MakeHouseOnFlatMap(Battle& battle, std::int32_t tiles, std::int32_t houseX,
                                          std::int32_t houseY) {
    HouseOnSmallMap made;
    BuildTerrainMoveCosts();
    made.map = new BattleMap(tiles, tiles, nullptr);
    made.map->AllocateCells(true);
    made.map->AllocateLocations();
    made.map->BuildTileLocations({});
    made.map->coarseGrid = std::make_unique<CoarseGrid>(made.map->width, made.map->height);
    battle.map = made.map;
    gBattleMap = made.map;
    auto* house = new Building();
    if (!MakeTestHouse(*made.map, *house, houseX, houseY, 1, 0, 1) || !battle.AddBuilding(house)) {
        delete house;
        return made;
    }
    made.map->BuildStoreyLocations(battle.lists.buildings, true);
    made.house = house;
    return made;
}
