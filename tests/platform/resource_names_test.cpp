// The resource manager's name ids and bone levels: program-wide ids, bone
// names interned under their "bip01" form, and levels that keep the first
// one stored.
#include <gtest/gtest.h>

#include <string>

#include "platform/ResourceManager.h"

namespace {

// ---- name ids ----

class NameIds : public ::testing::Test {
protected:
    void SetUp() override { ResetNameIdCounter(); }
    void TearDown() override { ResetNameIdCounter(); }
    ResourceManager resources_;
};

TEST_F(NameIds, FirstIdIsOneAndKnownNamesKeepTheirIds) {
    EXPECT_EQ(resources_.NameId("turret", false), 0u);
    EXPECT_EQ(resources_.NameId("turret", true), 1u);
    EXPECT_EQ(resources_.NameId("hull", true), 2u);
    EXPECT_EQ(resources_.NameId("turret", true), 1u);
    EXPECT_EQ(resources_.NameId("turret", false), 1u);
    EXPECT_EQ(resources_.NameId("", true), 3u);  // the empty name is a name too
    // One counter for the whole program: another manager goes on from it.
    ResourceManager other;
    EXPECT_EQ(other.NameId("turret", true), 4u);
}

TEST_F(NameIds, BipNamesWithOtherDigitsShareTheBip01Id) {
    const std::uint32_t hand = resources_.NameId("bip01 l hand", true);
    EXPECT_EQ(resources_.NameId("bip02 l hand", true), hand);
    EXPECT_EQ(resources_.NameId("bip37 l hand", true), hand);
    // Without create the name is looked up as it stands.
    EXPECT_EQ(resources_.NameId("bip02 l hand", false), 0u);
    std::string name;
    EXPECT_TRUE(resources_.NameOfId(hand, name));
    EXPECT_EQ(name, "bip01 l hand");

    // A new bip02 name is entered under its bip01 form.
    const std::uint32_t head = resources_.NameId("bip02 head", true);
    EXPECT_EQ(resources_.NameId("bip01 head", false), head);
    EXPECT_EQ(resources_.NameId("bip02 head", false), 0u);

    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"bip01 pelvis", "bip01 pelvis"}, Case{"bip02", "bip01"}, Case{"bip99x", "bip01x"},
                          Case{"bipa2 spine", "bipa2 spine"}, Case{"bip2a spine", "bip2a spine"},
                          Case{"bip0", "bip0"}, Case{"Bip02 head", "Bip02 head"}, Case{"xbip02", "xbip02"},
                          Case{"bip00 root", "bip01 root"}}) {
        EXPECT_EQ(NormalisedBoneName(c.in), c.out) << c.in;
    }
}

TEST_F(NameIds, NameOfAnUnknownIdIsEmpty) {
    std::string name = "left over";
    EXPECT_FALSE(resources_.NameOfId(7, name));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(resources_.NameOfId(0, name));
}

TEST_F(NameIds, BoneLevelsKeepTheFirstLevelAndAnswerZeroWithoutOne) {
    const std::uint32_t pelvis = resources_.NameId("bip01 pelvis", true);
    const std::uint32_t spine = resources_.NameId("bip01 spine", true);
    resources_.SetBoneLevel("bip01 pelvis", 1, false);
    resources_.SetBoneLevel("bip01 pelvis", 5, true);
    EXPECT_EQ(resources_.BoneLevelOfId(pelvis), 1);
    EXPECT_EQ(resources_.BoneLevelOfId(spine), 0);  // a name without a level
    EXPECT_EQ(resources_.BoneLevelOfId(999), 0);    // no name has the id
    resources_.SetBoneLevel("bip01 spine", 3, true);
    EXPECT_EQ(resources_.BoneLevelOfId(spine), 3);
    // Without keep the table starts again.
    resources_.SetBoneLevel("bip01 spine", 4, false);
    EXPECT_EQ(resources_.BoneLevelOfId(pelvis), 0);
    EXPECT_EQ(resources_.BoneLevelOfId(spine), 4);
}

}  // namespace
