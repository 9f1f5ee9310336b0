// The terrain's level of detail for a moving camera: each patch's level for
// its distance, the overview and mid-range flags with their hysteresis,
// marked and decal levels, the raising of levels around decals, culling
// against the view only after a change, and the sorting of far patches into
// the single-quad and overview lists.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/Camera.h"
#include "map/Terrain.h"
#include "app/TerrainDetail.h"
#include "map/TerrainNode.h"
#include "map/TerrainPatch.h"
#include "platform/Random.h"

namespace {

constexpr float kShadowFar = 1e12f;

struct TerrainDetailTest : ::testing::Test {
    void SetUp() override {
        Terrain::ResetDetailFactorMemory();
        ResetTerrainDetailFactor();
        ResetRandom();
    }
    void TearDown() override { SetUp(); }
};

// Errors of a bumpy block: level 0 is off by 4 m, level 3 by 0.5 m.
void SetErrors(TerrainPatch& patch, float e0, float e1 = 4.0f, float e2 = 1.0f, float e3 = 0.25f) {
    patch.errors[0] = e0;
    patch.errors[1] = e1;
    patch.errors[2] = e2;
    patch.errors[3] = e3;
}

// One flat block seen from an eye d metres south of it, on the ground. With
// tan^2 0.04 and lodFactor 0.01 the error measure is d^2 x 0.0004 and the
// view measure d^2 x 0.04.
struct PatchWalk {
    Terrain terrain{1, 1, 0, 1.0f, nullptr};
    TerrainPatch& patch;
    PerspectiveCamera camera;

    PatchWalk() : patch(*terrain.patches[0]) {
        terrain.lodFactor = 0.01f;
        camera.tanSquared = 0.04f;
        SetErrors(patch, 16.0f);
    }
    TerrainPatch& At(float d, float shadowRangeSquared = kShadowFar) {
        camera.eye = Vector3(8.0f, -d, 0.0f);
        patch.Cull(TerrainView{camera, shadowRangeSquared});
        return patch;
    }
};

TEST_F(TerrainDetailTest, PatchLevelFollowsItsDistance) {
    EXPECT_EQ(gTerrainDetailFactor, 20.0f);  // before any preferences
    struct Case {
        float d;
        std::uint32_t marked;
        std::uint32_t decal;
        std::int32_t level;
    };
    const Case cases[] = {
        {10, 0, 0, 4},    // 0.04: finer than level 3's error
        {25, 0, 0, 3},    // 0.25: level 3's error exactly
        {50, 0, 0, 2},
        {90, 0, 0, 2},
        {90, 0, 1, 1},    // decals: 3.24 x 1.4 reaches level 1's error
        {100, 0, 0, 1},
        {200, 0, 0, 0},   // 16: level 0, overview not yet
        {50, 3, 0, 3},    // never below the marked level
        {200, 4, 0, 4},   // marked 4 is level 4 at any distance
        {2000, 4, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " m, marked " << c.marked << ", decal " << c.decal);
        PatchWalk walk;
        walk.patch.markedLevel = c.marked;
        walk.patch.decalLevel = c.decal;
        const TerrainPatch& p = walk.At(c.d);
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.visible, 1);
        EXPECT_EQ(p.singleQuad, 0);
    }
}

TEST_F(TerrainDetailTest, OverviewSetsAboveTheFactorAndClearsBelowItsShare) {
    PatchWalk walk;
    struct Step {
        float d;
        std::uint8_t overview;
        std::uint8_t singleQuad;
    };
    // err = d^2 x 0.0004 against 20 to set and 0.83 x 20 = 16.6 to clear.
    const Step walkOutAndBack[] = {
        {210, 0, 0},  // 17.64
        {230, 1, 1},  // 21.16: overview at level 0 is a single quad
        {210, 1, 1},  // kept between the thresholds
        {205, 1, 1},  // 16.81
        {200, 0, 0},  // 16: cleared; level 0 drawn with its layers
        {210, 0, 0},
    };
    for (const Step& s : walkOutAndBack) {
        SCOPED_TRACE(s.d);
        const TerrainPatch& p = walk.At(s.d);
        EXPECT_EQ(p.overview, s.overview);
        EXPECT_EQ(p.singleQuad, s.singleQuad);
    }
    // The view measure alone sets it past 18,000 (d = 671), whatever the
    // error: then the patch keeps its level and uses the overview picture.
    walk.terrain.lodFactor = 0.0001f;
    const TerrainPatch& far = walk.At(700);
    EXPECT_EQ(far.overview, 1);
    EXPECT_EQ(far.level, 2);  // err 1.96
    EXPECT_EQ(far.singleQuad, 0);
    EXPECT_EQ(walk.At(660).overview, 0);  // err 1.74 < 16.6 once the view is below 18,000
}

