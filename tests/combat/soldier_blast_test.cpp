// The blast of an explosion on soldiers: its reach and the draws it makes,
// the bands of the blast wave, fragments by protection class and by
// posture, cover by a vehicle, the spared side, and what the wound and the
// suppression do to the soldier and his team.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "combat/BlastLaw.h"
#include "combat/Explosion.h"
#include "combat/SoldierBlast.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kGrenadeWeight = 0.3969f;
constexpr float kGrenadeCharge = 0.1842f;

class SoldierBlastTest : public BlastWorld {
protected:
    // How many of the trials, each from its own seed, the soldier came out
    // with at least the wound.
    static int Wounded(const Explosion& e, const Soldier& s, std::int32_t protection, int trials) {
        int hurt = 0;
        for (int i = 0; i < trials; ++i) {
            SeedRandom(static_cast<std::uint32_t>(1000 + i));
            std::int32_t suppression = 0;
            if (BlastOnSoldier(e, s, protection, suppression) > 0) ++hurt;
        }
        return hurt;
    }

    const Vector3 centre{20.0f, 20.0f, 0.0f};
};

TEST_F(SoldierBlastTest, AFragmentsSeverityFollowsTheProtectionClass) {
    struct Case {
        std::int32_t protection;
        float shares[4];  // unharmed, light, serious, killed
    };
    const Case cases[] = {
        {4, {0.358f, 0.513f, 0.098f, 0.031f}}, {3, {0.261f, 0.496f, 0.177f, 0.066f}},
        {2, {0.182f, 0.511f, 0.221f, 0.086f}}, {1, {0.021f, 0.458f, 0.371f, 0.150f}},
        {0, {0.0f, 0.45f, 0.386f, 0.164f}},    {9, {0.0f, 0.45f, 0.386f, 0.164f}},
    };
    constexpr int kRolls = 20000;
    for (const Case& c : cases) {
        int counts[4] = {0, 0, 0, 0};
        for (int i = 0; i < kRolls; ++i) ++counts[BlastWoundRoll(c.protection)];
        for (int s = 0; s < 4; ++s) {
            EXPECT_NEAR(static_cast<float>(counts[s]) / kRolls, c.shares[s], 0.012f)
                << "class " << c.protection << " severity " << s;
        }
    }
}

TEST_F(SoldierBlastTest, OutOfReachOrShutInsideAnArmouredVehicleNothingHappensAndNothingIsDrawn) {
    const Explosion e = Blast(centre, kGrenadeWeight, kGrenadeCharge);
    const float reach = std::max(1.25f * e.radii[BlastRadii::k0004], e.fragmentReach);
    Soldier* far = AddActiveSoldier(0, centre + Vector3{reach + 1.0f, 0.0f, 0.0f});
    Vehicle* carrier = AddBattleVehicle(world.battle, 0, centre + Vector3{2.0f, 0.0f, 0.0f});
    carrier->armoured = true;
    Soldier* inside = AddActiveSoldier(0, carrier->position);
    inside->vehicle = carrier;
    for (Soldier* s : {far, inside}) {
        const std::uint32_t before = RandomState();
        std::int32_t suppression = -1;
        EXPECT_EQ(BlastOnSoldier(e, *s, 0, suppression), 0);
        EXPECT_EQ(suppression, 0);
        EXPECT_EQ(RandomState(), before) << "no draws";
    }
    inside->crewsVehicle = true;  // the crew looks out: only partly covered
    EXPECT_EQ(inside->VehicleCoverFrom(centre), 1);
    carrier->armoured = false;
    EXPECT_EQ(inside->VehicleCoverFrom(centre), 0) << "an open vehicle covers nobody";
}

TEST_F(SoldierBlastTest, AHeavyChargeCloseByKillsAndSuppressesFully) {
    Soldier* s = AddActiveSoldier(1, centre + Vector3{1.0f, 0.0f, 0.0f});
    const Explosion e = Blast(centre, 20.0f, 20.0f);
    std::int32_t suppression = 0;
    EXPECT_EQ(BlastOnSoldier(e, *s, 4, suppression), 3);
    EXPECT_EQ(suppression, 100);
}

