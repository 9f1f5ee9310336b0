// The command panel: Go leaves the phase unless the battle is over, the
// replay controls reach the battle, a pressed command shows its group and
// presses its button when the selection may give it, and the buttons follow
// the selection.
#include <gtest/gtest.h>

#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "app/ui/Button.h"
#include "battle/BattlePhases.h"
#include "hud/CommandPage.h"
#include "hud/CommandPanel.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/WidgetTestRig.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"
#include "platform/Environment.h"
#include "support/FakeBattleHost.h"

namespace {

// A carrier type that moves, whose positions expose their men differently
// with the hatches open, but the last, which exposes alike.
constexpr std::int32_t kAlikePosition = kMaxVehiclePositions - 1;
const VehicleType& CarrierType() {
    static const VehicleType type = [] {
        VehicleType t;
        t.topSpeed = 10.0f;
        for (VehiclePositionDef& p : t.positions) p.kind = 4;
        t.positions[kAlikePosition].kind = 0;
        return t;
    }();
    return type;
}

struct CommandPanelTest : BattleTest {
    CommandPanel panel{nullptr, 0, 0, 10, 10};

    void SetUp() override {
        host.playMode = 1;
        BattleTest::SetUp();
        battle->SetPhaseRow(11);  // orders against the computer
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

namespace {

// The whole panel over a recording bar, with a team of the local side
// selected in a phase that takes orders.
class CommandPanelButtonsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ClearIdRegistries();
        StringTableWriter writer;
        writer.BeginEntry("command keys direct");
        for (int line = 0; line < 26; ++line) writer.AddLine(line == 16 ? "p pause" : "");
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
        host.playMode = 1;
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(11);  // orders against the computer
        ASSERT_EQ(BattlePhaseRow(11).stage, 0);
        bar = new ProbeWidget(&Root(), 0, 0, 1024, 164);
        panel = new CommandPanel(bar);
        battle->commandPanel = panel;
        team = AddActiveTeam(0);
        for (int i = 0; i < 2; ++i) AddActiveSoldier(0, Vector3(10.0f + i, 10.0f, 0.0f), team);
        host.selectedOwnUnit = team;
        host.selectedElement = team;
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
        WidgetTest::TearDown();
    }
    // What reached the bar from the panel's unit command buttons.
    std::vector<int> UnitCommands() const {
        std::vector<int> out;
        for (int id : bar->offered) {
            if (id >= 1 && id <= 26) out.push_back(id);
        }
        return out;
    }
    Button* ButtonOf(std::int32_t command) const { return panel->PageOfCommand(command)->ButtonOf(command); }

    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    ProbeWidget* bar = nullptr;
    CommandPanel* panel = nullptr;
    Team* team = nullptr;
};

TEST_F(CommandPanelButtonsTest, PressingACommandShowsItsGroupAndPressesItsButton) {
    EXPECT_EQ(panel->CurrentGroup(), 0);
    panel->HandleCommand(30);  // the high-level box opened
    ASSERT_TRUE(panel->HighLevelBox()->Visible());
    panel->PressCommand(17, false);  // cycle the pause: group 2
    EXPECT_EQ(panel->CurrentGroup(), 2);
    EXPECT_FALSE(panel->HighLevelBox()->Visible());
    for (std::int32_t g = 0; g < 4; ++g) EXPECT_EQ(panel->Page(g)->Visible(), g == 2) << g;
    EXPECT_EQ(UnitCommands(), std::vector<int>{17});
    // Squads only: a team's button is hidden and takes no press.
    panel->PressCommand(6, false);
    EXPECT_EQ(panel->CurrentGroup(), 0);
    EXPECT_FALSE(ButtonOf(6)->Visible());
    EXPECT_EQ(UnitCommands(), std::vector<int>{17});
    // Nothing while the phase takes no orders.
    battle->SetPhaseRow(13);
    ASSERT_FALSE(battle->OrdersAllowed());
    panel->PressCommand(17, false);
    EXPECT_EQ(UnitCommands(), std::vector<int>{17});
}

// The high-level box's briefing and save buttons: the box closes and the
// command goes on past the panel to the application, which opens the
// screen.
TEST_F(CommandPanelButtonsTest, TheBriefingAndSaveButtonsCloseTheHighLevelBoxAndGoOnToTheApplication) {
    for (const int id : {32, 33}) {
        SCOPED_TRACE(id);
        panel->HandleCommand(30);
        ASSERT_TRUE(panel->HighLevelBox()->Visible());
        Button* button = nullptr;
        for (Widget* child : panel->HighLevelBox()->Children()) {
            auto* candidate = dynamic_cast<Button*>(child);
            if (candidate != nullptr && candidate->CommandId() == id) button = candidate;
        }
        ASSERT_NE(button, nullptr);
        bar->offered.clear();
        button->Press(true);
        EXPECT_FALSE(panel->HighLevelBox()->Visible());
        EXPECT_EQ(bar->offered, std::vector<int>{id});
    }
}

TEST_F(CommandPanelButtonsTest, AHotkeyPressesAButtonThatIsShownAndEnabledWithoutTakingInput) {
    // A window over the battle's screen: the panel takes no input now.
    new Widget(&Root(), 0, 0, 100, 100, false, true, false);
    ASSERT_FALSE(ButtonOf(17)->AcceptsInput());
    panel->PressCommand(17, true);
    EXPECT_TRUE(UnitCommands().empty()) << "a press that needs input";
    battle->HandleKey('p', false, false);
    EXPECT_EQ(UnitCommands(), std::vector<int>{17});
}

TEST_F(CommandPanelButtonsTest, TheButtonsFollowTheSelection) {
    // A team on foot: everything its table row offers it, but splitting and
    // rejoining a squad; the conditions whose answers the units do not give
    // yet leave the table's state.
    std::vector<std::int32_t> enabled;
    panel->ShowPage(2);
    panel->RefreshButtons(&enabled);
    EXPECT_EQ(enabled, (std::vector<std::int32_t>{16, 17, 18, 22, 23})) << "19 disabled on foot";
    EXPECT_TRUE(ButtonOf(19)->Visible());
    EXPECT_FALSE(ButtonOf(19)->Enabled());
    EXPECT_FALSE(ButtonOf(20)->Visible()) << "mounted units only";
    EXPECT_FALSE(ButtonOf(21)->Visible()) << "riders only";

    // Several selected: a command for one at a time is shown disabled.
    Team* other = AddActiveTeam(0);
    host.further = {other};
    enabled.clear();
    panel->RefreshButtons(&enabled);
    EXPECT_EQ(enabled, (std::vector<std::int32_t>{16, 17, 18, 22})) << "23 is for one unit at a time";
    EXPECT_TRUE(ButtonOf(23)->Visible());
    host.further.clear();

    // A passenger of a vehicle it does not command: commands that need a
    // route are disabled until one of its waypoints is selected.
    // They sit in its positions, whose kind exposes them differently with
    // the hatches open.
    Vehicle* carrier = AddBattleVehicle(*battle, 0, Vector3(10.0f, 10.0f, 0.0f));
    carrier->type = &CarrierType();
    std::vector<Soldier*> riders;
    team->GetSoldiers(riders, false);
    carrier->positions.resize(riders.size());
    for (std::size_t i = 0; i < riders.size(); ++i) {
        riders[i]->vehicle = carrier;
        carrier->positions[i].definition = static_cast<std::int32_t>(i);
        carrier->positions[i].Seat(riders[i], *carrier, 0);
    }
    ASSERT_FALSE(carrier->BelongsToUnit(team, true));
    enabled.clear();
    panel->RefreshButtons(&enabled);
    EXPECT_EQ(enabled, (std::vector<std::int32_t>{17, 19, 21, 23})) << "16, 18 and 22 wait for a route";
    EXPECT_TRUE(ButtonOf(16)->Visible());
    EXPECT_TRUE(ButtonOf(21)->Visible()) << "a rider may open the hatches";
    team->waypoints.resize(1);
    host.selectedWaypoint = 0;
    enabled.clear();
    panel->RefreshButtons(&enabled);
    EXPECT_EQ(enabled, (std::vector<std::int32_t>{16, 17, 18, 19, 21, 22, 23}));
    // Positions of a kind that exposes alike: the hatches make no
    // difference. A crew alone aboard has nobody to unload.
    for (VehiclePosition& p : carrier->positions) p.definition = kAlikePosition;
    EXPECT_EQ(panel->CommandState(21), 1);
    for (std::size_t i = 0; i < riders.size(); ++i) carrier->positions[i].definition = static_cast<std::int32_t>(i);
    team->waypoints.clear();
    host.selectedWaypoint = -1;
    carrier->commandingUnit = team;
    EXPECT_EQ(panel->CommandState(19), 2) << "a vehicle without a crew of its own unloads its commander's men";
    carrier->dedicatedCrew = true;
    EXPECT_EQ(panel->CommandState(19), 1) << "nobody but the crew aboard";
    carrier->dedicatedCrew = false;
    carrier->commandingUnit = nullptr;
    team->waypoints.resize(1);
    host.selectedWaypoint = 0;
    EXPECT_EQ(panel->CommandState(19), 2);
    // Unloading waits while the vehicle's commander drives on.
    Team* driver = AddActiveTeam(0);
    driver->waypoints.resize(2);
    carrier->commandingUnit = driver;
    EXPECT_EQ(panel->CommandState(19), 1);
    carrier->commandingUnit = nullptr;
    for (Soldier* rider : riders) rider->vehicle = nullptr;
    for (VehiclePosition& p : carrier->positions) p.occupant = nullptr;
    host.selectedWaypoint = -1;

    // Nothing commandable selected: the page box goes, the tabs stay.
    host.selectedOwnUnit = nullptr;
    host.selectedElement = nullptr;
    panel->RefreshButtons(nullptr);
    EXPECT_FALSE(panel->PageBox()->Visible());
    host.selectedOwnUnit = team;
    host.selectedElement = team;
    panel->Tick();
    EXPECT_TRUE(panel->PageBox()->Visible());
}

TEST_F(CommandPanelButtonsTest, TheGroupsTurnRoundAndGoAndTheReplayControlsFollowThePhase) {
    panel->HandleCommand(41);
    EXPECT_EQ(panel->CurrentGroup(), 3) << "back from the first group to the last";
    panel->HandleCommand(46);
    EXPECT_EQ(panel->CurrentGroup(), 0);
    panel->HandleCommand(44);
    EXPECT_EQ(panel->CurrentGroup(), 2);
    EXPECT_TRUE(panel->Page(2)->Visible());
    EXPECT_FALSE(panel->Page(0)->Visible());

    panel->SetGoEnabled(true);
    EXPECT_TRUE(panel->GoEnabled());
    panel->SetReplayControlsShown(true);
    EXPECT_TRUE(panel->ReplayControlsShown());
    panel->SetGoEnabled(false);
    EXPECT_FALSE(panel->GoEnabled());
}

}  // namespace
