// The side password popup: setting hands the typed text on and keeps none of
// it; a right check closes and starts the clock where the row says so; a
// wrong one empties the field and shows the failure line, which fades; the
// give-up button leaves the e-mail game or asks the command panel to leave.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/Label.h"
#include "app/ui/TextField.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "frontend/PlayerPasswordPopup.h"
#include "hud/CommandPanel.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeBattleHost.h"
#include "support/FakeFrontEndHost.h"
#include "support/RecordingCommandPanel.h"
#include "support/WidgetTestRig.h"

namespace {

class PasswordPopupTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ClearIdRegistries();
        StringTableWriter writer;
        writer.BeginEntry("password");
        for (const char* line : {"Set it", "Enter it", "Wrong"}) writer.AddLine(line);
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->commandPanel = &panel;
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
        WidgetTest::TearDown();
    }
    void Type(PlayerPasswordPopup& popup, const std::string& text) {
        popup.Field()->SetText(text);
    }

    FakeBattleHost battleHost;
    FakeFrontEndHost host;
    RecordingCommandPanel panel;
    std::unique_ptr<Battle> battle;
};

TEST_F(PasswordPopupTest, SettingHandsThePasswordOnAndKeepsNoneOfIt) {
    auto* popup = new PlayerPasswordPopup(&Root(), PlayerPasswordPopup::kSetting);
    EXPECT_EQ(popup->Width(), Root().Width()) << "the other player's view stays hidden";
    EXPECT_EQ(popup->FailureLine(), nullptr);
    Type(*popup, "new one");
    EXPECT_TRUE(popup->HandleCommand(PlayerPasswordPopup::kSetCommand));
    EXPECT_EQ(host.password, "new one");
    EXPECT_EQ(popup->Field()->Text(), "");
    EXPECT_FALSE(popup->IsShown());
}

TEST_F(PasswordPopupTest, ARightPasswordClosesAndStartsTheClockWhereTheRowStartsIt) {
    struct Case {
        std::int32_t row;
        bool runs;
    };
    // 13 (replay against the computer) starts its clock; 20 (blue's replay
    // in hot-seat) waits for the player.
    for (const Case& c : {Case{13, true}, Case{20, false}}) {
        battle->SetPhaseRow(c.row);
        env->SetClockRunning(false);
        auto* popup = new PlayerPasswordPopup(&Root(), PlayerPasswordPopup::kProving);
        Type(*popup, "secret");
        popup->HandleCommand(PlayerPasswordPopup::kCheckCommand);
        EXPECT_FALSE(popup->IsShown()) << c.row;
        EXPECT_EQ(env->ClockRunning(), c.runs) << c.row;
        Frame();
    }
}

TEST_F(PasswordPopupTest, AWrongPasswordEmptiesTheFieldAndItsLineFadesOut) {
    auto* popup = new PlayerPasswordPopup(&Root(), PlayerPasswordPopup::kProving);
    Label* line = popup->FailureLine();
    Widget* cover = popup->FailureCover();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Text(), "Wrong");
    EXPECT_FALSE(line->IsShown());
    Type(*popup, "guess");
    popup->HandleCommand(PlayerPasswordPopup::kCheckCommand);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->Field()->Text(), "");
    EXPECT_EQ(host.checked, std::vector<std::string>{"guess"});
    EXPECT_TRUE(line->IsShown());
    EXPECT_TRUE(cover->IsShown());
    EXPECT_FLOAT_EQ(cover->Alpha(), 0.0f);

    Frame(1400);
    EXPECT_FLOAT_EQ(cover->Alpha(), 0.0f) << "shown in full for 1.5 s";
    Frame(1350);  // 2750 ms after the failure
    EXPECT_NEAR(cover->Alpha(), 0.5f, 0.01f);
    // A second failure shows the line in full again.
    Type(*popup, "again");
    popup->HandleCommand(PlayerPasswordPopup::kCheckCommand);
    EXPECT_FLOAT_EQ(cover->Alpha(), 0.0f);
    Frame(3000);
    EXPECT_TRUE(line->IsShown());
    Frame(1100);  // 4100 ms
    EXPECT_FALSE(line->IsShown());
    EXPECT_FALSE(cover->IsShown());
}

TEST_F(PasswordPopupTest, GivingUpLeavesTheEmailGameOrAsksToLeaveTheBattle) {
    auto* popup = new PlayerPasswordPopup(&Root(), PlayerPasswordPopup::kProving);
    host.playMode = 2;
    popup->HandleCommand(PlayerPasswordPopup::kGiveUpCommand);
    EXPECT_EQ(panel.commands, std::vector<int>{34});
    EXPECT_EQ(host.menus, 0);
    EXPECT_TRUE(popup->IsShown()) << "the confirmation decides; the popup still guards";
    host.playMode = 3;
    popup->HandleCommand(PlayerPasswordPopup::kGiveUpCommand);
    EXPECT_EQ(host.menus, 1);
    EXPECT_EQ(panel.commands.size(), 1u);
}

}  // namespace
