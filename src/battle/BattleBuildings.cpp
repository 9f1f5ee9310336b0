// The battle's buildings, the map's walls as the battle sees them, and the
// notices sent when map locations stop existing.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/OrderTaker.h"
#include "battle/StandingBuildingGrid.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/EditorStructure.h"
#include "map/MapLocation.h"
#include "map/WallSegment.h"
#include "battle/SupportAsset.h"
#include "model/WorldObject.h"
#include "vehicle/WeaponMount.h"

namespace {

// Points closer than this above the ground are looked up by their footprint.
constexpr float kGroundBand = 0.5f;
// How far inside the map's edges a packed point is held.
constexpr float kEdgeInset = 0.001f;

// The standing buildings to test for (x, y): those the grid offers, or all.
struct StandingCandidates {
    // Near fills near with positions in the standing list and tells whether it could; if not,
    // Count and operator[] fall back to walking the whole list.
    StandingCandidates(const Battle& battle, float x, float y)
        : list(battle.lists.standingBuildings), filed(StandingBuildingGrid::Near(battle, x, y, near)) {}
    std::size_t Count() const { return filed ? near.size() : list.size(); }
    // The grid's entries are positions, not pointers, so a candidate set must not outlive a change
    // to the standing list: erasing one building shifts those after it.
    Building* operator[](std::size_t n) const { return list[filed ? near[n] : n]; }
    const std::vector<Building*>& list;
    // Must stay declared before filed: members are built in this order, and the call that sets
    // filed writes into near.
    std::vector<std::uint32_t> near;
    bool filed;
};

}  // namespace

// On false nothing has changed and the caller still owns the building; on true the list owns it
// until DeleteBuildings.
bool Battle::AddBuilding(Building* building) {
    if (building == nullptr) return false;
    if (lists.buildings.size() >= static_cast<std::size_t>(Building::kMostBuildings)) return false;
    // Every method here that edits the standing list makes this call before the edit; a new one
    // must do the same.
    Building::NoteGeometryChanged();
    // The index is the building's position in lists.buildings. Collapsing moves a building only
    // between the other two lists, so BuildingByIndex keeps finding it as rubble.
    building->index = static_cast<std::int32_t>(lists.buildings.size());
    lists.buildings.push_back(building);
    (building->IsRubble() ? lists.collapsedBuildings : lists.standingBuildings).push_back(building);
    return true;
}

const std::vector<Building*>& Battle::CreateBuildings(const std::vector<MapStructure>& structures) {
    for (const MapStructure& structure : structures) {
        const auto index = static_cast<std::int32_t>(lists.buildings.size());
        std::unique_ptr<Building> building = Building::FromPlacement(index, structure);
        // Ownership passes to the list only once AddBuilding accepts; a building refused because
        // the list is full is destroyed here, and a placement that yields none is skipped.
        if (building != nullptr && AddBuilding(building.get())) building.release();
    }
    return lists.buildings;
}

// Moves the building at once, unlike the queue that OnBuildingCollapsed fills. It returns false
// when the building is not in the list it should leave, so repeating a call changes nothing.
bool Battle::SetBuildingCollapsed(Building* building, bool collapsed) {
    std::vector<Building*>& from = collapsed ? lists.standingBuildings : lists.collapsedBuildings;
    std::vector<Building*>& to = collapsed ? lists.collapsedBuildings : lists.standingBuildings;
    const auto at = std::find(from.begin(), from.end(), building);
    if (at == from.end()) return false;
    Building::NoteGeometryChanged();
    from.erase(at);
    to.push_back(building);
    return true;
}

void Battle::DeleteBuildings() {
    Building::NoteGeometryChanged();
    // Only lists.buildings is walked for deletion, newest first; the standing and collapsed lists
    // and the queue point to the same objects and are just emptied.
    for (auto building = lists.buildings.rbegin(); building != lists.buildings.rend(); ++building) delete *building;
    lists.buildings.clear();
    lists.standingBuildings.clear();
    lists.collapsedBuildings.clear();
    lists.collapseQueue.clear();
}

