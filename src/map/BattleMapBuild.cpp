// The battle map of a scenario built in its fixed order, attaching a map to
// the battle, the location links that finish the graph, and the set-up zones
// of a starting battle.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/DirectionOctants.h"
#include "map/GridPathfinder.h"
#include "map/GroundCover.h"
#include "map/IntPairSet.h"
#include "map/LoadProgress.h"
#include "map/LocationPathfinder.h"
#include "map/MapObjectMaker.h"
#include "map/MapObjectQuadTree.h"
#include "map/MapSection.h"
#include "map/PricedLinks.h"
#include "platform/Random.h"

namespace {
MapObjectMaker* gMapObjectMaker = nullptr;
}  // namespace

MapObjectMaker* SetMapObjectMaker(MapObjectMaker* maker) {
    MapObjectMaker* old = gMapObjectMaker;
    gMapObjectMaker = maker;
    return old;
}

MapObjectMaker* GetMapObjectMaker() { return gMapObjectMaker; }

void BattleMap::AttachToBattle(bool keepEdgeCodes) {
    BecomeBattleMap();
    LoadProgressStep();
    MakeAttachedArrays(keepEdgeCodes);
}

void BattleMap::BecomeBattleMap() {
    // The battle first: it deletes a map it held, which lets go of
    // gBattleMap when that was the old map.
    if (gBattleQueries != nullptr) gBattleQueries->AttachMap(this);
    gBattleMap = this;
    PrepareGroundCoverSets();
}

void BattleMap::MakeAttachedArrays(bool keepEdgeCodes) {
    AllocateCells(!keepEdgeCodes);
    AllocateLocations();
    coarseGrid = std::make_unique<CoarseGrid>(width, height);
}

BattleMap::BattleMap(std::int32_t blocksAcross, std::int32_t blocksDown, float cellSize, std::vector<MapTile>& tiles,
                     const std::vector<MapStructure>& structures, std::uint32_t /*reservedCount*/,
                     std::vector<FlavorPlacement>& flavors, std::int32_t borderBlocks,
                     const MapBuildOptions& options, const HeightGrid* heights)
    : Terrain(blocksAcross, blocksDown, borderBlocks, cellSize, heights) {
    LoadProgressStep();
    const std::size_t tileCount = 4u * static_cast<std::size_t>(blocksX) * static_cast<std::size_t>(blocksY);
    if (tiles.size() != tileCount) tiles.resize(tileCount);
    AttachToBattle(false);

    MapObjectMaker* maker = gMapObjectMaker;
    // The reserved list stores nothing, so the battle has nothing to take.
    AssignTileCoordinates(tiles);
    FillCellsFromTiles(tiles, blocksX, blocksY);
    std::set<std::int32_t> rows;
    CollectGroundTextures(tiles, rows, options.layerOption);
    LoadProgressStep();
    GroundLayerMap layers;
    SetupTextureLayers(rows, layers, options.layerOption, options.weather);
    RecordStructurePieces(tiles, structures);
    LoadProgressStep();
    ApplyTileFeatures(tiles, layers);
    LoadProgressStep();
    ApplyTerrainHeightOffsets();
    const std::vector<Building*> buildings =
        gBattleQueries != nullptr ? gBattleQueries->MakeBuildings(structures) : std::vector<Building*>{};
    SetBuildingFootprints(buildings);
    BuildTileLocations(tiles);
    if (maker != nullptr) maker->PlaceTrees(*this, tiles);
    AddFeatureOverlays(tiles);

    LoadProgressStep();
    BuildWallsFromTiles(tiles);
    LinkWalls();

    BuildZones(tiles);
    if (maker != nullptr) {
        maker->PlaceMapLabels(*this, tiles);
        maker->PlaceFlavorObjects(*this, flavors);
        maker->PlaceCraters(*this, tiles);
    }

    LoadProgressStep();
    FinishLocations(buildings, options.preview);

    LoadProgressStep();
    BuildEdgeCodes();
    LoadProgressStep();

    RebuildArea(0, 0, samplesX - 1, samplesY - 1, true, false, true);

    if (maker != nullptr) maker->BuildTreeIndex(*this);
    LoadProgressStep();

    BuildGroundTexture();
    ComputeObstacleDistances();
    ChooseAllLocationPoints();

    if (options.startingBattle) PrepareSetupZones(options.swapSetupZones);
}

