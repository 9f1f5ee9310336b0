// An idle soldier's behaviour: when he thinks (his think timer, off the
// battle stage one step in twenty, half the thoughts of a wounded man), the
// ammunition carrier by his gunner, counted fire and hiding, the target he
// takes from his fire decision, a handed, guessed or remembered location,
// the turn to his unit's order facing, the weapon check, the storey floor,
// his chatter and posture check, and the timers of thinking and cowering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/TargetRef.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/FireChoice.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleTest.h"
#include "support/HouseOnSmallMap.h"
#include "support/TestWeapon.h"
#include "turns/EventKinds.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Mortar.h"
#include "vehicle/WeaponMount.h"
#include "vehicle/WarheadTypes.h"

namespace {

// Headings here are in radians, so degree limits are multiplied by this factor: 20 degrees becomes
// about 0.349.
constexpr float kDegree = 0.017453292f;
constexpr std::int32_t kRifleRow = 3;
constexpr std::int32_t kSmokeGrenade = 7;
// The three action numbers are compared with the man's state after a thought. They are plain
// integers, so a renumbering of the actions would fail these tests without a compile error.
constexpr std::int32_t kDuckAction = 3;
constexpr std::int32_t kTurnAction = 11;
constexpr std::int32_t kBlindThrowAction = 36;

// The next n uniform draws, the generator left where it was.
std::vector<float> PeekUniforms(std::int32_t n) {
    // Because the state is put back after the draws, the code under test draws these same values
    // again: its first uniform draw is out[0], its second out[1].
    const std::uint32_t state = RandomState();
    std::vector<float> out;
    for (std::int32_t i = 0; i < n; ++i) out.push_back(RandomUniform());
    SetRandomState(state);
    return out;
}

// A seed whose uniform draws pass the test.
template <typename Test>
void SeedWhere(Test test) {
    // Seeds are tried in order, so the choice is the same on each run. On success the generator
    // still stands at the start of the accepted seed, as the peek puts it back. The test may look
    // at u[0] to u[3] and no further.
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
        SeedRandom(seed);
        if (test(PeekUniforms(4))) return;
    }
    // FAIL can stand only in a function that returns void, so the helper leaves its result in the
    // generator instead of returning a seed. It ends this helper, not the test that called it.
    FAIL() << "no seed found";
}

// The first ammunition row of smoke or illumination.
std::int32_t SmokeRow() {
    // The search starts at row 1 because 0 is the answer for no such row. The location test
    // asserts against 0 before it relies on the smoke.
    for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
        if (IsSmokeOrIllumination(WarheadTypeAt(AmmoTypeAt(row).warhead))) return row;
    }
    return 0;
}

// A team whose suppression the test sets, and whose gathered ammunition
// for any weapon holds smoke when asked.
struct IdleTeam : Team {
    // Read through GetSuppression by the chatter and cowering tests. At its default of 0 a man
    // does not cower.
    float suppression = 0.0f;
    bool smokeRounds = false;
    float GetSuppression() override { return suppression; }
    void GatherAmmunition(bool includeLoaded, bool fromCasualties, const Weapon& weapon,
                          AmmoStock& stock) const override {
        Team::GatherAmmunition(includeLoaded, fromCasualties, weapon, stock);
        // The four rounds are added after the base class has gathered, so whatever the team really
        // holds stays in the stock beside them.
        if (smokeRounds) stock.Add(SmokeRow(), 4);
    }
};

// A gun whose readiness, team use and rating the test sets.
struct IdleGun : TestWeapon {
    bool teamWeapon = false;
    // The weapon check test leaves its primary at this 200 and gives the secondary 300 or 100 to
    // rate it above or below.
    std::int32_t sortValue = 200;
    bool IsTeamWeapon() const override { return teamWeapon; }
    std::int32_t SortValue() const override { return sortValue; }
};

// A soldier whose fire decision answers as the test says and who reports
// the targets he is handed, the fire he starts and the reloads asked of him.
struct IdleSoldier : Soldier {
    // What the overridden decision returns: 0 finds nothing, 1 finds a target that needs a better
    // spot first, and 2 finds one he can engage from where he is.
    std::int32_t decision = 0;
    FireChoice answer;
    // One entry for each call of the fire decision. Its size therefore counts the thoughts that
    // got as far as a target search, and its values show which kind of fire was asked for.
    std::vector<std::int32_t> shotKinds;
    bool takesAssigned = false;
    struct Assigned {
        TargetRef target;
        bool smallArmsOnly;
        bool areaFire;
    };
    std::vector<Assigned> assigned;
    std::int32_t fireStarts = 0;
    bool reloadStarts = false;
    std::vector<const Weapon*> reloadsOf;

