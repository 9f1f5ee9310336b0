// What the map's tree and label hooks decide: which trees a pass draws at
// what distance, and that the hooks run only as their options say.
#include <gtest/gtest.h>

#include "map/BattleMap.h"

namespace {

// A tree's distance is first stretched by its class and the zoom, then held against the limits of
// the pass. The effective distance is checked as well as the decision, since a wrong stretch could
// still land on the right side of a limit.
TEST(MapObjectDrawing, TreesAreDrawnByStretchedDistanceShadowAndState) {
    struct Case {
        const char* what;
        TreeDrawInputs tree;
        TreeDrawPass pass;
        bool drawn;
        float effective;
    };
    // The tree that the cases vary. At 90 m it lies inside its draw distance and its own shadow
    // limit, so the depth pass's 80 m is the only limit it exceeds.
    TreeDrawInputs near;
    near.distance = 90.0f;
    near.drawDistance = 500.0f;
    near.shadowLimit = 150.0f;
    // The first value marks the depth pass, the second is the zoom.
    const TreeDrawPass depth{true, 1.0f};
    const TreeDrawPass main{false, 1.0f};
    // Changes a copy, so no case carries over into the next.
    const auto with = [&](auto change) {
        TreeDrawInputs t = near;
        change(t);
        return t;
    };
    // Beyond 100 m the far class counts each metre as 30 in the final pass, 100 + 10 * 30 = 400,
    // and as 10 in the depth pass, 200. That 200 m is drawn only because a tree casting no shadow
    // skips the shadow limits. At zoom 3 the effective distance is 50 * 3 = 150, yet the draw
    // distance of 120 is met with 50 * 2 = 100.
    const Case cases[] = {
        {"90 m into the shadow map: past 80 m", near, depth, false, 90.0f},
        {"70 m into the shadow map", with([](TreeDrawInputs& t) { t.distance = 70.0f; }), depth, true, 70.0f},
        {"90 m in the final pass (200 m)", near, main, true, 90.0f},
        {"a tree that casts no shadow", with([](TreeDrawInputs& t) { t.castsShadow = false; }), depth, true, 90.0f},
        {"its own shadow limit is lower", with([](TreeDrawInputs& t) { t.shadowLimit = 60.0f; t.distance = 70.0f; }),
         depth, false, 70.0f},
        {"class 2 beyond 100 m: 100 + 50 x 8",
         with([](TreeDrawInputs& t) { t.distance = 150.0f; t.distanceClass = 2; t.drawDistance = 501.0f; }), main,
         true, 500.0f},
        {"and its draw distance short of that",
         with([](TreeDrawInputs& t) { t.distance = 150.0f; t.distanceClass = 2; t.drawDistance = 500.0f; }), main,
         false, 500.0f},
        {"the far class, 30 in the final pass",
         with([](TreeDrawInputs& t) { t.distance = 110.0f; t.distanceClass = 3; }), main, true, 400.0f},
        {"the far class, 10 in the depth pass",
         with([](TreeDrawInputs& t) { t.distance = 110.0f; t.distanceClass = 3; t.castsShadow = false; }), depth, true,
         200.0f},
        {"a zoom of 3 draws as 2 but shadows as 3",
         with([](TreeDrawInputs& t) { t.distance = 50.0f; t.drawDistance = 120.0f; }), TreeDrawPass{true, 3.0f},
         false, 150.0f},
        {"the same in the final pass", with([](TreeDrawInputs& t) { t.distance = 50.0f; t.drawDistance = 120.0f; }),
         TreeDrawPass{false, 3.0f}, true, 150.0f},
        {"fallen", with([](TreeDrawInputs& t) { t.fallen = true; }), main, false, 90.0f},
        {"without a model", with([](TreeDrawInputs& t) { t.hasModel = false; }), main, false, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a value no case expects, so trees that are refused, even fallen ones, must
        // still report their distance.
        float effective = -1.0f;
        EXPECT_EQ(TreeIsDrawn(c.tree, c.pass, &effective), c.drawn);
        EXPECT_FLOAT_EQ(effective, c.effective);
    }
}

// CountDraw has no state of its own and reports through these two.
std::int32_t gDrawCalls = 0;
std::int32_t gLastPass = -1;
void CountDraw(BattleMap&, std::int32_t pass) {
    ++gDrawCalls;
    gLastPass = pass;
}

TEST(MapObjectDrawing, HooksRunAsTheirOptionsSay) {
    BattleMap map(1, 1, nullptr);
    gDrawCalls = 0;
    // Nothing installed: nothing happens.
    BattleMap::SetTreeDrawer(nullptr);
    BattleMap::SetLabelDrawer(nullptr);
    map.DrawTrees(1);
    map.DrawMapLabels();
    EXPECT_EQ(gDrawCalls, 0);
    BattleMap::SetTreeDrawer(CountDraw);
    // One counter serves both hooks, so the totals below add up tree and label calls.
    BattleMap::SetLabelDrawer(CountDraw);
    map.DrawTrees(1);
    EXPECT_EQ(gDrawCalls, 1);
    EXPECT_EQ(gLastPass, 1);
    // With the labels option off no label is drawn.
    map.showLabels = false;
    map.DrawMapLabels();
    EXPECT_EQ(gDrawCalls, 1);
    map.showLabels = true;
    map.DrawMapLabels();
    EXPECT_EQ(gDrawCalls, 2);
    // The hooks belong to the class and not to this map, so they would stay installed for later
    // tests.
    BattleMap::SetTreeDrawer(nullptr);
    BattleMap::SetLabelDrawer(nullptr);
}

}  // namespace
