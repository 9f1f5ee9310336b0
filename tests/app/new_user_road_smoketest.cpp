// The road a new player takes, on the real program with the data maker's
// data under a virtual X server, every screen awaited by its screenshots:
// the main menu, New Battle's chooser with the first scenario, the blue
// side, the player options (turns against the computer, as the stored
// preferences have them), the briefing and the drawn set-up; the command
// panel's save under the suggested name "first scenario 001"; Alt+Q and
// Yes back to the menu; Load Game lists the saved battle and OK continues
// it, drawn as it was. A second run starts a hot-seat battle: each side sets
// its password when its set-up begins, and when blue's turn comes back its
// password is asked for (a wrong one is refused, the right one lets the
// battle go on). Each screen is kept as a PNG in the test's folder while it
// runs (and in WARGAME_SMOKE_SHOTS when set).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Preferences.h"
#include "gfx/Image.h"
#include "support/PreferencesFile.h"
#include "support/ScreenShot.h"
#include "support/SmokeSession.h"
#include "support/ProgramSmokeTest.h"
#include "support/TempBaseFolder.h"

namespace fs = std::filesystem;

namespace {

// Screen positions (x, y from the bottom left) and clicks (from the top).
constexpr int kTop = kShotHeight - 1;
// The main menu's New Battle and Load Game buttons (182 x 40).
constexpr int kMenuButtonX = 512 - 213 + 91, kNewBattleY = kTop - (400 + 20), kLoadGameY = kTop - (262 + 20);
// The chooser's OK (120 x 30 at (740, 184)).
constexpr int kChooserOkX = 800, kChooserOkY = kTop - 199;
// The 640 x 405 force choice and player options, centred.
constexpr int kPanelX = (1024 - 640) / 2, kPanelY = (768 - 405) / 2;
// The briefing's 1024 x 756 panel and its close button (182 x 40 at (767, 14)).
constexpr int kBriefingY = (768 - 756) / 2;
// The command panel (320 wide at x 704 of the bottom bar): its menu button,
// the save button of the high-level box, the go button.
constexpr int kCommandPanelX = 704;
constexpr int kMenuToggleX = kCommandPanelX + 144 + 60, kMenuToggleY = kTop - (3 + 13);
constexpr int kSaveButtonX = kCommandPanelX + 8 + 39, kSaveButtonY = kTop - (34 + 75 + 11);
constexpr int kGoX = kCommandPanelX + 272 + 20, kGoY = kTop - (45 + 20);
// The 420 x 150 save screen and the 360 x 170 leave dialog, centred.
constexpr int kSaveX = (1024 - 420) / 2, kSaveY = (768 - 150) / 2;
constexpr int kLeaveX = (1024 - 360) / 2, kLeaveY = (768 - 170) / 2;
// The password popup's 600 x 210 panel, centred, its insignia and field.
constexpr int kPasswordX = (1024 - 600) / 2, kPasswordY = (768 - 210) / 2;
constexpr int kFieldX = kPasswordX + 160 + 100, kFieldY = kTop - (kPasswordY + 210 - 102 + 10);

int Red(std::uint32_t c) { return static_cast<int>(c & 255); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 255); }
int Blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 255); }
bool IsBlue(std::uint32_t c) { return Blue(c) > Red(c) + 40; }
bool IsRed(std::uint32_t c) { return Red(c) > Green(c) + 60 && Red(c) > Blue(c) + 60; }
bool IsGrass(std::uint32_t c) { return Green(c) > Red(c) + 8 && Green(c) > Blue(c) + 8; }
// The village's brick walls.
bool IsBrick(std::uint32_t c) { return Red(c) > 40 && Red(c) * 4 > Green(c) * 5 && Red(c) * 3 > Blue(c) * 4; }
// The ripe grain field's straw yellow, in sun or in a cloud's shadow (by
// hue: grass is greener than red, brick much redder than green).
bool IsGrain(std::uint32_t c) {
    return Red(c) > 60 && Red(c) >= Green(c) && Green(c) * 10 > Red(c) * 7 && Red(c) * 2 > Blue(c) * 3 &&
           Green(c) * 10 > Blue(c) * 13;
}

template <typename F>
double ShareOf(const Shot& shot, int x0, int y0, int w, int h, F&& test) {
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) count += test(shot.At(x, y)) ? 1 : 0;
    return static_cast<double>(count) / (w * h);
}

