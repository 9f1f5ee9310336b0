// The game view's HUD as a painter sees it, on fake real and game clocks:
// chat lines run out after 45 s of real time even while the game is paused,
// the player message waits while the game clock stands, the log draws its
// newest line first 15 pixels apart (a peer's lines green at night); the
// countdown, clock and readout texts; the flash's strength, drawing and
// decay; the soldier list only where the player may see it; the compass,
// the phase heading and the tips; and the zoom step's readout.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "gfx/Camera.h"
#include "hud/GameView.h"
#include "hud/GameViewHud.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierRoles.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/RecordingHudPainter.h"
#include "turns/MissionParameters.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Nearly every expected position in the tests is worked out from these two. Heights count upwards
// from the lower edge: kH - 30 is 30 pixels below the top, and a y of 4 is just above the bottom.
constexpr int kW = 800;
constexpr int kH = 600;
using Drawn = RecordingHudPainter::Drawn;

// The row of the phase table with the given stage and world mode whose
// heading line is set.
std::int32_t RowWith(std::int32_t stage, std::int32_t worldMode) {
    // The first matching row wins, and -1 means that there is none. Callers pass the result on to
    // SetPhaseRow, so a change to the phase table that removes the row shows up in the test that
    // asserts on the index first.
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        const BattlePhase& row = kBattlePhases[i];
        // A row without a heading has a negative captionLine. It is passed over because the
        // heading test builds its expected text from that number.
        if (row.stage == stage && row.worldMode == worldMode && row.captionLine >= 0) return i;
    }
    return -1;
}

// A battle and an 800 by 600 view on clocks that move only when a test says so. Real time passes
// through Tick and game time through SetGameTime, so a test can move one and hold the other to
// show which of them a HUD element follows.
struct GameViewHudTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<GameView> view;
    PerspectiveCamera camera;

    // Each line of the string table carries its own index, so an expected text such as "message
    // 16" proves which entry and which line the HUD looked up. The table is filled before the
    // battle and the view are built.
    void SetUp() override {
        ClearIdRegistries();
        StringTableWriter writer;
        writer.BeginEntry("gamescreenplayermessages");
        for (int line = 0; line <= 21; ++line) writer.AddLine("message " + std::to_string(line));
        writer.BeginEntry("game screen ui tips");
        for (int line = 0; line <= 8; ++line) writer.AddLine("tip " + std::to_string(line));
        writer.BeginEntry("end game");
        for (int line = 0; line <= 2; ++line) writer.AddLine("end " + std::to_string(line));
        writer.BeginEntry("metric units");
        writer.AddLine("m");
        writer.BeginEntry("mousetext");
        for (int line = 0; line <= 18; ++line) writer.AddLine("cursor " + std::to_string(line));
        writer.BeginEntry("soldier state display");
        for (int line = 0; line <= 21; ++line) writer.AddLine("state " + std::to_string(line));
        writer.BeginEntry("name");
        // A role's line here is given by its textIndex, not by the role's own number; the soldier
        // list tests therefore go through GetSoldierRole to form the expected text.
        for (int line = 0; line <= 800; ++line) writer.AddLine("role " + std::to_string(line));
        environment.Strings().LoadText(writer.Text().data(), writer.Text().size());
        gMissionParameters = MissionParameters{};
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->camera = &camera;
        battle->elevationReadout.Start(1);
        battle->zoomReadout.Start(1);
        view = std::make_unique<GameView>(nullptr, 0, 0, kW, kH);
        // Game time starts at 1000 ms, not 0, so expected end times are written as 1000 plus the
        // duration.
        environment.SetGameTime(1000);
        // With the game clock standing, a Tick moves real time alone.
        environment.SetClockRunning(false);
        Tick(0);
    }
    // The view goes before the battle it draws. The globals are put back because tests change
    // them, the start time in gMissionParameters for instance, and the next test would otherwise
    // inherit it. Battle pointers to a test's local objects must be cleared by the test itself,
    // since those locals are gone by the time this runs.
    void TearDown() override {
        view.reset();
        battle.reset();
        gBattle = nullptr;
        gMissionParameters = MissionParameters{};
        ClearIdRegistries();
    }
    // The real clock moves on by ms and the frame takes it.
    void Tick(std::uint32_t ms) {
        // Both steps are needed: the first moves the fake clock, the second lets the environment
        // read it as a new frame. The step also becomes the length of the last frame, which the
        // flash uses for its fading.
        clock.Advance(ms);
        environment.AdvanceFrameClock();
    }
    // Each call counts as one drawn frame and changes the view: countdown labels, for one, are
    // used up by it. Keep the returned painter in a variable while reading an entry that FindText
    // returned; a call on the temporary only serves for a comparison with nullptr.
    RecordingHudPainter Hud() {
        RecordingHudPainter painter;
        view->DrawHud(painter);
        return painter;
    }
};

