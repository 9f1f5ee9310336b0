// The patch tree over the terrain's blocks: its shape (the larger half first),
// the block tables, the bounds, and the level errors of each patch.
#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "map/Terrain.h"
#include "map/TerrainNode.h"
#include "map/TerrainPatch.h"
#include "platform/Random.h"

namespace {

class TerrainPatchTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
};

// The blocks below a node, each with the number of times it was reached.
void CollectBlocks(const TerrainNode* node, std::map<std::pair<int, int>, int>& blocks) {
    if (node == nullptr) return;
    if (node->IsQuadNode()) {
        for (const TerrainNode* child : static_cast<const TerrainQuadNode*>(node)->children) {
            CollectBlocks(child, blocks);
        }
        return;
    }
    ++blocks[{node->col, node->row}];
}

// Every block of the rectangle is reached once, sits in allBlocks at its
// index, and patches (inside) and border patches (outside) are where they
// belong.
void ExpectCompleteTree(const Terrain& t) {
    std::map<std::pair<int, int>, int> blocks;
    CollectBlocks(t.root, blocks);
    const int b = t.borderBlocks;
    ASSERT_EQ(static_cast<int>(blocks.size()), t.blockCount);
    for (int row = -b; row < t.blocksY + b; ++row) {
        for (int col = -b; col < t.blocksX + b; ++col) {
            EXPECT_EQ((blocks[{col, row}]), 1) << col << ", " << row;
            const TerrainNode* block = t.allBlocks[(col + b) + (row + b) * (t.blocksX + 2 * b)];
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->col, col);
            EXPECT_EQ(block->row, row);
            EXPECT_EQ(block->x0, col * 16);
            EXPECT_EQ(block->y0, row * 16);
            const bool inside = col >= 0 && row >= 0 && col < t.blocksX && row < t.blocksY;
            EXPECT_EQ(block->IsTerrainPatch(), inside);
            EXPECT_EQ(block->IsBorderPatch(), !inside);
            if (inside) {
                EXPECT_EQ(t.PatchAt(col, row), block);
            }
        }
    }
}

const TerrainQuadNode& Quad(const TerrainNode* node) {
    EXPECT_TRUE(node != nullptr && node->IsQuadNode());
    return *static_cast<const TerrainQuadNode*>(node);
}

TEST_F(TerrainPatchTest, OneBlockIsAPatchAsTheRoot) {
    Terrain t(1, 1, 0, 1.0f, nullptr);
    ASSERT_NE(t.root, nullptr);
    EXPECT_TRUE(t.root->IsTerrainPatch());
    EXPECT_EQ(t.patches.size(), 1u);
    EXPECT_EQ(t.patches[0], t.root);
    EXPECT_EQ(t.allBlocks[0], t.root);
    EXPECT_TRUE(t.borderPatches.empty());
    EXPECT_EQ(t.patches[0]->level, 2);
}

TEST_F(TerrainPatchTest, ThreeByOneSplitsTwoAndOne) {
    Terrain t(3, 1, 0, 1.0f, nullptr);
    const TerrainQuadNode& root = Quad(t.root);
    EXPECT_EQ(root.children[1], nullptr);
    EXPECT_EQ(root.children[3], nullptr);
    const TerrainQuadNode& pair = Quad(root.children[0]);
    EXPECT_EQ(pair.children[0], t.PatchAt(0, 0));
    EXPECT_EQ(pair.children[2], t.PatchAt(1, 0));
    EXPECT_EQ(pair.children[1], nullptr);
    EXPECT_EQ(pair.children[3], nullptr);
    EXPECT_EQ(root.children[2], t.PatchAt(2, 0));
    EXPECT_EQ(root.containsMap, 1);
    ExpectCompleteTree(t);
}

TEST_F(TerrainPatchTest, FiveByThreeGivesTheLargerHalvesFirst) {
    Terrain t(5, 3, 0, 1.0f, nullptr);
    const TerrainQuadNode& root = Quad(t.root);
    // Columns 3 + 2, rows 2 + 1.
    const struct {
        int child, col, row;
    } starts[] = {{0, 0, 0}, {1, 0, 2}, {2, 3, 0}, {3, 3, 2}};
    for (const auto& s : starts) {
        const TerrainQuadNode& q = Quad(root.children[s.child]);
        EXPECT_EQ(q.col, s.col) << s.child;
        EXPECT_EQ(q.row, s.row) << s.child;
        EXPECT_EQ(q.containsMap, 1);
    }
    // Child 3 covers 2 x 1 blocks: two patches side by side.
    const TerrainQuadNode& corner = Quad(root.children[3]);
    EXPECT_EQ(corner.children[0], t.PatchAt(3, 2));
    EXPECT_EQ(corner.children[2], t.PatchAt(4, 2));
    EXPECT_EQ(corner.children[1], nullptr);
    ExpectCompleteTree(t);
}

