#pragma once
// The route search inside one building storey, over its 1 m interior cells
// (BuildingStepModel), keyed by packed interior positions. Found routes are
// lists of interior positions from the first step to the goal, straight runs
// cut to their turning points (EmitBuildingRoute). The battle map owns one,
// so one interior search is pending at a time; the map's StartBuildingRoute
// finds the storey and tells the battle which search ran.
#include <cstdint>
#include <optional>
#include <vector>

#include "map/BuildingStepModel.h"
#include "map/RouteSearch.h"

class BuildingRouteState : public RouteSearch {
public:
    // The battle map's interior search holds 1000.
    static constexpr std::int32_t kMapCapacity = 1000;

    explicit BuildingRouteState(std::int32_t capacity = kMapCapacity) : RouteSearch(capacity) {}

    // Discards any pending search and searches `storey` (copied) from
    // `start` to `goal`, leaving out the keys of `avoid` (may be null). The
    // route leaves out the start; `finalKey` replaces its last entry with
    // replaceLast (when there is one), else is appended.
    RouteResult Start(const BuildingCellGrid& storey, std::int32_t start, std::int32_t goal,
                      std::optional<std::int32_t> finalKey, bool replaceLast, const CellKeySet* avoid,
                      const RouteOutputs& out);
    // Continues the pending search with its saved arguments; kRouteNone at
    // once when there is none.
    RouteResult Continue(const RouteOutputs& out) { return ResumeSearch(out); }
    // Seeds the pending search again from its start and keeps it pending;
    // false when nothing is pending.
    bool Restart() { return RestartSearch(); }
    // Drops a pending search.
    void Abandon() { AbandonSearch(); }

protected:
    void ExtractWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints,
                          const RouteWaypointForm& form) override {
        EmitBuildingRoute(goal, waypoints, form);
    }

private:
    BuildingStepModel steps_;
};
