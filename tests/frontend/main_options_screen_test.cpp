// The main options screen: the rows from the preferences in their order, the
// display size that "display size.txt" asked for offered as a fifth item,
// automatic stored as 0 x 0, antialiasing held off without multisampling,
// the language reloaded only when it changes, the picking row only on ATI's
// drivers, and stored levels that name no item falling back to the default.
#include <gtest/gtest.h>

#include <string>

#include "app/DisplayMode.h"
#include "app/ui/DropDownList.h"
#include "app/ui/PopupItem.h"
#include "frontend/MainOptionsScreen.h"
#include "gfx/GlCapabilities.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeFrontEndHost.h"
#include "support/WidgetTestRig.h"

namespace {

// Opens the main options screen over a fake host's preferences and checks the selected items and
// the values written back. A test first sets the preferences and the globals for display size,
// multisampling and driver vendor, then calls Open, which builds the rows from them. Select
// changes a row, and the choice is stored when ApplySettings or the OK command runs. The globals
// outlive a test, so set-up and tear-down both put them back.
class MainOptionsScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ResetDisplayState();
        gHasMultisample = true;
        gGlVendor = 0;
        StringTableWriter writer;
        auto entry = [&](const char* key, std::initializer_list<const char*> lines) {
            writer.BeginEntry(key);
            for (const char* line : lines) writer.AddLine(line);
        };
        entry("main options screen", {"Options", "Sound", "Sync", "Speed", "Textures", "Texture help", "Smoothing",
                                      "Smoothing help", "No smoothing here", "Language", "Display", "Automatic",
                                      "Display help", "Picking", "Picking help", "Priority"});
        // On stands first, so item 0 means true and item 1 false in the on-off rows the tests
        // read.
        entry("on or off", {"On", "Off"});
        entry("on better or off faster", {"On", "Off"});
        entry("on faster or off smoother mouse input", {"On", "Off"});
        entry("speedvsquality message", {"0", "1", "2", "3", "4", "5"});
        entry("options screen texture quality", {"0", "1", "2", "3", "4", "5", "6"});
        entry("languages supported", {"English", "Deutsch", "Francais"});
        // The code on a line belongs to the language on the same line of the entry above: D is
        // item 1, F is item 2.
        entry("codes for languages supported", {"E", "D", "F"});
        entry("confirmations", {"Yes", "No", "OK", "Back"});
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
    }
    void TearDown() override {
        ResetDisplayState();
        gHasMultisample = false;
        gGlVendor = 0;
        WidgetTest::TearDown();
    }
    // The screen is a child of Root, and the tests do not delete it.
    MainOptionsScreen* Open() { return new MainOptionsScreen(&Root()); }
    // An item that is no PopupItem gives an empty string, so a wrong item fails the comparison
    // instead of crashing the test.
    static std::string ItemText(DropDownList* list, int index) {
        const auto* item = dynamic_cast<const PopupItem*>(list->InPlaceItem(index));
        return item != nullptr ? item->Text() : std::string();
    }

    FakeFrontEndHost host;
};

