// Network play inside the application's controller operations: the poll
// takes the peer's messages (an offer starts the battle, after which the
// joiner asks for its reinforcement times; a leave brings the main menu
// back), the join screen forgets a half-received message, and the end of
// the frame runs both sides' clock throttles. The peer is the other end of
// an in-memory connection pair.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/DemoPicture.h"
#include "app/GameFileKinds.h"
#include "app/InMemoryConnection.h"
#include "app/MainMenuTitle.h"
#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "application/Application.h"
#include "application/NetworkSession.h"
#include "battle/Battle.h"
#include "frontend/FrontEndHost.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/StringTableWriter.h"
#include "support/ApplicationTestRig.h"

namespace {

std::string FolderStrings() {
    StringTableWriter writer;
    EXPECT_TRUE(writer.BeginEntry("directories"));
    for (const char* name : {"games", "scenarios", "battles", "saved", "received", "sent", "campaigns", "texts"}) {
        EXPECT_TRUE(writer.AddLine(name));
    }
    return writer.Text();
}

std::size_t MenuTitles(Widget* widget) {
    if (widget == nullptr) return 0;
    std::size_t count = 0;
    for (Widget* child : widget->Children()) {
        if (child->Closing()) continue;
        if (dynamic_cast<MainMenuTitle*>(child) != nullptr) ++count;
        count += MenuTitles(child);
    }
    return count;
}

class FrontEndNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        rig.WriteStrings(FolderStrings());
        app = &rig.Start();
        auto pair = InMemoryConnection::Pair();
        peer = std::move(pair.first);
        localEnd = std::move(pair.second);
    }
    void TearDown() override {
        delete gBattle;
        gBattle = nullptr;
        ResetRandom();
    }

    // The application joins: its end of the pair is the connection to the host.
    void Join() {
        app->Network().OnConnectedToHost(std::move(localEnd));
        ASSERT_EQ(app->stage, 8);
        Drain();  // the joiner's hello
    }
    // The application hosts: its end is the accepted joiner.
    void Host() {
        rig.folder.WriteFile("games/offer.btt", std::string("offered"));
        app->chosenFile = FilePath("games\\offer.btt");
        app->preferences.playMode = 4;
        app->Network().OnPeerJoined(std::move(localEnd));
        Drain();
    }

    // The clocks move on without a poll.
    void Pump(std::uint32_t ms) {
        rig.clock.Advance(ms);
        rig.environment->PumpFrame();
    }
    void Frame(std::uint32_t ms) {
        rig.clock.Advance(ms);
        rig.environment->PumpFrame();
        app->Poll(false, 0, 0);
        rig.environment->TickWidgets();
        rig.environment->DeleteClosedWidgets();
    }

    // The kinds of every message the application sent to the peer so far.
    std::vector<std::uint16_t> Drain() {
        std::vector<std::uint16_t> kinds;
        std::uint16_t kind = 0;
        while (received.Receive(*peer, kind)) kinds.push_back(kind);
        return kinds;
    }
    static bool Holds(const std::vector<std::uint16_t>& kinds, std::uint16_t kind) {
        for (std::uint16_t k : kinds) {
            if (k == kind) return true;
        }
        return false;
    }

    ApplicationTestRig rig;
    Application* app = nullptr;
    std::unique_ptr<InMemoryConnection> peer;
    std::unique_ptr<InMemoryConnection> localEnd;
    MessageReceiver received;
};

TEST_F(FrontEndNetworkTest, AnOfferTakenByThePollStartsTheBattleAndTheJoinerAsksForItsReinforcements) {
    // The offered battle: a scenario file image without a player block, so
    // that the offer's side and skill stand.
    (new Battle(13))->SetWorldMode(0);
    ASSERT_TRUE(app->WriteGameFile("offer", kScenarioKind, 0, true, nullptr));
    delete gBattle;
    gBattle = nullptr;
    const std::string file = rig.folder.ReadFile("games/offer.btt");
    ASSERT_FALSE(file.empty());

    Join();
    MemoryStream hello(32);
    hello.WriteString(app->version);
    hello.WriteU32(0);
    MemoryStream offer(file.size() + 8);
    offer.WriteU8(1);  // the joiner's side
    offer.WriteU8(2);  // skill
    offer.WriteU8(0);  // not prepared
    offer.Write(file.data(), static_cast<std::uint32_t>(file.size()));
    ASSERT_TRUE(SendFramedMessage(*peer, kMsgHello, &hello, true));
    ASSERT_TRUE(SendFramedMessage(*peer, kMsgGameOffer, &offer, true));

    // The poll's network step takes the offer (stage 4); its stage step
    // follows in the same poll.
    Frame(16);
    EXPECT_EQ(app->stage, Application::kStageBattleStarts);
    EXPECT_EQ(app->localSide, 1);
    EXPECT_EQ(app->battleCommand, 299);
    EXPECT_TRUE(Drain().empty());
    // The battle starts in its set-up phase, where the play mode reads 6.
    Frame(16);
    ASSERT_NE(gBattle, nullptr);
    EXPECT_EQ(app->stage, Application::kStageBattle);
    EXPECT_EQ(app->localSide, 1);
    EXPECT_TRUE(Holds(Drain(), kMsgReinforcementRequest));
}

