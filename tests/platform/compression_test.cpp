#include "platform/Compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Crc32.h"
#include "platform/FileServices.h"
#include "platform/LzCoder.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "platform/RunLengthCoder.h"
#include "platform/Stream.h"
#include "support/TempBaseFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Compress(const Bytes& data) {
    Bytes block;
    EXPECT_TRUE(CompressBytes(data.data(), data.size(), block));
    return block;
}

// Expands from a heap copy of exactly the given bytes, so that a read past
// them is caught by the address sanitizer.
ExpandResult Expand(const Bytes& block, Bytes& out, std::size_t maxOutput = kMaxExpandedBytes) {
    std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[block.size() ? block.size() : 1]);
    if (!block.empty()) std::memcpy(exact.get(), block.data(), block.size());
    return ExpandBytes(exact.get(), block.size(), out, nullptr, maxOutput);
}

Bytes RandomBytes(std::size_t n) {
    Bytes bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(RandomDraw());
    return bytes;
}

// Records, small counters, floats and text, as the game's saved state looks.
Bytes GameLikeBytes(std::size_t n) {
    Bytes bytes;
    const char* names[] = {"Rifleman", "Machine gunner", "Sergeant", "Medic", "Sniper"};
    std::uint32_t id = 0;
    while (bytes.size() < n) {
        ++id;
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), 0, 0});
        const float x = static_cast<float>(RandomDraw() % 1000) * 0.25f;
        std::uint8_t raw[4];
        std::memcpy(raw, &x, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
        const std::string name = names[RandomDraw() % 5];
        bytes.push_back(static_cast<std::uint8_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.insert(bytes.end(), static_cast<std::size_t>(RandomDraw() % 40), 0);
    }
    bytes.resize(n);
    return bytes;
}

struct CompressionTest : ::testing::Test {
    void SetUp() override { ResetRandom(); }
    void TearDown() override { ResetRandom(); }
};

struct GoldenCase {
    const char* name;
    Bytes data;
    Bytes block;
};

TEST_F(CompressionTest, GoldenBlocks) {
    const GoldenCase cases[] = {
        {"empty", {}, {0x01, 0x00, 0x00, 0x00, 0x80}},
        {"abc",
         FromText("abc"),
         {0x0B, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x30, 0x00, 0x01, 0x00, 0x86, 0x11, 0x88, 0x63, 0x80}},
        {"abcabcabc",
         FromText("abcabcabc"),
         {0x0C, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x30, 0x00, 0x01, 0x00, 0x86, 0x11, 0x88, 0x63, 0xF1, 0xC0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Compress(c.data), c.block);
        Bytes out;
        EXPECT_EQ(Expand(c.block, out), ExpandResult::kOk);
        EXPECT_EQ(out, c.data);
    }
}

// The encoder's exact choices (tree shape, nearer match on a tie, literal at
// window position 0) decide every written byte; these checksums of longer
// blocks pin them, so that a faster match finder cannot change what is written.
TEST_F(CompressionTest, LongBlocksArePinned) {
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t blockSize;
        std::uint32_t crc;
    };
    const Case cases[] = {
        {"random", 60000, 71163, 0x7BC32AF6u},
        {"letters with noise", 60000, 16868, 0xBB7608B3u},
        {"records and small values", 200000, 37461, 0xF13E9B13u},
    };
    for (int kind = 0; kind < 3; ++kind) {
        const Case& c = cases[kind];
        SCOPED_TRACE(c.name);
        SeedRandom(static_cast<std::uint32_t>(1234 + kind));
        Bytes data(c.size);
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (kind == 0) {
                data[i] = static_cast<std::uint8_t>(RandomDraw());
            } else if (kind == 1) {
                const bool noise = RandomDraw() % 10 == 0;
                data[i] = static_cast<std::uint8_t>(noise ? RandomDraw() : static_cast<int>('a' + i % 3));
            } else {
                data[i] = static_cast<std::uint8_t>(i % 977 < 500 ? "struct record id pos "[i % 21]
                                                                  : RandomDraw() % 3);
            }
        }
        const Bytes block = Compress(data);
        EXPECT_EQ(block.size(), c.blockSize);
        EXPECT_EQ(Crc32Bytes(block.data(), block.size()), c.crc);
    }
}