    std::int32_t FireDecision(const TargetRef* /*requested*/, std::int32_t shotKind, bool /*lightWeapon*/,
                              FireChoice* out, float /*facing*/, float /*tolerance*/) override {
        shotKinds.push_back(shotKind);
        // The out parameter is left untouched when the decision is 0, so a caller that reads it
        // then sees its own earlier contents and not the prepared answer.
        if (decision != 0) *out = answer;
        return decision;
    }
    bool TakeAssignedTarget(const TargetRef& target, bool smallArmsOnly, bool areaFire) override {
        // The offer is recorded before the answer, so a refused target shows up in the list as
        // well. The soldier's own target changes only when takesAssigned is set.
        assigned.push_back({target, smallArmsOnly, areaFire});
        if (takesAssigned) fireTarget.target = target;
        return takesAssigned;
    }
    bool StartFireAction(bool /*hurried*/) override {
        // Reports success without starting an action. The man's state thus stays as it was, and a
        // test reads the counter to see that fire was started.
        ++fireStarts;
        return true;
    }
    bool StartReload() override {
        // The weapon in hand at the moment of the call is noted, so a reload tried during a swap
        // that is later undone still counts.
        reloadsOf.push_back(weapons[0]);
        return reloadStarts;
    }
};

// A row of the stage; on the battle stage one that computes action (its
// events are recorded) with the world running.
std::int32_t StageRow(std::int32_t stage) {
    // The first fitting row wins. Stage 0 must also be an action phase with world mode 2; for
    // other stages the stage number alone decides. The result is -1 when no row fits.
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        const BattlePhase& row = kBattlePhases[i];
        if (row.stage == stage && (stage != 0 || (row.isActionPhase != 0 && row.worldMode == 2))) return i;
    }
    return -1;
}

// A 64 m map with a house at 39.5 .. 47.5 m, a running battle on its
// battle stage, the idle man's team and an enemy team of one.
struct IdleField : BattleTest {
    HouseOnSmallMap made;
    IdleTeam* team = nullptr;
    IdleTeam* enemyTeam = nullptr;
    IdleSoldier* man = nullptr;
    Soldier* enemy = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        made = MakeHouseOnSmallMap(*battle);
        ASSERT_NE(made.house, nullptr);
        battle->ResetLosCache();
        // The row is set before the world mode, so that mode 2 holds afterwards whatever mode the
        // row itself names.
        battle->SetPhaseRow(StageRow(0));
        battle->SetWorldMode(2);
        // Game time stands at 100000 ms, and the tests set lastShotTime by subtracting from this
        // number. If it changes here, the literals in those tests must change too.
        environment.SetGameTime(100000);
        environment.RestartFrameClock(50);
        team = new IdleTeam;
        team->identity.side = 0;
        team->SetActive(true);
        enemyTeam = new IdleTeam;
        enemyTeam->identity.side = 1;
        enemyTeam->SetActive(true);
        // The man stands at x 12 and the enemy at x 60 on the same y, 48 m apart and both clear of
        // the house.
        man = AddMan(*team, {12.0f, 12.0f, 0.0f});
        man->experience = 3;
        enemy = new Soldier;
        enemy->side = 1;
        enemy->position = Vector3(60.0f, 12.0f, 0.0f);
        enemy->SetActive(true);
        enemy->SetActionQuietly(kIdleAction);
        enemy->JoinTeam(enemyTeam, true);
    }
    void TearDown() override {
        // The global map pointer is cleared before the base class tears down the battle, so the
        // teardown does not run with it set.
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    IdleSoldier* AddMan(Team& into, const Vector3& at) {
        auto* s = new IdleSoldier;
        s->side = into.identity.side;
        s->position = at;
        s->SetHeading(0.0f);
        s->SetActive(true);
        s->SetActionQuietly(kIdleAction);
        s->JoinTeam(&into, true);
        // The four timers get a period of a million milliseconds, so none of them comes due by
        // itself at the fixed game time. A test that wants one to fire passes it to Due.
        s->thinkTimer.Start(1000000);
        s->postureCheckTimer.Start(1000000);
        s->positionCheckTimer.Start(1000000);
        s->weaponCheckTimer.Start(1000000);
        return s;
    }
    static void Due(GameTimer& timer) {
        // Start gives the timer a valid period first; then its due time is pulled back to the
        // present. In the other order Start would push the due time away again.
        timer.Start(1000);
        timer.due = static_cast<std::int32_t>(GameTimeNow());
    }
    IdleGun* Arm(Soldier& s, std::int32_t rounds) {
        auto* gun = new IdleGun;
        // With 0 rounds the gun is handed over without any loading, which is how a test gets a man
        // whose weapon is empty.
        if (rounds > 0) gun->LoadAmmo(kRifleRow, rounds);
        s.IssueItemWeapon(gun);
        return gun;
    }
    // One thought on a due think timer.
    void Think() {
        // The timer is made due afresh on each call, so a loop of Think gives him one chance to
        // think per pass, whatever the last thought did to the timer.
        Due(man->thinkTimer);
        man->IdleThink();
    }
};

