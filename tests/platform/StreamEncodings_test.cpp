#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace {

std::vector<std::uint8_t> Content(MemoryStream& stream) {
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.Size());
}

void Load(MemoryStream& stream, const std::vector<std::uint8_t>& bytes) {
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, 0);
}

}  // namespace

TEST(StreamIntegers, LittleEndianRoundTrip) {
    MemoryStream stream;
    stream.WriteU8(0xAB);
    stream.WriteU16(0x1234);
    stream.WriteU32(0xDEADBEEF);
    stream.WriteI16(-2);
    stream.WriteI32(-100000);
    stream.WriteFloat(1.5f);
    stream.WriteBool(true);
    const std::vector<std::uint8_t> expected = {
        0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE, 0xFF, 0x60, 0x79, 0xFE, 0xFF,
        0x00, 0x00, 0xC0, 0x3F, 0x01};
    EXPECT_EQ(Content(stream), expected);
    stream.Seek(0, 0);
    EXPECT_EQ(stream.ReadU8(), 0xAB);
    EXPECT_EQ(stream.ReadU16(), 0x1234);
    EXPECT_EQ(stream.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(stream.ReadI16(), -2);
    EXPECT_EQ(stream.ReadI32(), -100000);
    EXPECT_EQ(stream.ReadFloat(), 1.5f);
    EXPECT_TRUE(stream.ReadBool());
    std::uint32_t value = 7;
    EXPECT_FALSE(stream.ReadU32(value));
    EXPECT_EQ(value, 0u);
}

TEST(StreamIntegers, ShortReadGivesZeroForTheMissingBytes) {
    MemoryStream stream;
    Load(stream, {0x11, 0x22});
    std::uint32_t value = 0;
    EXPECT_FALSE(stream.ReadU32(value));
    EXPECT_EQ(value, 0x2211u);
}

TEST(StreamStrings, LengthIsCappedAt65535) {
    const std::string text(70000, 'x');
    MemoryStream with;
    with.WriteString(text, true);
    EXPECT_EQ(with.Size(), 2u + 65535u);
    EXPECT_EQ(with.Data()[0], 0xFF);
    EXPECT_EQ(with.Data()[1], 0xFF);
    MemoryStream without;
    without.WriteString(text, false);
    EXPECT_EQ(without.Size(), 70000u);

    with.Seek(0, 0);
    std::string back;
    EXPECT_TRUE(with.ReadString(back));
    EXPECT_EQ(back, std::string(65535, 'x'));
}

TEST(StreamStrings, EmptyStringIsTwoZeroBytes) {
    MemoryStream stream;
    stream.WriteString("", true);
    EXPECT_EQ(Content(stream), (std::vector<std::uint8_t>{0, 0}));
    stream.Seek(0, 0);
    std::string back = "old";
    EXPECT_TRUE(stream.ReadString(back));
    EXPECT_EQ(back, "");
}

TEST(StreamStrings, LongStringReadsInPiecesAndRoundTrips) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
    MemoryStream stream;
    stream.WriteString(text, true);
    stream.WriteU8(0x5A);
    stream.Seek(0, 0);
    std::string back;
    EXPECT_TRUE(stream.ReadString(back));
    EXPECT_EQ(back, text);
    EXPECT_EQ(stream.ReadU8(), 0x5A);  // exactly the string's bytes were taken
}

