// The map's doors to its route searches: what a mover's grid search is
// asked (window, noise, headings, neighbourhood, the cells to avoid), the
// straight-line shortcut, the location-graph search, and the interior search
// over the storey of the start's building.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingRouteState.h"
#include "map/BuildingStepModel.h"
#include "map/CellIndex.h"
#include "map/CellMoveCost.h"
#include "map/CoverClasses.h"
#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "map/LocationPathfinder.h"
#include "map/MapPosition.h"
#include "platform/Environment.h"
#include "platform/LineStepper.h"
#include "platform/NumericHelpers.h"

namespace {

constexpr std::int32_t kFootNoise = 11;
constexpr std::int32_t kHeuristicWeight = 10;
// The battle's current search kinds.
constexpr std::int32_t kLocationSearchKind = 1;
constexpr std::int32_t kGridSearchKind = 2;
// Frames a second under which on-foot searches use at most 8 directions,
// and under which every search uses at most 16.
constexpr float kSlowFrameRate = 10.0f;
constexpr float kModestFrameRate = 20.0f;
constexpr std::uint32_t kFrameRateFrames = 4;
constexpr std::int32_t kParkedVehicleMode = 2;

// Rounds to the nearest of 32 steps: a quarter turn gives 8.5 and so step 8. A heading just short
// of a full turn rounds up to 32, which the remainder brings back to 0. Callers rule out negative
// headings first.
std::int32_t HeadingIn32nds(float heading) {
    const float q = heading * 32.0f / kTwoPi + 0.5f;
    return SampleIndexOf(q) % 32;
}

// The avoid sets are shared by every search: one search of each kind is
// pending at a time on the program's one thread.
CellKeySet& GridAvoidSet() {
    // Static, because the search parameters carry a pointer to this set that has to stay good
    // after StartGridRoute returns. The next start clears and refills it.
    static CellKeySet cells;
    return cells;
}
std::set<std::int32_t>& LocationAvoidSet() {
    static std::set<std::int32_t> locations;
    return locations;
}

// A class number outside the table reads the nearest end row, so callers need no check of their
// own.
const MovementClass& ClassRow(std::int32_t movementClass) {
    return kMovementClasses[std::clamp(movementClass, 0, kMovementClassCount - 1)];
}

}  // namespace

// Turns a mover's class and the two end cells into the limits of one search. It reads the map and
// the frame rate but changes no search state.
GridSearchParams BattleMap::GridRouteParams(std::int32_t startKey, std::int32_t goalKey, float goalHeading,
                                            std::int32_t movementClass, std::int32_t clearance) const {
    const MovementClass& row = ClassRow(movementClass);
    // A windowMargin of 2 gives (2 + 1) * 8 + 4 = 28 cells on each side.
    const std::int32_t margin = (row.windowMargin + 1) * 8 + 4;
    // A cell key holds the column above the low 15 bits and the row within them: 98309 is column
    // 3, row 5.
    const std::int32_t sx = startKey >> 15, sy = startKey & 32767;
    const std::int32_t gx = goalKey >> 15, gy = goalKey & 32767;
    GridSearchParams params;
    // The window is the box around start and goal, widened by the margin and cut to the grid. With
    // columns 10 and 50 and a margin of 28 it runs from 0 to 78 on a wide enough grid.
    params.x0 = std::max(0, std::min(sx, gx) - margin);
    params.x1 = std::min(cellGrid.width - 1, std::max(sx, gx) + margin);
    params.y0 = std::max(0, std::min(sy, gy) - margin);
    params.y1 = std::min(cellGrid.height - 1, std::max(sy, gy) + margin);
    params.noise = row.vehicle != 0 ? 0 : kFootNoise;
    // Any negative goal heading becomes -1, which no real heading can yield, as those run from 0
    // to 31.
    params.goalHeading = goalHeading >= 0.0f ? HeadingIn32nds(goalHeading) : -1;
    params.goalKey = goalKey;
    params.movementClass = std::clamp(movementClass, 0, kMovementClassCount - 1);
    params.neighbourhood = row.neighbourhood;
    params.clearance = clearance;
    params.heuristicWeight = kHeuristicWeight;
    if (gBattleQueries != nullptr && gBattleQueries->AdaptsRoutesToFrameRate() && gEnvironment != nullptr) {
        const float f = gEnvironment->FrameRateOverFrames(kFrameRateFrames);
        // On foot below 10 frames a second the neighbourhood is held to 1. A vehicle at that rate
        // fails this test but meets the next one, so it is held to 2, as is everyone between 10
        // and 20. The min leaves a class that already has a smaller neighbourhood as it is.
        if (row.vehicle == 0 && f < kSlowFrameRate) {
            params.neighbourhood = std::min(params.neighbourhood, 1);
        } else if (f < kModestFrameRate) {
            params.neighbourhood = std::min(params.neighbourhood, 2);
        }
    }
    return params;
}

