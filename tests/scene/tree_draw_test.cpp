// A tree's draw through a recording output: the impostor far away, the
// model and the leaves nearer, how the leaves thin, fade, grow and sway with
// the eye's distance, the direction, the fall and the pass; the one-time
// shading of the leaves, a few trees at a time; and the neighbours that hide
// a tree from some directions.
#include "scene/Tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/Material.h"
#include "gfx/LightSet.h"
#include "map/WindField.h"
#include "model/ModelNode.h"
#include "model/Sprite.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "scene/TreeDrawLevels.h"
#include "scene/TreeDrawing.h"
#include "scene/TreeOcclusion.h"
#include "scene/TreeOutput.h"
#include "scene/TreeSpecies.h"

namespace {

// What the draw sends, in order.
class RecordingTreeOutput final : public TreeOutput {
public:
    struct Leaf {
        const Sprite* sprite = nullptr;
        float alpha = 0.0f;
        float halfSize = 0.0f;
        Vector3 axis;
        bool queued = false;
    };
    void SetAlphaTest(float reference) override { alphaTests.push_back(reference); }
    void DrawImpostor(Sprite&, float alpha) override { impostors.push_back(alpha); }
    void DrawModel(ModelNode&, std::int32_t variant, bool skipChildren, const Vector3&, float) override {
        models.push_back(variant);
        skippedChildren.push_back(skipChildren);
        alphaAtModel = alphaTests.empty() ? 0.0f : alphaTests.back();
    }
    bool LeafInView(const Sprite& leaf) const override { return hidden == nullptr || &leaf != hidden; }
    void DrawLeaf(Sprite& leaf, float alpha) override {
        leaves.push_back({&leaf, alpha, leaf.halfWidth, leaf.axis, false});
        alphaAtLeaves = alphaTests.back();
    }
    void QueueLeaf(Sprite& leaf, float alpha) override { leaves.push_back({&leaf, alpha, leaf.halfWidth, leaf.axis, true}); }
    std::uint32_t RealClockMs() const override { return clock; }

    bool DrewNothing() const { return impostors.empty() && models.empty() && leaves.empty(); }
    void Clear() { *this = RecordingTreeOutput(); }

    std::vector<float> alphaTests;
    std::vector<float> impostors;
    std::vector<std::int32_t> models;
    std::vector<bool> skippedChildren;
    std::vector<Leaf> leaves;
    float alphaAtModel = -1.0f;
    float alphaAtLeaves = -1.0f;
    const Sprite* hidden = nullptr;
    std::uint32_t clock = 5000;
};

// A tree of a species with a crown of hand-made leaves (and an impostor
// when asked), drawn from an eye west of it at a given distance.
class TreeDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTreeShadingAllowance();
        gTreeDrawContext = TreeDrawContext();
        gTreeDrawContext.output = &out;
        gPicking = false;
    }
    void TearDown() override {
        gTreeDrawContext = TreeDrawContext();
        gPicking = false;
        ResetTreeShadingAllowance();
        ResetRandom();
    }

    // The hand-made leaves, kept for the test's trees (a tree owns only the
    // leaves it makes itself).
    std::vector<std::unique_ptr<Sprite>> handMadeLeaves_;

    std::unique_ptr<Tree> MakeTree(std::int32_t species, int leafCount, bool withImpostor) {
        auto tree = std::make_unique<Tree>(100.0f, 100.0f, 0, nullptr, kTreeSpecies[species]);
        for (int i = 0; i < leafCount; ++i) {
            const Vector3 up(0.0f, 0.0f, 1.0f);
            auto leaf = std::make_unique<Sprite>(1, tree->leafSize, tree->leafSize, std::string(), &up, false, false);
            leaf->position = Vector3(100.0f + 0.3f * static_cast<float>(i % 5), 100.0f + 0.4f * static_cast<float>(i / 5),
                                     3.0f + 0.1f * static_cast<float>(i));
            leaf->UpdateBounds();
            tree->leaves.push_back(leaf.get());
            handMadeLeaves_.push_back(std::move(leaf));
        }
        if (withImpostor) {
            tree->impostor = std::make_unique<Sprite>(2, 4.0f, 4.0f, std::string(), nullptr, false, false);
        }
        // Shaded already, unless a test shades.
        tree->leavesShaded = 1;
        return tree;
    }

    // The final pass (or the depth pass) at distance d with impostor
    // distance i, as the map sets it.
    void At(float d, float impostorDistance, bool depth = false) {
        gTreeDrawContext.pass.depthPass = depth;
        gTreeDrawContext.effectiveDistance = d;
        gTreeDrawContext.nearDistance = depth ? kTreeNearDistanceDepthPass : kTreeNearDistance;
        gTreeDrawContext.impostorDistance = impostorDistance;
        gTreeDrawContext.eye = Vector3(100.0f - d, 100.0f, 2.0f);
        gTreeDrawContext.transparentTarget = !depth;
    }

    RecordingTreeOutput out;
};

