#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/LzCoder.h"
#include "platform/Random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const Bytes& data) {
    Bytes out;
    LzEncode(data.data(), data.size(), out);
    return out;
}

TEST(LzCoderTest, PrefixCodesAreTheFormatsCodes) {
    // Symbol 1 literal, 2 to 33 match lengths; bits in stored order.
    const char* codes[34] = {nullptr,         "00",           "10",           "110",
                             "1110",          "0100",         "11110",        "01110",
                             "01100",         "111110",       "011110",       "011010",
                             "1111110",       "0111110",      "0110110",      "11111110",
                             "01111110",      "01101110",     "111111110",    "011111110",
                             "011011110",     "1111111110",   "0111111111",   "0110111110",
                             "11111111110",   "01111111101",  "01101111111",  "01101111110",
                             "111111111110",  "011111111001", "011111111000", "1111111111111",
                             "1111111111110", "0101"};
    for (int s = 1; s <= 33; ++s) {
        SCOPED_TRACE(s);
        const LzPrefixCode code = LzSymbolCode(s);
        std::string bits;
        for (int i = code.bits - 1; i >= 0; --i) bits += (code.value >> i) & 1 ? '1' : '0';
        EXPECT_EQ(bits, codes[s]);
    }
}

TEST(LzCoderTest, GoldenStreams) {
    // The run-length streams of "", "abc" and "abcabcabc".
    EXPECT_EQ(Encode({}), (Bytes{0x80}));
    EXPECT_EQ(Encode({0x03, 0x03, 0x00, 0x01, 0x02, 'a', 'b', 'c'}),
              (Bytes{0x00, 0xC0, 0x30, 0x00, 0x01, 0x00, 0x86, 0x11, 0x88, 0x63, 0x80}));
    EXPECT_EQ(Encode({0x03, 0x03, 0x00, 0x01, 0x02, 'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}),
              (Bytes{0x00, 0xC0, 0x30, 0x00, 0x01, 0x00, 0x86, 0x11, 0x88, 0x63, 0xF1, 0xC0}));
}

// An independent reading of a stream into its tokens, to check what the
// encoder chose.
struct Token {
    std::uint64_t start;  // bytes output before the token
    int symbol;
    std::uint32_t distance;
    int width;
    bool shortForm;
};

std::vector<Token> Tokens(const Bytes& stream) {
    std::vector<Token> tokens;
    std::uint64_t pos = 0;
    auto bit = [&]() -> std::uint32_t {
        const std::uint32_t b = pos / 8 < stream.size() ? (stream[pos / 8] >> (7 - pos % 8)) & 1 : 0;
        ++pos;
        return b;
    };
    auto bits = [&](int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 1 | bit();
        return v;
    };
    int w = 1;
    std::uint64_t total = 0;
    while (pos < stream.size() * 8) {
        std::uint32_t value = 0;
        int length = 0;
        int symbol = 0;
        while (symbol == 0 && length < 13) {
            value = value << 1 | bit();
            ++length;
            for (int s = 1; s <= 33; ++s) {
                if (LzSymbolCode(s).bits == length && LzSymbolCode(s).value == value) symbol = s;
            }
        }
        if (symbol == 0) break;
        Token t{total, symbol, 0, w, false};
        if (symbol == 1) {
            bits(8);
            total += 1;
        } else {
            if (w >= 13) t.shortForm = bit() == 1;
            t.distance = bits(t.shortForm ? 9 : w);
            if (t.distance == 0) {
                tokens.push_back(t);
                break;
            }
            total += static_cast<std::uint64_t>(symbol);
        }
        tokens.push_back(t);
        while (w < 14 && total >= (std::uint64_t{1} << w) - 1) ++w;
    }
    return tokens;
}

// Text-like data with repeats near and far, longer than the window.
Bytes WordSoup(std::size_t n) {
    const char* words[] = {"tank ", "infantry ", "bridge ", "forest ", "hill 112 ", "ammunition ", "radio "};
    Bytes data;
    while (data.size() < n) {
        const std::string w = words[RandomDraw() % 7];
        data.insert(data.end(), w.begin(), w.end());
        if (RandomDraw() % 5 == 0) data.push_back(static_cast<std::uint8_t>(RandomDraw()));
    }
    data.resize(n);
    return data;
}

TEST(LzCoderTest, LongStreamsUseTheFullWidthAndWrapTheWindow) {
    ResetRandom();
    const Bytes data = WordSoup(60000);
    const Bytes stream = Encode(data);
    const std::vector<Token> tokens = Tokens(stream);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().distance, 0u);  // the end code
    EXPECT_EQ(tokens.back().width, 14);

    bool sawShort = false;
    bool sawLong = false;
    for (const Token& t : tokens) {
        if (t.symbol >= 2 && t.distance != 0) {
            EXPECT_LE(t.distance, t.start);
            EXPECT_LT(t.distance, kLzWindowSize);
            if (t.width >= 13) {
                EXPECT_EQ(t.shortForm, t.distance < 512);
                (t.shortForm ? sawShort : sawLong) = true;
            }
        }
        // A token that starts at window position 0 is a literal.
        if ((t.start + 1) % kLzWindowSize == 0 && t.distance != 0) {
            EXPECT_EQ(t.symbol, 1) << "at " << t.start;
        }
    }
    EXPECT_TRUE(sawShort);
    EXPECT_TRUE(sawLong);

    Bytes out;
    EXPECT_EQ(LzDecode(stream.data(), stream.size(), out, SIZE_MAX), LzResult::kOk);
    EXPECT_TRUE(out == data);
}

TEST(LzCoderTest, RoundTripsAroundTheWindowSize) {
    ResetRandom();
    for (std::size_t n :
         {std::size_t{1}, std::size_t{2}, std::size_t{33}, std::size_t{34}, std::size_t{16350},
          std::size_t{16383}, std::size_t{16384}, std::size_t{16385}, std::size_t{50000}}) {
        SCOPED_TRACE(n);
        for (int kind = 0; kind < 3; ++kind) {
            Bytes data(n);
            for (std::size_t i = 0; i < n; ++i) {
                data[i] = kind == 0   ? static_cast<std::uint8_t>(RandomDraw())
                          : kind == 1 ? static_cast<std::uint8_t>("abcdefgh"[i % 8])
                                      : static_cast<std::uint8_t>(i % 251 == 0 ? RandomDraw() : 0);
            }
            const Bytes stream = Encode(data);
            Bytes out;
            EXPECT_EQ(LzDecode(stream.data(), stream.size(), out, SIZE_MAX), LzResult::kOk);
            EXPECT_TRUE(out == data) << "kind " << kind;
        }
    }
}

TEST(LzCoderTest, TheTokenAtWindowPositionZeroIsALiteral) {
    // Window position 0 holds output byte 16383. Bytes of values below 128,
    // then 23 distinct high values (literals only) up to that byte, then a
    // copy of earlier bytes that would make a long match start exactly there.
    ResetRandom();
    Bytes data(20000);
    for (auto& b : data) b = static_cast<std::uint8_t>(RandomDraw() % 128);
    for (int i = 0; i < 23; ++i) data[16360 + i] = static_cast<std::uint8_t>(128 + i);
    std::copy(data.begin() + 1000, data.begin() + 1100, data.begin() + 16383);
    const Bytes stream = Encode(data);

    const std::vector<Token> tokens = Tokens(stream);
    const Token* atZero = nullptr;
    const Token* after = nullptr;
    for (const Token& t : tokens) {
        if (t.start == 16383) atZero = &t;
        if (t.start == 16384) after = &t;
    }
    ASSERT_NE(atZero, nullptr);
    EXPECT_EQ(atZero->symbol, 1);
    ASSERT_NE(after, nullptr);
    EXPECT_GE(after->symbol, 2);  // the match starts one byte later
    EXPECT_EQ(after->distance, 16384u - 1001u);

    Bytes out;
    EXPECT_EQ(LzDecode(stream.data(), stream.size(), out, SIZE_MAX), LzResult::kOk);
    EXPECT_TRUE(out == data);
}

TEST(LzCoderTest, DecoderAppendsAfterExistingBytesWithItsOwnWindow) {
    const Bytes stream = Encode({'a', 'b', 'a', 'b', 'a', 'b'});
    Bytes out = {'x', 'y', 'z'};
    EXPECT_EQ(LzDecode(stream.data(), stream.size(), out, SIZE_MAX), LzResult::kOk);
    EXPECT_EQ(out, (Bytes{'x', 'y', 'z', 'a', 'b', 'a', 'b', 'a', 'b'}));
    // A distance that would reach into the earlier bytes is refused.
    out = {'x', 'y', 'z'};
    const Bytes reachBack = {0xA0};  // match of 2 at distance 1 as the first token
    EXPECT_EQ(LzDecode(reachBack.data(), reachBack.size(), out, SIZE_MAX), LzResult::kBadDistance);
    EXPECT_EQ(out.size(), 3u);
}

TEST(LzCoderTest, DecoderStopsBeforeTheOutputLimit) {
    const Bytes stream = Encode(Bytes(5000, 9));
    Bytes out;
    EXPECT_EQ(LzDecode(stream.data(), stream.size(), out, 1000), LzResult::kTooLarge);
    EXPECT_LE(out.size(), 1000u);
}

// The decoder writes matches a word at a time where the distance allows and
// makes its room ahead of the bytes: under every limit it must still stop
// before the token that would pass it, holding exactly the data before that
// token, and never read or write past what it was given.
TEST(LzCoderTest, DecoderStopsOnAPrefixOfTheDataUnderEveryLimit) {
    // Matches of every length at short and long distances, literals between.
    SeedRandom(31);
    Bytes data;
    while (data.size() < 3000) {
        const std::size_t distance = 1 + static_cast<std::size_t>(RandomDraw() % 40);
        const std::size_t length = 2 + static_cast<std::size_t>(RandomDraw() % 32);
        if (data.size() >= distance) {
            for (std::size_t i = 0; i < length; ++i) data.push_back(data[data.size() - distance]);
        }
        for (int i = RandomDraw() % 4; i >= 0; --i) data.push_back(static_cast<std::uint8_t>(RandomDraw()));
    }
    ResetRandom();
    const Bytes stream = Encode(data);
    Bytes whole;
    ASSERT_EQ(LzDecode(stream.data(), stream.size(), whole, SIZE_MAX), LzResult::kOk);
    ASSERT_TRUE(whole == data);
    for (std::size_t limit = 0; limit <= data.size(); ++limit) {
        SCOPED_TRACE(limit);
        Bytes out;
        const LzResult result = LzDecode(stream.data(), stream.size(), out, limit);
        if (limit == data.size()) {
            EXPECT_EQ(result, LzResult::kOk);
        } else {
            EXPECT_EQ(result, LzResult::kTooLarge);
        }
        ASSERT_LE(out.size(), limit);
        // What stops the decoder is a token of at most 33 bytes.
        EXPECT_GT(out.size() + kLzMaxMatch, limit);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
    }
}

}  // namespace
