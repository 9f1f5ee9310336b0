// The phase table: each column's rows, the entry and exit actions by row, the
// start row of every play mode and intel case, the cycles that Go walks, and
// the recording gate that the phase opens.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"

namespace {

using RowSet = std::set<std::int32_t>;

// Gathers the stored index of each matching row, not its place in the array; the first test below
// checks that the two agree. As the result is a set, expected rows can be listed in any order.
RowSet RowsWhere(const std::function<bool(const BattlePhase&)>& test) {
    RowSet rows;
    for (const BattlePhase& row : kBattlePhases) {
        if (test(row)) rows.insert(row.index);
    }
    return rows;
}

// The range check on nextPhase is what lets Walk index the table with no check of its own. Lookups
// just outside either end must give the placeholder row, and comparing addresses shows that it is
// the table's own entry and not a copy.
TEST(BattlePhasesTest, EveryRowKnowsItsIndexAndNamesARowOfTheTable) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        const BattlePhase& row = kBattlePhases[i];
        EXPECT_EQ(row.index, i);
        EXPECT_GE(row.nextPhase, 0) << i;
        EXPECT_LT(row.nextPhase, kBattlePhaseCount) << i;
        EXPECT_GE(row.entryAction, 0) << i;
        EXPECT_LE(row.entryAction, PhaseEntry::kLast) << i;
        EXPECT_GE(row.exitAction, 0) << i;
        EXPECT_LE(row.exitAction, PhaseExit::kLast) << i;
    }
    EXPECT_EQ(&BattlePhaseRow(-1), &kBattlePhases[kStartPlaceholderPhase]);
    EXPECT_EQ(&BattlePhaseRow(kBattlePhaseCount), &kBattlePhases[kStartPlaceholderPhase]);
}

// Each expected set is complete: the test fails when a listed row loses its value and also when an
// unlisted row gains it. A new or changed row therefore has to be entered in every column it
// matches.
TEST(BattlePhasesTest, EachColumnHoldsItsRows) {
    struct Case {
        const char* column;
        std::function<bool(const BattlePhase&)> test;
        RowSet rows;
    };
    // The action and silent columns must mark the same four rows, so they share one set.
    const RowSet computing = {12, 18, 25, 40};
    // Several labels name the off state, so "go disabled", "no orders" and "no world" list the
    // rows where the field is 0. Columns can also be read against each other: of the rows that
    // loop on themselves, 52 is the only one missing from "go disabled".
    const std::vector<Case> cases = {
        {"action", [](const BattlePhase& r) { return r.isActionPhase != 0; }, computing},
        {"silent", [](const BattlePhase& r) { return r.silent != 0; }, computing},
        {"replayed", [](const BattlePhase& r) { return r.replayKind == 1; }, {13, 19, 20, 26, 27, 30, 32, 36, 38}},
        {"follows host events", [](const BattlePhase& r) { return r.replayKind == 2; }, {51}},
        {"go disabled", [](const BattlePhase& r) { return r.goEnabled == 0; },
         {0, 1, 6, 12, 18, 25, 40, 42, 43, 46, 47, 49, 50, 51}},
        {"pause", [](const BattlePhase& r) { return r.pauseAllowed != 0; },
         {6, 12, 13, 18, 19, 20, 25, 26, 27, 30, 32, 36, 38, 40}},
        {"clock stopped on entry", [](const BattlePhase& r) { return r.clockRunsOnEntry == 0; },
         {11, 16, 17, 20, 23, 24, 27, 30, 31, 32, 33, 36, 37, 38, 39, 49}},
        {"no orders", [](const BattlePhase& r) { return r.ordersAllowed == 0; },
         {12, 13, 18, 19, 20, 25, 26, 27, 30, 32, 36, 38, 40, 43, 47, 49}},
        {"editor stage", [](const BattlePhase& r) { return r.stage == 2; }, {0}},
        {"set-up stage", [](const BattlePhase& r) { return r.stage == 1; },
         {2, 3, 4, 5, 7, 8, 9, 10, 14, 15, 21, 22, 28, 29, 34, 35, 41, 42, 43, 44, 45, 46, 47, 48, 49, 52}},
        {"no world", [](const BattlePhase& r) { return r.worldMode == 0; }, {0, 1}},
        {"battle under way", [](const BattlePhase& r) { return r.worldMode == 2; },
         {6, 11, 12, 13, 16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 30, 31, 32, 33, 36, 37, 38, 39, 40, 50, 51}},
        {"follows host clock", [](const BattlePhase& r) { return r.followsHostClock != 0; }, {50, 51}},
        {"defers end requests", [](const BattlePhase& r) { return r.defersEndRequests != 0; }, {31, 37}},
        {"end screen continues", [](const BattlePhase& r) { return r.endScreenToMenu == 0; }, {31, 37}},
        {"no caption", [](const BattlePhase& r) { return r.captionLine == -1; }, {6, 12, 18, 25, 40, 50, 51}},
        {"quit to editor", [](const BattlePhase& r) { return r.quitCommand != 34; }, {0, 1}},
        {"loops on itself", [](const BattlePhase& r) { return r.nextPhase == r.index; }, {0, 1, 6, 40, 50, 52}},
    };
    for (const Case& c : cases) EXPECT_EQ(RowsWhere(c.test), c.rows) << c.column;
}

