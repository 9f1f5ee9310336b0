// Starts the real program with the data maker's data and the build's game
// folders under a virtual X server and plays the road into a battle as a
// player would: New Battle shows the chooser listing "first scenario" with
// its picture and icons; OK shows the force choice, the blue side the
// player options, their OK the load progress bar and then the battle: first
// its briefing, and once that is closed the battle screen with its bottom
// bar and command panel under the 3D view of the first map from side 0's
// start view: the textured ground, the road, the village's houses and the
// grain field's hedge, each found by its colour where the view shows it, the
// sky's blue and clouds above the horizon's hills; over it the HUD: the unit
// strip along the top, the compass with the clock at the top right and the
// set-up phase's heading; the scattered trees' leafy crowns over the fields;
// holding the forward camera key moves the view and
// keeps it over the ground, and a zoom key shows the zoom readout at the
// bottom right. Another run starts the battle with Go and zooms in on the
// trees at the foot of the view, whose leaves sway in the wind while the
// battle runs and stand still while it is paused, then turns to the woods.
// A last run checks
// that Load Game shows the chooser of saved games. Every screen is awaited by polling (several
// screens over time, the first that shows the awaited state is checked);
// each is kept as a PNG in the test's folder while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/GameFileKinds.h"
#include "gfx/BmpWriter.h"
#include "gfx/Image.h"
#include "platform/MemoryStream.h"
#include "support/GameFileFront.h"
#include "support/PreferencesFile.h"
#include "support/ScreenShot.h"
#include "support/SmokeSession.h"
#include "support/ProgramSmokeTest.h"
#include "support/TempBaseFolder.h"
#include "turns/ScenarioHeader.h"

namespace fs = std::filesystem;

namespace {

// Screen positions (x, y from the bottom left) and clicks (from the top).
constexpr int kTop = kShotHeight - 1;
// The main menu's New Battle and Load Game buttons (182 x 40).
constexpr int kNewBattleX = 512 - 213 + 91, kNewBattleY = kTop - (400 + 20);
constexpr int kLoadGameY = kTop - (262 + 20);
// The chooser's OK (120 x 30 at (740, 184)) and its picture box.
constexpr int kChooserOkX = 800, kChooserOkY = kTop - 199;
// The 640 x 405 force choice and player options, centred.
constexpr int kPanelX = (1024 - 640) / 2, kPanelY = (768 - 405) / 2;
// The command panel's go button (at (976, 45) in the bottom bar), from the
// top.
constexpr int kGoX = 704 + 272 + 20, kGoY = kTop - (45 + 20);
// The briefing's 1024 x 756 panel and its close button (182 x 40 at (767, 14)).
constexpr int kBriefingY = (768 - 756) / 2;

bool IsBlue(std::uint32_t c) { return ((c >> 16) & 255) > (c & 255) + 40; }
bool IsRed(std::uint32_t c) { return (c & 255) > ((c >> 8) & 255) + 60 && (c & 255) > ((c >> 16) & 255) + 60; }


// The share of a rectangle's pixels that the test holds true of.
template <typename F>
double ShareOf(const Shot& shot, int x0, int y0, int w, int h, F&& test) {
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) count += test(shot.At(x, y)) ? 1 : 0;
    return static_cast<double>(count) / (w * h);
}
int Red(std::uint32_t c) { return static_cast<int>(c & 255); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 255); }
int Blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 255); }
// Brick walls of the village's houses (the haze is yellower).
// By hue, not by level: how bright the far village is drawn depends on
// how much detail the view can afford, which differs between builds.
bool IsBrick(std::uint32_t c) {
    return Red(c) > 40 && Red(c) * 4 > Green(c) * 5 && Red(c) * 3 > Blue(c) * 4;
}
// The road's and the roofs' grey.
bool IsGrey(std::uint32_t c) {
    return std::abs(Red(c) - Green(c)) < 14 && std::abs(Green(c) - Blue(c)) < 14 && Red(c) > 35 && Red(c) < 150;
}
// A hedge: darker than any grass.
bool IsHedge(std::uint32_t c) { return Red(c) < 24 && Green(c) < 32 && Blue(c) < 24; }
// Grass: green over red and blue.
bool IsGrass(std::uint32_t c) { return Green(c) > Red(c) + 8 && Green(c) > Blue(c) + 8; }
// The clear sky's blue, from the pale horizon to the deep zenith (the
// horizon's hills are greyer than it).
bool IsSkyBlue(std::uint32_t c) { return Blue(c) > Red(c) + 50 && Blue(c) >= Green(c); }
// A cloud: near white.
bool IsCloud(std::uint32_t c) { return Red(c) > 185 && Green(c) > 185 && Blue(c) > 185; }
bool IsSky(std::uint32_t c) { return IsSkyBlue(c) || IsCloud(c); }
// The compass's pale face (the haze is much yellower).
bool IsPale(std::uint32_t c) { return Red(c) > 190 && Green(c) > 185 && Blue(c) > 160; }
// The compass's north arrow.
bool IsArrowRed(std::uint32_t c) { return Red(c) > 150 && Green(c) < 90 && Blue(c) < 90; }
// The clock's black digits.
bool IsInk(std::uint32_t c) { return Red(c) < 50 && Green(c) < 50 && Blue(c) < 50; }
// The trees' leaves against the darker fields behind them.
bool IsFoliage(std::uint32_t c) { return Green(c) > 90 && Green(c) > Red(c) + 25 && Green(c) > Blue(c) + 50; }
// Bark: the trunks' and branches' dark brown (grass is never redder than
// green).
bool IsBark(std::uint32_t c) { return Red(c) < 110 && Red(c) > Green(c) + 4 && Green(c) > Blue(c) + 4; }
// White HUD text.
bool IsWhite(std::uint32_t c) { return Red(c) > 215 && Green(c) > 215 && Blue(c) > 215; }