TEST_F(GameViewHudTest, TheLogDrawsTheNewestLineFirstAndDropsLinesAfterFortyFiveSecondsOfRealTime) {
    view->AddChatText(false, "mine");
    Tick(5000);
    view->AddChatText(true, "theirs");
    RecordingHudPainter day;
    view->DrawMessageLog(day);
    ASSERT_EQ(day.Texts().size(), 2u);
    const Drawn newest = day.Texts()[0];
    const Drawn older = day.Texts()[1];
    EXPECT_EQ(newest.text, "theirs");
    EXPECT_EQ(newest.x, 4);
    EXPECT_EQ(newest.y, kH - 30);
    EXPECT_EQ(newest.alignment, -1);
    EXPECT_EQ(newest.font, 0);
    EXPECT_EQ(older.y, kH - 45) << "15 pixels below";
    EXPECT_EQ(newest.colour[0] + newest.colour[1] + newest.colour[2], 0.0f) << "a peer's line is black by day";
    EXPECT_EQ(older.colour[0], 1.0f);
    EXPECT_EQ(older.colour[1], 0.0f) << "an own line is magenta";
    EXPECT_EQ(older.colour[2], 1.0f);

    // The two lines were stored by day and are not added again, so the green shows that the colour
    // is chosen when a line is drawn, not when it arrives.
    battle->daylightLevel = 0.2f;
    RecordingHudPainter night;
    view->DrawMessageLog(night);
    EXPECT_EQ(night.Texts()[0].colour[1], 1.0f);
    EXPECT_EQ(night.Texts()[0].colour[0], 0.0f) << "green at night";

    // Paused all along: the real clock decides. The first line was added
    // 45 s ago now, and is dropped once that is passed.
    ASSERT_FALSE(environment.ClockRunning());
    // The first line is now 5000 + 40000 = 45000 ms old and still shown, since the limit itself is
    // included. One more millisecond drops it, while the second line is only 40001 ms old.
    Tick(40000);
    RecordingHudPainter at45;
    view->DrawMessageLog(at45);
    EXPECT_EQ(at45.Texts().size(), 2u);
    Tick(1);
    RecordingHudPainter after;
    view->DrawMessageLog(after);
    ASSERT_EQ(after.Texts().size(), 1u);
    EXPECT_EQ(after.Texts()[0].text, "theirs");
    // The expired line has left the stored log too; it is not merely skipped while drawing.
    EXPECT_EQ(view->MessageLog().size(), 1u);
}

TEST_F(GameViewHudTest, APeersChatTextIsCutToTheChatLinesLengthBeforeItIsBroken) {
    // Uncut, 200 characters in lines of 30 would make seven lines, so the three found below show
    // that the cut comes before the breaking.
    view->AddChatText(true, std::string(200, 'z'));
    std::size_t characters = 0;
    for (const GameView::MessageLine& line : view->MessageLog()) characters += line.text.size();
    // 83 characters in lines of 30, 30 and 23 with a blank before the two
    // later ones.
    EXPECT_EQ(view->MessageLog().size(), 3u);
    // The two extra characters are the leading blanks of the second and third lines.
    EXPECT_EQ(characters, 83u + 2u);
}

TEST_F(GameViewHudTest, ThePlayerMessageWaitsWhileTheGameClockStandsAndTheNoticeRunsOutInRealTime) {
    view->ShowPlayerMessage("reinforcements");
    view->ShowNotice("sound off");
    Tick(1499);
    EXPECT_TRUE(view->NoticeShown());
    // Real time is now 31.5 s past the start, more than twice the message's 15 s, yet the message
    // stays because no game time has passed.
    Tick(30000);  // the game clock stands
    EXPECT_FALSE(view->NoticeShown());
    EXPECT_TRUE(view->PlayerMessageShown());
    RecordingHudPainter shown = Hud();
    const Drawn* message = shown.FindText("reinforcements");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->x, kW / 2);
    EXPECT_EQ(message->y, kH - 68);
    EXPECT_EQ(shown.FindText("sound off"), nullptr);
    // The message was shown at game time 1000 and lasts 15000 ms: at 15999 it is still there, and
    // at 16000 it is gone, so the end time itself no longer counts.
    environment.SetGameTime(1000 + 14999);
    EXPECT_TRUE(view->PlayerMessageShown());
    environment.SetGameTime(1000 + 15000);
    EXPECT_FALSE(view->PlayerMessageShown());
    EXPECT_EQ(Hud().FindText("reinforcements"), nullptr);
}

