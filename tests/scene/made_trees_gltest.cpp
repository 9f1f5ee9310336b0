// The data maker's trees and bushes built as the map builds them: every
// species' model loads with its level of detail and textures, stands at its
// height with leaves from its twigs, and has the impostor that stands for
// it far away, as tall as the model; drawn near by, its leaves sway in the
// wind while its trunk stands.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "map/PricedLinks.h"
#include "map/WindField.h"
#include "model/RigidMesh.h"
#include "model/Sprite.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "platform/NumericHelpers.h"
#include "scene/Tree.h"
#include "scene/TreeDrawing.h"
#include "scene/TreeSpecies.h"
#include "support/MadeDataGlTest.h"

namespace {

class MadeTreesGl : public MadeDataGlTest {
protected:
    void TearDown() override {
        gTreeDrawContext = TreeDrawContext();
        ResetTreeShadingAllowance();
        ResetRandom();
        MadeDataGlTest::TearDown();
    }
};

// The view's pixels after drawing the tree once (with its leaves or not)
// under the context.
std::vector<std::uint32_t> DrawnPixels(Tree& tree, bool leaves) {
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gTreeDrawContext.foliageOff = !leaves;
    tree.Draw(1.0f);
    glFinish();
    std::vector<std::uint32_t> pixels(64 * 64);
    glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The bytes of what a tree's leaves and bounds came to.
std::string PlacedBytes(const Tree& tree) {
    std::string bytes;
    const auto add = [&bytes](const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    add(&tree.position, sizeof(tree.position));
    add(&tree.boundsOffset, sizeof(tree.boundsOffset));
    add(&tree.bounds.centre, sizeof(tree.bounds.centre));
    add(&tree.bounds.radius, sizeof(tree.bounds.radius));
    for (const auto& leaf : tree.leaves) {
        add(&leaf->position, sizeof(leaf->position));
        add(&leaf->bounds.centre, sizeof(leaf->bounds.centre));
        add(&leaf->bounds.radius, sizeof(leaf->bounds.radius));
        // What the drawing reads of each leaf.
        add(&leaf->axis, sizeof(leaf->axis));
        add(&leaf->halfWidth, sizeof(leaf->halfWidth));
        add(&leaf->halfHeight, sizeof(leaf->halfHeight));
        add(&leaf->mirrored, sizeof(leaf->mirrored));
        add(&leaf->facingMode, sizeof(leaf->facingMode));
        add(&leaf->texture.texture, sizeof(leaf->texture.texture));
        add(&leaf->texture.alphaMode, sizeof(leaf->texture.alphaMode));
        add(&leaf->texture.width, sizeof(leaf->texture.width));
        add(&leaf->texture.height, sizeof(leaf->texture.height));
    }
    if (tree.impostor != nullptr) add(&tree.impostor->position, sizeof(tree.impostor->position));
    return bytes;
}

int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
}

TEST_F(MadeTreesGl, EverySpeciesBuildsWithLeavesAndItsImpostor) {
    ResourceManager& resources = gEnvironment->Resources();
    TextureCache& textures = gEnvironment->Textures();
    for (const TreeSpeciesRow& species : kTreeSpecies) {
        SCOPED_TRACE(species.name);
        SeedRandom(7);
        const Tree tree(100.0f, 100.0f, 0, nullptr, species);
        // The species' own model (never the missing file's stand-in) with
        // its lower level of detail.
        ASSERT_NE(tree.model.BaseMesh(), nullptr);
        EXPECT_EQ(tree.model.BaseMesh()->name, "trunk");
        EXPECT_EQ(tree.model.variants.size(), 2u);
        EXPECT_NE(tree.model.textureSlots[0].texture, 0u);
        // As tall as the impostor is wide, and the capsules up to it.
        const float height = tree.model.Height();
        EXPECT_NEAR(height, species.impostorSize, 1e-3f);
        EXPECT_NEAR(tree.trunk.axis.delta.z, std::max(0.1f, height - species.capsuleRadius), 1e-4f);
        EXPECT_GT(tree.trunk.axis.delta.z + tree.trunk.radius, species.leafiness > 0 ? 2.5f : 1.0f);
        // Leaves from the twigs, textured with the species' cut-out leaves.
        EXPECT_GE(tree.leaves.size(), species.leafiness > 0 ? 30u : 12u);
        for (const auto& leaf : tree.leaves) {
            ASSERT_NE(leaf->texture.texture, 0u);
            EXPECT_TRUE(leaf->texture.texture == textures.CachedTexture(species.leafTexture)->texture ||
                        leaf->texture.texture == textures.CachedTexture(species.secondLeafTexture)->texture);
            EXPECT_EQ(leaf->texture.alphaMode, 1) << "alpha-tested";
            EXPECT_LT(leaf->position.z, height + tree.leafSize);
        }
        ASSERT_NE(tree.impostor, nullptr);
        EXPECT_NE(tree.impostor->texture.texture, 0u);
        EXPECT_NE(tree.impostor->texture.alphaMode, 0);
        for (const char* name : {species.barkTexture, species.twigTexture, species.leafTexture,
                                 species.secondLeafTexture}) {
            if (name[0] != '\0') {
                EXPECT_TRUE(resources.HasImage(name)) << name;
            }
        }
    }
}

TEST_F(MadeTreesGl, ATreeSwaysItsLeavesInTheWindWhileItsTrunkStands) {
    SeedRandom(11);
    Tree tree(0.0f, 0.0f, 0, nullptr, kTreeSpecies[0]);
    ASSERT_FALSE(tree.leaves.empty());
    // Seen from 12 m west, level with the crown, the wind from the north
    // blowing across the view.
    PerspectiveCamera camera;
    glViewport(0, 0, 64, 64);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    camera.SetEye(-12.0f, 0.0f, 2.5f);
    camera.LookAt(Vector3(0.0f, 0.0f, 2.2f), nullptr);
    camera.SetFieldOfView(40.0f);
    camera.ApplyProjection(true);
    WindField wind;
    wind.Init(kPi * 0.5f, 45.0f);
    gTreeDrawContext.effectiveDistance = 12.0f;
    gTreeDrawContext.eye = camera.eye;
    gTreeDrawContext.wind = &wind;

    wind.phase = 0.3f;
    const auto trunkBefore = DrawnPixels(tree, false);
    const auto before = DrawnPixels(tree, true);
    wind.phase = 2.1f;
    const auto trunkAfter = DrawnPixels(tree, false);
    const auto after = DrawnPixels(tree, true);
    const std::vector<std::uint32_t> black(64 * 64, trunkBefore[0]);
    EXPECT_GT(Differing(trunkBefore, black), 20) << "the trunk and branches show";
    EXPECT_EQ(Differing(trunkBefore, trunkAfter), 0) << "the trunk does not sway";
    EXPECT_GT(Differing(before, trunkBefore), 200) << "the leaves show";
    EXPECT_GT(Differing(before, after), 10) << "the leaves moved";
    // In still air the same phases draw the same leaves.
    wind.strength = 0.0f;
    wind.phase = 0.3f;
    const auto still = DrawnPixels(tree, true);
    wind.phase = 2.1f;
    EXPECT_EQ(Differing(still, DrawnPixels(tree, true)), 0);
    glDisable(GL_TEXTURE_2D);
}

// A tree whose leaves are placed after all its draws is the tree built at
// once, and leaves the generator where that one does; a map's trees
// finished on eight threads are the trees finished on one.
TEST_F(MadeTreesGl, LeavesPlacedAfterTheDrawsAreTheLeavesOfATreeBuiltAtOnce) {
    for (const TreeSpeciesRow& species : kTreeSpecies) {
        SCOPED_TRACE(species.name);
        SeedRandom(11);
        const Tree atOnce(100.0f, 60.0f, 1, nullptr, species);
        const std::int32_t nextAfterAtOnce = RandomDraw();
        SeedRandom(11);
        Tree later(100.0f, 60.0f, 1, nullptr, species, Tree::LeavesLater{});
        const std::int32_t nextAfterLater = RandomDraw();
        later.FinishLeaves();
        ASSERT_GT(atOnce.leaves.size(), 0u);
        EXPECT_EQ(nextAfterLater, nextAfterAtOnce);
        EXPECT_EQ(later.leaves.size(), atOnce.leaves.size());
        EXPECT_TRUE(PlacedBytes(later) == PlacedBytes(atOnce));
        later.FinishLeaves();  // once only
        EXPECT_TRUE(PlacedBytes(later) == PlacedBytes(atOnce));
    }

    auto placeTrees = [](std::int32_t threads) {
        SetLinkPricingThreads(threads);
        BattleMap map(6, 6, nullptr);
        std::vector<MapTile> tiles(
            static_cast<std::size_t>(map.locationGrid.tilesPerRow * map.locationGrid.tilesPerColumn));
        map.AssignTileCoordinates(tiles);
        for (std::size_t i = 0; i < tiles.size(); ++i) tiles[i].treeGroup = i % 3 == 0 ? 4 : i % 3 == 1 ? 3 : 0;
        SeedRandom(5);
        map.PlaceTrees(tiles);
        std::string bytes;
        for (const Tree* tree : map.trees) bytes += PlacedBytes(*tree);
        return std::make_pair(map.trees.size(), bytes);
    };
    const auto alone = placeTrees(1);
    const auto spread = placeTrees(8);
    SetLinkPricingThreads(0);
    ASSERT_GT(alone.first, 20u);
    EXPECT_EQ(spread.first, alone.first);
    EXPECT_TRUE(spread.second == alone.second);
}

}  // namespace
