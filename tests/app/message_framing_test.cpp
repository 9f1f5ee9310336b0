// Message frames on a connection: headers and payloads that arrive in
// pieces, empty messages, several messages in one delivery, announced sizes
// beyond the largest message, and compressed payloads from an untrusted peer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/InMemoryConnection.h"
#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "platform/SocketConnection.h"

namespace {

// Builds a frame by hand, so the receiver is tested apart from SendFramedMessage: Frame(4, {1, 2,
// 3, 4, 5}) gives 6 header bytes and 5 payload bytes, 11 in all.
std::vector<std::uint8_t> Frame(std::uint16_t kind, const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> bytes(kMessageHeaderBytes);
    EncodeMessageHeader(kind, static_cast<std::uint32_t>(payload.size()), bytes.data());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// One receiver serves a whole test, because a header it has taken must survive from one Receive
// call to the next.
struct FramingTest : ::testing::Test {
    std::unique_ptr<InMemoryConnection> sender;
    std::unique_ptr<InMemoryConnection> receiverEnd;
    MessageReceiver receiver;

    // Pair returns both linked ends, and the tie moves them into the fixture: what sender sends
    // waits at receiverEnd.
    void SetUp() override { std::tie(sender, receiverEnd) = InMemoryConnection::Pair(); }
    // Sends the half-open range [from, to), so consecutive calls share their boundary: 0 to 3,
    // then 3 to 8. A failed ASSERT here leaves only Feed; the calling test goes on.
    void Feed(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
        ASSERT_TRUE(sender->Send(bytes.data() + from, static_cast<std::uint32_t>(to - from), true));
    }
    // Copies the current payload, which must stand rewound to its start. Call it before the next
    // Receive, which replaces the content.
    std::vector<std::uint8_t> PayloadBytes() {
        MemoryStream& p = receiver.Payload();
        EXPECT_EQ(p.Offset(), 0u);
        return {p.Data(), p.Data() + p.Size()};
    }
};

TEST(MessageHeaderTest, IsKindThenLengthLittleEndian) {
    std::uint8_t header[kMessageHeaderBytes];
    // Every byte of the two values differs, so a swapped byte or field shows: 0x0105 must become
    // 05 01.
    EncodeMessageHeader(0x0105, 0x11223344, header);
    const std::uint8_t expected[] = {0x05, 0x01, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(std::memcmp(header, expected, sizeof expected), 0);
    std::uint16_t kind = 0;
    std::uint32_t length = 0;
    DecodeMessageHeader(header, kind, length);
    EXPECT_EQ(kind, 0x0105);
    EXPECT_EQ(length, 0x11223344u);
}

TEST_F(FramingTest, HeaderSplitAcrossDeliveriesIsOneMessage) {
    const auto frame = Frame(4, {1, 2, 3, 4, 5});
    std::uint16_t kind = 0;
    // Three bytes hold the kind and only one of the four length bytes, too little for a pending
    // header.
    Feed(frame, 0, 3);
    EXPECT_FALSE(receiver.Receive(*receiverEnd, kind));
    EXPECT_FALSE(receiver.HasPending());
    Feed(frame, 3, 8);  // rest of the header and two payload bytes
    EXPECT_FALSE(receiver.Receive(*receiverEnd, kind));
    ASSERT_TRUE(receiver.HasPending());
    EXPECT_EQ(receiver.PendingKind(), 4);
    EXPECT_EQ(receiver.PendingLength(), 5u);
    // With no new bytes, the kept header must still be in force; the two payload bytes waiting
    // must not be read as the start of another header.
    EXPECT_FALSE(receiver.Receive(*receiverEnd, kind));  // still waiting
    Feed(frame, 8, frame.size());
    ASSERT_TRUE(receiver.Receive(*receiverEnd, kind));
    EXPECT_EQ(kind, 4);
    EXPECT_FALSE(receiver.HasPending());
    EXPECT_EQ(PayloadBytes(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
}

TEST_F(FramingTest, ZeroLengthMessageNeedsNoPayload) {
    // A zero-length message after one with a payload: the old payload is gone.
    auto bytes = Frame(4, {9, 9});
    const auto empty = Frame(3, {});
    bytes.insert(bytes.end(), empty.begin(), empty.end());
    Feed(bytes, 0, bytes.size());
    std::uint16_t kind = 0;
    ASSERT_TRUE(receiver.Receive(*receiverEnd, kind));
    // The first payload is left unread on purpose: the receiver itself must discard it when the
    // empty message arrives.
    ASSERT_TRUE(receiver.Receive(*receiverEnd, kind));
    EXPECT_EQ(kind, 3);
    EXPECT_TRUE(PayloadBytes().empty());
    EXPECT_FALSE(receiver.Receive(*receiverEnd, kind));
}

TEST_F(FramingTest, TwoMessagesInOneDeliveryBothArrive) {
    auto bytes = Frame(10, {1, 2, 3});
    // The payload lengths differ, 3 and 5, so a size left over from the first message would show
    // in the second.
    const auto second = Frame(39, {4, 5, 6, 7, 8});
    bytes.insert(bytes.end(), second.begin(), second.end());
    Feed(bytes, 0, bytes.size());
    std::uint16_t kind = 0;
    ASSERT_TRUE(receiver.Receive(*receiverEnd, kind));
    EXPECT_EQ(kind, 10);
    EXPECT_EQ(PayloadBytes(), (std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_TRUE(receiver.Receive(*receiverEnd, kind));
    EXPECT_EQ(kind, 39);
    EXPECT_EQ(PayloadBytes(), (std::vector<std::uint8_t>{4, 5, 6, 7, 8}));
    EXPECT_FALSE(receiver.Receive(*receiverEnd, kind));
}

TEST_F(FramingTest, KindZeroIsDeliveredForTheCallerToDrop) {
    auto bytes = Frame(0, {7});
    const auto next = Frame(3, {});
    bytes.insert(bytes.end(), next.begin(), next.end());
    Feed(bytes, 0, bytes.size());
    // Starts at 99 so that the 0 expected below can only have been written by Receive.
    std::uint16_t kind = 99;
    ASSERT_TRUE(receiver.Receive(*receiverEnd, kind));
    EXPECT_EQ(kind, 0);
    // Arrives intact only if the payload byte 7 of the kind 0 message was consumed with it;
    // otherwise that byte would begin the next header.
    ASSERT_TRUE(receiver.Receive(*receiverEnd, kind));
    EXPECT_EQ(kind, 3);
}

TEST_F(FramingTest, LengthBeyondTheLargestMessageClosesTheConnection) {
    std::uint8_t header[kMessageHeaderBytes];
    // One byte over the limit, and no payload follows: the refusal has to come from the header
    // alone.
    EncodeMessageHeader(7, SocketConnection::kMaxMessageBytes + 1, header);
    ASSERT_TRUE(sender->Send(header, kMessageHeaderBytes, true));
    std::uint16_t kind = 0;
    EXPECT_FALSE(receiver.Receive(*receiverEnd, kind));
    EXPECT_FALSE(receiverEnd->IsConnected());
    EXPECT_FALSE(receiver.HasPending());
    EXPECT_LT(receiver.Payload().Capacity(), 1u << 20);  // nothing was made room for
}

TEST_F(FramingTest, ClearPendingForgetsAHeader) {
    const auto frame = Frame(4, {1, 2});
    Feed(frame, 0, kMessageHeaderBytes);
    std::uint16_t kind = 0;
    // False although the header is complete: its two payload bytes are still missing, so the
    // message stays pending.
    EXPECT_FALSE(receiver.Receive(*receiverEnd, kind));
    ASSERT_TRUE(receiver.HasPending());
    receiver.ClearPending();
    EXPECT_FALSE(receiver.HasPending());
}

TEST_F(FramingTest, SentFrameIsHeaderThenWholePayload) {
    MemoryStream payload(16);
    payload.WriteU8(0xAB);
    payload.WriteU16(0x1234);
    payload.Seek(1, 0);  // a position inside the content: the whole stream still goes
    ASSERT_TRUE(SendFramedMessage(*sender, 4, &payload, true));
    // Sending must leave the caller's stream as it was, both position and size.
    EXPECT_EQ(payload.Offset(), 1u);
    EXPECT_EQ(payload.Size(), 3u);
    // A null payload stands for an empty message: only a header with length 0 goes out.
    ASSERT_TRUE(SendFramedMessage(*sender, 3, nullptr, false));
    // Takes everything waiting in one read: 6 + 3 bytes of the first message and 6 of the second,
    // 15 in all.
    std::vector<std::uint8_t> wire(receiverEnd->Waiting());
    bool complete = false;
    ASSERT_TRUE(receiverEnd->Receive(wire.data(), static_cast<std::uint32_t>(wire.size()), complete));
    EXPECT_EQ(wire, (std::vector<std::uint8_t>{4, 0, 3, 0, 0, 0, 0xAB, 0x34, 0x12, 3, 0, 0, 0, 0, 0}));
    // The header waits for its payload, which takes it along at once.
    EXPECT_EQ(sender->ImmediateSends(), 1);
    // The two queued sends are the first message's header and the second's lone header, which was
    // sent with false.
    EXPECT_EQ(sender->QueuedSends(), 2);
}

// ---- the table of kinds ----

TEST(NetworkMessageKindsTest, QueuedKindsAreKeepAliveStateEventsEndAmmunitionAndWithdraw) {
    std::vector<int> queued;
    for (int kind = kFirstMessageKind; kind <= kLastMessageKind; ++kind) {
        if (!IsImmediateMessage(kind)) queued.push_back(kind);
    }
    EXPECT_EQ(queued, (std::vector<int>{3, 7, 10, 11, 12, 32, 37}));
    // Kinds outside the table answer false as well, so false alone does not prove that a kind is a
    // queued one.
    EXPECT_FALSE(IsImmediateMessage(0));
    EXPECT_FALSE(IsImmediateMessage(42));
}

TEST(NetworkMessageKindsTest, EachRoleTakesOnlyWhatItsPeerSends) {
    std::vector<int> hostOnly;    // accepted by the joiner alone
    std::vector<int> joinerOnly;  // accepted by the host alone
    std::vector<int> both;
    // Runs one past each end of the valid kinds: 0 and 42 must appear in none of the lists, which
    // means both roles refuse them.
    for (int kind = 0; kind <= 42; ++kind) {
        // The flag names the receiving role, not the sender: true asks what the host accepts, so a
        // kind passing only here is one the joiner sends.
        const bool host = AcceptsMessageFrom(kind, true);
        const bool joiner = AcceptsMessageFrom(kind, false);
        if (host && joiner) both.push_back(kind);
        else if (joiner) hostOnly.push_back(kind);
        else if (host) joinerOnly.push_back(kind);
    }
    EXPECT_EQ(both, (std::vector<int>{1, 2, 3, 4, 7, 8, 9, 12}));
    EXPECT_EQ(hostOnly, (std::vector<int>{5, 6, 10, 11}));
    std::vector<int> expectedJoiner = {13};
    for (int kind = 14; kind <= 41; ++kind) expectedJoiner.push_back(kind);
    // The three lists hold 8, 4 and 29 kinds and together cover 1 to 41 once each, so a kind that
    // changes direction fails here.
    EXPECT_EQ(joinerOnly, expectedJoiner);
}

}  // namespace
