// The data maker's trees and bushes built as the map builds them: every
// species' model loads with its level of detail and textures, stands at its
// height with leaves from its twigs, and has the impostor that stands for
// it far away, as tall as the model.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/TextureCache.h"
#include "model/RigidMesh.h"
#include "model/Sprite.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/ResourceManager.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"
#include "support/MadeDataGlTest.h"

namespace {

class MadeTreesGl : public MadeDataGlTest {
protected:
    void TearDown() override {
        ResetRandom();
        MadeDataGlTest::TearDown();
    }
};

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

}  // namespace
