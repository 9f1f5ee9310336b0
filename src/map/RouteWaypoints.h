#pragma once
// Turning the node chain of a found route into the waypoint list the movers
// follow: the keys from the first step (or the start) to the end of the
// route, in order of travel.
#include <cstdint>
#include <optional>
#include <vector>

struct RouteNode;

// How a found route becomes a waypoint list.
struct RouteWaypointForm {
    // The start key leads the list.
    bool includeStart = false;
    // Straight runs of cells keep only their two ends (grid and interior
    // keys).
    bool straightRunFilter = false;
    // This fraction of the route is cut off its far end (0 keeps it all).
    float dropFraction = 0.0f;
    // A key put at the end of the list: replacing its last entry when
    // replaceLast is set and the list is not empty, else appended.
    std::optional<std::int32_t> finalKey;
    bool replaceLast = false;
};

// Grid routes: keys are packed cells (x << 15) | y. The chain from `goal` is
// relinked in place when steps are dropped or filtered out.
void BuildPathWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints, const RouteWaypointForm& form);
// Location-graph routes: the same without the straight-run filter.
void BuildLocationPathWaypoints(RouteNode& goal, std::vector<std::int32_t>& waypoints,
                                const RouteWaypointForm& form);
// Interior routes: keys are packed interior positions of one storey, whose
// straight runs are judged on the cells' columns and rows.
void EmitBuildingRoute(RouteNode& goal, std::vector<std::int32_t>& waypoints, const RouteWaypointForm& form);
