#include "platform/MemoryStream.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(std::uint32_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::uint32_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

void Fill(MemoryStream& stream, std::uint32_t n) {
    auto bytes = Bytes(n);
    stream.Write(bytes.data(), n);
}

}  // namespace

TEST(MemoryStreamGrowth, ZeroCapacityGetsOneByteAndGrowsByTheRule) {
    MemoryStream stream(0);
    EXPECT_EQ(stream.Capacity(), 1u);
    auto bytes = Bytes(10);
    EXPECT_EQ(stream.Write(bytes.data(), 10), 10u);
    EXPECT_EQ(stream.Capacity(), 16u);  // max(10 * 3 / 2 + 1, 2 * 1)
    EXPECT_EQ(stream.Size(), 10u);
}

TEST(MemoryStreamGrowth, WriteInsideCapacityDoesNotGrowAndPastItDoublesSmallBuffers) {
    MemoryStream small(16384);
    auto bytes = Bytes(16385);
    small.Write(bytes.data(), 10);
    EXPECT_EQ(small.Capacity(), 16384u);

    MemoryStream big(16384);
    EXPECT_EQ(big.Write(bytes.data(), 16385), 16385u);
    EXPECT_EQ(big.Capacity(), 32768u);
    std::vector<std::uint8_t> back(16385);
    big.Seek(0, 0);
    EXPECT_EQ(big.Read(back.data(), 16385), 16385u);
    EXPECT_EQ(back, bytes);
}

TEST(MemoryStreamGrowth, RuleFigures) {
    struct Case { std::uint32_t needed, capacity, expected; };
    const Case cases[] = {
        {16385, 16384, 32768},
        {16385, 1000, 24578},
        {524288, 1, 786433},
        {600000, 500000, 800000},
        {52428800, 1, 69905066},
        {60000000, 1, 75000000},
        {0xF0000000u, 1, 0xFFFFFFFFu},  // the 5/4 rule never wraps
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MemoryStream::GrownCapacity(c.needed, c.capacity), c.expected) << c.needed;
    }
}

TEST(MemoryStreamGrowth, GrowthKeepsEveryByteEvenBehindThePosition) {
    MemoryStream stream(4);
    auto bytes = Bytes(4);
    stream.Write(bytes.data(), 4);
    stream.Seek(0, 0);
    ASSERT_TRUE(stream.Reserve(100));
    EXPECT_EQ(stream.Size(), 4u);
    std::vector<std::uint8_t> back(4);
    EXPECT_EQ(stream.Read(back.data(), 4), 4u);
    EXPECT_EQ(back, bytes);
}

TEST(MemoryStreamSeek, ClampsToTheData) {
    MemoryStream stream;
    Fill(stream, 20);
    struct Case { std::int32_t offset; int origin; std::uint32_t expected; };
    const Case cases[] = {
        {-5, 0, 0}, {10, 2, 20}, {-3, 2, 17}, {5, 0, 5}, {4, 1, 9}, {-100, 1, 0},
        {7, 9, 7},  // unknown origin counts as the start
        {25, 0, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.expected) << c.offset << " " << c.origin;
    }
    EXPECT_EQ(stream.Seek(3, 0), 3u);
    EXPECT_EQ(stream.Remaining(), 17u);
}

TEST(MemoryStreamHandOver, CutAndRewind) {
    MemoryStream atStart;
    Fill(atStart, 20);
    atStart.Seek(0, 0);
    atStart.CutAndRewind();
    EXPECT_EQ(atStart.Size(), 20u);

    MemoryStream inside;
    Fill(inside, 20);
    inside.Seek(7, 0);
    inside.CutAndRewind();
    EXPECT_EQ(inside.Size(), 7u);
    EXPECT_EQ(inside.Position(), 0u);
}

