// The soldier's actions: setting an action (and the posture transition it
// passes through), the update passes of a step and their cap, the usual
// chains on a figure whose clips and turns complete on demand, orders,
// follow-ups and going idle.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "battle/TargetRef.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierFollowUps.h"
#include "support/TeamWeaponBearer.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/PhaseRows.h"
#include "support/SoldierFigureDouble.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

// A battle computing a turn (it records its events) with one soldier.
class SoldierActionMachineTest : public ::testing::Test {
protected:
    // Order matters here. The registries are emptied before the battle and the soldier exist, and
    // the log is cleared last, so a test that counts events starts from zero whatever the setup
    // posted. The start time of 5000 is the base of the stamps checked later, such as 5300 after
    // an advance of 300.
    void SetUp() override {
        ClearIdRegistries();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        environment.SetGameTime(5000);
        ASSERT_TRUE(Battle::RecordsEvents());
        soldier = MakeSoldier();
        ClearEventLog();
    }
    // The log, the id registries and gBattle are globals that outlive a test, so they are put back
    // by hand. The battle goes while the environment and the host still exist.
    void TearDown() override {
        ClearEventLog();
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
    }

    // Gives an active soldier put straight into idle with SetActionQuietly. Callers get a plain
    // pointer which they use but do not delete.
    SoldierFigureDouble* MakeSoldier() {
        auto* s = new SoldierFigureDouble;
        s->SetActive(true);
        s->SetActionQuietly(kIdleAction);
        return s;
    }

    // Moves the game time only and updates nobody. A timer that has run out shows its effect at
    // the next Tick, so tests advance first and tick afterwards.
    void Advance(std::uint32_t ms) { environment.SetGameTime(environment.GameTime() + ms); }
    // A path well ahead of him, his figure under way on a leg of it (so
    // that the walking step does not arrive at once).
    void WalkFar() {
        soldier->pathPoints = {FarPoint(), FarPoint()};
        soldier->motion.mode = FigureMotion::kMoveTo;
        soldier->motion.moveTarget = FarPoint().point;
        soldier->motion.finalTarget = FarPoint().point;
    }
    // A point of his path well ahead of him.
    static MapPoint FarPoint() {
        MapPoint p;
        p.point = {50.0f, 0.0f, 0.0f};
        return p;
    }

    // Picks the slope events out of the mixed log by their dynamic type, in the order they were
    // logged. The pointers are borrowed from the log, so collect them again after ClearEventLog
    // instead of keeping an older result.
    std::vector<SoldierSlopeEvent*> SlopeEvents() const {
        std::vector<SoldierSlopeEvent*> out;
        for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
            if (auto* e = dynamic_cast<SoldierSlopeEvent*>(gEventLog[i])) out.push_back(e);
        }
        return out;
    }

    // Members are destroyed in reverse order of declaration. The battle must therefore stay below
    // the backend, the clock, the environment and the host.
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    SoldierFigureDouble* soldier = nullptr;
};

TEST_F(SoldierActionMachineTest, SettingIdleAgainRunsTheIdleEntryAgain) {
    soldier->SetAction(kIdleAction);
    Advance(300);
    // Started at 5300 for 2500 ms, the timer is not due. Finding it due after the next SetAction
    // proves that the idle entry ran although the action did not change.
    soldier->postureCheckTimer.Start(2500);
    ASSERT_FALSE(soldier->postureCheckTimer.IsDue());
    soldier->SetAction(kIdleAction, Soldier::kKeepPosture, kKeepFollowUp);
    EXPECT_EQ(soldier->state, kIdleAction);
    EXPECT_EQ(soldier->stateTime, 5300u) << "stamped again";
    EXPECT_TRUE(soldier->postureCheckTimer.IsDue()) << "the posture check is due at once";
    EXPECT_EQ(soldier->thinkTimer.start, 5300) << "the think timer started again";
}

