// The fire start: the front arcs and their limits in float, the turn toward
// a target outside them, the start of aimed fire (a secondary weapon chosen
// becomes the primary), the aim time, and the aiming wait that ends in a
// burst or is abandoned when the target is lost from sight, unknown or a
// map location the fire order no longer asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/FireOrder.h"
#include "map/MapLocation.h"
#include "soldier/SoldierActions.h"
#include "support/FiringField.h"
#include "support/WalledMap.h"

namespace {

using SoldierFireStartTest = FiringField;

// Pi / 180 in float. The turn test uses it both to place the aim point and to state the expected
// angle, so the two agree well within its 1e-4 tolerance.
constexpr float kDegree = 0.017453292f;

// Both arcs are lopsided and closed: the limit itself counts as inside, and the very next float
// outward does not. The literals are therefore exact edges; adding or dropping digits in one moves
// it by more than the single float step tested here.
TEST(SoldierFireArcs, TheLimitsInFloatAreInsideTheArcs) {
    struct Case {
        // Radians from straight ahead, negative to the right and positive to the left.
        float limit;
        bool turnArc;
    };
    const Case cases[] = {
        {-0.34906584f, true},  // 20 degrees right
        {0.61086524f, true},   // 35 degrees left
        {-0.436332f, false},   // 25 degrees right
        {0.698132f, false},    // 40 degrees left
    };
    for (const Case& c : cases) {
        const auto inside = c.turnArc ? &Soldier::InsideTurnArc : &Soldier::InsideAimArc;
        // nextafter steps one representable float toward its second argument. An end of -1 or 1
        // lies beyond every limit in the table, so the step always leads away from zero.
        const float outward = std::nextafter(c.limit, c.limit < 0.0f ? -1.0f : 1.0f);
        const float inward = std::nextafter(c.limit, 0.0f);
        EXPECT_TRUE(inside(c.limit)) << c.limit;
        EXPECT_TRUE(inside(inward)) << c.limit;
        EXPECT_FALSE(inside(outward)) << c.limit;
    }
    EXPECT_FALSE(Soldier::InsideTurnArc(3.14159265f));
    EXPECT_FALSE(Soldier::InsideAimArc(-3.14159265f));
}

// Two thresholds are at work. TurnToAimPoint uses the narrow turn arc and NeedsTurnToAimPoint the
// wider aim arc, so 22 degrees right (-0.384) is past -0.349 and makes him turn, yet lies within
// -0.436 and does not demand it.
TEST_F(SoldierFireStartTest, HeTurnsTowardATargetOutsideHisFrontArc) {
    struct Case {
        const char* name;
        float degrees;  // positive to his left
        bool turns;
        bool needsTurn;
    };
    const Case cases[] = {
        {"ahead", 0.0f, false, false},
        {"30 degrees left", 30.0f, false, false},
        {"30 degrees right", -30.0f, true, true},
        {"22 degrees right", -22.0f, true, false},
        {"38 degrees left", 38.0f, true, false},
        {"behind", 180.0f, true, true},
    };
    for (const Case& c : cases) {
        // A row that turned him leaves him in action 10, and the rows without a turn expect to
        // find him idle.
        shooter->SetActionQuietly(kIdleAction);
        const float a = c.degrees * kDegree;
        shooter->launchVector = shooter->position + Vector3(100.0f * std::cos(a), 100.0f * std::sin(a), 0.0f);
        float angle = 0.0f;
        EXPECT_EQ(shooter->NeedsTurnToAimPoint(angle), c.needsTurn) << c.name;
        // Only the size is compared, because a target directly behind may come out as plus or
        // minus pi.
        EXPECT_NEAR(std::fabs(angle), std::fabs(c.degrees) * kDegree, 1e-4f) << c.name;
        EXPECT_EQ(shooter->TurnToAimPoint(), c.turns) << c.name;
        EXPECT_EQ(shooter->state, c.turns ? 10 : kIdleAction) << c.name;
        if (c.turns) {
            EXPECT_EQ(shooter->facePoint, shooter->launchVector) << c.name;
        }
    }
}

TEST_F(SoldierFireStartTest, AimedFireStartsTheAimingWaitWithTheAimTime) {
    TargetEnemy();
    shooter->burstQueue = {3};
    // An odd value, so that the timer's period can only have come from this weapon and not from
    // the one-second fallback.
    gun->aimMs = 1234;
    ASSERT_TRUE(shooter->StartFireAction(false));
    EXPECT_EQ(shooter->state, 18);
    EXPECT_EQ(shooter->actionTimer.period, 1234);
    EXPECT_EQ(shooter->motionCommand.type, 4) << "the aiming pose";
    EXPECT_EQ(shooter->motionCommand.value, 320);
}

TEST_F(SoldierFireStartTest, ASecondaryWeaponChosenBecomesThePrimary) {
    TargetEnemy();
    auto* pistol = new FiringTestGun;
    pistol->LoadAmmo(3, 10);
    shooter->IssueItemWeapon(pistol);
    // The swap below is only meaningful if the pistol went into the second slot and left the first
    // weapon where it was.
    ASSERT_EQ(shooter->weapons[1], pistol);
    shooter->weaponChoice = 1;
    ASSERT_TRUE(shooter->StartFireAction(false));
    // The slots are exchanged, not overwritten, and the choice returns to 0 so that it still
    // points at the pistol.
    EXPECT_EQ(shooter->weapons[0], pistol);
    EXPECT_EQ(shooter->weapons[1], gun);
    EXPECT_EQ(shooter->weaponChoice, 0);
    EXPECT_EQ(shooter->fireTarget.target.kind, TargetRef::kSoldier) << "the target kept";
}

TEST_F(SoldierFireStartTest, NothingStartsAndTheTargetGoesWhenNoWeaponCanFire) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to plain function pointers; the fixture has
        // to be handed to them as an argument.
        void (*set)(SoldierFireStartTest&);
    };
    const Case cases[] = {
        {"an empty weapon", [](SoldierFireStartTest& t) { t.gun->rounds = 0; }},
        {"no secondary", [](SoldierFireStartTest& t) { t.shooter->weaponChoice = 1; }},
        {"a grenade choice without a throw", [](SoldierFireStartTest& t) { t.shooter->weaponChoice = 2; }},
    };
    for (const Case& c : cases) {
        // Each failed start clears the target, so it is set again for every row; the rounds are
        // refilled to undo the first row.
        TargetEnemy();
        gun->rounds = 100;
        c.set(*this);
        EXPECT_FALSE(shooter->StartFireAction(false)) << c.name;
        EXPECT_EQ(shooter->fireTarget.target.kind, TargetRef::kNone) << c.name;
    }
    EXPECT_FALSE(shooter->StartFireAction(false)) << "no target";
}