TEST_F(GameViewHudTest, CountdownClockAndReadoutTexts) {
    struct Countdown {
        std::int32_t ms;
        std::int32_t seconds;
        std::string text;
    };
    // Seconds are rounded up, so a countdown shows 00:00 only at exactly 0: 1 ms gives 1 and 1001
    // ms gives 2. A negative time gives -1 and a label without figures. Hours appear once there
    // are any and are not limited to two digits: 2147484 s is 596 h, 31 min and 24 s. INT_MAX also
    // guards the rounding, as adding 999 to it in 32 bits would overflow.
    const Countdown countdowns[] = {
        {1, 1, "message 16 00:01"},       {1000, 1, "message 16 00:01"}, {1001, 2, "message 16 00:02"},
        {-5, -1, "message 16"},           {0, 0, "message 16 00:00"},    {3725000, 3725, "message 16 01:02:05"},
        {INT_MAX, 2147484, "message 16 596:31:24"},
    };
    for (const Countdown& c : countdowns) {
        EXPECT_EQ(GameView::CountdownSeconds(c.ms), c.seconds) << c.ms;
        EXPECT_EQ(CountdownLabelText(GameView::CountdownSeconds(c.ms)), c.text) << c.ms;
    }
    // The argument is in seconds of the day. The 40 odd seconds are dropped, not rounded up to the
    // next minute.
    EXPECT_EQ(HudClockText(7 * 3600 + 15 * 60 + 40), "0715");
    EXPECT_EQ(HudClockText(23 * 3600 + 59 * 60), "2359");
    // Any zoom tested below 1 reads as the wide view's text, while exactly 1 already shows a
    // figure.
    EXPECT_EQ(ZoomReadoutText(0.98f), "message 5") << "the wide view";
    EXPECT_EQ(ZoomReadoutText(38.0f / 38.0f), "1.0X");
    EXPECT_EQ(ZoomReadoutText(20.0f), "20.0X");
    // 0.5 radians is 28.65 degrees, rounded to 29. The degree sign is the single byte 176, as in
    // Latin-1, not a UTF-8 pair.
    EXPECT_EQ(ElevationReadoutText(0.5f), std::string("29") + static_cast<char>(176));
    EXPECT_EQ(ElevationReadoutText(-0.2f), "") << "looking down shows nothing";
}

TEST_F(GameViewHudTest, CountdownLabelsAreDrawnBoxedOnceAndForgotten) {
    // 1001 ms rounds up to two seconds, hence 00:02 in the label.
    view->AddCountdownLabel(1001, 300, 200);
    RecordingHudPainter painter = Hud();
    const Drawn* label = painter.FindText("message 16 00:02");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 300);
    EXPECT_EQ(label->y, 200);
    // The box behind it: the width of 16 characters of 7 pixels, centred.
    bool boxed = false;
    // Other parts of the HUD may fill boxes as well, so the right one is searched for. The text is
    // 16 * 7 = 112 pixels wide, and a margin of 2 on either side makes 116, starting at 300 - 56 -
    // 2 = 242.
    for (const Drawn& d : painter.OfKind(Drawn::kFill)) {
        boxed = boxed || (d.x == 300 - 56 - 2 && d.y == 198 && d.width == 116 && d.height == 14 && d.alpha == 0.2f);
    }
    EXPECT_TRUE(boxed);
    // A label lasts for one drawing only, so whoever wants it on the next frame has to add it
    // again.
    EXPECT_TRUE(view->CountdownLabels().empty());
    EXPECT_EQ(Hud().FindText("message 16 00:02"), nullptr);
}