std::uint16_t BattleMap::GridRouteHeadingWord(float moverHeading, std::int32_t neighbourhood) {
    // Written as a negated comparison so that a heading that is not a number is also treated as
    // unknown.
    if (!(moverHeading >= 0.0f)) return HeadingWordOf(0, kHeadingFree, 255);
    // Expects the neighbourhood after any frame rate cut: a search cut to 1 starts with a free
    // heading even though the mover's heading is known.
    return HeadingWordOf(HeadingIn32nds(moverHeading), neighbourhood >= 2 ? kHeadingKnown : kHeadingFree, 0);
}

// Gathers the parameters, the cells to avoid and the waypoint form, then hands them to gridSearch.
// Without a search object it returns before touching the shared avoid set.
std::int32_t BattleMap::StartGridRoute(std::int32_t startKey, std::int32_t goalKey, const std::int32_t* finalKey,
                                       bool replaceLast, float moverHeading, float goalHeading,
                                       std::vector<std::int32_t>* waypoints, float dropFraction, bool straightFilter,
                                       std::int32_t* costOut, const CellKeySet* extraAvoid, const WorldObject* mover,
                                       std::int32_t movementClass, std::int32_t clearance, std::int32_t* budget) {
    if (gridSearch == nullptr) return kRouteNone;
    if (gBattleQueries != nullptr) gBattleQueries->BeginRouteSearch(kGridSearchKind);
    // Must come before the obstacles are collected, since they are gathered for this window only.
    GridSearchParams params = GridRouteParams(startKey, goalKey, goalHeading, movementClass, clearance);
    CellKeySet& avoid = GridAvoidSet();
    // The set still holds the cells of the previous grid search, which would otherwise block this
    // one as well.
    avoid.clear();
    if (gBattleQueries != nullptr) {
        gBattleQueries->CollectVehicleObstacles(avoid, mover, params.x0, params.x1, params.y0, params.y1);
    }
    // The caller's own cells are added whole, without being cut to the window.
    if (extraAvoid != nullptr) avoid.insert(extraAvoid->begin(), extraAvoid->end());
    params.avoid = avoid.empty() ? nullptr : &avoid;

    RouteWaypointForm form;
    form.includeStart = false;
    form.straightRunFilter = straightFilter;
    form.dropFraction = dropFraction;
    if (finalKey != nullptr) form.finalKey = *finalKey;
    form.replaceLast = replaceLast;
    // Refers to the map's own cells and locations rather than to copies of them.
    const GridSearchData data{cells.data(), cellGrid.width, cellGrid.height, &locationGrid};
    const RouteOutputs out{waypoints, costOut, budget};
    return gridSearch->Start(data, startKey, goalKey, params, form, out,
                             GridRouteHeadingWord(moverHeading, params.neighbourhood));
}

// Carries on with the route last begun by StartGridRoute. Waypoints, cost and budget are passed in
// again with each call.
std::int32_t BattleMap::ContinueGridRoute(std::vector<std::int32_t>* waypoints, std::int32_t* costOut,
                                          std::int32_t* budget) {
    if (gridSearch == nullptr) return kRouteNone;
    return gridSearch->Resume(RouteOutputs{waypoints, costOut, budget});
}

