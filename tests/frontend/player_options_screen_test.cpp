// The player options: the two rows as the preferences have them, network
// play held back for a saved battle set-up, and the choices stored on OK
// before the game starts or the host screen opens; back leaves them.
#include <gtest/gtest.h>

#include "app/ui/DropDownList.h"
#include "app/ui/Label.h"
#include "app/ui/PopupItem.h"
#include "frontend/PlayerOptionsScreen.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeFrontEndHost.h"
#include "support/WidgetTestRig.h"

namespace {

// Tests of a screen that edits two stored preferences through drop-down lists. The fixture fills a
// small string table first, because the screen takes its label and item texts from it, and a fake
// host holds the preferences and counts what the screen asks for. A test opens the screen, picks
// items, sends a command and then reads the host back. An item's index is also the value stored,
// so item 4 of the first list is play mode 4.
class PlayerOptionsScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        StringTableWriter writer;
        auto entry = [&](const char* key, std::initializer_list<const char*> lines) {
            writer.BeginEntry(key);
            for (const char* line : lines) writer.AddLine(line);
        };
        entry("options screen", {"Options", "Players:", "Skill:"});
        entry("options screen player config menu", {"Real time", "Turns", "Hot seat", "E-mail", "Network"});
        entry("options screen skill menu", {"Recruit", "Regular", "Veteran", "Elite"});
        entry("confirmations", {"Sure?", "Leave?", "OK", "Back"});
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
    }
    PlayerOptionsScreen* Open(bool savedBattle) { return new PlayerOptionsScreen(&Root(), savedBattle); }

    FakeFrontEndHost host;
};

TEST_F(PlayerOptionsScreenTest, TheRowsShowThePreferencesChoicesUnderTheirLabels) {
    // Mode 1 and skill 2 differ from each other and from 0, so swapped rows or a list left on its
    // first item would fail.
    host.preferences.playMode = 1;
    host.preferences.skillLevel = 2;
    PlayerOptionsScreen* screen = Open(false);
    EXPECT_EQ(screen->X(), (1024 - 640) / 2);
    DropDownList* players = screen->PlayerConfiguration();
    DropDownList* skill = screen->Skill();
    EXPECT_EQ(players->ItemCount(), 5);
    EXPECT_EQ(skill->ItemCount(), 4);
    EXPECT_EQ(players->SelectedIndex(), 1);
    EXPECT_EQ(skill->SelectedIndex(), 2);
    EXPECT_EQ(players->X() - screen->X(), 210);
    EXPECT_EQ(players->Y() - screen->Y(), 405 - 170);
    EXPECT_EQ(skill->Y() - screen->Y(), 405 - 215);
    bool labelled = false;
    // The label's origin is four units less than that of its list: the list is at 405 - 170 = 235
    // and the label at 231, both measured from the screen.
    for (Widget* child : screen->Children()) {
        const auto* label = dynamic_cast<Label*>(child);
        if (label != nullptr && label->Text() == "Players:") {
            labelled = label->X() - screen->X() == 40 && label->Y() - screen->Y() == 405 - 170 - 4;
        }
    }
    EXPECT_TRUE(labelled);
    EXPECT_TRUE(players->InPlaceItem(4)->Enabled());
}

TEST_F(PlayerOptionsScreenTest, ASavedBattleSetUpCannotBePlayedOverTheNetwork) {
    // Mode 4 is the very item a saved battle turns off, so the stored value cannot be selected and
    // the choice falls back to item 3.
    host.preferences.playMode = 4;
    PlayerOptionsScreen* screen = Open(true);
    DropDownList* players = screen->PlayerConfiguration();
    EXPECT_FALSE(players->InPlaceItem(4)->Enabled());
    EXPECT_EQ(players->SelectedIndex(), 3) << "the last item still enabled";
    EXPECT_FALSE(players->Select(4, false));
}

TEST_F(PlayerOptionsScreenTest, OkStoresTheModeAndSkillAndStartsTheGame) {
    PlayerOptionsScreen* screen = Open(false);
    // Picking items changes the lists alone; nothing reaches the preferences until the OK command
    // below.
    screen->PlayerConfiguration()->Select(2, false);
    screen->Skill()->Select(0, false);
    EXPECT_TRUE(screen->HandleCommand(PlayerOptionsScreen::kOkCommand));
    EXPECT_EQ(host.preferences.playMode, 2);
    EXPECT_EQ(host.preferences.skillLevel, 0);
    EXPECT_EQ(host.gameStarts, 1);
    EXPECT_EQ(host.hostScreens, 0);
    EXPECT_TRUE(screen->Closing());
}

TEST_F(PlayerOptionsScreenTest, NetworkPlayGoesOnToTheHostScreen) {
    PlayerOptionsScreen* screen = Open(false);
    screen->PlayerConfiguration()->Select(4, false);
    screen->HandleCommand(PlayerOptionsScreen::kOkCommand);
    EXPECT_EQ(host.preferences.playMode, 4);
    // Both counters are checked, as OK must take exactly one of the two ways on.
    EXPECT_EQ(host.hostScreens, 1);
    EXPECT_EQ(host.gameStarts, 0);
}

TEST_F(PlayerOptionsScreenTest, BackLeavesThePreferencesAndReturnsToTheMenu) {
    host.preferences.playMode = 1;
    host.preferences.skillLevel = 3;
    PlayerOptionsScreen* screen = Open(false);
    // The list opens on the stored mode, so without this change a store on the way out would go
    // unnoticed: the list now says 3 while the preference must stay 1.
    screen->PlayerConfiguration()->Select(3, false);
    EXPECT_TRUE(screen->HandleCommand(PlayerOptionsScreen::kBackCommand));
    EXPECT_EQ(host.menus, 1);
    EXPECT_EQ(host.preferences.playMode, 1);
    EXPECT_EQ(host.preferences.skillLevel, 3);
    EXPECT_EQ(host.gameStarts, 0);
    EXPECT_TRUE(screen->Closing());
}

}  // namespace
