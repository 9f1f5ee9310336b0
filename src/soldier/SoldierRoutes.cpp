// A soldier's route planning, the job the battle's scheduler runs in slices:
// the location route to the first location of his team's route, the path of
// points through the route's locations to his own spot at its end, and the
// route to a single spot. Every search resumes where its slice stopped.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/CellIndex.h"
#include "map/MapLocation.h"
#include "map/MapPosition.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"

namespace {

// Think classes of the planning actions.
constexpr std::int32_t kThinkDetailedPath = 1;
// These values are matched against the thinkClass column of kSoldierActions in Run, so the two
// must change together.
constexpr std::int32_t kThinkSpotRoute = 2;
constexpr std::int32_t kThinkSpotRouteAvoiding = 3;
constexpr std::int32_t kThinkLocationRoute = 4;
// A path never grows past this; one that does keeps its first points only.
constexpr std::size_t kMostPathPoints = 10000;
// The cut goes far below the limit: 10000 points stay as they are, 10001 become 100.
constexpr std::size_t kCutPathPoints = 100;
constexpr std::int32_t kStoreyLocationType = 17;

bool IsStorey(const MapLocation* location) { return location != nullptr && location->type == kStoreyLocationType; }

MapLocation* LocationByIndex(std::int32_t index) {
    if (gBattleMap == nullptr || index < 0) return nullptr;
    auto& locations = gBattleMap->locationGrid.locations;
    return static_cast<std::size_t>(index) < locations.size() ? &locations[static_cast<std::size_t>(index)] : nullptr;
}

// Packs a grid cell as x in the high bits and y in the low 15: x 3 and y 5 give 3 * 32768 + 5 =
// 98309, which AppendRoutePositions takes apart again. Negative indices are raised to 0 first,
// since the mask would turn a y of -1 into 32767.
std::int32_t CellKeyOf(const Vector3& point) {
    const std::int32_t x = std::max(0, SampleIndexOf(point.x + 0.5f));
    const std::int32_t y = std::max(0, SampleIndexOf(point.y + 0.5f));
    return (x << 15) | (y & 32767);
}

// A point of the path inside the building of the battle's list (exact
// height), or outdoors on the ground.
MapPoint PathPointAt(const Vector3& point, Building* building) {
    MapPoint p;
    p.point = point;
    if (building != nullptr) {
        p.SetBuilding(building, building->index);
        p.exactHeight = true;
    }
    return p;
}

std::uint32_t PackedAt(const Vector3& point) { return gBattle != nullptr ? gBattle->PackedPositionAt(point) : 0; }

}  // namespace

// One slice of the job. The action he has when the slice runs picks the planner, and
// routeSearchState carries the outcome: 0 failed, 1 still searching, 2 found. False asks for
// another slice; true ends the job, whether it found a route or not.
bool Soldier::Run(std::int32_t msLeft, bool resuming) {
    const std::int32_t think = IsSoldierAction(state) ? kSoldierActions[state].thinkClass : 0;
    // A slice with no time left still gets 1 ms. The planners take the budget by reference, so
    // that several legs planned in one slice draw on the same amount.
    std::int32_t budget = std::max(msLeft, 1);
    CachedLocation();
    // Taken anew each slice and handed to both the location search and the ground grid search; a
    // man without a team plans with class 0.
    routeMovementClass_ = team != nullptr ? team->GetMovementClass(false) : 0;
    switch (think) {
        case kThinkDetailedPath:
            PlanDetailedPath(budget, resuming);
            break;
        case kThinkSpotRoute:
            PlanSpotRoute(false, budget, resuming);
            break;
        case kThinkSpotRouteAvoiding:
            PlanSpotRoute(true, budget, resuming);
            break;
        case kThinkLocationRoute:
            PlanLocationRoute(budget, resuming);
            break;
        default:
            routeSearchState = 1;
            return true;
    }
    if (routeSearchState == 1) return false;
    // After a failure the remaining locations are dropped, so that FollowLocationRoute does not go
    // on with a route he cannot reach.
    if (routeSearchState == 0) planningListA.clear();
    lastPlanningTime = GameTimeNow();
    return true;
}

void Soldier::Abort() { AbortPlanning(); }

// Resets the battle's search but leaves his own lists, pendingLeg_ and routeSearchState as they
// stand. A later start that is not resuming clears the pending leg itself.
void Soldier::AbortPlanning() {
    if (gBattle != nullptr) gBattle->ResetPathSearch();
}

// The state is 1 from the moment the job is queued, so that an older result is not taken for the
// new one.
void Soldier::StartPlanning() {
    routeSearchState = 1;
    if (gBattle != nullptr) gBattle->jobScheduler.Add(this);
}

