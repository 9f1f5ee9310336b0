// The key-to-node map and the node pool that every route search reuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "map/RouteNode.h"
#include "map/RouteNodeMap.h"
#include "map/RouteNodePool.h"

namespace {

TEST(RouteNodeMap, FindsEveryKeyThroughGrowthAndForgetsThemOnClear) {
    RouteNodeMap map(20);
    std::vector<RouteNode> nodes(5000);
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 0; i < 5000; ++i) {
        // Packed cells along a few columns, and interior keys with bit 31.
        const std::int32_t key = i % 3 == 0 ? std::int32_t(0x80000000u | std::uint32_t(i)) : ((i % 40) << 15) | (i / 40);
        keys.push_back(key);
        map.Insert(key, &nodes[std::size_t(i)]);
    }
    EXPECT_EQ(map.Size(), 5000u);
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(map.Find(keys[i]), &nodes[i]);
    EXPECT_EQ(map.Find(0x7fff), nullptr);
    const std::size_t buckets = map.BucketCount();
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.BucketCount(), buckets);
    for (std::int32_t key : keys) ASSERT_EQ(map.Find(key), nullptr);
    // A key entered again after a clear finds its new node.
    map.Insert(keys[7], &nodes[0]);
    EXPECT_EQ(map.Find(keys[7]), &nodes[0]);
    EXPECT_EQ(map.Find(keys[8]), nullptr);
}

TEST(RouteNodeMap, IndexedKeysLiveBesideHashedOnesThroughGrowthClearsAndNewCounts) {
    RouteNodeMap map(20);
    map.SetDenseKeys(3000);
    EXPECT_EQ(map.DenseKeyCount(), 3000u);
    std::vector<RouteNode> nodes(6000);
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 0; i < 3000; ++i) {
        // Indexed keys in a scattered order, then keys past the count and
        // negative ones, so the hashed table grows while indexed ones live.
        keys.push_back((i * 7919) % 3000);
        keys.push_back(i % 2 == 0 ? 3000 + i : -1 - i);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) map.Insert(keys[i], &nodes[i]);
    EXPECT_EQ(map.Size(), keys.size());
    // Only the 3000 hashed keys count toward the hashed table's growth.
    EXPECT_EQ(map.BucketCount(), 8192u);
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(map.Find(keys[i]), &nodes[i]) << keys[i];
    EXPECT_EQ(map.Find(3001), nullptr);
    map.Clear();
    EXPECT_EQ(map.Size(), 0u);
    for (std::int32_t key : keys) ASSERT_EQ(map.Find(key), nullptr);

    // A smaller count: keys past it are hashed and found, earlier entries
    // of the index table beyond it are not.
    map.SetDenseKeys(10);
    map.Insert(5, &nodes[0]);
    map.Insert(2500, &nodes[1]);
    EXPECT_EQ(map.Find(5), &nodes[0]);
    EXPECT_EQ(map.Find(2500), &nodes[1]);
    EXPECT_EQ(map.Find(6), nullptr);
    // The count changes only while the map is empty.
    map.SetDenseKeys(4000);
    EXPECT_EQ(map.DenseKeyCount(), 10u);
    map.Clear();
    map.SetDenseKeys(4000);
    EXPECT_EQ(map.Find(2500), nullptr);
    EXPECT_EQ(map.Find(3999), nullptr);
    map.Insert(3999, &nodes[2]);
    EXPECT_EQ(map.Find(3999), &nodes[2]);
    EXPECT_EQ(map.Size(), 1u);
}

