#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/RunLengthCoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const Bytes& data) {
    Bytes out;
    RunLengthEncode(data.data(), data.size(), out);
    return out;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Every byte value, with no two neighbours equal: 0x10 once, all the others
// ten times, so that 0x10 stays the rarest value (the escape).
Bytes AllValuesEscape10() {
    Bytes data;
    for (int round = 0; round < 10; ++round) {
        for (int v = 0; v < 256; ++v) {
            if (v != 0x10 || round == 0) data.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return data;
}

struct EncodeCase {
    const char* name;
    Bytes data;
    Bytes coded;
};

TEST(RunLengthCoderTest, EncodesAsTheFormatFixes) {
    const EncodeCase cases[] = {
        {"empty", {}, {}},
        {"abc", Text("abc"), {0x03, 0x03, 0x00, 0x01, 0x02, 'a', 'b', 'c'}},
        {"run of 2", Text("aa"), {0x03, 0x03, 0x00, 0x01, 0x02, 'a', 'a'}},
        {"runs of 3, 4, 5 take the markers",
         Text("aaabbbbccccc"),
         {0x03, 0x03, 0x00, 0x01, 0x02, 0x00, 'a', 0x01, 'b', 0x02, 'c'}},
        {"run of 6 takes the escape", Text("aaaaaa"), {0x03, 0x03, 0x00, 0x01, 0x02, 0x03, 0x05, 'a'}},
        {"run of 300 splits at 256",
         Bytes(300, 'x'),
         {0x03, 0x03, 0x00, 0x01, 0x02, 0x03, 0xFF, 'x', 0x03, 0x2B, 'x'}},
        {"run of 256 exactly", Bytes(256, 'x'), {0x03, 0x03, 0x00, 0x01, 0x02, 0x03, 0xFF, 'x'}},
        {"run of 257", Bytes(257, 'x'), {0x03, 0x03, 0x00, 0x01, 0x02, 0x03, 0xFF, 'x', 'x'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encode(c.data), c.coded);
    }
}

TEST(RunLengthCoderTest, MarkersAreTheLowestAbsentValuesAndTheEscapeTheRarestOther) {
    // 0x00 and 0x02 absent, everything else present: markers 00 02 only if a
    // third absent value exists; here 0x05 is absent too.
    Bytes data;
    for (int v = 0; v < 256; ++v) {
        if (v == 0 || v == 2 || v == 5) continue;
        data.insert(data.end(), v == 0x40 ? 1 : 2, static_cast<std::uint8_t>(v));
    }
    const Bytes coded = Encode(data);
    ASSERT_GE(coded.size(), 5u);
    EXPECT_EQ(coded[0], 0x40);  // the rarest present value
    EXPECT_EQ(coded[1], 3);
    EXPECT_EQ(coded[2], 0x00);
    EXPECT_EQ(coded[3], 0x02);
    EXPECT_EQ(coded[4], 0x05);
}

TEST(RunLengthCoderTest, WithoutMarkers) {
    // All 256 values present: no markers; a run of 3 is three plain bytes, a
    // run of 4 the escape form, and the escape byte itself is escaped.
    const Bytes base = AllValuesEscape10();
    const Bytes coded = Encode(Concat({base, Text("zzz"), Text("yyyy"), {0x10, 'a', 0x10, 0x10}}));
    ASSERT_GE(coded.size(), 2u);
    EXPECT_EQ(coded[0], 0x10);
    EXPECT_EQ(coded[1], 0);
    const Bytes tail(coded.end() - 12, coded.end());
    EXPECT_EQ(tail, (Bytes{'z', 'z', 'z', 0x10, 0x03, 'y', 0x10, 0x00, 'a', 0x10, 0x01, 0x10}));
}

TEST(RunLengthCoderTest, EscapeRunsAlwaysTakeTheEscapeForm) {
    // One value absent (a marker), the escape present: its runs of 2 and 3 use
    // the escape form, not the plain or marker forms.
    Bytes data;
    for (int v = 1; v < 256; ++v) data.insert(data.end(), v == 0x20 ? 1 : 10, static_cast<std::uint8_t>(v));
    data.insert(data.end(), {0x20, 0x20, 0x30, 0x20, 0x20, 0x20, 0x30});
    const Bytes coded = Encode(data);
    ASSERT_GE(coded.size(), 3u);
    EXPECT_EQ(coded[0], 0x20);
    EXPECT_EQ(coded[1], 1);
    EXPECT_EQ(coded[2], 0x00);
    const Bytes tail(coded.end() - 8, coded.end());
    EXPECT_EQ(tail, (Bytes{0x20, 0x01, 0x20, 0x30, 0x20, 0x02, 0x20, 0x30}));
}

// The coding done the plain way, a byte at a time, for data of runs of every
// length: the coder's faster run scan and its pieces must give these bytes.
Bytes PlainRunLengthCode(const Bytes& data) {
    Bytes out;
    if (data.empty()) return out;
    std::uint64_t counts[256] = {};
    for (std::uint8_t b : data) ++counts[b];
    std::vector<std::uint8_t> markers;
    for (int v = 0; v < 256 && markers.size() < 3; ++v) {
        if (counts[v] == 0) markers.push_back(static_cast<std::uint8_t>(v));
    }
    int e = -1;
    for (int v = 0; v < 256; ++v) {
        if (std::find(markers.begin(), markers.end(), v) != markers.end()) continue;
        if (e < 0 || counts[v] < counts[e]) e = v;
    }
    out.push_back(static_cast<std::uint8_t>(e));
    out.push_back(static_cast<std::uint8_t>(markers.size()));
    out.insert(out.end(), markers.begin(), markers.end());
    for (std::size_t i = 0; i < data.size();) {
        const std::uint8_t x = data[i];
        std::size_t run = 1;
        while (i + run < data.size() && data[i + run] == x && run < 256) ++run;
        i += run;
        const std::size_t m = markers.size();
        if (run == 1) {
            out.push_back(x);
            if (x == e) out.push_back(0);
        } else if (x != e && run == 2) {
            out.insert(out.end(), {x, x});
        } else if (x != e && run == 3 && m == 0) {
            out.insert(out.end(), {x, x, x});
        } else if (x != e && run < m + 3) {
            out.insert(out.end(), {markers[run - 3], x});
        } else {
            out.insert(out.end(), {static_cast<std::uint8_t>(e), static_cast<std::uint8_t>(run - 1), x});
        }
    }
    return out;
}

TEST(RunLengthCoderTest, RunsOfEveryLengthCodeAsThePlainWayInAnyPieces) {
    // Runs of 1 to 600 copies of changing values (the escape among them),
    // with and without absent values for markers.
    for (const bool allValues : {false, true}) {
        Bytes data;
        std::uint32_t s = 99;
        for (std::size_t run = 1; run <= 600; run += (run < 40 ? 1 : 7)) {
            s = s * 1664525u + 1013904223u;
            const auto x = static_cast<std::uint8_t>(allValues ? (s >> 24) : 8 + (s >> 24) % 200);
            data.insert(data.end(), run, x);
            data.push_back(static_cast<std::uint8_t>(x + 1));
        }
        if (allValues) {
            for (int v = 0; v < 256; ++v) data.push_back(static_cast<std::uint8_t>(v));
        }
        const Bytes expected = PlainRunLengthCode(data);
        EXPECT_EQ(Encode(data), expected);
        for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9}, std::size_t{300}}) {
            SCOPED_TRACE(::testing::Message() << "pieces of " << piece << (allValues ? ", all values" : ""));
            std::uint64_t counts[256] = {};
            CountByteValues(data.data(), data.size(), counts);
            RunLengthEncoder encoder(counts);
            Bytes coded;
            encoder.Begin(coded);
            for (std::size_t at = 0; at < data.size(); at += piece) {
                encoder.Feed(data.data() + at, std::min(piece, data.size() - at), coded);
            }
            encoder.Finish(coded);
            EXPECT_EQ(coded, expected);
        }
    }
}