std::unique_ptr<BattleMap> BattleMap::FromMapData(MapData& data, const MapBuildOptions& options) {
    // Both machines of a network game build the offered scenario's map, each
    // with the generator wherever its own battle left it. The build's draws
    // (blended ground, trees, the buildings' looks, location points) come
    // from a sequence seeded from the section instead, and the battle's own
    // sequence goes on afterwards as if no map had been built.
    const std::uint32_t battleSequence = RandomState();
    SeedRandom(data.BuildSeed());
    HeightGrid heights;
    const bool haveHeights = data.BuildHeightGrid(heights);
    auto map = std::make_unique<BattleMap>(data.evenWidth / 2, data.evenHeight / 2, 1.0f, data.tiles, data.structures,
                                           data.reservedCount, data.flavors, 0, options,
                                           haveHeights ? &heights : nullptr);
    SetRandomState(battleSequence);
    return map;
}

void BattleMap::LinkTileNeighbours(std::uint32_t location) {
    if (location >= locationGrid.locations.size()) return;
    const MapLocation& l = locationGrid.locations[location];
    for (std::int32_t d = 3; d >= 0; --d) {
        const std::int32_t x = l.blockX + kOctantDirections[d].dx;
        const std::int32_t y = l.blockY + kOctantDirections[d].dy;
        if (x < 0 || y < 0 || x >= locationGrid.tilesPerRow || y >= locationGrid.tilesPerColumn) continue;
        const std::uint32_t neighbour = static_cast<std::uint32_t>(x + y * locationGrid.tilesPerRow);
        if (neighbour >= locationGrid.locations.size()) continue;
        LinkLocationPair(location, neighbour);
    }
}

void BattleMap::FinishLocations(const std::vector<Building*>& buildings, bool preview) {
    ChooseAllLocationPoints();
    const auto count = static_cast<std::uint32_t>(locationGrid.locations.size());
    auto linkTiles = [this, count] {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int32_t partner = locationGrid.locations[i].partner;
            if (partner > static_cast<std::int32_t>(i)) LinkLocationWithPartner(i);
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const MapLocation& l = locationGrid.locations[i];
            // An alternate location's partner has the lower index; the tile
            // location links for both.
            const bool alternate = l.partner >= 0 && static_cast<std::uint32_t>(l.partner) < i;
            if (!alternate && !l.IsStorey()) LinkTileNeighbours(i);
        }
    };
    const std::int32_t threads = LinkPricingThreads();
    if (threads > 1) {
        // Once to find the links it prices, which are then priced on the
        // machine's cores, and again to link from those prices.
        PricedLinks priced;
        pricedLinks = &priced;
        linkTiles();
        priced.PriceAll(*this, threads);
        linkTiles();
        pricedLinks = nullptr;
    } else {
        linkTiles();
    }
    LoadProgressStep();
    BuildStoreyLocations(buildings, preview);
}

void BattleMap::PrepareSetupZones(bool swapped) {
    for (std::int32_t side = 0; side < 2; ++side) {
        const std::int32_t setup = 3 * side + 1;
        const auto [made, isNew] = zones.try_emplace(setup);
        if (isNew) made->second.code = setup;
        for (std::int32_t other = setup + 1; other <= setup + 2; ++other) {
            const auto found = zones.find(other);
            if (found == zones.end()) continue;
            MergeIntPairSet(zones[setup].tiles, found->second.tiles);
            zones.erase(found);
        }
    }
    if (swapped) SwapZoneTiles(1, 4);
}

bool BattleMap::ResolveStoreyBuildings() {
    bool all = true;
    for (MapLocation& l : locationGrid.locations) {
        if (!l.ResolveBuilding()) all = false;
    }
    return all;
}
