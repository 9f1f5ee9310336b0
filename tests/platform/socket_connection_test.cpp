#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "os/OsEntropy.h"
#include "os/OsSockets.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/SocketConnection.h"
#include "platform/SocketListener.h"
#include "platform/SocketManager.h"

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001u;  // 127.0.0.1

// The real time the manager batches by, moved by the tests.
std::uint32_t gFakeNow = 1000;
std::uint32_t FakeNow() { return gFakeNow; }

// Listeners draw their ports from the program's generator. Test processes run
// side by side, so each starts it from its own seed: otherwise they would all
// try the same ports in the same order.
void SeedRandomForPorts() {
    std::uint32_t seed = 0;
    ASSERT_TRUE(OsFillEntropy(&seed, sizeof seed));
    SeedRandom(seed);
}

// Polls a condition for up to timeoutMs, sleeping a millisecond between tries.
template <class Condition>
bool WaitFor(Condition condition, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

std::vector<std::uint8_t> Pattern(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t state = seed;
    for (auto& b : bytes) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

// A host and a client connected over the loopback interface.
struct SocketPairTest : ::testing::Test {
    SocketManager manager;
    SocketListener* listener = nullptr;
    SocketConnection* client = nullptr;
    SocketConnection* server = nullptr;
    int port = -1;

    void SetUp() override {
        SeedRandomForPorts();
        gFakeNow = 1000;
        manager.SetTimeSource(FakeNow);
        std::vector<std::string> addresses;
        listener = new SocketListener(0, addresses, port);
        ASSERT_TRUE(listener->IsListening());
        ASSERT_FALSE(addresses.empty());
        bool failed = true;
        client = new SocketConnection(kLoopback, static_cast<std::uint16_t>(port), failed);
        ASSERT_FALSE(failed);
        ASSERT_TRUE(WaitFor([&] {
            if (server == nullptr) server = listener->Accept();
            return client->Connect() && server != nullptr;
        }));
        ASSERT_TRUE(server->IsConnected());
    }
    void TearDown() override {
        ReleaseListener(listener);
        ResetRandom();
    }

    // Receives one whole message of n bytes on the connection, pumping the
    // manager between tries.
    bool ReceiveWhole(SocketConnection* receiver, std::vector<std::uint8_t>& out, std::uint32_t n,
                      int timeoutMs = 10000) {
        out.assign(n, 0);
        bool complete = false;
        WaitFor(
            [&] {
                manager.Pump();
                if (!receiver->Receive(out.data(), n, complete)) return true;
                return complete;
            },
            timeoutMs);
        return complete;
    }

    // Tries to receive n bytes for a while and answers whether they came.
    bool ArrivesWithin(SocketConnection* receiver, std::uint32_t n, int ms) {
        std::vector<std::uint8_t> out;
        return ReceiveWhole(receiver, out, n, ms);
    }
};

TEST_F(SocketPairTest, SmallSendsWaitAndLeaveTogether) {
    const auto bytes = Pattern(300, 1);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client->Send(bytes.data() + 100 * i, 100, false));
    EXPECT_EQ(client->QueuedBytes(), 300u);
    EXPECT_EQ(client->FirstQueuedTime(), 1000u);

    gFakeNow = 1249;  // still within the 250 ms of the first of them
    manager.Pump();
    EXPECT_EQ(client->QueuedBytes(), 300u);
    EXPECT_FALSE(ArrivesWithin(server, 300, 30));

    gFakeNow = 1250;
    manager.Pump();
    EXPECT_EQ(client->QueuedBytes(), 0u);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(ReceiveWhole(server, got, 300));
    EXPECT_EQ(got, bytes);
}

TEST_F(SocketPairTest, LargeSendQueuesBehindWaitingBytesAndLeavesAtNextPump) {
    const auto bytes = Pattern(900, 2);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client->Send(bytes.data() + 100 * i, 100, false));
    ASSERT_TRUE(client->Send(bytes.data() + 300, 600, false));
    EXPECT_EQ(client->QueuedBytes(), 900u);  // never overtakes the queued bytes
    gFakeNow = 1010;
    manager.Pump();
    EXPECT_EQ(client->QueuedBytes(), 0u);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(ReceiveWhole(server, got, 900));
    EXPECT_EQ(got, bytes);
}

TEST_F(SocketPairTest, ImmediateSendsGoOutAtOnceAndFlushTheQueue) {
    const auto bytes = Pattern(160, 3);
    ASSERT_TRUE(client->Send(bytes.data(), 50, true));
    EXPECT_EQ(client->QueuedBytes(), 0u);
    ASSERT_TRUE(client->Send(bytes.data() + 50, 60, false));
    EXPECT_EQ(client->QueuedBytes(), 60u);
    ASSERT_TRUE(client->Send(bytes.data() + 110, 50, true));
    EXPECT_EQ(client->QueuedBytes(), 0u);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(ReceiveWhole(server, got, 160));
    EXPECT_EQ(got, bytes);
}

