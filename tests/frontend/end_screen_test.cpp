// The end-of-battle screen: the reason line, the level told from the right
// side, the category rows only where points could be earned, the fade-in and
// its two buttons; the result read from the host's message or, when that is
// refused, scored here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MessageFraming.h"
#include "app/ui/Label.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "frontend/BattleTypeIcon.h"
#include "frontend/EndScreen.h"
#include "platform/MemoryStream.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "support/FakeBattleHost.h"
#include "support/FakeFrontEndHost.h"
#include "support/RecordingPhaseActions.h"
#include "support/WidgetTestRig.h"
#include "turns/BattleResult.h"
#include "turns/MissionParameters.h"
#include "turns/ScenarioHeader.h"

namespace {

// Keeps the payload of the end-of-battle message it is handed.
struct CapturingSender : MessageSender {
    // Copies the payload out, since the stream belongs to the caller. Returning true makes the
    // send count as delivered, which Message() checks.
    bool SendMessage(int, MemoryStream* payload, bool) override {
        bytes.assign(payload->Data(), payload->Data() + payload->Size());
        return true;
    }
    std::vector<std::uint8_t> bytes;
};

// Sets up a battle with no scenario or forces, together with the string entries the screen reads.
// Message() builds the input stream and Open() puts the screen under the root widget.
class EndScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Registries and mission parameters are globals, so they are reset before the battle is
        // built and again in TearDown.
        ClearIdRegistries();
        gMissionParameters = MissionParameters{};
        StringTableWriter writer;
        auto entry = [&writer](const char* key, std::initializer_list<std::string> lines) {
            writer.BeginEntry(key);
            for (const std::string& line : lines) writer.AddLine(line);
        };
        entry("end game reason", {"Time ran out", "Both sides stopped", "surrendered"});
        // Each text carries its own index, so an expected line shows directly which entry was
        // chosen. Index 4 is the draw.
        entry("victory", {"v0", "v1", "v2", "v3", "Draw", "v5", "v6", "v7", "v8"});
        entry("victory checks", {"Terrain", "Units", "Parameters"});
        entry("name", {"Afghans", "Americans", "Arabs", "British", "Russians"});
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    }
    // The battle is destroyed before the registries are cleared, and the base rig goes last. The
    // result level is global too and would otherwise carry over into the next test.
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        gMissionParameters = MissionParameters{};
        ResetBattleResultLevel();
        ClearIdRegistries();
        WidgetTest::TearDown();
    }
    // The body of a message 12 with the level, requests and category states.
    std::unique_ptr<MemoryStream> Message(std::int32_t level, std::int32_t first, std::int32_t second,
                         std::initializer_list<std::int32_t> states0 = {4, 4, 4},
                         std::initializer_list<std::int32_t> states1 = {4, 4, 4}) {
        // The message goes through the real sending function instead of hand-written bytes, so its
        // layout stays in step with the reader. By default all categories are in state 4, which
        // gives no row on the screen.
        BattleResultMessage message;
        message.level = level;
        message.endRequests[0] = first;
        message.endRequests[1] = second;
        int k = 0;
        for (std::int32_t state : states0) message.results[0].categories[k++].state = state;
        k = 0;
        for (std::int32_t state : states1) message.results[1].categories[k++].state = state;
        // Only side 0 gets points and casualties, so a screen that mixed up the sides would show
        // them in the wrong place.
        message.results[0].totalPoints = 120;
        message.results[0].tally.counts[CasualtyTally::kKilled] = 3;
        CapturingSender sender;
        EXPECT_TRUE(SendBattleResultMessage(sender, message));
        auto body = std::make_unique<MemoryStream>(sender.bytes.size() + 16);
        body->Write(sender.bytes.data(), static_cast<std::uint32_t>(sender.bytes.size()));
        // Rewound, because the screen reads from the current position.
        body->Seek(0, 0);
        return body;
    }
    // The screen gets a plain pointer while the caller keeps the stream, so the body must stay in
    // scope while the screen reads it.
    EndScreen* Open(MemoryStream* body) { return new EndScreen(&Root(), body); }

    FakeBattleHost battleHost;
    FakeFrontEndHost frontEnd;
    RecordingPhaseActions actions;
    std::unique_ptr<Battle> battle;
};

