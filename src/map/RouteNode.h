#pragma once
// One node of a route search: a visited key (a cell, a location, an interior
// position) with the best path to it found so far. Nodes live in the search's
// RouteNodePool and are thrown away together when a search ends.
#include <cstdint>

struct RouteNode {
    enum State : std::int32_t { kNew = 0, kOpen = 1, kClosed = 2 };

    // The node from which this one was reached; null for the start node.
    RouteNode* parent = nullptr;
    // Cost of the best path from the start found so far.
    std::int32_t g = 0;
    // g plus the estimate to the goal (g alone for the goal itself).
    std::int32_t f = 0;
    std::int32_t state = kNew;
    // What the node stands for; unique within one search.
    std::int32_t key = 0;
    // The grid search's heading, turn sense and run; unused elsewhere.
    std::uint16_t heading = 0;
    // Where the node sits in the open list's heap, -1 when it is not there.
    // Kept so that lowering an open node's f does not scan the heap for it.
    std::int32_t heapIndex = -1;
};