TEST(StreamStrings, ZeroByteDropsTheRestOfItsPiece) {
    // 300 bytes: a zero at index 10 drops bytes 10..254; the second piece
    // (255..299) is read whole.
    std::string stored(300, 'q');
    stored[10] = '\0';
    for (int i = 255; i < 300; ++i) stored[i] = 'r';
    MemoryStream stream;
    stream.WriteString(stored, true);
    stream.Seek(0, 0);
    std::string back;
    EXPECT_TRUE(stream.ReadString(back));
    EXPECT_EQ(back, std::string(10, 'q') + std::string(45, 'r'));
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(StreamStrings, ShortStreamKeepsOnlyTheBytesRead) {
    MemoryStream stream;
    Load(stream, {0x10, 0x00, 'a', 'b', 'c'});  // says 16 bytes, holds 3
    std::string back;
    EXPECT_FALSE(stream.ReadString(back));
    EXPECT_EQ(back, "abc");

    MemoryStream noLength;
    Load(noLength, {0x10});
    EXPECT_FALSE(noLength.ReadString(back));
    EXPECT_EQ(back, "");
}

TEST(StreamStringLists, RoundTrip) {
    const std::vector<std::string> list = {"alpha", "", std::string(400, 'z'), "omega"};
    MemoryStream stream;
    stream.WriteStringList(list);
    stream.Seek(0, 0);
    std::vector<std::string> back = {"stale"};
    EXPECT_TRUE(stream.ReadStringList(back));
    EXPECT_EQ(back, list);
}

TEST(StreamStringLists, HugeCountIsRefusedBeforeAllocating) {
    MemoryStream stream;
    stream.WriteU32(0xFFFFFFFFu);
    stream.WriteString("one", true);
    stream.Seek(0, 0);
    std::vector<std::string> back;
    EXPECT_FALSE(stream.ReadStringList(back));
    EXPECT_TRUE(back.empty());
}

TEST(StreamStringLists, CountThatTheRestJustHoldsButStringsAreShort) {
    MemoryStream stream;
    stream.WriteU32(2);
    stream.WriteU16(50);  // first string claims 50 bytes
    stream.WriteU16(0);
    stream.Seek(0, 0);
    std::vector<std::string> back;
    EXPECT_FALSE(stream.ReadStringList(back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], "");  // the two zero bytes read drop out of the text
}

TEST(StreamBlocks, WriteBlockHandsOnTheWrittenPart) {
    MemoryStream source;
    source.WriteString("hello", false);
    source.WriteString("-discarded", false);
    source.Seek(5, 0);  // only what was written up to here counts
    MemoryStream target;
    target.WriteBlock(source);
    EXPECT_EQ(Content(target), (std::vector<std::uint8_t>{5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'}));
}

TEST(StreamBlocks, ReadBlockWithAndWithoutLength) {
    MemoryStream payload;
    payload.WriteString("abcdef", false);
    MemoryStream file;
    file.WriteBlock(payload);
    file.WriteU8(0x77);

    file.Seek(0, 0);
    MemoryStream bare;
    EXPECT_TRUE(bare.ReadBlock(file, false));
    EXPECT_EQ(Content(bare), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(file.ReadU8(), 0x77);

    file.Seek(0, 0);
    MemoryStream whole;
    EXPECT_TRUE(whole.ReadBlock(file, true));
    EXPECT_EQ(whole.Size(), 10u);
    EXPECT_EQ(Content(whole)[0], 6);
}

TEST(StreamBlocks, LengthBeyondTheDataIsRefused) {
    MemoryStream file;
    file.WriteU32(0x7FFFFFFF);
    file.WriteString("abc", false);
    file.Seek(0, 0);
    MemoryStream target;
    EXPECT_FALSE(target.ReadBlock(file, true));
    EXPECT_EQ(target.Size(), 0u);
    EXPECT_LT(target.Capacity(), 1024u);  // nothing was allocated for it

    MemoryStream tooShort;
    Load(tooShort, {1, 0});
    EXPECT_FALSE(target.ReadBlock(tooShort, false));
}

TEST(StreamFiller, ZerosAndRandomBytes) {
    MemoryStream zeros;
    zeros.WriteZeros(700);
    EXPECT_EQ(Content(zeros), std::vector<std::uint8_t>(700, 0));

    ResetRandom();
    SeedRandom(1234);
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < 300; ++i) expected.push_back(static_cast<std::uint8_t>(RandomDraw() & 0xFF));
    SeedRandom(1234);
    MemoryStream random;
    random.WriteRandomBytes(300);
    EXPECT_EQ(Content(random), expected);
    ResetRandom();
}

TEST(StreamBits, ExampleGroup) {
    MemoryStream stream;
    stream.WriteU8(0xEE);  // a group follows whatever the stream held
    stream.WriteBits(5, 3);
    stream.WriteBits(1, 1);
    stream.WriteBits(300, 9);
    stream.FlushBits();
    EXPECT_EQ(Content(stream), (std::vector<std::uint8_t>{0xEE, 0xB9, 0x60}));

    stream.Seek(1, 0);
    EXPECT_TRUE(stream.LoadBits(2));
    EXPECT_EQ(stream.ReadBits(3), 5u);
    EXPECT_EQ(stream.ReadBits(1), 1u);
    EXPECT_EQ(stream.ReadBits(9), 300u);
}

TEST(StreamBits, HighBitsOfTheValueAreDropped) {
    MemoryStream stream;
    stream.WriteBits(0x1FF, 3);
    stream.FlushBits();
    EXPECT_EQ(Content(stream), (std::vector<std::uint8_t>{0xE0}));
}

TEST(StreamBits, GroupSizes) {
    struct Case { int bits; std::uint32_t bytes; };
    const Case cases[] = {{1, 1}, {16, 2}, {17, 3}, {32, 4}, {8192, 1024}};
    for (const Case& c : cases) {
        MemoryStream stream;
        int left = c.bits;
        while (left > 0) {
            int n = std::min(left, 32);
            stream.WriteBits(0xFFFFFFFFu, n);
            left -= n;
        }
        stream.FlushBits();
        EXPECT_EQ(stream.Size(), c.bytes) << c.bits;
    }
}

TEST(StreamBits, EachFlushStartsAFreshGroup) {
    MemoryStream stream;
    stream.WriteBits(0xFF, 8);
    stream.WriteBits(0x3, 2);
    stream.FlushBits();
    stream.WriteBits(0x1, 1);
    stream.FlushBits();
    EXPECT_EQ(Content(stream), (std::vector<std::uint8_t>{0xFF, 0xC0, 0x80}));
}

TEST(StreamBits, MixedWidthsRoundTrip) {
    MemoryStream stream;
    std::vector<std::pair<std::uint32_t, int>> fields;
    std::uint32_t seed = 99;
    int total = 0;
    while (total < 4000) {
        seed = seed * 1103515245u + 12345u;
        int n = 1 + static_cast<int>((seed >> 16) % 32);
        std::uint32_t value = seed ^ (seed << 7);
        if (n < 32) value &= (1u << n) - 1;
        fields.emplace_back(value, n);
        stream.WriteBits(value, n);
        total += n;
    }
    stream.FlushBits();
    EXPECT_EQ(stream.Size(), static_cast<std::uint32_t>((total + 7) / 8));
    stream.Seek(0, 0);
    stream.LoadBits(stream.Size());
    for (const auto& [value, n] : fields) ASSERT_EQ(stream.ReadBits(n), value) << n;
}

TEST(StreamBits, OverlongGroupsStayInsideTheBuffer) {
    MemoryStream stream;
    for (int i = 0; i < 300; ++i) stream.WriteBits(0xFFFFFFFFu, 32);  // 1200 bytes asked
    stream.FlushBits();
    EXPECT_EQ(stream.Size(), 1024u);

    stream.Seek(0, 0);
    EXPECT_FALSE(stream.LoadBits(5000));  // at most 1024 bytes are loaded
    for (int i = 0; i < 256; ++i) ASSERT_EQ(stream.ReadBits(32), 0xFFFFFFFFu);
    EXPECT_EQ(stream.ReadBits(32), 0u);  // past the buffer: zero bits
}

TEST(StreamBits, ShortLoadReadsZerosNotAnEarlierGroup) {
    MemoryStream first;
    first.WriteBits(0xFFFFFFFFu, 32);
    first.FlushBits();
    first.Seek(0, 0);
    first.LoadBits(4);
    // The same stream reloaded at its end, where nothing is left.
    first.Seek(0, 2);
    EXPECT_FALSE(first.LoadBits(4));
    EXPECT_EQ(first.ReadBits(32), 0u);
}

TEST(StreamQuantized, Examples) {
    struct Case { float value, lo, hi; int n; std::uint32_t q; float back; };
    const Case cases[] = {
        {0.5f, 0.0f, 1.0f, 8, 128, 128.0f / 255.0f},
        {0.25f, 0.0f, 1.0f, 10, 256, 256.0f / 1023.0f},
        {7.0f, 0.0f, 1.0f, 8, 255, 1.0f},   // above hi reads back as hi
        {-3.0f, -1.0f, 1.0f, 6, 0, -1.0f},  // below lo reads back as lo
        {1.0f, 0.0f, 1.0f, 24, 0xFFFFFF, 1.0f},
    };
    for (const Case& c : cases) {
        MemoryStream stream;
        stream.WriteQuantized(c.value, c.lo, c.hi, c.n);
        stream.FlushBits();
        stream.Seek(0, 0);
        stream.LoadBits(stream.Size());
        EXPECT_EQ(stream.ReadBits(c.n), c.q) << c.value;
        stream.Seek(0, 0);
        stream.LoadBits(stream.Size());
        EXPECT_FLOAT_EQ(stream.ReadQuantized(c.lo, c.hi, c.n), c.back) << c.value;
    }
}

TEST(StreamQuantized, WideFieldsClampToTheirLargestValue) {
    for (int n : {25, 28, 31, 32}) {
        MemoryStream stream;
        stream.WriteQuantized(1.0f, 0.0f, 1.0f, n);
        stream.WriteBits(0, 8);  // the next field must not be disturbed
        stream.FlushBits();
        stream.Seek(0, 0);
        stream.LoadBits(stream.Size());
        const std::uint32_t largest = static_cast<std::uint32_t>((std::uint64_t{1} << n) - 1);
        EXPECT_EQ(stream.ReadBits(n), largest) << n;
        EXPECT_EQ(stream.ReadBits(8), 0u) << n;
    }
}

TEST(StreamQuantized, NanAndEmptyRangeStoreZero) {
    MemoryStream stream;
    stream.WriteQuantized(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f, 8);
    stream.WriteQuantized(3.0f, 3.0f, 3.0f, 8);
    stream.FlushBits();
    EXPECT_EQ(Content(stream), (std::vector<std::uint8_t>{0, 0}));
}
