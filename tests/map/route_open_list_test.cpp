// The open list's heap: pops in order of f, lowering an open node's f, and
// the fixed order among equal f that keeps routes the same from run to run.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "map/RouteNode.h"
#include "map/RouteOpenList.h"

namespace {

std::vector<std::int32_t> PopKeys(RouteOpenList& open) {
    std::vector<std::int32_t> keys;
    while (!open.Empty()) keys.push_back(open.Pop()->key);
    return keys;
}

TEST(RouteOpenList, PopsInOrderOfFWhileNodesAreLowered) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<RouteNode> nodes(200);
        RouteOpenList open;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].key = std::int32_t(i);
            nodes[i].f = std::int32_t(rng() % 1000);
            open.Push(&nodes[i]);
        }
        // Lower a third of them, some below every other f.
        for (std::size_t i = 0; i < nodes.size(); i += 3) {
            nodes[i].f -= std::int32_t(rng() % 1200);
            open.Decrease(&nodes[i]);
        }
        std::int32_t last = INT32_MIN;
        std::size_t popped = 0;
        while (!open.Empty()) {
            RouteNode* node = open.Pop();
            EXPECT_GE(node->f, last);
            EXPECT_EQ(node->heapIndex, -1);
            last = node->f;
            ++popped;
        }
        EXPECT_EQ(popped, nodes.size());
    }
}

TEST(RouteOpenList, EqualCostsKeepTheHeapsOwnOrder) {
    // All equal: nothing moves up on a push, and a sift stops at a child that
    // is not strictly smaller, taking the right child on a tie.
    std::vector<RouteNode> nodes(4);
    RouteOpenList open;
    for (std::int32_t i = 0; i < 4; ++i) {
        nodes[std::size_t(i)].key = i + 1;
        nodes[std::size_t(i)].f = 7;
        open.Push(&nodes[std::size_t(i)]);
    }
    EXPECT_EQ(PopKeys(open), (std::vector<std::int32_t>{1, 4, 3, 2}));

    // A lowered node equal to its parent stays below it.
    std::vector<RouteNode> more(3);
    for (std::int32_t i = 0; i < 3; ++i) {
        more[std::size_t(i)].key = 10 + i;
        more[std::size_t(i)].f = 5 + i;
        open.Push(&more[std::size_t(i)]);
    }
    more[2].f = 5;
    open.Decrease(&more[2]);
    EXPECT_EQ(open.Entries()[0]->key, 10);
    EXPECT_EQ(PopKeys(open), (std::vector<std::int32_t>{10, 12, 11}));
}

TEST(RouteOpenList, LoweringANodeNotInTheListChangesNothing) {
    RouteNode a, b, outside;
    a.f = 3;
    b.f = 4;
    outside.f = 0;
    RouteOpenList open;
    open.Push(&a);
    open.Push(&b);
    open.Decrease(&outside);
    EXPECT_EQ(open.Size(), 2u);
    EXPECT_EQ(open.Pop(), &a);
}

}  // namespace