// The share of a rectangle's pixels that differ clearly between two shots.
double ShotDifference(const Shot& a, const Shot& b, int x0, int y0, int w, int h) {
    int differing = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) differing += ColourDistance(a.At(x, y), b.At(x, y)) > 30 ? 1 : 0;
    return static_cast<double>(differing) / (w * h);
}

// The number of distinct colours in a rectangle: a textured ground has many.
int ColourCount(const Shot& shot, int x0, int y0, int w, int h) {
    std::set<std::uint32_t> colours;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) colours.insert(shot.At(x, y));
    return static_cast<int>(colours.size());
}

class NewBattleSmokeTest : public ProgramSmokeTest {
protected:
    void SetUp() override {
        ProgramSmokeTest::SetUp();
        if (!Ready()) return;
        ASSERT_TRUE(fs::exists(fs::path(WARGAME_BINARY_DIR) / "game" / "games" / "scenarios" / "first scenario.btt"));
    }
    // The chooser of games is up: away from its panel its background shows.
    bool ShowsChooser(const Shot& shot) const {
        return chooserBackground != nullptr && DifferingShare(shot, *chooserBackground, 850, 200, 150, 300) < 0.02;
    }
    // The program at the main menu (the splash skipped), then a click on a
    // menu button and the chooser it opens, awaited until its picture box
    // shows what pictureBox looks for.
    bool OpenChooser(SmokeSession& session, int buttonY, const std::string& name,
                     const std::function<bool(const Shot&)>& pictureBox, Shot& chooser) {
        chooserBackground = DataPicture(folder, "frontend/load game screen background.bmp");
        if (!session.ReachMenu() || chooserBackground == nullptr) return false;
        session.Click(kNewBattleX, buttonY);
        return session.WaitFor(name, [&](const Shot& s) { return ShowsChooser(s) && pictureBox(s); }, chooser);
    }

