#pragma once
// What a route search needs of the ground it searches: the candidate steps
// out of a node and the estimate from a key to the goal. The grid, location
// and interior searches each supply one; the engine (RouteSearch) is the same
// for all of them.
#include <cstdint>

struct RouteNode;

// One candidate step of an expansion.
struct RouteStep {
    std::int32_t key = 0;
    std::int32_t cost = 0;
    // Stored in the target node when the step improves it (grid search).
    std::uint16_t heading = 0;
};

// A window of packed cell keys (x << 15) | y: x0 <= x < x0 + width and
// y0 <= y < y0 + height. Empty (no window) when a size is 0.
struct RouteKeyWindow {
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class RouteStepModel {
public:
    // The most candidates one expansion may generate (32 moves of the grid).
    static constexpr int kMaxSteps = 32;

    virtual ~RouteStepModel() = default;

    // Fills `steps` with at most kMaxSteps candidates out of `node`, leaving
    // out any step to `parentKey` (the node's own key for the start), and
    // answers how many. Every field of each entry answered is written: the
    // array is reused, the rest holds what earlier expansions left. Called
    // once per expanded node.
    virtual int GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) = 0;
    // The estimate of the cost from `key` to `goalKey`; 0 when they are equal.
    virtual std::int32_t Heuristic(std::int32_t key, std::int32_t goalKey) const = 0;
    // Above 0 when every key the model makes is an index below it (a list's
    // positions): the search then finds its nodes by index. 0 otherwise.
    virtual std::int32_t KeyCount() const { return 0; }
    // For a model whose keys are packed cells: the window that holds most of
    // them (the search finds their nodes by their place in it; keys outside
    // it still work). Used when KeyCount is 0; empty by default.
    virtual RouteKeyWindow CellWindow() const { return {}; }
    // A hint that the node of `key` is likely expanded next, so the model
    // may start reading what GenerateSteps will need; changes nothing.
    virtual void Prefetch(std::int32_t key) const { (void)key; }
    // A search (or a continued one) begins a slice of work: the ground may
    // have changed since the last slice, so nothing read of it before holds.
    virtual void BeginSlice() {}
};
