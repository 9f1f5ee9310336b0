#pragma once
// Step models for route search tests.
//
// TestGridSteps: a small grid of cells keyed (x << 15) | y, each with a cost
// (0 a wall), eight moves of length 5 (straight) and 7 (diagonal) times the
// target cell's cost, no corner cutting, and the octile estimate; it can
// move a FakeClock on per expansion to make searches run out of time.
//
// TestGraphSteps: explicit links with costs and any estimate per key, for
// cases a grid cannot show (a node closed before its cheapest path is seen).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "map/RouteStepModel.h"

class FakeClock;

std::int32_t CellKey(std::int32_t x, std::int32_t y);

class TestGridSteps final : public RouteStepModel {
public:
    // Rows from the top (highest y) down: '#' wall, '.' cost 1, '1'-'9'
    // that cost.
    explicit TestGridSteps(const std::vector<std::string>& rowsTopDown);
    TestGridSteps(std::int32_t width, std::int32_t height);

    void SetCost(std::int32_t x, std::int32_t y, std::int32_t cost);
    std::int32_t CostAt(std::int32_t x, std::int32_t y) const;

    int GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) override;
    std::int32_t Heuristic(std::int32_t key, std::int32_t goalKey) const override;

    // The cheapest route cost by a plain Dijkstra over the same moves, or
    // -1 when there is none.
    std::int32_t ReferenceCost(std::int32_t startKey, std::int32_t goalKey) const;

    std::int32_t width = 0;
    std::int32_t height = 0;
    // When set, every expansion moves this clock on by clockStepMs.
    FakeClock* clock = nullptr;
    std::uint32_t clockStepMs = 0;
    std::int32_t expansions = 0;

private:
    bool Passable(std::int32_t x, std::int32_t y) const;
    // The moves out of (x, y): target key and cost.
    int Moves(std::int32_t x, std::int32_t y, RouteStep* steps) const;

    std::vector<std::int32_t> costs_;
};

class TestGraphSteps final : public RouteStepModel {
public:
    void Link(std::int32_t from, std::int32_t to, std::int32_t cost) { links_[from].push_back({to, cost, 0}); }
    void SetEstimate(std::int32_t key, std::int32_t estimate) { estimates_[key] = estimate; }

    int GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) override;
    std::int32_t Heuristic(std::int32_t key, std::int32_t goalKey) const override;

private:
    std::map<std::int32_t, std::vector<RouteStep>> links_;
    std::map<std::int32_t, std::int32_t> estimates_;
};
