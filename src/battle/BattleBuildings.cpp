// The battle's building lists.
#include <algorithm>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/OrderTaker.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/EditorStructure.h"
#include "map/MapLocation.h"
#include "model/WorldObject.h"

bool Battle::AddBuilding(Building* building) {
    if (building == nullptr) return false;
    if (lists.buildings.size() >= static_cast<std::size_t>(Building::kMostBuildings)) return false;
    building->index = static_cast<std::int32_t>(lists.buildings.size());
    lists.buildings.push_back(building);
    (building->IsRubble() ? lists.collapsedBuildings : lists.standingBuildings).push_back(building);
    return true;
}

const std::vector<Building*>& Battle::MakeBuildings(const std::vector<MapStructure>& structures) {
    for (const MapStructure& structure : structures) {
        const auto index = static_cast<std::int32_t>(lists.buildings.size());
        std::unique_ptr<Building> building = Building::FromPlacement(index, structure);
        if (building != nullptr && AddBuilding(building.get())) building.release();
    }
    return lists.buildings;
}

bool Battle::SetBuildingCollapsed(Building* building, bool collapsed) {
    std::vector<Building*>& from = collapsed ? lists.standingBuildings : lists.collapsedBuildings;
    std::vector<Building*>& to = collapsed ? lists.collapsedBuildings : lists.standingBuildings;
    const auto at = std::find(from.begin(), from.end(), building);
    if (at == from.end()) return false;
    from.erase(at);
    to.push_back(building);
    return true;
}

void Battle::OnBuildingCollapse(Building& building, std::int32_t levels) {
    SetBuildingCollapsed(&building, true);
    if (map == nullptr || levels <= 0) return;
    std::vector<MapLocation>& locations = map->locationGrid.locations;
    const std::int64_t first = building.firstLocation;
    const std::int64_t last = std::min<std::int64_t>(first + levels, static_cast<std::int64_t>(locations.size())) - 1;
    if (first < 0 || last < first) return;
    Vector3 ground{0.0f, 0.0f, 0.0f};
    locations[static_cast<std::size_t>(first)].GroundPoint(ground, nullptr);
    // A copy: a told order-taker may leave the list.
    const std::vector<OrderTaker*> told(lists.activeOrderTakers.begin(), lists.activeOrderTakers.end());
    for (OrderTaker* taker : told) {
        taker->OnLocationsRemoved(static_cast<std::int32_t>(first), static_cast<std::int32_t>(last), ground, false);
    }
    // Its storeys leave the graph and its ground becomes rubble.
    map->ClearBuildingArea(building);
}

void Battle::RemoveStoreyLocation(MapLocation& location, bool clear) {
    Vector3 ground{0.0f, 0.0f, 0.0f};
    location.GroundPoint(ground, nullptr);
    const auto index = static_cast<std::int32_t>(location.index);
    const std::vector<OrderTaker*> told(lists.activeOrderTakers.begin(), lists.activeOrderTakers.end());
    for (OrderTaker* taker : told) taker->OnLocationsRemoved(index, index, ground, clear);
}

void Battle::DeleteBuildings() {
    for (Building* building : lists.buildings) delete building;
    lists.buildings.clear();
    lists.standingBuildings.clear();
    lists.collapsedBuildings.clear();
}

Building* Battle::BuildingAtGroundPoint(float x, float y, bool quickReject) {
    if (quickReject && gBattleMap != nullptr) {
        const float cx = x + 0.5f;
        const float cy = y + 0.5f;
        if (!(cx >= 0.0f && cy >= 0.0f) ||
            gBattleMap->CellAt(static_cast<std::int32_t>(std::min(cx, 1.0e6f)),
                               static_cast<std::int32_t>(std::min(cy, 1.0e6f))) == nullptr) {
            return nullptr;
        }
    }
    for (Building* building : lists.standingBuildings) {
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

Building* Battle::BuildingAt(const Vector3& point, bool ground) {
    for (Building* building : lists.standingBuildings) {
        // Beyond the bounds sphere across the ground, no height brings the
        // point inside (sight asks this for every end it tests).
        const float dx = point.x - building->bounds.centre.x;
        const float dy = point.y - building->bounds.centre.y;
        if (dx * dx + dy * dy > building->bounds.radius * building->bounds.radius) continue;
        if (building->ContainsPoint3D(point, ground)) return building;
    }
    return nullptr;
}

int Battle::PhaseStage() const { return BattlePhaseRow(phase_).stage; }

bool Battle::IsReplayPhase() const { return BattlePhaseRow(phase_).replayKind == 1; }

void Battle::QueueMapUpdate(std::unique_ptr<MapUpdate> update) { jobScheduler.QueueMapUpdate(std::move(update)); }

float Battle::ZoomFactor() const { return detailScale > 0.0f ? detailFactor / detailScale : 1.0f; }

void Battle::DrawBuildings() {
    // The shadow renderer's light camera in its depth pass, else the view's.
    Camera* view = WorldObject::ActiveCamera();
    for (Building* building : lists.standingBuildings) {
        if (view == nullptr || building->IsInView(*view)) building->Draw(1.0f);
    }
    for (Building* building : lists.collapsedBuildings) building->DrawRubbleAndPieces();
}
