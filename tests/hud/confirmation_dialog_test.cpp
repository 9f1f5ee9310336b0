// The confirmations the command panel asks: the question line of each id,
// and the opponent's leaving, which stops the clock and asks once with a
// single button that leaves the battle for the main menu.
#include "hud/ConfirmationDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/Button.h"
#include "app/ui/InterfaceFonts.h"
#include "app/ui/TextBlock.h"
#include "battle/Battle.h"
#include "hud/CommandPanel.h"
#include "platform/StringTable.h"
#include "support/BattleTest.h"
#include "support/TestFont.h"

namespace {

struct ConfirmationDialogTest : BattleTest {
    // Under the root widget, which deletes it with the dialogs.
    CommandPanel* panel = nullptr;
    std::unique_ptr<BitmapFont> font = MakeTestFont(6, 14);
    BitmapFont* fonts[kInterfaceFontCount] = {};

    void SetUp() override {
        BattleTest::SetUp();
        for (BitmapFont*& f : fonts) f = font.get();
        UseInterfaceFonts(fonts);
        std::string text = "confirmations\r\n";
        for (int line = 0; line <= 14; ++line) text += "<E>line " + std::to_string(line) + "\r\n";
        ASSERT_EQ(environment.Strings().LoadText(text.data(), text.size()), 0);
        panel = new CommandPanel(nullptr, 0, 0, 10, 10);
        battle->commandPanel = panel;
    }
    void TearDown() override {
        ResetInterfaceFonts();
        BattleTest::TearDown();
    }
    std::vector<ConfirmationDialog*> Dialogs() {
        std::vector<ConfirmationDialog*> found;
        for (Widget* child : environment.Root()->Children()) {
            if (auto* dialog = dynamic_cast<ConfirmationDialog*>(child)) found.push_back(dialog);
        }
        return found;
    }
};

TEST_F(ConfirmationDialogTest, EachIdAsksItsLine) {
    struct Case {
        int id;
        std::int32_t playMode;
        bool ownOffer;
        int line;
    };
    const Case cases[] = {
        {34, 2, false, 4},  {36, 0, false, 9}, {36, 1, false, 9}, {36, 4, false, 10}, {36, 4, true, 11},
        {37, 2, false, 8},  {38, 2, false, 5}, {39, 2, false, 6}, {339, 4, false, 14}, {50, 2, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ConfirmationDialog::QuestionLine(c.id, c.playMode, c.ownOffer), c.line);
    }
    // With the local side's offer standing, a cease-fire becomes its
    // withdrawal.
    battle->endRequests[0] = 3;
    ConfirmationDialog withdraw(36);
    EXPECT_EQ(withdraw.ConfirmedId(), ConfirmationDialog::kWithdrawOffer);
}

TEST_F(ConfirmationDialogTest, TheOpponentLeavingStopsTheClockAndItsAnswerLeavesTheBattle) {
    environment.SetClockRunning(true);
    EXPECT_FALSE(battle->OnPeerLeft()) << "the battle stays until the player answers";
    EXPECT_FALSE(environment.ClockRunning());
    const std::vector<ConfirmationDialog*> dialogs = Dialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    ConfirmationDialog& dialog = *dialogs[0];
    EXPECT_EQ(dialog.ConfirmedId(), ConfirmationDialog::kPeerLeft);
    std::vector<int> buttons;
    std::string question;
    for (Widget* child : dialog.Children()) {
        if (auto* button = dynamic_cast<Button*>(child)) buttons.push_back(button->CommandId());
        if (auto* text = dynamic_cast<TextBlock*>(child)) question = text->Lines().empty() ? "" : text->Lines()[0];
    }
    EXPECT_EQ(buttons, std::vector<int>{ConfirmationDialog::kPeerLeft}) << "one button";
    EXPECT_EQ(question, "line 14");
    EXPECT_EQ(host.menuReturns, 0);

    EXPECT_TRUE(dialog.HandleCommand(ConfirmationDialog::kPeerLeft));
    EXPECT_TRUE(dialog.Closing());
    EXPECT_EQ(host.menuReturns, 1);
}

TEST_F(ConfirmationDialogTest, NothingIsAskedOnceTheBattleIsOver) {
    battle->EndBattle(nullptr);
    EXPECT_TRUE(panel->HandleCommand(ConfirmationDialog::kPeerLeft));
    EXPECT_TRUE(Dialogs().empty());
}

}  // namespace