TEST_F(IdleField, OffTheBattleStageAnIdleManThinksOnAboutOneStepInTwenty) {
    for (const std::int32_t stage : {0, 1}) {
        SCOPED_TRACE(stage);
        battle->SetPhaseRow(StageRow(stage));
        // Set after the row, so that both passes run with the same world mode and differ in their
        // stage alone.
        battle->SetWorldMode(2);
        man->shotKinds.clear();
        // At one step in twenty, 2000 steps give 100 thoughts on average with a spread of about
        // 10. The bounds of 60 and 140 lie some four spreads out, so chance hardly ever breaks
        // them.
        for (std::int32_t step = 0; step < 2000; ++step) {
            // Restarted before each step so that the timer cannot be what lets him think; a
            // thought counted here comes from the random draw.
            man->thinkTimer.Start(1000000);
            man->IdleThink();
        }
        const auto thoughts = static_cast<std::int32_t>(man->shotKinds.size());
        if (stage == 0) {
            EXPECT_EQ(thoughts, 0) << "in battle only his think timer lets him think";
        } else {
            EXPECT_GT(thoughts, 60);
            EXPECT_LT(thoughts, 140);
        }
    }
}

TEST_F(IdleField, AWoundedManSkipsAboutHalfHisThoughts) {
    for (const std::int32_t wound : {0, 1}) {
        man->woundLevel = wound;
        man->shotKinds.clear();
        // Half of 1000 is 500 with a spread of about 16, which puts the bounds of 430 and 570 more
        // than four spreads away.
        for (std::int32_t i = 0; i < 1000; ++i) Think();
        const auto thoughts = static_cast<std::int32_t>(man->shotKinds.size());
        if (wound == 0) {
            EXPECT_EQ(thoughts, 1000);
        } else {
            EXPECT_GT(thoughts, 430);
            EXPECT_LT(thoughts, 570);
        }
    }
}

TEST_F(IdleField, ALoaderLeavesAGunnerWithNothingToFireAndThinksOnAtOnce) {
    IdleSoldier* gunner = AddMan(*team, {12.0f, 12.0f, 0.0f});
    // A team weapon without a round: the gunner has nothing to fire, so there is nothing for a
    // loader to do beside him.
    IdleGun* weapon = Arm(*gunner, 0);
    weapon->teamWeapon = true;
    man->followedSoldier = gunner;
    // Cleared beforehand, so that finding it true afterwards proves that the thought itself asked
    // for the rebuild.
    man->motionCommandRebuild = false;
    Think();
    EXPECT_EQ(man->followedSoldier, nullptr);
    EXPECT_TRUE(man->motionCommandRebuild) << "his animation set follows again";
    EXPECT_EQ(man->shotKinds.size(), 1u) << "the same thought goes on to a target";

    // A gunner with rounds keeps him: no target search of his own.
    weapon->LoadAmmo(kRifleRow, 5);
    // Followed again by hand, since the thought before let go of the gunner. What differs now is
    // the five rounds in the gun.
    man->followedSoldier = gunner;
    man->shotKinds.clear();
    Think();
    EXPECT_EQ(man->followedSoldier, gunner);
    EXPECT_TRUE(man->shotKinds.empty());
}

TEST_F(IdleField, TheCarrierStaysWithin5CmAndADegreeOfTheGunnersMuzzleSpot) {
    struct Case {
        const char* name;
        float offset;   // metres east of the spot
        float degrees;  // his heading off the spot's direction
        bool walks;
        bool turns;
    };
    // Each tolerance is tried from both sides: 4 cm and 0.9 degrees are accepted together, 6 cm
    // alone makes him walk, and 1.2 degrees alone makes him turn.
    const Case cases[] = {
        {"on the spot", 0.04f, 0.9f, false, false},
        {"beyond 5 cm", 0.06f, 0.0f, true, false},
        {"turned away", 0.0f, 1.2f, false, true},
    };
    IdleSoldier* gunner = AddMan(*team, {12.0f, 12.0f, 0.0f});
    gunner->SetHeading(0.5f);
    Arm(*gunner, 5)->teamWeapon = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left him turning or with a path, and either would spoil what is
        // read after the next thought.
        man->SetActionQuietly(kIdleAction);
        man->pathPoints.clear();
        // For this gun the spot is the gunner's own position and the wanted direction is the
        // gunner's heading of 0.5, so the offsets are measured from those.
        man->position = gunner->position + Vector3(c.offset, 0.0f, 0.0f);
        man->SetHeading(0.5f + c.degrees * kDegree);
        man->followedSoldier = gunner;
        Think();
        EXPECT_EQ(!man->pathPoints.empty(), c.walks);
        // The walk ends on the spot itself, not at the edge of the 5 cm tolerance.
        if (c.walks) EXPECT_NEAR(man->pathPoints.back().point.x, gunner->position.x, 1e-4f);
        EXPECT_EQ(man->state == kTurnAction, c.turns) << man->state;
        if (!c.walks && !c.turns) EXPECT_EQ(man->state, kIdleAction);
    }
}

