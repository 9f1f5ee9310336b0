// The real program under a virtual X server: Options on the main menu
// shows the main options screen with its column of labelled lists; the sound
// row switched off and OK lead back to the menu, the choice is in
// "Preferences.pfc" when the program ends, and the next start shows it on
// the options screen again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "gfx/Image.h"
#include "support/PreferencesFile.h"
#include "support/ScreenShot.h"
#include "support/SmokeSession.h"
#include "support/ProgramSmokeTest.h"
#include "support/TempBaseFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTop = kShotHeight - 1;
// Options: the second button of the main menu's right column.
constexpr int kOptionsX = 512 + 31 + 91, kOptionsY = kTop - (354 + 20);
// The sound row's list (x 500, y 597 from the bottom) and its items 20
// pixels apart, the OK button (90 x 30) under the column.
constexpr int kListX = 500, kSoundY = 597;
constexpr int kOkX = (1024 - 77) / 2 + 45, kOkY = kTop - (105 + 15);

// The share of a rectangle's pixels that differ clearly between two shots.
double ShotDifference(const Shot& a, const Shot& b, int x0, int y0, int w, int h) {
    int differing = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) differing += ColourDistance(a.At(x, y), b.At(x, y)) > 30 ? 1 : 0;
    return static_cast<double>(differing) / (w * h);
}

// How much of the sound list's item text differs between two shots ("On"
// and "Off" differ in their letters after the first).
double ItemDifference(const Shot& a, const Shot& b) { return ShotDifference(a, b, kListX + 6, kSoundY + 4, 54, 14); }

class MainOptionsSmokeTest : public ProgramSmokeTest {
protected:

    // The menu, then Options: the screen's background with its rows over it.
    bool OpenOptions(const std::string& name, Shot& shot) {
#ifdef WARGAME_SMOKE_CLICK
        if (background == nullptr) return false;
        return OpenFromMenu(kOptionsX, kOptionsY, name, [&](const Shot& s) {
            return DifferingShareAt(s, *background, 0, 0, 60, 60, 150, 400) < 0.02 &&
                   DifferingShareAt(s, *background, 0, 0, kListX, kSoundY, 284, 22) > 0.1;
        }, shot);
#else
        (void)name;
        (void)shot;
        return false;
#endif
    }

    std::unique_ptr<Image> background;
};

TEST_F(MainOptionsSmokeTest, TheRowsShowAndASoundSettingIsKeptAfterARestart) {
#ifdef WARGAME_SMOKE_CLICK
    background = DataPicture(folder, "frontend/main options screen background.bmp");
    ASSERT_NE(background, nullptr);
    Shot first;
    ASSERT_TRUE(OpenOptions("options", first));
    // The title and, down the column, the labels left of their lists: sound
    // at the top, the display size 43 pixels below it.
    EXPECT_GT(DifferingShareAt(first, *background, 0, 0, 400, 682, 224, 16), 0.05) << "the title";
    for (const int y : {kSoundY, kSoundY - 43}) {
        EXPECT_GT(DifferingShareAt(first, *background, 0, 0, 265, y, 200, 16), 0.03) << "the label at " << y;
        EXPECT_GT(DifferingShareAt(first, *background, 0, 0, kListX, y, 284, 22), 0.1) << "the list at " << y;
    }
    // Eight lists down the column (their frames' left edges), none past the
    // OK button.
    int lists = 0;
    bool inList = false;
    for (int y = kSoundY + 30; y > 140; --y) {
        const bool drawn = DifferingShareAt(first, *background, 0, 0, kListX + 1, y, 1, 1) > 0.5;
        if (drawn && !inList) ++lists;
        inList = drawn;
    }
    EXPECT_EQ(lists, 8) << "no picking row on this driver";

    // The sound list opened (its items over it, the chosen one in place) and
    // its second item, off, chosen; OK.
    SmokeSession& session = *session_;
    session.Click(kListX + 60, kTop - (kSoundY + 10));
    Shot open;
    session.WaitFor("sound list open", [](const Shot& s) { return s.Valid(); }, open);
    session.Click(kListX + 60, kTop - (kSoundY + 10 - 20));
    Shot picked;
    session.WaitFor("sound item picked", [](const Shot& s) { return s.Valid(); }, picked);
    // A popup still open after the pick closes at a click beside it.
    session.Click(100, 100);
    Shot chosen;
    // Off in place, the popup gone from under the list.
    ASSERT_TRUE(session.WaitFor("sound off", [&](const Shot& s) {
        return ItemDifference(s, first) > 0.04 && ShotDifference(s, first, kListX, kSoundY - 40, 284, 36) < 0.02;
    }, chosen, std::chrono::seconds(30)));
    // OK (again should a slow frame have missed the click).
    const auto splash = DataPicture(folder, "frontend/splash background.bmp");
    ASSERT_NE(splash, nullptr);
    Shot menu;
    bool back = false;
    for (int click = 0; click < 5 && !back; ++click) {
        session.Click(kOkX, kOkY);
        back = session.WaitFor("menu again", [&](const Shot& s) {
            return DifferingShare(s, *splash, 760, 150, 200, 300) < 0.02;
        }, menu, std::chrono::seconds(15));
    }
    ASSERT_TRUE(back);
    ASSERT_EQ(session.End(), 0);
    // The record's sound byte (after the version and six bytes) is off.
    const std::string stored = ReadFileBytes(folder.Host("Preferences.pfc"));
    ASSERT_GT(stored.size(), 10u);
    EXPECT_EQ(stored[10], 0);

    // The next start shows the sound switched off (the first run's session
    // files go first, so that the new one waits for its own).
    session_.reset();
    for (const char* name : {"display", "pid", "exit_code", "xauthority"}) fs::remove(folder.Host(name));
    Shot again;
    ASSERT_TRUE(OpenOptions("options again", again));
    EXPECT_LT(ItemDifference(again, chosen), 0.02) << "off, as chosen";
    EXPECT_GT(ItemDifference(again, first), 0.04) << "not on";
    EXPECT_EQ(session_->End(), 0);
#endif
}

}  // namespace