TEST_F(SoldierActionMachineTest, GoingProneWalksThroughTheTransitionAndLogsTheTilt) {
    WalkFar();
    soldier->clipRemaining = 700;
    // He stands at posture 0 and asks for action 13 at posture 2. The posture changes at once, but
    // 13 is only parked in actionAfterPostureChange while the transition clip plays.
    soldier->SetAction(13, 2);
    EXPECT_EQ(soldier->state, kPostureTransitionAction);
    EXPECT_EQ(soldier->actionAfterPostureChange, 13);
    EXPECT_EQ(soldier->posture, 2);
    EXPECT_EQ(soldier->previousPosture, 0);
    const auto slopes = SlopeEvents();
    ASSERT_EQ(slopes.size(), 1u);
    EXPECT_TRUE(slopes[0]->lying);
    EXPECT_EQ(slopes[0]->blendMs, 700) << "over the clip's remaining time";
    EXPECT_TRUE(soldier->IsReloading() == false);

    soldier->Tick(50);
    EXPECT_EQ(soldier->state, kPostureTransitionAction) << "waits for the clip";
    soldier->clipDone = true;
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 13) << "the stored action when the clip ends";
    EXPECT_TRUE(soldier->moving) << "the walking row's flags follow";
    EXPECT_FALSE(soldier->actionBlocks);
}

TEST_F(SoldierActionMachineTest, GettingUpFromProneLogsTheUprightBlendButKneelingBlendsNothing) {
    // Written directly, so that he already lies down without a transition and the only slope event
    // in the log is the one for getting up.
    soldier->posture = 2;
    soldier->SetAction(kIdleAction, 1);
    auto slopes = SlopeEvents();
    ASSERT_EQ(slopes.size(), 1u);
    EXPECT_FALSE(slopes[0]->lying);

    ClearEventLog();
    // Takes him out of the running transition without finishing it. His posture stays 1 from the
    // first change, so the next call is the step from 1 to 0, kneeling to standing.
    soldier->SetActionQuietly(kIdleAction);
    soldier->SetAction(kIdleAction, 0);
    EXPECT_EQ(soldier->state, kPostureTransitionAction);
    EXPECT_TRUE(SlopeEvents().empty()) << "kneeling to standing tilts nothing";
}

TEST_F(SoldierActionMachineTest, ACasualtyRefusesEveryChange) {
    soldier->SetActionQuietly(kCasualtyAction);
    const struct {
        // The third row also brings a follow-up and the last asks for the casualty action again.
        // Both must be refused whole: no posture, follow-up or time stamp may slip through with a
        // refused action.
        std::int32_t action, posture, followUp;
    } cases[] = {{kIdleAction, 4, 8}, {13, 2, 8}, {1, 0, 5}, {kCasualtyAction, 4, 8}};
    for (const auto& c : cases) {
        const std::uint32_t stamp = soldier->stateTime;
        soldier->SetAction(c.action, c.posture, c.followUp);
        EXPECT_EQ(soldier->state, kCasualtyAction);
        EXPECT_EQ(soldier->posture, 0);
        EXPECT_EQ(soldier->followUp, 0);
        EXPECT_EQ(soldier->stateTime, stamp);
    }
}

TEST_F(SoldierActionMachineTest, IdsOutsideTheTableAreRefused) {
    // The id selects a row of kSoldierActions, so one below zero or past the end must leave the
    // current action standing.
    for (const std::int32_t id : {-1, 90, 1000}) {
        soldier->SetState(id);
        EXPECT_EQ(soldier->state, kIdleAction) << id;
    }
}

TEST_F(SoldierActionMachineTest, AStepRunsAtMostFourPassesAndTheRestWaits) {
    // The heavy reload with every clip complete changes action on every pass:
    // 25, 26, 27 (the partner is not reloading), 28, then 29 waits.
    SoldierFigureDouble* partner = MakeSoldier();
    soldier->reloadPartner = partner;
    soldier->clipDone = true;
    soldier->SetAction(25);
    soldier->Tick(50);
    // The four passes go 25 to 26, 26 to 27, 27 to 28 and 28 to 29. Idle is not reached, hence no
    // idle update yet. The next step needs one pass to leave 29 and has passes left for the idle
    // update.
    EXPECT_EQ(soldier->state, 29);
    EXPECT_EQ(soldier->idleUpdates, 0);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, kIdleAction);
    EXPECT_EQ(soldier->idleUpdates, 1) << "the idle update runs in the same step once 29 ends";
}

