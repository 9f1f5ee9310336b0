// The models the data maker writes, read as the program reads them: the
// soldier body on the skeleton of the made clips with a bounding sphere that
// holds every pose of those clips, the rifle and the vehicle with the parts
// and points later code looks up, the vehicle's level-of-detail file, the
// props, and a texture for each. None is the reader's stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/BoneNames.h"
#include "gfx/AffineMatrix.h"
#include "model/Animation.h"
#include "model/AnimationCache.h"
#include "model/ModelCache.h"
#include "model/RigidMesh.h"
#include "model/SkinnedMesh.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "support/MadeDataTest.h"

namespace {

class MadeModelsTest : public MadeDataTest {
protected:
    static RigidMesh* Rigid(const std::string& name) { return gEnvironment->Models().LoadRigidMeshFile(name, true); }
    static const RigidMesh* Child(const RigidMesh* mesh, const std::string& name) {
        for (const RigidMesh* sub : mesh->subMeshes) {
            if (sub->name == name) return sub;
        }
        return nullptr;
    }
    static bool HasSpot(const RigidMesh* mesh, const std::string& name) {
        for (const HotSpot& spot : mesh->hotSpots) {
            if (spot.name == name) return true;
        }
        return false;
    }
    // Every part of the tree is a real mesh with its texture.
    static void ExpectMadeTree(const RigidMesh* mesh) {
        SCOPED_TRACE(mesh->name);
        EXPECT_GE(mesh->positions.size(), 24u * 3u);  // at least one box, never the stand-in triangle
        EXPECT_TRUE(gEnvironment->Resources().HasImage(mesh->textureName)) << mesh->textureName;
        for (const RigidMesh* sub : mesh->subMeshes) ExpectMadeTree(sub);
    }
};

TEST_F(MadeModelsTest, TheSoldierBodyHangsOnTheWholeSkeleton) {
    SkinnedMesh* body = gEnvironment->Models().LoadSkinnedMeshFile("ussoldierm4", "", true);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->name, "ussoldierm4");
    ASSERT_EQ(body->bones.size(), static_cast<std::size_t>(kBoneNameCount));
    EXPECT_EQ(body->vertexWeights.size(), body->bindPositions.size());
    EXPECT_GE(body->bindPositions.size(), 100u);
    float lowest = 1e9f, highest = -1e9f;
    for (const Vector3& p : body->bindPositions) {
        lowest = std::min(lowest, p.z);
        highest = std::max(highest, p.z);
    }
    EXPECT_FLOAT_EQ(lowest, 0.0f);  // feet on the ground
    EXPECT_GT(highest, 1.7f);
    for (const MeshBone& bone : body->bones) {
        const Vector3 origin = bone.inverseBindPose.TransformPoint(bone.jointCentre);
        EXPECT_NEAR(origin.Length(), 0.0f, 1e-5f) << bone.name;
    }
    ASSERT_EQ(body->drawGroups.size(), 1u);
    EXPECT_TRUE(gEnvironment->Resources().HasImage(body->drawGroups[0].textureName));
    EXPECT_FALSE(body->smoothingData.empty());
}

// The model-space position of every bone of a clip at a time, the parents'
// transforms applied after the bone's own.
void ForEachBonePosition(const Animation& clip, std::uint32_t t, const std::function<void(const Vector3&)>& visit) {
    std::function<void(const KeyframeTrack&, const AffineMatrix&)> walk = [&](const KeyframeTrack& track,
                                                                            const AffineMatrix& parent) {
        Vector3 position;
        Quaternion rotation;
        track.SamplePosition(t, position);
        track.SampleRotation(t, rotation);
        AffineMatrix local;
        local.SetRotationTranslation(rotation, position);
        AffineMatrix world;
        world.SetProduct(local, parent);
        visit(world.TransformPoint(Vector3(0.0f, 0.0f, 0.0f)));
        for (const KeyframeTrack* child : track.children) walk(*child, world);
    };
    AffineMatrix identity;
    identity.SetIdentity();
    for (const KeyframeTrack* root : clip.RootTracks()) walk(*root, identity);
}

TEST_F(MadeModelsTest, TheBodysSphereHoldsEveryPoseOfTheMadeClips) {
    SkinnedMesh* body = gEnvironment->Models().LoadSkinnedMeshFile("ussoldierm4", "", true);
    ASSERT_NE(body, nullptr);
    const Sphere& sphere = body->bounds.sphere;
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(rig->folder.Host("data/anims"))) {
        const std::string name = entry.path().stem().string();
        // With the root motion the figure code takes out of the clips.
        const Animation* clip = gEnvironment->Animations().Animation(name, true, false, true, true, true);
        ASSERT_NE(clip, nullptr) << name;
        ++clips;
        for (std::uint32_t t = 0; t <= clip->LengthMs(); t += 100) {
            ForEachBonePosition(*clip, t, [&](const Vector3& p) {
                // The boxes reach at most 0.3 m beyond their bones.
                EXPECT_LE((p - sphere.centre).Length() + 0.3f, sphere.radius) << name << " at " << t;
            });
        }
    }
    EXPECT_GE(clips, 80);
}

