#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "os/OsSockets.h"

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001u;

TEST(OsSocketsTest, Ipv4TextRoundTrip) {
    std::uint32_t address = 0;
    ASSERT_TRUE(OsParseIpv4("192.168.1.20", address));
    EXPECT_EQ(address, 0xC0A80114u);
    EXPECT_EQ(OsFormatIpv4(address), "192.168.1.20");
    EXPECT_EQ(OsFormatIpv4(kLoopback), "127.0.0.1");
    for (const char* bad : {"", "1.2.3", "1.2.3.256", "a.b.c.d", "1.2.3.4 "})
        EXPECT_FALSE(OsParseIpv4(bad, address)) << bad;
}

TEST(OsSocketsTest, LocalAddressesAreDottedIpv4) {
    const auto addresses = OsLocalIpv4Addresses();
    ASSERT_FALSE(addresses.empty());
    for (const auto& text : addresses) {
        std::uint32_t parsed = 0;
        EXPECT_TRUE(OsParseIpv4(text, parsed)) << text;
    }
}

// Connects a pair over the loopback interface; the listener is left open.
struct Pair {
    OsSocketHandle listener = kInvalidSocket, client = kInvalidSocket, server = kInvalidSocket;
    ~Pair() {
        OsCloseSocket(listener);
        OsCloseSocket(client);
        OsCloseSocket(server);
    }
    bool Open() {
        listener = OsCreateTcpSocket(false);
        if (listener == kInvalidSocket || !OsBindSocket(listener, kLoopback, 0) || !OsListenSocket(listener, 4))
            return false;
        const std::uint16_t port = OsSocketLocalPort(listener);
        client = OsCreateTcpSocket(true);
        if (client == kInvalidSocket || port == 0) return false;
        OsSocketError e = OsConnectSocket(client, kLoopback, port);
        for (int i = 0; i < 2000 && server == kInvalidSocket; ++i) {
            std::uint32_t address = 0;
            std::uint16_t peerPort = 0;
            server = OsAcceptSocket(listener, address, peerPort);
            if (server == kInvalidSocket) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 2000 && e != OsSocketError::kAlreadyConnected && e != OsSocketError::kNone; ++i) {
            e = OsConnectSocket(client, kLoopback, port);
            if (e != OsSocketError::kInProgress) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return server != kInvalidSocket && (e == OsSocketError::kNone || e == OsSocketError::kAlreadyConnected) &&
               OsSetSocketNonBlocking(server);
    }
};

TEST(OsSocketsTest, NonBlockingReceiveAndOrderlyClose) {
    Pair pair;
    ASSERT_TRUE(pair.Open());
    char byte = 0;
    // Nothing there yet: the call does not wait.
    EXPECT_EQ(OsReceiveSocket(pair.server, &byte, 1, false), -1);
    EXPECT_EQ(OsLastSocketError(), OsSocketError::kWouldBlock);

    ASSERT_EQ(OsSendSocket(pair.client, "xy", 2), 2);
    long got = -1;
    char two[2] = {};
    for (int i = 0; i < 2000 && got < 2; ++i) {
        got = OsReceiveSocket(pair.server, two, 2, true);
        if (got < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(got, 2);  // peeked, still there
    two[0] = two[1] = 0;
    ASSERT_EQ(OsReceiveSocket(pair.server, two, 2, false), 2);
    EXPECT_EQ(two[0], 'x');
    EXPECT_EQ(two[1], 'y');

    OsCloseSocket(pair.client);
    pair.client = kInvalidSocket;
    got = -1;
    for (int i = 0; i < 2000 && got != 0; ++i) {
        got = OsReceiveSocket(pair.server, &byte, 1, false);
        if (got != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(got, 0);  // an orderly close reads as 0 bytes
    // Sending to the closed peer fails without raising a signal.
    long sent = 0;
    for (int i = 0; i < 100 && sent >= 0; ++i) sent = OsSendSocket(pair.server, "z", 1);
    EXPECT_EQ(sent, -1);
    EXPECT_EQ(OsLastSocketError(), OsSocketError::kClosedByPeer);
}

TEST(OsSocketsTest, BufferSizesReadBackAtLeastAsAsked) {
    const OsSocketHandle s = OsCreateTcpSocket(true);
    ASSERT_NE(s, kInvalidSocket);
    ASSERT_TRUE(OsSetSocketBufferSizes(s, 262144));
    EXPECT_GE(OsSocketReceiveBufferSize(s), 262144);  // Linux reports twice the size
    OsCloseSocket(s);
}

}  // namespace