TEST_F(GameViewHudTest, TheFlashFollowsItsStrengthAndFadesByTheRealFrameTime) {
    // Eye at the origin, looking along +y, the axis on which the explosion lies. Its distance is 7
    // m, of which 2 m are the radius.
    camera.SetEye(0.0f, 0.0f, 0.0f);
    camera.SetDirection(Vector3(0.0f, 1.0f, 0.0f), nullptr);
    // 5 m beyond its radius of 2 m, straight ahead.
    view->FlashForExplosion(1.0f, Vector3(0.0f, 7.0f, 0.0f), 2.0f, camera);
    EXPECT_NEAR(view->FlashLevel(), 0.354f, 0.0005f);
    EXPECT_FLOAT_EQ(FlashAlpha(1.0f), 0.36f);
    // However strong the flash, its opacity is held at 1.
    EXPECT_FLOAT_EQ(FlashAlpha(100.0f), 1.0f);
    EXPECT_EQ(FlashAlpha(0.0f), 0.0f);

    view->SetFlashLevel(1.0f);
    // Drawing comes before fading: the picture gets the full 0.36 of strength 1, and only then is
    // the level multiplied by 0.992 for each of the 100 ms, leaving about 0.448.
    Tick(100);  // the last frame took 100 ms
    RecordingHudPainter painter;
    view->DrawFlash(painter);
    ASSERT_EQ(painter.OfKind(Drawn::kFlash).size(), 1u);
    EXPECT_FLOAT_EQ(painter.drawn[0].alpha, 0.36f);
    EXPECT_EQ(painter.drawn[0].width, kW);
    EXPECT_EQ(painter.drawn[0].height, kH);
    EXPECT_NEAR(view->FlashLevel(), std::pow(0.992f, 100.0f), 1e-5f);

    // Too faint to see: not drawn, and gone.
    view->SetFlashLevel(1e-7f);
    RecordingHudPainter faint;
    view->DrawFlash(faint);
    EXPECT_TRUE(faint.drawn.empty());
    EXPECT_EQ(view->FlashLevel(), 0.0f);
}

// The position's role replaces the soldier's own only when three things hold together: he is a
// plain soldier, he rides, and the vehicle can move. Each of the other cases breaks one of them
// and keeps his own role.
TEST_F(GameViewHudTest, APlainSoldierRidingInAVehicleIsListedByTheCrewPositionHeHolds) {
    constexpr std::int32_t kPlainSoldier = 1;
    constexpr std::int32_t kLeader = 2;
    constexpr std::int32_t kDriver = 24;
    // Soldiers store a kind, not a role, so the first kind with the wanted role is looked up; -1
    // if there is none, which the loop below asserts against.
    const auto kindOf = [](std::int32_t role) {
        for (std::int32_t i = 0; i < kSoldierKindCount; ++i) {
            if (kSoldierKinds[static_cast<std::size_t>(i)].role == role) return i;
        }
        return -1;
    };
    auto* team = new Team;
    team->SetActive(true);
    auto* soldier = new Soldier;
    soldier->SetActive(true);
    team->AddSoldier(soldier);
    host.selectedUnit = team;
    // He holds the driver's place of a vehicle that moves.
    auto carrierType = std::make_unique<VehicleType>();
    carrierType->positions[0].ref = {kDriver, 0};
    Vehicle carrier;
    carrier.type = carrierType.get();
    carrier.positions.resize(1);
    carrier.positions[0].occupant = soldier;
    struct Case {
        std::int32_t role;
        bool riding;
        float topSpeed;  // 0: an emplacement
        std::int32_t listedRole;
    };
    const Case cases[] = {
        {kPlainSoldier, false, 10.0f, kPlainSoldier},
        {kPlainSoldier, true, 10.0f, kDriver},
        {kPlainSoldier, true, 0.0f, kPlainSoldier},
        {kLeader, true, 10.0f, kLeader},
    };
    for (const Case& c : cases) {
        soldier->kind = kindOf(c.role);
        ASSERT_GE(soldier->kind, 0);
        soldier->vehicle = c.riding ? &carrier : nullptr;
        carrierType->topSpeed = c.topSpeed;
        RecordingHudPainter painter;
        view->DrawSoldierList(painter);
        // One box and one line of text, in that order, so the text is entry 1.
        ASSERT_EQ(painter.drawn.size(), 2u);
        EXPECT_EQ(painter.drawn[1].text,
                  "role " + std::to_string(GetSoldierRole(c.listedRole).textIndex) + ": state 0")
            << c.role << c.riding << c.topSpeed;
    }
    // The soldier outlives this local vehicle, so the links in both directions are cut before it
    // goes out of scope.
    soldier->vehicle = nullptr;
    carrier.positions[0].occupant = nullptr;
}

