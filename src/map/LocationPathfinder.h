#pragma once
// The route search over the location graph (8 m locations and building
// storeys), keyed by location index. Found routes become lists of location
// indices (BuildLocationPathWaypoints).
#include <cstdint>
#include <vector>

#include "map/RouteSearch.h"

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
    RouteResult Resume(const RouteOutputs& out) { return ResumeSearch(out); }
    bool Restart() { return RestartSearch(); }

protected:
    void ExtractWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints,
                          const RouteWaypointForm& form) override {
        BuildLocationPathWaypoints(goal, waypoints, form);
    }
};