TEST_F(EndScreenTest, TheReasonSaysWhyTheBattleEnded) {
    // Equal requests name no side: 0 and 0 means time ran out, 1 and 1 or 2 and 2 means both
    // stopped. With 2 on one side only, that side surrendered, and a 1 on the other side does not
    // change this.
    struct Case {
        std::int32_t first, second;
        const char* reason;
    };
    // Sides 0 and 1 fight as rows 0 and 1 without a scenario or forces.
    for (const Case& c : {Case{0, 0, "Time ran out"}, Case{2, 2, "Both sides stopped"},
                          Case{1, 1, "Both sides stopped"}, Case{2, 0, "Afghans surrendered"},
                          Case{1, 2, "Americans surrendered"}}) {
        auto body = Message(4, c.first, c.second);
        EndScreen* screen = Open(body.get());
        EXPECT_TRUE(screen->FromPeer());
        EXPECT_EQ(screen->ReasonLine()->Text(), c.reason) << c.first << " " << c.second;
        // Closed before the next case opens its own screen and this case's body is destroyed.
        screen->Close();
    }
}

TEST_F(EndScreenTest, TheLevelIsToldFromTheWinnersOrThePlayersSide) {
    // Levels above 4 favour side 0, those below it side 1, and 4 is a draw without a name. Seen
    // from side 1 the level is mirrored as 8 - level: in mode 2, level 1 reads "Americans v7". In
    // mode 0 the player's own side is named even when it lost, so level 2 reads "Afghans v2".
    struct Case {
        std::int32_t playMode;
        std::int32_t localSide;
        std::int32_t level;
        const char* line;
    };
    for (const Case& c : {Case{2, 0, 6, "Afghans v6"}, Case{2, 0, 1, "Americans v7"}, Case{4, 1, 8, "Afghans v8"},
                          Case{1, 1, 2, "Americans v6"}, Case{0, 0, 2, "Afghans v2"}, Case{2, 1, 4, "Draw"},
                          Case{1, 1, 4, "Draw"}}) {
        // Mode and side must be in place before the screen opens, since the line is checked
        // without a further frame.
        battleHost.playMode = c.playMode;
        battleHost.localSide = c.localSide;
        auto body = Message(c.level, 0, 0);
        EndScreen* screen = Open(body.get());
        EXPECT_EQ(screen->VictoryLine()->Text(), c.line) << c.playMode << " " << c.level;
        screen->Close();
    }
}

TEST_F(EndScreenTest, OnlyCategoriesWithPointsToEarnHaveARowAndACheckMark) {
    // State 4 in the middle category leaves a gap, so the checks can tell a category index from a
    // row position: "Parameters" stays at index 2 although it is the second row. Side 1 keeps the
    // default states and has no rows at all.
    auto body = Message(5, 0, 0, {2, 4, 0});
    EndScreen* screen = Open(body.get());
    ASSERT_NE(screen->CategoryMark(0, 0), nullptr);
    EXPECT_EQ(screen->CategoryMark(0, 0)->State(), 2);
    EXPECT_EQ(screen->CategoryCaption(0, 0)->Text(), "Terrain");
    EXPECT_EQ(screen->CategoryMark(0, 1), nullptr);
    EXPECT_EQ(screen->CategoryCaption(0, 1), nullptr);
    ASSERT_NE(screen->CategoryMark(0, 2), nullptr);
    EXPECT_EQ(screen->CategoryMark(0, 2)->State(), 0);
    EXPECT_EQ(screen->CategoryCaption(0, 2)->Text(), "Parameters");
    for (std::int32_t k = 0; k < 3; ++k) EXPECT_EQ(screen->CategoryMark(1, k), nullptr) << "side 1 had none";
    EXPECT_EQ(screen->TotalLine(0)->Text(), "120");
    // The marks pulse between their minimum and full.
    const ResultCheckMark* mark = screen->CategoryMark(0, 2);
    // The pulse starts at its minimum of one half and is at full opacity 450 later.
    EXPECT_NEAR(mark->OpacityAt(0), 0.5f, 1e-4f);
    EXPECT_NEAR(mark->OpacityAt(450), 1.0f, 1e-4f);
}