    // The screens of the road into a battle, each as it was awaited.
    struct Road {
        Shot chooser, forces, options, loading, briefing, battle;
        std::unique_ptr<Image> panel, progress, briefingPicture;
        bool sawProgress = false;
        // The step that did not come, empty when the battle's view did.
        std::string missing;
    };
    // The road a player takes from the main menu into a battle on the first
    // scenario: New Battle, the chooser's OK, the blue side, the options'
    // OK, the load, the briefing closed, the battle's screen and its view.
    bool ReachBattle(SmokeSession& session, Road& road) {
        auto fail = [&](const char* step) {
            road.missing = step;
            return false;
        };
        // The chooser: the first scenario listed and selected, its map
        // picture in the picture box.
        if (!OpenChooser(session, kNewBattleY, "chooser", [&](const Shot& s) {
                return DifferingShare(s, *chooserBackground, 600, 300, 140, 140) > 0.8;
            }, road.chooser)) {
            return fail("chooser");
        }
        // OK: the force choice with its blue and red buttons.
        session.Click(kChooserOkX, kChooserOkY);
        if (!session.WaitFor("force choice", [&](const Shot& s) {
                return IsBlue(MeanColour(s, kPanelX + 90, kPanelY + 80, 160, 160)) &&
                       IsRed(MeanColour(s, kPanelX + 640 - 250, kPanelY + 80, 160, 160));
            }, road.forces)) {
            return fail("force choice");
        }
        // The blue side: the player options over the same background, the
        // buttons gone, the two drop-down lists.
        road.panel = DataPicture(folder, "frontend/force choice screen background.bmp");
        road.progress = DataPicture(folder, "frontend/load progress screen background.bmp");
        road.briefingPicture = DataPicture(folder, "frontend/briefing background.bmp");
        if (road.panel == nullptr || road.progress == nullptr || road.briefingPicture == nullptr) {
            return fail("the data's pictures");
        }
        const Image& panel = *road.panel;
        session.Click(kPanelX + 170, kTop - (kPanelY + 160));
        if (!session.WaitFor("player options", [&](const Shot& s) {
                return DifferingShareAt(s, panel, kPanelX, kPanelY, kPanelX + 80, kPanelY + 90, 120, 90) < 0.05 &&
                       DifferingShareAt(s, panel, kPanelX, kPanelY, kPanelX + 212, kPanelY + 236, 268, 22) > 0.1;
            }, road.options)) {
            return fail("player options");
        }
        // OK: the load progress screen with its red bar growing from the
        // left, then the battle's briefing.
        const Image& progress = *road.progress;
        const Image& briefing = *road.briefingPicture;
        auto showsBriefing = [&](const Shot& s) {
            return DifferingShareAt(s, briefing, 0, kBriefingY, 995, 80, 22, 600) < 0.03;
        };
        auto showsProgress = [&](const Shot& s) {
            return DifferingShareAt(s, progress, 0, 0, 40, 100, 140, 500) < 0.02 && IsRed(s.At(225, 389));
        };
        session.Click(kPanelX + 560, kTop - (kPanelY + 45));
        session.WaitFor("load progress", [&](const Shot& s) { return showsProgress(s) || showsBriefing(s); },
                        road.loading);
        road.sawProgress = showsProgress(road.loading);
        // Building the first map takes a minute or more under the sanitizers
        // on a loaded machine.
        if (!session.WaitFor("briefing", showsBriefing, road.briefing, std::chrono::seconds(200))) {
            return fail("briefing");
        }
        // Closing it: the battle screen, its bottom bar with the command
        // panel under the view of the world.
        session.Click(767 + 91, kTop - (kBriefingY + 14 + 20));
        // The briefing is gone when its pale text sheet is (the battle's
        // dark fields, which fill less of the view in a slower build, look
        // too much like the briefing's dark frame to tell the two apart
        // there).
        if (!session.WaitFor("battle", [&](const Shot& s) {
                return DifferingShareAt(s, briefing, 0, kBriefingY, 100, 150, 800, 250) > 0.9 &&
                       LitShare(s, 704, 4, 316, 150) > 0.5;
            }, road.battle, std::chrono::seconds(200))) {
            return fail("battle");
        }
        // The world's first frame may follow the screen's.
        session.WaitFor("battle view", [&](const Shot& s) {
            return ShareOf(s, 0, 170, 1024, 120, IsGrass) > 0.5;
        }, road.battle, std::chrono::seconds(100));
        return true;
    }

    std::unique_ptr<Image> chooserBackground;
};