TEST_F(IdleField, CountedFireThrowsASpecialGrenadeOrFallsBackToFireAtWill) {
    team->target.kind = TargetRef::kCountedFire;
    // He has no special grenade yet, so the counted fire order cannot be carried out, and the
    // decision is asked for fire at will in its place.
    Think();
    ASSERT_EQ(man->shotKinds.size(), 1u);
    EXPECT_EQ(man->shotKinds[0], TargetRef::kFireAtWill) << "no special grenade";
    EXPECT_EQ(man->state, kIdleAction);

    man->AddGrenade(new ExplosiveItem(kSmokeGrenade));
    // Makes sure the item went among the special grenades. Otherwise the thought below would
    // merely repeat the fallback already checked.
    ASSERT_EQ(man->specialGrenades.size(), 1u);
    man->shotKinds.clear();
    Think();
    EXPECT_TRUE(man->shotKinds.empty()) << "counted fire needs no decision";
    EXPECT_EQ(man->fireTarget.target.kind, TargetRef::kCountedFire);
    EXPECT_EQ(man->weaponChoice, FireChoice::kGrenade);
    EXPECT_EQ(man->state, kBlindThrowAction);
}

TEST_F(IdleField, AHidingUnitDucksItsIdleMenWithTheCowerTimer) {
    team->target.kind = TargetRef::kFireAtWill;
    // He lies in posture 2 from the start, so the duck below can be told from a posture change:
    // the state moves to the duck action while the posture stays 2.
    man->posture = 2;
    Think();
    ASSERT_EQ(man->shotKinds.size(), 1u);
    EXPECT_EQ(man->shotKinds[0], TargetRef::kFireAtWill);
    EXPECT_EQ(man->state, kIdleAction) << "not hiding: no duck";

    team->SetHide(true);
    man->shotKinds.clear();
    Think();
    ASSERT_EQ(man->shotKinds.size(), 1u);
    EXPECT_EQ(man->shotKinds[0], TargetRef::kNone) << "fire at will becomes no target";
    EXPECT_EQ(man->state, kDuckAction);
    EXPECT_EQ(man->posture, 2);
    // The hide toggle is the hiding answer: the cower period scattered by
    // RandomFactor(0.5).
    const float period = ExperienceValue(3, 1);
    // The scatter lies between a division and a multiplication by 1.5. A period of 3000, for
    // example, may come out from 2000 to 4500. The 1 taken off leaves room for the cut to whole
    // milliseconds.
    EXPECT_GE(man->actionTimer.period, static_cast<std::int32_t>(period / 1.5f) - 1);
    EXPECT_LE(man->actionTimer.period, static_cast<std::int32_t>(period * 1.5f));
}

TEST_F(IdleField, ADecisionInLineOfFireEngagesOneOutOfLineSeeksASpotAndNoneDoesNothing) {
    man->answer.valid = true;
    man->answer.target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
    man->answer.ammunition = kRifleRow;
    man->answer.score = 0.8f;
    man->answer.weapon = FireChoice::kPrimary;
    team->SetHide(false);
    // Set directly after hiding was switched off, so the toggle is known to be true before he
    // engages and its clearing can be seen.
    team->hideToggle = true;

    man->decision = 2;
    // The return value tells whether he set off for another spot, not whether he found a target.
    // It is false here although he opens fire, and true for decision 1 below.
    EXPECT_FALSE(man->AcquireTarget(false, false));
    EXPECT_EQ(man->fireStarts, 1);
    EXPECT_EQ(man->fireTarget.target.object, enemy);
    EXPECT_EQ(man->fireTarget.ammoType, kRifleRow);
    EXPECT_FALSE(team->hideToggle) << "engaging ends hiding";

    // The target from the engagement is taken away, so that a target found after the next call
    // could only have come from that call.
    man->fireTarget.target = TargetRef{};
    man->decision = 0;
    EXPECT_FALSE(man->AcquireTarget(false, false));
    EXPECT_EQ(man->fireStarts, 1);
    EXPECT_EQ(man->fireTarget.target.kind, TargetRef::kNone);
    EXPECT_TRUE(man->pathPoints.empty());

    // The enemy is found but out of the line of fire: he gets a path of one point, and the count
    // of fire starts stays at 1.
    man->decision = 1;
    EXPECT_TRUE(man->AcquireTarget(false, false)) << "a spot of his location sees the enemy in the open";
    EXPECT_EQ(man->fireStarts, 1);
    EXPECT_EQ(man->pathPoints.size(), 1u);
}

TEST_F(IdleField, MapLocationTargetsAreTakenAsAssignedTargets) {
    struct Case {
        const char* name;
        std::int32_t kind;
        bool smoke;
        bool assigned;
        bool areaFire;
    };
    const Case cases[] = {
        {"a location", TargetRef::kLocation, false, true, false},
        {"a location in sight with smoke", TargetRef::kLocationInSight, true, true, true},
        {"a location in sight without smoke", TargetRef::kLocationInSight, false, false, false},
    };
    // SmokeRow answers 0 when the table has no such ammunition, and the case with smoke would then
    // rest on a row that is not smoke.
    ASSERT_NE(SmokeRow(), 0);
    Arm(*man, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        man->assigned.clear();
        man->shotKinds.clear();
        man->fireTarget.target = TargetRef{};
        team->smokeRounds = c.smoke;
        team->target = TargetRef{};
        team->target.kind = c.kind;
        team->target.locationIndex = 5;
        // The decision stays at 0 throughout, so a location target can reach him only by way of
        // TakeAssignedTarget, which accepts it here.
        man->takesAssigned = true;
        man->AcquireTarget(false, false);
        ASSERT_EQ(man->shotKinds.size(), 1u);
        // The decision is asked first with the location's own kind. A location in sight without
        // smoke is asked for as fire at will instead, and no assigned target follows.
        EXPECT_EQ(man->shotKinds[0], c.assigned ? c.kind : TargetRef::kFireAtWill);
        ASSERT_EQ(man->assigned.size(), c.assigned ? 1u : 0u);
        if (!c.assigned) continue;
        EXPECT_EQ(man->assigned[0].target.locationIndex, 5);
        EXPECT_EQ(man->assigned[0].areaFire, c.areaFire);
        EXPECT_FALSE(man->assigned[0].smallArmsOnly);
    }
}

