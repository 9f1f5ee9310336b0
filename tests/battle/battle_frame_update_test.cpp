// The battle's per-frame update: the scheduler's slice, the sight cache's
// limits, what the computation of a minute leaves out, who may end the
// battle, the end of a replay, and the highlights and contact icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ai/AiGroup.h"
#include "app/MessageFraming.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "battle/ScheduledJob.h"
#include "gfx/GlHelpers.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "turns/MissionParameters.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"

namespace {

// The fixture starts its battle in this phase row; SetUp pairs it with the real-time play mode.
constexpr std::int32_t kRealTimeRow = 6;

// Scans from row 0 and returns the lowest match, or -1 when none fits, so callers assert the
// result before using it as a row. The predicate is a plain function pointer: a lambda passed here
// cannot capture anything.
std::int32_t FirstRow(bool (*matches)(const BattlePhase&)) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (matches(kBattlePhases[i])) return i;
    }
    return -1;
}

// Keeps the milliseconds offered on each Run, so a test sees both the size of the slice and how
// often the job ran.
struct RecordingJob : ScheduledJob {
    RecordingJob() : ScheduledJob(0) {}
    bool Run(std::int32_t msLeft, bool) override {
        slices.push_back(msLeft);
        return true;
    }
    void Abort() override {}
    std::vector<std::int32_t> slices;
};

// Replaces the computer's real-time tick with a counter and does not call the base, so the tests
// see whether a frame reached the group without any orders being worked out.
struct CountingGroup : AiGroup {
    using AiGroup::AiGroup;
    void RealTimeTick() override { ++ticks; }
    int ticks = 0;
};
void DeleteGroup(AiGroup* group) { delete group; }

struct CountingNode : FormationNode {
    void ReviewHeadquarters() override { ++reevaluations; }
    int reevaluations = 0;
};

// Keeps only the kind of each message and reports success; the payload is ignored, so these tests
// prove which messages go out and how many, not what they contain.
struct RecordingSender : MessageSender {
    bool SendMessage(int kind, MemoryStream*, bool) override {
        kinds.push_back(kind);
        return true;
    }
    std::vector<int> kinds;
};

// The battle holds a pointer to sender, so sender is declared before it and outlives it even
// without the reset in TearDown.
struct FrameUpdateTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    RecordingSender sender;
    std::unique_ptr<Battle> battle;

    void SetUp() override {
        ClearIdRegistries();
        host.playMode = PhasePlayMode::kRealTime;
        MakeBattle(kRealTimeRow);
    }
    void TearDown() override {
        // The battle is destroyed first, while gBattle and the id registries are still as it knew
        // them; clearing them earlier would change them under its destructor. The shadow pass mode
        // is a global that a test may leave at 2, hence its reset here.
        battle.reset();
        gBattle = nullptr;
        gShadowPassMode = 0;
        ClearIdRegistries();
    }

    // A battle in the row at game time 1,000 ms with the clock running and
    // its timers started now, so that none is due before its period.
    void MakeBattle(std::int32_t row) {
        // Destroys the old battle before the new one is constructed. The assignment below alone
        // would build the new one while the old still exists.
        battle.reset();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(row);
        battle->SetMessageSender(&sender);
        battle->ResetLosCache();
        // The time must be set before the timers start, because they count from it: the objectives
        // fall due at 11,000 ms, the formations at 16,000, sight and morale at 61,000. The tests'
        // times are built on these sums.
        environment.SetGameTime(1000);
        environment.SetClockRunning(true);
        battle->objectiveTimer.Start(10000);
        battle->losTimer.Start(60000);
        battle->formationTimer.Start(15000);
        battle->reinforcementTimer.Start(5000);
        for (GameTimer& timer : battle->sideMoraleTimers) timer.Start(60000);
        // Far beyond the times the tests set, so no turn ends unless a test lowers it.
        battle->turnEnd = 1000000;
    }
};

TEST_F(FrameUpdateTest, SchedulerSliceIsAShareOfTheLastFrameOrTheComputeSlice) {
    struct Case {
        std::uint32_t lastFrameMs;
        bool computeMode;
        std::int32_t slice;
    };
    // 40 % of 20 ms is 8, held up to 10; of 200 ms 80, held down to 50; the
    // computation's 300 ms is held down to 50 too.
    for (const Case& c : {Case{20, false, 10}, Case{200, false, 50}, Case{20, true, 50}}) {
        // A new job for each case, so its list holds that case's slice alone.
        RecordingJob job;
        battle->jobScheduler.Add(&job);
        // The frame's length comes from moving the fake clock and then advancing the frame clock;
        // both must happen before the update. The last case repeats the 20 ms frame of the first,
        // so its 50 instead of 10 comes from computeMode alone.
        clock.Advance(c.lastFrameMs);
        environment.AdvanceFrameClock();
        battle->FrameUpdate(c.computeMode);
        EXPECT_EQ(job.slices, std::vector<std::int32_t>{c.slice}) << c.lastFrameMs << " " << c.computeMode;
    }
}