// Finds the first standing building, in candidate order, whose footprint holds the point. With
// quickReject, a point off the map returns null before any building is tested.
Building* Battle::BuildingAtGroundPoint(float x, float y, bool quickReject) {
    if (quickReject && gBattleMap != nullptr) {
        // Cell centres lie on whole coordinates, so adding a half and truncating gives the nearest
        // cell: x = -0.4 falls in cell 0, x = -0.6 is off the map.
        const float cx = x + 0.5f;
        const float cy = y + 0.5f;
        // Written as a negated test so that NaN is rejected too; the cap at 1.0e6 below keeps huge
        // values within what the integer cast can hold.
        if (!(cx >= 0.0f && cy >= 0.0f) ||
            gBattleMap->CellAt(static_cast<std::int32_t>(std::min(cx, 1.0e6f)),
                               static_cast<std::int32_t>(std::min(cy, 1.0e6f))) == nullptr) {
            return nullptr;
        }
    }
    const StandingCandidates candidates(*this, x, y);
    for (std::size_t n = 0; n < candidates.Count(); ++n) {
        Building* building = candidates[n];
        // The point is set at the building's own base, so the sphere test is not thrown off by
        // ground height; it only spares the dearer footprint test.
        const Vector3 p{x, y, building->Base()};
        if ((p - building->bounds.centre).LengthSquared() > building->bounds.radius * building->bounds.radius) continue;
        if (building->ContainsPoint(x, y, false)) return building;
    }
    return nullptr;
}

Building* Battle::BuildingByIndex(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= lists.buildings.size()) return nullptr;
    return lists.buildings[static_cast<std::size_t>(index)];
}

// Strict containment beats loose: with loose set, a building that merely nearly holds the point is
// remembered while the search goes on for one that truly does.
Building* Battle::BuildingAt(const Vector3& point, bool loose) {
    const StandingCandidates candidates(*this, point.x, point.y);
    // No building whose bounds may reach the point across the ground: none
    // holds it, on the ground or above (and the ground is not asked).
    if (candidates.Count() == 0) return nullptr;
    // Near the ground the footprint decides: a point just above the floor
    // of a building standing on a slope may lie under its base.
    if (gBattleMap != nullptr && point.z - gBattleMap->HeightAt(point.x, point.y) < kGroundBand) {
        // On this path the loose flag plays no part: the footprint is tested strictly.
        return BuildingAtGroundPoint(point.x, point.y, true);
    }
    Building* loosely = nullptr;
    for (std::size_t n = 0; n < candidates.Count(); ++n) {
        Building* building = candidates[n];
        // Beyond the bounds sphere across the ground, no height brings the
        // point inside (sight asks this for every end it tests).
        const float dx = point.x - building->bounds.centre.x;
        const float dy = point.y - building->bounds.centre.y;
        if (dx * dx + dy * dy > building->bounds.radius * building->bounds.radius) continue;
        if (!building->ContainsPoint3D(point, loose)) continue;
        if (!loose || building->ContainsPoint3D(point, false)) return building;
        // A later loose match replaces an earlier one, so the last in candidate order is returned
        // if no strict match turns up.
        loosely = building;
    }
    return loosely;
}

// Packs a point into one number: inside a building the building encodes it with the storey,
// elsewhere the cell's x goes above the low 15 bits and y into them. Cell (13, 7) gives 13 * 32768
// + 7 = 425991.
std::uint32_t Battle::PackedPositionAt(const Vector3& point) {
    Vector3 p = point;
    const std::int32_t width = gBattleMap != nullptr ? gBattleMap->width : 1;
    const std::int32_t height = gBattleMap != nullptr ? gBattleMap->height : 1;
    // The map measures its cells less one: the last cell's centre is its edge.
    const float sizeX = static_cast<float>(std::max(width - 1, 1));
    // The floor of 1 keeps the upper clamp bound above the lower one even for a map one cell wide
    // or with no map loaded.
    const float sizeY = static_cast<float>(std::max(height - 1, 1));
    // NaN would pass through the clamp unchanged and reach the integer cast below, so it is
    // replaced by 0 first.
    p.x = std::clamp(std::isnan(p.x) ? 0.0f : p.x, kEdgeInset, sizeX - kEdgeInset);
    p.y = std::clamp(std::isnan(p.y) ? 0.0f : p.y, kEdgeInset, sizeY - kEdgeInset);
    if (const Building* building = BuildingAt(p, true)) {
        return building->PackedInteriorPosition(p.x, p.y, building->StoreyAtHeight(p.z, true));
    }
    const auto cell = [](float v, std::int32_t cells) {
        return std::clamp(static_cast<std::int32_t>(v + 0.5f), 0, std::max(cells - 1, 0));
    };
    return (static_cast<std::uint32_t>(cell(p.x, width)) << 15) | static_cast<std::uint32_t>(cell(p.y, height));
}

// The building stays in the standing list until ApplyCollapseQueue runs; here it is only queued
// and the notices are sent.
void Battle::OnBuildingCollapsed(Building* building, std::int32_t storeys) {
    lists.collapseQueue.push_back({building, storeys});
    const MapLocation* first = building->StoreyLocation(0);
    if (first != nullptr) {
        Vector3 point;
        first->GroundPoint(point, nullptr);
        const auto index = static_cast<std::int32_t>(first->index);
        // Storey locations are taken to be numbered in a row: first index 40 with 3 storeys
        // reports 40 to 42. This comes before ClearBuildingArea, while the storeys are still in
        // the graph.
        NotifyRemovedLocations(point, index, index + storeys - 1, false, true);
    }
    for (SupportAsset* battery : lists.batteries.Snapshot()) battery->OnBuildingCollapsed(building);
    for (SupportAsset* plane : lists.aircraft.Snapshot()) plane->OnBuildingCollapsed(building);
    // Its storeys leave the location graph and its ground becomes rubble.
    if (map != nullptr) map->ClearBuildingArea(*building);
}

