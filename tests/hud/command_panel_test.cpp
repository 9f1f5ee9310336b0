// The command panel's own commands: Go leaves the phase unless the battle is
// over, and the replay controls reach the battle.
#include <gtest/gtest.h>

#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "hud/CommandPanel.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"

namespace {

struct CommandPanelTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    CommandPanel panel{nullptr, 0, 0, 10, 10};

    void SetUp() override {
        ClearIdRegistries();
        host.playMode = 1;
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(11);  // orders against the computer
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
    }
};

TEST_F(CommandPanelTest, GoLeavesThePhaseUntilTheBattleIsOver) {
    EXPECT_TRUE(panel.HandleCommand(50));
    EXPECT_EQ(battle->Phase(), 13) << "the minute computed on entry and left for the replay";
    battle->EndBattle(nullptr);
    EXPECT_TRUE(panel.HandleCommand(50));
    EXPECT_EQ(battle->Phase(), 13);
}

TEST_F(CommandPanelTest, PauseTogglesTheClock) {
    environment.SetClockRunning(true);
    EXPECT_TRUE(panel.HandleCommand(54));
    EXPECT_FALSE(environment.ClockRunning());
    EXPECT_TRUE(panel.HandleCommand(54));
    EXPECT_TRUE(environment.ClockRunning());
    EXPECT_FALSE(panel.HandleCommand(999));
}

}  // namespace