TEST_F(FrameUpdateTest, SightCacheIsEmptiedOnItsTimerFrom75MbAndAtOnceFrom150Mb) {
    // 204,800 entries of 384 bytes are 75 MB: emptied only once the timer is due.
    battle->losCache->pairCount = 204800;
    battle->FrameUpdate(false);
    EXPECT_EQ(battle->losCache->pairCount, 204800);
    // Exactly the due time, 1,000 + 60,000: a timer fires on that millisecond, not one later.
    environment.SetGameTime(61000);
    battle->FrameUpdate(false);
    EXPECT_EQ(battle->losCache->pairCount, 0);
    // One entry fewer stays, timer or not.
    battle->losCache->pairCount = 204799;
    // The timer fired at 61,000 and is due again by 121,000, so here only the size keeps the
    // cache.
    environment.SetGameTime(200000);
    battle->FrameUpdate(false);
    EXPECT_EQ(battle->losCache->pairCount, 204799);
    // 409,600 entries (150 MB) go in the same frame, with the timer not due.
    battle->losTimer.Start(60000);
    battle->losCache->pairCount = 409600;
    battle->FrameUpdate(false);
    EXPECT_EQ(battle->losCache->pairCount, 0);
}

TEST_F(FrameUpdateTest, FormationsAreReevaluatedOnTheirTimerKeepingItsPhase) {
    // The node is never handed to the battle; constructing it is enough for the update to find it.
    auto* node = new CountingNode;
    environment.SetGameTime(15999);
    battle->FrameUpdate(false);
    EXPECT_EQ(node->reevaluations, 0);
    environment.SetGameTime(16500);
    battle->FrameUpdate(false);
    EXPECT_EQ(node->reevaluations, 1);
    // 16,000 + 15,000, not 16,500 + 15,000: a late frame does not shift the later reviews.
    EXPECT_EQ(battle->formationTimer.due, 31000);  // from the previous due time
}

TEST_F(FrameUpdateTest, TheActiveSoldiersSeekTheObjectivesOnTheirTimer) {
    // The mission parameters are global, so they are reset here and again at the end to keep this
    // objective out of other tests.
    gMissionParameters = MissionParameters{};
    TerrainObjective& objective = gMissionParameters.terrainObjectives[0][2];
    objective.kind = TerrainObjective::kReachKind;
    objective.area = {{3, 4}};
    auto* team = new Team;
    team->SetActive(true);
    auto* soldier = new Soldier;
    soldier->SetActive(true);
    team->AddSoldier(soldier);
    soldier->position = {28.0f, 36.0f, 0.0f};  // tile (3, 4)
    environment.SetGameTime(10999);
    battle->FrameUpdate(false);
    EXPECT_EQ(objective.reached, 0);
    environment.SetGameTime(11000);
    battle->FrameUpdate(true);  // computing a minute checks them too
    EXPECT_EQ(objective.reached, 1);
    gMissionParameters = MissionParameters{};
}

TEST_F(FrameUpdateTest, ComputingAMinuteRunsNoComputerNoSurrenderTestNoPhaseEndAndSendsNothing) {
    const std::int32_t actionRow = FirstRow([](const BattlePhase& r) { return r.isActionPhase != 0; });
    ASSERT_GE(actionRow, 0);
    for (bool computeMode : {true, false}) {
        SCOPED_TRACE(computeMode ? "computing" : "frame");
        sender.kinds.clear();
        // Each pass needs a new battle, since the frame of the first one may have used up the
        // timers and the pending message.
        MakeBattle(kRealTimeRow);
        auto* group = new CountingGroup(1, 0);
        battle->aiGroups.emplace(AiGroupKey{1, 0}, AiGroupPtr(group, &DeleteGroup));
        battle->networkGoPending = true;
        environment.SetGameTime(61000);  // the computer side's morale timer is due
        const std::int32_t moraleDue = battle->sideMoraleTimers[1].due;
        battle->FrameUpdate(computeMode);
        EXPECT_EQ(group->ticks, computeMode ? 0 : 1);
        // A timer that fired has a new due time, so a changed value stands for a test that ran.
        // Both sides' timers start together with the same period, which lets one saved value serve
        // for both.
        EXPECT_EQ(battle->sideMoraleTimers[1].due != moraleDue, !computeMode);
        EXPECT_EQ(battle->sideMoraleTimers[0].due, moraleDue);  // the player's side is never tested
        EXPECT_EQ(sender.kinds, computeMode ? std::vector<int>{} : std::vector<int>{9});
        // Computing leaves the request pending, so the message is put off and not lost.
        EXPECT_EQ(battle->networkGoPending, computeMode);

        battle->SetPhaseRow(actionRow);
        // Equal to the current time, so the turn's end is reached in this very frame.
        battle->turnEnd = 61000;
        battle->FrameUpdate(computeMode);
        // Outside the computation the turn's end leaves the action row.
        EXPECT_EQ(battle->Phase(), computeMode ? actionRow : BattlePhaseRow(actionRow).nextPhase);
    }
}