TEST_F(FrontEndNetworkTest, ALeaveBeforeTheOfferBringsBackTheWholeMainMenu) {
    Join();
    app->HandleCommand(296);  // the exit picture in place of the menu
    ASSERT_EQ(MenuTitles(rig.environment->Root()), 0u);
    app->leadMargin = 5000;
    ASSERT_TRUE(SendFramedMessage(*peer, kMsgLeave, nullptr, true));
    Frame(16);
    EXPECT_EQ(app->stage, Application::kStageMainMenu);
    EXPECT_EQ(app->ActiveConnection(), nullptr);
    EXPECT_EQ(MenuTitles(rig.environment->Root()), 1u);
    EXPECT_EQ(app->leadMargin, NetworkSession::kInitialLeadMargin);
    EXPECT_EQ(app->Network().LeadMargin(), NetworkSession::kInitialLeadMargin);
}

TEST_F(FrontEndNetworkTest, AJoinerThatCancelledOnceConnectedTellsTheHostAndRefusesALateOffer) {
    Join();
    // The connecting screen's cancel, through the screens' host.
    EXPECT_TRUE(ApplicationFrontEndHost().SendLeaveMessage());
    EXPECT_TRUE(Holds(Drain(), kMsgLeave));
    // The host had sent its offer before the leave reached it.
    MemoryStream offer(8);
    offer.WriteU8(1);
    offer.WriteU8(2);
    offer.WriteU8(0);
    ASSERT_TRUE(SendFramedMessage(*peer, kMsgGameOffer, &offer, true));
    Frame(16);
    Frame(16);
    EXPECT_EQ(app->stage, 8) << "still at the join screen";
    EXPECT_EQ(gBattle, nullptr);
}

TEST_F(FrontEndNetworkTest, TheJoinScreenForgetsAHeaderWhosePayloadIsStillOutstanding) {
    Join();
    // Only the six header bytes of a hello reach the joiner.
    auto scratch = InMemoryConnection::Pair();
    MemoryStream hello(32);
    hello.WriteString(app->version);
    ASSERT_TRUE(SendFramedMessage(*scratch.first, kMsgHello, &hello, true));
    std::uint8_t header[6];
    bool complete = false;
    ASSERT_TRUE(scratch.second->Receive(header, sizeof header, complete));
    ASSERT_TRUE(complete);
    ASSERT_TRUE(peer->Send(header, sizeof header, true));

    Frame(16);
    EXPECT_EQ(app->pendingMessageKind, kMsgHello);
    EXPECT_TRUE(app->Network().Receiver().HasPending());
    app->HandleCommand(327);
    EXPECT_EQ(app->pendingMessageKind, 0);
    EXPECT_EQ(app->pendingPayloadLength, 0);
    EXPECT_FALSE(app->Network().Receiver().HasPending());
}

TEST_F(FrontEndNetworkTest, TheEndOfTheFrameStopsAHostThatRanAheadOfAWaitingJoiner) {
    Host();
    auto* battle = new Battle(13);
    battle->SetThrottlesClock(true);
    battle->SetClockRunning(true);
    app->stage = Application::kStageBattle;
    MemoryStream waiting(8);
    waiting.WriteI32(1);
    waiting.WriteU8(1);
    ASSERT_TRUE(SendFramedMessage(*peer, kMsgWaiting, &waiting, true));
    Frame(16);
    ASSERT_EQ(app->peerWaitTime, 1);

    // Within the margin the clock runs on.
    app->EndFrame(false, 0, 0);
    EXPECT_TRUE(rig.environment->ClockRunning());
    for (int i = 0; i < 60; ++i) Pump(50);
    app->EndFrame(false, 0, 0);
    EXPECT_FALSE(rig.environment->ClockRunning());
    EXPECT_EQ(app->leadMargin, 3800);
    EXPECT_EQ(app->peerWaitTime, 0);
}

TEST_F(FrontEndNetworkTest, TheEndOfTheFrameHoldsAJoinerBehindTheHostsEvents) {
    Join();
    auto* battle = new Battle(13);
    battle->SetThrottlesClock(true);
    battle->SetClockRunning(true);
    battle->hostTime = 100000;
    app->stage = Application::kStageBattle;
    Pump(50);
    app->EndFrame(false, 0, 0);
    EXPECT_TRUE(rig.environment->ClockRunning());
    EXPECT_TRUE(Drain().empty());

    // The game clock passes the host's last events: it stops and says so.
    battle->hostTime = 0;
    Pump(50);
    app->EndFrame(false, 0, 0);
    EXPECT_FALSE(rig.environment->ClockRunning());
    const std::vector<std::uint16_t> kinds = Drain();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], kMsgWaiting);
}

TEST_F(FrontEndNetworkTest, WithoutAConnectionTheEndOfTheFrameLeavesTheClockAlone) {
    auto* battle = new Battle(13);
    battle->SetThrottlesClock(true);
    battle->SetClockRunning(true);
    Pump(5000);
    app->EndFrame(false, 0, 0);
    EXPECT_TRUE(rig.environment->ClockRunning());
}

}  // namespace