TEST_F(SoldierActionMachineTest, AStepOfNoTimeRunsOnlyTheSeatUpdate) {
    // With the clip reported complete, an ordinary update pass would leave 22 at once. Staying in
    // 22 therefore shows that a step of 0 ms skips that pass.
    soldier->clipDone = true;
    soldier->SetAction(22);
    soldier->Tick(0);
    EXPECT_EQ(soldier->state, 22) << "a reload does not advance";
    soldier->SetActionQuietly(kIdleAction);
    soldier->Tick(0);
    EXPECT_EQ(soldier->idleUpdates, 0);
    // On foot, a vehicle position goes idle even in a step of no time.
    for (const std::int32_t seat : {51, 86, 88}) {
        soldier->SetActionQuietly(seat);
        soldier->Tick(0);
        // Going idle may pass through a posture change first.
        const std::int32_t reached =
            soldier->state == kPostureTransitionAction ? soldier->actionAfterPostureChange : soldier->state;
        EXPECT_EQ(reached, kIdleAction) << seat;
        // A posture change on the way to idle would carry over to the next seat, so each round
        // starts standing again.
        soldier->posture = 0;
    }
}

TEST_F(SoldierActionMachineTest, TheAimCheckEndingAnAimWaitsBetweenOneAndAHalfAndThreeSeconds) {
    // The wait is checked against a range and not one value, so the aim is ended forty times. The
    // target is set again in each round because ending the aim clears it.
    for (int i = 0; i < 40; ++i) {
        soldier->SetActionQuietly(18);
        soldier->fireTarget.target.kind = TargetRef::kSoldier;
        soldier->Tick(50);
        ASSERT_EQ(soldier->state, 15);
        EXPECT_EQ(soldier->fireTarget.target.kind, TargetRef::kNone);
        const std::int32_t wait = soldier->actionTimer.period;
        EXPECT_GE(wait, 1333);
        EXPECT_LE(wait, 3000);
    }
    // The pause ends in idle.
    Advance(3001);
    // 3001 ms is longer than the longest wait accepted above, so the pause is over whichever
    // length the last round got.
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, kIdleAction);
}

TEST_F(SoldierActionMachineTest, AWaitToMoveWalksOnNoEarlierThan400Ms) {
    WalkFar();
    soldier->SetAction(16);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 16);
    Advance(399);
    // Tick does not move the game time itself: with two ticks of 50 and an advance of 399 he still
    // waits. The single millisecond added next makes exactly 400, which is enough.
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 16);
    Advance(1);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 13);
}

TEST_F(SoldierActionMachineTest, TheFollowUpKeepValueIsNeverStoredAndRunningClearsFirst) {
    // The third argument is the follow-up. Unlike 7, the value 8 is an instruction to SetAction
    // and must not end up in the followUp field.
    soldier->SetAction(kIdleAction, 4, 7);
    EXPECT_EQ(soldier->followUp, 7);
    soldier->SetAction(kIdleAction, 4, kKeepFollowUp);
    EXPECT_EQ(soldier->followUp, 7) << "8 keeps the pending one";
    // Follow-up 7 kneels to tend: cleared before it sets its action.
    EXPECT_TRUE(soldier->RunFollowUp());
    EXPECT_EQ(soldier->followUp, 0);
    EXPECT_EQ(soldier->state, kPostureTransitionAction);
    EXPECT_EQ(soldier->actionAfterPostureChange, 42);
    EXPECT_EQ(soldier->posture, 1);
    // Nothing is pending any more, so a second run reports false and leaves the parked action 42
    // alone.
    EXPECT_FALSE(soldier->RunFollowUp());
}

TEST_F(SoldierActionMachineTest, TendingWithoutAPatientUsesTheTendingTimeAndEnds) {
    // Action 42 is reached with posture 1 in the follow-up test, so he kneels beforehand.
    soldier->posture = 1;
    soldier->chosenCasualty = nullptr;
    soldier->SetAction(42);
    EXPECT_GT(soldier->actionTimer.period, 0) << "the tending time, not the patient's";
    // No game time has passed since the action began, so it ends for want of a patient and not
    // because its timer ran out.
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, kIdleAction);
}