bool BattleMap::RestartGridRoute() { return gridSearch != nullptr && gridSearch->Restart(); }

// Accepts a straight walk only if each cell the stepper yields is passable. Success leaves exactly
// one waypoint, the goal's cell; a refusal leaves the list empty. Vehicles and avoid sets are not
// consulted, so a caller who cares about them must check separately.
std::int32_t BattleMap::StraightGridRoute(const Vector3& from, const Vector3& to, std::int32_t movementClass,
                                          std::int32_t clearanceLimit, std::vector<std::int32_t>& waypoints) const {
    waypoints.clear();
    const std::int32_t c = std::clamp(movementClass, 0, kMovementClassCount - 1);
    const std::int32_t gx = CellOf(to.x), gy = CellOf(to.y);
    LineStepper walk;
    if (!walk.Start(CellOf(from.x), CellOf(from.y), gx, gy, false, false)) return kRouteNone;
    std::int32_t x = 0, y = 0;
    while (walk.Next(x, y)) {
        const MapCell* cell = CellAt(x, y);
        // Has to precede the cost lookup, which uses the terrain number as an index.
        if (cell == nullptr || cell->terrain >= kTerrainTypeCount) return kRouteNone;
        if (kTerrainMoveCosts[cell->terrain][c] >= kProhibitiveCost) return kRouteNone;
        const std::int32_t e = cell->ObstacleDistance();
        // A distance of 0 passes this test. With a limit of 3, distances 1 and 2 refuse the line,
        // and 3 or more let it through.
        if (e != 0 && e < clearanceLimit) return kRouteNone;
        if (TileMoveCost(*cell, c) >= kProhibitiveCost) return kRouteNone;
        const std::int32_t cover = cell->CoverClass();
        // An unlisted cover class counts as blocking, and testing it first keeps it from indexing
        // the table.
        if (!IsCoverClass(cover) || kCoverClasses[cover].blocking >= 1) return kRouteNone;
    }
    waypoints.push_back((gx << 15) | gy);
    return kRouteFound;
}

std::int32_t BattleMap::StartLocationRoute(std::int32_t startIndex, std::int32_t goalIndex,
                                           std::vector<std::int32_t>* waypoints, bool includeStart,
                                           std::int32_t* costOut, std::int32_t movementClass, std::int32_t side,
                                           std::int32_t minefieldMode, std::int32_t* budget) {
    const auto count = static_cast<std::int64_t>(locationGrid.locations.size());
    // Bad indices are turned away before the shared avoid set is cleared, so such a call leaves a
    // pending search's set as it was.
    if (startIndex < 0 || goalIndex < 0 || startIndex >= count || goalIndex >= count) return kRouteNone;
    if (locationSearch == nullptr) return kRouteNone;
    const MovementClass& row = ClassRow(movementClass);
    std::set<std::int32_t>& avoid = LocationAvoidSet();
    avoid.clear();
    if (gBattleQueries != nullptr) {
        // Which parked vehicles are collected depends on whether the mover is itself a vehicle.
        gBattleQueries->CollectParkedVehicleCells(avoid, row.vehicle != 0, kParkedVehicleMode);
        gBattleQueries->BeginRouteSearch(kLocationSearchKind);
    }
    LocationSearchParams params;
    params.movementClass = std::clamp(movementClass, 0, kMovementClassCount - 1);
    params.side = side;
    params.minefieldMode = minefieldMode;
    // Unlike the grid search, this one is given the set even when it is empty.
    params.avoid = &avoid;
    RouteWaypointForm form;
    form.includeStart = includeStart;
    // Vehicles get the straight run filter and movers on foot do not; the grid search leaves that
    // choice to its caller.
    form.straightRunFilter = row.vehicle != 0;
    form.dropFraction = 0.0f;
    return locationSearch->Start(locationGrid, startIndex, goalIndex, params, form,
                                 RouteOutputs{waypoints, costOut, budget});
}