TEST_F(IdleField, HisLastTargetIsGuessedAtWithin30SecondsGiveOrTake10) {
    // The first draw is the window's, the second the guess at a location
    // of open ground (chance 0.1 there).
    SeedWhere([](const std::vector<float>& u) { return u[1] < 0.05f; });
    // The state is kept so that each case starts from the same draws, and therefore from the same
    // window.
    const std::uint32_t seeded = RandomState();
    const std::vector<float> u = PeekUniforms(1);
    // The first draw becomes a shift of -10000 to 10000 ms. A draw of 0.75 gives 15000 after the
    // cut, so a shift of 5000 and a window of 35000 ms.
    const std::int32_t j = static_cast<std::int32_t>(u[0] * 20001.0f) - 10000;
    team->target.kind = TargetRef::kFireAtWill;
    man->lastTargetSoldier = enemy;
    team->knownContacts.insert(enemy, ContactMemory{enemy->position, 5000});
    struct Case {
        std::int64_t since;
        bool guessed;
    };
    // The last millisecond that still counts. The window can be 20000 ms at the shortest and 40000
    // at the longest, so 19000 is inside and 41000 outside for any draw, while edge and edge + 1
    // show that the limit itself is included.
    const std::int64_t edge = 30000 + j;
    const Case cases[] = {{19000, true}, {edge, true}, {edge + 1, false}, {41000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since);
        SetRandomState(seeded);
        man->assigned.clear();
        man->lastShotTime = static_cast<std::uint32_t>(100000 - c.since);
        man->AcquireTarget(false, false);
        ASSERT_EQ(man->assigned.size(), c.guessed ? 1u : 0u);
        if (!c.guessed) continue;
        EXPECT_EQ(man->assigned[0].target.kind, TargetRef::kLocation);
        EXPECT_EQ(man->assigned[0].target.locationIndex,
                  static_cast<std::int32_t>(gBattleMap->LocationAt(enemy->position)->index));
        EXPECT_TRUE(man->assigned[0].smallArmsOnly);
    }
    // A last target his unit sees now is no guess.
    team->sighted.insert(enemy);
    SetRandomState(seeded);
    man->assigned.clear();
    // One second is well inside the window and the draws are the lucky ones again, so the sighting
    // is what holds the guess back.
    man->lastShotTime = 100000 - 1000;
    man->AcquireTarget(false, false);
    EXPECT_TRUE(man->assigned.empty());
}

TEST_F(IdleField, AGuessAtAnUnknownTargetUnitNeedsItsFireOrderPointAndTheConcealmentDraw) {
    team->target = TargetRef{};
    team->target.kind = TargetRef::kUnit;
    team->target.unit = enemyTeam;
    // Where his team last saw a man of it.
    team->knownContacts.insert(enemy, ContactMemory{enemy->position, 5000});
    Vector3 point;
    // The guess is aimed at this point, and the point comes from the contact remembered above.
    // Without one there would be no location to compare with.
    ASSERT_TRUE(team->GetFireOrderPointFor(enemyTeam, point));
    const MapLocation* location = gBattleMap->LocationAt(point);
    ASSERT_NE(location, nullptr);
    // Better concealment makes a guess likelier: a concealment of 0.4 gives 0.5 * 0.4 + 0.1 = 0.3.
    const float chance = 0.5f * location->Concealment() + 0.1f;
    for (const bool lucky : {true, false}) {
        SCOPED_TRACE(lucky);
        // Here the guess takes the first draw, because a target unit has no time window to draw
        // for. The comparison is strict, so a draw equal to the chance fails.
        SeedWhere([&](const std::vector<float>& u) { return lucky ? u[0] < chance : u[0] >= chance; });
        man->assigned.clear();
        man->AcquireTarget(false, false);
        ASSERT_EQ(man->assigned.size(), lucky ? 1u : 0u);
        if (!lucky) continue;
        EXPECT_EQ(man->assigned[0].target.kind, TargetRef::kLocation);
        EXPECT_EQ(man->assigned[0].target.locationIndex, static_cast<std::int32_t>(location->index));
    }
    // A unit his own knows a member of is not guessed at.
    team->sighted.insert(enemy);
    // Seeded for a lucky draw, so that only the sighted enemy can explain why no guess is made.
    SeedWhere([&](const std::vector<float>& u) { return u[0] < chance; });
    man->assigned.clear();
    man->AcquireTarget(false, false);
    EXPECT_TRUE(man->assigned.empty());
}