TEST_F(SoldierActionMachineTest, TheReloadChainRunsItsThreeClips) {
    soldier->SetAction(22);
    EXPECT_TRUE(soldier->IsReloading());
    // Starts at -1, a value the check would not accept, so the 1 must have been written by
    // IsReloading.
    std::int32_t phase = -1;
    soldier->IsReloading(&phase);
    EXPECT_EQ(phase, 1);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 22);
    std::vector<std::int32_t> seen;
    soldier->clipDone = true;
    // The clips stay complete, so the first step takes three of its four passes to go 22, 23, 24
    // and idle, and the loop stops in its first round.
    for (int i = 0; i < 3; ++i) {
        // One clip ends per step: the next clip starts.
        soldier->Tick(50);
        seen.push_back(soldier->state);
        if (soldier->state == kIdleAction) break;
    }
    // With every clip done at once the chain runs 23, 24, 1 within a step.
    EXPECT_EQ(seen.front(), kIdleAction);
    EXPECT_FALSE(soldier->IsReloading());
}

TEST_F(SoldierActionMachineTest, TheHeavyReloadWaitsForTheFeederWhoWaitsForTheGunner) {
    SoldierFigureDouble* feeder = MakeSoldier();
    soldier->reloadPartner = feeder;
    feeder->SetActionQuietly(32);  // feeding, second clip
    soldier->clipDone = true;
    soldier->SetAction(25);
    // Two passes lead through 26 to 27, where he stays because the partner in action 32 counts as
    // reloading, even though his own clip is complete.
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 27) << "waits while the feeder reloads";
    EXPECT_TRUE(soldier->IsReadyToBeFed());
    EXPECT_FLOAT_EQ(soldier->reloadProgress, 1.0f);
    Vector3 point;
    std::int32_t phase = 0;
    float progress = 0.0f;
    AnimatedModel* player = nullptr;
    bool shown = false;
    // The results come back through the pointers. The phase of 2 is the feeder's second clip, not
    // the gunner's own phase 3, and the model returned is the feeder's to match.
    soldier->ReloadDisplayState(&point, &phase, &progress, &player, &shown);
    EXPECT_EQ(player, &feeder->model) << "phase 3 shows the partner's reload";
    EXPECT_EQ(phase, 2);
    EXPECT_TRUE(shown);
    feeder->SetActionQuietly(kIdleAction);
    // With the feeder idle, 27, 28 and 29 each take one pass, so the gunner is idle within this
    // one step.
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, kIdleAction);
}

TEST_F(SoldierActionMachineTest, AGrenadeIsTakenAndThrownThroughWindUpThrowAndFollowThrough) {
    soldier->SetAction(35);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 35);
    soldier->clipDone = true;
    // One step carries him from taking the grenade through the whole throw to idle. The counters
    // below must still read exactly 1, so passing several actions in a step neither skips nor
    // repeats the take or the release.
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, kIdleAction);
    EXPECT_EQ(soldier->grenadesTaken, 1);
    EXPECT_EQ(soldier->grenadesThrown, 1);
}

TEST_F(SoldierActionMachineTest, CrewBesideTheWeaponCoversHisEarsThenGoesIdle) {
    soldier->SetAction(48);
    // Replaces the period set by the action's entry with a known one. The timer is due as soon as
    // the full 800 ms have passed, not one later.
    soldier->actionTimer.Start(800);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 48);
    Advance(800);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 50);
    EXPECT_EQ(soldier->actionTimer.period, 1403);
    Advance(1403);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, kIdleAction);
}

TEST_F(SoldierActionMachineTest, BurstFireWithoutAWeaponClearsTheTargetAndGoesIdle) {
    soldier->fireTarget.target.kind = TargetRef::kSoldier;
    // Two bursts are queued so that the whole queue is seen to be dropped, not only the burst at
    // its front.
    soldier->burstQueue = {3, 3};
    soldier->SetAction(20);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, kIdleAction);
    EXPECT_EQ(soldier->fireTarget.target.kind, TargetRef::kNone);
    EXPECT_TRUE(soldier->burstQueue.empty());
    EXPECT_EQ(soldier->fireWeaponCalls, 0);
}