TEST(BattlePhasesTest, EntryAndExitActionsStandInTheirRows) {
    // A pointer to member names the column, so one table and one loop serve both entry and exit
    // actions.
    struct Case {
        std::int32_t BattlePhase::*column;
        std::int32_t code;
        RowSet rows;
    };
    constexpr auto entry = &BattlePhase::entryAction;
    constexpr auto exit = &BattlePhase::exitAction;
    // Codes left out of this list are only held to their range, by the first test. For a listed
    // code the rows must match exactly, so giving it to one more row fails here.
    const std::vector<Case> cases = {
        {entry, PhaseEntry::kIntelForBlue, {5, 10}},
        {entry, PhaseEntry::kSetPasswordIntelForBlue, {22}},
        {entry, PhaseEntry::kIntelForRed, {3, 8}},
        {entry, PhaseEntry::kSetPasswordIntelForRed, {15}},
        {entry, PhaseEntry::kNewTurn, {11, 16, 23, 33, 39}},
        {entry, PhaseEntry::kComputeAction, {12, 18, 25}},
        {entry, PhaseEntry::kReplayFromTurnStart, {13, 19, 26}},
        {entry, PhaseEntry::kSetPassword, {14, 21}},
        {entry, PhaseEntry::kEnterPassword, {20, 27}},
        {entry, PhaseEntry::kReinforcementsEnterPassword, {17, 24}},
        {entry, PhaseEntry::kNone11, {30, 36}},
        {entry, PhaseEntry::kRecordOpponentStates, {32, 38}},
        {entry, PhaseEntry::kEndReplayKeepLog, {31, 37}},
        {entry, PhaseEntry::kResetClock, {49}},
        {exit, PhaseExit::kStartBattle, {2, 4, 7, 9, 14, 21}},
        {exit, PhaseExit::kEndDeploymentStartBattle, {3, 5, 8, 10, 15, 22, 43, 47}},
        {exit, PhaseExit::kStopAndRewind, {19, 26}},
        {exit, PhaseExit::kFirstSetupDoneSave, {28, 34}},
        {exit, PhaseExit::kSecondSetupDoneComputeSave, {29, 35}},
        {exit, PhaseExit::kSave, {31, 37}},
        {exit, PhaseExit::kComputeSave, {33, 39}},
        {exit, PhaseExit::kSendSideState, {45, 48}},
        {exit, PhaseExit::kSendDoneOrSideState, {41}},
        {exit, PhaseExit::kSendDoneStartBattle, {44}},
        // The joiner's intel row reveals intel as the host's does.
        {exit, PhaseExit::kRevealIntel, {42, 46}},
    };
    for (const Case& c : cases) {
        // The member access binds first, so this reads the column that c.column points to in row
        // r. Entry and exit codes are numbered separately, and for that reason the failure message
        // names the column along with the code.
        EXPECT_EQ(RowsWhere([&c](const BattlePhase& r) { return r.*c.column == c.code; }), c.rows)
            << (c.column == entry ? "entry " : "exit ") << c.code;
    }
}

TEST(BattlePhasesTest, TheStartRowFollowsPlayModeIntelAndRole) {
    // The first four fields are the input to ChooseStartPhase, in the order it takes them; the
    // last two are the expected result.
    struct Case {
        std::int32_t playMode;
        std::int32_t intelSide;
        std::int32_t localSide;
        bool networkHost;
        std::int32_t phase;
        bool goPending;
    };
    // An intelSide of 0 or 1 is the side that has intel, and 2 means neither. In mode 0 with
    // intelSide 2 the local side decides: side 1 starts at row 4 and side 0 at row 2. In mode 4
    // with intelSide 1, the joiner on side 1 takes intel row 46 while the host on side 0 takes row
    // 41.
    const Case cases[] = {
        // The side with intel deploys second; without intel a red player
        // deploys first.
        {0, 0, 0, false, 4, false},  {0, 1, 0, false, 2, false},  {0, 2, 1, false, 4, false},
        {0, 2, 0, false, 2, false},  {1, 0, 1, false, 9, false},  {1, 1, 1, false, 7, false},
        {1, 2, 1, false, 9, false},  {2, 0, 0, false, 21, false}, {2, 1, 0, false, 14, false},
        {2, 2, 0, false, 14, false}, {3, 1, 0, false, 28, false}, {3, 2, 1, false, 34, false},
        {3, 0, 0, false, 34, false},
        // Modes without a cycle of their own start like real time.
        {5, 0, 0, false, 4, false},  {6, 1, 0, false, 2, false},
        // Network: the machine whose side has intel takes the intel row; the
        // host also waits to send go.
        {4, 0, 0, true, 42, true},   {4, 1, 0, true, 41, true},   {4, 2, 0, true, 41, true},
        {4, 1, 1, false, 46, false}, {4, 0, 1, false, 45, false}, {4, 2, 1, false, 45, false},
    };
    for (const Case& c : cases) {
        const StartPhase start = ChooseStartPhase({c.playMode, c.intelSide, c.localSide, c.networkHost});
        EXPECT_EQ(start.phase, c.phase) << c.playMode << " " << c.intelSide << " " << c.localSide;
        // The flag is expected on the network host's rows alone, whichever side has intel.
        EXPECT_EQ(start.hostGoPending, c.goPending) << c.playMode << " " << c.intelSide;
        EXPECT_EQ(kBattlePhases[start.phase].stage, 1) << "every start row is a set-up row";
    }
}