TEST_F(FrameUpdateTest, TheGoMessageWaitsUntilTheClockPassesTheLeadMargin) {
    host.leadMargin = 2000;
    battle->networkGoPending = true;
    // At exactly the margin nothing is sent; the time must be greater than it.
    environment.SetGameTime(2000);
    battle->FrameUpdate(false);
    EXPECT_TRUE(sender.kinds.empty());
    environment.SetGameTime(2001);
    battle->FrameUpdate(false);
    EXPECT_EQ(sender.kinds, std::vector<int>{9});
    // Sending cleared the request, so another frame adds no second message.
    battle->FrameUpdate(false);
    EXPECT_EQ(sender.kinds.size(), 1u);
}

TEST_F(FrameUpdateTest, OnlyTheMachineThatOwnsTheBattleEndsItHere) {
    struct Case {
        std::int32_t playMode;
        bool networkHost;
        bool networkJoiner;
        bool ends;
    };
    for (const Case& c : {Case{PhasePlayMode::kRealTime, false, false, true},
                          Case{PhasePlayMode::kNetwork, true, false, true},
                          Case{PhasePlayMode::kNetwork, false, true, false},
                          Case{PhasePlayMode::kHotSeat, false, false, false}}) {
        host.playMode = c.playMode;
        host.networkHost = c.networkHost;
        host.networkJoiner = c.networkJoiner;
        MakeBattle(kRealTimeRow);
        // The same request in every case, so only the play mode and the machine's role decide the
        // outcome.
        battle->endRequests[0] = 2;  // side 0 surrendered
        battle->FrameUpdate(false);
        EXPECT_EQ(battle->Ended(), c.ends) << c.playMode << " " << c.networkHost;
    }
}

TEST_F(FrameUpdateTest, AReplayStopsTheClockAtTheTurnEnd) {
    const std::int32_t replayRow = FirstRow([](const BattlePhase& r) { return r.replayKind == 1; });
    ASSERT_GE(replayRow, 0);
    MakeBattle(replayRow);
    // Set after MakeBattle, which would overwrite it with its own far turn end.
    battle->turnEnd = 60000;
    environment.SetGameTime(59999);
    battle->FrameUpdate(false);
    EXPECT_TRUE(environment.ClockRunning());
    environment.SetGameTime(60000);
    battle->FrameUpdate(false);
    EXPECT_FALSE(environment.ClockRunning());
}

TEST_F(FrameUpdateTest, HighlightsStoreEachLocationOnce) {
    MapLocation a;
    MapLocation b;
    battle->viewDirty = false;
    // A repeated location leaves its slot null and the later ones keep their places: a, a, b is
    // stored as a, null, b, not closed up to a, b.
    battle->SetHighlightedObjects(&a, &a, &b);
    EXPECT_EQ(battle->highlighted[0], &a);
    EXPECT_EQ(battle->highlighted[1], nullptr);
    EXPECT_EQ(battle->highlighted[2], &b);
    EXPECT_TRUE(battle->viewDirty);
    battle->SetHighlightedObjects(&a, &b, &a);
    EXPECT_EQ(battle->highlighted[1], &b);
    EXPECT_EQ(battle->highlighted[2], nullptr);
    // The same three again change nothing.
    battle->viewDirty = false;
    // Matches what a, b, a was stored as, so nothing differs and the view stays clean.
    battle->SetHighlightedObjects(&a, &b, nullptr);
    EXPECT_FALSE(battle->viewDirty);
    // Every frame starts with none.
    battle->FrameUpdate(false);
    EXPECT_EQ(battle->highlighted[0], nullptr);
    EXPECT_TRUE(battle->viewDirty);
}

TEST_F(FrameUpdateTest, ContactMarkersAreNotAddedInTheDepthPassOrWhenTheSkillHidesThem) {
    const Vector3 point{10.0f, 20.0f, 0.0f};
    gShadowPassMode = 1;
    battle->AddContactMarker(7, point, 2);
    EXPECT_TRUE(battle->contactMarkers.empty());
    // Mode 2 does accept markers, so the refusal above belongs to mode 1 and not to every nonzero
    // mode.
    gShadowPassMode = 2;
    battle->AddContactMarker(7, point, 2);
    // The same marker again is dropped, while 8 at the same point is added: two in all, told apart
    // by the first argument and not by place.
    battle->AddContactMarker(7, point, 2);
    battle->AddContactMarker(8, point, 2);
    EXPECT_EQ(battle->contactMarkers.size(), 2u);
    host.contactMarkers = false;
    battle->AddContactMarker(9, point, 2);
    EXPECT_EQ(battle->contactMarkers.size(), 2u);
}

}  // namespace
