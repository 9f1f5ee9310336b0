// The blast of an explosion on soldiers: its reach and the draws it makes,
// the bands of the blast wave at their exact distances, fragments by
// protection class and by posture, what stops them on their way (a bush,
// floors), cover by a vehicle, the spared side, and what the wound and the
// suppression do to the soldier and his team.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <cstdint>

#include "combat/BlastLaw.h"
#include "combat/Explosion.h"
#include "combat/SoldierBlast.h"
#include "map/Building.h"
#include "map/CellIndex.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BlastWorld.h"
#include "support/BuildingGround.h"
#include "support/BushDouble.h"
#include "support/SeedForDraw.h"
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

    // A soldier on the ground at the distance d from a ground burst's point
    // (0.4 m above the ground) toward +x.
    Soldier* OnTheGroundAt(const Explosion& e, float d) {
        const float across = std::sqrt(d * d - e.point.z * e.point.z);
        return AddActiveSoldier(1, Vector3{e.point.x + across, e.point.y, 0.0f});
    }
    MapLocation& LocationAt(float x, float y) { return *world.map.locationGrid.At(CellOf(x), CellOf(y)); }

    const Vector3 centre{20.0f, 20.0f, 0.0f};
};

// The distance that counts as D for a blast 3 to 9 m away, inverted.
float DistanceCountingAs(float D) { return 3.0f + std::pow(D / 6.2557f, 1.0f / 0.20412f); }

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

TEST_F(SoldierBlastTest, TheBlastWaveBandsAtTheirExactDistances) {
    // A bare 1 kg charge (no fragments) and a man standing in the open: the
    // ground's factor of 0.01 leaves him no cover.
    const Explosion e = Blast(centre, 1.0f);
    const BlastRadii& r = e.radii;
    EXPECT_NEAR(r[BlastRadii::k50], 1.77f, 0.01f);
    EXPECT_NEAR(r[BlastRadii::k35], 2.08f, 0.01f);
    EXPECT_NEAR(r[BlastRadii::k25], 2.44f, 0.01f);
    EXPECT_NEAR(r[BlastRadii::k10], 3.90f, 0.01f);
    const float killedAt2 = (2.0f - r[BlastRadii::k35]) / (r[BlastRadii::k50] - r[BlastRadii::k35]);
    EXPECT_NEAR(killedAt2, 0.26f, 0.01f);
    struct Case {
        const char* what;
        float d;
        std::initializer_list<std::pair<float, float>> draws;
        std::int32_t result;
        std::int32_t suppression;
        int uniforms;
    };
    const Case cases[] = {
        {"1.5 m: killed", 1.5f, {{0.99f, 1.0f}}, 3, 100, 1},
        {"2 m, the kill band's draw below p", 2.0f, {{0.0f, killedAt2 - 0.01f}}, 3, 100, 1},
        {"2 m, above it: the serious band's p is above 1", 2.0f, {{killedAt2 + 0.01f, 1.0f}, {0.99f, 1.0f}}, 2,
         100, 2},
        // At 3.5 m itself the serious band would take a draw below 0.27 and
        // the light band one below 0.84; at 5.43 m neither.
        {"3.5 m counts as 5.43 m", 3.5f, {{0.0f, 1.0f}, {0.0f, 0.25f}, {0.5f, 0.8f}}, 0, 100, 3},
        {"inside 3 psi", DistanceCountingAs(r[BlastRadii::k3] - 0.05f), {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.99f, 1.0f}},
         0, 100, 3},
        {"just inside 0.4 psi", r[BlastRadii::k04] - 0.05f, {}, 0, 1, 3},
        {"just outside 0.4 psi", r[BlastRadii::k04] + 0.05f, {}, 0, 1, 3},
    };
    for (const Case& c : cases) {
        Soldier* s = OnTheGroundAt(e, c.d);
        const std::uint32_t seed = SeedWithUniforms(c.draws);
        std::int32_t suppression = -1;
        EXPECT_EQ(BlastOnSoldier(e, *s, 0, suppression), c.result) << c.what;
        EXPECT_EQ(suppression, c.suppression) << c.what;
        EXPECT_EQ(DrawsSince(seed), 2 * c.uniforms) << c.what;
    }
    EXPECT_NEAR(6.2557f * std::pow(0.5f, 0.20412f), 5.43f, 0.005f);
}

TEST_F(SoldierBlastTest, AnAirBurstStraightAboveFindsAProneManWholeAndAStandingOneBarely) {
    // A heavy casing 40 m overhead: beyond 0.4 psi, so the fragments alone
    // make the suppression, h x 80 x their count x the area he presents.
    const Vector3 at{20.0f, 20.0f, 0.0f};
    world.map.CellAt(20, 20)->terrain = 4;  // bare ground: his own cover never stops them
    const Explosion e = Blast(at + Vector3{0.0f, 0.0f, 40.0f}, 100.0f, 1.0f);
    ASSERT_TRUE(e.airBurst);
    ASSERT_GT(e.radii[BlastRadii::k0004], 40.0f);
    ASSERT_LT(e.radii[BlastRadii::k04], 40.0f);
    const float h = 3.5f / (2.0f * kPi * 40.0f * 40.0f);
    Soldier* s = AddActiveSoldier(1, at);
    struct Case {
        std::int32_t posture;
        float area;
    };
    for (const Case c : {Case{2, 0.999f}, Case{0, 0.181f}, Case{1, 0.190f}}) {
        s->posture = c.posture;
        SeedRandom(9);
        std::int32_t suppression = 0;
        BlastOnSoldier(e, *s, 0, suppression);
        EXPECT_NEAR(suppression, h * 80.0f * e.fragmentCount * c.area, 1.0f) << "posture " << c.posture;
    }
}

