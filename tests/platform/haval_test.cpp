#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Haval.h"

namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    char pair[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        text += pair;
    }
    return text;
}

std::string DigestHex(const std::string& message) {
    std::uint8_t digest[kHavalDigestBytes];
    HavalDigest(message.data(), message.size(), digest);
    return Hex(digest, sizeof digest);
}

// The published HAVAL-256/3 certification values.
struct Vector {
    const char* message;
    const char* digest;
};

const Vector kVectors[] = {
    {"", "4F6938531F0BC8991F62DA7BBD6F7DE3FAD44562B8C6F4EBF146D5B4E46F7C17"},
    {"a", "47C838FBB4081D9525A0FF9B1E2C05A98F625714E72DB289010374E27DB021D8"},
    {"HAVAL", "91850C6487C9829E791FC5B58E98E372F3063256BB7D313A93F1F83B426AEDCC"},
    {"0123456789", "63238D99C02BE18C3C5DB7CCE8432F51329012C228CCC17EF048A5D0FD22D4AE"},
    {"abcdefghijklmnopqrstuvwxyz", "72FAD4BDE1DA8C8332FB60561A780E7F504F21547B98686824FC33FC796AFA76"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "899397D96489281E9E76D5E65ABAB751F312E06C06C07C9C1D42ABD31BB6A404"},
};

TEST(HavalTest, PublishedVectors) {
    for (const Vector& v : kVectors) EXPECT_EQ(DigestHex(v.message), v.digest) << '"' << v.message << '"';
}

// Feeding a message in pieces of every size, across block and padding
// boundaries, gives the digest of feeding it at once.
TEST(HavalTest, PiecewiseFeedingMatchesOneCall) {
    for (std::size_t length : {117u, 118u, 127u, 128u, 129u, 245u, 246u, 256u, 1000u}) {
        std::vector<std::uint8_t> message(length);
        for (std::size_t i = 0; i < length; ++i) message[i] = static_cast<std::uint8_t>(i * 7 + 3);
        std::uint8_t whole[kHavalDigestBytes];
        HavalDigest(message.data(), message.size(), whole);
        for (std::size_t piece : {1u, 5u, 64u, 127u, 128u, 200u}) {
            HavalContext context;
            HavalInit(context);
            for (std::size_t at = 0; at < length; at += piece)
                HavalUpdate(context, message.data() + at, std::min(piece, length - at));
            std::uint8_t split[kHavalDigestBytes];
            HavalFinal(context, split);
            EXPECT_EQ(Hex(split, sizeof split), Hex(whole, sizeof whole)) << length << " by " << piece;
        }
    }
}

TEST(HavalTest, FinalWipesTheContext) {
    HavalContext context;
    HavalInit(context);
    HavalUpdate(context, "secret", 6);
    std::uint8_t digest[kHavalDigestBytes];
    HavalFinal(context, digest);
    const std::uint8_t* raw = reinterpret_cast<const std::uint8_t*>(&context);
    for (std::size_t i = 0; i < sizeof context; ++i) ASSERT_EQ(raw[i], 0) << i;
}

TEST(HavalTest, DigestTextIsCutAtTheFirstZeroByte) {
    // The empty text: its digest has no zero byte, so all 32 bytes remain.
    EXPECT_EQ(HavalDigestText("").size(), 32u);
    // Search small texts for digests whose first zero byte is at 0 and at k > 0.
    bool sawEmpty = false, sawCut = false;
    for (int i = 0; i < 20000 && !(sawEmpty && sawCut); ++i) {
        const std::string text = "pw" + std::to_string(i);
        std::uint8_t digest[kHavalDigestBytes];
        HavalDigest(text.data(), text.size(), digest);
        std::size_t firstZero = kHavalDigestBytes;
        for (std::size_t k = 0; k < kHavalDigestBytes; ++k)
            if (digest[k] == 0) { firstZero = k; break; }
        const std::string cut = HavalDigestText(text);
        ASSERT_EQ(cut.size(), firstZero) << text;
        ASSERT_EQ(cut, std::string(reinterpret_cast<const char*>(digest), firstZero));
        if (firstZero == 0) sawEmpty = true;
        if (firstZero > 0 && firstZero < kHavalDigestBytes) sawCut = true;
    }
    EXPECT_TRUE(sawEmpty);
    EXPECT_TRUE(sawCut);
}

}  // namespace