class NewUserRoadSmokeTest : public ProgramSmokeTest {
protected:
    void SetUp() override {
        ProgramSmokeTest::SetUp();
        if (!Ready()) return;
        ASSERT_TRUE(fs::exists(fs::path(WARGAME_BINARY_DIR) / "game" / "games" / "scenarios" / "first scenario.btt"));
    }
#ifdef WARGAME_SMOKE_CLICK
    // The program with the preferences' play mode (the player options show
    // it chosen), the intro skipped.
    SmokeSession& Start(std::int32_t playMode) {
        Preferences preferences;
        preferences.skipIntro = true;
        preferences.playMode = playMode;
        folder.WriteFile("Preferences.pfc", PreferencesFileBytes(preferences));
        return ProgramSmokeTest::Start();
    }
#endif
    std::unique_ptr<Image> Picture(const std::string& name) const { return DataPicture(folder, "frontend/" + name); }

    bool ShowsBriefing(const Shot& s) const {
        return DifferingShareAt(s, *briefing, 0, kBriefingY, 995, 80, 22, 600) < 0.03;
    }
    // The battle screen: no briefing, the command panel lit under the view.
    bool ShowsBattle(const Shot& s) const {
        return DifferingShareAt(s, *briefing, 0, kBriefingY, 100, 150, 800, 250) > 0.9 &&
               LitShare(s, 704, 4, 316, 150) > 0.5 && ShareOf(s, 0, 170, 1024, 120, IsGrass) > 0.5;
    }
    // The password popup: the screen black around its panel, the side's
    // insignia lit in it.
    static bool ShowsPassword(const Shot& s) {
        return LitShare(s, 0, 0, 1024, 250) < 0.01 && LitShare(s, 0, 560, 1024, 208) < 0.01 &&
               LitShare(s, kPasswordX + 10 + 20, kPasswordY + 210 - 74 + 20, 88, 60) > 0.3;
    }
    static bool ShowsMainMenuBackground(const Shot& s, const Image& splash) {
        return DifferingShare(s, splash, 760, 150, 200, 300) < 0.02;
    }

    // From the main menu through New Battle, the chooser's OK and the blue
    // side to the player options, whose OK starts the load.
    bool ReachOptions(SmokeSession& session, const std::string& prefix) {
        chooserBackground = Picture("load game screen background.bmp");
        panel = Picture("force choice screen background.bmp");
        briefing = Picture("briefing background.bmp");
        splash = Picture("splash background.bmp");
        if (!chooserBackground || !panel || !briefing || !splash) return false;
        if (!session.ReachMenu()) return false;
        session.Click(kMenuButtonX, kNewBattleY);
        Shot shot;
        if (!session.WaitFor(prefix + "new battle", [&](const Shot& s) {
                return DifferingShare(s, *chooserBackground, 850, 200, 150, 300) < 0.02 &&
                       DifferingShare(s, *chooserBackground, 600, 300, 140, 140) > 0.8;
            }, shot)) {
            return false;
        }
        session.Click(kChooserOkX, kChooserOkY);
        if (!session.WaitFor(prefix + "force choice", [&](const Shot& s) {
                return IsBlue(MeanColour(s, kPanelX + 90, kPanelY + 80, 160, 160)) &&
                       IsRed(MeanColour(s, kPanelX + 640 - 250, kPanelY + 80, 160, 160));
            }, shot)) {
            return false;
        }
        session.Click(kPanelX + 170, kTop - (kPanelY + 160));
        return session.WaitFor(prefix + "player options", [&](const Shot& s) {
            return DifferingShareAt(s, *panel, kPanelX, kPanelY, kPanelX + 80, kPanelY + 90, 120, 90) < 0.05 &&
                   DifferingShareAt(s, *panel, kPanelX, kPanelY, kPanelX + 212, kPanelY + 236, 268, 22) > 0.1;
        }, options);
    }
    void PressOptionsOk(SmokeSession& session) { session.Click(kPanelX + 560, kTop - (kPanelY + 45)); }
    void CloseBriefing(SmokeSession& session) { session.Click(767 + 91, kTop - (kBriefingY + 14 + 20)); }

    // Types the text into the password popup's field and presses Enter.
    void TypePassword(SmokeSession& session, const std::string& text) {
        session.Click(kFieldX, kFieldY);
        for (char c : text) session.HoldKey(kFieldX, kFieldY, std::string(1, c), 60);
        session.HoldKey(kFieldX, kFieldY, "Return", 60);
    }

    bool SavedFile(const std::string& name) const {
        return fs::is_regular_file(folder.Host("games/saved games/" + name));
    }

