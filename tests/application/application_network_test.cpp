// The application's network members over a real loopback connection: the
// application joins a hosting session, takes its offer into its own fields,
// forwards orders only in a running battle, leaves; and a host of another
// version makes it end the connection with the notice.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "application/Application.h"
#include "application/NetworkSession.h"
#include "battle/Battle.h"
#include "unit/Team.h"
#include "os/OsEntropy.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/SocketConnection.h"
#include "platform/SocketListener.h"
#include "support/ApplicationTestRig.h"
#include "support/NetworkTestOwner.h"
#include "support/WidgetSearch.h"
#include "frontend/ModuleWarningPopup.h"
#include "frontend/VersionMismatchPopup.h"

namespace {

// The loopback address as a 32-bit number, with its first octet, 0x7F or 127, in the highest byte.
constexpr std::uint32_t kLoopback = 0x7F000001u;

// The fixture keeps both ends of the connection as raw pointers, and TearDown deletes neither. A
// test gives client to the application through OnConnectedToHost and wraps accepted in a
// SocketMessageConnection.
struct ApplicationNetworkTest : ::testing::Test {
    ApplicationTestRig rig;
    Application* app = nullptr;
    SocketConnection* accepted = nullptr;
    SocketConnection* client = nullptr;

    void SetUp() override {
        app = &rig.Start();
        std::uint32_t seed = 0;
        // The seed comes from the operating system's entropy, so drawn numbers differ from run to
        // run and no expectation may rest on them. TearDown resets the generator again.
        ASSERT_TRUE(OsFillEntropy(&seed, sizeof seed));
        SeedRandom(seed);
        Connect();
    }
    // A fresh loopback pair: accepted (the host's end) and client.
    void Connect() {
        accepted = nullptr;
        client = nullptr;
        std::vector<std::string> addresses;
        int port = -1;
        // port goes in as -1 and comes back as the port the listener got, which the client then
        // connects to, so the test needs no fixed number.
        SocketListener* listener = new SocketListener(0, addresses, port);
        ASSERT_TRUE(listener->IsListening());
        bool failed = true;
        client = new SocketConnection(kLoopback, static_cast<std::uint16_t>(port), failed);
        ASSERT_FALSE(failed);
        bool connected = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Both ends live in this one thread, so neither side may block: each round polls the
        // accept and the connect in turn. Accept is called only until it yields a connection, so
        // accepted is never overwritten. After five seconds the loop gives up and the assertion
        // below reports it.
        while (!(connected && accepted != nullptr) && std::chrono::steady_clock::now() < end) {
            if (accepted == nullptr) accepted = listener->Accept();
            connected = client->Connect();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The listener goes before the assertion, because a failing ASSERT returns at once and
        // would skip the release.
        ReleaseListener(listener);
        ASSERT_TRUE(connected && accepted != nullptr);
    }
    void TearDown() override {
        // The test leaves its battle in the global, so it is deleted and cleared here for the next
        // test to start without one. Deleting null is harmless when the test has already ended it.
        delete gBattle;
        gBattle = nullptr;
        ResetRandom();
    }

    // Drives both ends by hand, since nothing runs in the background: one frame of the
    // environment, one poll of the host session if there is one, one poll of the application, then
    // the condition. A message may need several rounds to arrive, hence the repeat for up to five
    // seconds.
    template <class Condition>
    bool FramesUntil(Condition condition, NetworkSession* host = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            gEnvironment->PumpFrame();
            if (host != nullptr) host->Poll();
            app->PollNetwork();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last check, in case the condition came true in the round that used up the time.
        return condition();
    }
};

TEST_F(ApplicationNetworkTest, JoiningApplicationTakesTheOfferAndLeaves) {
    NetworkTestOwner hostOwner;
    hostOwner.skill = 0;
    hostOwner.modulesWord = 0x3;
    hostOwner.battleFile = {1, 2, 3, 4};
    NetworkSession host(hostOwner);
    host.OnPeerJoined(std::make_unique<SocketMessageConnection>(accepted));
    // Host and joiner share one process and so one gBattle. hostOwner keeps its own pointer to its
    // battle, which the later checks read, so clearing the global does not lose it.
    hostOwner.StartBattle(2, &host);
    gBattle = nullptr;  // the application's battle is the joiner's

    // Starting from 0 shows that the 4 expected below is set by OnConnectedToHost.
    app->preferences.playMode = 0;
    EXPECT_FALSE(app->IsNetworkJoiner());
    app->OnConnectedToHost(client);
    EXPECT_TRUE(app->IsNetworkJoiner());
    EXPECT_FALSE(app->IsNetworkHost());
    EXPECT_EQ(app->stage, 8);
    EXPECT_EQ(app->preferences.playMode, 4);
    EXPECT_EQ(app->keepAliveTimer.period, 10000);  // the session runs on the application's timer
    EXPECT_NE(app->ActiveConnection(), nullptr);

    host.SendHelloAndOffer();
    // The stage moves from 8 to 4 once the host's offer has been taken, which makes it the sign
    // that the fields below are filled.
    ASSERT_TRUE(FramesUntil([&] { return app->stage == 4; }, &host));
    EXPECT_EQ(app->peerVersion, "DEMO v1.20");
    EXPECT_FALSE(app->versionMismatch);
    EXPECT_EQ(app->modulesWord, 0x3u);
    EXPECT_EQ(app->localSide, 1);
    EXPECT_EQ(app->preferences.skillLevel, 0);
    EXPECT_FALSE(app->preparedBattle);
    EXPECT_EQ(app->battleCommand, 299);
    ASSERT_NE(app->receivedBattleData, nullptr);
    EXPECT_EQ(app->receivedBattleData->Size(), 4u);
    // The last of the four bytes in battleFile, so the whole file came through in order.
    EXPECT_EQ(app->receivedBattleData->Data()[3], 4);
    EXPECT_EQ(host.PeerVersion(), "DEMO v1.20");

    // In the battle's set-up phase orders stay local; once it runs they go
    // to the host.
    auto* battle = new Battle(1);
    battle->SetWorldMode(0);
    // The stage is set by hand; between the two checks only the battle's world mode changes, from
    // 0 to 2, so the mode alone decides the different answers.
    app->stage = 6;
    EXPECT_FALSE(app->ForwardsOrdersToHost());
    battle->SetWorldMode(2);
    EXPECT_TRUE(app->ForwardsOrdersToHost());
    // The order stream is reused, so it is rewound and cut to nothing first; the message then
    // holds just the team's id.
    app->orderStream.Seek(0, 0);
    app->orderStream.Truncate();
    Team joinersTeam;
    joinersTeam.identity.side = 1;
    app->orderStream.WriteI16(static_cast<std::int16_t>(joinersTeam.Id()));
    // The host's battle is put into the running mode before the order is sent, so it is already
    // there when a host poll takes the order in.
    hostOwner.battle->SetWorldMode(2);
    ASSERT_TRUE(app->SendMessage(24, &app->orderStream, true));
    ASSERT_TRUE(FramesUntil([&] { return hostOwner.battle->ordersApplied == 1; }, &host));

    app->LeaveBattle();
    EXPECT_EQ(gBattle, nullptr);
    EXPECT_EQ(app->stage, 0);
    // The joiner's battle is gone at once, but the host hears of the leave only through the
    // connection. It is therefore given frames before CloseConnections ends the link.
    ASSERT_TRUE(FramesUntil([&] { return hostOwner.battle == nullptr; }, &host));
    app->CloseConnections();
    EXPECT_EQ(app->ActiveConnection(), nullptr);
    EXPECT_FALSE(app->IsNetworkJoiner());
}

// A host's hello that ends the connection: the offer behind it is dropped,
// the main menu comes back, and its notice lies over it.
TEST_F(ApplicationNetworkTest, AHelloOfAnotherVersionOrAnUnknownModuleEndsTheConnectionWithItsNotice) {
    const std::string longVersion(200, 'v');
    struct Case {
        const char* name;
        std::string version;
        bool network;          // the host plays in network mode (and sends its modules word)
        std::uint32_t modules;
        bool mismatch;
        bool module;
        std::string kept;      // the peer's version as kept
    };
    // The first test's host offers modules 0x3, bits 0 and 1, and is accepted. Here 0x4 sets bit
    // 2, the third module, and 0x9 sets bits 0 and 3, so the fourth is the unknown one. The
    // 200-character version is kept as its first 64 characters.
    const Case cases[] = {
        {"older", "DEMO v1.19", false, 0, true, false, "DEMO v1.19"},
        {"long", longVersion, false, 0, true, false, longVersion.substr(0, 64)},
        {"module 3", "DEMO v1.20", true, 0x4, false, true, "DEMO v1.20"},
        {"module 4", "DEMO v1.20", true, 0x9, false, true, "DEMO v1.20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first round uses the pair made by SetUp; later rounds find accepted cleared and make
        // a new one. A failed ASSERT inside Connect returns only from Connect, so the result is
        // checked again here.
        if (accepted == nullptr) {
            Connect();
            ASSERT_NE(accepted, nullptr);
        }
        app->OnConnectedToHost(client);
        MemoryStream hello(512);
        hello.WriteString(c.version);
        // The modules word follows the version only for a host in network mode; otherwise the
        // hello ends after the string.
        if (c.network) hello.WriteU32(c.modules);
        MemoryStream offer(8);
        offer.WriteU8(0);
        offer.WriteU8(0);
        offer.WriteU8(0);
        SocketMessageConnection host(accepted);
        accepted = nullptr;
        // Both messages are sent before the application gets a frame, so the offer is already
        // queued behind the hello when the hello is judged.
        ASSERT_TRUE(SendFramedMessage(host, kMsgHello, &hello, false));
        ASSERT_TRUE(SendFramedMessage(host, kMsgGameOffer, &offer, true));
        Widget* screen = gEnvironment->Root();
        // No host session is passed: the test writes the host's messages itself, and only the
        // application needs polling.
        ASSERT_TRUE(FramesUntil([&] {
            return !WidgetsOfType<VersionMismatchPopup>(screen).empty() ||
                   !WidgetsOfType<ModuleWarningPopup>(screen).empty();
        }));
        EXPECT_EQ(WidgetsOfType<VersionMismatchPopup>(screen).size(), c.mismatch ? 1u : 0u);
        const auto modules = WidgetsOfType<ModuleWarningPopup>(screen);
        ASSERT_EQ(modules.size(), c.module ? 1u : 0u);
        if (c.module) EXPECT_EQ(modules[0]->ModulesWord(), c.modules);
        EXPECT_EQ(app->peerVersion, c.kept);
        EXPECT_FALSE(app->versionMismatch) << "shown and cleared";
        EXPECT_FALSE(app->moduleWarning) << "shown and cleared";
        EXPECT_FALSE(app->leaving);  // the offer behind the hello was dropped
        EXPECT_EQ(app->receivedBattleData, nullptr);
        EXPECT_EQ(app->stage, 0);
        EXPECT_EQ(app->ActiveConnection(), nullptr);
        // Connecting switched the play mode to the network joiner's, so the next round starts from
        // 0 again.
        app->preferences.playMode = 0;
    }
}

}  // namespace