TEST_F(TreeDrawTest, TheLevelsOfTree1SeenFreelyInTheFinalPass) {
    auto tree = MakeTree(0, 0, true);
    At(30.0f, 200.0f);
    TreeDrawLevels l = TreeDrawLevels::For(*tree, gTreeDrawContext);
    EXPECT_FLOAT_EQ(l.e, 1.0f);
    EXPECT_FLOAT_EQ(l.f, 30.0f);
    EXPECT_FLOAT_EQ(l.g, 200.0f);
    EXPECT_FLOAT_EQ(l.h, 166.0f);
    EXPECT_FLOAT_EQ(l.leafSize, tree->leafSize);
    EXPECT_FALSE(l.thin) << "not beyond f";
    At(200.0f, 200.0f);
    l = TreeDrawLevels::For(*tree, gTreeDrawContext);
    EXPECT_NEAR(l.leafSize, 2.6f * tree->leafSize, 1e-5f);
    EXPECT_TRUE(l.thin);
    EXPECT_FLOAT_EQ(l.fade, 0.0f);
    At(183.0f, 200.0f);  // half-way from h to g
    EXPECT_NEAR(TreeDrawLevels::For(*tree, gTreeDrawContext).fade, 0.05f, 1e-5f);

    // A neighbour in front (the eye stands west: sector 0) brings the
    // distances nearer, except close by.
    tree->directionValues[0] = 140;
    At(40.0f, 200.0f);
    l = TreeDrawLevels::For(*tree, gTreeDrawContext);
    EXPECT_NEAR(l.f, 30.0f * 140.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(l.g, 200.0f * 140.0f / 255.0f, 1e-4f);
    At(16.0f, 200.0f);
    EXPECT_FLOAT_EQ(TreeDrawLevels::For(*tree, gTreeDrawContext).e, 1.0f);
}

TEST_F(TreeDrawTest, TheBearingsSectorStaysWithinTheFortyValues) {
    EXPECT_EQ(TreeDirectionSector(0.0f), 0);
    EXPECT_EQ(TreeDirectionSector(kPi), 20);
    EXPECT_EQ(TreeDirectionSector(kTwoPi - 0.01f), 39);
    // A bearing of a hair below 0 moved into the range is 2 pi itself.
    EXPECT_EQ(TreeBearing(1.0f, -1e-9f), kTwoPi);
    EXPECT_EQ(TreeDirectionSector(TreeBearing(1.0f, -1e-9f)), 39);
    EXPECT_EQ(TreeDirectionSector(kTwoPi), 39);
    EXPECT_EQ(TreeDirectionSector(std::nanf("")), 0);
}

TEST_F(TreeDrawTest, FarAwayTheImpostorStandsForTheTree) {
    auto tree = MakeTree(0, 20, true);
    At(250.0f, 200.0f);
    tree->Draw(0.8f);
    EXPECT_EQ(out.impostors, std::vector<float>{0.8f});
    EXPECT_EQ(out.alphaTests, (std::vector<float>{0.4f, 0.0f}));
    EXPECT_TRUE(out.models.empty());
    EXPECT_TRUE(out.leaves.empty());
    EXPECT_FALSE(gTreeDrawContext.transparentTarget) << "cleared on the way out";

    // Foliage off, picking, or the leaves fallen away: nothing at all.
    struct Case {
        const char* what;
        bool foliageOff;
        bool picking;
        float fall;
    };
    for (const Case& c : {Case{"foliage off", true, false, 0.0f}, Case{"picking", false, true, 0.0f},
                          Case{"fallen away", false, false, 0.625f}}) {
        SCOPED_TRACE(c.what);
        out.Clear();
        gTreeDrawContext.foliageOff = c.foliageOff;
        gPicking = c.picking;
        tree->fallProgress = c.fall;
        tree->Draw(1.0f);
        EXPECT_TRUE(out.DrewNothing());
        gTreeDrawContext.foliageOff = false;
        gPicking = false;
        tree->fallProgress = 0.0f;
    }
}

TEST_F(TreeDrawTest, WithoutAnImpostorAFarTreeKeepsItsFirstLeavesAtTheirLargest) {
    auto tree = MakeTree(0, 40, false);
    At(250.0f, 200.0f);
    tree->Draw(1.0f);
    // Its model only within its full-model distance (300 m), in its simpler
    // form; of its leaves those with M above 1: the first 15 %.
    EXPECT_EQ(out.models, std::vector<std::int32_t>{1});
    EXPECT_EQ(out.skippedChildren, std::vector<bool>{true});
    ASSERT_EQ(out.leaves.size(), 6u);
    for (std::size_t i = 0; i < out.leaves.size(); ++i) {
        EXPECT_EQ(out.leaves[i].sprite, tree->leaves[i]);
        EXPECT_FLOAT_EQ(out.leaves[i].alpha, 1.0f);
        EXPECT_NEAR(out.leaves[i].halfSize, 1.3f * tree->leafSize, 1e-5f);
    }
    out.Clear();
    At(350.0f, 200.0f);
    tree->Draw(1.0f);
    EXPECT_TRUE(out.models.empty()) << "beyond the full-model distance";
    EXPECT_EQ(out.leaves.size(), 6u);
}

TEST_F(TreeDrawTest, NearByTheWholeModelAndEveryLeafAtItsOwnSize) {
    auto tree = MakeTree(0, 30, true);
    At(20.0f, 200.0f);
    tree->Draw(1.0f);
    EXPECT_EQ(out.models, std::vector<std::int32_t>{0});
    EXPECT_EQ(out.skippedChildren, std::vector<bool>{false});
    EXPECT_FLOAT_EQ(out.alphaAtModel, 0.35f);
    EXPECT_FLOAT_EQ(out.alphaAtLeaves, 0.45f);
    EXPECT_FLOAT_EQ(out.alphaTests.back(), 0.0f);
    ASSERT_EQ(out.leaves.size(), 30u);
    for (const auto& leaf : out.leaves) {
        EXPECT_FALSE(leaf.queued);
        EXPECT_FLOAT_EQ(leaf.halfSize, tree->leafSize * 0.5f);
    }
    // The model's transform is set on the first draw and kept.
    EXPECT_EQ(tree->modelTransformSet, 1);
    ASSERT_TRUE(tree->model.hasLocalTransform);
    EXPECT_FLOAT_EQ(tree->model.localTransform.m[9], 100.0f);
    tree->Draw(1.0f);
    EXPECT_FLOAT_EQ(tree->model.localTransform.m[9], 100.0f) << "not applied twice";

    // A leaf outside the frustum is left out; with foliage off or while
    // picking only the model.
    out.Clear();
    out.hidden = tree->leaves[3];
    tree->Draw(1.0f);
    EXPECT_EQ(out.leaves.size(), 29u);
    for (const bool foliageOff : {true, false}) {
        out.Clear();
        gTreeDrawContext.foliageOff = foliageOff;
        gPicking = !foliageOff;
        tree->Draw(1.0f);
        EXPECT_EQ(out.models.size(), 1u);
        EXPECT_TRUE(out.leaves.empty());
        EXPECT_FLOAT_EQ(out.alphaTests.back(), 0.0f);
    }
}

TEST_F(TreeDrawTest, ThinningLeavesFadeFromTheEndOfTheListIntoTheTransparentPass) {
    auto tree = MakeTree(0, 21, true);
    // D 100: m = 70 / 170, fade 0.1: leaf i has M = (20 - i) x 1.1764706 / 20.
    At(100.0f, 200.0f);
    tree->Draw(1.0f);
    const float m = 70.0f / 170.0f;
    std::size_t drawn = 0;
    for (int i = 0; i < 21; ++i) {
        const float mm = static_cast<float>(20 - i) * 1.1764706f / 20.0f;
        if (mm <= m - 0.1f) continue;
        ASSERT_LT(drawn, out.leaves.size());
        const auto& leaf = out.leaves[drawn++];
        EXPECT_EQ(leaf.sprite, tree->leaves[static_cast<std::size_t>(i)]);
        if (mm < m) {
            EXPECT_TRUE(leaf.queued) << i;
            EXPECT_NEAR(leaf.alpha, (mm - m + 0.1f) / 0.1f, 1e-4f) << i;
        } else {
            EXPECT_FALSE(leaf.queued) << i;
            EXPECT_FLOAT_EQ(leaf.alpha, 1.0f);
        }
    }
    EXPECT_EQ(drawn, out.leaves.size());
    EXPECT_LT(drawn, 21u);
    EXPECT_EQ(out.models, std::vector<std::int32_t>{1}) << "m above 0.17";

    // Without a transparent target the fading leaves are drawn at once.
    out.Clear();
    At(100.0f, 200.0f);
    gTreeDrawContext.transparentTarget = false;
    tree->Draw(1.0f);
    for (const auto& leaf : out.leaves) EXPECT_FALSE(leaf.queued);

    // "tree6" does not thin: every leaf, opaque, at its own size.
    auto tree6 = MakeTree(5, 21, true);
    out.Clear();
    At(180.0f, 200.0f);
    tree6->Draw(1.0f);
    ASSERT_EQ(out.leaves.size(), 21u);
    for (const auto& leaf : out.leaves) {
        EXPECT_FLOAT_EQ(leaf.alpha, 1.0f);
        EXPECT_FALSE(leaf.queued);
        EXPECT_FLOAT_EQ(leaf.halfSize, tree6->leafSize * 0.5f);
    }
}

TEST_F(TreeDrawTest, TheDepthPassDrawsTwoLeavesOfThreeAndNothingBeyondTwiceG) {
    auto tree = MakeTree(0, 30, false);
    At(5.0f, 80.0f, true);
    tree->Draw(1.0f);
    ASSERT_EQ(out.leaves.size(), 20u);
    for (const auto& leaf : out.leaves) {
        const auto index = static_cast<std::size_t>(
            std::find_if(tree->leaves.begin(), tree->leaves.end(),
                         [&](const auto& l) { return l == leaf.sprite; }) - tree->leaves.begin());
        EXPECT_NE(index % 3, 0u);
        EXPECT_FALSE(leaf.queued);
    }
    EXPECT_FLOAT_EQ(out.alphaAtLeaves, 0.35f);

    // Thinning in the depth pass: no fading leaf is drawn, none queued.
    out.Clear();
    At(60.0f, 80.0f, true);
    tree->Draw(1.0f);
    EXPECT_FALSE(out.leaves.empty());
    for (const auto& leaf : out.leaves) {
        EXPECT_FLOAT_EQ(leaf.alpha, 1.0f);
        EXPECT_FALSE(leaf.queued);
    }

    // No impostor, D 170, I 80: g = 80 and 2 g = 160, so nothing at all.
    out.Clear();
    At(170.0f, 80.0f, true);
    tree->Draw(1.0f);
    EXPECT_TRUE(out.DrewNothing());
}

TEST_F(TreeDrawTest, TheFallThinsTheLeavesUntilNoneRemain) {
    auto tree = MakeTree(0, 10, true);
    struct Case {
        float fall;
        std::size_t leaves;
    };
    for (const Case& c : {Case{0.0f, 10u}, Case{0.25f, 6u}, Case{0.5f, 2u}, Case{0.625f, 0u}, Case{0.9f, 0u}}) {
        SCOPED_TRACE(c.fall);
        out.Clear();
        tree->fallProgress = c.fall;
        At(10.0f, 200.0f);
        tree->Draw(1.0f);
        EXPECT_EQ(out.leaves.size(), c.leaves);
        EXPECT_EQ(out.models.size(), 1u) << "the model stays";
    }
    EXPECT_EQ(TreeLeavesDrawn(10, 0.625f), 0);
}

TEST_F(TreeDrawTest, TheWindTurnsEachLeafForItsDrawAndPutsItBack) {
    SeedRandom(3);
    WindField wind;
    wind.Init(kPi * 0.5f, 45.0f);  // from the north
    auto tree = MakeTree(0, 10, true);
    // Without a camera the view counts as looking east, across the wind.
    gTreeDrawContext.wind = &wind;
    std::vector<Vector3> axes[2];
    for (int phase = 0; phase < 2; ++phase) {
        out.Clear();
        wind.phase = phase == 0 ? 0.3f : 2.1f;
        At(20.0f, 200.0f);
        tree->Draw(1.0f);
        ASSERT_EQ(out.leaves.size(), 10u);
        for (const auto& leaf : out.leaves) axes[phase].push_back(leaf.axis);
    }
    int moved = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        // Turned about the view's horizontal axis (east): x stays.
        EXPECT_NEAR(axes[0][i].x, 0.0f, 1e-5f);
        EXPECT_NEAR(axes[0][i].Length(), 1.0f, 1e-4f);
        if ((axes[0][i] - axes[1][i]).Length() > 1e-3f) ++moved;
        EXPECT_EQ(tree->leaves[i]->axis, Vector3(0.0f, 0.0f, 1.0f)) << "put back";
    }
    EXPECT_GT(moved, 5);

    // In still air the leaves stand as they are.
    wind.strength = 0.0f;
    out.Clear();
    tree->Draw(1.0f);
    for (const auto& leaf : out.leaves) EXPECT_EQ(leaf.axis, Vector3(0.0f, 0.0f, 1.0f));
}

