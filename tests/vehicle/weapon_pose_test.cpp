// A weapon's pose in its holder's hands over a model tree made here (no
// textures, so nothing is drawn and the parts' one-draw flags stay as the
// pose left them): the bipod unfolded only under a prone holder, the mount's
// base never shown, the hatch a loader opens, nothing at all past the last
// detail level.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/TestWeapon.h"

namespace {

bool Hidden(const ModelNode* node) { return node->skipOwnModelOnce && node->skipChildrenOnce; }
bool Shown(const ModelNode* node) { return !node->skipOwnModelOnce && !node->skipChildrenOnce; }

class WeaponPoseTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        weaponMesh.name = "weapon";
        baseMesh.name = "base";
        bipodMesh.name = "bipod";
        bipodUpMesh.name = "bipod up";
        clipMesh.name = "clip";
        hatchMesh.name = "hatch";
        hatchMesh.jointAxes[0].locked = true;
        hatchMesh.jointAxes[1] = JointLimit{false, true, 0.0f, 1.0f};
        // The weapon's tree: the weapon under a base, its parts below it.
        weapon = new TestWeapon;
        ModelNode& root = weapon->model;
        root.firstModel = root.currentModel = &baseMesh;
        root.variants.push_back(&baseMesh);
        ModelNode* held = root.AddChildForMesh(&weaponMesh);
        for (RigidMesh* part : {&bipodMesh, &bipodUpMesh, &clipMesh, &hatchMesh}) held->AddChildForMesh(part);
        weapon->FindModelParts();
        man = AddActiveSoldier(0, Vector3{5.0f, 0.0f, 0.0f});
        weapon->SetHolder(man);
    }

    RigidMesh weaponMesh, baseMesh, bipodMesh, bipodUpMesh, clipMesh, hatchMesh;
    TestWeapon* weapon = nullptr;  // the battle's weapon list owns it
    Soldier* man = nullptr;
};

TEST_F(WeaponPoseTest, ThePartsAreFoundByName) {
    const Weapon::ModelParts& parts = weapon->parts;
    EXPECT_EQ(parts.weapon, weapon->model.FindNode("weapon"));
    EXPECT_EQ(parts.base, &weapon->model);
    ASSERT_NE(parts.bipod, nullptr);
    EXPECT_EQ(parts.bipod->CurrentMesh(), &bipodMesh);
    EXPECT_EQ(parts.bipodUp->CurrentMesh(), &bipodUpMesh);
    EXPECT_EQ(parts.clip->CurrentMesh(), &clipMesh);
    EXPECT_EQ(parts.hatch->CurrentMesh(), &hatchMesh);
}

TEST_F(WeaponPoseTest, AProneHolderShowsTheBipodAndAStandingOneTheFoldedBipod) {
    const Weapon::ModelParts& parts = weapon->parts;
    man->posture = 2;
    weapon->PoseInHands(nullptr, true);
    EXPECT_TRUE(Shown(parts.bipod));
    EXPECT_TRUE(Hidden(parts.bipodUp));
    EXPECT_TRUE(Hidden(parts.base)) << "the base never shows in hands";
    EXPECT_TRUE(Shown(parts.clip)) << "his own magazine stays on the weapon";

    // Standing up with the prone pose never drawn: the folded bipod shows
    // again and the unfolded one is hidden.
    for (std::int32_t posture : {0, 1}) {
        man->posture = posture;
        weapon->PoseInHands(nullptr, true);
        EXPECT_TRUE(Hidden(parts.bipod)) << posture;
        EXPECT_TRUE(Shown(parts.bipodUp)) << posture;
    }
}

TEST_F(WeaponPoseTest, TheHatchOpensForOnePoseAndTheMagazineStaysInHisOwnHands) {
    const Weapon::ModelParts& parts = weapon->parts;
    man->handHatchOpening = 0.5f;
    weapon->PoseInHands(nullptr, false);
    ASSERT_TRUE(parts.hatch->hasLocalTransform);
    EXPECT_FLOAT_EQ(man->handHatchOpening, 0.0f) << "the opening lasts one pose";
    EXPECT_TRUE(Shown(parts.clip)) << "a soldier's own attachment keeps the magazine on the weapon";
}

TEST_F(WeaponPoseTest, NoSoldierAndTheLastDetailLevelPoseNothing) {
    const Weapon::ModelParts& parts = weapon->parts;
    weapon->ClearHolder();
    weapon->PoseInHands(nullptr, true);
    EXPECT_TRUE(Shown(parts.base)) << "no holder, no pose";

    // Given a soldier, the weapon poses in his hands.
    weapon->PoseInHands(man, true);
    EXPECT_TRUE(Hidden(parts.base));
    for (ModelNode* node : {parts.base, parts.bipod, parts.bipodUp}) {
        node->skipOwnModelOnce = node->skipChildrenOnce = false;
    }

    // Far beyond the last threshold: level 5, not even its parts change.
    Soldier* far = AddActiveSoldier(0, Vector3{5000.0f, 0.0f, 0.0f});
    far->posture = 2;
    weapon->PoseInHands(far, true);
    EXPECT_TRUE(Shown(parts.base));
    EXPECT_TRUE(Shown(parts.bipod));
    EXPECT_TRUE(Shown(parts.bipodUp));
    EXPECT_FALSE(weapon->modelPosed);
}

}  // namespace