TEST_F(SoldierBlastTest, FragmentsWoundFarBeyondTheBlastWaveAndLyingDownHelps) {
    Soldier* s = AddActiveSoldier(1, centre + Vector3{10.0f, 0.0f, 0.0f});
    const Explosion cased = Blast(centre, kGrenadeWeight, kGrenadeCharge);
    const Explosion bare = Blast(centre, kGrenadeCharge, kGrenadeCharge);
    ASSERT_EQ(bare.fragmentCount, 0.0f);
    constexpr int kTrials = 400;
    EXPECT_EQ(Wounded(bare, *s, 0, kTrials), 0) << "the blast wave alone does not reach 10 m";
    const int standing = Wounded(cased, *s, 0, kTrials);
    EXPECT_GT(standing, kTrials / 40);
    s->posture = 2;
    const int prone = Wounded(cased, *s, 0, kTrials);
    EXPECT_LT(prone, standing * 3 / 4) << "a level burst finds less of a man lying down";
    EXPECT_LT(Wounded(cased, *s, 4, kTrials), prone) << "body armour stops some of them";
    std::int32_t suppression = 0;
    BlastOnSoldier(cased, *s, 0, suppression);
    EXPECT_GT(suppression, 0);
}

TEST_F(SoldierBlastTest, TheSparedSideIsUntouchedAndTheOthersTeamSharesTheSuppression) {
    world.battle.SetWorldMode(2);  // fire is timed while the world runs
    Team* team = AddActiveTeam(0);
    // A bare charge between its 0.4 and 0.004 psi ranges: no wound, the
    // least suppression.
    const Explosion e = Blast(centre, 1.0f, 1.0f);
    const float d = 0.5f * (e.radii[BlastRadii::k04] + e.radii[BlastRadii::k0004]);
    Soldier* s = AddActiveSoldier(0, centre + Vector3{d, 0.0f, -0.4f}, team);
    AddActiveSoldier(0, centre + Vector3{0.0f, d, -0.4f}, team);
    s->TakeBlast(e, 0);
    EXPECT_TRUE(team->suppressionWindow.entries.empty());
    EXPECT_EQ(s->woundLevel, 0);

    s->TakeBlast(e, 2);
    EXPECT_EQ(s->woundLevel, 0);
    ASSERT_EQ(team->suppressionWindow.entries.size(), 1u);
    EXPECT_FLOAT_EQ(team->suppressionWindow.entries[0].value, 0.5f) << "1 shared by the two fit men";
    EXPECT_EQ(team->suppressionWindow.lastTime, 5000);

    s->TakeWound(2);
    const std::size_t afterWound = team->suppressionWindow.entries.size();
    s->TakeBlast(e, 2);
    EXPECT_EQ(team->suppressionWindow.entries.size(), afterWound) << "a casualty passes nothing on";
}

TEST_F(SoldierBlastTest, AWoundOnlyEverWorsensHisState) {
    Soldier* s = AddActiveSoldier(0, centre + Vector3{0.0f, 0.0f, 3.0f});
    s->TakeWound(1);
    EXPECT_EQ(s->woundLevel, 1);
    EXPECT_EQ(s->casualtyTime, 0u) << "a light wound keeps him fighting";

    // A second light wound draws once: it may become serious.
    int serious = 0;
    for (int i = 0; i < 300; ++i) {
        Soldier light;
        light.woundLevel = 1;
        light.TakeWound(1);
        if (light.woundLevel == 2) ++serious;
    }
    EXPECT_NEAR(serious / 300.0f, 0.333f, 0.08f);

    s->TakeWound(3);
    EXPECT_EQ(s->woundLevel, 3);
    EXPECT_TRUE(s->casualty);
    EXPECT_EQ(s->casualtyTime, 5000u);
    EXPECT_EQ(s->posture, 2);
    EXPECT_FLOAT_EQ(s->position.z, world.map.HeightAt(s->position.x, s->position.y)) << "he falls to the ground";
    const std::uint32_t before = RandomState();
    s->TakeWound(1);
    s->TakeWound(2);
    EXPECT_EQ(s->woundLevel, 3);
    EXPECT_EQ(s->casualtyTime, 5000u);
    EXPECT_EQ(RandomState(), before) << "no escalation draw for a wound below his level";
}

}  // namespace