TEST_F(TreeDrawTest, LeavesAreShadedOnceByTheLeavesBetweenThemAndTheSunPoint) {
    const Vector3 savedSun = gSunDirection;
    gSunDirection = Vector3(0.0f, 0.0f, 1000.0f);  // the sun point (0, 0, 1)
    auto tree = MakeTree(0, 0, false);
    const Vector3 at[] = {{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 11.0f}, {0.2f, 0.0f, 12.0f}, {5.0f, 0.0f, 12.0f}};
    for (const Vector3& p : at) {
        auto leaf = std::make_unique<Sprite>(1, tree->leafSize, tree->leafSize, std::string(), nullptr, false, false);
        leaf->position = p;
        tree->leaves.push_back(leaf.get());
        handMadeLeaves_.push_back(std::move(leaf));
    }
    tree->leavesShaded = 0;
    At(10.0f, 200.0f);
    tree->Draw(1.0f);
    EXPECT_EQ(tree->leavesShaded, 1);
    const float expected[] = {1.0f, 0.96f, 0.9216f, 1.0f};
    for (std::size_t i = 0; i < 4; ++i) {
        const Material& material = tree->leaves[i]->material;
        EXPECT_NEAR(material.ambient[0], expected[i], 1e-5f) << i;
        EXPECT_EQ(material.ambient[1], material.ambient[0]);
        EXPECT_EQ(material.diffuse[0] + material.diffuse[1] + material.diffuse[2], 0.0f);
        EXPECT_EQ(material.specular[0] + material.specular[1] + material.specular[2], 0.0f);
    }
    // Never again.
    tree->leaves[0]->material.ambient[0] = 0.5f;
    tree->Draw(1.0f);
    EXPECT_EQ(tree->leaves[0]->material.ambient[0], 0.5f);
    gSunDirection = savedSun;
}