TEST_F(NewBattleSmokeTest, NewBattleLeadsThroughTheChooserForceChoiceAndOptionsIntoTheBattle) {
#ifdef WARGAME_SMOKE_CLICK
    SmokeSession& session = Start();
    Road road;
    ASSERT_TRUE(ReachBattle(session, road)) << road.missing;
    // The chooser: the first scenario's row carries the file's name; the
    // title, its battle type and environment icons beside the picture.
    const Shot& chooser = road.chooser;
    EXPECT_GT(DifferingShare(chooser, *chooserBackground, 227, 466, 90, 12), 0.05);
    EXPECT_GT(DifferingShare(chooser, *chooserBackground, 528, 462, 285, 14), 0.05);
    EXPECT_GT(DifferingShare(chooser, *chooserBackground, 770, 420, 31, 30), 0.3);
    EXPECT_GT(DifferingShare(chooser, *chooserBackground, 542, 420, 31, 30), 0.3);
    // The map's grass greens the picture.
    const std::uint32_t picture = MeanColour(chooser, 600, 300, 140, 140);
    EXPECT_GT((picture >> 8) & 255, picture & 255) << std::hex << picture;
    // The options' second drop-down list.
    EXPECT_GT(DifferingShareAt(road.options, *road.panel, kPanelX, kPanelY, kPanelX + 212, kPanelY + 191, 268, 22),
              0.1);
    EXPECT_TRUE(road.sawProgress) << "the load was over before a screen was taken";
    // Nothing of the battle under the briefing shows through (the command
    // panel's corner holds the close button).
    const Shot& briefingShot = road.briefing;
    EXPECT_LT(DifferingShareAt(briefingShot, *road.briefingPicture, 0, kBriefingY, 995, 120, 22, 40), 0.03);
    EXPECT_GT(DifferingShareAt(briefingShot, *road.briefingPicture, 0, kBriefingY, 767 + 10, kBriefingY + 14 + 10,
                               160, 20),
              0.3) << "the close button";
    EXPECT_GT(LitShare(briefingShot, 240, 720, 540, 18), 0.02) << "the title";

    // The battle screen, its bottom bar with the command panel (the unit
    // panel and soldier view have nothing to show yet) under the view of the
    // world from side 0's start view: south-west of the village, looking at
    // it across the fields, the hedged grain field to its right.
    const Shot& battle = road.battle;
    EXPECT_LT(LitShare(battle, 0, 0, 700, 150), 0.02) << "the view ends above the bottom bar";
    // Above the horizon the clear day's sky: the dome's blue with the
    // clouds over it, the horizon's hills along its foot, nothing black
    // (sampled below the HUD's strip, beside its heading and left of the
    // compass). The cloud layers start at a random offset, so either
    // sample alone may lie almost wholly under a cloud: the dome's blue is
    // looked for in both together.
    for (const int x0 : {0, 700}) {
        const int w = x0 == 0 ? 300 : 230;
        EXPECT_GT(ShareOf(battle, x0, 620, w, 125, IsSky), 0.97) << "the sky";
    }
    EXPECT_GT(ShareOf(battle, 0, 620, 300, 125, IsSkyBlue) + ShareOf(battle, 700, 620, 230, 125, IsSkyBlue), 0.1)
        << "the dome";
    EXPECT_GT(ShareOf(battle, 0, 620, 300, 125, IsCloud) + ShareOf(battle, 700, 620, 230, 125, IsCloud), 0.02)
        << "the clouds";
    EXPECT_LT(ShareOf(battle, 0, 572, 1024, 30, IsSky), 0.1) << "the horizon's hills";
    EXPECT_GT(LitShare(battle, 0, 500, 1024, 268), 0.99);
    // The HUD over the view (whose top is the screen's): the unit strip
    // darkens the sky along the top (beside the heading, its lowest rows
    // against the sky's rows just below it, which a drifting cloud lights
    // nearly alike); the compass's pale face and red north
    // arrow are centred 44 pixels in from the right and 63 down, the clock's
    // black digits on its upper half end 29 pixels in; the set-up phase's
    // heading stands in white on its box in the middle of the top.
    const auto level = [](std::uint32_t c) { return Red(c) + Green(c) + Blue(c); };
    for (const int x0 : {0, 700}) {
        const int strip = level(MeanColour(battle, x0, 752, 230, 3));
        const int sky = level(MeanColour(battle, x0, 747, 230, 3));
        EXPECT_LT(strip, 0.95 * sky) << "the unit strip at " << x0;
        EXPECT_GT(strip, 0.5 * sky) << "the unit strip at " << x0;
    }
    EXPECT_GT(ShareOf(battle, 950, 670, 60, 20, IsPale), 0.5) << "the compass";
    EXPECT_GT(ShareOf(battle, 940, 665, 80, 80, IsArrowRed), 0.005) << "the north arrow";
    // Looking north-east from the start view, north lies ahead to the left.
    EXPECT_GT(ShareOf(battle, 940, 705, 40, 40, IsArrowRed), 2 * ShareOf(battle, 980, 665, 40, 80, IsArrowRed))
        << "the north arrow points up left";
    EXPECT_GT(ShareOf(battle, 955, 716, 42, 16, IsInk), 0.04) << "the clock";
    EXPECT_GT(ShareOf(battle, 412, 735, 200, 16, IsWhite), 0.02) << "the heading";
    EXPECT_LT(ShareOf(battle, 880, 155, 144, 30, IsWhite), 0.005) << "no readout yet";
    // The near fields: textured grass, not one flat colour.
    EXPECT_GT(ShareOf(battle, 0, 170, 1024, 120, IsGrass), 0.9);
    EXPECT_GT(ColourCount(battle, 0, 170, 1024, 120), 40);
    // The road from the bottom left toward the village, the houses' brick
    // walls and grey roofs in the village, the hedge at the field's west end.
    EXPECT_GT(ShareOf(battle, 0, 330, 300, 110, IsGrey), 0.01) << "the road";
    EXPECT_GT(ShareOf(battle, 330, 437, 150, 40, IsBrick), 0.08) << "the houses";
    EXPECT_GT(ShareOf(battle, 330, 437, 150, 40, IsGrey), 0.05) << "the roofs";
    EXPECT_GT(ShareOf(battle, 800, 480, 40, 50, IsHedge), 0.01) << "the hedge";
    // The scattered trees over the fields between the near fields and the
    // village: their leafy crowns in many places across the view (squares
    // of 32 x 30 pixels holding a crown's worth of leaf green), whether
    // drawn leaf by leaf or as their distant pictures.
    int crowns = 0;
    for (int y0 = 320; y0 + 30 <= 470; y0 += 30)
        for (int x0 = 0; x0 + 32 <= 1024; x0 += 32) crowns += ShareOf(battle, x0, y0, 32, 30, IsFoliage) > 0.01 ? 1 : 0;
    EXPECT_GE(crowns, 8) << "the scattered trees";

    // The forward camera key (the first letter of "camera keys" line 0) held
    // for a second and a half: the view moves toward the village (by the
    // real frame time, not by the game clock).
    // It moves by the frames' real time, at most 111 ms a frame and from a
    // slow start, so with the few frames a loaded machine draws under the
    // sanitizers one press may move it too little to see: the key is pressed
    // again until the view has come nearer the village, whose houses then
    // cover more of it.
    const double bricks = ShareOf(battle, 0, 170, 1024, 590, IsBrick);
    Shot moved;
    bool hasMoved = false;
    for (int press = 0; press < 10 && !hasMoved; ++press) {
        session.HoldKey(512, 300, "a", 1500);
        hasMoved = session.WaitFor("moved", [&](const Shot& s) {
            return ShotDifference(s, battle, 0, 170, 1024, 590) > 0.03 &&
                   ShareOf(s, 0, 170, 1024, 590, IsBrick) > 1.05 * bricks;
        }, moved, std::chrono::seconds(press == 0 ? 10 : 5));
    }
    EXPECT_TRUE(hasMoved);
    EXPECT_GT(ShareOf(moved, 0, 170, 1024, 590, IsBrick), 1.05 * bricks) << "nearer the village";
    // The camera keeps its height over the rising ground: the sky above,
    // the fields below, as before.
    EXPECT_GT(ShareOf(moved, 0, 620, 300, 125, IsSky), 0.97) << "still under the sky";
    EXPECT_GT(ShareOf(moved, 700, 620, 230, 125, IsSky), 0.97) << "still under the sky";
    EXPECT_GT(ShareOf(moved, 0, 170, 1024, 120, IsGrass), 0.9) << "still over the fields";

    // The zoom-out key (the first character of "camera keys" line 9) at the
    // least zoom: the readout "1.0X" at the view's bottom right for two
    // seconds of real time (pressed again should a slow machine's shots
    // miss it).
    Shot zoomed;
    bool readout = false;
    for (int press = 0; press < 5 && !readout; ++press) {
        session.HoldKey(512, 300, "0", 300);
        readout = session.WaitFor("zoom readout", [&](const Shot& s) {
            return ShareOf(s, 880, 155, 144, 30, IsWhite) > 0.02;
        }, zoomed, std::chrono::seconds(10));
    }
    EXPECT_TRUE(readout);

    EXPECT_EQ(session.End(), 0);
#endif
}