// Which panel shows: -1 the summary, else side * 3 + category of the one
// detail panel shown; -2 when none or several show.
int ShownPanel(const EndScreen& screen) {
    // The panel number packs side and category together: side 1, category 2 gives 1 * 3 + 2 = 5.
    // The summary's -1 and the fallback -2 lie outside that range.
    int shown = screen.SummaryPanel()->IsShown() ? -1 : -2;
    for (std::int32_t side = 0; side < 2; ++side) {
        for (std::int32_t k = 0; k < 3; ++k) {
            if (!screen.DetailPanel(side, k)->IsShown()) continue;
            shown = shown == -2 ? side * 3 + k : -2;
        }
    }
    return shown;
}

TEST_F(EndScreenTest, TheSummaryShowsBothSidesCasualties) {
    auto body = Message(5, 0, 0, {1, 1, 1});
    EndScreen* screen = Open(body.get());
    EXPECT_EQ(ShownPanel(*screen), -1);
    // Message() put three killed on side 0 and left side 1 at zero, so the two columns must
    // differ.
    EXPECT_EQ(screen->SummaryValue(0, 1)->Text(), "3") << "killed, the second line";
    EXPECT_EQ(screen->SummaryValue(1, 1)->Text(), "0");
}

TEST_F(EndScreenTest, ThePointerOnACategoryRowShowsItsSidesPanelUntilItLeaves) {
    // Side 0 has all three rows, while side 1 lacks category 0. The two rows used differ in both
    // side and category, so a panel chosen from the wrong one of either is caught.
    auto body = Message(5, 0, 0, {1, 1, 1}, {4, 0, 2});
    EndScreen* screen = Open(body.get());
    EndScreenCategoryRow* first = screen->CategoryRow(0, 1);
    EndScreenCategoryRow* second = screen->CategoryRow(1, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->Mark(), screen->CategoryMark(0, 1));
    EXPECT_FALSE(first->Arrow()->IsShown());
    // Sends a move to the widget's centre, in the same coordinates that X() and Y() report.
    auto pointAt = [this](const Widget* w) {
        env->DispatchMouse(Widget::kMove, w->X() + w->Width() / 2, w->Y() + w->Height() / 2);
    };

    // Over the caption inside the row: the row takes it.
    pointAt(first->Caption());
    EXPECT_TRUE(first->Arrow()->IsShown());
    EXPECT_EQ(ShownPanel(*screen), 0 * 3 + 1);
    // Ends the frame, since only one panel request is taken per frame. Without it the next row's
    // request would be ignored.
    Frame();
    // Straight from one row onto the other: the new row is entered before
    // the old one is left, and that second request of the frame is ignored.
    pointAt(second);
    EXPECT_FALSE(first->Arrow()->IsShown());
    EXPECT_TRUE(second->Arrow()->IsShown());
    // Leaving the first row asks for the summary. Had that late request been taken, it would have
    // replaced the panel just shown.
    EXPECT_EQ(ShownPanel(*screen), 1 * 3 + 2);
    Frame();
    // Off the rows: the summary again.
    env->DispatchMouse(Widget::kMove, screen->Content()->X() + 512, screen->Content()->Y() + 700);
    EXPECT_FALSE(second->Arrow()->IsShown());
    EXPECT_EQ(ShownPanel(*screen), -1);
}

TEST_F(EndScreenTest, OnlyTheFirstRequestOfAFrameCounts) {
    auto body = Message(5, 0, 0, {1, 1, 1});
    EndScreen* screen = Open(body.get());
    // The return value tells whether the request was taken. The refused calls must also leave the
    // panel as it is, so number 2 stays up until the next frame.
    EXPECT_TRUE(screen->ShowCategory(0, 2));
    EXPECT_FALSE(screen->ShowSummary());
    EXPECT_FALSE(screen->ShowCategory(1, 0));
    EXPECT_EQ(ShownPanel(*screen), 0 * 3 + 2);
    Frame();
    EXPECT_TRUE(screen->ShowSummary());
    EXPECT_EQ(ShownPanel(*screen), -1);
}