TEST_F(TreeDrawTest, AtMostSixTreesShadeTheirLeavesAtOneValueOfTheRealClock) {
    std::vector<std::unique_ptr<Tree>> trees;
    for (int i = 0; i < 10; ++i) {
        trees.push_back(MakeTree(0, 3, false));
        trees.back()->leavesShaded = 0;
    }
    const auto shaded = [&] {
        int count = 0;
        for (const auto& t : trees) count += t->leavesShaded;
        return count;
    };
    At(10.0f, 200.0f);
    for (const auto& t : trees) t->Draw(1.0f);
    EXPECT_EQ(shaded(), 6);
    for (const auto& t : trees) t->Draw(1.0f);
    EXPECT_EQ(shaded(), 6) << "the clock stood";
    out.clock += 1;
    for (const auto& t : trees) t->Draw(1.0f);
    EXPECT_EQ(shaded(), 10);
    // With the foliage off no tree shades.
    auto other = MakeTree(0, 3, false);
    other->leavesShaded = 0;
    out.clock += 1;
    gTreeDrawContext.foliageOff = true;
    other->Draw(1.0f);
    EXPECT_EQ(other->leavesShaded, 0);
}

// Trees for the occlusion, on hand-set places.
class TreeOcclusionTest : public ::testing::Test {
protected:
    void TearDown() override { trees.clear(); }
    Tree* Plant(float x, float y, std::int32_t species = 0) {
        trees.push_back(std::make_unique<Tree>(x, y, 0, nullptr, kTreeSpecies[species]));
        return trees.back().get();
    }
    std::vector<Tree*> List() const {
        std::vector<Tree*> list;
        for (const auto& t : trees) list.push_back(t.get());
        return list;
    }
    static int Lowered(const Tree& tree) {
        int count = 0;
        for (const std::uint8_t v : tree.directionValues) count += v != Tree::kUnobstructed ? 1 : 0;
        return count;
    }
    std::vector<std::unique_ptr<Tree>> trees;
};