TEST_F(SoldierFireStartTest, TheAimTimeWithoutAPrimaryIsOneSecond) {
    TargetEnemy();
    gun->aimMs = 2222;
    EXPECT_EQ(shooter->AimTime(), 2222);
    shooter->ReleaseWeapon(gun);
    EXPECT_EQ(shooter->AimTime(), 1000);
}

TEST_F(SoldierFireStartTest, TheAimEndsInABurstWhileTheTargetIsKnown) {
    TargetEnemy();
    // An entry of 0 asks for one aimed round, which is why the single-shot clip is expected below.
    shooter->burstQueue = {0};
    shooter->AimWeapon(true, true);
    shooter->StartAiming(true);
    ASSERT_EQ(shooter->state, 18);
    Step(500);
    EXPECT_TRUE(shooter->UpdateAiming());
    EXPECT_EQ(shooter->state, 18) << "still aiming";
    // 1500 ms have now passed since the aim began, where 500 ms were too few.
    Step(1000);
    EXPECT_TRUE(shooter->UpdateAiming());
    EXPECT_EQ(shooter->state, 20);
    EXPECT_EQ(shooter->motionCommand.first, 1) << "the single-shot clip for an aimed round";
    EXPECT_EQ(shooter->lastShotTime, GameTimeNow());
    // Unknown to his team, the aim is given up.
    shooter->StartAiming(false);
    // The target itself stays set; only his team's knowledge of it goes. The 2000 ms step is
    // longer than the wait that was enough above, so the aim does not fail for want of time.
    team->sighted.erase(enemy);
    Step(2000);
    EXPECT_FALSE(shooter->UpdateAiming());
    shooter->fireTarget.target.kind = TargetRef::kNone;
    EXPECT_FALSE(shooter->UpdateAiming());
}