// Cell keys of a window found by their place in it: the window's cells and
// the ring round it (which the hashed table keeps) each find their own node,
// so no key past an edge lands on a cell of the next row or column; a window
// change is refused while entries live, a later window finds none of the
// earlier entries, and one too large for the index table hashes every key.
TEST(RouteNodeMap, CellWindowKeysFindTheirOwnNodesBesideTheRingRoundTheWindow) {
    const auto key = [](std::int32_t x, std::int32_t y) { return (x << 15) | y; };
    RouteNodeMap map(20);
    constexpr std::int32_t x0 = 7, y0 = 3, w = 13, h = 9;
    map.SetDenseCells(x0, y0, w, h);
    EXPECT_EQ(map.DenseKeyCount(), std::size_t(w * h));
    std::vector<RouteNode> nodes(std::size_t((w + 2) * (h + 2)) + 2);
    std::vector<std::int32_t> keys;
    for (std::int32_t y = y0 - 1; y <= y0 + h; ++y) {
        for (std::int32_t x = x0 - 1; x <= x0 + w; ++x) keys.push_back(key(x, y));
    }
    keys.push_back(-1);                                // x -1, y 32767
    keys.push_back(std::int32_t(0x80000000u) | y0);   // interior keys carry bit 31
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_EQ(map.Find(keys[i]), nullptr) << i;
        map.Insert(keys[i], &nodes[i]);
    }
    EXPECT_EQ(map.Size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(map.Find(keys[i]), &nodes[i]) << i;
    // The ring and the two other keys went to the hashed table, which grew
    // without losing the window's entries; no new window while they live.
    map.SetDenseCells(0, 0, 4, 4);
    EXPECT_EQ(map.DenseKeyCount(), std::size_t(w * h));
    for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(map.Find(keys[i]), &nodes[i]) << i;

    map.Clear();
    map.SetDenseCells(x0 + 2, y0 + 1, 5, 5);
    for (const std::int32_t k : keys) ASSERT_EQ(map.Find(k), nullptr);
    map.Insert(key(x0 + 2, y0 + 1), &nodes[0]);
    EXPECT_EQ(map.Find(key(x0 + 2, y0 + 1)), &nodes[0]);
    EXPECT_EQ(map.Find(key(x0 + 3, y0 + 1)), nullptr);

    map.Clear();
    map.SetDenseCells(0, 0, 2048, 2048);
    EXPECT_EQ(map.DenseKeyCount(), 0u);
    map.Insert(key(5, 5), &nodes[1]);
    EXPECT_EQ(map.Find(key(5, 5)), &nodes[1]);
    // Plain index keys end the window.
    map.Clear();
    map.SetDenseCells(x0, y0, w, h);
    map.SetDenseKeys(100);
    map.Insert(key(x0, y0), &nodes[2]);
    map.Insert(50, &nodes[3]);
    EXPECT_EQ(map.Find(key(x0, y0)), &nodes[2]);
    EXPECT_EQ(map.Find(50), &nodes[3]);
    EXPECT_EQ(map.Find(0), nullptr);
}

TEST(RouteNodePool, HandsOutDistinctFreshNodesAndReusesThemAfterReset) {
    RouteNodePool pool(10, 4);
    const std::size_t pages = pool.PageCount();
    const std::int32_t total = pool.NodesPerPage() * 6 + 3;  // past the first four pages
    std::set<RouteNode*> seen;
    std::vector<RouteNode*> order;
    for (std::int32_t i = 0; i < total; ++i) {
        RouteNode* node = pool.Allocate();
        EXPECT_EQ(node->state, RouteNode::kNew);
        EXPECT_EQ(node->parent, nullptr);
        node->g = 123;
        node->state = RouteNode::kClosed;
        seen.insert(node);
        order.push_back(node);
    }
    EXPECT_EQ(seen.size(), std::size_t(total));
    EXPECT_EQ(pool.PageCount(), pages + 3);
    pool.Reset();
    for (std::int32_t i = 0; i < total; ++i) {
        RouteNode* node = pool.Allocate();
        ASSERT_EQ(node, order[std::size_t(i)]);
        EXPECT_EQ(node->g, 0);
        EXPECT_EQ(node->state, RouteNode::kNew);
    }
    EXPECT_EQ(pool.PageCount(), pages + 3);
}

}  // namespace
