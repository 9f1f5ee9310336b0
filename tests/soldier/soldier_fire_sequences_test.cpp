// The fire sequences after the fire start: aimed fire plans its bursts
// afresh, the fire start of a man serving a vehicle position, and the
// trimming and clearing of the burst queue from outside.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Random.h"
#include "soldier/SoldierActions.h"
#include "support/FiringField.h"

namespace {

using SoldierFireSequenceTest = FiringField;

constexpr float kDegree = 0.017453292f;

TEST_F(SoldierFireSequenceTest, AimedFirePlansItsBurstsAfreshBeforeTheAim) {
    TargetEnemy();
    // The generator is reset before each of the two plannings, so both draw the same numbers and
    // the queues can be compared entry by entry.
    ResetRandom();
    shooter->PlanBursts();
    const std::vector<std::int32_t> planned = shooter->burstQueue;
    ASSERT_FALSE(planned.empty());
    // A queue of values that planning did not give, so a start that kept it would be noticed.
    shooter->burstQueue = {77, 77, 77, 77, 77, 77};
    ResetRandom();
    shooter->StartAimedFire(false);
    EXPECT_EQ(shooter->burstQueue, planned) << "a queue handed in is planned again";
    EXPECT_EQ(shooter->state, 18) << "the aiming wait";
}

TEST_F(SoldierFireSequenceTest, APositionsGunnerStartsOnlyOnTargetAndWithTheAmmunitionAtHand) {
    const TargetRef target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
    struct Case {
        const char* name;
        float degrees;  // where the enemy stands, positive to his left
        bool loaded;
        bool starts;
        bool noAmmunition;
    };
    const Case cases[] = {
        {"ahead", 0.0f, true, true, false},
        {"inside the aim arc", 30.0f, true, true, false},
        {"outside it", -60.0f, true, false, false},
        {"nothing loaded", 0.0f, false, false, true},
    };
    for (const Case& c : cases) {
        const float a = c.degrees * kDegree;
        // The enemy is put 200 m away at the case's angle, counted from the x axis towards
        // positive y. At 30 degrees the expected bearing is about 0.524 rad.
        enemy->position = shooter->position + Vector3(200.0f * std::cos(a), 200.0f * std::sin(a), 0.0f);
        gun->rounds = c.loaded ? 100 : 0;
        // His own target is emptied and his weapon choice set to 1, so the values checked
        // afterwards can only come from this call.
        shooter->fireTarget.target.kind = TargetRef::kNone;
        shooter->burstQueue.clear();
        shooter->weaponChoice = 1;
        float bearing = 99.0f;
        std::int32_t aimTime = -1;
        // Starts as the opposite of what is expected, so a call that never wrote it would fail.
        bool noAmmunition = !c.noAmmunition;
        gun->aimMs = 1700;
        const bool started = shooter->StartPositionFire(true, bearing, aimTime, noAmmunition, &target, 3, 0.625f);
        EXPECT_EQ(started, c.starts) << c.name;
        EXPECT_EQ(noAmmunition, c.noAmmunition) << c.name;
        // Target, ammunition, score and weapon are taken over even when the start is refused; only
        // the aim time and the bursts depend on success.
        EXPECT_EQ(shooter->fireTarget.target.GetCombatant(), enemy) << c.name << ": the target given is his";
        EXPECT_EQ(shooter->fireTarget.ammoType, 3) << c.name;
        EXPECT_FLOAT_EQ(shooter->fireTarget.score, 0.625f) << c.name;
        EXPECT_EQ(shooter->weaponChoice, 0) << c.name;
        if (c.starts) {
            EXPECT_EQ(aimTime, 1700) << c.name;
            EXPECT_FALSE(shooter->burstQueue.empty()) << c.name << ": bursts planned";
        } else {
            // A refused start leaves the caller's aim time at the -1 it was given.
            EXPECT_EQ(aimTime, -1) << c.name;
        }
        // The bearing is checked for a loaded gun only, including the refused case at -60 degrees.
        if (c.loaded) {
            EXPECT_NEAR(bearing, a, 0.05f) << c.name;
        }
    }
    // Without a target given he keeps his own.
    enemy->position = shooter->position + Vector3(200.0f, 0.0f, 0.0f);
    shooter->fireTarget.score = 0.25f;
    float bearing = 0.0f;
    std::int32_t aimTime = 0;
    bool noAmmunition = true;
    gun->rounds = 100;
    // The 7 and the 0.0 are ignored when no target comes with them: the ammunition stays at the 3
    // left by the loop and the score at 0.25.
    EXPECT_TRUE(shooter->StartPositionFire(false, bearing, aimTime, noAmmunition, nullptr, 7, 0.0f));
    EXPECT_FALSE(noAmmunition);
    EXPECT_EQ(shooter->fireTarget.ammoType, 3);
    EXPECT_FLOAT_EQ(shooter->fireTarget.score, 0.25f);
}

TEST_F(SoldierFireSequenceTest, TheQueueIsTrimmedToOneBurstAndTheTargetClearedWithoutBursts) {
    struct Case {
        std::vector<std::int32_t> queue;
        std::vector<std::int32_t> trimmed;
        bool targetKept;
    };
    // What counts is whether the queue has an entry, not its value: {0, 4, 4, 4} is cut to {0},
    // and that lone zero still keeps the target.
    const Case cases[] = {
        {{}, {}, false},
        {{5}, {5}, true},
        {{5, 3}, {5}, true},
        {{0, 4, 4, 4}, {0}, true},
    };
    for (const Case& c : cases) {
        // The target is set anew for each case because the empty queue clears it.
        TargetEnemy();
        shooter->burstQueue = c.queue;
        shooter->TrimBurstQueue();
        EXPECT_EQ(shooter->burstQueue, c.trimmed) << c.queue.size();
        shooter->ClearTargetIfNoBursts();
        EXPECT_EQ(shooter->fireTarget.target.kind != TargetRef::kNone, c.targetKept) << c.queue.size();
    }
}

}  // namespace