    std::unique_ptr<Image> chooserBackground, panel, briefing, splash;
    Shot options;
};

TEST_F(NewUserRoadSmokeTest, FromTheMenuIntoTheFirstScenarioSavedFromThePanelLeftAndContinued) {
#ifdef WARGAME_SMOKE_CLICK
    SmokeSession& session = Start(1);
    ASSERT_TRUE(ReachOptions(session, "")) << "the road to the player options";
    // OK: the load, then the briefing of blue's set-up.
    PressOptionsOk(session);
    Shot shot;
    ASSERT_TRUE(session.WaitFor("briefing", [&](const Shot& s) { return ShowsBriefing(s); }, shot,
                                std::chrono::seconds(200)));
    CloseBriefing(session);
    Shot setUp;
    ASSERT_TRUE(session.WaitFor("set-up", [&](const Shot& s) { return ShowsBattle(s); }, setUp,
                                std::chrono::seconds(200)));

    // The command panel's menu and its save button: the save screen over
    // the battle, its dark blue fill over the view's middle.
    const auto showsSave = [](const Shot& s) {
        const std::uint32_t fill = MeanColour(s, kSaveX + 8, kSaveY + 90, 200, 12);
        return Blue(fill) > Red(fill) + 15 && Blue(fill) > Green(fill) + 10 && Blue(fill) < 120;
    };
    ASSERT_FALSE(showsSave(setUp));
    session.Click(kMenuToggleX, kMenuToggleY);
    session.Click(kSaveButtonX, kSaveButtonY);
    Shot save;
    ASSERT_TRUE(session.WaitFor("save screen", showsSave, save, std::chrono::seconds(30)));
    // The suggested name in green in its field.
    EXPECT_GT(ShareOf(save, kSaveX + 120, kSaveY + 71, 200, 20,
                      [](std::uint32_t c) { return Green(c) > 150 && Red(c) < 100 && Blue(c) < 100; }),
              0.01)
        << "the suggested name";
    // Enter presses the default button: the battle is written under the
    // suggested name and the screen goes.
    session.HoldKey(kSaveX + 200, kTop - (kSaveY + 80), "Return", 100);
    Shot saved;
    EXPECT_TRUE(session.WaitFor("saved", [&](const Shot& s) {
        return SavedFile("first scenario 001.bts") && !showsSave(s) && ShowsBattle(s);
    }, saved, std::chrono::seconds(60)));
    ASSERT_TRUE(SavedFile("first scenario 001.bts"));

    // Alt+Q and Yes: the main menu.
    const auto showsLeave = [](const Shot& s) {
        const std::uint32_t fill = MeanColour(s, kLeaveX + 4, kLeaveY + 4, 24, 160);
        return Red(fill) > Green(fill) + 8 && Green(fill) < 50 && Blue(fill) < 40;
    };
    session.HoldKey(512, 300, "Alt_L+q", 200);
    ASSERT_TRUE(session.WaitFor("leave dialog", showsLeave, shot, std::chrono::seconds(30)));
    session.Click(kLeaveX + 40 + 60, kTop - (kLeaveY + 20 + 18));
    ASSERT_TRUE(session.WaitFor("main menu", [&](const Shot& s) { return ShowsMainMenuBackground(s, *splash); },
                                shot, std::chrono::seconds(60)));

    // Load Game: the chooser lists the saved battle (its row's name, its
    // map picture), OK continues it.
    session.Click(kMenuButtonX, kLoadGameY);
    Shot chooser;
    ASSERT_TRUE(session.WaitFor("load game", [&](const Shot& s) {
        return DifferingShare(s, *chooserBackground, 850, 200, 150, 300) < 0.02 &&
               DifferingShare(s, *chooserBackground, 600, 300, 140, 140) > 0.8;
    }, chooser));
    EXPECT_GT(DifferingShare(chooser, *chooserBackground, 227, 466, 90, 12), 0.05) << "the saved battle's row";
    session.Click(kChooserOkX, kChooserOkY);
    // The set-up as it was: its briefing first when the phase asks for it.
    Shot continued;
    ASSERT_TRUE(session.WaitFor("continued", [&](const Shot& s) { return ShowsBattle(s) || ShowsBriefing(s); },
                                continued, std::chrono::seconds(200)));
    if (ShowsBriefing(continued)) {
        CloseBriefing(session);
        ASSERT_TRUE(session.WaitFor("continued battle", [&](const Shot& s) { return ShowsBattle(s); }, continued,
                                    std::chrono::seconds(200)));
    }
    // The same view of the same ground as before the save: the village's
    // houses and the grain field where they were (the clouds and their
    // shadows on the fields drift on, so the pixels themselves differ).
    const double houses = ShareOf(setUp, 330, 437, 150, 40, IsBrick);
    EXPECT_GT(houses, 0.05) << "the houses before the save";
    EXPECT_NEAR(ShareOf(continued, 330, 437, 150, 40, IsBrick), houses, 0.4 * houses) << "the houses";
    const double grain = ShareOf(setUp, 850, 490, 160, 20, IsGrain);
    EXPECT_GT(grain, 0.3) << "the grain field before the save";
    EXPECT_GT(ShareOf(continued, 850, 490, 160, 20, IsGrain), 0.5 * grain) << "the grain field";
    EXPECT_LT(ShareOf(continued, 0, 490, 700, 20, IsGrain), 0.02) << "only there";
    EXPECT_GT(ShareOf(continued, 0, 170, 1024, 120, IsGrass), 0.9) << "the near fields";
    EXPECT_EQ(session.End(), 0);
#endif
}