std::int32_t BattleMap::ContinueLocationRoute(std::vector<std::int32_t>* waypoints, std::int32_t* costOut,
                                              std::int32_t* budget) {
    if (locationSearch == nullptr) return kRouteNone;
    return locationSearch->Resume(RouteOutputs{waypoints, costOut, budget});
}

bool BattleMap::RestartLocationRoute() { return locationSearch != nullptr && locationSearch->Restart(); }

namespace {

constexpr std::int32_t kInteriorSearchKind = 3;

// The cells of the storey an interior position names, or null.
const BuildingCellGrid* StoreyCellsOf(std::uint32_t key) {
    if (!IsInteriorPosition(key) || gBattleQueries == nullptr) return nullptr;
    const Building* building = gBattleQueries->BuildingByIndex(InteriorBuildingIndex(key));
    if (building == nullptr) return nullptr;
    // The cast turns a negative storey number into a huge one, so the single upper test rejects it
    // too.
    const auto storey = static_cast<std::size_t>(InteriorStorey(key));
    if (storey >= building->storeys.size()) return nullptr;
    // Still owned by the storey, and null if that storey has no cell grid.
    return building->storeys[storey].cells.get();
}

}  // namespace

// Searches only the storey named by the start key. The goal key is passed on without a check here
// that it lies on the same storey.
std::int32_t BattleMap::StartBuildingRoute(std::uint32_t startKey, std::uint32_t goalKey,
                                           const std::uint32_t* finalKey, bool replaceLast,
                                           std::vector<std::int32_t>* route, const CellKeySet* avoid,
                                           std::int32_t* budgetMs, std::int32_t* cost) {
    if (gBattleQueries != nullptr) gBattleQueries->BeginRouteSearch(kInteriorSearchKind);
    // Made on the first request and then reused by later ones.
    if (buildingRoute == nullptr) buildingRoute = new BuildingRouteState(BuildingRouteState::kMapCapacity);
    const BuildingCellGrid* cells = StoreyCellsOf(startKey);
    if (cells == nullptr) {
        // Drops whatever interior search was pending, so that a later ContinueBuildingRoute does
        // not carry on with a route the caller has replaced. The cost is set as well, so the
        // caller does not read a stale number.
        buildingRoute->Abandon();
        if (cost != nullptr) *cost = RouteSearch::kNoRouteCost;
        return kRouteNone;
    }
    // Stays empty when no final key is given, which leaves every key value, 0 included, usable as
    // a real one.
    std::optional<std::int32_t> last;
    if (finalKey != nullptr) last = std::int32_t(*finalKey);
    return buildingRoute->Start(*cells, std::int32_t(startKey), std::int32_t(goalKey), last, replaceLast, avoid,
                                RouteOutputs{route, cost, budgetMs});
}

std::int32_t BattleMap::ContinueBuildingRoute(std::vector<std::int32_t>* route, std::int32_t* budgetMs,
                                              std::int32_t* cost) {
    // Before the first StartBuildingRoute there is no state to continue, and the answer is simply
    // no route.
    if (buildingRoute == nullptr) return kRouteNone;
    return buildingRoute->Continue(RouteOutputs{route, cost, budgetMs});
}

bool BattleMap::RestartBuildingRoute() { return buildingRoute != nullptr && buildingRoute->Restart(); }

// Answers from the start storey's cells alone and does not touch buildingRoute, so asking leaves a
// pending interior search as it was. A start outside any building gives false.
bool BattleMap::InteriorReachesDirectly(std::uint32_t startKey, std::uint32_t goalKey,
                                        const CellKeySet* avoid) const {
    const BuildingCellGrid* cells = StoreyCellsOf(startKey);
    return cells != nullptr && BuildingStepModel::ReachesDirectly(*cells, startKey, goalKey, avoid);
}
