// Firing a burst: the rounds of a step follow the elapsed time over the
// interval, two barrels take turns, an aimed round fires once, a mortar is
// never fired here, every round flies from the muzzle along the launch
// line, and a soldier with a target and a queue turns, aims for his
// weapon's aim time and fires it round by round in his own steps, the same
// from one seed twice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/Projectile.h"
#include "platform/Random.h"
#include "soldier/FiringHelpers.h"
#include "soldier/SoldierActions.h"
#include "support/FiringField.h"

namespace {

using SoldierFiringTest = FiringField;

std::vector<Projectile*> Rounds(Battle& battle) {
    std::vector<Projectile*> out;
    for (Projectile* p : battle.projectiles) out.push_back(p);
    return out;
}

TEST(SoldierFiringNames, BarrelsNameTheirPointsByLetter) {
    EXPECT_EQ(WeaponPointName("muzzle", 0), "muzzle");
    EXPECT_EQ(WeaponPointName("muzzle", 1), "muzzle a");
    EXPECT_EQ(WeaponPointName("eject", 2), "eject b");
    EXPECT_FALSE(WeaponClassFlag(nullptr));
}

TEST_F(SoldierFiringTest, A600RoundBurstFollowsTheElapsedTime) {
    TargetEnemy();
    gun->rate = 600;  // one round each 100 ms
    shooter->burstQueue = {20};
    shooter->AimWeapon(true, true);
    shooter->SetActionQuietly(20);
    std::int32_t total = 0;
    const std::uint32_t start = GameTimeNow();
    for (int step = 0; step < 60 && !shooter->burstQueue.empty(); ++step) {
        std::int32_t n = -1;
        shooter->FireWeapon(nullptr, &n, nullptr);
        total += n;
        const std::int32_t elapsed = static_cast<std::int32_t>(GameTimeNow() - start);
        if (step == 0) {
            EXPECT_EQ(n, 1) << "at least one round in the burst's first step";
        } else {
            EXPECT_GE(n, 0);
            EXPECT_LE(n, 1);
            EXPECT_EQ(total, std::min(20, std::max(1, elapsed / 100))) << "step " << step;
        }
        Step(50);
    }
    EXPECT_EQ(total, 20);
    EXPECT_TRUE(shooter->burstQueue.empty());
    EXPECT_EQ(shooter->burstStartTime, 0u);
    EXPECT_EQ(Rounds(*battle).size(), 20u);
    EXPECT_EQ(gun->rounds, 80);
}

TEST_F(SoldierFiringTest, TwoBarrelsTakeTurns) {
    TargetEnemy();
    gun->rate = 2400;  // 25 ms: two rounds in a 50 ms step
    gun->barrels = 2;
    shooter->burstQueue = {6};
    shooter->AimWeapon(true, true);
    shooter->pointsAsked.clear();
    for (int step = 0; step < 4; ++step) {
        shooter->FireWeapon(nullptr, nullptr, nullptr);
        Step(50);
    }
    std::vector<std::string> muzzles;
    for (const std::string& name : shooter->pointsAsked) {
        if (name.rfind("muzzle", 0) == 0) muzzles.push_back(name);
    }
    ASSERT_GE(muzzles.size(), 4u);
    // Each step: the first barrel, then the second, then (asked for the
    // round that does not follow) the first again.
    std::vector<Projectile*> rounds = Rounds(*battle);
    ASSERT_EQ(rounds.size(), 6u);
    for (std::size_t i = 0; i + 1 < rounds.size(); i += 2) {
        EXPECT_NE(rounds[i]->origin.y, rounds[i + 1]->origin.y) << "the barrels alternate";
        EXPECT_NEAR(rounds[i + 1]->origin.y - rounds[i]->origin.y, 0.1f, 1e-4f);
    }
    EXPECT_EQ(muzzles[0], "muzzle");
    EXPECT_EQ(muzzles[1], "muzzle a");
}

TEST_F(SoldierFiringTest, AnAimedRoundFiresOnceAndWaitsForItsClip) {
    TargetEnemy();
    shooter->burstQueue = {0, 3};
    shooter->AimWeapon(true, true);
    shooter->SetActionQuietly(20);
    shooter->clipDone = false;
    std::int32_t n = 0;
    EXPECT_FALSE(shooter->FireWeapon(nullptr, &n, nullptr));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(shooter->burstQueue.front(), -1);
    Step(50);
    EXPECT_FALSE(shooter->FireWeapon(nullptr, &n, nullptr));
    EXPECT_EQ(n, 0) << "never a second round";
    EXPECT_EQ(shooter->burstQueue.front(), -1);
    shooter->clipDone = true;
    Step(50);
    EXPECT_TRUE(shooter->FireWeapon(nullptr, &n, nullptr));
    EXPECT_EQ(shooter->burstQueue, std::vector<std::int32_t>{3});
    EXPECT_EQ(shooter->state, 18) << "the next burst is aimed afresh";
    EXPECT_EQ(Rounds(*battle).size(), 1u);
}

TEST_F(SoldierFiringTest, AMortarIsNeverFiredHere) {
    TargetEnemy();
    gun->family = Weapon::kMortar;
    shooter->burstQueue = {1};
    shooter->SetActionQuietly(20);
    std::int32_t n = -1;
    EXPECT_TRUE(shooter->FireWeapon(nullptr, &n, nullptr));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(shooter->burstQueue.empty());
    EXPECT_EQ(shooter->fireTarget.target.kind, TargetRef::kNone);
    EXPECT_EQ(shooter->state, kIdleAction);
    EXPECT_TRUE(Rounds(*battle).empty());
}

TEST_F(SoldierFiringTest, EveryRoundLeavesTheMuzzleAlongTheLaunchLine) {
    TargetEnemy();
    gun->rate = 1200;
    shooter->burstQueue = {2};
    shooter->AimWeapon(true, true);
    const Vector3 launch = shooter->launchVector;
    const Vector3 muzzle = shooter->position + Vector3(0.5f, 0.0f, 1.4f);
    shooter->FireWeapon(nullptr, nullptr, nullptr);
    std::vector<Projectile*> rounds = Rounds(*battle);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0]->origin, muzzle);
    Vector3 expected = launch - muzzle;
    expected.Normalize();
    Vector3 flying = rounds[0]->velocity;
    EXPECT_NEAR(flying.Length(), 900.0f, 0.5f);
    flying.Normalize();
    EXPECT_NEAR(flying.x, expected.x, 1e-5f);
    EXPECT_NEAR(flying.y, expected.y, 1e-5f);
    EXPECT_NEAR(flying.z, expected.z, 1e-5f);
    EXPECT_TRUE(shooter->reAimFlag) << "recoil in an automatic burst";
    EXPECT_GT(shooter->aimOffset.z, 0.0f);
    // The weapon's launch: one round fewer, the shot's noise at the muzzle.
    EXPECT_EQ(gun->rounds, 99);
    ASSERT_EQ(battle->shotNoises.size(), 1u);
    EXPECT_EQ(battle->shotNoises[0].point, muzzle);
    EXPECT_EQ(battle->shotNoises[0].shooter.side, 0);
}

