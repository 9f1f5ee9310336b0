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
#include "battle/BattlePhases.h"
#include "hud/CommandPanel.h"
#include "platform/StringTable.h"
#include "support/BattleTest.h"
#include "support/TestFont.h"

namespace {

// Checks the confirmations at three levels: the static choice of a question line, dialogs built
// directly and answered through HandleCommand, and dialogs that the panel or the battle opens
// under the root widget. An answer's effect is read from the battle's end requests and its ended
// state, and from the messages and exits the fake host records. The string entry loaded in SetUp
// gives each line its own index as text, so a shown question tells which line was chosen.
struct ConfirmationDialogTest : BattleTest {
    // Under the root widget, which deletes it with the dialogs.
    CommandPanel* panel = nullptr;
    std::unique_ptr<BitmapFont> font = MakeTestFont(6, 14);
    // Every slot points at the one font the fixture owns, so TearDown resets the interface fonts
    // before the members are destroyed.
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
        // Only direct children of the root are searched, and the cast passes over widgets of other
        // kinds.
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
    // The request set here is 3, the value a cease-fire leaves in a deferring phase row, not the 1
    // of an ordinary row. It counts as a standing offer too, so the dialog built for 36 takes
    // another id.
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
        // A text block without lines reads as an empty question instead of being indexed at 0.
        if (auto* text = dynamic_cast<TextBlock*>(child)) question = text->Lines().empty() ? "" : text->Lines()[0];
    }
    EXPECT_EQ(buttons, std::vector<int>{ConfirmationDialog::kPeerLeft}) << "one button";
    EXPECT_EQ(question, "line 14");
    EXPECT_TRUE(host.exits.empty());
    for (Widget* child : dialog.Children()) {
        if (auto* button = dynamic_cast<Button*>(child)) EXPECT_TRUE(button->IsDefault()) << "Enter presses it";
    }

    // The battle goes once the answer's event is over, not inside it.
    EXPECT_TRUE(dialog.HandleCommand(ConfirmationDialog::kPeerLeft));
    // The dialog is still read after its answer, so HandleCommand may only mark it as closing and
    // must not delete it.
    EXPECT_TRUE(dialog.Closing());
    EXPECT_EQ(host.exits, std::vector<BattleExit>{BattleExit::kMainMenu});
    EXPECT_NE(gBattle, nullptr);
}

// Yes to each question: the end requests of both sides, the message a
// joining machine sends its host instead, whether the battle is over, and
// the exit asked of the host.
TEST_F(ConfirmationDialogTest, EachAnswerSetsTheRequestsSendsTheMessageOrLeaves) {
    // The id and the four fields after it set up the machine and the phase; the rest is what the
    // answer must leave behind, with the requests indexed by side.
    struct Case {
        int id;
        std::int32_t playMode;
        std::int32_t phase;  // 31: an e-mail end-of-turn row, which defers requests
        bool forwarding;
        bool editor;
        // A deferring row stores the request 2 higher and does not end the battle: 36 leaves 3
        // instead of 1, and 37 leaves 4 instead of 2.
        std::int32_t requests[2];
        std::vector<std::int32_t> sent;
        bool ended;
        std::vector<BattleExit> exits;
    };
    const std::vector<Case> cases = {
        // Against the computer the other side accepts a cease-fire at once;
        // real time (mode 0) ends it at the next frame, mode 1 at once.
        {36, 0, 6, false, false, {1, 1}, {}, false, {}},
        {36, 1, 6, false, false, {1, 1}, {}, true, {}},
        {36, 2, 6, false, false, {1, 0}, {}, false, {}},
        {36, 3, 31, false, false, {3, 0}, {}, false, {}},
        {37, 2, 6, false, false, {2, 0}, {}, true, {}},
        {37, 3, 31, false, false, {4, 0}, {}, false, {}},
        // A joiner asks its host.
        {36, 4, 6, true, false, {0, 0}, {36}, false, {}},
        {37, 4, 6, true, false, {0, 0}, {38}, false, {}},
        {34, 2, 6, false, false, {0, 0}, {}, false, {BattleExit::kLeave}},
        {38, 5, 0, false, true, {0, 0}, {}, false, {BattleExit::kReturnToEditor}},
        {38, 5, 0, false, false, {0, 0}, {}, false, {}},
        {39, 2, 1, false, false, {0, 0}, {}, false, {BattleExit::kEndAndEdit}},
        {297, 2, 6, false, false, {0, 0}, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " in mode " << c.playMode << " phase " << c.phase);
        // Some rows end their battle, so each gets a new one. The panel belongs to the root widget
        // and outlives them, so it has to be attached again.
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(c.phase);
        battle->commandPanel = panel;
        // These must be zero before the dialog is built, because a standing offer would turn a row
        // for 36 into a withdrawal.
        battle->endRequests[0] = battle->endRequests[1] = 0;
        host.playMode = c.playMode;
        host.forwardsOrders = c.forwarding;
        host.editor = c.editor;
        // The host serves all rows, so what it recorded for the previous one has to go.
        host.sentMessages.clear();
        host.exits.clear();
        // 297 is an answer, not a question: the dialog asks 34 and is then told 297, which closes
        // it without a request, message or exit.
        ConfirmationDialog dialog(c.id == 297 ? 34 : c.id);
        EXPECT_TRUE(dialog.HandleCommand(c.id));
        EXPECT_TRUE(dialog.Closing());
        EXPECT_EQ(battle->endRequests[0], c.requests[0]);
        EXPECT_EQ(battle->endRequests[1], c.requests[1]);
        EXPECT_EQ(host.sentMessages, c.sent);
        EXPECT_EQ(battle->Ended(), c.ended);
        EXPECT_EQ(host.exits, c.exits);
    }
}