TEST_F(SocketPairTest, SendStreamSendsWhatWasWrittenAndCanClear) {
    MemoryStream stream(16);
    stream.WriteU32(0xDEADBEEFu);
    stream.WriteU16(7);
    ASSERT_TRUE(client->SendStream(stream, true, true));
    EXPECT_EQ(stream.Size(), 0u);
    MemoryStream in;
    bool complete = false;
    ASSERT_TRUE(WaitFor([&] { return server->ReceiveInto(in, 6, complete) && complete; }));
    EXPECT_EQ(in.Size(), 6u);
    EXPECT_EQ(in.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(in.ReadU16(), 7u);
}

TEST_F(SocketPairTest, PartialMessageIsDeliveredOnlyWhenWhole) {
    const auto bytes = Pattern(6, 4);
    ASSERT_TRUE(client->Send(bytes.data(), 4, true));
    std::vector<std::uint8_t> got(6);
    bool complete = true;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(server->Receive(got.data(), 6, complete));
        ASSERT_FALSE(complete);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server->OverflowBytes(), 0u);  // small pieces stay in the socket
    ASSERT_TRUE(client->Send(bytes.data() + 4, 2, true));
    ASSERT_TRUE(ReceiveWhole(server, got, 6));
    EXPECT_EQ(got, bytes);
}

TEST_F(SocketPairTest, MessageSentInOneBytePiecesArrivesWhole) {
    // Larger than the overflow step, so that part of it is collected in the
    // overflow while the rest trickles in.
    const std::uint32_t n = 3 * SocketConnection::kOverflowStepBytes + 17;
    const auto bytes = Pattern(n, 5);
    std::vector<std::uint8_t> got(n);
    bool complete = false;
    for (std::uint32_t i = 0; i < n; ++i) {
        ASSERT_TRUE(client->Send(bytes.data() + i, 1, true)) << i;
        if (i % 97 == 0 || i + 1 == n) {
            ASSERT_TRUE(server->Receive(got.data(), n, complete));
            if (i + 1 < n) {
                ASSERT_FALSE(complete) << i;
            }
        }
    }
    if (!complete) {
        ASSERT_TRUE(ReceiveWhole(server, got, n));
    }
    EXPECT_EQ(got, bytes);
}

TEST_F(SocketPairTest, BatchedMessagesKeepTheirBoundaries) {
    // Many small framed messages queued together: the receiver reads header
    // and payload as separate whole messages.
    std::vector<std::vector<std::uint8_t>> messages;
    for (int i = 0; i < 40; ++i) messages.push_back(Pattern(1 + (i * 37) % 120, 100 + i));
    for (const auto& m : messages) {
        const std::uint32_t length = static_cast<std::uint32_t>(m.size());
        ASSERT_TRUE(client->Send(&length, 4, false));
        ASSERT_TRUE(client->Send(m.data(), length, false));
    }
    gFakeNow += SocketConnection::kBatchMs;
    for (const auto& m : messages) {
        std::vector<std::uint8_t> header, payload;
        ASSERT_TRUE(ReceiveWhole(server, header, 4));
        std::uint32_t length = 0;
        std::memcpy(&length, header.data(), 4);
        ASSERT_EQ(length, m.size());
        ASSERT_TRUE(ReceiveWhole(server, payload, length));
        EXPECT_EQ(payload, m);
    }
}

TEST_F(SocketPairTest, MultiMegabyteMessagesArriveWholeBothWays) {
    // Far larger than the socket buffers (which Linux reports doubled): the
    // receiver takes the waiting bytes into its overflow as they come.
    EXPECT_GE(server->ReceiveBufferSize(), SocketConnection::kBufferBytes);
    for (std::uint32_t n : {300u * 1024u, 6u * 1024u * 1024u + 5u}) {
        const auto forth = Pattern(n, n);
        const auto back = Pattern(n, n + 1);
        ASSERT_TRUE(client->Send(forth.data(), n, true));
        ASSERT_TRUE(server->Send(back.data(), n, true));
        std::vector<std::uint8_t> atServer(n), atClient(n);
        bool serverDone = false, clientDone = false;
        ASSERT_TRUE(WaitFor(
            [&] {
                manager.Pump();
                if (!serverDone) {
                    EXPECT_TRUE(server->Receive(atServer.data(), n, serverDone));
                }
                if (!clientDone) {
                    EXPECT_TRUE(client->Receive(atClient.data(), n, clientDone));
                }
                return serverDone && clientDone;
            },
            20000));
        EXPECT_TRUE(atServer == forth);
        EXPECT_TRUE(atClient == back);
        EXPECT_EQ(server->OverflowBytes(), 0u);
        EXPECT_EQ(client->QueuedBytes(), 0u);
    }
}