TEST_F(NewUserRoadSmokeTest, AHotSeatBattleSetsEachSidesPasswordAndAsksForItWhenItsTurnComesBack) {
#ifdef WARGAME_SMOKE_CLICK
    SmokeSession& session = Start(2);
    ASSERT_TRUE(ReachOptions(session, "hot seat ")) << "the road to the player options";
    PressOptionsOk(session);

    // Each side's set-up: its password popup and its briefing (closed in
    // whichever order they lie), then its battle screen, left with Go.
    const auto setUpSide = [&](const std::string& side, const std::string& password) {
        Shot shot;
        bool typed = false;
        for (int step = 0; step < 4; ++step) {
            if (!session.WaitFor(side + " set-up " + std::to_string(step), [&](const Shot& s) {
                    return ShowsPassword(s) || ShowsBriefing(s) || (typed && ShowsBattle(s));
                }, shot, std::chrono::seconds(200))) {
                return false;
            }
            // Each answer is awaited until its screen has gone.
            Shot gone;
            if (ShowsPassword(shot)) {
                TypePassword(session, password);
                typed = true;
                session.WaitFor(side + " password set", [&](const Shot& s) { return !ShowsPassword(s); }, gone,
                                std::chrono::seconds(30));
            } else if (ShowsBriefing(shot)) {
                CloseBriefing(session);
                session.WaitFor(side + " briefing closed", [&](const Shot& s) { return !ShowsBriefing(s); }, gone,
                                std::chrono::seconds(30));
            } else {
                break;
            }
        }
        if (!typed || !ShowsBattle(shot)) return false;
        session.Click(kGoX, kGoY);
        return true;
    };
    ASSERT_TRUE(setUpSide("blue", "blue")) << "blue's set-up";
    ASSERT_TRUE(setUpSide("red", "red")) << "red's set-up";

    // The first minute is computed and red watches it; Go hands the battle
    // to blue, whose password is asked for.
    Shot replay;
    session.WaitFor("red go", [](const Shot&) { return false; }, replay, std::chrono::seconds(5));
    ASSERT_TRUE(session.WaitFor("red replay", [&](const Shot& s) { return ShowsBattle(s); }, replay,
                                std::chrono::seconds(300)));
    session.WaitFor("red replay runs", [](const Shot&) { return false; }, replay, std::chrono::seconds(3));
    session.Click(kGoX, kGoY);
    Shot check;
    ASSERT_TRUE(session.WaitFor("blue password", [&](const Shot& s) { return ShowsPassword(s); }, check,
                                std::chrono::seconds(120)));
    // A wrong password is refused: the popup stays with its failure line.
    TypePassword(session, "red");
    Shot refused;
    EXPECT_TRUE(session.WaitFor("wrong password", [&](const Shot& s) {
        return ShowsPassword(s) && LitShare(s, kPasswordX + 160, kPasswordY + 210 - 122, 300, 16) > 0.02;
    }, refused, std::chrono::seconds(20)));
    // The right one: blue's battle.
    TypePassword(session, "blue");
    Shot blue;
    EXPECT_TRUE(session.WaitFor("blue turn", [&](const Shot& s) { return !ShowsPassword(s) && ShowsBattle(s); },
                                blue, std::chrono::seconds(60)));
    EXPECT_EQ(session.End(), 0);
#endif
}

}  // namespace