TEST_F(TreeOcclusionTest, ALeafyNeighbourInFrontTakesOffTheSameShareEachTime) {
    // B stands 10 m south-west of A, across a cell border (cells of 15 m).
    Tree* a = Plant(20.0f, 20.0f);
    Tree* b = Plant(20.0f - 7.0710678f, 20.0f - 7.0710678f);
    ComputeTreeOcclusion(List());
    // Seen from the south-west (bearing 45 degrees: sector 5) B stands in
    // front of A, and A in front of B seen from the north-east (sector 25).
    EXPECT_EQ(a->directionValues[5], 140);  // 255 x 0.55: once, not twice
    EXPECT_EQ(b->directionValues[25], 140);
    EXPECT_EQ(Lowered(*a), 1);
    EXPECT_EQ(Lowered(*b), 1);

    // A second neighbour in the same direction, in the same cell as A:
    // 0.3025.
    Tree* c = Plant(20.0f - 3.0f, 20.0f - 3.0f);
    ComputeTreeOcclusion(List());
    EXPECT_EQ(a->directionValues[5], 77);
    EXPECT_NEAR(a->directionValues[5] / 255.0f, 0.3025f, 0.002f);

    // Many: never below 25.
    trees.clear();
    a = Plant(20.0f, 20.0f);
    for (int i = 1; i <= 8; ++i) Plant(20.0f - 1.2f * static_cast<float>(i), 20.0f - 1.2f * static_cast<float>(i));
    ComputeTreeOcclusion(List());
    EXPECT_EQ(a->directionValues[5], 25);
    (void)c;
}

