// The trees' buckets: the standing trees of each location (what sight lines
// and concealment read) and the object tree's leaves grouped for drawing,
// made again whenever the trees change.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "map/BattleMap.h"
#include "map/MapObjectQuadTree.h"
#include "scene/Tree.h"
#include "scene/TreeBuckets.h"
#include "scene/TreeSpecies.h"

namespace {

// A map of 2 x 2 tiles (locations 0 to 3) with its tile locations.
class TreeBucketsTest : public ::testing::Test {
protected:
    TreeBucketsTest() : map(1, 1, nullptr) { map.locationGrid.MakeTileLocations(); }
    void TearDown() override { Terrain::ResetDetailFactorMemory(); }
    Tree* Add(float x, float y, std::int32_t species, float fall = 0.0f) { return AddTo(map, x, y, species, fall); }
    static Tree* AddTo(BattleMap& on, float x, float y, std::int32_t species, float fall = 0.0f) {
        Tree* tree = new Tree(x, y, 0, &on, kTreeSpecies[species]);
        tree->fallProgress = fall;
        on.trees.push_back(tree);
        return tree;
    }
    std::vector<LocationTree*> TreesOf(std::int32_t x, std::int32_t y) {
        const MapLocation* location = map.locationGrid.At(x, y);
        if (location == nullptr) return {};
        return {location->trees, location->trees + location->treeCount};
    }
    static void Leaves(const MapObjectQuadTree& node, std::vector<const MapObjectQuadTree*>& out) {
        if (node.IsLeaf()) out.push_back(&node);
        for (const auto& child : node.children) Leaves(*child, out);
    }

    BattleMap map;
};

TEST_F(TreeBucketsTest, ALocationListsItsFirstThreeStandingTreesOnly) {
    Tree* a = Add(1.0f, 1.0f, 0);
    Add(2.0f, 1.0f, 0, 1.0f);  // lying down
    Tree* b = Add(3.0f, 1.0f, 1, 0.5f);  // still falling: it stands in the way
    Tree* c = Add(5.0f, 1.0f, 2);
    Add(6.0f, 6.0f, 3);  // a fourth standing tree: no room
    Tree* d = Add(12.0f, 12.0f, 4);
    Add(-3.0f, 12.0f, 5);  // off the map: the grid would clamp it onto tile 0 or 2
    Add(12.0f, 30.0f, 5);
    map.BuildTreeIndex();
    EXPECT_EQ(TreesOf(0, 0), (std::vector<LocationTree*>{a, b, c}));
    EXPECT_EQ(TreesOf(12, 12), (std::vector<LocationTree*>{d}));
    EXPECT_TRUE(TreesOf(0, 12).empty());
    EXPECT_TRUE(TreesOf(12, 0).empty());

    // The lists are made again from the trees as they are now: the one that
    // lay down stands again and the first lies down.
    map.trees[1]->fallProgress = 0.0f;
    a->fallProgress = 1.0f;
    map.BucketTrees();
    EXPECT_EQ(TreesOf(0, 0), (std::vector<LocationTree*>{map.trees[1], b, c}));
    EXPECT_EQ(TreesOf(12, 12), (std::vector<LocationTree*>{d}));
    const MapLocation* first = map.locationGrid.At(0, 0);
    for (LocationTree* slot : first->trees) EXPECT_NE(slot, nullptr);
}

TEST_F(TreeBucketsTest, ATreeThatLiesDownLeavesItsLocation) {
    Tree* a = Add(1.0f, 1.0f, 0);
    Tree* b = Add(4.0f, 4.0f, 6);
    map.BuildTreeIndex();
    map.FellTreeNear(1.0f, 1.0f, 0.5f);
    EXPECT_EQ(TreesOf(0, 0), (std::vector<LocationTree*>{a, b})) << "half way down it still stands in the way";
    map.FellTreeNear(4.0f, 4.0f, 1.0f);
    EXPECT_EQ(b->fallProgress, 1.0f);
    EXPECT_EQ(TreesOf(0, 0), (std::vector<LocationTree*>{a}));
}

TEST_F(TreeBucketsTest, LeavesHoldTheirTreesGroupedBySpeciesInListOrder) {
    // Species mixed along the list, spread over a map large enough for the
    // object tree to split into several leaves.
    const std::int32_t species[] = {3, 0, 3, 1, 0, 3, 1, 0};
    BattleMap big(4, 4, nullptr);
    big.locationGrid.MakeTileLocations();
    std::vector<Tree*> made;
    for (std::int32_t i = 0; i < 8; ++i) {
        for (std::int32_t j = 0; j < 8; ++j) {
            made.push_back(AddTo(big, 4.0f + 8.0f * i, 4.0f + 8.0f * j, species[(i + j) % 8]));
        }
    }
    big.BuildTreeIndex();
    std::vector<const MapObjectQuadTree*> leaves;
    Leaves(*big.objectTree, leaves);
    ASSERT_GT(leaves.size(), 1u);
    std::size_t total = 0;
    for (const MapObjectQuadTree* leaf : leaves) {
        total += leaf->objects.size();
        for (std::size_t k = 1; k < leaf->objects.size(); ++k) {
            const auto* before = static_cast<const Tree*>(leaf->objects[k - 1]);
            const auto* after = static_cast<const Tree*>(leaf->objects[k]);
            ASSERT_LE(before->speciesIndex, after->speciesIndex);
            if (before->speciesIndex == after->speciesIndex) {
                const auto at = [&](const Tree* t) { return std::find(made.begin(), made.end(), t) - made.begin(); };
                EXPECT_LT(at(before), at(after)) << "list order within a species";
            }
        }
    }
    EXPECT_EQ(total, made.size());
}

}  // namespace