TEST_F(GameViewHudTest, TheSoldierListShowsOnlyUnitsThePlayerMaySee) {
    auto* team = new Team;
    team->SetActive(true);
    // The second man fires a burst; the first has no action of his own.
    std::vector<std::string> expected;
    // Action 20 is displayed as state 8 and action 0 as state 0: the number shown is a line of the
    // state texts, not the action's own number.
    for (const std::int32_t action : {0, 20}) {
        auto* soldier = new Soldier;
        soldier->SetActive(true);
        soldier->name = "never shown";
        soldier->SetActionQuietly(action);
        team->AddSoldier(soldier);
        expected.push_back("role " + std::to_string(GetSoldierRole(soldier->Role()).textIndex) + ": state " +
                           std::to_string(action == 20 ? 8 : 0));
    }
    host.selectedUnit = team;
    auto listed = [&] {
        RecordingHudPainter painter;
        view->DrawSoldierList(painter);
        return painter;
    };

    // An own unit: a box at the bottom left and a line per soldier.
    RecordingHudPainter own = listed();
    ASSERT_EQ(own.drawn.size(), 3u);
    EXPECT_EQ(own.drawn[0].kind, Drawn::kFill);
    const auto widest = static_cast<int>(std::max(expected[0].size(), expected[1].size()));
    // The box is as wide as the longest line at 7 pixels a character, plus 7. Its height for two
    // soldiers is 19 + 16 = 35.
    EXPECT_EQ(own.drawn[0].width, widest * 7 + 7);
    EXPECT_EQ(own.drawn[0].height, (15 * 2 - 11) + 16);
    EXPECT_EQ(own.drawn[1].text, expected[0]);
    EXPECT_EQ(own.drawn[2].text, expected[1]);
    EXPECT_EQ(own.drawn[1].x, 4);
    // The lines end at the bottom: the last soldier stands at y 4 and the one before him 15 pixels
    // higher, so the list reads downwards in the order of the team.
    EXPECT_EQ(own.drawn[1].y, 19);
    EXPECT_EQ(own.drawn[2].y, 4);

    struct Case {
        std::int32_t localSide;
        bool enemyDetails;
        bool endScreen;
        bool shown;
    };
    // The unit belongs to side 0. A player of side 1 sees it only if the skill level's flag allows
    // details of other sides or if the battle has an end screen; either is enough.
    const Case cases[] = {
        {0, false, false, true},  {1, false, false, false}, {1, true, false, true},
        {1, false, true, true},
    };
    // A copy of the row, so that the flag can be switched without touching the shared skill table.
    SkillLevel details = SkillLevelRow(0);
    Widget endScreen(nullptr, 0, 0, 10, 10, false, false, false);
    for (const Case& c : cases) {
        host.localSide = c.localSide;
        details.flags[kOtherSidesDetailsFlag] = c.enemyDetails ? 1 : 0;
        host.skill = &details;
        battle->endScreen = c.endScreen ? &endScreen : nullptr;
        EXPECT_EQ(!listed().drawn.empty(), c.shown) << c.localSide << c.enemyDetails << c.endScreen;
    }
    battle->endScreen = nullptr;
    host.selectedUnit = nullptr;
    EXPECT_TRUE(listed().drawn.empty()) << "no unit selected";
}

