// A soldier's aim: the dispersion angle as a chain of factors, the range
// factor kept inside the weapon's ranges, the aim memory that narrows the
// range spread and never grows past 25 records, and a fresh aim that turns
// the launch line by the drawn rotation while a re-aim keeps it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/SoldierStreamForms.h"
#include "support/FiringField.h"
#include "unit/MoraleStates.h"
#include "vehicle/SightTables.h"

namespace {

using SoldierAimingTest = FiringField;

TEST_F(SoldierAimingTest, DispersionIsAChainOfFactors) {
    TargetEnemy();
    const float base = 0.02967060f * ExperienceValue(3, 8);
    struct Case {
        const char* name;
        float expected;
        void (*set)(SoldierAimingTest&);
    };
    const Case cases[] = {
        {"plain shot", base * 0.5f, [](SoldierAimingTest&) {}},
        {"shaken team", base * MoraleStateAt(3).aimFactor * 0.5f, [](SoldierAimingTest& t) { t.team->morale = 3; }},
        {"half suppressed", (base + 0.25f * 0.0349066f) * 0.5f,
         [](SoldierAimingTest& t) { t.team->suppression = 50.0f; }},
        {"wounded and engaging", (base + 2.0f * 0.00872665f) * 0.5f,
         [](SoldierAimingTest& t) {
             t.shooter->woundLevel = 1;
             t.shooter->fireOnTheMove = true;
         }},
        {"crew-served target", base * 0.3f * 0.5f,
         [](SoldierAimingTest& t) { t.shooter->fireTarget.target.kind = TargetRef::kCrewWeapon; }},
        {"crew-served target, weapon ready 1", base * 0.3f * 0.7f * 0.5f,
         [](SoldierAimingTest& t) {
             t.shooter->fireTarget.target.kind = TargetRef::kCrewWeapon;
             t.gun->ready = 1;
         }},
        {"readiness 2", base * 0.5f + 0.5f * 0.0174533f, [](SoldierAimingTest& t) { t.gun->ready = 2; }},
        {"readiness 3", base * 0.5f + 0.5f * 0.0872665f, [](SoldierAimingTest& t) { t.gun->ready = 3; }},
    };
    for (const Case& c : cases) {
        team->morale = 0;
        team->suppression = 0.0f;
        shooter->woundLevel = 0;
        shooter->fireOnTheMove = false;
        gun->ready = 0;
        TargetEnemy();
        c.set(*this);
        EXPECT_NEAR(shooter->DispersionAngle(gun, false, shooter->fireTarget.target, false), c.expected, 1e-7f)
            << c.name;
    }
}

TEST_F(SoldierAimingTest, AnAimedShotNarrowsByTheSight) {
    TargetEnemy();
    const float base = 0.02967060f * ExperienceValue(3, 8) * 0.5f;
    const TargetRef& target = shooter->fireTarget.target;
    EXPECT_NEAR(shooter->DispersionAngle(gun, true, target, false), base, 1e-7f) << "the plain rifle's set";
    gun->viewDevice = 48;
    EXPECT_NEAR(shooter->DispersionAngle(gun, true, target, false), base * 0.2f, 1e-7f);
    gun->viewDevice = 47;
    gun->crewServed = true;
    EXPECT_NEAR(shooter->DispersionAngle(gun, true, target, false), base, 1e-7f) << "not for a crew-served gun";
}

TEST_F(SoldierAimingTest, TheRangeFactorStaysInsideTheWeaponsRanges) {
    shooter->experience = 0;
    gun->maxRange = 100.0f;
    gun->minRange = 0.0f;
    // A point at twice the greatest range: every overestimate is cut to
    // 0.97 of the range over the distance.
    const Vector3 far = shooter->position + Vector3(200.0f, 0.0f, 0.0f);
    const float spread = shooter->RangeSpread(far, 0, gun);
    ASSERT_GT(spread, 0.0f);
    bool cut = false, under = false;
    for (int i = 0; i < 60; ++i) {
        shooter->UpdateRangeFactor(far, Weapon::kLoadedAmmo, 0);
        if (shooter->rangeFactor == 0.97f * 100.0f / 200.0f) {
            cut = true;
        } else {
            under = true;
            EXPECT_LE(shooter->rangeFactor, 1.0f);
            EXPECT_GE(shooter->rangeFactor, 1.0f / (1.0f + spread));
        }
    }
    EXPECT_TRUE(cut);
    EXPECT_TRUE(under);
    // A point at half the least range: every underestimate becomes 1.03 of
    // the range over the distance.
    gun->minRange = 60.0f;
    gun->maxRange = 1000.0f;
    const Vector3 near = shooter->position + Vector3(30.0f, 0.0f, 0.0f);
    for (int i = 0; i < 60; ++i) {
        shooter->UpdateRangeFactor(near, Weapon::kLoadedAmmo, 0);
        EXPECT_TRUE(shooter->rangeFactor == 1.03f * 60.0f / 30.0f || shooter->rangeFactor > 1.0f)
            << shooter->rangeFactor;
    }
}

TEST_F(SoldierAimingTest, RememberedShotsNarrowTheRangeSpread) {
    const Vector3 p = shooter->position + Vector3(150.0f, 0.0f, 0.0f);
    const float alone = shooter->RangeSpread(p, 0, gun);
    EXPECT_FLOAT_EQ(alone, ExperienceValue(3, 6) * 3.0f * SightClassAt(0).rangeSpread);
    // A shot from here at the very point with a factor of 1.1 (and one of
    // 1 / 1.1 counts the same): the spread is at most 0.1 x 0.6667.
    ShotMemory shot;
    shot.origin = shooter->position;
    shot.aim = p;
    shot.factor = 1.0f / 1.1f;
    shooter->aimMemory.push_front(shot);
    EXPECT_NEAR(shooter->RangeSpread(p, 0, gun), std::min(alone, (1.1f - 1.0f) * 0.6667f), 1e-6f);
    // A record whose two points are one says nothing (and divides by no
    // distance).
    shooter->aimMemory.clear();
    shot.aim = shot.origin;
    shot.factor = 1.0001f;
    shooter->aimMemory.push_front(shot);
    EXPECT_FLOAT_EQ(shooter->RangeSpread(p, 0, gun), alone);
    shooter->fireOnTheMove = true;
    EXPECT_FLOAT_EQ(shooter->RangeSpread(p, 0, gun), alone * 1.5f) << "engaging";
}

TEST_F(SoldierAimingTest, TheAimMemoryKeepsTheNewestTwentyFive) {
    gun->family = Weapon::kLauncher;  // every shot of a launcher is remembered
    for (int i = 0; i < 40; ++i) {
        shooter->rangeFactor = 1.0f + static_cast<float>(i) * 0.01f;
        shooter->RememberShot(Vector3(static_cast<float>(i), 0.0f, 0.0f));
        EXPECT_LE(shooter->aimMemory.size(), kMostShotMemories);
    }
    ASSERT_EQ(shooter->aimMemory.size(), 25u);
    EXPECT_EQ(shooter->aimMemory.front().aim.x, 39.0f);
    EXPECT_EQ(shooter->aimMemory.back().aim.x, 15.0f);
    EXPECT_FLOAT_EQ(shooter->aimMemory.front().factor, 1.39f);
}

TEST_F(SoldierAimingTest, AFreshAimDrawsItsTurnAndAReAimKeepsIt) {
    TargetEnemy();
    SeedRandom(99);
    shooter->AimWeapon(true, true);
    const Vector3 first = shooter->launchVector;
    const Quaternion rotation = shooter->dispersionRotation;
    EXPECT_GT(shooter->deviationAngle, 0.0f);
    // The launch line points at the enemy within the dispersion.
    const Vector3 along = first - (shooter->position + Vector3(0.5f, 0.0f, 1.4f));
    EXPECT_GT(along.x, 150.0f);
    EXPECT_LT(std::fabs(along.y), 0.05f * along.x);
    shooter->reAimFlag = true;
    shooter->aimOffset = Vector3(0.0f, 0.0f, 0.3f);
    shooter->AimWeapon(false, false);
    EXPECT_EQ(shooter->launchVector, first) << "the same errors, the same line";
    EXPECT_TRUE(shooter->reAimFlag);
    EXPECT_EQ(shooter->dispersionRotation.w, rotation.w);
    shooter->AimWeapon(true, false);
    EXPECT_FALSE(shooter->reAimFlag);
    EXPECT_EQ(shooter->aimOffset, Vector3(0.0f, 0.0f, 0.0f));
}

}  // namespace
