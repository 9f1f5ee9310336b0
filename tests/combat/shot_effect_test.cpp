// The expected effect of a burst: the penetration chance's bands, the
// contact radius, the sustained-rate end with its floor for effect-class
// rounds, the soldier branch's cover, aimed and area fire and contact
// counts, and the vehicle and mortar branches' arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/ShotEffect.h"

namespace {

struct PenetrationCase {
    float armour, penetration, calibre, expected;
};

TEST(PenetrationChanceTest, BandsAroundTheArmourThickness) {
    const PenetrationCase cases[] = {
        {100.0f, 100.0f, 20.0f, 0.75f},  // exactly the thickness
        {100.0f, 60.0f, 20.0f, 0.0f},    // at the lower bound k = 0.6
        {100.0f, 130.0f, 20.0f, 1.0f},   // 30 % over
        {100.0f, 115.0f, 20.0f, 0.875f}, // halfway up the upper band
        {100.0f, 80.0f, 20.0f, 0.375f},  // halfway up the lower band
        {100.0f, 60.0f, 5.0f, 0.0f},     // calibre held to 20
        {100.0f, 20.0f, 200.0f, 0.0f},   // calibre held to 100: k = 0.2
        {100.0f, 60.0f, 200.0f, 0.375f},
        {0.0f, 0.0f, 20.0f, 1.0f},       // no armour
        {-5.0f, 10.0f, 50.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PenetrationChance(c.armour, c.penetration, c.calibre), c.expected, 1e-4f)
            << c.armour << " mm against " << c.penetration << " mm at " << c.calibre;
    }
}

TEST(ShotEffectTest, AimedContactRadiusGrowsToThreeMetresAtEightyMetres) {
    EXPECT_FLOAT_EQ(AimedContactRadius(10.0f), 0.8125f);
    EXPECT_FLOAT_EQ(AimedContactRadius(100.0f), 3.0f);
    EXPECT_FLOAT_EQ(AimedContactRadius(80.0f), 3.0f);
    EXPECT_FLOAT_EQ(AimedContactRadius(0.0f), 0.5f);
}

TEST(ShotEffectTest, AreaLethalityWithoutFillerIsZeroEvenOnTarget) {
    EXPECT_EQ(AreaLethality(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(AreaLethality(10.0f, 0.0f), 0.0f);
    const float direct = AreaLethality(0.0f, 1.0f);
    EXPECT_NEAR(direct, 15.022f * std::pow(1.0011f, -1.3456f), 1e-4f);
    EXPECT_GT(direct, AreaLethality(5.0f, 1.0f));
    EXPECT_GT(AreaLethality(5.0f, 4.0f), AreaLethality(5.0f, 1.0f));
}

TEST(ShotEffectTest, SustainedRateScalesAndEffectRoundsAgainstArmourFloorAtTwo) {
    EXPECT_FLOAT_EQ(SustainedBurstEffect(0.1f, 4.0f, false, true), 0.4f);
    EXPECT_FLOAT_EQ(SustainedBurstEffect(0.1f, 4.0f, true, true), 2.0f);
    EXPECT_FLOAT_EQ(SustainedBurstEffect(0.0f, 4.0f, true, true), 2.0f);
    EXPECT_FLOAT_EQ(SustainedBurstEffect(0.1f, 4.0f, true, false), 0.4f);
    EXPECT_FLOAT_EQ(SustainedBurstEffect(1.0f, 4.0f, true, true), 4.0f);
}

TEST(ShotEffectTest, EmplacementCoversOnlyWithinSixtyDegreesOfItsHeading) {
    EXPECT_TRUE(EmplacementCoversFrom(0.5f, 0.0f));
    EXPECT_TRUE(EmplacementCoversFrom(6.0f, 0.2f));  // across the wrap
    EXPECT_FALSE(EmplacementCoversFrom(1.2f, 0.0f));
    EXPECT_FALSE(EmplacementCoversFrom(3.14159f, 0.0f));  // from behind
}

// A visible standing soldier in the open at 100 m, aimed fire.
SoldierShotFacts OpenGround() {
    SoldierShotFacts f;
    f.sight = 1.0f;
    f.visible = true;
    f.aimed = true;
    f.distance = 100.0f;
    f.aimedHitChance = 0.5f;
    return f;
}

TEST(SoldierTargetEffectTest, SoldierInEmplacementSeenFromBehindGivesNothing) {
    SoldierShotFacts f = OpenGround();
    f.inVehicle = true;
    f.inEmplacement = true;
    f.emplacementCovers = false;
    f.aimedHitChance = 1.0f;
    f.heavyRound = true;
    EXPECT_EQ(SoldierTargetEffect(f), 0.0f);
    f.aimed = false;
    f.filler = 5.0f;
    EXPECT_EQ(SoldierTargetEffect(f), 0.0f);
    f.emplacementCovers = true;
    EXPECT_GT(SoldierTargetEffect(f), 0.0f);
}

TEST(SoldierTargetEffectTest, AimedFireAtALoneVisibleSoldier) {
    SoldierShotFacts f = OpenGround();
    float asked = -1.0f;
    bool askedStray = true;
    f.countContacts = [&](float radius, bool* stray) {
        asked = radius;
        askedStray = stray != nullptr;
        return 0;
    };
    EXPECT_FLOAT_EQ(SoldierTargetEffect(f), 0.5f * 0.6f);  // the lone soldier counts as one
    EXPECT_FLOAT_EQ(asked, 3.0f);
    EXPECT_FALSE(askedStray);
    f.countContacts = [](float, bool*) { return 4; };
    EXPECT_NEAR(SoldierTargetEffect(f), 0.3f * std::pow(4.0f, 0.4f), 1e-5f);
}

TEST(SoldierTargetEffectTest, HeavyRoundAtAnUnseenSoldierStaysFinite) {
    SoldierShotFacts f = OpenGround();
    f.heavyRound = true;
    f.sight = 0.0f;
    f.visible = false;
    const float e = SoldierTargetEffect(f);
    EXPECT_TRUE(std::isfinite(e));
    EXPECT_FLOAT_EQ(e, 0.5f * 0.3f);
    f.sight = 1.0f;
    f.visible = true;
    EXPECT_FLOAT_EQ(SoldierTargetEffect(f), 0.5f * 0.6f);
}

TEST(SoldierTargetEffectTest, CoverLowersTheSight) {
    SoldierShotFacts f = OpenGround();
    f.concealment = 0.5f;
    EXPECT_FLOAT_EQ(SoldierTargetEffect(f), 0.5f * 0.6f * 0.5f);
    f.concealment = 0.0f;
    f.inVehicle = true;
    EXPECT_FLOAT_EQ(SoldierTargetEffect(f), 0.5f * 0.6f * 0.05f);
    // Close by the sight rises back towards full.
    SoldierShotFacts near = OpenGround();
    near.concealment = 1.0f;
    near.distance = 20.0f;
    near.aimedHitChance = 1.0f;
    EXPECT_NEAR(SoldierTargetEffect(near), 0.6f * 0.4f, 1e-5f);
    near.distance = 52.5f;  // halfway from 25 to 80 m
    EXPECT_NEAR(SoldierTargetEffect(near), 0.6f * 0.2f, 1e-5f);
}

TEST(SoldierTargetEffectTest, AreaFireCountsStraysAndPosture) {
    SoldierShotFacts f = OpenGround();
    f.aimed = false;
    f.filler = 1.0f;
    f.missDistance = 6.0f;
    float asked = -1.0f;
    f.countContacts = [&](float radius, bool* stray) {
        asked = radius;
        if (stray != nullptr) *stray = true;
        return 2;
    };
    const float standing = AreaLethality(6.0f, 1.0f) * std::pow(2.0f, 0.7f) * 0.25f;
    EXPECT_NEAR(SoldierTargetEffect(f), standing, 1e-5f);
    EXPECT_FLOAT_EQ(asked, 12.0f);
    f.posture = 2;
    EXPECT_NEAR(SoldierTargetEffect(f), AreaLethality(12.0f, 1.0f) * std::pow(2.0f, 0.7f) * 0.25f, 1e-5f);
    // Blast filler counts three quarters outside buildings.
    f.posture = 0;
    f.warheadKind = 3;
    EXPECT_NEAR(SoldierTargetEffect(f), AreaLethality(6.0f, 0.75f) * std::pow(2.0f, 0.7f) * 0.25f, 1e-5f);
}

TEST(SoldierTargetEffectTest, DirectAimedFireTakesTheBetterOfAimedAndArea) {
    SoldierShotFacts f = OpenGround();
    f.direct = true;
    f.filler = 0.0f;  // no area effect: the aimed one stands
    EXPECT_FLOAT_EQ(SoldierTargetEffect(f), 0.3f);
    f.filler = 2.0f;
    f.missDistance = 0.5f;
    EXPECT_NEAR(SoldierTargetEffect(f), AreaLethality(0.5f, 2.0f), 1e-5f);
}

TEST(SoldierTargetEffectTest, CrewServedWeaponIgnoresContacts) {
    SoldierShotFacts f = OpenGround();
    f.crewServed = true;
    f.countContacts = [](float, bool*) { return 9; };
    EXPECT_FLOAT_EQ(SoldierTargetEffect(f), 0.5f * 0.2f);
}

TEST(VehicleShotEffectTest, SecondaryEffectIsCappedAndLowerOnADisabledVehicle) {
    EXPECT_NEAR(VehicleSecondaryEffect(0.0f, 52.0f, 0), 40.0f * 0.00015f, 1e-6f);
    EXPECT_FLOAT_EQ(VehicleSecondaryEffect(200.0f, 200.0f, 0), 0.2f);
    EXPECT_FLOAT_EQ(VehicleSecondaryEffect(200.0f, 200.0f, 2), 0.06f);
    EXPECT_FLOAT_EQ(VehicleSecondaryEffect(0.0f, 5.0f, 0), 0.0f);
}

TEST(VehicleShotEffectTest, HitEffectAndRatio) {
    EXPECT_FLOAT_EQ(VehicleHitEffect(0.5f, 1.0f, 3.0f, 0.1f), 1.5f);
    EXPECT_FLOAT_EQ(VehicleHitEffect(0.5f, 0.0f, 3.0f, 0.1f), 0.05f);
    EXPECT_FLOAT_EQ(PenetrationRatio(150.0f, 100.0f), 1.5f);
    EXPECT_FLOAT_EQ(PenetrationRatio(150.0f, 0.0f), 100.0f);
}

TEST(VehicleShotEffectTest, MortarAgainstVehicles) {
    // A bomb on target against armour whose thickness cannot be read: the
    // near-miss share is skipped rather than divided by zero.
    const float onTarget = MortarVehicleEffect(0.0f, 1.0f, 0.0f, 30.0f, true, false);
    EXPECT_TRUE(std::isfinite(onTarget));
    EXPECT_EQ(onTarget, 0.0f);
    EXPECT_FLOAT_EQ(MortarVehicleEffect(10.0f, 1.0f, 0.0f, 30.0f, true, false), 0.1f);
    EXPECT_FLOAT_EQ(MortarVehicleEffect(10.0f, 1.0f, 0.0f, 30.0f, true, true), 0.0f);
    EXPECT_NEAR(MortarVehicleEffect(10.0f, 1.0f, 0.0f, 30.0f, false, true), 0.1f + AreaLethality(10.0f, 1.0f),
                1e-5f);
    // A huge blast on a light vehicle: the capped blast share and the full
    // wreck share.
    EXPECT_NEAR(MortarVehicleEffect(10.0f, 0.0f, 1.0e6f, 4.0f, true, true), 1.2f, 1e-5f);
    // Halfway into the wreck band: m = 1.
    const float blast = 30.0f * 79.7f;
    EXPECT_NEAR(MortarVehicleEffect(10.0f, 0.0f, blast, 30.0f, true, true),
                std::min(blast * 0.0003f, 0.2f) + (1.5f - 0.3333f - 0.6667f), 1e-4f);
}

TEST(VehicleShotEffectTest, LeanDamageShareAndUnsteadyMiss) {
    EXPECT_FLOAT_EQ(LeanToThinSide(200.0f, 40.0f), 160.0f);
    EXPECT_FLOAT_EQ(DamageEnergyShare(2.0f), 0.5f);
    EXPECT_FLOAT_EQ(DamageEnergyShare(1.1f), 0.2f);  // barely through: the floor
    EXPECT_FLOAT_EQ(DamageEnergyShare(0.5f), 0.2f);
    EXPECT_FLOAT_EQ(DamageEnergyShare(0.0f), 0.2f);
    EXPECT_FLOAT_EQ(UnsteadyMissDistance(1.0f, 5.0f, 100.0f), 0.0f);
    // (0.75)^1.5 x 2 x 100 / 3 - 11.
    EXPECT_NEAR(UnsteadyMissDistance(0.25f, 2.0f, 100.0f), std::pow(0.75f, 1.5f) * 2.0f * 33.33f - 11.0f, 1e-3f);
    EXPECT_FLOAT_EQ(UnsteadyMissDistance(0.9f, 0.1f, 100.0f), 0.0f);  // never negative
}

}  // namespace