// In the battle: Alt+Q asks whether to leave, No goes back to the battle;
// comma selects one of the side's units and space opens its command popup
// beside its soldier list, a press outside closes it; the command panel's
// menu opens the hotkeys window, which a click closes; Alt+Q again
// and Yes lead back to the main menu.
TEST_F(NewBattleSmokeTest, TheBattleAsksBeforeLeavingAndShowsItsHotkeys) {
#ifdef WARGAME_SMOKE_CLICK
    SmokeSession& session = Start();
    Road road;
    ASSERT_TRUE(ReachBattle(session, road)) << road.missing;
    const Shot& battle = road.battle;

    // The leave dialog: 360 x 170 in the middle of the screen, a dark red
    // fill over the view, the question above its Yes and No.
    constexpr int kDialogX = (1024 - 360) / 2, kDialogY = (768 - 170) / 2;
    auto showsDialog = [&](const Shot& s) {
        const std::uint32_t fill = MeanColour(s, kDialogX + 4, kDialogY + 4, 24, 160);
        return Red(fill) > Green(fill) + 8 && Green(fill) < 50 && Blue(fill) < 40;
    };
    ASSERT_FALSE(showsDialog(battle));
    session.HoldKey(512, 300, "Alt_L+q", 200);
    Shot leave;
    ASSERT_TRUE(session.WaitFor("leave dialog", showsDialog, leave, std::chrono::seconds(30)));
    EXPECT_GT(ShotDifference(leave, battle, kDialogX + 40, kDialogY + 20, 120, 36), 0.3) << "the Yes button";
    EXPECT_GT(ShotDifference(leave, battle, kDialogX + 200, kDialogY + 20, 120, 36), 0.3) << "the No button";
    // No: the battle as it was, the dialog's fill and its orange buttons
    // gone from the fields (whose far, darker part grows or shrinks as the
    // view's detail follows the frame rate, so the view is not compared
    // with the shot before the dialog).
    session.Click(kDialogX + 200 + 60, kTop - (kDialogY + 20 + 18));
    const auto isOrange = [](std::uint32_t c) { return Red(c) > 150 && Green(c) > 50 && Blue(c) < 100; };
    Shot back;
    ASSERT_TRUE(session.WaitFor("back in the battle", [&](const Shot& s) {
        return !showsDialog(s) && ShareOf(s, kDialogX, kDialogY, 360, 170, IsGrass) > 0.8 &&
               ShareOf(s, kDialogX + 40, kDialogY + 20, 280, 36, isOrange) < 0.01;
    }, back, std::chrono::seconds(30)));
    EXPECT_GT(LitShare(back, 704, 4, 316, 150), 0.5) << "the command panel";

    // Comma selects the side's next unit (the scenario's forces stand in
    // their set-up zone) and space opens its command popup at the pointer,
    // its first item from the pointer down (180 wide); the soldier list at
    // the bottom left shows the unit's men. A press outside (on the sky)
    // closes the popup.
    constexpr int kPointerX = 512, kPointerY = 300;  // from the top
    const auto popupShows = [&](const Shot& s) {
        return ShotDifference(s, back, kPointerX - 90, kTop - kPointerY - 40, 180, 40) > 0.3;
    };
    session.HoldKey(kPointerX, kPointerY, "comma", 100);
    session.HoldKey(kPointerX, kPointerY, "space", 100);
    Shot popup;
    EXPECT_TRUE(session.WaitFor("command popup", popupShows, popup, std::chrono::seconds(30)));
    EXPECT_GT(LitShare(popup, 0, 160, 190, 115), 0.02) << "the soldier list";
    session.Click(100, 100);
    Shot closed;
    EXPECT_TRUE(session.WaitFor("popup closed", [&](const Shot& s) { return s.Valid() && !popupShows(s); }, closed,
                                std::chrono::seconds(30)));

    // The command panel's menu button, then its hotkeys button: the window
    // of keys over the middle of the screen; a click closes it.
    constexpr int kPanelLeft = 704;
    session.Click(kPanelLeft + 144 + 60, kTop - (3 + 13));
    session.Click(kPanelLeft + 8 + 39, kTop - (34 + 11));
    constexpr int kWindowX = (1024 - 800) / 2, kWindowY = (768 - 644) / 2;
    auto showsHotkeys = [&](const Shot& s) {
        return ShotDifference(s, closed, kWindowX + 10, 170, 780, 500) > 0.5;
    };
    Shot hotkeys;
    EXPECT_TRUE(session.WaitFor("hotkeys window", showsHotkeys, hotkeys, std::chrono::seconds(30)));
    EXPECT_GT(LitShare(hotkeys, kWindowX + 300, kWindowY + 644 - 36, 200, 20), 0.01) << "the title";
    session.Click(kWindowX + 400, kTop - (kWindowY + 300));
    Shot without;
    EXPECT_TRUE(session.WaitFor("hotkeys closed", [&](const Shot& s) { return !showsHotkeys(s); }, without,
                                std::chrono::seconds(30)));

    // Alt+Q and Yes: the main menu.
    session.HoldKey(512, 300, "Alt_L+q", 200);
    ASSERT_TRUE(session.WaitFor("leave dialog again", showsDialog, leave, std::chrono::seconds(30)));
    session.Click(kDialogX + 40 + 60, kTop - (kDialogY + 20 + 18));
    const auto splash = DataPicture(folder, "frontend/splash background.bmp");
    ASSERT_NE(splash, nullptr);
    Shot menu;
    EXPECT_TRUE(session.WaitFor("main menu", [&](const Shot& s) {
        return DifferingShare(s, *splash, 760, 150, 200, 300) < 0.02;
    }, menu, std::chrono::seconds(60)));
    EXPECT_EQ(session.End(), 0);
#endif
}

