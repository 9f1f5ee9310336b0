// The map's tree drawing through its hook: the trees of the object tree the
// camera sees, left out behind it, when fallen or without a model or leaves,
// and with an impostor beyond the shadow distance in the shadow depth pass;
// each drawn with its distance in the draw context.
#include "scene/TreeDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "map/BattleMap.h"
#include "model/Sprite.h"
#include "platform/Random.h"
#include "gfx/ShadowRenderer.h"
#include "model/WorldObject.h"
#include "scene/Tree.h"
#include "support/SceneGlTest.h"

namespace {

class TreeDrawingGl : public SceneGlTest {
protected:
    void TearDown() override {
        BattleMap::SetTreeDrawer(nullptr);
        gTreeDrawContext = TreeDrawContext();
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
        SceneGlTest::TearDown();
    }
    // The leaves given to trees that grew none (a tree owns only the leaves
    // it makes itself).
    std::vector<std::unique_ptr<Sprite>> handMadeLeaves_;

    // tree1 stands at each point, in list order.
    void Plant(BattleMap& map, const std::vector<Vector3>& at) {
        for (const Vector3& p : at) {
            auto* tree = new Tree(p.x, p.y, 0, &map, kTreeSpecies[0]);
            // One leaf each, whatever the model grew: the map draws leafy
            // trees only.
            if (tree->leaves.empty()) {
                handMadeLeaves_.push_back(
                    std::make_unique<Sprite>(1, 1.0f, 1.0f, std::string(), nullptr, false, false));
                tree->leaves.push_back(handMadeLeaves_.back().get());
            }
            if (tree->impostor == nullptr) {
                tree->impostor = std::make_unique<Sprite>(2, 4.0f, 4.0f, std::string(), nullptr, false, false);
            }
            map.trees.push_back(tree);
        }
        map.AllocateLocations();
        map.BuildTileLocations({});
        map.BuildTreeIndex();
    }
    static std::vector<Tree*> Drawn(BattleMap& map, std::int32_t pass) {
        std::vector<Tree*> trees;
        for (const auto& [tree, distance] : TreesToDraw(map, pass)) trees.push_back(tree);
        std::sort(trees.begin(), trees.end(), [&](Tree* a, Tree* b) {
            return std::find(map.trees.begin(), map.trees.end(), a) < std::find(map.trees.begin(), map.trees.end(), b);
        });
        return trees;
    }
};

TEST_F(TreeDrawingGl, TheCameraSeesTheTreesInFrontThatThePassDraws) {
    BattleMap map(16, 16, nullptr);  // 256 m square
    // Ahead at 20 and 90 m, one far to the side, one behind the camera.
    Plant(map, {{128, 148, 0}, {128, 218, 0}, {250, 130, 0}, {128, 100, 0}});
    camera.SetEye(128, 128, 2);
    camera.LookAt(Vector3(128, 200, 2), nullptr);
    camera.farDistance = 3000;
    camera.ApplyProjection(true);
    EXPECT_EQ(Drawn(map, 0), (std::vector<Tree*>{map.trees[0], map.trees[1]}));
    // Into the shadow map only within 80 m; a tree without an impostor
    // whatever its distance (its draw cuts itself off).
    EXPECT_EQ(Drawn(map, 1), std::vector<Tree*>{map.trees[0]});
    auto impostor = std::move(map.trees[1]->impostor);
    EXPECT_EQ(Drawn(map, 1), (std::vector<Tree*>{map.trees[0], map.trees[1]}));
    map.trees[1]->impostor = std::move(impostor);
    // A fallen tree is not drawn, nor one without a model.
    map.trees[0]->fallProgress = 1.0f;
    EXPECT_EQ(Drawn(map, 0), std::vector<Tree*>{map.trees[1]});
    map.trees[0]->fallProgress = 0.0f;
    MeshResource* model = map.trees[0]->model.currentModel;
    map.trees[0]->model.currentModel = nullptr;
    EXPECT_EQ(Drawn(map, 0), std::vector<Tree*>{map.trees[1]});
    map.trees[0]->model.currentModel = model;
    // Nor one without leaves.
    auto leaves = std::move(map.trees[0]->leaves);
    map.trees[0]->leaves.clear();
    EXPECT_EQ(Drawn(map, 0), std::vector<Tree*>{map.trees[1]});
    map.trees[0]->leaves = std::move(leaves);
    EXPECT_EQ(Drawn(map, 0), (std::vector<Tree*>{map.trees[0], map.trees[1]}));

    // Through the map's hook, which the tree index installed: the draw
    // context holds the last tree's distance.
    gTreeDrawContext.effectiveDistance = -1.0f;
    map.DrawTrees(0);
    EXPECT_NEAR(gTreeDrawContext.effectiveDistance, 90.0f, 0.5f);
    EXPECT_FALSE(gTreeDrawContext.pass.depthPass);
}

TEST_F(TreeDrawingGl, TheDepthPassMeasuresFromTheMainCameraNotTheLight) {
    BattleMap map(16, 16, nullptr);
    // Ahead at 20 and 90 m.
    Plant(map, {{128, 148, 0}, {128, 218, 0}});
    camera.SetEye(128, 128, 2);
    camera.LookAt(Vector3(128, 200, 2), nullptr);
    camera.farDistance = 3000;
    LightWith(0.3f, 0.7f, Vector3(3000.0f, 6000.0f, 5000.0f));
    ASSERT_TRUE(Shadows().Create());
    Shadows().BeginFrame();
    ASSERT_EQ(Shadows().PassMode(), 1);
    ASSERT_EQ(WorldObject::ActiveCamera(), &Shadows().LightCamera());
    // The light's eye stands kilometres off; the near tree still casts its
    // shadow, the far one (with its impostor) does not.
    EXPECT_EQ(Drawn(map, 1), std::vector<Tree*>{map.trees[0]});
    map.DrawTrees(1);
    EXPECT_TRUE(gTreeDrawContext.pass.depthPass);
    EXPECT_EQ(gTreeDrawContext.eye, camera.eye);
    EXPECT_NEAR(gTreeDrawContext.effectiveDistance, 20.0f, 0.5f);
    EXPECT_EQ(gTreeDrawContext.nearDistance, 10.0f);
    EXPECT_EQ(gTreeDrawContext.impostorDistance, 80.0f);
    EXPECT_FALSE(gTreeDrawContext.transparentTarget) << "cleared after the tree";
    Shadows().EndDepthPass();
    Shadows().EndFrame();
}

TEST_F(TreeDrawingGl, NoObjectTreeDrawsNothing) {
    BattleMap map(1, 1, nullptr);
    EXPECT_TRUE(TreesToDraw(map, 0).empty());
}

}  // namespace
