// The LZ encoder's match finder starts its searches from the highest node of
// each two- and four-byte prefix and places keys of unseen prefixes beside
// their neighbours without a walk. Whatever it skips, the code must stay the
// code of the plain walk from the root, byte for byte: these cases compare it
// with that walk (tests/support/ReferenceLzEncoder.h) on data that moves the
// tree through all its cases: prefixes appearing and vanishing, long runs of
// equal keys replacing each other, hashed four-byte prefixes sharing slots,
// window wrap-around, keys whose two-byte prefix no node carries any more
// and the stale window bytes the last keys read.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/LzCoder.h"
#include "platform/Random.h"
#include "support/ReferenceLzEncoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendWord(Bytes& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void AppendFloat(Bytes& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    AppendWord(out, v, 4);
}

// Unit records, height strips, text and cleared areas, as a saved battle holds them.
Bytes GameState(std::size_t n) {
    const char* lines[] = {"Rifle squad", "Anti-tank gun", "Forward observer", "hill 112", "Under fire"};
    Bytes out;
    while (out.size() < n) {
        switch (RandomDraw() % 4) {
        case 0:
            for (int i = 0, count = 5 + static_cast<int>(RandomDraw() % 20); i < count; ++i) {
                AppendWord(out, static_cast<std::uint32_t>(out.size() / 40), 4);
                AppendWord(out, RandomDraw() % 12, 2);
                AppendWord(out, RandomDraw() % 4 == 0 ? 0x0101 : 0x0001, 2);
                AppendFloat(out, static_cast<float>(RandomDraw() % 4096) * 0.5f);
                AppendFloat(out, static_cast<float>(RandomDraw() % 4096) * 0.5f);
                AppendFloat(out, 12.5f);
                out.insert(out.end(), {3, 0, 0, 100, 100, 0, 0, 0, 1, 0, 0, 0});
            }
            break;
        case 1: {
            float h = static_cast<float>(RandomDraw() % 100);
            for (int i = 0; i < 300; ++i) {
                h += static_cast<float>(static_cast<int>(RandomDraw() % 9) - 4) * 0.125f;
                AppendFloat(out, h);
            }
            break;
        }
        case 2:
            for (int i = 0, count = 3 + static_cast<int>(RandomDraw() % 10); i < count; ++i) {
                const std::string line = lines[RandomDraw() % 5];
                AppendWord(out, static_cast<std::uint32_t>(line.size()), 2);
                out.insert(out.end(), line.begin(), line.end());
            }
            break;
        default:
            out.insert(out.end(), 20 + RandomDraw() % 200, 0);
            break;
        }
    }
    out.resize(n);
    return out;
}

Bytes Generate(std::size_t n, const std::function<std::uint8_t(std::size_t)>& byteAt) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = byteAt(i);
    return out;
}

struct FinderCase {
    const char* name;
    std::function<Bytes()> data;
};

TEST(LzMatchTreeTest, CodeEqualsThePlainWalkFromTheRoot) {
    const FinderCase cases[] = {
        {"empty", [] { return Bytes{}; }},
        {"one byte", [] { return Bytes{7}; }},
        {"shorter than a key", [] { return Generate(20, [](std::size_t i) { return "abcab"[i % 5]; }); }},
        {"game state", [] { return GameState(200000); }},
        {"random bytes (prefixes mostly unseen)",
         [] { return Generate(60000, [](std::size_t) { return static_cast<std::uint8_t>(RandomDraw()); }); }},
        {"few symbols (deep trees of one prefix)",
         [] { return Generate(60000, [](std::size_t) { return static_cast<std::uint8_t>(RandomDraw() % 3); }); }},
        {"short periods (keys equal for all 33 bytes)",
         [] {
             return Generate(50000, [](std::size_t i) {
                 return static_cast<std::uint8_t>(i % 20000 < 10000 ? "xyz"[i % 3] : "pq"[i % 2]);
             });
         }},
        {"words sharing two bytes (four-byte prefixes sharing slots)",
         [] {
             Bytes out;
             while (out.size() < 80000) AppendWord(out, 0x01000000u | (RandomDraw() & 0xFFFFu) << 8 | 0x02u, 4);
             return out;
         }},
        {"two-byte groups of many four-byte prefixes, with neighbours coming and going",
         [] {
             Bytes out;
             while (out.size() < 120000) {
                 out.push_back('A');
                 out.push_back(static_cast<std::uint8_t>('B' + (RandomDraw() % 16 == 0 ? RandomDraw() % 3 : 0)));
                 out.push_back(static_cast<std::uint8_t>(RandomDraw() % 24));
                 out.push_back(static_cast<std::uint8_t>(RandomDraw() % 24));
                 if (RandomDraw() % 8 == 0) out.push_back(static_cast<std::uint8_t>('A' + RandomDraw() % 3));
             }
             return out;
         }},
        {"words repeating just beyond the window (each prefix's last node gone before it is met again)",
         [] {
             Bytes out;
             for (std::uint32_t i = 0; out.size() < 70000; ++i) {
                 const std::uint32_t v = 1000u + (i % 8300u) * 7u;
                 out.push_back(static_cast<std::uint8_t>(v >> 8));
                 out.push_back(static_cast<std::uint8_t>(v));
             }
             return out;
         }},
        {"counters (keys in rising order)",
         [] {
             Bytes out;
             for (std::uint32_t i = 0; out.size() < 60000; ++i) AppendWord(out, i * 7u, 4);
             return out;
         }},
        {"a late copy of early bytes (stale window bytes in the last keys)",
         [] {
             Bytes out = GameState(40000);
             out.insert(out.end(), out.begin() + 20000, out.begin() + 20100);
             return out;
         }},
        {"text then noise then text",
         [] {
             Bytes out;
             for (int block = 0; block < 6; ++block) {
                 for (std::size_t i = 0; i < 7000; ++i) {
                     out.push_back(block % 2 == 0 ? static_cast<std::uint8_t>("struct record id pos "[i % 21])
                                                  : static_cast<std::uint8_t>(RandomDraw()));
                 }
             }
             return out;
         }},
    };
    for (const FinderCase& c : cases) {
        SCOPED_TRACE(c.name);
        SeedRandom(77);
        const Bytes data = c.data();
        Bytes code;
        LzEncode(data.data(), data.size(), code);
        const Bytes expected = reference_lz::Encode(data.data(), data.size());
        ASSERT_EQ(code.size(), expected.size());
        EXPECT_TRUE(code == expected);
        // Around the window's size every position wraps once.
        for (std::size_t n : {std::size_t{16383}, std::size_t{16384}, std::size_t{16417}}) {
            if (data.size() < n) continue;
            SCOPED_TRACE(n);
            code.clear();
            LzEncode(data.data(), n, code);
            EXPECT_TRUE(code == reference_lz::Encode(data.data(), n));
        }
    }
    ResetRandom();
}

}  // namespace