// Go starts the battle; zoomed in all the way on the fields ahead of the
// start view, the scattered trees at the view's foot are drawn leaf by leaf,
// their bark among the leaves, with the grass beyond them. Paused, the view
// comes to rest; going on, the leaves sway in the wind from every shot to
// the next while the grass stays. Zoomed out and turned left until the
// compass shows north ahead to the right, the view shows the woods in the
// north-west across the fields. The player's finest speed-versus-quality
// setting keeps the zoomed trees out of their distant pictures (which do
// not sway) however slowly a loaded machine or a sanitizer build draws.
TEST_F(NewBattleSmokeTest, TheStartedBattleShowsItsTreesSwayingInTheWind) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer build draws too few frames a second for the leaves' sway to show between shots";
#endif
#ifdef WARGAME_SMOKE_CLICK
    Preferences finest;
    finest.skipIntro = true;
    finest.qualityLevel = 6;
    folder.WriteFile("Preferences.pfc", PreferencesFileBytes(finest));
    SmokeSession& session = Start();
    Road road;
    ASSERT_TRUE(ReachBattle(session, road)) << road.missing;
    // Go (the command panel's green button) starts the battle, which may
    // be paused (set-up may not).
    session.Click(kGoX, kGoY);
    Shot started;
    session.WaitFor("started", [](const Shot&) { return false; }, started, std::chrono::seconds(3));

    // The zoom-in key (the first character of "camera keys" line 10) held
    // until the most zoom: the zoom steps by the frames' real time, at most
    // 111 ms a frame, so a slow machine takes more presses; at the most zoom
    // a press no longer changes the view (only its readout).
    Shot zoomed = started;
    bool most = false;
    for (int press = 0; press < 12 && !most; ++press) {
        session.HoldKey(512, 300, "backslash", 1500);
        Shot shot;
        session.WaitFor("zooming", [](const Shot& s) { return s.Valid(); }, shot, std::chrono::seconds(10));
        most = press > 0 && ShotDifference(shot, zoomed, 0, 320, 1024, 280) < 0.001;
        zoomed = shot;
    }
    ASSERT_TRUE(most) << "the zoom did not reach its end";
    ASSERT_TRUE(session.WaitFor("zoomed", [&](const Shot& s) {
        return ShareOf(s, 880, 155, 144, 30, IsWhite) < 0.002;
    }, zoomed, std::chrono::seconds(30)));
    // The trees at the foot of the view (up to 140 pixels above its
    // bottom), the grass above them.
    constexpr int kTreesY = 160, kTreesH = 140, kGrassY = 320, kGrassH = 280;
    EXPECT_GT(ShareOf(zoomed, 0, kTreesY, 1024, kTreesH, IsBark), 0.003) << "trunks and branches";
    EXPECT_LT(ShareOf(zoomed, 0, kGrassY, 1024, kGrassH, IsBark), 0.0005) << "only grass above the trees";

    // The view's detail follows the frame rate, and the leaves' size and
    // thinning follow the detail: after a change of the frame rate (the
    // zoom, a pause) the leaves grow or shrink for a few seconds until the
    // detail has settled.
    const auto isStill = [&](const Shot& a, const Shot& b) {
        return ShotDifference(a, b, 0, kTreesY, 1024, kTreesH + kGrassH) < 0.0005;
    };
    // Paused (Escape), the wind stands with the game clock: once the detail
    // has settled, the view comes to rest.
    session.HoldKey(512, 300, "Escape", 100);
    Shot previous, rest;
    ASSERT_TRUE(session.WaitFor("at rest", [&](const Shot& s) {
        const bool still = previous.Valid() && isStill(s, previous);
        previous = s;
        return still;
    }, rest, std::chrono::seconds(120))) << "the paused view did not come to rest";

    // Going on (Escape again), the detail left to settle: from every shot to
    // the next over several seconds the leaves have swayed, the grass beyond
    // them stays.
    session.HoldKey(512, 300, "Escape", 100);
    Shot shot;
    session.WaitFor("going on", [](const Shot&) { return false; }, shot, std::chrono::seconds(8));
    // The shots are taken a second and a half apart, so that a loaded
    // machine drawing few frames still draws several between two of them.
    // Even so a loaded machine may stall between two shots, and the sway
    // itself slows as the detail settles (on an idle machine every pair
    // differs by 0.2 to 1.4 per cent of the trees): most pairs show the
    // leaves moving, and the sway shows clearly in one at least.
    constexpr int kPairs = 6;
    double mostTrees = 0.0, allTrees = 0.0, mostGrass = 0.0;
    int moving = 0;
    for (int i = 0; i < kPairs; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        Shot next;
        session.WaitFor("swaying " + std::to_string(i), [](const Shot& s) { return s.Valid(); }, next,
                        std::chrono::seconds(10));
        const double trees = ShotDifference(next, shot, 0, kTreesY, 1024, kTreesH);
        mostTrees = std::max(mostTrees, trees);
        allTrees += trees;
        moving += trees > 0.0005 ? 1 : 0;
        mostGrass = std::max(mostGrass, ShotDifference(next, shot, 0, kGrassY, 1024, kGrassH));
        shot = next;
    }
    EXPECT_GE(moving, kPairs / 2) << "the leaves move between most pairs of shots";
    EXPECT_GT(mostTrees, 0.002) << "the leaves sway";
    // The grass beyond may shift a little as the detail follows a loaded
    // machine's frame rate; the change stays in the trees.
    EXPECT_LT(mostGrass, 0.25 * allTrees / kPairs) << "the grass stays";


    // The zoom-out key (line 9) until the sky shows again at the top, then
    // on to the least zoom; then the turn-left key (line 4) in short
    // presses until the compass's north arrow, seen from its centre, points
    // less than 60 degrees above the right: the view then faces the woods
    // in the north-west of the map.
    Shot wide;
    bool sky = false;
    for (int press = 0; press < 12 && !sky; ++press) {
        session.HoldKey(512, 300, "0", 1500);
        session.WaitFor("zooming out", [](const Shot& s) { return s.Valid(); }, wide, std::chrono::seconds(10));
        sky = ShareOf(wide, 0, 620, 300, 125, IsSky) > 0.97;
    }
    ASSERT_TRUE(sky) << "the zoom did not come back";
    session.HoldKey(512, 300, "0", 3000);
    const auto northArrow = [](const Shot& s, double& degrees) {
        double x = 0.0, y = 0.0;
        int count = 0;
        for (int py = 664; py < 745; ++py)
            for (int px = 940; px < 1020; ++px) {
                if (!IsArrowRed(s.At(px, py))) continue;
                x += px - 980;
                y += py - 704;
                ++count;
            }
        degrees = std::atan2(y, x) * 57.29578;
        return count > 20;
    };
    bool facing = false;
    for (int press = 0; press < 40 && !facing; ++press) {
        session.WaitFor("turning", [](const Shot& s) { return s.Valid(); }, wide, std::chrono::seconds(10));
        double degrees = 0.0;
        ASSERT_TRUE(northArrow(wide, degrees)) << "the north arrow";
        facing = degrees < 60.0;
        if (!facing) session.HoldKey(512, 300, "bracketleft", 200);
    }
    ASSERT_TRUE(facing) << "the view did not turn to the woods";
    // The woods across the view some 800 m away, below the horizon's band:
    // their crowns' dark green over much of the row (in columns of 64
    // pixels), the fields in front of them without.
    const auto isCrown = [](std::uint32_t c) {
        return Green(c) < 62 && Green(c) > Red(c) + 12 && Green(c) > Blue(c) + 20;
    };
    int woods = 0;
    for (int x0 = 0; x0 + 64 <= 1024; x0 += 64) woods += ShareOf(wide, x0, 470, 64, 55, isCrown) > 0.05 ? 1 : 0;
    EXPECT_GE(woods, 4) << "the woods";
    EXPECT_LT(ShareOf(wide, 0, 280, 1024, 140, isCrown), 0.01) << "the fields before the woods";
    EXPECT_EQ(session.End(), 0);
