// An emplacement digs in at the end of set-up: it moves to its spot, the
// ground of the spot's cells is lowered to the spot's height, trees there
// fall, the cells become dug ground and their locations are linked afresh.
#include <set>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/LocationTree.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::int32_t kEmplaced = 3;
// The cells of a tree, and the dug ground an emplacement leaves.
constexpr std::int32_t kTreeCell = 13;
constexpr std::int32_t kDugGround = 19;
// A tree whose trunk stands this close to a dug cell (squared) falls.
constexpr float kTreeReachSquared = 0.25f;
// A push that fells any tree at once.
constexpr float kFellAtOnce = 1.0e30f;

}  // namespace

void Vehicle::DigIn() {
    if (MobilityStatus() != kEmplaced) return;
    BattleMap* map = CurrentBattleMap();
    if (map == nullptr) return;
    EmplacementSpotRecord spot;
    EmplacementSpot(nullptr, nullptr, spot);
    position = Vector3(spot.x, spot.y, spot.z);
    UpdateBounds();
    std::set<std::uint32_t> dug;
    for (std::int32_t y = spot.firstY; y <= spot.lastY; ++y) {
        for (std::int32_t x = spot.firstX; x <= spot.lastX; ++x) {
            if (map->grid.At(x, y) > spot.z) map->grid.Set(x, y, spot.z);
            const MapCell* cell = map->CellAt(x, y);
            if (cell == nullptr) continue;
            if (cell->terrain == kTreeCell) {
                for (std::size_t i = 0; i < map->trees.size(); ++i) {
                    const LocationTree* tree = BattleMap::ViewTree(map->trees[i]);
                    if (tree == nullptr) continue;
                    const float dx = tree->BaseX() - static_cast<float>(x);
                    const float dy = tree->BaseY() - static_cast<float>(y);
                    if (dx * dx + dy * dy <= kTreeReachSquared) {
                        map->PushTreeFall(static_cast<std::uint32_t>(i), kFellAtOnce);
                    }
                }
            }
            map->SetGroundType(x, y, kDugGround);
            if (const MapLocation* location = map->locationGrid.At(x, y)) dug.insert(location->index);
        }
    }
    map->RebuildArea(spot.firstX, spot.firstY, spot.lastX, spot.lastY, true, false, true);
    map->RepaintGround(spot.firstX, spot.firstY, spot.lastX, spot.lastY);
    CachedLocation();
    for (const std::uint32_t index : dug) {
        map->locationGrid.locations[index].UnlinkWithPartner(map->locationGrid);
        map->QueueLocationUpdate(index, nullptr, true, true);
    }
}