TEST_F(IdleField, HeTurnsToTheOrderFacingBeyond20DegreesAndLandsWithin8) {
    // Off the map he has no location, so his spot is where he stands and
    // he turns there.
    BattleMap* map = gBattleMap;
    gBattleMap = nullptr;
    // The battle holds a map pointer of its own beside the global one. Both are cleared here, and
    // both are put back before the walk is tested.
    battle->map = nullptr;
    team->fireOrder.type = FireOrder::kFace;
    team->fireOrder.heading = 1.0f;
    for (const float off : {19.5f, -19.5f, 20.5f, -25.0f, 120.0f}) {
        SCOPED_TRACE(off);
        man->SetActionQuietly(kIdleAction);
        man->pathPoints.clear();
        // His heading is set off degrees short of the ordered 1.0. At 19.5 on either side he stays
        // and is ready; from 20.5 he turns and is not.
        man->SetHeading(1.0f - off * kDegree);
        man->motionCommand = SoldierMotionCommand{};
        const bool turns = std::fabs(off) > 20.0f;
        EXPECT_EQ(man->FaceOrderDirection(), turns);
        EXPECT_EQ(man->readyFlag, !turns);
        EXPECT_TRUE(man->pathPoints.empty());
        if (!turns) {
            EXPECT_EQ(man->state, kIdleAction);
            continue;
        }
        EXPECT_EQ(man->state, kTurnAction);
        // The turn's angle travels in an integer field of the motion command and is read back as a
        // float. Added to his heading, less the ordered 1.0, it gives the error left after the
        // turn. For 120 degrees the angle must lie between 112 and 128.
        float landed = man->Heading(true) + SoldierMotionCommand::AsFloat(man->motionCommand.second) - 1.0f;
        // Brings the difference back around zero, so that an error of nearly a full circle is not
        // taken for a large one.
        WrapAnglePi(landed);
        EXPECT_LE(std::fabs(landed), 8.0f * kDegree + 1e-4f);
    }
    // On the map his team's spot for him lies elsewhere: he walks to it.
    gBattleMap = map;
    // With the map back he has a location, so the same order now sends him along a path instead of
    // turning him on the spot.
    battle->map = map;
    man->SetActionQuietly(kIdleAction);
    man->SetHeading(0.0f);
    EXPECT_TRUE(man->FaceOrderDirection());
    EXPECT_EQ(man->pathPoints.size(), 1u);
    // Without a facing nothing happens and his ready flag stays.
    team->fireOrder = FireOrder{};
    man->readyFlag = false;
    EXPECT_FALSE(man->FaceOrderDirection());
    EXPECT_FALSE(man->readyFlag);
}

TEST_F(IdleField, TheWeaponCheckSwapsToTheBetterOrLoadableWeaponAndUndoesAFruitlessSwap) {
    struct Case {
        const char* name;
        std::int32_t primaryRounds;
        std::int32_t secondaryRounds;  // -1 no secondary
        std::int32_t secondaryValue;
        bool reloadStarts;
        bool swapped;
        std::int32_t reloads;
    };
    // The reload count includes attempts that fail. In the second case the empty primary is tried
    // once before the loaded secondary takes its place. In the sixth the secondary is taken up,
    // cannot be loaded and goes back, which leaves the weapons as they were but one reload on
    // record.
    const Case cases[] = {
        {"an empty primary reloads", 0, 10, 200, true, false, 1},
        {"an empty primary without rounds gives way to a loaded secondary", 0, 10, 100, false, true, 1},
        {"a loaded secondary that rates higher", 10, 10, 300, false, true, 0},
        {"a loaded secondary that rates lower", 10, 10, 100, false, false, 0},
        {"an empty secondary is taken up to be loaded", 10, 0, 100, true, true, 1},
        {"an empty secondary with nothing to load goes back", 10, 0, 100, false, false, 1},
        {"alone with a loaded primary", 10, -1, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        man->SetWeapons(nullptr, nullptr);
        IdleGun* primary = new IdleGun;
        if (c.primaryRounds > 0) primary->LoadAmmo(kRifleRow, c.primaryRounds);
        IdleGun* secondary = nullptr;
        if (c.secondaryRounds >= 0) {
            secondary = new IdleGun;
            secondary->sortValue = c.secondaryValue;
            if (c.secondaryRounds > 0) secondary->LoadAmmo(kRifleRow, c.secondaryRounds);
        }
        man->SetWeapons(primary, secondary);
        man->reloadStarts = c.reloadStarts;
        man->reloadsOf.clear();
        // A target of his own would stop the check before it began, as the end of this test shows.
        man->fireTarget.target = TargetRef{};
        // The long period serves as a marker: if it is still there after the check, no change of
        // weapon restarted the timer.
        man->thinkTimer.Start(1000000);
        man->ChooseWeapon();
        EXPECT_EQ(man->weapons[0], c.swapped ? secondary : primary);
        EXPECT_EQ(man->weapons[1], c.swapped ? primary : secondary);
        EXPECT_EQ(static_cast<std::int32_t>(man->reloadsOf.size()), c.reloads);
        // A change thinks again soon: the after-shot period, 30 % of 2250.
        EXPECT_EQ(man->thinkTimer.period, c.swapped ? 675 : 1000000);
    }
    // With a target of his own nothing is checked.
    man->fireTarget.target = TargetRef::ForCombatant(enemy, TargetRef::kSoldier);
    Weapon* before = man->weapons[0];
    // An empty weapon in hand would normally ask for a reload, so an empty list afterwards shows
    // that the target alone stopped the check.
    man->weapons[0]->rounds = 0;
    man->reloadsOf.clear();
    man->ChooseWeapon();
    EXPECT_EQ(man->weapons[0], before);
    EXPECT_TRUE(man->reloadsOf.empty());
}

TEST_F(IdleField, AManOffHisStoreyFloorByMoreThan2CmWalksBackToHisSpot) {
    const Building& house = *made.house;
    struct Case {
        float above;
        bool walks;
    };
    // The limit of 2 cm holds both ways: 3 cm above or below the floor makes him walk, while
    // exactly 2 cm does not.
    for (const Case c : {Case{0.03f, true}, Case{0.02f, false}, Case{-0.03f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.above);
        man->pathPoints.clear();
        man->position = Vector3(43.5f, 43.5f, house.Base() + c.above);
        // Confirms that he still counts as inside the house at this height; outside it there would
        // be no storey floor to measure from.
        ASSERT_EQ(gBattle->BuildingAt(man->position, false), &house);
        man->CheckIdlePosition();
        EXPECT_EQ(!man->pathPoints.empty(), c.walks);
    }
}

TEST_F(IdleField, APositionCheckWaitsForItsTimerAndTheRunningWorld) {
    man->position = Vector3(43.5f, 43.5f, made.house->Base() + 0.05f);
    Think();
    EXPECT_TRUE(man->pathPoints.empty()) << "the position-check timer is not due";
    Due(man->positionCheckTimer);
    battle->SetWorldMode(1);
    Think();
    EXPECT_TRUE(man->pathPoints.empty()) << "the world does not run";
    // The timer is not made due again here. He walks on this thought because the check refused
    // while the world stood still left its timer due.
    battle->SetWorldMode(2);
    Think();
    EXPECT_FALSE(man->pathPoints.empty());
    EXPECT_FALSE(man->positionCheckTimer.IsDue()) << "restarted from now";
}

struct PostedCues final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t) override {
        if (type == kSoundCueEvent) cues.push_back(objectId);
    }
    std::vector<std::int32_t> cues;
};