TEST_F(SocketPairTest, PeerThatClosesIsReportedAsClosed) {
    // A message sent just before the close is still delivered whole.
    const auto bytes = Pattern(10, 6);
    ASSERT_TRUE(client->Send(bytes.data(), 10, true));
    ReleaseConnection(client);  // empty queue: deleted at once
    EXPECT_TRUE(manager.Connections().size() == 1u);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(ReceiveWhole(server, got, 10));
    EXPECT_EQ(got, bytes);

    std::uint8_t more[4];
    bool complete = true;
    ASSERT_TRUE(WaitFor([&] { return !server->Receive(more, 4, complete); }));
    EXPECT_FALSE(complete);
    EXPECT_FALSE(server->IsConnected());
    EXPECT_EQ(server->CloseReason(), SocketCloseReason::kClosedByPeer);
    EXPECT_FALSE(server->Send(bytes.data(), 10, true));
}

TEST_F(SocketPairTest, PeerThatClosesInsideAMessageIsReportedAsClosed) {
    const auto bytes = Pattern(3 * SocketConnection::kOverflowStepBytes, 7);
    ASSERT_TRUE(client->Send(bytes.data(), static_cast<std::uint32_t>(bytes.size()), true));
    ReleaseConnection(client);
    std::vector<std::uint8_t> got;
    EXPECT_FALSE(ReceiveWhole(server, got, static_cast<std::uint32_t>(bytes.size()) + 1));
    EXPECT_FALSE(server->IsConnected());
    EXPECT_EQ(server->CloseReason(), SocketCloseReason::kClosedByPeer);
}

TEST_F(SocketPairTest, PeerThatClosesInsideASmallMessageIsReportedAsClosed) {
    // Fewer bytes than the overflow step: they stay in the socket, in front
    // of the end of the stream.
    const auto bytes = Pattern(4, 8);
    ASSERT_TRUE(client->Send(bytes.data(), 4, true));
    ReleaseConnection(client);
    std::vector<std::uint8_t> got;
    EXPECT_FALSE(ReceiveWhole(server, got, 6, 2000));
    EXPECT_FALSE(server->IsConnected());
    EXPECT_EQ(server->CloseReason(), SocketCloseReason::kClosedByPeer);
}

TEST_F(SocketPairTest, OversizedStatedLengthClosesWithoutAllocating) {
    // A peer announces a payload far beyond any real message.
    std::uint8_t header[6] = {9, 0};
    const std::uint32_t stated = 0xFFFFFFF0u;
    std::memcpy(header + 2, &stated, 4);
    ASSERT_TRUE(client->Send(header, 6, true));
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(ReceiveWhole(server, got, 6));
    std::uint32_t length = 0;
    std::memcpy(&length, got.data() + 2, 4);
    ASSERT_EQ(length, stated);

    MemoryStream payload(64);
    bool complete = true;
    EXPECT_FALSE(server->ReceiveInto(payload, length, complete));
    EXPECT_FALSE(complete);
    EXPECT_EQ(payload.Capacity(), 64u);  // no room was made
    EXPECT_FALSE(server->IsConnected());
    EXPECT_EQ(server->CloseReason(), SocketCloseReason::kMessageTooLarge);

    // The host closed: the peer sees that as an orderly close.
    ASSERT_TRUE(WaitFor([&] { return !client->Receive(header, 6, complete); }));
    EXPECT_EQ(client->CloseReason(), SocketCloseReason::kClosedByPeer);
}

TEST_F(SocketPairTest, TheLargestAllowedMessageIsWaitedFor) {
    MemoryStream large;
    bool complete = true;
    EXPECT_TRUE(server->ReceiveInto(large, SocketConnection::kMaxMessageBytes, complete));
    EXPECT_FALSE(complete);
    EXPECT_TRUE(server->IsConnected());
    EXPECT_EQ(large.Size(), SocketConnection::kMaxMessageBytes);
}

TEST_F(SocketPairTest, ReleaseWaitsForQueuedBytes) {
    const auto bytes = Pattern(100, 8);
    ASSERT_TRUE(client->Send(bytes.data(), 100, false));
    SocketConnection* leaving = client;
    ReleaseConnection(client);
    EXPECT_EQ(client, nullptr);
    ASSERT_EQ(manager.WaitingCount(), 1u);
    EXPECT_EQ(leaving->QueuedBytes(), 100u);
    EXPECT_EQ(leaving->FirstQueuedTime(), 0u);  // leaves at the next pump

    manager.Pump();  // no time has passed: the release sends at once
    EXPECT_EQ(manager.WaitingCount(), 0u);
    ASSERT_EQ(manager.Connections().size(), 1u);
    EXPECT_EQ(manager.Connections()[0], server);
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(ReceiveWhole(server, got, 100));
    EXPECT_EQ(got, bytes);
}