TEST_F(TreeOcclusionTest, OnlyLeafyTreesAtLeastAsLeafyHideAndOnlyWithin15Metres) {
    // A bush (leafiness 0) hides no tree; a tree hides the bush.
    Tree* tree = Plant(10.0f, 10.0f, 0);
    Tree* bush = Plant(5.0f, 10.0f, 6);
    // Too far: 15.5 m east.
    Tree* far = Plant(25.5f, 10.0f, 0);
    // Two bushes side by side hide nothing.
    Tree* bushA = Plant(100.0f, 100.0f, 7);
    Tree* bushB = Plant(101.0f, 100.0f, 8);
    ComputeTreeOcclusion(List());
    EXPECT_EQ(Lowered(*tree), 0);
    EXPECT_EQ(bush->directionValues[20], 140) << "seen from the east, behind the tree";
    EXPECT_EQ(Lowered(*bush), 1);
    EXPECT_EQ(Lowered(*far), 0);
    EXPECT_EQ(Lowered(*bushA) + Lowered(*bushB), 0);
    // Made again, the values start from unobstructed.
    ComputeTreeOcclusion(List());
    EXPECT_EQ(bush->directionValues[20], 140);
}

TEST_F(TreeOcclusionTest, TwoTreesOnOneRowStayInsideTheValues) {
    // A west of B on the same row: the bearing from B to A is pi, and from
    // A to B it comes to 2 pi, the last sector rather than one past it.
    Tree* a = Plant(10.0f, 5.0f);
    Tree* b = Plant(20.0f, 5.0f);
    ComputeTreeOcclusion(List());
    EXPECT_EQ(a->directionValues[20], 140);
    EXPECT_EQ(b->directionValues[39], 140);
    EXPECT_EQ(Lowered(*a), 1);
    EXPECT_EQ(Lowered(*b), 1);
}

}  // namespace