TEST_F(GameViewHudTest, TheCompassClockAndHeadingStandAtTheTopOfASetUpView) {
    const std::int32_t setUp = RowWith(1, 1);
    ASSERT_GE(setUp, 0);
    battle->SetPhaseRow(setUp);
    // The start time is in minutes: 435 of them make 07:15.
    gMissionParameters.startTime = 7 * 60 + 15;
    camera.SetDirection(Vector3(0.0f, 1.0f, 0.0f), nullptr);  // north
    RecordingHudPainter painter = Hud();

    const std::vector<Drawn> pictures = painter.OfKind(Drawn::kPicture);
    ASSERT_EQ(pictures.size(), 2u) << "the compass and its arrows";
    EXPECT_EQ(pictures[0].x, kW - 44);
    EXPECT_EQ(pictures[0].y, kH - 63);
    EXPECT_EQ(pictures[0].width, 82);
    EXPECT_EQ(pictures[1].width, 52);
    EXPECT_NEAR(pictures[1].rotation, 0.0f, 1e-6f) << "north is up";

    const Drawn* time = painter.FindText("0715");
    ASSERT_NE(time, nullptr) << "the clock stands at the start while the sides set up";
    EXPECT_EQ(time->x, kW - 29);
    EXPECT_EQ(time->y, kH - 50);
    EXPECT_EQ(time->alignment, 1);
    EXPECT_EQ(time->colour[0] + time->colour[1] + time->colour[2], 0.0f);

    const Drawn* heading = painter.FindText("message " + std::to_string(BattlePhaseRow(setUp).captionLine));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->x, kW / 2);
    EXPECT_EQ(heading->y, kH - 31);
    EXPECT_EQ(heading->font, 10);

    // Looking east north lies to the left: the arrows turn a quarter
    // counter-clockwise; looking south-west, north lies behind to the
    // right.
    camera.SetDirection(Vector3(1.0f, 0.0f, 0.0f), nullptr);
    // The three headings fit one rule: the rotation is a quarter turn minus the camera's angle
    // measured counter-clockwise from east. North gives 90 - 90 = 0 degrees, east 90 - 0 = 90, and
    // south-west 90 - 225 = -135. The sign matters here, as 225 would be the same picture but fail
    // the comparison.
    EXPECT_NEAR(Hud().OfKind(Drawn::kPicture)[1].rotation, kPi / 2.0f, 1e-5f);
    camera.SetDirection(Vector3(-1.0f, -1.0f, 0.0f), nullptr);
    EXPECT_NEAR(Hud().OfKind(Drawn::kPicture)[1].rotation, kPi / 2.0f - 1.25f * kPi, 1e-5f);
    // No world (the idle row): no clock.
    battle->SetPhaseRow(1);
    EXPECT_EQ(Hud().FindText("0715"), nullptr);
}

TEST_F(GameViewHudTest, TheTipsFollowTheCommandModeAndGiveWayToThePlayerMessage) {
    struct Case {
        std::int32_t mode;
        std::int32_t stage;
        bool arcPlaced;
        std::int32_t upper;
        std::int32_t lower;
        int full;
    };
    // A tip of -1 stands for no line. Only mode 1 is tried in both stages and gives different tips
    // for them; in mode 3 a placed arc swaps both lines for the single tip 4. The colour channel
    // is left unchecked where there is no upper tip.
    const Case cases[] = {
        {1, 1, false, 1, 7, 2}, {1, 0, false, 0, 6, 2}, {2, 0, false, 2, 7, 0}, {4, 1, false, 2, 7, 0},
        {3, 0, false, 3, 8, 0}, {3, 0, true, 4, -1, 0}, {5, 0, false, 5, 7, 1}, {0, 0, false, -1, -1, 0},
        {6, 0, false, -1, -1, 0},
    };
    for (const Case& c : cases) {
        const TipLines tips = CommandTipLines(c.mode, c.stage, c.arcPlaced);
        EXPECT_EQ(tips.upper, c.upper) << c.mode;
        EXPECT_EQ(tips.lower, c.lower) << c.mode;
        if (c.upper >= 0) EXPECT_EQ(tips.fullChannel, c.full) << c.mode;
    }

    battle->SetPhaseRow(RowWith(1, 1));
    host.commandMode = 1;
    RecordingHudPainter painter = Hud();
    const Drawn* upper = painter.FindText("tip 1");
    const Drawn* lower = painter.FindText("tip 7");
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->y, kH - 64);
    EXPECT_EQ(lower->y, kH - 80);
    EXPECT_EQ(upper->colour[2], 1.0f) << "bluish for a move";
    // Giving the arc a direction is what makes it count as placed, so mode 3 shows tip 4 instead
    // of tips 3 and 8.
    host.arcDirection = 0.5f;
    host.commandMode = 3;
    EXPECT_NE(Hud().FindText("tip 4"), nullptr);
    // The message stands at kH - 68 and the upper tip at kH - 64, so the two would be drawn over
    // each other if both were shown.
    view->ShowPlayerMessage("objective");
    EXPECT_EQ(Hud().FindText("tip 4"), nullptr) << "a player message hides the tips";
}

