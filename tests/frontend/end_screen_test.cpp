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

namespace {

// Keeps the payload of the end-of-battle message it is handed.
struct CapturingSender : MessageSender {
    bool SendMessage(int, MemoryStream* payload, bool) override {
        bytes.assign(payload->Data(), payload->Data() + payload->Size());
        return true;
    }
    std::vector<std::uint8_t> bytes;
};

class EndScreenTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ClearIdRegistries();
        gMissionParameters = MissionParameters{};
        StringTableWriter writer;
        auto entry = [&writer](const char* key, std::initializer_list<std::string> lines) {
            writer.BeginEntry(key);
            for (const std::string& line : lines) writer.AddLine(line);
        };
        entry("end game reason", {"Time ran out", "Both sides stopped", "surrendered"});
        entry("victory", {"v0", "v1", "v2", "v3", "Draw", "v5", "v6", "v7", "v8"});
        entry("victory checks", {"Terrain", "Units", "Parameters"});
        entry("name", {"Afghans", "Americans", "Arabs", "British", "Russians"});
        env->Strings().LoadText(writer.Text().data(), writer.Text().size());
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    }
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
                         std::initializer_list<std::int32_t> states0 = {4, 4, 4}) {
        BattleResultMessage message;
        message.level = level;
        message.endRequests[0] = first;
        message.endRequests[1] = second;
        int k = 0;
        for (std::int32_t state : states0) message.results[0].categories[k++].state = state;
        message.results[0].totalPoints = 120;
        message.results[0].tally.counts[CasualtyTally::kKilled] = 3;
        CapturingSender sender;
        EXPECT_TRUE(SendBattleResultMessage(sender, message));
        auto body = std::make_unique<MemoryStream>(sender.bytes.size() + 16);
        body->Write(sender.bytes.data(), static_cast<std::uint32_t>(sender.bytes.size()));
        body->Seek(0, 0);
        return body;
    }
    EndScreen* Open(MemoryStream* body) { return new EndScreen(&Root(), body); }

    FakeBattleHost battleHost;
    FakeFrontEndHost frontEnd;
    RecordingPhaseActions actions;
    std::unique_ptr<Battle> battle;
};

TEST_F(EndScreenTest, TheReasonSaysWhyTheBattleEnded) {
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
        screen->Close();
    }
}

TEST_F(EndScreenTest, TheLevelIsToldFromTheWinnersOrThePlayersSide) {
    struct Case {
        std::int32_t playMode;
        std::int32_t localSide;
        std::int32_t level;
        const char* line;
    };
    for (const Case& c : {Case{2, 0, 6, "Afghans v6"}, Case{2, 0, 1, "Americans v7"}, Case{4, 1, 8, "Afghans v8"},
                          Case{1, 1, 2, "Americans v6"}, Case{0, 0, 2, "Afghans v2"}, Case{2, 1, 4, "Draw"},
                          Case{1, 1, 4, "Draw"}}) {
        battleHost.playMode = c.playMode;
        battleHost.localSide = c.localSide;
        auto body = Message(c.level, 0, 0);
        EndScreen* screen = Open(body.get());
        EXPECT_EQ(screen->VictoryLine()->Text(), c.line) << c.playMode << " " << c.level;
        screen->Close();
    }
}

TEST_F(EndScreenTest, OnlyCategoriesWithPointsToEarnHaveARowAndACheckMark) {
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
    EXPECT_NEAR(mark->OpacityAt(0), 0.5f, 1e-4f);
    EXPECT_NEAR(mark->OpacityAt(450), 1.0f, 1e-4f);
}

TEST_F(EndScreenTest, AChosenCategoryShowsOnlyItsSidesPanelAndLeavingBringsBackTheSummary) {
    auto body = Message(5, 0, 0, {1, 1, 1});
    EndScreen* screen = Open(body.get());
    EXPECT_TRUE(screen->SummaryPanel()->IsShown());
    EXPECT_EQ(screen->SummaryValue(0, 1)->Text(), "3") << "killed, the second line";
    EXPECT_EQ(screen->SummaryValue(1, 1)->Text(), "0");
    screen->ShowCategory(1, 2);
    EXPECT_FALSE(screen->SummaryPanel()->IsShown());
    for (std::int32_t side = 0; side < 2; ++side) {
        for (std::int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(screen->DetailPanel(side, k)->IsShown(), side == 1 && k == 2) << side << " " << k;
        }
    }
    screen->ShowSummary();
    EXPECT_TRUE(screen->SummaryPanel()->IsShown());
    EXPECT_FALSE(screen->DetailPanel(1, 2)->IsShown());
}

TEST_F(EndScreenTest, ARefusedMessageLeavesThisMachineScoringTheBattle) {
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
    Frame(900);
    EXPECT_NEAR(screen->Alpha(), 0.45f, 0.02f);
    Frame(1000);
    EXPECT_FLOAT_EQ(screen->Alpha(), 0.9f);

    EXPECT_TRUE(screen->HandleCommand(EndScreen::kHideCommand));
    EXPECT_FALSE(screen->IsShown());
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
    actions.Take();
    auto body = Message(4, 0, 0);
    EndScreen* screen = Open(body.get());
    EXPECT_TRUE(screen->HandleCommand(EndScreen::kContinueCommand));
    EXPECT_EQ(actions.Take(), (std::vector<std::string>{"closeEndScreen", "save"}));
    EXPECT_EQ(battle->Phase(), 32);
}

}  // namespace