TEST_F(SoldierBlastTest, OneStoreyBelowTheBlastOnlyItsBandsReachHim) {
    auto* house = new Building();
    ASSERT_TRUE(MakeTestHouse(world.map, *house, 2, 2, 2, 0, 1));  // 8 .. 16 m, two storeys
    ASSERT_TRUE(world.battle.AddBuilding(house));
    world.map.BuildStoreyLocations(world.battle.lists.buildings, true);
    const Vector3 upstairs{12.0f, 12.0f, house->Base() + house->storeyHeight + 0.5f};
    const Explosion cased = Blast(upstairs, 2.0f, 1.0f);
    const Explosion bare = Blast(upstairs, 1.0f);
    ASSERT_EQ(cased.building, house);
    ASSERT_GT(cased.fragmentCount, 0.0f);
    Soldier* below = AddActiveSoldier(1, Vector3{13.0f, 12.0f, house->Base()});

    std::int32_t bareSuppression = 0;
    SeedRandom(21);
    EXPECT_EQ(BlastOnSoldier(bare, *below, 0, bareSuppression), 0);
    std::int32_t suppression = 0;
    SeedRandom(21);
    EXPECT_EQ(BlastOnSoldier(cased, *below, 0, suppression), 0);
    EXPECT_EQ(DrawsSince(21), 6) << "the three bands' draws, no fragments";
    EXPECT_EQ(suppression, bareSuppression) << "the fragments count for nothing";
    EXPECT_GT(suppression, 1);
    EXPECT_LT(suppression, 100);

    // On the blast's own storey the fragments find him.
    Soldier* beside = AddActiveSoldier(1, Vector3{13.0f, 12.0f, upstairs.z - 0.5f});
    SeedRandom(21);
    BlastOnSoldier(cased, *beside, 0, suppression);
    EXPECT_EQ(suppression, 100);
}

TEST_F(SoldierBlastTest, AGrenadeBehindABushWoundsByItsBlastAlone) {
    // Between the 35 and 25 psi ranges the blast wave wounds him seriously
    // without fail (two draws); a bush between them then tries to catch
    // the fragments.
    const Explosion e = Blast(centre, kGrenadeWeight, kGrenadeCharge);
    const float d = 0.5f * (e.radii[BlastRadii::k35] + e.radii[BlastRadii::k25]);
    Soldier* s = OnTheGroundAt(e, d);
    int killedInTheOpen = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SeedRandom(seed);
        std::int32_t suppression = 0;
        if (BlastOnSoldier(e, *s, 0, suppression) == 3) ++killedInTheOpen;
    }
    EXPECT_GT(killedInTheOpen, 5) << "in the open the fragments kill some";

    BushDouble bush(0.5f * (e.point.x + s->position.x), e.point.y, 0.2f, 2.0f);
    bush.PlantIn(LocationAt(e.point.x, e.point.y));
    int caughtSeeds = 0;
    for (std::uint32_t seed = 1; caughtSeeds < 20; ++seed) {
        SeedRandom(seed);
        RandomUniform();
        RandomUniform();
        if (!(RandomUniform() < 0.65f)) continue;  // the bush's draw
        ++caughtSeeds;
        SeedRandom(seed);
        std::int32_t suppression = 0;
        EXPECT_EQ(BlastOnSoldier(e, *s, 0, suppression), 2) << "seed " << seed;
        EXPECT_EQ(suppression, 100) << "inside 3 psi";
        EXPECT_EQ(DrawsSince(seed), 6) << "nothing after the bush";
    }
}

TEST_F(SoldierBlastTest, AnAirBurstMoreThan45DegreesAboveHimSkipsTheVegetation) {
    Soldier* s = AddActiveSoldier(1, centre);
    struct Case {
        const char* what;
        Vector3 burst;
        bool vegetationTried;
    };
    const Case cases[] = {
        {"nearly overhead", centre + Vector3{0.3f, 0.0f, 5.0f}, false},
        {"low and to the side", centre + Vector3{6.0f, 0.0f, 2.5f}, true},
        {"on the ground beside him", centre + Vector3{6.0f, 0.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        const Explosion e = Blast(c.burst, kGrenadeWeight, kGrenadeCharge);
        BushDouble bush(centre.x + 0.1f, centre.y, 0.2f, 2.0f);
        for (const float x : {centre.x, c.burst.x}) {
            MapLocation& l = LocationAt(x, centre.y);
            l.treeCount = 0;
            bush.PlantIn(l);
        }
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            SeedRandom(seed);
            std::int32_t suppression = 0;
            BlastOnSoldier(e, *s, 0, suppression);
        }
        EXPECT_EQ(bush.fallAsked > 0, c.vegetationTried) << c.what;
        for (const float x : {centre.x, c.burst.x}) LocationAt(x, centre.y).treeCount = 0;
    }
}

}  // namespace