TEST_F(IdleField, IdleChatterNeverPlaysAtTeamSuppression2OrMore) {
    PostedCues posted;
    // The battle code now holds a pointer to a local object, so it must be taken back at the end
    // of the test, before that object is gone.
    SetEventPostingProbe(&posted);
    // A step so long that every draw passes the chance.
    environment.RestartFrameClock(1000000);
    for (const float suppression : {1.99f, 2.0f, 5.0f}) {
        SCOPED_TRACE(suppression);
        team->suppression = suppression;
        posted.cues.clear();
        // Taken before the update to show that a draw is made even when suppression keeps him
        // silent, so the sequence for later draws does not depend on the suppression.
        const std::uint32_t before = RandomState();
        man->UpdateIdle();
        EXPECT_NE(RandomState(), before) << "the chatter draw is taken whatever the suppression";
        // The limit itself is silent: 1.99 still lets a cue through, 2.0 does not.
        EXPECT_EQ(posted.cues.empty(), suppression >= 2.0f);
    }
    SetEventPostingProbe(nullptr);
}

TEST_F(IdleField, ThePostureCheckLaysAHidingTeamsManDown) {
    man->posture = 0;
    team->SetHide(true);
    Due(man->postureCheckTimer);
    man->lastShotTime = 100000 - 1000;  // no initiative so soon after a shot
    man->UpdateIdle();
    EXPECT_EQ(man->state, kPostureTransitionAction);
    // The posture already reads as lying while the transition action is still running. What he
    // does afterwards is kept apart, in actionAfterPostureChange.
    EXPECT_EQ(man->posture, 2);
    EXPECT_EQ(man->actionAfterPostureChange, kIdleAction);
    EXPECT_FALSE(man->postureCheckTimer.IsDue());
}

TEST_F(IdleField, TheThinkTimerTakesItsPeriodByHisLastShot) {
    struct Case {
        std::int32_t experience;
        std::int32_t shotAgo;
        std::int32_t period;
    };
    // A shot up to and including 5000 ms ago gives the full period, 2250 at level 3. One
    // millisecond more gives 30 percent of it, 675. For level 5 the 525 is 30 percent of 1750, and
    // for level 0 the shot is recent, so the full 6000 holds.
    const Case cases[] = {
        {3, 1000, 2250}, {3, 5000, 2250}, {3, 5001, 675}, {5, 60000, 525}, {0, 4000, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shotAgo);
        man->experience = c.experience;
        man->lastShotTime = static_cast<std::uint32_t>(100000 - c.shotAgo);
        const std::uint32_t before = RandomState();
        man->StartThinkTimer(true);
        EXPECT_EQ(man->thinkTimer.period, c.period);
        EXPECT_EQ(RandomState(), before) << "no draw after a thought";
    }
}