// Returns steps + 1 rows, as the start row is included. It follows nextPhase without looking at
// goEnabled, so it also passes through rows that Go could not leave in play.
std::vector<std::int32_t> Walk(std::int32_t from, int steps) {
    std::vector<std::int32_t> rows = {from};
    for (int i = 0; i < steps; ++i) rows.push_back(kBattlePhases[rows.back()].nextPhase);
    return rows;
}

TEST(BattlePhasesTest, GoWalksEachCycleFromItsStartRow) {
    // Most walks run on past the point where they close, which shows where the cycle returns. From
    // 28 the walk goes 29, 30, 31, 32, 33 and back to 30, so set-up rows 28 and 29 are passed once
    // and not repeated each turn.
    const std::vector<std::vector<std::int32_t>> cycles = {
        {2, 3, 6, 6},
        {4, 5, 6, 6},
        {7, 8, 12, 13, 11, 12, 13},
        {9, 10, 12, 13, 11, 12},
        {14, 15, 18, 19, 20, 16, 17, 18, 19},
        {21, 22, 25, 26, 27, 23, 24, 25, 26},
        {28, 29, 30, 31, 32, 33, 30, 31},
        {34, 35, 36, 37, 38, 39, 36, 37},
        // Network: host without intel, host with intel, joiner without and
        // with intel; row 51 names 50 but its Go is disabled.
        {41, 43, 50, 50},
        {42, 44, 50, 50},
        {45, 47, 49, 51, 50},
        {46, 48, 49, 51, 50},
        {0, 0},
        {1, 1},
        {40, 40},
        {52, 52},
    };
    for (const std::vector<std::int32_t>& cycle : cycles) {
        // One step fewer than the length, because Walk already holds the start: {0, 0} is a single
        // step from row 0 to itself. Each list needs at least one entry for front() to be valid.
        EXPECT_EQ(Walk(cycle.front(), static_cast<int>(cycle.size()) - 1), cycle) << cycle.front();
    }
    EXPECT_EQ(kBattlePhases[51].goEnabled, 0);
}

// The ID registries and gBattle are global and outlive a test, so they are cleared here to keep
// one test from affecting the next. Members are built in the order declared and destroyed in
// reverse, so the fake backend and clock exist before the environment and until after it is gone.
struct RecordsEventsTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;

    void SetUp() override { ClearIdRegistries(); }
    void TearDown() override {
        ClearIdRegistries();
        gBattle = nullptr;
    }
};

TEST_F(RecordsEventsTest, OnlyActionPhasesAndARunningNetworkHostRecord) {
    // RecordsEvents is static and can be asked when no battle exists; it must then answer false.
    // This has to come before the loop creates the first battle.
    EXPECT_FALSE(Battle::RecordsEvents()) << "no battle";
    struct Case {
        std::int32_t phase;
        std::int32_t playMode;
        bool networkHost;
        bool records;
    };
    // A computing row records with no network host. Row 50 needs mode 4 and the host role as well:
    // from {50, 4, host}, dropping the role, changing the mode to 2 or moving to row 43 each turns
    // recording off.
    const Case cases[] = {
        {12, 1, false, true}, {18, 2, false, true},  {25, 2, false, true},  {40, 3, false, true},
        {13, 1, false, false}, {11, 1, false, false}, {6, 0, false, false},
        // The host of a real-time network game records; the joiner, a set-up
        // row and another play mode do not.
        {50, 4, true, true},  {50, 4, false, false}, {51, 4, false, false}, {50, 2, true, false},
        {43, 4, true, false},
    };
    for (const Case& c : cases) {
        host.playMode = c.playMode;
        host.networkHost = c.networkHost;
        // The host's fields are set before the battle is built, and the battle is destroyed at the
        // end of each pass, so no case inherits the phase of the one before.
        Battle battle(1);
        battle.SetPhaseRow(c.phase);
        EXPECT_EQ(Battle::RecordsEvents(), c.records) << c.phase << " " << c.playMode << " " << c.networkHost;
    }
}

}  // namespace