TEST_F(GameViewHudTest, TheZoomStepHalvesTheViewAndShowsTheZoomForTwoSeconds) {
    camera.SetFieldOfView(38.0f);
    // Started with time to spare, so that its end below can only come from the zoom step and not
    // from the clock.
    battle->elevationReadout.Start(1500);
    // Zoom 1 belongs to a field of view of 38 degrees, so a change from 1 to 2 leaves 38 / 2 = 19.
    battle->SetZoom(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(camera.verticalFov, 19.0f);
    EXPECT_TRUE(battle->elevationReadout.IsUsedUp()) << "the elevation readout ended";
    Tick(1999);
    EXPECT_FALSE(battle->zoomReadout.IsUsedUp());
    RecordingHudPainter painter;
    view->DrawReadout(painter);
    ASSERT_EQ(painter.drawn.size(), 1u);
    EXPECT_EQ(painter.drawn[0].text, "2.0X");
    EXPECT_EQ(painter.drawn[0].x, kW - 2);
    EXPECT_EQ(painter.drawn[0].y, 0);
    EXPECT_EQ(painter.drawn[0].alignment, 1);
    EXPECT_EQ(painter.drawn[0].font, 13);
    Tick(1);
    RecordingHudPainter later;
    view->DrawReadout(later);
    EXPECT_TRUE(later.drawn.empty()) << "two seconds on";

    // The wide view and back.
    battle->SetZoom(2.0f, 2.0f / 3.0f);
    EXPECT_NEAR(camera.verticalFov, 57.0f, 1e-4f);
    RecordingHudPainter wide;
    view->DrawReadout(wide);
    ASSERT_EQ(wide.drawn.size(), 1u);
    EXPECT_EQ(wide.drawn[0].text, "message 5");

    // Looking upward shows the elevation instead.
    camera.SetDirection(Vector3(1.0f, 0.0f, 0.5f), nullptr);
    // The zoom readout started by the last step is still running, yet a single text is drawn: the
    // elevation takes precedence. The slope of 0.5 over 1 is an angle of 26.57 degrees, rounded to
    // 27.
    battle->elevationReadout.Start(1500);
    RecordingHudPainter up;
    view->DrawReadout(up);
    ASSERT_EQ(up.drawn.size(), 1u);
    EXPECT_EQ(up.drawn[0].text, std::string("27") + static_cast<char>(176));
}

TEST_F(GameViewHudTest, TheMiddleMessagesFollowThePhaseTheClockAndThePeer) {
    // 55 percent of the height, which is 330 here.
    const int y0 = static_cast<int>(kH * 0.55f);
    struct Placed {
        std::string text;
        int y;
        int font;
    };
    struct Case {
        const char* what;
        std::int32_t row;
        bool clockRuns;
        bool peer;
        std::vector<Placed> shown;
    };
    // Rows 6 and 50 are fixed places in the phase table, so reordering the table breaks these
    // cases. An empty list means that nothing at all may be drawn, and the order within a list is
    // the order of drawing.
    const Case cases[] = {
        {"a paused real-time battle", 6, false, false, {{"message 0", kH - 100, 10}, {"message 14", kH - 115, 10}}},
        {"a running one", 6, true, false, {}},
        {"the host waits for its peer", 50, false, true, {{"message 0", y0, 13}, {"message 21", y0 - 44, 13}}},
        {"no peer connected", 50, false, false, {}},
        {"a set-up row", RowWith(1, 1), false, true, {}},
    };
    for (const Case& c : cases) {
        battle->SetPhaseRow(c.row);
        environment.SetClockRunning(c.clockRuns);
        host.peerConnected = c.peer;
        RecordingHudPainter painter;
        view->DrawMiddleMessages(painter);
        ASSERT_EQ(painter.drawn.size(), c.shown.size()) << c.what;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(painter.drawn[i].text, c.shown[i].text) << c.what;
            EXPECT_EQ(painter.drawn[i].y, c.shown[i].y) << c.what;
            EXPECT_EQ(painter.drawn[i].font, c.shown[i].font) << c.what;
            EXPECT_EQ(painter.drawn[i].x, kW / 2) << c.what;
        }
    }
    // Over: only while the end screen is put away, whatever the clock.
    Widget endScreen(nullptr, 0, 0, 10, 10, false, false, false);
    // The last case left the clock standing and a peer connected. A visible end screen suppresses
    // the middle messages, and a hidden one leaves just its own line.
    battle->endScreen = &endScreen;
    RecordingHudPainter onScreen;
    view->DrawMiddleMessages(onScreen);
    EXPECT_TRUE(onScreen.drawn.empty());
    endScreen.SetVisible(false);
    RecordingHudPainter looking;
    view->DrawMiddleMessages(looking);
    ASSERT_EQ(looking.drawn.size(), 1u);
    EXPECT_EQ(looking.drawn[0].text, "end 2");
    EXPECT_EQ(looking.drawn[0].y, y0);
    battle->endScreen = nullptr;
}

