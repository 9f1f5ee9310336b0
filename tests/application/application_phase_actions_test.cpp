// The program's phase actions under the phase sequencer: the rows a player
// leaves with Go reach the battle's own operations, so that what a row's
// entry does happens in the program as it does in the battle alone (a
// reinforcement group due in the minute just replayed arrives when the
// orders begin).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/PhaseActions.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "turns/MissionParameters.h"

namespace {

struct ApplicationPhaseActionsTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        SetPhaseActions(&ApplicationPhaseActions());
        gMissionParameters.gameLength = 30;
    }
    void TearDown() override {
        SetPhaseActions(nullptr);
        gMissionParameters = MissionParameters();
        BattleTest::TearDown();
    }
};

// In turn play the frame update never checks the reinforcements: the end of
// each replay does, in the orders row that Go enters.
TEST_F(ApplicationPhaseActionsTest, AGroupDueInTheReplayedMinuteArrivesAfterGo) {
    struct Case {
        const char* what;
        std::int32_t playMode;
        std::int32_t localSide;
        std::int32_t replayRow;
        std::int32_t ordersRow;
    };
    const Case cases[] = {
        {"against the computer", PhasePlayMode::kTurns, 0, 13, 11},
        {"by turn files", PhasePlayMode::kTurnFiles, 1, 32, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.playMode = c.playMode;
        host.localSide = c.localSide;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        // The minute from 1 to 60,000 ms has been replayed to its end.
        battle->turnStart = 1;
        battle->turnEnd = 60000;
        battle->WriteSnapshot();
        environment.SetGameTime(60000);
        battle->SetPhaseRow(c.replayRow);
        ASSERT_EQ(BattlePhaseRow(c.replayRow).replayKind, 1);
        auto* soldier = new Soldier;
        soldier->side = c.localSide;
        soldier->reinforcementGroup = 1;
        battle->lists.waitingSoldiers.Append(soldier);
        battle->reinforcements.push_back(ReinforcementEntry{0, c.localSide, 1, "", 0, 0});

        battle->AdvancePhase();
        EXPECT_EQ(battle->Phase(), c.ordersRow);
        EXPECT_TRUE(battle->reinforcements.empty());
        EXPECT_TRUE(battle->lists.soldiers.Contains(soldier));
        EXPECT_FALSE(battle->lists.waitingSoldiers.Contains(soldier));
        EXPECT_EQ(soldier->reinforcementGroup, 0);
        battle.reset();
    }
}

}  // namespace
