// The minefields' and IEDs' data the data maker writes, read as the program
// reads it: the sign and device models with their textures, and the names
// and descriptions of the kinds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "combat/Ied.h"
#include "combat/IedKinds.h"
#include "combat/Minefield.h"
#include "model/MeshResource.h"
#include "model/ModelCache.h"
#include "model/RigidMesh.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "support/MadeDataTest.h"

namespace {

using MadeMineDataTest = MadeDataAppTest;

TEST_F(MadeMineDataTest, TheSignAndEveryDeviceSizeHaveAModelAndTheirTextures) {
    ModelCache& models = gEnvironment->Models();
    for (const char* name : {"mines sign", "ied-small", "ied-medium", "ied-large", "ied-huge"}) {
        SCOPED_TRACE(name);
        RigidMesh* mesh = models.LoadRigidMeshFile(name, true);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GT(mesh->bounds.sphere.radius, 0.05f);
        // The texture name is read from the loaded mesh, so this checks the file the model really
        // asks for, not one guessed from the model's name.
        EXPECT_TRUE(std::filesystem::exists(rig->folder.Host("data/mines/" + mesh->textureName + ".bmp")))
            << mesh->textureName;
    }
    for (const char* texture : {"mines active", "mines marked", "mines cleared"}) {
        EXPECT_TRUE(std::filesystem::exists(rig->folder.Host(std::string("data/mines/") + texture + ".bmp")))
            << texture;
    }
    // The size table names its textures apart from the meshes, and the two need not agree: the
    // smallest size uses the medium texture. Both routes must lead to a file that exists.
    for (int size = 0; size < kIedSizeCount; ++size) {
        const std::string texture =
            std::string("data/mines/ied-") + kIedSizes[static_cast<std::size_t>(size)].textureName;
        EXPECT_TRUE(std::filesystem::exists(rig->folder.Host(texture + ".bmp"))) << texture;
    }
    // A device takes its model's size; the larger kinds are larger.
    Ied small(1, 0, 0, 0, -1);
    Ied huge(12, 0, 0, 0, -1);
    EXPECT_GT(small.bounds.radius, 0.05f);
    EXPECT_LT(small.bounds.radius, huge.bounds.radius);
    EXPECT_LT(huge.bounds.radius, 2.0f);
}

TEST_F(MadeMineDataTest, TheKindsAreNamedAndADudSaysSo) {
    std::string text;
    MinefieldName(1, text);
    EXPECT_EQ(text, "Anti-personnel minefield");
    MinefieldName(4, text);
    EXPECT_EQ(text, "Large mine");
    MinefieldName(0, text);
    // Kind 0 is a valid kind, so the lookup must answer with the standard missing text and not
    // leave the previous name in the string.
    EXPECT_EQ(text, gEnvironment->Strings().MissingText()) << "a field without mines has no name of its own";
    IedName(7, text);
    EXPECT_EQ(text, "Large radio IED (line of sight)");
    // Twelve lines, one per kind: three trigger types times four sizes.
    EXPECT_EQ(gEnvironment->Strings().LineCount("ied name"), 12);

    Ied device(7, 0, 0, 0, -1);
    // The flag decides whether the state is added. The string is reused throughout, so each call
    // must replace its contents and not append.
    device.Describe(text, false);
    EXPECT_EQ(text, "Large radio IED (line of sight)");
    device.state = Ied::kDud;
    device.Describe(text, true);
    EXPECT_EQ(text, "Large radio IED (line of sight) (dud)");
    device.state = Ied::kArmed;
    device.Describe(text, true);
    EXPECT_EQ(text, "Large radio IED (line of sight)") << "holding: nothing added";
    device.SetAnyTarget();
    device.Describe(text, true);
    EXPECT_EQ(text, "Large radio IED (line of sight) (waiting for a target)");
}

}  // namespace