TEST_F(SocketPairTest, PumpFlushesEachConnectionFirstInTurn) {
    ASSERT_EQ(manager.Connections().size(), 2u);
    SocketConnection* first = manager.Connections()[0];
    manager.Pump();
    EXPECT_EQ(manager.Connections()[1], first);
    manager.Pump();
    EXPECT_EQ(manager.Connections()[0], first);
}

TEST(SocketListenerTest, RequestedPortWhenFreeOtherwiseARandomOne) {
    SocketManager manager;
    SeedRandomForPorts();
    std::vector<std::string> addresses;
    int first = -1;
    SocketListener* a = new SocketListener(0, addresses, first);
    ASSERT_TRUE(a->IsListening());
    EXPECT_GE(first, 1024);
    EXPECT_LE(first, 49151);
    for (const std::string& text : addresses) {
        std::uint32_t parsed = 0;
        EXPECT_TRUE(OsParseIpv4(text, parsed)) << text;
    }

    // The same port again is taken: a random port instead.
    int second = -1;
    SocketListener* b = new SocketListener(first, addresses, second);
    ASSERT_TRUE(b->IsListening());
    EXPECT_NE(second, first);
    EXPECT_GE(second, 1024);
    EXPECT_LE(second, 49151);

    // A freed port can be asked for and is bound.
    ReleaseListener(a);
    int third = -1;
    SocketListener* c = new SocketListener(first, addresses, third);
    EXPECT_TRUE(c->IsListening());
    EXPECT_EQ(third, first);
    ReleaseListener(b);
    ReleaseListener(c);
    EXPECT_EQ(a, nullptr);
    ResetRandom();
}

TEST(SocketListenerTest, RandomPortsStayInRangeAndUseTwoDraws) {
    ResetRandom();
    for (int i = 0; i < 5000; ++i) {
        const std::uint32_t before = RandomState();
        SeedRandom(before);
        const int a = RandomDraw();
        const int b = RandomDraw();
        SeedRandom(before);
        const int port = SocketListener::DrawRandomPort();
        EXPECT_EQ(port, 1024 + static_cast<int>(((a << 15) | b) / 1073741952.0 * 48128));
        ASSERT_GE(port, 1024);
        ASSERT_LE(port, 49151);
    }
    ResetRandom();
}

TEST(SocketConnectionTest, RefusedConnectionFailsCleanly) {
    SocketManager manager;
    SeedRandomForPorts();
    // A port that nobody listens on any more.
    std::vector<std::string> addresses;
    int port = -1;
    SocketListener* listener = new SocketListener(0, addresses, port);
    ASSERT_TRUE(listener->IsListening());
    ReleaseListener(listener);

    bool failed = true;
    SocketConnection* connection = new SocketConnection(kLoopback, static_cast<std::uint16_t>(port), failed);
    ASSERT_FALSE(failed);
    ASSERT_TRUE(WaitFor([&] { return connection->Connect() || !connection->HasHandle(); }));
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(connection->CloseReason(), SocketCloseReason::kConnectFailed);
    std::uint8_t byte = 1;
    EXPECT_FALSE(connection->Send(&byte, 1, true));
    bool complete = true;
    EXPECT_FALSE(connection->Receive(&byte, 1, complete));
    ReleaseConnection(connection);
    EXPECT_TRUE(manager.Connections().empty());
    ResetRandom();
}

TEST(SocketConnectionTest, ZeroLengthAndUnconnectedCallsAnswerFalse) {
    SocketManager manager;
    bool failed = true;
    SocketConnection* connection = new SocketConnection(kLoopback, 9, failed);
    ASSERT_FALSE(failed);
    std::uint8_t byte = 0;
    bool complete = true;
    EXPECT_FALSE(connection->Send(&byte, 1, false));
    EXPECT_FALSE(connection->Receive(&byte, 1, complete));
    EXPECT_FALSE(complete);
    EXPECT_TRUE(connection->Flush());
    ReleaseConnection(connection);
}

TEST(SocketManagerTest, DestroyingTheManagerDeletesItsConnections) {
    auto manager = std::make_unique<SocketManager>();
    EXPECT_EQ(SocketManager::Current(), manager.get());
    bool failed = true;
    new SocketConnection(kLoopback, 9, failed);
    new SocketConnection(kLoopback, 9, failed);
    EXPECT_EQ(manager->Connections().size(), 2u);
    manager.reset();  // leak checkers see the two connections go
    EXPECT_EQ(SocketManager::Current(), nullptr);
}

}  // namespace
