// A hosting and a joining session over a real TCP connection on the
// loopback interface: connect, hello both ways, the game offer, the joiner's
// battle asking for its reinforcement times, chat, and the joiner leaving.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "application/NetworkSession.h"
#include "battle/Battle.h"
#include "os/OsEntropy.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/SocketConnection.h"
#include "platform/SocketListener.h"
#include "support/NetworkTestOwner.h"

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001u;

// Runs frames (socket pump and both polls) until the condition holds or
// timeoutMs have passed.
template <class Condition>
bool RunFramesUntil(Condition condition, NetworkSession& a, NetworkSession& b, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        gEnvironment->PumpFrame();
        a.Poll();
        b.Poll();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

TEST(NetworkLoopbackTest, HostAndJoinerPlayThroughOpeningChatAndLeave) {
    OsFakeBackend fake;
    Environment environment(nullptr);
    std::uint32_t seed = 0;
    ASSERT_TRUE(OsFillEntropy(&seed, sizeof seed));
    SeedRandom(seed);  // each process its own port draws

    NetworkTestOwner hostOwner;
    NetworkTestOwner joinOwner;
    hostOwner.localSide = 0;
    hostOwner.skill = 1;
    hostOwner.modulesWord = 0x11;
    hostOwner.battleFile = {'b', 't', 't', 0, 1, 2};
    joinOwner.playMode = 1;
    NetworkSession host(hostOwner);
    NetworkSession joiner(joinOwner);

    std::vector<std::string> addresses;
    int port = -1;
    SocketListener* listener = new SocketListener(0, addresses, port);
    ASSERT_TRUE(listener->IsListening());
    bool failed = true;
    auto* client = new SocketConnection(kLoopback, static_cast<std::uint16_t>(port), failed);
    ASSERT_FALSE(failed);
    SocketConnection* accepted = nullptr;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool connected = false;
    while (!(connected && accepted != nullptr) && std::chrono::steady_clock::now() < end) {
        if (accepted == nullptr) accepted = listener->Accept();
        connected = client->Connect();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ReleaseListener(listener);
    ASSERT_TRUE(connected);
    ASSERT_NE(accepted, nullptr);

    // The host's screen hands over the accepted connection, the joiner's the
    // one it made.
    host.OnPeerJoined(std::make_unique<SocketMessageConnection>(accepted));
    EXPECT_EQ(hostOwner.stage, 4);
    joiner.OnConnectedToHost(std::make_unique<SocketMessageConnection>(client));
    EXPECT_EQ(joinOwner.stage, 8);
    EXPECT_EQ(joinOwner.playMode, 4);

    // The host starts its battle; loading it sends hello and the offer.
    Battle& hostBattle = hostOwner.StartBattle(2, &host);
    hostBattle.reinforcements = ReinforcementsAt({45, 90});
    host.SendHelloAndOffer();

    ASSERT_TRUE(RunFramesUntil([&] { return joinOwner.offersTaken == 1; }, host, joiner));
    EXPECT_FALSE(host.VersionMismatch());
    EXPECT_FALSE(joiner.VersionMismatch());
    EXPECT_EQ(host.PeerVersion(), "DEMO v1.20");
    EXPECT_EQ(joiner.PeerVersion(), "DEMO v1.20");
    EXPECT_EQ(joinOwner.modulesWord, 0x11u);
    EXPECT_EQ(joinOwner.offeredSide, 1);
    EXPECT_EQ(joinOwner.offeredSkill, 1);
    EXPECT_FALSE(joinOwner.offeredPrepared);
    EXPECT_EQ(joinOwner.offeredData, hostOwner.battleFile);
    EXPECT_EQ(joinOwner.stage, 4);

    // The joiner's battle starts and asks for the reinforcement times.
    Battle& joinBattle = joinOwner.StartBattle(2, &joiner);
    joinBattle.reinforcements = ReinforcementsAt({0, 0});
    EXPECT_TRUE(joiner.ForwardsOrdersToHost());
    EXPECT_FALSE(host.ForwardsOrdersToHost());
    ASSERT_TRUE(joiner.SendMessage(kMsgReinforcementRequest, nullptr));
    ASSERT_TRUE(RunFramesUntil([&] { return joinBattle.reinforcements[0].arrivalSeconds == 45; }, host, joiner));
    EXPECT_EQ(ArrivalSeconds(joinBattle), (std::vector<std::int32_t>{45, 90}));

    // Chat both ways.
    MemoryStream line(64);
    line.WriteString("good luck");
    ASSERT_TRUE(host.SendMessage(kMsgChat, &line));
    line.Seek(0, 0);
    line.Truncate();
    line.WriteString("you too");
    ASSERT_TRUE(joiner.SendMessage(kMsgChat, &line));
    ASSERT_TRUE(RunFramesUntil(
        [&] { return !joinOwner.chatLines.empty() && !hostOwner.chatLines.empty(); }, host, joiner));
    EXPECT_EQ(joinOwner.chatLines, std::vector<std::string>{"good luck"});
    EXPECT_EQ(hostOwner.chatLines, std::vector<std::string>{"you too"});

    // The joiner leaves: its battle goes, the host's ends with the news.
    joiner.LeaveBattle();
    joiner.CloseConnections();
    EXPECT_EQ(joinOwner.battle, nullptr);
    ASSERT_TRUE(RunFramesUntil([&] { return hostOwner.battle == nullptr; }, host, joiner));
    EXPECT_EQ(hostOwner.mainMenusShown, 1);
    EXPECT_EQ(host.ActiveConnection(), nullptr);
    EXPECT_EQ(host.DroppedMessages(), 0);
    EXPECT_EQ(joiner.DroppedMessages(), 0);
    ResetRandom();
}

}  // namespace