// Begins his part of a team move, provided the order's issuer (-1 counts as 0) is his own team;
// otherwise the state becomes 0 and no job is queued. Outside the route's first location he keeps
// the whole route and takes action 8, as he has yet to reach its start.
void Soldier::StartTeamMove() {
    pathPoints.clear();
    const std::int32_t issuer = currentOrder.issuer == -1 ? 0 : currentOrder.issuer;
    if (team == nullptr || issuer != team->Id()) {
        routeSearchState = 0;
        return;
    }
    // A copy, because he strikes off locations as he plans and the team's route must stay whole
    // for the others.
    planningListA = team->route;
    if (planningListA.empty()) {
        SetAction(kIdleAction);
        return;
    }
    PlayIdlePose();
    StartPlanning();
    const MapLocation* here = CachedLocation();
    if (here == nullptr || static_cast<std::int32_t>(here->index) != planningListA.front()) {
        SetAction(8);
        return;
    }
    if (planningListA.size() > 1) {
        // He already stands in the first location. A route of one location is not shortened, so
        // that the last leg to his own spot is still planned.
        planningListA.erase(planningListA.begin());
        // Across open ground he heads for the second location at once.
        const bool storeyAhead = IsStorey(LocationByIndex(planningListA[0])) ||
                                 (planningListA.size() > 1 && IsStorey(LocationByIndex(planningListA[1])));
        // From location 4 with route 4, 7, 9 and no storeys, 4 is struck off above and 7 here,
        // leaving 9. With route 4, 7 the 7 stays, since the last location must remain. A storey
        // under him or among the next two keeps every step.
        if (planningListA.size() > 1 && !IsStorey(here) && !storeyAhead) planningListA.erase(planningListA.begin());
    }
}

// Puts the locations found by PlanLocationRoute in front of the team's route and queues the next
// planning job. With both lists empty there is nowhere to go and he goes idle.
void Soldier::FollowLocationRoute() {
    std::vector<std::int32_t>& route = planningListA;
    std::vector<std::int32_t>& found = planningListB;
    if (found.empty() && route.empty()) {
        GoIdle();
        return;
    }
    if (!found.empty()) {
        if (route.empty()) {
            route = found;
        } else {
            // The search ends at the location the team's route begins with, so the joint would
            // appear twice: found 2, 3, 4 before route 4, 7, 9 must give 2, 3, 4, 7, 9.
            if (found.back() == route.front()) route.erase(route.begin());
            route.insert(route.begin(), found.begin(), found.end());
        }
        // Emptied so that a second call does not put the same locations in front again.
        found.clear();
    }
    SetAction(5);
    StartPlanning();
}

// Searches from his location to the front of planningListA and writes the result to planningListB.
// A resumed slice goes straight to the running search and must pass the same output list.
void Soldier::PlanLocationRoute(std::int32_t& budgetMs, bool resuming) {
    BattleMap* map = gBattleMap;
    if (map == nullptr) {
        routeSearchState = 0;
        return;
    }
    if (resuming) {
        routeSearchState = map->ContinueLocationRoute(&planningListB, nullptr, &budgetMs);
        return;
    }
    const MapLocation* here = CachedLocation();
    if (planningListA.empty() || here == nullptr) {
        routeSearchState = 0;
        return;
    }
    // Already there: state 2 with an empty planningListB lets FollowLocationRoute use the team's
    // route unchanged.
    if (static_cast<std::int32_t>(here->index) == planningListA.front()) {
        if (gBattle != nullptr) gBattle->jobScheduler.Remove(this);
        planningListB.clear();
        routeSearchState = 2;
        return;
    }
    const std::int32_t mode = MoveMode(false);
    // The range test comes before the table is read; a mode outside it counts as not keeping to
    // cover and passes 2 to the search.
    const bool keepsToCover = mode >= 0 && mode < kMovementModeCount && kMovementModes[mode].flags[5];
    routeSearchState =
        map->StartLocationRoute(static_cast<std::int32_t>(here->index), planningListA.front(), &planningListB, false,
                                nullptr, routeMovementClass_, side, keepsToCover ? 1 : 2, &budgetMs);
}

