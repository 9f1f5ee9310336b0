// The command popup: the commands the selected own unit may give over all
// four groups, placed over the pointer and kept on the screen; a choice
// presses the command's button; its close ends the command mode only after
// a press outside it or in the popup's mode; none without a unit or a
// command.
#include "hud/CommandPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ui/PopupItem.h"
#include "app/ui/WidgetHooks.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "hud/CommandPanel.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/WidgetTestRig.h"
#include "unit/Team.h"

namespace {

class CommandPopupTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ClearIdRegistries();
        StringTableWriter writer;
        writer.BeginEntry("panelcommands");
        for (int line = 0; line < 26; ++line) writer.AddLine(("command " + std::to_string(line + 1)).c_str());
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
        host.playMode = 1;
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(11);  // orders against the computer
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
    // The enabled commands of every group, in group order.
    std::vector<std::int32_t> EnabledCommands() {
        std::vector<std::int32_t> enabled;
        for (std::int32_t c = 1; c <= CommandPanel::kCommandCount; ++c) {
            if (panel->CommandState(c) == 2) enabled.push_back(c);
        }
        return enabled;
    }
    static std::vector<std::int32_t> Items(const CommandPopup& popup) {
        std::vector<std::int32_t> ids;
        // Items are added from the top down: the first is the highest.
        for (int i = 0; i < popup.ItemCount(); ++i) ids.push_back(popup.Item(i)->CommandId());
        return ids;
    }

    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    ProbeWidget* bar = nullptr;
    CommandPanel* panel = nullptr;
    Team* team = nullptr;
};

TEST_F(CommandPopupTest, ItListsTheEnabledCommandsOfAllFourGroupsAboveThePointer) {
    panel->ShowPage(2);
    const std::vector<std::int32_t> enabled = EnabledCommands();
    ASSERT_GT(enabled.size(), 4u);
    ASSERT_LT(CommandPanel::GroupOf(enabled.front()), CommandPanel::GroupOf(enabled.back()));
    CommandPopup* popup = panel->CommandPopup(team, 500, 400);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Items(*popup), enabled);
    EXPECT_EQ(dynamic_cast<PopupItem*>(popup->Item(0))->Text(), "command " + std::to_string(enabled.front()));
    EXPECT_EQ(panel->CurrentGroup(), 2) << "the shown group stays";
    EXPECT_EQ(popup->X(), 500 - 90);
    EXPECT_EQ(popup->Y(), 400 - 20 * static_cast<int>(enabled.size()));
    EXPECT_EQ(popup->Width(), 180 + 2 * PopupMenu::kMargin);
    EXPECT_EQ(popup->CloseMode(), PopupList::kCloseOnEither);
}

TEST_F(CommandPopupTest, APopupThatWouldReachBelowTheScreenStartsAtItsBottom) {
    const std::vector<std::int32_t> twelve = {1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 17, 18};
    CommandPopup* popup = new CommandPopup(60, 100, twelve);
    EXPECT_EQ(popup->X(), 0);
    EXPECT_EQ(popup->Y(), 0);
    EXPECT_EQ(popup->ItemCount(), 12);
}

TEST_F(CommandPopupTest, NoUnitOrNoEnabledCommandGivesNoPopup) {
    host.commandMode = 3;
    EXPECT_EQ(panel->CommandPopup(nullptr, 500, 400), nullptr);
    // A selected vehicle or minefield is no own unit.
    battle->SetPhaseRow(13);  // a replay: no orders, nothing enabled
    EXPECT_EQ(panel->CommandPopup(team, 500, 400), nullptr);
    EXPECT_EQ(host.commandMode, 3) << "the command mode stays";
    EXPECT_EQ(Root().ChildCount(), 1);
}

TEST_F(CommandPopupTest, AChoicePressesTheCommandAndTheCloseEndsThePopupsMode) {
    CommandPopup* popup = panel->CommandPopup(team, 500, 400);
    ASSERT_NE(popup, nullptr);
    host.commandMode = kCommandPopupMode;
    popup->SendCommand(17);
    EXPECT_EQ(bar->offered, std::vector<int>{17}) << "through the command's button";
    EXPECT_EQ(host.commandMode, 0);
    EXPECT_TRUE(popup->Closing());

    // While orders are not allowed the choice presses nothing.
    battle->SetPhaseRow(11);
    CommandPopup* second = new CommandPopup(500, 400, {17});
    battle->SetPhaseRow(13);
    second->SendCommand(17);
    EXPECT_EQ(bar->offered, std::vector<int>{17});

    // Another mode stands after a choice; a press outside ends any.
    battle->SetPhaseRow(11);
    host.commandMode = 1;
    CommandPopup* third = new CommandPopup(500, 400, {1});
    third->Close(false);
    EXPECT_EQ(host.commandMode, 1);
    CommandPopup* fourth = new CommandPopup(500, 400, {1});
    fourth->Close(true);
    EXPECT_EQ(host.commandMode, 0);
}

// Any popup menu tells the closed hook its flag.
TEST_F(CommandPopupTest, APopupMenuTellsTheClosedHookHowItClosed) {
    static std::vector<bool> flags;
    flags.clear();
    auto* previous = gPopupMenuClosedHook;
    gPopupMenuClosedHook = [](bool flag) { flags.push_back(flag); };
    auto* menu = new PopupMenu(PopupList::kCloseOnEither, 100);
    menu->Close(false);
    auto* other = new PopupMenu(PopupList::kCloseOnEither, 100);
    other->MouseEvent(Widget::kRightOutside, 0, 0, Widget::kNoCapture);
    gPopupMenuClosedHook = previous;
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
}

}  // namespace
