// The Environment's socket manager: connections register with it, and each
// frame's pump sends their queues by the frame's real time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/SocketConnection.h"
#include "platform/SocketListener.h"
#include "support/FakeClock.h"

namespace {

TEST(EnvironmentSocketsTest, FramePumpSendsQueuedBytesByTheFrameTime) {
    OsFakeBackend fake;
    fake.desktop = {1024, 768, 32, 60};
    FakeClock clock;
    Environment environment(nullptr);
    EXPECT_EQ(SocketManager::Current(), &environment.Sockets());
    EXPECT_EQ(environment.Sockets().Now(), environment.RealTime());

    std::vector<std::string> addresses;
    int port = -1;
    SocketListener* listener = new SocketListener(0, addresses, port);
    ASSERT_TRUE(listener->IsListening());
    bool failed = true;
    SocketConnection* client = new SocketConnection(0x7F000001u, static_cast<std::uint16_t>(port), failed);
    ASSERT_FALSE(failed);
    SocketConnection* server = nullptr;
    for (int i = 0; i < 5000 && !(client->Connect() && server != nullptr); ++i) {
        if (server == nullptr) server = listener->Accept();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(client->IsConnected());
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(environment.Sockets().Connections().size(), 2u);

    const char message[] = "orders";
    ASSERT_TRUE(client->Send(message, sizeof message, false));
    EXPECT_EQ(client->FirstQueuedTime(), environment.RealTime());
    clock.Advance(SocketConnection::kBatchMs - 1);
    environment.PumpFrame();
    EXPECT_EQ(client->QueuedBytes(), sizeof message);
    clock.Advance(1);
    environment.PumpFrame();
    EXPECT_EQ(client->QueuedBytes(), 0u);

    char got[sizeof message] = {};
    bool complete = false;
    for (int i = 0; i < 5000 && !complete; ++i) {
        ASSERT_TRUE(server->Receive(got, sizeof got, complete));
        if (!complete) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(complete);
    EXPECT_STREQ(got, message);
    ReleaseListener(listener);
    ResetRandom();
    // The connections go with the Environment.
}

}  // namespace
