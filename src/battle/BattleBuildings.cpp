// The battle's building lists.
#include <algorithm>

#include "battle/Battle.h"
#include "map/Building.h"

bool Battle::AddBuilding(Building* building) {
    if (building == nullptr) return false;
    if (lists.buildings.size() >= static_cast<std::size_t>(Building::kMostBuildings)) return false;
    building->index = static_cast<std::int32_t>(lists.buildings.size());
    lists.buildings.push_back(building);
    (building->IsRubble() ? lists.collapsedBuildings : lists.standingBuildings).push_back(building);
    return true;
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

void Battle::DeleteBuildings() {
    for (Building* building : lists.buildings) delete building;
    lists.buildings.clear();
    lists.standingBuildings.clear();
    lists.collapsedBuildings.clear();
}
