// The battle map's everyday questions: where a point lies (cell, location,
// zone), how much the ground hides or covers a unit, and a cell's ground
// changing.
#include <algorithm>
#include <cmath>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/CachedMapLocation.h"
#include "map/CellIndex.h"
#include "map/ConcealmentClasses.h"
#include "map/DirectionOctants.h"
#include "map/TerrainPatch.h"
#include "map/TerrainTypes.h"
#include "platform/NumericHelpers.h"

namespace {
constexpr float kEdgeMargin = 0.001f;
constexpr float kInteriorMargin = 4.0f;
}  // namespace

// Looks for a building first and falls back to the ground grid, so a point inside a building gives
// the location of its storey at that height. Only x and y are held within the map; z goes to the
// storey lookup as given.
MapLocation* BattleMap::LocationAt(const Vector3& point) {
    Vector3 p = point;
    // The inner max keeps the upper bound from dropping below the lower one: with a width of 0
    // both bounds are 0.001.
    p.x = HoldIn(p.x, kEdgeMargin, std::max(kEdgeMargin, width - kEdgeMargin));
    p.y = HoldIn(p.y, kEdgeMargin, std::max(kEdgeMargin, height - kEdgeMargin));
    if (gBattleQueries != nullptr) {
        if (const Building* building = gBattleQueries->BuildingAt(p, true)) {
            // A building may have no location at this height; the grid's location then answers
            // instead.
            if (MapLocation* storey = building->LocationAtHeight(p.z)) return storey;
        }
    }
    return locationGrid.At(CellOf(p.x), CellOf(p.y));
}

// Changes the caller's own values. The two bounds are in order only on a map at least 8 units wide
// and high.
void BattleMap::ClampToInterior(float& x, float& y) const {
    ClampFloat(x, kInteriorMargin, width - kInteriorMargin);
    ClampFloat(y, kInteriorMargin, height - kInteriorMargin);
}

// The result points into zones, so it must not be kept past the removal of that entry.
const MapZone* BattleMap::FindZone(std::int32_t code) const {
    const auto found = zones.find(code);
    return found == zones.end() ? nullptr : &found->second;
}

void BattleMap::SwapZoneTiles(std::int32_t a, std::int32_t b) {
    if (a == b) return;
    // Indexing creates a zone that is not there yet, so swapping with an unused code moves the
    // tiles to it and leaves the other zone empty. The codes are then written so that a new entry
    // matches its key.
    MapZone& first = zones[a];
    MapZone& second = zones[b];
    first.code = a;
    second.code = b;
    first.tiles.swap(second.tiles);
}

// Side 0 owns codes 1 to 3, side 1 owns 4 to 6, and so on. Returns 0 when none of the side's zones
// holds the tile; if several do, the first one met in the order of zones wins.
std::int32_t BattleMap::SideZoneAt(const MapLocation& location, std::int32_t side) const {
    // A zone's key is its code (the set-up zone swap exchanges cells only),
    // so this sees the same zones as FindZone.
    const MapCellKey tile{location.blockX, location.blockY};
    for (const auto& [code, zone] : zones) {
        if (code < 3 * side + 1 || code > 3 * side + 3) continue;
        if (zone.tiles.count(tile) != 0) return code;
    }
    return 0;
}

// Takes the larger of two values for the unit class: that of the ground in the cell and that of
// the cell's edge towards the octant. Off the map both classes stay 0.
float BattleMap::TerrainFactorAt(float x, float y, std::int32_t octant, std::int32_t unitClass, bool* groundWon,
                                 std::int32_t* groundClass, std::int32_t* edgeCode) const {
    const std::int32_t cx = CellOf(x);
    const std::int32_t cy = CellOf(y);
    std::int32_t g = 0, e = 0;
    if (const MapCell* cell = CellAt(cx, cy)) {
        g = kTerrainTypes[cell->terrain < kTerrainTypeCount ? cell->terrain : 0].concealment;
        e = EdgeCodeOf(EdgeWord(cx, cy), octant);
    }
    const std::int32_t u = std::clamp(unitClass, 0, 2);
    // An unlisted class reads row 0 here, yet the outputs below still report the class as it was
    // found.
    const float gv = kConcealmentClasses[IsConcealmentClass(g) ? g : 0].perUnitClass[u];
    const float ev = kConcealmentClasses[IsConcealmentClass(e) ? e : 0].perUnitClass[u];
    // A tie goes to the ground.
    const bool won = gv >= ev;
    if (groundWon != nullptr) *groundWon = won;
    if (groundClass != nullptr) *groundClass = g;
    if (edgeCode != nullptr) *edgeCode = e;
    return won ? gv : ev;
}

