#pragma once
// The route search over the location graph (8 m locations and building
// storeys), keyed by location index. Found routes become lists of location
// indices (BuildLocationPathWaypoints).
#include <cstdint>
#include <vector>

#include "map/LocationStepModel.h"
#include "map/RouteSearch.h"

class LocationGrid;

class LocationPathfinder : public RouteSearch {
public:
    // The battle map's location search holds 10000.
    static constexpr std::int32_t kMapCapacity = 10000;

    explicit LocationPathfinder(std::int32_t capacity = kMapCapacity) : RouteSearch(capacity) {}

    // As GridPathfinder::Start, without a heading word.
    RouteResult Start(RouteStepModel& steps, std::int32_t start, std::int32_t goal, const RouteWaypointForm& form,
                      const RouteOutputs& out) {
        return StartSearch(steps, start, goal, form, out, std::nullopt);
    }
    // A route over the map's location graph with the search's own step
    // model; the grid must stay alive while the search is pending.
    RouteResult Start(const LocationGrid& grid, std::int32_t start, std::int32_t goal,
                      const LocationSearchParams& params, const RouteWaypointForm& form, const RouteOutputs& out) {
        steps_.Set(grid, params);
        return Start(steps_, start, goal, form, out);
    }
    RouteResult Resume(const RouteOutputs& out) { return ResumeSearch(out); }
    bool Restart() { return RestartSearch(); }

protected:
    void ExtractWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints,
                          const RouteWaypointForm& form) override {
        BuildLocationPathWaypoints(goal, waypoints, form);
    }

private:
    LocationStepModel steps_;
};