TEST_F(TerrainPatchTest, ABorderRingOfFlatBlocksSurroundsTheMap) {
    Terrain t(1, 1, 1, 1.0f, nullptr);
    ASSERT_TRUE(t.root->IsQuadNode());
    ExpectCompleteTree(t);
    const std::vector<std::pair<int, int>> ring = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                                   {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    ASSERT_EQ(t.borderPatches.size(), ring.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(t.borderPatches[i]->col, ring[i].first) << i;
        EXPECT_EQ(t.borderPatches[i]->row, ring[i].second) << i;
    }
    Terrain wide(2, 3, 2, 1.0f, nullptr);
    EXPECT_EQ(wide.borderPatches.size(), std::size_t(6 * 7 - 2 * 3));
    ExpectCompleteTree(wide);
    const TerrainQuadNode& root = Quad(wide.root);
    EXPECT_EQ(root.containsMap, 1);
    // Columns -2 and -1 by rows -2 and -1: border blocks only.
    const TerrainQuadNode& outer = Quad(Quad(root.children[0]).children[0]);
    EXPECT_EQ(outer.col, -2);
    EXPECT_EQ(outer.row, -2);
    EXPECT_EQ(outer.containsMap, 0);
}

TEST_F(TerrainPatchTest, BoundsEncloseTheSamplesAndTheBorderIsFlatAtTheOutsideValue) {
    HeightGrid g;
    g.Allocate(81, 49, true);
    g.Set(40, 20, 7.0f);    // inside block (2, 1)
    g.Set(48, 16, -3.0f);   // a corner shared by blocks (2, 0), (3, 0), (2, 1), (3, 1)
    Terrain t(5, 3, 0, 2.0f, &g);
    EXPECT_EQ(t.root->box.xmin, 0.0f);
    EXPECT_EQ(t.root->box.ymin, 0.0f);
    EXPECT_EQ(t.root->box.xmax, 160.0f);
    EXPECT_EQ(t.root->box.ymax, 96.0f);
    EXPECT_EQ(t.root->box.zmax, 7.0f);
    EXPECT_EQ(t.root->box.zmin, -3.0f);
    const TerrainPatch& raised = *t.PatchAt(2, 1);
    EXPECT_EQ(raised.box.xmin, 64.0f);
    EXPECT_EQ(raised.box.xmax, 96.0f);
    EXPECT_EQ(raised.box.zmax, 7.0f);
    EXPECT_EQ(t.PatchAt(1, 1)->box.zmax, 0.0f);
    for (const auto& [col, row] : {std::pair{2, 0}, {3, 0}, {2, 1}, {3, 1}}) {
        EXPECT_EQ(t.PatchAt(col, row)->box.zmin, -3.0f) << col << ", " << row;
    }
    EXPECT_EQ(t.PatchAt(1, 0)->box.zmin, 0.0f);
    // The spheres hold every vertex of their blocks.
    for (const TerrainPatch* p : t.patches) {
        for (int j = 0; j <= 16; ++j) {
            for (int k = 0; k <= 16; ++k) {
                const int x = p->x0 + k, y = p->y0 + j;
                const Vector3 v(x * 2.0f, y * 2.0f, t.grid.At(x, y));
                ASSERT_LE((v - p->sphere.centre).Length(), p->sphere.radius) << p->col << ", " << p->row;
            }
        }
    }

    Terrain ringed(1, 1, 1, 1.0f, nullptr);
    ringed.grid.outside = 4.0f;
    ringed.root->UpdateBounds();
    const BorderPatch& west = *ringed.borderPatches[3];
    EXPECT_EQ(west.box.xmin, -16.0f);
    EXPECT_EQ(west.box.xmax, 0.0f);
    EXPECT_FLOAT_EQ(west.box.zmin, 4.0f);
    EXPECT_GT(west.box.zmax, 4.0f);
    EXPECT_LT(west.box.zmax, 4.001f);
}

TEST_F(TerrainPatchTest, ARaisedSampleGivesTheErrorOfEveryLevelThatSkipsIt) {
    HeightGrid g;
    g.Allocate(33, 33, true);
    g.Set(5, 3, 2.0f);  // a vertex of no coarser level
    Terrain odd(2, 2, 0, 1.0f, &g);
    const TerrainPatch& p = *odd.PatchAt(0, 0);
    for (int level = 0; level < 4; ++level) EXPECT_FLOAT_EQ(p.errors[level], 4.0f) << level;
    EXPECT_EQ(odd.PatchAt(1, 1)->errors[3], 0.0f);

    // A vertex of level 3 only: level 3 is off by half of it beside the
    // sample (1 m), the coarser levels miss it whole (2 m).
    g.Set(5, 3, 0.0f);
    g.Set(4, 2, 2.0f);
    Terrain even(2, 2, 0, 1.0f, &g);
    const TerrainPatch& q = *even.PatchAt(0, 0);
    EXPECT_FLOAT_EQ(q.errors[3], 1.0f);
    EXPECT_FLOAT_EQ(q.errors[2], 4.0f);
    EXPECT_FLOAT_EQ(q.errors[1], 4.0f);
    EXPECT_FLOAT_EQ(q.errors[0], 4.0f);

    // After a change the errors follow the grid.
    even.grid.Set(4, 2, 0.0f);
    even.PatchAt(0, 0)->ComputeErrors();
    for (float e : q.errors) EXPECT_EQ(e, 0.0f);
}

TEST_F(TerrainPatchTest, TheSharedEdgeIsMeasuredByTheBlockBeforeItButNotPastTheMap) {
    // Sample (16, 5) on the east edge of block (0, 0).
    HeightGrid g;
    g.Allocate(33, 17, true);
    g.Set(16, 5, 2.0f);
    Terrain two(2, 1, 0, 1.0f, &g);
    EXPECT_FLOAT_EQ(two.PatchAt(0, 0)->errors[3], 4.0f);
    EXPECT_FLOAT_EQ(two.PatchAt(1, 0)->errors[3], 4.0f);

    // On a one-block map the same sample is the map's last column: the
    // block leaves it out and reads nothing beyond the grid.
    HeightGrid h;
    h.Allocate(17, 17, true);
    h.Set(16, 5, 2.0f);
    h.Set(5, 16, 2.0f);
    h.outside = 50.0f;
    Terrain one(1, 1, 0, 1.0f, &h);
    for (float e : one.PatchAt(0, 0)->errors) EXPECT_EQ(e, 0.0f);
}

}  // namespace