TEST(RunLengthCoderTest, DecodesWhatItEncodes) {
    std::vector<Bytes> inputs = {Text("abc"), Bytes(300, 'x'), AllValuesEscape10(),
                                 Concat({AllValuesEscape10(), Bytes(1000, 0x10), Bytes(3, 7), Bytes(4, 7)})};
    Bytes mixed;
    for (int i = 0; i < 5000; ++i)
        mixed.insert(mixed.end(), static_cast<std::size_t>(i % 9 + 1), i * 7 % 256);
    inputs.push_back(mixed);
    for (const auto& data : inputs) {
        const Bytes coded = Encode(data);
        Bytes out;
        EXPECT_EQ(RunLengthDecode(coded.data(), coded.size(), out, SIZE_MAX), RunLengthResult::kOk);
        EXPECT_TRUE(out == data);
    }
}

TEST(RunLengthCoderTest, DecoderRefusesBadHeadersAndStopsAtCutCodes) {
    struct Case {
        const char* name;
        Bytes coded;
        RunLengthResult result;
        Bytes out;
    };
    const Case cases[] = {
        {"empty", {}, RunLengthResult::kTooShort, {}},
        {"one byte", {0x03}, RunLengthResult::kTooShort, {}},
        {"header only", {0x03, 0x00}, RunLengthResult::kOk, {}},
        {"four markers", {0x03, 0x04, 0, 1, 2, 4}, RunLengthResult::kBadHeader, {}},
        {"markers past the end", {0x03, 0x02, 0x00}, RunLengthResult::kBadHeader, {}},
        {"escape cut", {0x03, 0x00, 'a', 0x03}, RunLengthResult::kCutShort, {'a'}},
        {"escape count cut", {0x03, 0x00, 'a', 0x03, 0x09}, RunLengthResult::kCutShort, {'a'}},
        {"marker cut", {0x03, 0x01, 0x07, 'a', 0x07}, RunLengthResult::kCutShort, {'a'}},
        {"escaped escape", {0x03, 0x00, 0x03, 0x00}, RunLengthResult::kOk, {0x03}},
        // No encoder names the escape as a marker; a stream that does keeps it the escape.
        {"escape named as a marker", {0x07, 0x01, 0x07, 'a', 0x07, 0x02, 'b'}, RunLengthResult::kOk, {'a', 'b', 'b', 'b'}},
        {"plain bytes after a run", {0x03, 0x01, 0x00, 0x00, 'r', 'a', 'b'}, RunLengthResult::kOk, {'r', 'r', 'r', 'a', 'b'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact heap copy, so that a read past the codes is caught.
        std::vector<std::uint8_t> exact(c.coded);
        exact.shrink_to_fit();
        Bytes out;
        EXPECT_EQ(RunLengthDecode(exact.data(), exact.size(), out, SIZE_MAX), c.result);
        EXPECT_EQ(out, c.out);
    }
}

TEST(RunLengthCoderTest, DecoderStopsAtTheOutputLimit) {
    const Bytes coded = {0x03, 0x00, 0x03, 0xFF, 'x', 0x03, 0xFF, 'y'};
    Bytes out = {'p'};
    EXPECT_EQ(RunLengthDecode(coded.data(), coded.size(), out, 300), RunLengthResult::kTooLarge);
    EXPECT_EQ(out.size(), 300u);
    EXPECT_EQ(out[1], 'x');
    EXPECT_EQ(out[299], 'y');
    // A limit inside a stretch of plain bytes cuts it there.
    const Bytes plain = {0x03, 0x00, 'a', 'b', 'c', 'd', 0x03, 0x02, 'e'};
    const Bytes expanded = Text("abcdeee");
    for (std::size_t limit = 0; limit <= 7; ++limit) {
        SCOPED_TRACE(limit);
        out.clear();
        EXPECT_EQ(RunLengthDecode(plain.data(), plain.size(), out, limit),
                  limit == 7 ? RunLengthResult::kOk : RunLengthResult::kTooLarge);
        EXPECT_EQ(out, Bytes(expanded.begin(), expanded.begin() + static_cast<std::ptrdiff_t>(limit)));
    }
}

}  // namespace