// Starts one leg. Two points inside the same building are joined by a building search, whose keys
// are packed interior positions; any other pair uses the ground grid, whose keys are cells from
// CellKeyOf. routeInterior_ records which, because later slices must continue the same search and
// the keys must be decoded to match.
std::int32_t Soldier::StartRouteSearch(const MapPoint& from, const MapPoint& to, const CellKeySet* avoid,
                                       std::vector<std::int32_t>& keys, std::int32_t& budgetMs) {
    BattleMap* map = gBattleMap;
    if (map == nullptr) return 0;
    keys.clear();
    const std::uint32_t start = PackedAt(from.point);
    const std::uint32_t goal = PackedAt(to.point);
    if (IsInteriorPosition(start) && IsInteriorPosition(goal) &&
        InteriorBuildingIndex(start) == InteriorBuildingIndex(goal)) {
        routeInterior_ = true;
        return map->StartBuildingRoute(start, goal, nullptr, false, &keys, avoid, &budgetMs);
    }
    // Between outdoors and a building the leg runs on the ground grid: to
    // the cell under the storey point, or out from under his own.
    routeInterior_ = false;
    return map->StartGridRoute(CellKeyOf(from.point), CellKeyOf(to.point), nullptr, false, Heading(true), -1.0f,
                               &keys, 0.0f, true, nullptr, avoid, this, routeMovementClass_, 0, &budgetMs);
}

// Callers pass a new list each slice and read it when the state is 2, so keys from an unfinished
// slice are not used.
std::int32_t Soldier::ContinueRouteSearch(std::vector<std::int32_t>& keys, std::int32_t& budgetMs) {
    BattleMap* map = gBattleMap;
    if (map == nullptr) return 0;
    if (routeInterior_) return map->ContinueBuildingRoute(&keys, &budgetMs);
    return map->ContinueGridRoute(&keys, nullptr, &budgetMs);
}

// Turns search keys into path points behind those already in out. A cell key such as 98309 gives x
// 3 and y 5 with the map's height there; an interior key that does not decode is skipped. The
// length limit counts the earlier points too.
void Soldier::AppendRoutePositions(const std::vector<std::int32_t>& keys, bool interior,
                                   std::vector<MapPoint>& out) const {
    for (const std::int32_t key : keys) {
        const auto packed = static_cast<std::uint32_t>(key);
        Vector3 point{0.0f, 0.0f, 0.0f};
        Building* building = nullptr;
        if (interior && IsInteriorPosition(packed)) {
            if (!DecodeInteriorPosition(packed, point)) continue;
            building = gBattle != nullptr ? gBattle->BuildingByIndex(InteriorBuildingIndex(packed)) : nullptr;
        } else {
            point.x = static_cast<float>(key >> 15);
            point.y = static_cast<float>(key & 32767);
            if (gBattleMap != nullptr) point.z = gBattleMap->HeightAt(point.x, point.y);
        }
        out.push_back(PathPointAt(point, building));
    }
    if (out.size() > kMostPathPoints) out.resize(kCutPathPoints);
}

MapPoint Soldier::SpotPosition(std::int32_t locationIndex) {
    // His place among his team's spots at the route's end; without one,
    // the location's own point.
    if (team != nullptr) {
        const auto& members = team->members;
        const auto at = std::find(members.begin(), members.end(), this);
        const auto i = static_cast<std::size_t>(at - members.begin());
        // Spots are matched to members by position in the list, and there may be fewer spots than
        // members.
        if (at != members.end() && i < team->memberSpots.size()) {
            const TeamSpot& spot = team->memberSpots[i];
            Vector3 point{static_cast<float>(spot.x), static_cast<float>(spot.y), 0.0f};
            Building* building = spot.building >= 0 && gBattle != nullptr ? gBattle->BuildingByIndex(spot.building)
                                                                          : nullptr;
            if (building == nullptr) {
                if (gBattleMap != nullptr) point.z = gBattleMap->HeightAt(point.x, point.y);
                return PathPointAt(point, nullptr);
            }
        }
    }
    const MapLocation* location = LocationByIndex(locationIndex);
    // His own position stands in when the index names no location.
    Vector3 point = position;
    if (location != nullptr) location->GroundPoint(point, nullptr);
    return PathPointAt(point, IsStorey(location) ? location->building : nullptr);
}

// A leg begins where the one before ended, so the legs join into one path; the first begins where
// he stands.
MapPoint Soldier::LegStart() const {
    if (!pathPoints.empty()) return pathPoints.back();
    MapPoint start;
    start.point = position;
    return start;
}