void Battle::ApplyCollapseQueue() {
    if (lists.collapseQueue.empty()) return;
    Building::NoteGeometryChanged();
    for (const QueuedCollapse& entry : lists.collapseQueue) {
        const auto at = std::find(lists.standingBuildings.begin(), lists.standingBuildings.end(), entry.building);
        // The second entry of a building queued twice finds nothing left to erase.
        if (at != lists.standingBuildings.end()) lists.standingBuildings.erase(at);
    }
    for (const QueuedCollapse& entry : lists.collapseQueue) {
        // A building queued twice, or already collapsed, is listed once.
        if (std::find(lists.collapsedBuildings.begin(), lists.collapsedBuildings.end(), entry.building) ==
            lists.collapsedBuildings.end()) {
            lists.collapsedBuildings.push_back(entry.building);
        }
    }
    lists.collapseQueue.clear();
}

// The range includes both first and last.
void Battle::NotifyRemovedLocations(const Vector3& point, std::int32_t first, std::int32_t last, bool single,
                                    bool flag) {
    for (OrderTaker* unit : lists.activeOrderTakers.Snapshot()) unit->OnLocationsRemoved(point, first, last, single, flag);
    for (WeaponMount* mount : lists.activeMounts.Snapshot()) mount->OnLocationsRemoved(point, first, last, single, flag);
}

void Battle::OnLocationRemoved(const MapLocation& location, bool flag) {
    Vector3 point;
    location.GroundPoint(point, nullptr);
    const auto index = static_cast<std::int32_t>(location.index);
    NotifyRemovedLocations(point, index, index, true, flag);
}

void Battle::CrushWalls(std::int32_t t, const OrientedBox& box, std::int32_t locationIndex) {
    if (map == nullptr) return;
    map->CrushWalls(box, t);
    MapLocation* location = map->locationGrid.AtIndex(locationIndex);
    if (location == nullptr) return;
    // Checked after the crushing, so a wall that survived on the location, or on its partner,
    // means no notice is sent.
    if (WallAtLocation(*location) != nullptr) return;
    // The location's ground stays: only what stood on it is gone.
    OnLocationRemoved(*location, false);
    if (location->HasPartner() && !location->IsStorey()) {
        if (const MapLocation* partner = map->locationGrid.AtIndex(location->partner)) {
            OnLocationRemoved(*partner, false);
        }
    }
}

WallSegment* Battle::WallAtLocation(const MapLocation& location) const {
    if (map == nullptr) return nullptr;
    const auto own = static_cast<std::int32_t>(location.index);
    // A storey's partner is not counted as shared ground; -1 then switches the partner comparison
    // off.
    const std::int32_t partner = location.HasPartner() && !location.IsStorey() ? location.partner : -1;
    for (WallSegment* wall : map->walls) {
        // Destroyed walls can remain in the list, so they are passed over here; WallByIndex
        // returns them like any other.
        if (wall == nullptr || wall->destroyed) continue;
        if (wall->location == own || (partner >= 0 && wall->location == partner)) return wall;
    }
    return nullptr;
}

WallSegment* Battle::WallByIndex(std::int32_t index) const {
    if (map == nullptr || index < 0 || static_cast<std::size_t>(index) >= map->walls.size()) return nullptr;
    return map->walls[static_cast<std::size_t>(index)];
}

// A null or unlisted wall gives 0, which is also the first wall's index.
std::int32_t Battle::WallIndexOf(const WallSegment* wall) const {
    if (map == nullptr || wall == nullptr) return 0;
    const auto at = std::find(map->walls.begin(), map->walls.end(), wall);
    return at == map->walls.end() ? 0 : static_cast<std::int32_t>(at - map->walls.begin());
}

int Battle::PhaseStage() const { return BattlePhaseRow(phase_).stage; }

bool Battle::IsReplayPhase() const { return BattlePhaseRow(phase_).replayKind == 1; }

void Battle::QueueMapUpdate(std::unique_ptr<MapUpdate> update) { jobScheduler.QueueMapUpdate(std::move(update)); }

// Without a positive detailScale the factor is a neutral 1, which also avoids dividing by zero.
float Battle::ZoomFactor() const { return detailScale > 0.0f ? detailFactor / detailScale : 1.0f; }
