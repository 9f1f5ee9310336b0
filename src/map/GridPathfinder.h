#pragma once
// The route search over the battle map's 1 m cells, keyed (x << 15) | y. Each
// node carries a heading word, so that a route's cost includes the mover's
// turns. Found routes become lists of cell keys (BuildPathWaypoints).
#include <cstdint>
#include <optional>
#include <vector>

#include "map/GridSearchParams.h"
#include "map/GridStepModel.h"
#include "map/RouteSearch.h"

class GridPathfinder : public RouteSearch {
public:
    // The battle map's grid search holds 1000.
    static constexpr std::int32_t kMapCapacity = 1000;

    explicit GridPathfinder(std::int32_t capacity = kMapCapacity) : RouteSearch(capacity) {}

    // Discards any pending search and searches the map's cells from `start`
    // to `goal` for `params` (a copy is kept; the cells must stay while the
    // search is pending). `heading` is the start node's heading word; the
    // map's route wrapper gives heading free (turn sense 3) when the mover
    // has none. Without one the last start's word stays.
    RouteResult Start(const GridSearchData& data, std::int32_t start, std::int32_t goal,
                      const GridSearchParams& params, const RouteWaypointForm& form, const RouteOutputs& out,
                      std::optional<std::uint16_t> heading = std::nullopt) {
        model_.Set(data, params, goal);
        return StartSearch(model_, start, goal, form, out, heading);
    }
    // The same over another step model (kept until the search finishes). `heading` is the start
    // node's heading word; without one the last start's word stays.
    RouteResult Start(RouteStepModel& steps, std::int32_t start, std::int32_t goal, const RouteWaypointForm& form,
                      const RouteOutputs& out, std::optional<std::uint16_t> heading = std::nullopt) {
        return StartSearch(steps, start, goal, form, out, heading);
    }
    // Continues the pending search with its saved arguments; kRouteNone at
    // once when there is none.
    RouteResult Resume(const RouteOutputs& out) { return ResumeSearch(out); }
    // Throws away the pending search's progress so that the next Resume
    // searches again from the start; false when nothing is pending.
    bool Restart() { return RestartSearch(); }

protected:
    void ExtractWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints,
                          const RouteWaypointForm& form) override {
        BuildPathWaypoints(goal, waypoints, form);
    }

private:
    GridStepModel model_;
};