float BattleMap::DirectionalTerrainFactor(const Vector3& direction, const Vector3& point, std::int32_t unitClass,
                                          bool* groundWon, std::int32_t* groundClass, std::int32_t* edgeCode) const {
    const std::int32_t octant = OctantOfDelta(SampleIndexOf(direction.x), SampleIndexOf(direction.y));
    float factor = TerrainFactorAt(point.x, point.y, octant, unitClass, groundWon, groundClass, edgeCode);
    const float a = direction.Elevation();
    // A direction pointing down weakens the factor by the cosine of twice its angle: 30 degrees
    // down halves it, and from 45 degrees down it is practically zero. Level and rising directions
    // leave it alone.
    if (a < 0.0f) factor *= std::cos(std::max(2.0f * a, -kHalfPi));
    return factor;
}

float BattleMap::CoverFrom(const Vector3& direction, const Vector3& position, std::int32_t posture,
                           bool* insideBuilding, std::int32_t* coverType) const {
    bool groundWon = true;
    std::int32_t groundClass = 0, edgeCode = 0;
    const float cover = DirectionalTerrainFactor(direction, position, std::clamp(posture, 0, 2), &groundWon,
                                                 &groundClass, &edgeCode);
    // Names the class whose value was returned, taken before any weakening for a downward
    // direction.
    if (coverType != nullptr) *coverType = groundWon ? groundClass : edgeCode;
    if (insideBuilding != nullptr) {
        *insideBuilding = gBattleQueries != nullptr && gBattleQueries->BuildingAt(position, true) != nullptr;
    }
    return cover;
}

std::int32_t BattleMap::CellCoverType(std::int32_t x, std::int32_t y) const {
    const MapCell* cell = CellAt(x, y);
    // Off the map the answer is -1, which keeps it apart from class 0.
    if (cell == nullptr) return -1;
    const TerrainTypeRow& row = kTerrainTypes[cell->terrain < kTerrainTypeCount ? cell->terrain : 0];
    return row.secondConcealment != 0 ? row.secondConcealment : row.concealment;
}

// A cell off the map or an unlisted type changes nothing. Otherwise the new type must also reach
// what depends on it: the patch is flagged, the cell is noted in groundChanges and the coarse
// grid's entry is invalidated.
void BattleMap::SetGroundType(std::int32_t x, std::int32_t y, std::int32_t t) {
    MapCell* cell = CellAt(x, y);
    if (cell == nullptr || !IsTerrainType(t)) return;
    const std::int32_t column = std::clamp(x / kCellsPerBlock, 0, blocksX - 1);
    const std::int32_t row = std::clamp(y / kCellsPerBlock, 0, blocksY - 1);
    if (TerrainPatch* patch = PatchAt(column, row)) patch->near = 1;
    cell->terrain = static_cast<std::uint8_t>(t);
    groundChanges.insert({x, y});
    if (coarseGrid) coarseGrid->Invalidate(x, y);
}

// Remembers one answer, for one map and one exact position including height. A null answer is
// asked for again at each call, while a found one is repeated until the map or position differs,
// even if the surroundings have changed since.
MapLocation* CachedMapLocation::At(BattleMap* map, const Vector3& position) {
    if (map == nullptr) return nullptr;
    if (location_ == nullptr || map_ != map || !(position == point_)) {
        location_ = map->LocationAt(position);
        map_ = map;
        point_ = position;
    }
    return location_;
}