// The same on data shaped like a saved battle: unit records with names and
// cleared gaps, and map layers (a byte per cell with long runs, a word per
// cell of edge bits, a float height grid), about the run-length pass's and
// the match finder's everyday work.
TEST_F(CompressionTest, GameLikeBlocksArePinned) {
    struct Case {
        const char* name;
        std::size_t blockSize;
        std::uint32_t crc;
    };
    const Case cases[] = {
        {"unit records", 31410, 0x9D97F7AFu},
        {"map layers", 15466, 0x909246A1u},
    };
    for (int kind = 0; kind < 2; ++kind) {
        const Case& c = cases[kind];
        SCOPED_TRACE(c.name);
        SeedRandom(static_cast<std::uint32_t>(4321 + kind));
        Bytes data;
        if (kind == 0) {
            data = GameLikeBytes(150000);
        } else {
            constexpr int kSide = 160;
            // Terrain types: patches of one type along each row.
            for (int y = 0; y < kSide; ++y) {
                std::uint8_t type = static_cast<std::uint8_t>(RandomDraw() % 6);
                for (int x = 0; x < kSide; ++x) {
                    if (RandomDraw() % 23 == 0) type = static_cast<std::uint8_t>(RandomDraw() % 6);
                    data.push_back(type);
                }
            }
            // Edge words: mostly clear, a few bits where obstacles stand.
            for (int i = 0; i < kSide * kSide; ++i) {
                const std::uint32_t word = RandomDraw() % 9 == 0 ? 1u << (RandomDraw() % 12) : 0u;
                for (int b = 0; b < 4; ++b) data.push_back(static_cast<std::uint8_t>(word >> (8 * b)));
            }
            // Heights: a gently rising grid in quarter metres.
            for (int i = 0; i < kSide * kSide; ++i) {
                const float h = static_cast<float>((i % kSide) / 8 + (i / kSide) / 8) * 0.25f;
                std::uint8_t raw[4];
                std::memcpy(raw, &h, 4);
                data.insert(data.end(), raw, raw + 4);
            }
        }
        const Bytes block = Compress(data);
        EXPECT_EQ(block.size(), c.blockSize);
        EXPECT_EQ(Crc32Bytes(block.data(), block.size()), c.crc);
        Bytes out;
        EXPECT_EQ(Expand(block, out), ExpandResult::kOk);
        EXPECT_TRUE(out == data);
    }
}