// His own steps: a target to his right, a queue of two bursts.
struct FiredRound {
    std::uint32_t time;
    Vector3 origin;
    Vector3 velocity;
    bool operator==(const FiredRound&) const = default;
};

std::vector<FiredRound> FightTwoBursts(SoldierFiringTest& t, std::vector<std::int32_t>* actions) {
    SeedRandom(4242);
    t.gun->rate = 600;
    t.gun->aimMs = 800;
    t.enemy->position = t.shooter->position + Vector3(0.0f, -150.0f, 0.0f);
    t.enemy->previousPosition = t.enemy->position;
    t.TargetEnemy();
    t.shooter->AimWeapon(true, true);
    t.shooter->turnDone = false;
    EXPECT_TRUE(t.shooter->TurnToAimPoint()) << "the enemy lies 90 degrees to his right";
    std::vector<FiredRound> fired;
    std::size_t seen = 0;
    for (int step = 0; step < 120; ++step) {
        t.Step(50);
        // His turn completes after 300 ms; he faces the enemy then.
        if (step == 6) {
            t.shooter->SetHeading(4.712389f);
            t.shooter->turnDone = true;
        }
        // His bursts are planned as he starts to aim after the turn; the
        // test's own queue is handed him then.
        if (step == 7) t.shooter->burstQueue = {3, 2};
        t.shooter->Tick(50);
        if (actions != nullptr && (actions->empty() || actions->back() != t.shooter->state)) {
            actions->push_back(t.shooter->state);
        }
        std::vector<Projectile*> rounds = Rounds(*t.battle);
        for (; seen < rounds.size(); ++seen) {
            fired.push_back({GameTimeNow(), rounds[seen]->origin, rounds[seen]->velocity});
        }
    }
    return fired;
}

TEST_F(SoldierFiringTest, ASoldierTurnsAimsAndFiresHisQueueRoundByRound) {
    std::vector<std::int32_t> actions;
    const std::uint32_t start = GameTimeNow();
    const std::vector<FiredRound> fired = FightTwoBursts(*this, &actions);
    // Turn (10), aim (18), burst (20), aim again (18), burst (20), idle.
    const std::vector<std::int32_t> expected = {10, 18, 20, 18, 20, kIdleAction};
    EXPECT_EQ(actions, expected);
    ASSERT_EQ(fired.size(), 5u);
    // The first round after the turn (350 ms) and the aim time (800 ms).
    EXPECT_GE(fired[0].time - start, 1150u);
    EXPECT_LE(fired[0].time - start, 1250u);
    // The burst's first round covers its first step; the rest follow the
    // time since the burst began, 100 ms apart.
    EXPECT_EQ(fired[1].time - fired[0].time, 200u);
    EXPECT_EQ(fired[2].time - fired[1].time, 100u);
    EXPECT_GE(fired[3].time - fired[2].time, 800u) << "the second burst is aimed again";
    for (const FiredRound& r : fired) {
        EXPECT_LT(r.velocity.y, -850.0f) << "toward the enemy";
        EXPECT_NEAR(r.origin.z, 1.4f, 1e-5f);
    }
    EXPECT_EQ(gun->rounds, 95);
    EXPECT_TRUE(shooter->burstQueue.empty());
}

TEST_F(SoldierFiringTest, TwiceFromOneSeedTheRoundsAreTheSame) {
    const std::vector<FiredRound> first = FightTwoBursts(*this, nullptr);
    TearDown();
    SetUp();
    const std::vector<FiredRound> second = FightTwoBursts(*this, nullptr);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

}  // namespace