TEST(MemoryStreamDropFront, RemovesFromTheFrontAndMovesThePosition) {
    MemoryStream stream;
    Fill(stream, 10);
    stream.Seek(5, 0);
    stream.DropFront(3);
    EXPECT_EQ(stream.Size(), 7u);
    EXPECT_EQ(stream.Position(), 2u);
    EXPECT_EQ(stream.Data()[0], Bytes(10)[3]);

    MemoryStream other;
    Fill(other, 10);
    other.Seek(5, 0);
    other.DropFront(50);
    EXPECT_EQ(other.Size(), 0u);
    EXPECT_EQ(other.Position(), 0u);

    MemoryStream untouched;
    Fill(untouched, 10);
    untouched.DropFront(0);
    untouched.DropFront(-4);
    EXPECT_EQ(untouched.Size(), 10u);
}

TEST(MemoryStreamRoom, OpenRoomKeepingDataAppendsAfterThePosition) {
    MemoryStream stream;
    Fill(stream, 10);
    stream.Seek(6, 0);
    std::uint8_t* room = stream.OpenRoom(100, true);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room, stream.Data() + 6);
    EXPECT_EQ(stream.Size(), 106u);
    EXPECT_EQ(stream.Position(), 106u);
    EXPECT_GE(stream.Capacity(), 106u);
    room[99] = 0xAB;  // the whole room is really there
    EXPECT_EQ(stream.Data()[105], 0xAB);
}

TEST(MemoryStreamRoom, OpenRoomEmptyingAllocatesTheRoom) {
    MemoryStream stream(4);
    std::uint8_t* room = stream.OpenRoom(5000, false);
    ASSERT_NE(room, nullptr);
    EXPECT_GE(stream.Capacity(), 5000u);
    EXPECT_EQ(stream.Size(), 5000u);
    EXPECT_EQ(stream.Position(), 0u);
    room[4999] = 1;
}

TEST(MemoryStreamRoom, OpenRoomThatCannotExistAnswersNull) {
    MemoryStream stream;
    Fill(stream, 10);
    EXPECT_EQ(stream.OpenRoom(0xFFFFFFFFu, true), nullptr);
    EXPECT_LE(stream.Size(), stream.Capacity());
}

TEST(MemoryStreamRoom, AdvanceAfterDirectWrite) {
    MemoryStream stream(64);
    std::uint8_t* cursor = stream.Cursor();
    cursor[0] = 9;
    cursor[1] = 8;
    stream.Advance(2);
    EXPECT_EQ(stream.Size(), 2u);
    EXPECT_EQ(stream.Position(), 2u);
    stream.Advance(1000);  // never past the buffer
    EXPECT_EQ(stream.Position(), 64u);
}

TEST(MemoryStreamCopy, CopiesBetweenStreamsAndAppendsTheRest) {
    MemoryStream source;
    Fill(source, 100);
    source.Seek(10, 0);
    MemoryStream target;
    target.CopyFrom(source, 30);
    EXPECT_EQ(target.Size(), 30u);
    EXPECT_EQ(source.Position(), 40u);
    target.AppendRest(source);
    EXPECT_EQ(target.Size(), 90u);
    EXPECT_EQ(target.Data()[0], Bytes(100)[10]);
    EXPECT_EQ(target.Data()[89], Bytes(100)[99]);

    // A copy never takes more than the source holds.
    MemoryStream again;
    source.Seek(95, 0);
    source.CopyTo(again, 1000);
    EXPECT_EQ(again.Size(), 5u);
}

TEST(MemoryStreamCopy, CopyConstructors) {
    MemoryStream source;
    Fill(source, 50);
    source.Seek(20, 0);
    MemoryStream whole(source, 0);
    EXPECT_EQ(whole.Size(), 50u);
    EXPECT_EQ(whole.Position(), 0u);

    source.Seek(20, 0);
    MemoryStream part(source, 10);
    EXPECT_EQ(part.Size(), 10u);
    EXPECT_EQ(part.Data()[0], Bytes(50)[20]);

    source.Seek(45, 0);
    MemoryStream clipped(source, 1000);  // never more than the source holds
    EXPECT_EQ(clipped.Size(), 5u);
}

TEST(MemoryStreamRead, ReadsWhatIsThere) {
    MemoryStream stream;
    Fill(stream, 8);
    stream.Seek(5, 0);
    std::uint8_t out[16] = {};
    EXPECT_EQ(stream.Read(out, 16), 3u);
    EXPECT_EQ(stream.Read(out, 16), 0u);
}