TEST_F(CompressionTest, RoundTrips) {
    struct Case {
        const char* name;
        Bytes data;
    };
    Bytes repetitive;
    for (int i = 0; i < 16383; ++i)
        repetitive.push_back(static_cast<std::uint8_t>("wall tree road "[i % 15]));
    Bytes counting(70000);
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = static_cast<std::uint8_t>(i * i >> 7);
    Bytes allValues;
    for (int v = 0; v < 256; ++v) allValues.insert(allValues.end(), static_cast<std::size_t>(v % 7 + 1), v);
    const Case cases[] = {
        {"random 16383", RandomBytes(16383)},        {"repetitive 16383", repetitive},
        {"game-like 16383", GameLikeBytes(16383)},   {"random 100000", RandomBytes(100000)},
        {"game-like 300000", GameLikeBytes(300000)}, {"counting 70000", counting},
        {"every value in runs", allValues},          {"one byte", {0x42}},
        {"zeros 1000000", Bytes(1000000, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes block = Compress(c.data);
        Bytes out;
        EXPECT_EQ(Expand(block, out), ExpandResult::kOk);
        EXPECT_TRUE(out == c.data);
    }
}

TEST_F(CompressionTest, RunOf300) {
    const Bytes data(300, 'x');
    const Bytes block = Compress(data);
    Bytes runs;
    EXPECT_EQ(LzDecode(block.data() + 4, block.size() - 4, runs, 1000), LzResult::kOk);
    // E = 03 (markers 00 01 02), then 256 copies and 44 copies.
    EXPECT_EQ(runs, (Bytes{0x03, 0x03, 0x00, 0x01, 0x02, 0x03, 0xFF, 'x', 0x03, 0x2B, 'x'}));
    Bytes out;
    EXPECT_EQ(Expand(block, out), ExpandResult::kOk);
    EXPECT_EQ(out, data);
}

TEST_F(CompressionTest, EveryCutOfABlockFailsInsideItsBytes) {
    const Bytes data = GameLikeBytes(3000);
    const Bytes block = Compress(data);
    for (std::size_t cut = 0; cut < block.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes shortBlock(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
        Bytes out;
        EXPECT_NE(Expand(shortBlock, out), ExpandResult::kOk);
        EXPECT_LE(out.size(), data.size());
        // Whatever was decoded is the true beginning of the data.
        EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
    }
}

TEST_F(CompressionTest, CutLzStreamUnderAWholeLengthFieldFails) {
    // The length field is consistent but the LZ stream stops before its end code.
    const Bytes data = GameLikeBytes(2000);
    Bytes block = Compress(data);
    const std::size_t n = block.size() - 4;
    for (std::size_t keep : {std::size_t{0}, std::size_t{1}, n / 2, n - 1}) {
        SCOPED_TRACE(keep);
        Bytes cut(block.begin(), block.begin() + 4 + static_cast<std::ptrdiff_t>(keep));
        for (int i = 0; i < 4; ++i) cut[i] = static_cast<std::uint8_t>(keep >> (8 * i));
        Bytes out;
        EXPECT_EQ(Expand(cut, out), ExpandResult::kCutShort);
    }
}

TEST_F(CompressionTest, DamagedBlocksStayInsideTheirBytes) {
    const Bytes data = GameLikeBytes(5000);
    const Bytes block = Compress(data);
    for (int trial = 0; trial < 300; ++trial) {
        Bytes damaged = block;
        const std::size_t at = 4 + static_cast<std::size_t>(RandomDraw()) % (block.size() - 4);
        damaged[at] ^= static_cast<std::uint8_t>(1 + RandomDraw() % 255);
        Bytes out;
        Expand(damaged, out, 20000);
        EXPECT_LE(out.size(), 20000u);
    }
}

TEST_F(CompressionTest, RandomBytesAsBlocksStayInsideTheirBytes) {
    for (int trial = 0; trial < 200; ++trial) {
        const std::size_t n = static_cast<std::size_t>(RandomDraw() % 600);
        Bytes block = RandomBytes(n + 4);
        for (int i = 0; i < 4; ++i) block[i] = static_cast<std::uint8_t>(n >> (8 * i));
        Bytes out;
        Expand(block, out, 50000);
        EXPECT_LE(out.size(), 50000u);
    }
}

TEST_F(CompressionTest, HostileBlocks) {
    struct Case {
        const char* name;
        Bytes block;
        ExpandResult expected;
    };
    const Case cases[] = {
        {"no length field", {0x05, 0x00}, ExpandResult::kCutShort},
        {"length far beyond the data", {0xFF, 0xFF, 0xFF, 0xFF, 0x80}, ExpandResult::kCutShort},
        // A match of 2 at distance 1 before any byte was written.
        {"distance before the start", {0x01, 0x00, 0x00, 0x00, 0xA0}, ExpandResult::kDamaged},
        // A literal and then only zero padding: the bits run out without an end code.
        {"no end code", {0x02, 0x00, 0x00, 0x00, 0x00, 0xC0}, ExpandResult::kCutShort},
        {"zero-length stream", {0x00, 0x00, 0x00, 0x00}, ExpandResult::kCutShort},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        EXPECT_EQ(Expand(c.block, out), c.expected);
    }
}

// Wraps a run-length stream into a block as the encoder would.
Bytes BlockOfRuns(const Bytes& runs) {
    Bytes block(4);
    LzEncode(runs.data(), runs.size(), block);
    const std::size_t n = block.size() - 4;
    for (int i = 0; i < 4; ++i) block[i] = static_cast<std::uint8_t>(n >> (8 * i));
    return block;
}

TEST_F(CompressionTest, BadRunLengthStreams) {
    struct Case {
        const char* name;
        Bytes runs;
        ExpandResult expected;
        Bytes decoded;
    };
    const Case cases[] = {
        {"one byte, no header", {0x03}, ExpandResult::kDamaged, {}},
        {"four markers", {0x03, 0x04, 0x00, 0x01, 0x02, 0x04, 'a'}, ExpandResult::kDamaged, {}},
        {"markers cut", {0x03, 0x03, 0x00}, ExpandResult::kDamaged, {}},
        {"escape at the end", {0x03, 0x00, 'a', 0x03}, ExpandResult::kCutShort, {'a'}},
        {"escape count at the end", {0x03, 0x00, 'a', 0x03, 0x05}, ExpandResult::kCutShort, {'a'}},
        {"marker at the end", {0x03, 0x01, 0x00, 'a', 0x00}, ExpandResult::kCutShort, {'a'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        EXPECT_EQ(Expand(BlockOfRuns(c.runs), out), c.expected);
        EXPECT_EQ(out, c.decoded);
    }
}

TEST_F(CompressionTest, ExpansionIsCapped) {
    const Bytes data(2000000, 7);
    const Bytes block = Compress(data);
    ASSERT_LT(block.size(), 20000u);
    Bytes out;
    EXPECT_EQ(Expand(block, out, 100000), ExpandResult::kTooLarge);
    EXPECT_LE(out.size(), 100000u);
    out.clear();
    EXPECT_EQ(Expand(block, out, data.size()), ExpandResult::kOk);
    EXPECT_EQ(out.size(), data.size());
}

// A saved battle on the largest map (500 x 500 tiles) holds about 291 MB of
// map layers: its block must expand under the default cap.
TEST_F(CompressionTest, TheLargestGameStateExpandsUnderTheDefaultCap) {
    constexpr std::size_t kRunsOf256 = 300u * 4096u;  // 300 MB of zeros
    Bytes runs = {0x01, 0x00};                         // escape 1, no markers
    for (std::size_t i = 0; i < kRunsOf256; ++i) runs.insert(runs.end(), {0x01, 0xFF, 0x00});
    Bytes out;
    ASSERT_EQ(Expand(BlockOfRuns(runs), out), ExpandResult::kOk);
    EXPECT_EQ(out.size(), kRunsOf256 * 256);
}

TEST_F(CompressionTest, ExpandBytesReportsTheBlockLength) {
    Bytes two = Compress(FromText("first block"));
    const std::size_t firstSize = two.size();
    const Bytes second = Compress(FromText("second"));
    two.insert(two.end(), second.begin(), second.end());
    Bytes out;
    std::size_t consumed = 0;
    EXPECT_EQ(ExpandBytes(two.data(), two.size(), out, &consumed), ExpandResult::kOk);
    EXPECT_EQ(consumed, firstSize);
    EXPECT_EQ(out, FromText("first block"));
}

// ---- the stream forms ----

std::string Content(MemoryStream& s) {
    return std::string(reinterpret_cast<const char*>(s.Data()), s.Size());
}

TEST_F(CompressionTest, StreamRoundTrip) {
    const Bytes data = GameLikeBytes(50000);
    MemoryStream source;
    source.Write(data.data(), static_cast<std::uint32_t>(data.size()));
    MemoryStream packed;
    packed.WriteU32(0xDEADBEEF);
    ASSERT_TRUE(packed.WriteCompressed(source));
    EXPECT_EQ(source.Remaining(), 0u);  // the source was read to its end
    packed.WriteU32(0xCAFEF00D);
    packed.CutAndRewind();

    EXPECT_EQ(packed.ReadU32(), 0xDEADBEEFu);
    MemoryStream unpacked;
    EXPECT_TRUE(unpacked.ReadCompressed(packed));
    EXPECT_EQ(packed.ReadU32(), 0xCAFEF00Du);  // exactly the block was consumed
    EXPECT_EQ(unpacked.Offset(), 0u);
    ASSERT_EQ(unpacked.Size(), data.size());
    EXPECT_EQ(std::memcmp(unpacked.Data(), data.data(), data.size()), 0);
}

TEST_F(CompressionTest, StreamCompressesWhatWasWrittenUpToThePosition) {
    MemoryStream source;
    source.Write("abcabcabc-and-more", 18);
    source.Seek(9, 0);
    MemoryStream packed;
    ASSERT_TRUE(packed.WriteCompressed(source));
    const Bytes golden = {0x0C, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x30, 0x00,
                          0x01, 0x00, 0x86, 0x11, 0x88, 0x63, 0xF1, 0xC0};
    ASSERT_EQ(packed.Size(), golden.size());
    EXPECT_EQ(std::memcmp(packed.Data(), golden.data(), golden.size()), 0);
    EXPECT_EQ(Content(source), "abcabcabc");
}

TEST_F(CompressionTest, StreamEmptyBlockReadsBackEmpty) {
    MemoryStream empty;
    MemoryStream packed;
    ASSERT_TRUE(packed.WriteCompressed(empty));
    EXPECT_EQ(packed.Size(), 5u);
    packed.Seek(0, 0);
    MemoryStream unpacked;
    EXPECT_TRUE(unpacked.ReadCompressed(packed));
    EXPECT_EQ(unpacked.Size(), 0u);
}

TEST_F(CompressionTest, StreamReportsDamagedAndCutBlocks) {
    const Bytes data = GameLikeBytes(4000);
    const Bytes block = Compress(data);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes cut(block.begin(), block.end() - 3);
    Bytes hostile = {0x01, 0x00, 0x00, 0x00, 0xA0};
    Bytes noLength = {0x10, 0x00};
    const Case cases[] = {{"cut", cut}, {"distance before start", hostile}, {"no length", noLength}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream packed;
        packed.Write(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        packed.Seek(0, 0);
        MemoryStream unpacked;
        EXPECT_FALSE(unpacked.ReadCompressed(packed));
        EXPECT_EQ(packed.Remaining(), 0u);
        EXPECT_LE(unpacked.Size(), data.size());
    }
}

TEST_F(CompressionTest, StreamDecodedInPlaceHoldsWhatTheBlockExpandsTo) {
    // A memory stream takes the expansion straight into its buffer: whatever
    // it held before, and whole or cut, it ends holding exactly the bytes
    // the block expands to, from its start.
    const Bytes data = GameLikeBytes(60000);
    const Bytes block = Compress(data);
    const Bytes cut(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2));
    const Bytes old = GameLikeBytes(90000);
    struct Case {
        const char* name;
        const Bytes* bytes;
        std::uint32_t oldBytes;
        std::int32_t oldPosition;
        bool whole;
    };
    const Case cases[] = {{"fresh", &block, 0, 0, true},          {"over more old bytes", &block, 90000, 70000, true},
                          {"over fewer old bytes", &block, 300, 300, true}, {"old bytes at start", &block, 90000, 0, true},
                          {"cut", &cut, 0, 0, false},             {"cut over old bytes", &cut, 90000, 5000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes expected;
        ExpandBytes(c.bytes->data(), c.bytes->size(), expected);
        MemoryStream packed;
        packed.Write(c.bytes->data(), static_cast<std::uint32_t>(c.bytes->size()));
        packed.Seek(0, 0);
        MemoryStream unpacked;
        if (c.oldBytes != 0) unpacked.Write(old.data(), c.oldBytes);
        unpacked.Seek(c.oldPosition, 0);
        EXPECT_EQ(unpacked.ReadCompressed(packed), c.whole);
        EXPECT_EQ(unpacked.Offset(), 0u);
        ASSERT_EQ(unpacked.Size(), expected.size());
        if (!expected.empty()) EXPECT_EQ(std::memcmp(unpacked.Data(), expected.data(), expected.size()), 0);
        if (c.whole) EXPECT_EQ(expected, data);
    }
}

// ---- the coders one stage at a time ----

// A memory stream holding the bytes, positioned at its start.
std::unique_ptr<MemoryStream> StreamOf(const Bytes& bytes) {
    auto stream = std::make_unique<MemoryStream>();
    if (!bytes.empty()) stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream->Seek(0, 0);
    return stream;
}

Bytes ContentOf(MemoryStream& stream) { return Bytes(stream.Data(), stream.Data() + stream.Size()); }

// The whole content of any stream, read from its start.
Bytes ReadAll(Stream& stream) {
    Bytes bytes(stream.Size());
    stream.Seek(0, 0);
    if (!bytes.empty()) EXPECT_EQ(stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())), bytes.size());
    return bytes;
}

TEST(StreamCoders, EachStageCodesFromTheSourcePositionAndDecodesBack) {
    const Bytes data = GameLikeBytes(50000);
    Bytes withHead = FromText("skipped");
    withHead.insert(withHead.end(), data.begin(), data.end());
    const auto made = StreamOf(withHead);
    MemoryStream& source = *made;
    source.Seek(7, 0);  // the encoders start at the position

    MemoryStream runs;
    runs.RleEncodeFrom(source);
    EXPECT_EQ(source.Remaining(), 0u);
    runs.Seek(0, 0);
    MemoryStream lz;
    lz.LzEncodeFrom(runs);
    lz.Seek(0, 0);

    MemoryStream backToRuns;
    EXPECT_TRUE(backToRuns.LzDecodeFrom(lz, 0));  // 0: all the source has left
    EXPECT_EQ(ContentOf(backToRuns), ContentOf(runs));
    backToRuns.Seek(0, 0);
    MemoryStream back;
    EXPECT_TRUE(back.RleDecodeFrom(backToRuns, backToRuns.Size()));
    EXPECT_EQ(ContentOf(back), data);
}

// The stage encoders take their source and give their code in pieces of
// 32 KB; runs and matches that cross the pieces' edges must code exactly as
// the whole-buffer coders do, through memory streams and temporary files.
TEST(StreamCoders, PieceByPieceCodingEqualsTheWholeBufferCoders) {
    ResetRandom();
    Bytes acrossEdges = GameLikeBytes(100000);
    // A run of 600 equal bytes over the first edge, one of 256 ending on the
    // second, and a repeat of an earlier stretch reaching over the third.
    std::fill(acrossEdges.begin() + 32768 - 300, acrossEdges.begin() + 32768 + 300, 0x41);
    std::fill(acrossEdges.begin() + 65536 - 256, acrossEdges.begin() + 65536, 0x42);
    std::copy(acrossEdges.begin() + 90000, acrossEdges.begin() + 90040, acrossEdges.begin() + 98304 - 20);
    Bytes escapes(70000, 0);
    for (std::size_t i = 0; i < escapes.size(); ++i) escapes[i] = static_cast<std::uint8_t>(i % 256);
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {7}},
        {"game-like across the edges", acrossEdges},
        {"random 70000", RandomBytes(70000)},
        {"every value, no markers", escapes},
        {"one long run", Bytes(200000, 9)},
    };
    TempBaseFolder base;
    FileServices files{FilePath(base.ProgramPath(), true)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes runs;
        RunLengthEncode(c.data.data(), c.data.size(), runs);
        Bytes lz;
        LzEncode(runs.data(), runs.size(), lz);
        for (const bool onFiles : {false, true}) {
            SCOPED_TRACE(onFiles ? "temporary files" : "memory");
            std::unique_ptr<Stream> source, work, code;
            if (onFiles) {
                source.reset(files.CreateTempFile(false));
                work.reset(files.CreateTempFile(true));
                code.reset(files.CreateTempFile(false));
            } else {
                source = std::make_unique<MemoryStream>();
                work = std::make_unique<MemoryStream>();
                code = std::make_unique<MemoryStream>();
            }
            ASSERT_TRUE(source && work && code);
            if (!c.data.empty()) source->Write(c.data.data(), static_cast<std::uint32_t>(c.data.size()));
            source->Seek(0, 0);
            work->RleEncodeFrom(*source);
            EXPECT_EQ(ReadAll(*work), runs);
            work->Seek(0, 0);
            code->LzEncodeFrom(*work);
            EXPECT_EQ(ReadAll(*code), lz);
        }
        // And the stages give the block WriteCompressed writes.
        Bytes block = Compress(c.data);
        ASSERT_GE(block.size(), 4u);
        EXPECT_EQ(Bytes(block.begin() + 4, block.end()), lz);
    }
    EXPECT_TRUE(std::filesystem::is_empty(base.HostPath()));
}

TEST(StreamCoders, DecodersAnswerFalseForWhatTheyCannotDecode) {
    MemoryStream lz;
    lz.LzEncodeFrom(*StreamOf(FromText("a line of text, a line of text")));

    struct Case {
        const char* what;
        bool lz;
        Bytes input;
        std::uint32_t n;
        bool answer;
        bool nothingWritten;
    };
    const Bytes lzBytes = ContentOf(lz);
    const Case cases[] = {
        {"run-length: one byte", false, {7}, 0, false, true},
        {"run-length: four markers", false, {0, 4, 1, 2, 3, 5, 9}, 0, false, true},
        {"run-length: header only", false, {0, 0}, 0, true, true},
        {"run-length: n takes only the header", false, {0, 0, 65, 66}, 2, true, true},
        {"LZ: cut before the end code", true, Bytes(lzBytes.begin(), lzBytes.begin() + 3), 0, false, false},
        {"LZ: n beyond the source reads what is there", true, lzBytes, 1000000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto made = StreamOf(c.input);
        MemoryStream& source = *made;
        MemoryStream out;
        const bool answer = c.lz ? out.LzDecodeFrom(source, c.n) : out.RleDecodeFrom(source, c.n);
        EXPECT_EQ(answer, c.answer);
        if (c.nothingWritten) EXPECT_EQ(out.Size(), 0u);
    }
}

TEST(StreamCoders, Crc32CoversTheStreamUpToItsLastNBytes) {
    const auto made = StreamOf(FromText("123456789"));
    MemoryStream& stream = *made;
    stream.Seek(3, 0);  // from the start, whatever the position
    EXPECT_EQ(stream.Crc32(0), 0xCBF43926u);
    EXPECT_EQ(stream.Offset(), 9u);
    EXPECT_EQ(stream.Crc32(4), Crc32Bytes("12345", 5));
    EXPECT_EQ(stream.Offset(), 5u);
}

// ---- capped expansion of a compressed network payload ----

std::unique_ptr<MemoryStream> Compressed(const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> block;
    EXPECT_TRUE(CompressBytes(data.data(), data.size(), block));
    auto stream = std::make_unique<MemoryStream>(static_cast<std::uint32_t>(block.size()));
    stream->Write(block.data(), static_cast<std::uint32_t>(block.size()));
    stream->Seek(0, 0);
    return stream;
}

TEST(ExpandMessageBlockTest, CleanBlockExpandsAndIsConsumed) {
    std::vector<std::uint8_t> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    auto compressed = Compressed(data);
    MemoryStream& source = *compressed;
    MemoryStream target(16);
    target.WriteU32(0xFFFFFFFF);  // emptied first
    ASSERT_EQ(ExpandMessageBlock(source, target), ExpandCheck::kOk);
    EXPECT_EQ(source.Remaining(), 0u);
    EXPECT_EQ(target.Offset(), 0u);
    ASSERT_EQ(target.Size(), data.size());
    EXPECT_EQ(std::memcmp(target.Data(), data.data(), data.size()), 0);
}

TEST(ExpandMessageBlockTest, DamagedOrShortOrOversizedBlocksAreRefused) {
    std::vector<std::uint8_t> data(5000, 0x55);
    for (std::size_t i = 0; i < data.size(); i += 3) data[i] = static_cast<std::uint8_t>(i);
    auto good = Compressed(data);
    const std::vector<std::uint8_t> block(good->Data(), good->Data() + good->Size());

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint32_t bound;
        ExpandCheck expected;
    };
    std::vector<std::uint8_t> cut(block.begin(), block.begin() + static_cast<long>(block.size() / 2));
    std::vector<std::uint8_t> hugeLength = block;
    hugeLength[0] = hugeLength[1] = hugeLength[2] = hugeLength[3] = 0xFF;  // claims 4 GB of LZ data
    std::vector<std::uint8_t> garbage(64, 0xFF);
    garbage[0] = 60;
    garbage[1] = garbage[2] = garbage[3] = 0;
    const Case cases[] = {
        {"cut in half", cut, kMaxExpandedMessageBytes, ExpandCheck::kDamaged},
        {"length beyond the payload", hugeLength, kMaxExpandedMessageBytes, ExpandCheck::kDamaged},
        {"garbage", garbage, kMaxExpandedMessageBytes, ExpandCheck::kDamaged},
        {"expands past the bound", block, 4096, ExpandCheck::kTooLarge},
        {"empty payload", {}, kMaxExpandedMessageBytes, ExpandCheck::kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream source(16);
        if (!c.bytes.empty()) source.Write(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        source.Seek(0, 0);
        MemoryStream target(16);
        const ExpandCheck result = ExpandMessageBlock(source, target, c.bound);
        if (c.expected == ExpandCheck::kTooLarge) {
            EXPECT_EQ(result, ExpandCheck::kTooLarge);
        } else {
            EXPECT_NE(result, ExpandCheck::kOk);
        }
        EXPECT_EQ(target.Size(), 0u);
        EXPECT_EQ(source.Offset(), 0u);
    }
}

}  // namespace