#endif
}

TEST_F(NewBattleSmokeTest, LoadGameShowsTheChooserOfSavedGames) {
#ifdef WARGAME_SMOKE_CLICK
    // A saved battle whose header shows a red picture.
    ScenarioHeader header;
    header.title = "Skirmish";
    header.nation = {1, 2};
    std::vector<std::uint32_t> pixels(120 * 120, 0xff2020e0u);
    MemoryStream bmp;
    ASSERT_TRUE(WriteBmp24(bmp, 120, 120, pixels.data()));
    header.picture = Image::FromBytes(bmp.Data(), bmp.Size(), 0);
    folder.WriteFile("games/saved games/skirmish.bts", GameFileFront(kBattleKind, header));

    SmokeSession& session = Start();
    Shot chooser;
    ASSERT_TRUE(OpenChooser(session, kLoadGameY, "saved games",
                            [](const Shot& s) { return IsRed(MeanColour(s, 630, 330, 80, 80)); }, chooser));
    EXPECT_GT(DifferingShare(chooser, *chooserBackground, 227, 466, 60, 12), 0.05) << "the file's row";
    EXPECT_GT(DifferingShare(chooser, *chooserBackground, 313, 526, 400, 14), 0.03) << "the title";
    EXPECT_EQ(session.End(), 0);
#endif
}

}  // namespace