TEST_F(ConfirmationDialogTest, ASecondCeaseFireAsksToWithdrawTheOfferAndDoes) {
    battle->SetPhaseRow(6);
    // With the local side at 1, an answer that always wrote to index 0 would fail here.
    host.localSide = 1;
    ConfirmationDialog offer(ConfirmationDialog::kCeaseFire);
    offer.HandleCommand(offer.ConfirmedId());
    ASSERT_EQ(battle->endRequests[1], 1);
    EXPECT_EQ(battle->endRequests[0], 0) << "only the local side's in play mode 2";

    // Built only after the first answer has set the request, since the constructor decides which
    // question is asked.
    ConfirmationDialog again(ConfirmationDialog::kCeaseFire);
    ASSERT_EQ(again.ConfirmedId(), ConfirmationDialog::kWithdrawOffer);
    std::string question;
    std::vector<int> buttons;
    for (Widget* child : again.Children()) {
        if (auto* text = dynamic_cast<TextBlock*>(child)) question = text->Lines().empty() ? "" : text->Lines()[0];
        if (auto* button = dynamic_cast<Button*>(child)) buttons.push_back(button->CommandId());
    }
    EXPECT_EQ(question, "line 11");
    // The comparison includes the order of the children: the confirming button comes before the
    // refusing one.
    EXPECT_EQ(buttons, (std::vector<int>{ConfirmationDialog::kWithdrawOffer, ConfirmationDialog::kNo}));
    again.HandleCommand(ConfirmationDialog::kWithdrawOffer);
    EXPECT_EQ(battle->endRequests[1], 0);

    // On a joining machine the withdrawal is a message to the host.
    battle->endRequests[1] = 1;
    host.forwardsOrders = true;
    ConfirmationDialog joined(ConfirmationDialog::kCeaseFire);
    joined.HandleCommand(joined.ConfirmedId());
    // Message numbers are not the command ids: the withdrawal goes out as 37, while the answer to
    // command 37 goes out as 38 in the table above.
    EXPECT_EQ(host.sentMessages, std::vector<std::int32_t>{37});
    // A forwarding machine only sends; its own copy of the request keeps the 1 set above.
    EXPECT_EQ(battle->endRequests[1], 1);
}

TEST_F(ConfirmationDialogTest, ThePanelRefusesEndRequestsWhileATurnFileReplays) {
    host.playMode = 3;
    battle->SetPhaseRow(13);  // a replay
    // Guards the premise: if row 13 were no replay, the refusals below would be tested in the
    // wrong phase.
    ASSERT_NE(BattlePhaseRow(13).replayKind, 0);
    // A refused command still returns true, so the empty dialog list is what shows the refusal.
    EXPECT_TRUE(panel->HandleCommand(ConfirmationDialog::kCeaseFire));
    EXPECT_TRUE(panel->HandleCommand(ConfirmationDialog::kSurrender));
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(panel->HandleCommand(ConfirmationDialog::kLeaveBattle));
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0]->ConfirmedId(), ConfirmationDialog::kLeaveBattle);
    // The phase is still the replay row, so the refusal depends on the play mode as well. The
    // leave dialog was never answered, which makes the new one the second.
    host.playMode = 2;
    EXPECT_TRUE(panel->HandleCommand(ConfirmationDialog::kSurrender));
    EXPECT_EQ(Dialogs().size(), 2u);
}

TEST_F(ConfirmationDialogTest, NothingIsAskedOnceTheBattleIsOver) {
    battle->EndBattle(nullptr);
    // The panel still reports each id as handled, so the return value cannot tell a question asked
    // from one suppressed.
    for (const int id : {34, 36, 37, 38, 39, 339}) EXPECT_TRUE(panel->HandleCommand(id)) << id;
    EXPECT_TRUE(Dialogs().empty());
}

}  // namespace