// The argument is the aim time left in milliseconds. A dropped order counts at 2000 and again at
// 0, but not from 1 to 1000: a man in his last second finishes aiming, and the check applies once
// more when the aim is complete.
TEST_F(SoldierFireStartTest, AnAreaTargetTheFireOrderDroppedIsGivenUpExceptInTheLastSecond) {
    shooter->fireTarget.target.kind = TargetRef::kLocation;
    shooter->fireTarget.target.locationIndex = 7;
    team->fireOrder.type = FireOrder::kTargetLocation;
    team->fireOrder.location = 7;
    EXPECT_FALSE(shooter->AreaTargetStale(2000)) << "still ordered";
    team->fireOrder.location = 8;
    EXPECT_TRUE(shooter->AreaTargetStale(2000));
    EXPECT_TRUE(shooter->AreaTargetStale(0)) << "aim complete";
    EXPECT_FALSE(shooter->AreaTargetStale(1000)) << "the last second";
    EXPECT_FALSE(shooter->AreaTargetStale(1));
    // Each kind of map target has its own matching order: kLocation goes with kTargetLocation,
    // kLocationInSight with kAreaFire. At the end the location number still matches and the order
    // type alone makes the target stale.
    shooter->fireTarget.target.kind = TargetRef::kLocationInSight;
    team->fireOrder.type = FireOrder::kAreaFire;
    team->fireOrder.location = 7;
    EXPECT_FALSE(shooter->AreaTargetStale(2000));
    team->fireOrder.type = FireOrder::kTargetLocation;
    EXPECT_TRUE(shooter->AreaTargetStale(2000)) << "kind 4 wants area fire";
}

// Behind a stone wall a prone rifleman sees nothing of a prone enemy.
TEST(SoldierAimingSight, TheAimIsGivenUpWhenTheTargetIsOutOfSight) {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    ClearIdRegistries();
    {
        // The inner scope destroys the map before the global pointer and the id registries are
        // cleared below.
        WalledMap m({4});
        m.battle.SetWorldMode(2);
        environment.SetGameTime(10000);
        auto* team = new FiringTestTeam;
        team->SetActive(true);
        auto* shooter = new FiringTestSoldier;
        shooter->position = Vector3(1.0f, 4.0f, 0.0f);
        shooter->posture = 2;
        shooter->SetActive(true);
        shooter->JoinTeam(team, true);
        auto* enemy = new Soldier;
        enemy->side = 1;
        enemy->posture = 2;
        enemy->position = Vector3(7.0f, 4.0f, 0.0f);
        enemy->SetActive(true);
        // Entered as sighted by hand, so that the aim cannot fail because the enemy is unknown;
        // the blocked line of sight is what remains.
        team->sighted.insert(enemy);
        auto* gun = new FiringTestGun;
        gun->LoadAmmo(3, 30);
        shooter->IssueItemWeapon(gun);
        shooter->fireTarget.target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
        shooter->burstQueue = {3};
        shooter->StartAiming(false);
        environment.SetGameTime(12000);
        EXPECT_FALSE(shooter->UpdateAiming());
        // Standing up he sees over it.
        shooter->posture = 0;
        // The abandoned aim is started afresh at 12000 and checked at 14000, the same two seconds
        // as before, so his posture makes the difference.
        shooter->StartAiming(false);
        environment.SetGameTime(14000);
        EXPECT_TRUE(shooter->UpdateAiming());
        EXPECT_EQ(shooter->state, 20);
    }
    gBattle = nullptr;
    ClearIdRegistries();
}

}  // namespace