TEST_F(EndScreenTest, OpeningEndsTheAmbientSoundAndShowsTheBattleType) {
    // Static, so the deleter can count without capturing anything. The separate reset below
    // matters when the test is run repeatedly in one process, as the initializer runs only once.
    static int deleted = 0;
    deleted = 0;
    // A stand-in voice: only its deleter is called.
    static int voiceStandIn = 0;
    // The address only serves as a non-null pointer and must never be read through as a voice.
    battle->ambientSound = {reinterpret_cast<SoundVoice*>(&voiceStandIn), [](SoundVoice*) { ++deleted; }};
    ScenarioHeader header;
    header.battleType = 1;
    header.nation = {0, 1};
    frontEnd.scenario = &header;
    auto body = Message(4, 0, 0);
    EndScreen* screen = Open(body.get());
    // The header is a local that is gone before TearDown runs, so the host must not keep its
    // address. The picture checked below was therefore made while the screen opened.
    frontEnd.scenario = nullptr;
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(battle->ambientSound, nullptr);
    const Widget* picture = screen->BattleTypePicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->GetImage(), nullptr);
    EXPECT_EQ(picture->X() - screen->Content()->X(), 512 - 16);
    EXPECT_EQ(picture->Y() - screen->Content()->Y(), 516);
    // A type outside the table takes the picture away rather than guess.
    Widget* place = screen->BattleTypePicture();
    // The count is the first index past the table. The call has to report failure and also clear
    // the image set earlier, or the old battle type would remain on show.
    EXPECT_FALSE(SetBattleTypeImage(place, ScenarioHeader::kBattleTypeCount));
    EXPECT_EQ(place->GetImage(), nullptr);
}

TEST_F(EndScreenTest, ARefusedMessageLeavesThisMachineScoringTheBattle) {
    // Twelve bytes that do not form a result message. The screen then falls back to the battle,
    // whose own request of 2 for side 0 supplies the reason line.
    MemoryStream damaged(16);
    for (int i = 0; i < 12; ++i) damaged.WriteU8(0xEE);
    damaged.Seek(0, 0);
    battle->endRequests[0] = 2;
    EndScreen* screen = Open(&damaged);
    EXPECT_FALSE(screen->FromPeer());
    EXPECT_EQ(screen->ReasonLine()->Text(), "Afghans surrendered") << "the battle's own requests";
    EXPECT_EQ(battleHost.lastCue, EndScreen::kEndMusicTrack);
}

TEST_F(EndScreenTest, ItFadesInSlowlyFirstAndQuicklyWhenShownAgain) {
    auto body = Message(4, 0, 0);
    EndScreen* screen = Open(body.get());
    EXPECT_FLOAT_EQ(screen->Alpha(), 0.0f);
    // Half the first fade: 0.45 of a final 0.9. The next step goes past the end, so the exact 0.9
    // also shows that the opacity stops there.
    Frame(900);
    EXPECT_NEAR(screen->Alpha(), 0.45f, 0.02f);
    Frame(1000);
    EXPECT_FLOAT_EQ(screen->Alpha(), 0.9f);

    EXPECT_TRUE(screen->HandleCommand(EndScreen::kHideCommand));
    EXPECT_FALSE(screen->IsShown());
    // Shown again, the screen gets to about half after 200 instead of 900, and is at 0.9 after
    // 500.
    screen->SetVisible(true);
    Frame(200);
    EXPECT_NEAR(screen->Alpha(), 0.45f, 0.05f);
    Frame(300);
    EXPECT_FLOAT_EQ(screen->Alpha(), 0.9f);
}

TEST_F(EndScreenTest, ContinuingFollowsThePhaseRow) {
    battleHost.playMode = 3;
    battle->SetPhaseRow(31);  // blue's orders in turn-file play
    battle->EndBattle(nullptr);
    // Discards what setting the row and ending the battle recorded, so the later comparison sees
    // just the actions of the continue command.
    actions.Take();
    auto body = Message(4, 0, 0);
    EndScreen* screen = Open(body.get());
    EXPECT_TRUE(screen->HandleCommand(EndScreen::kContinueCommand));
    // The order counts: the end screen is closed before the save, and the battle then stands at
    // phase 32, the one after row 31.
    EXPECT_EQ(actions.Take(), (std::vector<std::string>{"closeEndScreen", "save"}));
    EXPECT_EQ(battle->Phase(), 32);
}

}  // namespace