TEST_F(TerrainDetailTest, MidRangeSendsManyLayeredPatchesToTheOverview) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> layers;
        std::int32_t units;
        std::uint8_t overviewInMidRange;
    };
    const Case cases[] = {
        {"three layers, four units", {0, 1, 2}, 4, 1},
        {"two layers, four units", {0, 1}, 4, 0},
        {"two layers, two units", {0, 1}, 2, 1},
        {"one layer, one unit", {0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PatchWalk walk;
        walk.terrain.lodFactor = 0.0001f;  // the error never sets the overview here
        walk.terrain.textureUnits = c.units;
        walk.patch.layers = c.layers;
        // view = d^2 x 0.04 against 600 x 20 to set and 500 x 20 to clear.
        EXPECT_EQ(walk.At(520).midRange, 0);
        EXPECT_EQ(walk.patch.overview, 0);
        EXPECT_EQ(walk.At(560).midRange, 1);
        EXPECT_EQ(walk.patch.overview, c.overviewInMidRange);
        EXPECT_EQ(walk.At(520).midRange, 1);  // kept
        EXPECT_EQ(walk.patch.overview, c.overviewInMidRange);
        EXPECT_EQ(walk.At(490).midRange, 0);
        EXPECT_EQ(walk.patch.overview, 0);
    }
}

TEST_F(TerrainDetailTest, EyeInsideTheBoxCountsAsOneMetre) {
    PatchWalk walk;
    walk.camera.eye = Vector3(8.0f, 8.0f, 0.0f);
    // A shadow range of 0.5 m^2 is below the distance measure of 1.
    walk.patch.Cull(TerrainView{walk.camera, 0.5f});
    EXPECT_EQ(walk.patch.beyondShadowRange, 1);
    EXPECT_EQ(walk.patch.near, 1);
    EXPECT_EQ(walk.patch.level, 4);
    EXPECT_EQ(walk.At(300, 2.0e5f).beyondShadowRange, 0);  // 90,000 m^2 is within
    EXPECT_EQ(walk.At(500, 2.0e5f).beyondShadowRange, 1);
    EXPECT_EQ(walk.patch.near, 0);                           // beyond 400 m
}

TEST_F(TerrainDetailTest, DecalLevelsRaiseNeighboursButNoSingleQuad) {
    Terrain terrain(3, 3, 0, 1.0f, nullptr);
    auto at = [&](int col, int row) -> TerrainPatch& { return *terrain.PatchAt(col, row); };
    for (TerrainPatch* p : terrain.patches) {
        p->level = 0;
        p->visible = 1;
    }
    TerrainPatch& centre = at(1, 1);
    centre.level = 3;
    centre.decalLevel = 2;
    at(0, 1).singleQuad = 1;  // drawn as a quad: left alone
    at(2, 1).level = 3;       // already finer
    at(1, 0).decalLevel = 1;  // raised, it raises its own neighbours to 1
    at(1, 2).visible = 0;     // raised, but not taken further
    at(1, 2).decalLevel = 3;
    terrain.decalLevelSet.insert(&centre);
    terrain.PropagateDecalLevels();

    EXPECT_EQ(at(0, 1).level, 0);
    EXPECT_EQ(at(2, 1).level, 3);
    EXPECT_EQ(at(1, 0).level, 2);
    EXPECT_EQ(at(1, 2).level, 2);
    EXPECT_EQ(at(0, 0).level, 1);
    EXPECT_EQ(at(2, 0).level, 1);
    EXPECT_EQ(at(0, 2).level, 0);
    EXPECT_EQ(at(2, 2).level, 0);
    EXPECT_TRUE(terrain.decalLevelSet.empty());
}

// A strip of 16 blocks seen from 20 m west of it, 2 m up, looking east.
struct StripView {
    Terrain terrain{16, 1, 0, 1.0f, nullptr};
    PerspectiveCamera camera;

    StripView() {
        terrain.lodFactor = 0.01f;
        for (TerrainPatch* p : terrain.patches) SetErrors(*p, 30.0f);
        camera.SetEye(-20.0f, 8.0f, 2.0f);
        camera.SetDirection(Vector3(1.0f, 0.0f, 0.0f), nullptr);
        camera.ExtractFrustum();
        camera.tanSquared = 0.04f;
    }
};

TEST_F(TerrainDetailTest, FarPatchesGoToTheSingleQuadAndOverviewLists) {
    StripView view;
    SetErrors(*view.terrain.PatchAt(15, 0), 16.0f);
    ASSERT_TRUE(view.terrain.CullPatches(view.camera, kShadowFar));
    view.terrain.DrawPatchTree();
    // Patches 13 and 14 pass the error 20 at level 1; patch 15 reaches level 0.
    ASSERT_EQ(view.terrain.singleQuadList.size(), 1u);
    EXPECT_EQ(view.terrain.singleQuadList[0], view.terrain.PatchAt(15, 0));
    ASSERT_EQ(view.terrain.overviewList.size(), 2u);
    EXPECT_EQ(view.terrain.overviewList[0], view.terrain.PatchAt(13, 0));
    EXPECT_EQ(view.terrain.overviewList[1], view.terrain.PatchAt(14, 0));
    for (int col = 0; col < 16; ++col) {
        SCOPED_TRACE(col);
        const TerrainPatch& p = *view.terrain.PatchAt(col, 0);
        EXPECT_EQ(p.visible, 1);
        // Single quads are drawn by the pass from their display lists.
        EXPECT_EQ(p.drawn, col == 15 ? 0 : 1);
    }
    EXPECT_EQ(view.terrain.PatchAt(13, 0)->level, 1);
    EXPECT_TRUE(view.terrain.borderList.empty());
}

TEST_F(TerrainDetailTest, CullsOnlyWhenTheViewOrTheTerrainChanged) {
    StripView view;
    Terrain& t = view.terrain;
    ASSERT_TRUE(t.CullPatches(view.camera, kShadowFar));
    EXPECT_EQ(t.viewCacheInvalid, 0);
    const std::int32_t before = t.PatchAt(5, 0)->level;
    // A change the terrain was not told of is not seen.
    t.lodFactor = 100.0f;
    EXPECT_FALSE(t.CullPatches(view.camera, kShadowFar));
    EXPECT_EQ(t.PatchAt(5, 0)->level, before);

    t.MarkBlockDetail(5, 0, 4);
    EXPECT_TRUE(t.CullPatches(view.camera, kShadowFar));
    EXPECT_EQ(t.PatchAt(5, 0)->level, 4);
    EXPECT_FALSE(t.CullPatches(view.camera, kShadowFar));

    struct Change {
        const char* what;
        void (*apply)(Camera&);
    };
    const Change changes[] = {
        {"eye", [](Camera& c) { c.eye.x += 0.001f; }},
        {"direction", [](Camera& c) { c.direction.y += 0.001f; }},
        {"up", [](Camera& c) { c.up.x += 0.001f; }},
        {"vertical field of view", [](Camera& c) { c.verticalFov += 0.5f; }},
        {"horizontal field of view", [](Camera& c) { c.horizontalFov += 0.5f; }},
        {"near", [](Camera& c) { c.nearDistance += 0.5f; }},
        {"far", [](Camera& c) { c.farDistance -= 1.0f; }},
        {"pull-back", [](Camera& c) { c.pullBack = c.pullBack != 0 ? 0 : 1; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply(view.camera);
        EXPECT_TRUE(t.CullPatches(view.camera, kShadowFar));
        EXPECT_FALSE(t.CullPatches(view.camera, kShadowFar));
    }
}

TEST_F(TerrainDetailTest, PatchesOutsideTheFrustumAreNotDrawn) {
    Terrain terrain(8, 8, 0, 1.0f, nullptr);
    PerspectiveCamera camera;
    camera.SetEye(8.0f, -20.0f, 10.0f);
    camera.SetDirection(Vector3(0.0f, 1.0f, -0.1f), nullptr);
    camera.ExtractFrustum();
    ASSERT_TRUE(terrain.CullPatches(camera, kShadowFar));
    terrain.DrawPatchTree();
    auto shown = [&](int col, int row) {
        const TerrainPatch* p = terrain.PatchAt(col, row);
        for (const TerrainPatch* q : terrain.singleQuadList)
            if (q == p) return true;
        return p->drawn != 0;
    };
    EXPECT_TRUE(shown(0, 3));
    EXPECT_TRUE(shown(0, 7));
    EXPECT_FALSE(shown(7, 0));  // far to the right of a 30-degree view
    EXPECT_FALSE(shown(6, 1));

    // Turned away, nothing is left.
    camera.SetDirection(Vector3(0.0f, -1.0f, 0.0f), nullptr);
    camera.ExtractFrustum();
    ASSERT_TRUE(terrain.CullPatches(camera, kShadowFar));
    terrain.DrawPatchTree();
    EXPECT_TRUE(terrain.singleQuadList.empty());
    EXPECT_TRUE(terrain.overviewList.empty());
    for (const TerrainPatch* p : terrain.patches) EXPECT_EQ(p->drawn, 0);
}

TEST_F(TerrainDetailTest, SingleBlockRootDrawsItselfWhateverItsFlags) {
    PatchWalk walk;
    walk.At(230);  // a single quad, were it below a quad node
    ASSERT_EQ(walk.patch.singleQuad, 1);
    walk.terrain.DrawPatchTree();
    EXPECT_EQ(walk.patch.drawn, 1);
    EXPECT_TRUE(walk.terrain.singleQuadList.empty());
}

}  // namespace