TEST_F(MainOptionsScreenTest, TheRowsStandInTheirOrderWithThePreferencesChoices) {
    host.preferences.verticalSync = true;
    host.preferences.detailDistance = 4;
    host.preferences.qualityLevel = 1;
    host.preferences.multisample = true;
    host.preferences.highPriority = false;
    MainOptionsScreen* screen = Open();
    EXPECT_EQ(screen->Sound()->Y() - screen->Y(), 597);
    EXPECT_EQ(screen->DisplaySize()->Y() - screen->Y(), 597 - 43);
    // y grows upwards and neighbouring rows are 43 apart, so a row two further down is 86 less.
    // Rows that follow a help text are only bounded, as its height depends on the fonts.
    EXPECT_EQ(screen->SpeedAgainstQuality()->Y(), screen->VerticalSync()->Y() - 43);
    EXPECT_EQ(screen->TextureQuality()->Y(), screen->VerticalSync()->Y() - 86);
    // Below the help text: its lines (none without fonts) and 43.
    EXPECT_LE(screen->Antialiasing()->Y(), screen->TextureQuality()->Y() - 43);
    EXPECT_LE(screen->VerticalSync()->Y(), screen->DisplaySize()->Y() - 43);
    EXPECT_EQ(screen->Language()->Y(), screen->Priority()->Y() - 43);
    for (DropDownList* list : {screen->Sound(), screen->DisplaySize(), screen->Language()}) {
        EXPECT_EQ(list->X() - screen->X(), 500);
    }
    EXPECT_EQ(screen->Sound()->SelectedIndex(), 0) << "the device is on";
    EXPECT_EQ(screen->VerticalSync()->SelectedIndex(), 0);
    EXPECT_EQ(screen->SpeedAgainstQuality()->SelectedIndex(), 4);
    EXPECT_EQ(screen->TextureQuality()->SelectedIndex(), 1);
    EXPECT_EQ(screen->Antialiasing()->SelectedIndex(), 0);
    EXPECT_EQ(screen->Priority()->SelectedIndex(), 1);
    EXPECT_EQ(screen->Language()->SelectedIndex(), 0);
    EXPECT_EQ(screen->DisplaySize()->ItemCount(), 4);
    // Item 0 is automatic and item 1 is 1024 x 768, which makes 1152 x 864 item 2.
    EXPECT_EQ(ItemText(screen->DisplaySize(), 2), "1152 x 864");
    EXPECT_EQ(screen->Picking(), nullptr) << "not offered on other vendors";
}

TEST_F(MainOptionsScreenTest, StoredLevelsThatNameNoItemSelectTheDefault) {
    // The lists have 6 and 7 items, so 40 lies past the end and -3 before the start. The expected
    // items come from a default Preferences, so the test follows a change of the defaults.
    host.preferences.detailDistance = 40;
    host.preferences.qualityLevel = -3;
    MainOptionsScreen* screen = Open();
    const Preferences defaults;
    EXPECT_EQ(screen->SpeedAgainstQuality()->SelectedIndex(), defaults.detailDistance);
    EXPECT_EQ(screen->TextureQuality()->SelectedIndex(), defaults.qualityLevel);
}

TEST_F(MainOptionsScreenTest, ADisplaySizeOutsideTheListIsAFifthItemAndStaysChosen) {
    gDisplayRequest.width = 1600;
    gDisplayRequest.height = 0;  // automatic height: the screen's
    MainOptionsScreen* screen = Open();
    DropDownList* sizes = screen->DisplaySize();
    ASSERT_EQ(sizes->ItemCount(), 5);
    EXPECT_EQ(sizes->SelectedIndex(), 4);
    EXPECT_EQ(ItemText(sizes, 4), "1600 x 768");
    // Applying writes the size as the item shows it, so the height asked for as 0 becomes 768.
    screen->ApplySettings();
    EXPECT_EQ(gDisplayRequest.width, 1600);
    EXPECT_EQ(gDisplayRequest.height, 768);

    // Automatic stores 0 x 0.
    gDisplayRequest.width = 1024;
    gDisplayRequest.height = 768;
    MainOptionsScreen* listed = Open();
    // 1024 x 768 is already in the list, so no fifth item is added and item 1 is selected.
    EXPECT_EQ(listed->DisplaySize()->ItemCount(), 4);
    EXPECT_EQ(listed->DisplaySize()->SelectedIndex(), 1);
    ASSERT_TRUE(listed->DisplaySize()->Select(0, false));
    listed->ApplySettings();
    EXPECT_EQ(gDisplayRequest.width, 0);
    EXPECT_EQ(gDisplayRequest.height, 0);
}