TEST_F(IdleField, CoweringFollowsSuppressionAndWoundsAndItsTimerHisExperience) {
    team->suppression = 50.0f;  // s = 0.49: below 0.392 unhurt, 0.539 wounded
    // The draw is kept between the two limits, so one and the same value is too high for the
    // unhurt man and low enough for the wounded one.
    SeedWhere([](const std::vector<float>& u) { return u[0] > 0.40f && u[0] < 0.53f; });
    const std::uint32_t seeded = RandomState();
    EXPECT_FALSE(man->RollCower());
    SetRandomState(seeded);
    man->woundLevel = 1;
    EXPECT_TRUE(man->RollCower());
    // He is still wounded here, so the wound by itself does not make him cower.
    team->suppression = 0.0f;
    EXPECT_FALSE(man->RollCower()) << "no suppression, no cowering";

    for (std::int32_t level = 0; level < kExperienceLevelCount; ++level) {
        man->experience = level;
        // Without scatter the period is exactly 40 percent of the level's value, cut to whole
        // milliseconds: 5000 would give 2000.
        man->StartCowerTimer(false);
        EXPECT_EQ(man->actionTimer.period, static_cast<std::int32_t>(ExperienceValue(level, 1) * 0.4f)) << level;
    }
}

}  // namespace

namespace {

// A mortar whose mount the test sets up.
struct IdleMortar : CrewServedMortar {
    IdleMortar() : CrewServedMortar(1) {}
};

TEST_F(IdleField, TheHolderTraversesHisSetUpWeaponBeyondTheSmallerOfItsArcAnd20Degrees) {
    auto* mortar = new IdleMortar;
    man->IssueItemWeapon(mortar);
    ASSERT_EQ(man->weapons[0], mortar);
    // The mount is marked as set up directly, which spares the test the crew's work. The assertion
    // after it checks that the mortar itself agrees.
    mortar->GetMount()->deployed = true;
    ASSERT_TRUE(mortar->IsDeployed());
    man->crewPosition = 0;
    team->fireOrder.type = FireOrder::kFace;
    team->fireOrder.heading = 2.0f;
    Vector3 local;
    float slotFacing = 0.0f;
    // Fills slotFacing, the angle between the holder's heading and the weapon's. The loop adds it
    // to his heading so that the weapon, not the man, ends up at the wanted angle.
    mortar->CrewPosition(0, local, slotFacing, nullptr, true);
    const float limit = std::min(mortar->TraverseHalfArc(), 20.0f * kDegree);
    // Half a degree to either side of the limit. If the limit is 20 degrees, the weapon stands
    // 19.5 and then 20.5 degrees off the facing; the first is left alone and the second is
    // traversed.
    for (const float beyond : {-0.5f * kDegree, 0.5f * kDegree}) {
        SCOPED_TRACE(beyond);
        // The weapon points (limit + beyond) right of the facing.
        man->SetHeading(2.0f - (limit + beyond) + slotFacing);
        man->SetActionQuietly(kIdleAction);
        EXPECT_EQ(man->FaceOrderDirection(), beyond > 0.0f);
        EXPECT_EQ(man->readyFlag, beyond < 0.0f);
        EXPECT_EQ(man->state, kIdleAction) << "the weapon turns, not he";
        EXPECT_TRUE(man->pathPoints.empty());
    }
    // Another man of the crew asks for the weapon set up when idle.
    man->crewPosition = 1;
    // Cleared first, so that the true value found below must come from this crew man's call, which
    // itself returns false.
    team->setUpWeaponWhenIdle = false;
    EXPECT_FALSE(man->FaceOrderDirection());
    EXPECT_TRUE(team->setUpWeaponWhenIdle);
}

}  // namespace

namespace {

// A man placed after he was made stands still: whoever aims at him leads him
// by his move over his last step, not from where he was made.
TEST_F(IdleField, AManIsLedByHisMoveOverHisLastStepOnly) {
    auto* target = new Soldier;
    target->side = 1;
    target->SetActive(true);
    target->SetActionQuietly(kIdleAction);
    target->JoinTeam(enemyTeam, true);
    target->position = Vector3(30.0f, 20.0f, 0.0f);
    // The step takes his present position as its starting point. Without it the move from where he
    // was made to (30, 20) could be read as speed.
    target->Tick(50);
    const TargetRef reference = TargetRef::ForCombatant(target, TargetRef::kSoldier);
    Vector3 velocity;
    reference.GetVelocity(velocity, false);
    EXPECT_NEAR(velocity.Length(), 0.0f, 1e-4f) << "standing still";
    // Moved 0.15 m east since his step began: 3 m/s over a 50 ms step.
    target->position.x += 0.15f;
    // The 0.15 m is divided by the step of 0.05 s, which gives 3 m/s to the east and nothing to
    // the north.
    reference.GetVelocity(velocity, false);
    EXPECT_NEAR(velocity.x, 3.0f, 1e-3f);
    EXPECT_NEAR(velocity.y, 0.0f, 1e-4f);
}

}  // namespace