// Plans one leg for each location left in planningListA. With 7, 9 it first goes to the point of
// 7, appends the keys and strikes off 7, then goes to his spot in 9 and clears the list. A search
// that runs out of time leaves pendingLeg_ set, and the next slice picks it up there; legs that
// finish quickly follow each other in the same slice.
void Soldier::PlanDetailedPath(std::int32_t& budgetMs, bool resuming) {
    std::vector<std::int32_t> keys;
    if (resuming && pendingLeg_ != kNoLeg) {
        routeSearchState = ContinueRouteSearch(keys, budgetMs);
    } else {
        // State 2 with no pending leg means ready to start the next one; it also discards a leg
        // left over from an aborted job.
        routeSearchState = 2;
        pendingLeg_ = kNoLeg;
    }
    for (;;) {
        if (pendingLeg_ != kNoLeg) {
            if (routeSearchState == 1) return;
            if (routeSearchState == 0) {
                pendingLeg_ = kNoLeg;
                return;
            }
            AppendRoutePositions(keys, routeInterior_, pathPoints);
            // A leg into a building ends at the storey point itself.
            if (pendingLegEnd_.building != nullptr &&
                (pathPoints.empty() || pathPoints.back().point != pendingLegEnd_.point)) {
                pathPoints.push_back(pendingLegEnd_);
            }
            if (pendingLeg_ == kLastLeg) {
                planningListA.clear();
            } else if (!planningListA.empty()) {
                planningListA.erase(planningListA.begin());
            }
            pendingLeg_ = kNoLeg;
        }
        if (routeSearchState != 2 || planningListA.empty()) return;
        const bool last = planningListA.size() == 1;
        const MapPoint from = LegStart();
        MapPoint to;
        if (last) {
            to = SpotPosition(planningListA.front());
        } else {
            const MapLocation* location = LocationByIndex(planningListA.front());
            if (location == nullptr) {
                // An unknown location is passed over. The list shrinks each time, so the loop
                // ends.
                planningListA.erase(planningListA.begin());
                continue;
            }
            Vector3 point{static_cast<float>(location->pointX), static_cast<float>(location->pointY), 0.0f};
            Building* building = nullptr;
            if (IsStorey(location)) {
                location->GroundPoint(point, nullptr);
                building = location->building;
            } else if (gBattleMap != nullptr) {
                point.z = gBattleMap->HeightAt(point.x, point.y);
            }
            to = PathPointAt(point, building);
        }
        pendingLeg_ = last ? kLastLeg : kEarlierLeg;
        // Kept in a member because the leg may finish in a later slice, when this local is gone.
        pendingLegEnd_ = to;
        routeSearchState = StartRouteSearch(from, to, nullptr, keys, budgetMs);
    }
}

// Finds a way to the first point of pathPoints and puts it in front of that point. State 2 without
// a search leaves the path as it is. That happens when he is inside and the spot lies in another
// location, or when he is outdoors and the spot is in a building.
void Soldier::PlanSpotRoute(bool avoid, std::int32_t& budgetMs, bool resuming) {
    if (pathPoints.empty()) {
        routeSearchState = 0;
        return;
    }
    std::vector<std::int32_t> keys;
    if (resuming) {
        routeSearchState = ContinueRouteSearch(keys, budgetMs);
    } else {
        const MapPoint spot = pathPoints.front();
        const bool insideNow = IsInteriorPosition(PackedPosition());
        const std::uint32_t spotKey = PackedAt(spot.point);
        if (insideNow) {
            const MapLocation* here = CachedLocation();
            const MapLocation* there = gBattleMap != nullptr ? gBattleMap->LocationAt(spot.point) : nullptr;
            if (here != there) {
                routeSearchState = 2;
                return;
            }
        } else if (spot.building != nullptr || IsInteriorPosition(spotKey)) {
            routeSearchState = 2;
            return;
        }
        // Cells that others hold near the spot, gathered for the avoiding variant. An empty set is
        // passed on as null.
        CellKeySet cells;
        if (avoid && gBattle != nullptr) {
            Battle::SpotSet taken;
            gBattle->CollectOccupiedSpotsNear(this, spot.point, taken);
            for (const std::uint32_t key : taken) cells.insert(static_cast<std::int32_t>(key));
        }
        // Where his storey's cells lead straight to the spot, nothing goes in
        // front of it and no search runs.
        if (insideNow && gBattleMap != nullptr &&
            gBattleMap->InteriorReachesDirectly(PackedAt(position), spotKey, cells.empty() ? nullptr : &cells)) {
            routeSearchState = 2;
            return;
        }
        MapPoint from;
        from.point = position;
        routeSearchState = StartRouteSearch(from, spot, cells.empty() ? nullptr : &cells, keys, budgetMs);
    }
    // A route of one cell or none adds nothing, as the spot itself is already in the path.
    if (routeSearchState != 2 || keys.size() <= 1) return;
    std::vector<MapPoint> route;
    AppendRoutePositions(keys, routeInterior_, route);
    // Cells a, b, c before a path of S, T give a, b, c, S, T: the spot and the points after it are
    // kept.
    pathPoints.insert(pathPoints.begin(), route.begin(), route.end());
    if (pathPoints.size() > kMostPathPoints) pathPoints.resize(kCutPathPoints);
}
