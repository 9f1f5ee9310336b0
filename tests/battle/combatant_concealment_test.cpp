// The combatant's concealment check and its small queries: a concealed
// object with an enemy noted is scored when its timer is due while the
// world runs, keeps its concealment from a score of 13 and loses it below
// (an enemy nearer than 10 m ends it whatever the cover); the target
// reference that names each kind; hostility to side 2.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "battle/IdRegistry.h"
#include "battle/TargetRef.h"
#include "soldier/Soldier.h"
#include "support/RecordCombatant.h"
#include "turns/MissionParameters.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// A concealed object of a unit that counts the ends of its concealment.
struct HiddenCombatant : RecordCombatant {
    // Null is a state of its own here: a hidden object without a unit can't be scored, and its
    // concealment ends.
    Unit* unit = nullptr;
    bool inBuilding = false;
    std::int32_t moveValue = 3;
    // One entry for each ClearMark call, holding the notify flag it was given, so a test can tell
    // both how often the concealment ended and whether the object's own people were told.
    std::vector<bool> clears;
    Unit* GetUnit() override { return unit; }
    bool IsInBuilding() override { return inBuilding; }
    std::int32_t MoveSpeedClass() override { return moveValue; }
    // Logs the call first and then passes it on, so counting replaces nothing that the base does
    // with the mark.
    void ClearMark(bool notify) override {
        clears.push_back(notify);
        RecordCombatant::ClearMark(notify);
    }
};

// Holds one concealed object whose unit is a team with a single soldier, set up so that its score
// on foot at 600 m is exactly the 13 needed to stay hidden. Each test then changes one thing and
// sees which way the score tips.
class ConcealmentCheckTest : public ::testing::Test {
protected:
    std::unique_ptr<Battle> battle;
    Team* team = nullptr;
    Soldier* soldier = nullptr;
    HiddenCombatant hidden;

    void SetUp() override {
        ClearIdRegistries();
        gMissionParameters = MissionParameters{};
        gMissionParameters.civilianDensity = 0;
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        // The check runs in world mode 2; the same object in mode 1 is left alone.
        battle->SetWorldMode(2);
        team = new Team;
        team->SetActive(true);
        soldier = new Soldier;
        soldier->SetActive(true);
        // Experience is the first term of the score, so this 2 is part of the 7 points on which
        // the cases build.
        soldier->experience = 2;
        team->AddSoldier(soldier);
        hidden.unit = team;
        Conceal(1, 600.0f);
    }
    void TearDown() override {
        battle.reset();
        // The global is nulled by hand after the battle is gone, so nothing run later can follow
        // it to a destroyed object.
        gBattle = nullptr;
        gMissionParameters = MissionParameters{};
        ClearIdRegistries();
    }
    // Concealed with an enemy noted at the distance, the check due now.
    void Conceal(std::int32_t mark, float enemyAt) {
        hidden.hideMark = mark;
        hidden.nearestThreat = enemyAt;
        hidden.concealmentTimer.enabled = true;
        hidden.concealmentTimer.period = Combatant::kConcealmentPeriodMs;
        // With the start one period back and the due time at 0, the check is due at once. A re-arm
        // that keeps the phase then gives 0 + one period, which is the due time StaysConcealed
        // expects.
        hidden.concealmentTimer.start = -Combatant::kConcealmentPeriodMs;
        hidden.concealmentTimer.due = 0;
        // Forgets the ends logged by earlier checks, so the log covers just the next one.
        hidden.clears.clear();
    }
    // Runs one check and reads the outcome from the mark. Either way it also tests the side
    // effects: an ended concealment must have been cleared once with notify set, and a kept one
    // must have logged nothing.
    bool StaysConcealed() {
        hidden.UpdateThreatLevel();
        if (hidden.hideMark == 0) {
            EXPECT_EQ(hidden.clears, std::vector<bool>{true}) << "ended once, telling its own people";
            return false;
        }
        EXPECT_TRUE(hidden.clears.empty());
        EXPECT_EQ(hidden.nearestThreat, Combatant::kNoThreat) << "the noted enemy is forgotten";
        EXPECT_EQ(hidden.concealmentTimer.due, Combatant::kConcealmentPeriodMs) << "re-armed on its phase";
        return true;
    }
};

