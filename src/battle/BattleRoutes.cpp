// Which of the map's route searches the battle's jobs are using, and its
// restart after an interrupted job.
#include <cstdint>
#include <set>

#include "battle/Battle.h"
#include "map/BattleMap.h"

void Battle::BeginRouteSearch(std::int32_t kind) {
    pathSearchMode = kind;
    if (kind == 3) {
        buildingRouteActive = true;
    } else if (kind == 2) {
        buildingRouteActive = false;
        pathSearchFlag2 = false;
    }
}

bool Battle::AdaptsRoutesToFrameRate() const { return routeAdaptationFrames >= kRouteAdaptationFrames; }

void Battle::ResetPathSearch() {
    if (map == nullptr) return;
    switch (pathSearchMode) {
        case 1:
            map->RestartLocationRoute();
            break;
        case 2:
            map->RestartGridRoute();
            break;
        case 3:
            map->RestartBuildingRoute();
            break;
        default:
            break;
    }
}