TEST_F(SoldierActionMachineTest, TheRowFlagsFollowEveryWayOfSettingAnAction) {
    for (std::int32_t action = 0; action < kSoldierActionCount; ++action) {
        // A casualty refuses every later change, so entering this action would freeze him for the
        // rest of the loop.
        if (action == kCasualtyAction) continue;
        soldier->SetActionQuietly(kIdleAction);
        // A path to walk, so that the walking actions' entries keep them.
        soldier->pathPoints = {FarPoint(), FarPoint()};
        soldier->SetState(action);
        // The expected values are read from the table itself, so editing a row needs no change
        // here. Only a flag that fails to follow its row is caught.
        const SoldierActionRow& row = kSoldierActions[action];
        EXPECT_EQ(soldier->moving, row.moving != 0) << action;
        EXPECT_EQ(soldier->actionBlocks, row.blocksPassage != 0) << action;
        EXPECT_EQ(soldier->ActionBlocksPassage(), row.blocksPassage != 0) << action;
        EXPECT_EQ(soldier->StateTextLine(), row.stateText) << action;
        EXPECT_EQ(soldier->IsSeated(false), row.seated != 0) << action;
    }
}

TEST_F(SoldierActionMachineTest, AFollowUpOfBoardingCountsAsMovingAndSeated) {
    // Set directly while he stays idle, so the answers below can come only from the pending
    // follow-up. The argument of IsSeated decides whether that follow-up counts.
    soldier->followUp = 5;
    EXPECT_TRUE(soldier->IsMoving());
    EXPECT_TRUE(soldier->IsSeated(true));
    EXPECT_FALSE(soldier->IsSeated(false));
    EXPECT_EQ(soldier->ChoosePosture(), 0) << "a soldier about to board stands";
}

}  // namespace

namespace {

// A team under the fire the test sets.
struct FiredOnTeam : Team {
    float suppression = 0.0f;
    float GetSuppression() override { return suppression; }
};

TEST_F(SoldierActionMachineTest, UnderFireHeDropsProneThroughTheTransitionAndTheEventsShowIt) {
    auto* team = new FiredOnTeam;
    team->SetActive(true);
    team->suppression = 60.0f;
    soldier->team = team;
    soldier->clipRemaining = 500;
    // No posture is named here: GoIdle picks it from the team's suppression of 60. Since 2 differs
    // from his standing 0, idle is parked behind the transition as in the test for going prone.
    soldier->GoIdle();
    EXPECT_EQ(soldier->state, kPostureTransitionAction);
    EXPECT_EQ(soldier->actionAfterPostureChange, kIdleAction);
    EXPECT_EQ(soldier->posture, 2) << "heavy fire in the open: prone";
    soldier->clipDone = true;
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, kIdleAction);

    // The replay: a second soldier under the same id takes the posture from
    // the motion events and tilts from the slope event.
    std::int32_t lastPosture = -1;
    bool tilted = false;
    for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
        if (auto* m = dynamic_cast<SoldierMotionEvent*>(gEventLog[i])) {
            EXPECT_EQ(m->soldier, soldier->SoldierIdEntry::Id());
            // Overwritten by each motion event, so what remains is the posture a replay would end
            // with.
            lastPosture = m->posture;
        }
        if (auto* s = dynamic_cast<SoldierSlopeEvent*>(gEventLog[i])) tilted = s->lying;
    }
    EXPECT_EQ(lastPosture, 2);
    EXPECT_TRUE(tilted);
    soldier->team = nullptr;
}

// A soldier who settles again whenever his think timer comes due, a little
// further on each time (the real idle behaviour joins later).
struct RestlessSoldier : Soldier {
    void UpdateIdle() override {
        // GoIdle starts the think timer again, so he settles once per period and not on each step.
        if (!thinkTimer.IsDue()) return;
        const int step = RandomDraw() % 3;
        position.x += static_cast<float>(step);
        GoIdle();
    }
};

