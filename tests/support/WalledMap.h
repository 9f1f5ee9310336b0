#pragma once
// A 64 m battle map (8 x 8 tiles) whose tiles of row 0 carry the given wall
// feature pieces (0 none), each running south to north through its tile's
// middle, with a battle that holds it and a fresh sight cache; gBattleMap
// points to it while it lives.
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/MapTile.h"
#include "map/WallDrawing.h"

struct WalledMap {
    BattleMap map{4, 4, nullptr};
    Battle battle{1};
    explicit WalledMap(const std::vector<std::int32_t>& row0) {
        BuildTerrainMoveCosts();
        std::vector<MapTile> tiles(64);
        for (std::size_t i = 0; i < row0.size(); ++i) tiles[i].featurePiece = row0[i];
        map.AssignTileCoordinates(tiles);
        map.BuildTileLocations(tiles);
        map.BuildWallsFromTiles(tiles);
        map.LinkWalls();
        gBattleMap = &map;
        battle.map = &map;
        battle.ResetLosCache();
    }
    ~WalledMap() {
        battle.map = nullptr;
        gBattleMap = nullptr;
        ResetWallBatches();
    }
    WalledMap(const WalledMap&) = delete;
    WalledMap& operator=(const WalledMap&) = delete;
};
