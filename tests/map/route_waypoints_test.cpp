// Turning a found node chain into a waypoint list: cutting the far end,
// filtering straight runs, and the final key.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "map/RouteNode.h"
#include "map/RouteWaypoints.h"
#include "support/TestRouteSteps.h"

namespace {

// A chain of nodes through the given cells, start first; Goal() is its end.
class Chain {
public:
    explicit Chain(const std::vector<std::pair<int, int>>& cells) : nodes_(cells.size()) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            nodes_[i].key = CellKey(cells[i].first, cells[i].second);
            nodes_[i].parent = i ? &nodes_[i - 1] : nullptr;
        }
    }
    RouteNode& Goal() { return nodes_.back(); }

private:
    std::vector<RouteNode> nodes_;
};

std::vector<std::pair<int, int>> Line(int n) {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < n; ++i) cells.push_back({i, 0});
    return cells;
}

std::vector<std::int32_t> Keys(const std::vector<std::pair<int, int>>& cells) {
    std::vector<std::int32_t> keys;
    for (const auto& c : cells) keys.push_back(CellKey(c.first, c.second));
    return keys;
}

TEST(RouteWaypoints, TheDropFractionCutsTheFarEnd) {
    struct Case {
        bool includeStart;
        float fraction;
        int firstX, count;  // the list is cells (firstX, 0) onwards
    };
    const Case cases[] = {
        {false, 0.0f, 1, 10},  {false, 0.5f, 1, 5},  {true, 0.5f, 0, 6},  {false, 0.25f, 1, 8},
        {false, -1.0f, 1, 10}, {false, 1.0f, 1, 0},  {false, 7.0f, 1, 0}, {true, 1.0f, 0, 1},
        {true, 2.5f, 0, 1},
    };
    for (const Case& c : cases) {
        Chain chain(Line(11));
        RouteWaypointForm form;
        form.includeStart = c.includeStart;
        form.dropFraction = c.fraction;
        std::vector<std::int32_t> list = {99};
        BuildPathWaypoints(chain.Goal(), list, form);
        std::vector<std::int32_t> expected;
        for (int i = 0; i < c.count; ++i) expected.push_back(CellKey(c.firstX + i, 0));
        EXPECT_EQ(list, expected) << "fraction " << c.fraction << " start " << c.includeStart;
    }
}

TEST(RouteWaypoints, TheFilterKeepsTheEndsOfEachStraightRun) {
    struct Case {
        std::vector<std::pair<int, int>> route;
        bool includeStart;
        std::vector<std::pair<int, int>> kept;
    };
    const Case cases[] = {
        {Line(6), false, {{5, 0}}},
        {Line(6), true, {{0, 0}, {5, 0}}},
        // East, then north: the corner stays.
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {2, 3}}, false, {{2, 0}, {2, 3}}},
        // A diagonal run, then east.
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}}, true, {{0, 0}, {3, 3}, {5, 3}}},
        // Long moves in one direction join; a parallel move back does not.
        {{{0, 0}, {2, 1}, {4, 2}, {2, 1}}, true, {{0, 0}, {4, 2}, {2, 1}}},
        // Every step turns: nothing goes.
        {{{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}, true, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        Chain chain(c.route);
        RouteWaypointForm form;
        form.includeStart = c.includeStart;
        form.straightRunFilter = true;
        std::vector<std::int32_t> list;
        BuildPathWaypoints(chain.Goal(), list, form);
        EXPECT_EQ(list, Keys(c.kept));
    }
}

TEST(RouteWaypoints, TheFilterRunsOnTheCutChain) {
    // 0..10 east then 10 cells north; cutting half of the 20 steps leaves
    // the east run alone, which the filter shrinks to its end.
    std::vector<std::pair<int, int>> cells = Line(11);
    for (int y = 1; y <= 10; ++y) cells.push_back({10, y});
    Chain chain(cells);
    RouteWaypointForm form;
    form.dropFraction = 0.5f;
    form.straightRunFilter = true;
    std::vector<std::int32_t> list;
    BuildPathWaypoints(chain.Goal(), list, form);
    EXPECT_EQ(list, std::vector<std::int32_t>{CellKey(10, 0)});
}

TEST(RouteWaypoints, TheFinalKeyReplacesTheLastEntryOrIsAppended) {
    struct Case {
        bool includeStart, replaceLast;
        std::vector<std::int32_t> expected;
    };
    const std::int32_t f = CellKey(40, 40);
    const Case cases[] = {
        {false, false, {CellKey(1, 0), CellKey(2, 0), f}},
        {false, true, {CellKey(1, 0), f}},
        {true, true, {CellKey(0, 0), CellKey(1, 0), f}},
    };
    for (const Case& c : cases) {
        Chain chain(Line(3));
        RouteWaypointForm form;
        form.includeStart = c.includeStart;
        form.replaceLast = c.replaceLast;
        form.finalKey = f;
        std::vector<std::int32_t> list;
        BuildPathWaypoints(chain.Goal(), list, form);
        EXPECT_EQ(list, c.expected);
    }
}

TEST(RouteWaypoints, LocationRoutesAreNeverFiltered) {
    Chain chain(Line(5));
    RouteWaypointForm form;
    form.straightRunFilter = true;
    form.dropFraction = 0.5f;
    form.finalKey = 7;
    std::vector<std::int32_t> list;
    BuildLocationPathWaypoints(chain.Goal(), list, form);
    EXPECT_EQ(list, (std::vector<std::int32_t>{CellKey(1, 0), CellKey(2, 0), 7}));
}

}  // namespace