TEST_F(MadeModelsTest, TheHeldWeaponsHaveTheirPartsAndPoints) {
    struct Case {
        const char* model;
        bool bipod;
        bool clip;
        bool hatch;
    };
    const Case cases[] = {{"m4", true, true, false}, {"m249", true, true, true}, {"rpg-7", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const RigidMesh* weapon = Rigid(c.model);
        ASSERT_NE(weapon, nullptr);
        // Held by the "weapon" part at its grip, the round leaving at the
        // muzzle.
        EXPECT_EQ(weapon->name, "weapon");
        EXPECT_TRUE(HasSpot(weapon, "link"));
        EXPECT_TRUE(HasSpot(weapon, "muzzle"));
        EXPECT_EQ(Child(weapon, "bipod") != nullptr, c.bipod);
        EXPECT_EQ(Child(weapon, "bipod up") != nullptr, c.bipod);
        EXPECT_EQ(Child(weapon, "clip") != nullptr, c.clip);
        EXPECT_EQ(Child(weapon, "hatch") != nullptr, c.hatch);
        ExpectMadeTree(weapon);
    }
    // The feed cover opens about its rear edge.
    const RigidMesh* cover = Child(Rigid("m249"), "hatch");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->jointAxes[0].locked);
    EXPECT_TRUE(cover->jointAxes[1].limited);
    // The unfolded bipod reaches below the folded one.
    const RigidMesh* rifle = Rigid("m4");
    EXPECT_LT(Child(rifle, "bipod")->bounds.sphere.centre.z, Child(rifle, "bipod up")->bounds.sphere.centre.z);
}

TEST_F(MadeModelsTest, TheLaunchersRocketsHaveTheirFins) {
    for (const char* name :
         {"rpg-7-rocket-og7v", "rpg-7-rocket-tbg7v", "rpg-7-rocket-pg7v", "rpg-7-rocket-pg7vl", "rpg-7-rocket-pg7vr"}) {
        SCOPED_TRACE(name);
        const RigidMesh* rocket = Rigid(name);
        ASSERT_NE(rocket, nullptr);
        EXPECT_NE(Child(rocket, "fin"), nullptr);
        ExpectMadeTree(rocket);
    }
}

TEST_F(MadeModelsTest, TheCarrierHasAHullATurningStationWheelsAndALevelOfDetail) {
    for (const char* name : {"stryker", "stryker-lod-1"}) {
        SCOPED_TRACE(name);
        const RigidMesh* hull = Rigid(name);
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->name, "hull");
        const RigidMesh* station = Child(hull, "mount");
        ASSERT_NE(station, nullptr);
        // The station turns about its ring, not about the model's origin.
        const Vector3 pivot = station->jointFrame.TransformPoint(Vector3(0.0f, 0.0f, 0.0f));
        EXPECT_GT(pivot.z, 2.0f);
        EXPECT_NEAR(station->inverseJointFrame.TransformPoint(pivot).Length(), 0.0f, 1e-5f);
        const RigidMesh* gun = Child(station, "weapon");
        ASSERT_NE(gun, nullptr);
        EXPECT_TRUE(HasSpot(gun, "muzzle"));
        EXPECT_TRUE(HasSpot(gun, "weapon muzzle"));
        for (int i = 1; i <= 8; ++i) EXPECT_NE(Child(hull, "wheel" + std::to_string(i)), nullptr) << i;
        for (const char* spot : {"driver", "commander a", "extra", "extra11", "hatchpoint", "groundpoint6", "exhaust"}) {
            EXPECT_TRUE(HasSpot(hull, spot)) << spot;
        }
        ExpectMadeTree(hull);
    }
    EXPECT_NE(Child(Rigid("stryker"), "smoke4"), nullptr);
    EXPECT_EQ(Child(Rigid("stryker-lod-1"), "smoke4"), nullptr);
    EXPECT_TRUE(gEnvironment->Resources().HasMdrModel("stryker-lod-1"));
    EXPECT_FALSE(gEnvironment->Resources().HasMdrModel("stryker-lod-2"));
}

TEST_F(MadeModelsTest, PropsLoadWithTheirTextures) {
    for (const char* name : {"crate", "barrel"}) {
        const RigidMesh* prop = Rigid(name);
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_EQ(prop->name, name);
        ExpectMadeTree(prop);
    }
}

}  // namespace