// On open ground off any map (a man's concealment 1 there) and far from any
// building, a man of experience 2 moving at value 3 scores 2 + 3 + 2 on foot,
// then the distance and 1 for the ground.
TEST_F(ConcealmentCheckTest, TheScoreDecidesFromThirteenOn) {
    struct Case {
        const char* what;
        std::int32_t mark;
        float enemyAt;
        std::int32_t civilians;
        bool inBuilding;
        bool stays;
    };
    // The cases sit in pairs around the limit. From 500 m the distance gives 5, at 499 m it gives
    // 4, so 7 + 4 + 1 = 12 fails. At 300 m one civilian level mends that: 7 + 4 + 1 + 1 = 13. In a
    // building the 6 stands in place of the ground's 1. The 9 m case has cover enough for 9 - 2 +
    // 6 + 4 = 17 and still ends.
    const Case cases[] = {
        {"600 m: 7 + 5 + 1 = 13", 1, 600.0f, 0, false, true},
        {"500 m is the farthest band", 1, 500.0f, 0, false, true},
        {"499 m: 12", 1, 499.0f, 0, false, false},
        {"a better footing adds 2", 2, 300.0f, 0, false, true},
        {"civilians add their level", 1, 300.0f, 1, false, true},
        {"30 m inside a building: 7 + 0 + the building's 6", 1, 30.0f, 0, true, true},
        {"29 m inside a building: 7 - 1 + 6", 1, 29.0f, 0, true, false},
        {"10 m with a better footing inside a building: 9 - 2 + 6", 2, 10.0f, 0, true, true},
        {"an enemy at 9 m ends it whatever the cover", 2, 9.0f, 4, true, false},
        {"an enemy at 0 m", 1, 0.0f, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Conceal again for each case, since the previous check either ended the mark or forgot
        // the enemy.
        Conceal(c.mark, c.enemyAt);
        gMissionParameters.civilianDensity = c.civilians;
        hidden.inBuilding = c.inBuilding;
        EXPECT_EQ(StaysConcealed(), c.stays);
    }
}

// On foot the same 600 m gives 13. In a vehicle the foot bonus of 2 and the ground's 1 both drop
// out, which leaves 10.
TEST_F(ConcealmentCheckTest, AVehicleCountsItsGroundsVehicleCoverAndNotTheFootBonus) {
    Vehicle vehicle;
    soldier->vehicle = &vehicle;
    Conceal(1, 600.0f);
    // 2 + 3 + 5 + the ground's vehicle concealment 0 = 10.
    EXPECT_FALSE(StaysConcealed());
    // The vehicle is a local and the soldier outlives it, so the pointer has to go before the test
    // returns.
    soldier->vehicle = nullptr;
}

TEST_F(ConcealmentCheckTest, WithoutAUnitTheConcealmentEnds) {
    hidden.unit = nullptr;
    hidden.inBuilding = true;
    // With a unit this would score 9 + 5 + 6 = 20, so the missing unit alone must be what ends it.
    Conceal(2, 2000.0f);
    EXPECT_FALSE(StaysConcealed());
}

TEST_F(ConcealmentCheckTest, NothingHappensUnlessConcealedWithAnEnemyNotedAndTheCheckDueWhileTheWorldRuns) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"not concealed", [&] { hidden.hideMark = 0; }},
        {"no enemy noted", [&] { hidden.nearestThreat = Combatant::kNoThreat; }},
        {"the timer not due", [&] { hidden.concealmentTimer.due = 100; }},
        {"the timer disabled", [&] { hidden.concealmentTimer.enabled = false; }},
        {"the timer without a period", [&] { hidden.concealmentTimer.period = 0; }},
        {"the world not running", [&] { battle->SetWorldMode(1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Conceal(1, 9.0f);  // would end it
        // Undoes the mode change of a case that ran before, so the cases don't depend on their
        // order.
        battle->SetWorldMode(2);
        c.spoil();
        // Taken after the spoiling, so the value a case has just set is also the one that must
        // survive the check.
        const std::int32_t mark = hidden.hideMark;
        const float threat = hidden.nearestThreat;
        const std::int32_t due = hidden.concealmentTimer.due;
        hidden.UpdateThreatLevel();
        EXPECT_EQ(hidden.hideMark, mark);
        EXPECT_EQ(hidden.nearestThreat, threat);
        EXPECT_EQ(hidden.concealmentTimer.due, due);
        EXPECT_TRUE(hidden.clears.empty());
    }
    battle.reset();
    gBattle = nullptr;
    Conceal(1, 9.0f);
    hidden.UpdateThreatLevel();
    EXPECT_EQ(hidden.hideMark, 1) << "no battle";
}

TEST(CombatantQueriesTest, TheTargetReferenceNamesTheObjectByItsKind) {
    ClearIdRegistries();
    {
        // The inner block destroys the three objects before the registries are cleared a second
        // time.
        Soldier soldier;
        Vehicle vehicle;
        Weapon weapon(true);
        const struct {
            const Combatant* object;
            std::int32_t kind;
        } cases[] = {{&soldier, TargetRef::kSoldier}, {&vehicle, TargetRef::kVehicle},
                     {weapon.GetMount(), TargetRef::kCrewWeapon}};
        for (const auto& c : cases) {
            ASSERT_NE(c.object, nullptr);
            TargetRef ref;
            // A stale index planted here shows whether MakeTargetRef resets the whole reference or
            // just fills in kind and object.
            ref.locationIndex = 77;
            c.object->MakeTargetRef(ref);
            EXPECT_EQ(ref.kind, c.kind);
            EXPECT_EQ(ref.object, c.object);
            EXPECT_EQ(ref.locationIndex, 0) << "the rest of the reference is cleared";
            EXPECT_TRUE(ref.Matches(TargetRef::ForCombatant(c.object, c.kind)));
        }
    }
    ClearIdRegistries();
}

TEST(CombatantQueriesTest, SideTwoIsHostileToEveryoneAndTheOtherSideIsHostile) {
    struct SidedCombatant : RecordCombatant {
        std::int32_t side = 0;
        std::int32_t Side() const override { return side; }
    } object;
    // Own side 2 is included on purpose: equal sides normally mean no hostility, but 2 against 2
    // must still be hostile.
    for (const std::int32_t own : {0, 1, 2}) {
        object.side = own;
        EXPECT_TRUE(object.IsHostileTo(2, 0, 2)) << own;
        for (const std::int32_t other : {0, 1}) EXPECT_EQ(object.IsHostileTo(other, 0, 2), other != own) << own;
    }
}

}  // namespace