TEST_F(MainOptionsScreenTest, WithoutMultisamplingAntialiasingIsStoredOff) {
    gHasMultisample = false;
    host.preferences.multisample = true;
    MainOptionsScreen* screen = Open();
    DropDownList* smoothing = screen->Antialiasing();
    EXPECT_EQ(smoothing->SelectedIndex(), 1);
    // On is disabled but kept in its place, so Off is still item 1. Select refuses the disabled
    // item, and the stored true is overwritten with false.
    EXPECT_FALSE(smoothing->InPlaceItem(0)->Enabled());
    EXPECT_FALSE(smoothing->Select(0, false));
    screen->ApplySettings();
    EXPECT_FALSE(host.preferences.multisample);
}

TEST_F(MainOptionsScreenTest, TheLanguageInUseReloadsNothingAndAnotherReloadsOnce) {
    host.preferences.languageCode = static_cast<std::int16_t>(LanguageCode("D"));
    MainOptionsScreen* screen = Open();
    EXPECT_EQ(screen->Language()->SelectedIndex(), 1);
    // The row still names the stored language, so applying it must not reload the texts.
    screen->ApplySettings();
    EXPECT_EQ(host.languageReloads, 0);
    EXPECT_EQ(host.preferences.languageCode, static_cast<std::int16_t>(LanguageCode("D")));

    MainOptionsScreen* other = Open();
    // This screen is built from the preferences the first one wrote. The reload count runs on over
    // both screens, so 1 means that only this change reloaded.
    ASSERT_TRUE(other->Language()->Select(2, false));
    other->ApplySettings();
    EXPECT_EQ(host.languageReloads, 1);
    EXPECT_EQ(host.preferences.languageCode, static_cast<std::int16_t>(LanguageCode("F")));
}

TEST_F(MainOptionsScreenTest, AnUnknownLanguageCodeSelectsTheFirstLine) {
    host.preferences.languageCode = static_cast<std::int16_t>(LanguageCode("Q"));
    EXPECT_EQ(Open()->Language()->SelectedIndex(), 0);
}

TEST_F(MainOptionsScreenTest, OnlyAtiDriversOfferThePickingOptionAndWriteIt) {
    host.preferences.pickMode = 2;
    MainOptionsScreen* other = Open();
    EXPECT_EQ(other->Picking(), nullptr);
    // With no row to read, applying must leave the stored value as it was.
    other->ApplySettings();
    EXPECT_EQ(host.preferences.pickMode, 2);

    gGlVendor = MainOptionsScreen::kAtiVendor;
    MainOptionsScreen* ati = Open();
    ASSERT_NE(ati->Picking(), nullptr);
    // Pick modes count from 1 and items from 0: mode 2 selects item 1, and choosing item 0 stores
    // 1.
    EXPECT_EQ(ati->Picking()->SelectedIndex(), 1);
    EXPECT_EQ(ati->Picking()->Y(), ati->Priority()->Y() - 86);
    ASSERT_TRUE(ati->Picking()->Select(0, false));
    ati->ApplySettings();
    EXPECT_EQ(host.preferences.pickMode, 1);
}

TEST_F(MainOptionsScreenTest, OkWritesTheChoicesAndReturnsToTheMenu) {
    host.preferences.soundOn = true;
    host.preferences.highPriority = false;
    MainOptionsScreen* screen = Open();
    ASSERT_TRUE(screen->Sound()->Select(1, false));
    ASSERT_TRUE(screen->VerticalSync()->Select(0, false));
    // OK applies the settings and goes on to the menu in one command. The priority row was not
    // touched and writes back the value it was built with.
    EXPECT_TRUE(screen->HandleCommand(MainOptionsScreen::kOkCommand));
    EXPECT_FALSE(host.preferences.soundOn);
    EXPECT_TRUE(host.preferences.verticalSync);
    EXPECT_FALSE(host.preferences.highPriority);
    EXPECT_FALSE(env->Sound().Enabled()) << "applied";
    EXPECT_EQ(host.menus, 1);
}

}  // namespace
