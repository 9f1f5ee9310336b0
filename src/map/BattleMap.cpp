#include "map/BattleMap.h"

#include <cstdint>

#include "map/BattleQueries.h"
#include "map/BuildingRouteState.h"
#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "map/LocationPathfinder.h"
#include "map/MapObjectQuadTree.h"
#include "platform/Environment.h"

BattleMap* gBattleMap = nullptr;

namespace {
bool gStaticTablesPrepared = false;
std::int32_t gFacadeStyles = -1;
}  // namespace

BattleMap::BattleMap(std::int32_t blocksX, std::int32_t blocksY, const HeightGrid* heights)
    : Terrain(blocksX, blocksY, 0, 1.0f, heights) {
    cellGrid.map = this;
    cellGrid.width = samplesX;
    cellGrid.height = samplesY;
    const std::size_t count = static_cast<std::size_t>(samplesX) * static_cast<std::size_t>(samplesY);
    cells.assign(count, MapCell{});
    edges.assign(count, 0u);
    locationGrid.Reset(*this, this->blocksX, this->blocksY);
    coarseGrid = std::make_unique<CoarseGrid>(width, height);
}

namespace {
BattleMap::TreeDeleter gTreeDeleter = nullptr;
BattleMap::LabelDeleter gLabelDeleter = nullptr;
BattleMap::FlavorDeleter gFlavorDeleter = nullptr;
}  // namespace

void BattleMap::SetTreeDeleter(TreeDeleter deleter) { gTreeDeleter = deleter; }
void BattleMap::SetLabelDeleter(LabelDeleter deleter) { gLabelDeleter = deleter; }
void BattleMap::SetFlavorDeleter(FlavorDeleter deleter) { gFlavorDeleter = deleter; }

BattleMap::~BattleMap() {
    if (gBattleMap == this) gBattleMap = nullptr;
    if (gBattleQueries != nullptr) gBattleQueries->ForgetMap(this);
    objectTree.reset();
    if (gTreeDeleter != nullptr) {
        for (auto it = trees.rbegin(); it != trees.rend(); ++it) gTreeDeleter(*it);
    }
    trees.clear();
    if (gLabelDeleter != nullptr) {
        for (auto it = labels.rbegin(); it != labels.rend(); ++it) gLabelDeleter(*it);
    }
    labels.clear();
    DeleteWalls();
    if (gFlavorDeleter != nullptr) {
        for (auto it = flavorObjects.rbegin(); it != flavorObjects.rend(); ++it) gFlavorDeleter(*it);
    }
    flavorObjects.clear();
    delete gridSearch;
    delete locationSearch;
    delete buildingRoute;
    if (gEnvironment != nullptr) {
        for (GroundCoverTextureSlot& slot : groundCoverTextures) {
            if (slot.texture.texture != 0) slot.texture.Release(gEnvironment->Textures());
        }
    }
}

void BattleMap::AllocateCells(bool newMap) {
    cellGrid.map = this;
    cellGrid.width = samplesX;
    cellGrid.height = samplesY;
    const std::size_t count = static_cast<std::size_t>(samplesX) * static_cast<std::size_t>(samplesY);
    cells.assign(count, MapCell{});
    if (newMap || edges.size() != count) edges.assign(count, 0u);
    delete gridSearch;
    gridSearch = new GridPathfinder(GridPathfinder::kMapCapacity);
}

void BattleMap::AllocateLocations() {
    locationGrid.Reset(*this, blocksX, blocksY);
    delete locationSearch;
    locationSearch = new LocationPathfinder(LocationPathfinder::kMapCapacity);
    delete buildingRoute;
    buildingRoute = new BuildingRouteState(BuildingRouteState::kMapCapacity);
}

const MapCell* BattleMap::CellAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= cellGrid.width || y >= cellGrid.height) return nullptr;
    return &cells[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(cellGrid.width)];
}

MapCell* BattleMap::CellAt(std::int32_t x, std::int32_t y) {
    return const_cast<MapCell*>(static_cast<const BattleMap&>(*this).CellAt(x, y));
}

std::uint32_t BattleMap::EdgeWord(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= cellGrid.width || y >= cellGrid.height) return 0;
    return edges[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(cellGrid.width)];
}

std::int32_t BattleMap::EdgeCode(std::int32_t x, std::int32_t y, std::int32_t d) const {
    return EdgeCodeOf(EdgeWord(x, y), d);
}

void BattleMap::SetEdgeCode(std::int32_t x, std::int32_t y, std::int32_t d, std::int32_t code) {
    if (x < 0 || y < 0 || x >= cellGrid.width || y >= cellGrid.height) return;
    std::uint32_t& word =
        edges[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(cellGrid.width)];
    word = WithEdgeCode(word, d, code);
}

namespace {
BattleMap::MapObjectDrawer gTreeDrawer = nullptr;
BattleMap::MapObjectDrawer gLabelDrawer = nullptr;
BattleMap::MapObjectDrawer gFlavorDrawer = nullptr;
BattleMap::TreeBucketer gTreeBucketer = nullptr;
}  // namespace

void BattleMap::SetTreeDrawer(MapObjectDrawer drawer) { gTreeDrawer = drawer; }
void BattleMap::SetTreeBucketer(TreeBucketer bucketer) { gTreeBucketer = bucketer; }

void BattleMap::BucketTrees() {
    if (gTreeBucketer != nullptr) gTreeBucketer(*this, trees);
}
void BattleMap::SetLabelDrawer(MapObjectDrawer drawer) { gLabelDrawer = drawer; }

void BattleMap::DrawTrees(std::int32_t pass) {
    if (gTreeDrawer != nullptr) gTreeDrawer(*this, pass);
}

void BattleMap::DrawMapLabels() {
    if (showLabels && gLabelDrawer != nullptr) gLabelDrawer(*this, 0);
}

void BattleMap::SetFlavorDrawer(MapObjectDrawer drawer) { gFlavorDrawer = drawer; }

void BattleMap::DrawFlavorObjects() {
    if (showFlavorObjects && gFlavorDrawer != nullptr) gFlavorDrawer(*this, 0);
}

void BattleMap::PrepareStaticTables() {
    BuildTerrainMoveCosts();
    gStaticTablesPrepared = true;
}
bool BattleMap::StaticTablesPrepared() { return gStaticTablesPrepared; }

std::int32_t CountFacadeStyles() {
    gFacadeStyles = gEnvironment != nullptr ? CountFacadeStyles(gEnvironment->Resources()) : 1;
    return gFacadeStyles;
}

std::int32_t FacadeStyleCount() { return gFacadeStyles; }

void ResetBattleMapTables() {
    gStaticTablesPrepared = false;
    gFacadeStyles = -1;
}
