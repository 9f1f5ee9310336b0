// The team's route planning: one search over the location graph at a time,
// run in the scheduler's slices.
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/OrderKinds.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "unit/MovementModes.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/TeamStatus.h"

namespace {

constexpr std::int32_t kNotFound = 0;
constexpr std::int32_t kOutOfTime = 1;
constexpr std::int32_t kFound = 2;
// A bound extension shorter than this makes the squad's last bound team
// stay; a longer one is cut to one less.
constexpr std::size_t kLongBound = 8;
// The movement mode of the bound searches.
constexpr std::int32_t kBoundMode = 7;

}  // namespace

// Returns true when the job is over, whether or not a route was found, and false when time ran out
// and it must be called again with resuming set. The state's table row selects the goal: kind 2
// uses the current order's argument, the other kinds the front waypoint.
bool Team::RunRouteJob(std::int32_t msLeft, bool resuming) {
    const std::int32_t kind = TeamStatusRowOf(state).routeKind;
    if (kind == 0) return true;
    BattleMap* map = gBattleMap;
    if (map == nullptr) {
        routeJob.status = kNotFound;
        return true;
    }
    std::int32_t budget = msLeft;
    std::int32_t result = kNotFound;
    // A resumed run sets up no start or goal again; the map carries on its search and fills the
    // same output vector.
    if (resuming) {
        result = map->ContinueLocationRoute(&routeSearchOut_, nullptr, &budget);
    } else {
        while (!waypoints.empty() && !waypoints.front().destinationIsLocation) DeleteWaypoint(0);
        // Kind 2 takes its goal from the order and so can do without waypoints.
        if (waypoints.empty() && kind != 2) {
            routeJob.status = kNotFound;
            return true;
        }
        const MapLocation* here = GetMajorityLocation();
        std::int32_t start = here != nullptr ? static_cast<std::int32_t>(here->index) : 0;
        std::int32_t goal = 0;
        std::int32_t mode = kBoundMode;
        if (kind == 2) {
            goal = currentOrder.argument;
        } else {
            goal = waypoints.front().destination;
            if (kind == 1) {
                const std::int32_t waypointKind = waypoints.front().kind;
                mode = IsOrderKind(waypointKind) ? GetOrderKindRow(waypointKind).movementMode : 0;
            } else if (!route.empty()) {
                // A further bound starts where the planned route ends, so that the new piece joins
                // on to it.
                start = route.back();
            }
            // Goal and mode were copied out above, which must come first because this removes the
            // waypoint they came from.
            if (squad != nullptr) ClearWaypoints();
        }
        // The range test comes before the table lookup, so a mode outside the table counts as not
        // keeping to cover.
        const bool keepsToCover = mode >= 0 && mode < kMovementModeCount && kMovementModes[mode].flags[1];
        routeSearchOut_.clear();
        result = map->StartLocationRoute(start, goal, &routeSearchOut_, false, nullptr, GetMovementClass(false),
                                         identity.side, keepsToCover ? 1 : 2, &budget);
    }
    routeJob.status = result;
    // The partial output is kept for the next slice; clearing it here would lose the search's
    // work.
    if (result == kOutOfTime) return false;
    if (result == kFound) {
        if (kind == 3) {
            // A find of 5 locations is kept whole and drops the squad's last bound team; one of 12
            // is cut to 7.
            if (routeSearchOut_.size() < kLongBound) {
                if (squad != nullptr) squad->DropLastBoundTeam();
            } else {
                routeSearchOut_.resize(kLongBound - 1);
            }
        }
        route.insert(route.end(), routeSearchOut_.begin(), routeSearchOut_.end());
        if (kind == 2) {
            // The last two locations are taken off after joining: an empty route and a find of 6
            // leave 4. The test for empty covers finds of one or none.
            for (int i = 0; i < 2 && !route.empty(); ++i) route.pop_back();
        }
    }
    // Clears the leftovers so that nothing of this search reaches the next one.
    routeSearchOut_.clear();
    return true;
}

void Team::AbortRouteJob() {
    if (gBattle != nullptr) gBattle->ResetPathSearch();
}