// Runs one complete battle in a world of its own and returns its event log as bytes. Globals are
// cleared before and after, since anything left from an earlier run could change ids or events and
// spoil the comparison.
std::vector<std::uint8_t> StepBattle(std::uint32_t seed) {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    host.playMode = PhasePlayMode::kTurns;
    ClearIdRegistries();
    ClearEventLog();
    std::vector<std::uint8_t> bytes;
    {
        Battle battle(Battle::kNewGamePhase);
        battle.SetPhaseRow(FindPhaseRow(true, 2, 0));
        // Seeded after the battle is built and before the first soldier is placed, so the
        // positions and all later draws start from the same point in both runs.
        SeedRandom(seed);
        environment.SetGameTime(1);
        environment.SetClockRunning(true);
        for (int i = 0; i < 12; ++i) {
            auto* s = new RestlessSoldier;
            s->SetActive(true);
            // Braces evaluate their values from left to right, so x takes the first draw and y the
            // second. With parentheses the order would be up to the compiler.
            s->position = Vector3{static_cast<float>(RandomDraw() % 200), static_cast<float>(RandomDraw() % 200), 0.0f};
            s->SetActionQuietly(kIdleAction);
            s->StartThinkTimer();
        }
        for (int step = 0; step < 600; ++step) {
            // The first step takes no time and the other 599 take 50 ms each, 29950 ms in all. The
            // clock moves first, then the environment reads it, then the battle steps.
            clock.Advance(step == 0 ? 0 : 50);
            environment.AdvanceFrameClock();
            battle.SimulationStep(step == 0 ? 0 : 50);
        }
        MemoryStream out(65536);
        WriteEventLog(out);
        // Copied out while the stream still exists, and before the log is cleared and the battle
        // ends.
        bytes.assign(out.Data(), out.Data() + out.StoredBytes());
        ClearEventLog();
    }
    ClearIdRegistries();
    return bytes;
}

TEST(SoldierActionRuns, TwoRunsFromOneSeedWriteTheSameEvents) {
    const std::vector<std::uint8_t> first = StepBattle(777);
    const std::vector<std::uint8_t> second = StepBattle(777);
    // Two empty logs would also compare equal, so the size check keeps the comparison below
    // meaningful.
    EXPECT_GT(first.size(), 200u) << "the soldiers settled again and again";
    EXPECT_EQ(first, second);
    // This test has no fixture to tidy up after it, so the random state and gBattle are reset here
    // for the tests that follow.
    ResetRandom();
    gBattle = nullptr;
}

TEST_F(SoldierActionMachineTest, ACrewActionNeedsACrewPositionAReadyWeaponAndARecord) {
    auto* team = new FiredOnTeam;
    team->SetActive(true);
    soldier->team = team;
    soldier->hasCrewRecord = true;
    // All the conditions are met except the one under test: first the position, then the weapon,
    // then the record. A false answer thus points to a single cause.
    soldier->crewLoader = true;
    soldier->crewPosition = 99;
    EXPECT_FALSE(soldier->StartCrewAction()) << "no crew position";
    soldier->crewPosition = 1;
    EXPECT_FALSE(soldier->StartCrewAction()) << "no ready weapon";
    auto* weapon = new Weapon;
    TeamWeaponBearer bearer;
    bearer.Give(*team, weapon);
    soldier->hasCrewRecord = false;
    EXPECT_FALSE(soldier->StartCrewAction()) << "no record for his position";
    EXPECT_EQ(soldier->state, kIdleAction);
    soldier->hasCrewRecord = true;
    EXPECT_TRUE(soldier->StartCrewAction());
    EXPECT_EQ(soldier->state, 46) << "the loader loads";
    soldier->SetActionQuietly(kIdleAction);
    soldier->crewLoader = false;
    EXPECT_FALSE(soldier->StartCrewAction()) << "beside the weapon only with a heavy hold";
    // Undoes Give while the team is still attached to the soldier.
    bearer.Take();
    soldier->team = nullptr;
}

TEST_F(SoldierActionMachineTest, OrdersBecomeActions) {
    const struct {
        std::int32_t kind;
        // Kind 22 leads to idle, where he already is. StartPendingOrder still returns true, so its
        // result tells that an order was taken, not that the action changed.
        std::int32_t action;
    } cases[] = {{17, 44}, {19, 30}, {21, 5}, {23, 2}, {22, kIdleAction}};
    for (const auto& c : cases) {
        soldier->SetActionQuietly(kIdleAction);
        Order order;
        order.kind = c.kind;
        soldier->SetPendingOrder(order);
        EXPECT_TRUE(soldier->StartPendingOrder()) << c.kind;
        EXPECT_EQ(soldier->state, c.action) << c.kind;
    }
    // A pending order interrupts a wait on the team.
    soldier->SetActionQuietly(44);
    Order order;
    order.kind = 21;
    soldier->SetPendingOrder(order);
    // Nobody calls StartPendingOrder here: the update of action 44 must notice the order by
    // itself.
    soldier->Tick(50);
    EXPECT_NE(soldier->state, 44);
}

}  // namespace
