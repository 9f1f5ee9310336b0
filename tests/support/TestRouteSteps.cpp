#include "TestRouteSteps.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "FakeClock.h"
#include "map/RouteNode.h"

std::int32_t CellKey(std::int32_t x, std::int32_t y) { return (x << 15) | y; }

TestGridSteps::TestGridSteps(std::int32_t w, std::int32_t h) : width(w), height(h), costs_(std::size_t(w * h), 1) {}

TestGridSteps::TestGridSteps(const std::vector<std::string>& rows)
    : TestGridSteps(rows.empty() ? 0 : std::int32_t(rows[0].size()), std::int32_t(rows.size())) {
    for (std::int32_t r = 0; r < height; ++r) {
        for (std::int32_t x = 0; x < width; ++x) {
            const char c = rows[std::size_t(r)][std::size_t(x)];
            SetCost(x, height - 1 - r, c == '#' ? 0 : c == '.' ? 1 : c - '0');
        }
    }
}

void TestGridSteps::SetCost(std::int32_t x, std::int32_t y, std::int32_t cost) {
    costs_[std::size_t(y * width + x)] = cost;
}

std::int32_t TestGridSteps::CostAt(std::int32_t x, std::int32_t y) const {
    return costs_[std::size_t(y * width + x)];
}

bool TestGridSteps::Passable(std::int32_t x, std::int32_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height && CostAt(x, y) > 0;
}

int TestGridSteps::Moves(std::int32_t x, std::int32_t y, RouteStep* steps) const {
    static const int kDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int kDy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    int n = 0;
    for (int d = 0; d < 8; ++d) {
        const std::int32_t tx = x + kDx[d];
        const std::int32_t ty = y + kDy[d];
        if (!Passable(tx, ty)) continue;
        const bool diagonal = kDx[d] != 0 && kDy[d] != 0;
        if (diagonal && (!Passable(tx, y) || !Passable(x, ty))) continue;
        steps[n].key = CellKey(tx, ty);
        steps[n].cost = (diagonal ? 7 : 5) * CostAt(tx, ty);
        steps[n].heading = std::uint16_t(d);
        ++n;
    }
    return n;
}

int TestGridSteps::GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) {
    ++expansions;
    if (clock) clock->Advance(clockStepMs);
    RouteStep all[8];
    const int count = Moves(node.key >> 15, node.key & 0x7fff, all);
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (all[i].key != parentKey) steps[n++] = all[i];
    }
    return n;
}

std::int32_t TestGridSteps::Heuristic(std::int32_t key, std::int32_t goalKey) const {
    const std::int32_t a = std::abs((key >> 15) - (goalKey >> 15));
    const std::int32_t b = std::abs((key & 0x7fff) - (goalKey & 0x7fff));
    return std::abs(a - b) * 5 + std::min(a, b) * 7;
}

std::int32_t TestGridSteps::ReferenceCost(std::int32_t startKey, std::int32_t goalKey) const {
    std::vector<std::int32_t> best(costs_.size(), -1);
    using Entry = std::pair<std::int32_t, std::int32_t>;  // cost, key
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    queue.push({0, startKey});
    while (!queue.empty()) {
        const auto [cost, key] = queue.top();
        queue.pop();
        const std::int32_t x = key >> 15;
        const std::int32_t y = key & 0x7fff;
        std::int32_t& b = best[std::size_t(y * width + x)];
        if (b >= 0) continue;
        b = cost;
        if (key == goalKey) return cost;
        RouteStep steps[8];
        const int n = Moves(x, y, steps);
        for (int i = 0; i < n; ++i) queue.push({cost + steps[i].cost, steps[i].key});
    }
    return -1;
}

int TestGraphSteps::GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) {
    int n = 0;
    const auto it = links_.find(node.key);
    if (it == links_.end()) return 0;
    for (const RouteStep& link : it->second) {
        if (link.key != parentKey && n < kMaxSteps) steps[n++] = link;
    }
    return n;
}

std::int32_t TestGraphSteps::Heuristic(std::int32_t key, std::int32_t goalKey) const {
    if (key == goalKey) return 0;
    const auto it = estimates_.find(key);
    return it == estimates_.end() ? 0 : it->second;
}