TEST_F(GameViewHudTest, TheBoxSelectionIsFramedInGreenAndTheFollowedUnitIsNamedAtTheBottom) {
    host.commandMode = kBoxSelectionCommandMode;
    RecordingHudPainter none;
    view->DrawBoxSelection(none);
    EXPECT_TRUE(none.drawn.empty()) << "no box yet";
    host.hasBoxRect = true;
    // The four numbers are two corners, not a corner and a size: 110 - 10 gives the width of 100
    // and 70 - 20 the height of 50.
    host.boxRect[0] = 10;
    host.boxRect[1] = 20;
    host.boxRect[2] = 110;
    host.boxRect[3] = 70;
    RecordingHudPainter box;
    view->DrawBoxSelection(box);
    ASSERT_EQ(box.drawn.size(), 1u);
    EXPECT_EQ(box.drawn[0].kind, Drawn::kFrame);
    EXPECT_EQ(box.drawn[0].width, 100);
    EXPECT_EQ(box.drawn[0].height, 50);
    EXPECT_EQ(box.drawn[0].colour[1], 1.0f);
    // For a frame the recorded alpha holds the thickness of the line, not an opacity.
    EXPECT_EQ(box.drawn[0].alpha, 2.0f) << "two pixels wide";
    // The rectangle is still set, so it is the command mode alone that stops the drawing.
    host.commandMode = 1;
    RecordingHudPainter otherMode;
    view->DrawBoxSelection(otherMode);
    EXPECT_TRUE(otherMode.drawn.empty());

    auto* team = new Team;
    team->SetActive(true);  // the battle's lists own it
    battle->followedUnit = team;
    // The flag picks the line: message 3 while the view turns with the unit, message 2 while it
    // only follows.
    battle->turnWithFollowedUnit = true;
    const RecordingHudPainter followed = Hud();
    const Drawn* following = followed.FindText("message 3");
    ASSERT_NE(following, nullptr);
    EXPECT_EQ(following->x, kW / 2);
    EXPECT_EQ(following->y, 0);
    battle->turnWithFollowedUnit = false;
    EXPECT_NE(Hud().FindText("message 2"), nullptr);
    battle->followedUnit = nullptr;
}

TEST_F(GameViewHudTest, TheCursorTextsAndTheDistanceLabelStandBesideThePointer) {
    view->SetCursorText(0, 4, 123.9f);
    view->MouseEvent(Widget::kLeave, 0, 0, 0);  // leaves the hover point as it was
    RecordingHudPainter none = Hud();
    EXPECT_EQ(none.FindText("cursor 0"), nullptr) << "a picking event resets the texts";
    // Set again because the mouse event has just cleared them. The texts are then drawn directly,
    // without the rest of the HUD.
    view->SetCursorText(0, 4, 123.9f);
    RecordingHudPainter painter;
    view->DrawCursorTexts(painter);
    const std::vector<Drawn> texts = painter.Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "cursor 0");
    // The distance is cut to whole metres, 123.9 giving 123, and the unit comes from the string
    // table.
    EXPECT_EQ(texts[1].text, "message 4 123m");
    EXPECT_EQ(texts[2].text, "cursor 4");
    // The offsets come to 46, 60 and 74 pixels below the pointer, so the three lines stand 14
    // apart.
    EXPECT_EQ(texts[0].y, view->HoverY() - 46);
    EXPECT_EQ(texts[1].y, view->HoverY() - 48 - 12);
    EXPECT_EQ(texts[2].y, view->HoverY() - 50 - 24);
    view->SetDistanceLabel(250, 40, 60);
    const RecordingHudPainter labelled = Hud();
    const Drawn* label = labelled.FindText("250m");
    ASSERT_NE(label, nullptr);
    // The label is drawn 6 pixels above the height it was given.
    EXPECT_EQ(label->y, 66);
}

}  // namespace
