#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Haval.h"
#include "platform/PasswordHash.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Digest(const Bytes& message) {
    Bytes out(kHavalDigestBytes);
    HavalDigest(message.data(), message.size(), out.data());
    return out;
}

// HMAC written out from its definition, H((K ^ opad) || H((K ^ ipad) || m)).
Bytes PlainHmac(Bytes key, const Bytes& message) {
    if (key.size() > kHavalBlockBytes) key = Digest(key);
    key.resize(kHavalBlockBytes, 0);
    Bytes inner(kHavalBlockBytes), outer(kHavalBlockBytes);
    for (std::size_t i = 0; i < kHavalBlockBytes; ++i) {
        inner[i] = key[i] ^ 0x36;
        outer[i] = key[i] ^ 0x5C;
    }
    inner.insert(inner.end(), message.begin(), message.end());
    const Bytes innerDigest = Digest(inner);
    outer.insert(outer.end(), innerDigest.begin(), innerDigest.end());
    return Digest(outer);
}

Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(PasswordHashTest, HmacMatchesItsDefinition) {
    const Bytes longKey(300, 0xAB);
    const struct {
        Bytes key;
        Bytes message;
    } cases[] = {
        {Bytes(), Bytes()},
        {FromText("key"), FromText("The quick brown fox jumps over the lazy dog")},
        {Bytes(128, 0x0B), FromText("Hi There")},
        {longKey, Bytes(1000, 0x5A)},
    };
    for (const auto& c : cases) {
        Bytes mac(kHavalDigestBytes);
        HmacHaval(c.key.data(), c.key.size(), c.message.data(), c.message.size(), mac.data());
        EXPECT_EQ(mac, PlainHmac(c.key, c.message)) << c.key.size() << " " << c.message.size();
    }
}

TEST(PasswordHashTest, Pbkdf2MatchesItsDefinition) {
    const Bytes password = FromText("hunter2");
    const Bytes salt = FromText("NaCl-salt");
    for (std::uint32_t iterations : {1u, 2u, 3u, 17u}) {
        Bytes first = salt;
        first.insert(first.end(), {0, 0, 0, 1});
        Bytes u = PlainHmac(password, first);
        Bytes expected = u;
        for (std::uint32_t i = 1; i < iterations; ++i) {
            u = PlainHmac(password, u);
            for (std::size_t k = 0; k < expected.size(); ++k) expected[k] ^= u[k];
        }
        Bytes key(kHavalDigestBytes);
        Pbkdf2HmacHaval(password.data(), password.size(), salt.data(), salt.size(), iterations, key.data());
        EXPECT_EQ(key, expected) << iterations;
    }
}

TEST(PasswordHashTest, RecordRoundTripAndWrongPasswords) {
    std::string record;
    ASSERT_TRUE(MakePasswordRecord("Panzer Lehr", record));
    EXPECT_TRUE(IsSaltedPasswordRecord(record));
    EXPECT_LT(record.size(), 200u);  // fits the u16-length string field easily
    EXPECT_TRUE(PasswordMatchesRecord("Panzer Lehr", record));
    EXPECT_FALSE(PasswordMatchesRecord("panzer lehr", record));
    // Near misses, on a record with a small count so that the table stays quick.
    const std::uint8_t salt[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(MakePasswordRecordWithSalt("Panzer Lehr", salt, sizeof salt, 100, record));
    EXPECT_TRUE(PasswordMatchesRecord("Panzer Lehr", record));
    for (const char* wrong : {"", "panzer lehr", "Panzer Lehr ", "Panzer Leh", "x"})
        EXPECT_FALSE(PasswordMatchesRecord(wrong, record)) << wrong;
}

TEST(PasswordHashTest, EachRecordHasItsOwnSalt) {
    std::string first, second;
    ASSERT_TRUE(MakePasswordRecord("same", first));
    ASSERT_TRUE(MakePasswordRecord("same", second));
    EXPECT_NE(first, second);
    EXPECT_TRUE(PasswordMatchesRecord("same", first));
    EXPECT_TRUE(PasswordMatchesRecord("same", second));
}

// With the cut digest text, a password whose digest begins with a zero byte
// had an empty stored form and so matched every other such password (about
// one in 256). The salted record keeps the whole key and tells them apart.
TEST(PasswordHashTest, PasswordsWithAZeroLeadingDigestStayDistinct) {
    std::vector<std::string> zeroLed;
    for (int i = 0; i < 100000 && zeroLed.size() < 2; ++i) {
        const std::string text = "pw" + std::to_string(i);
        if (HavalDigestText(text).empty()) zeroLed.push_back(text);
    }
    ASSERT_EQ(zeroLed.size(), 2u);
    // The older form cannot tell them apart.
    EXPECT_TRUE(PasswordMatchesRecord(zeroLed[1], HavalDigestText(zeroLed[0])));
    const std::uint8_t salt[4] = {1, 2, 3, 4};
    std::string record;
    ASSERT_TRUE(MakePasswordRecordWithSalt(zeroLed[0], salt, sizeof salt, 10, record));
    EXPECT_TRUE(PasswordMatchesRecord(zeroLed[0], record));
    EXPECT_FALSE(PasswordMatchesRecord(zeroLed[1], record));
}

TEST(PasswordHashTest, OlderRecordsAreStillChecked) {
    const std::string old = HavalDigestText("secret");
    EXPECT_FALSE(IsSaltedPasswordRecord(old));
    EXPECT_TRUE(PasswordMatchesRecord("secret", old));
    EXPECT_FALSE(PasswordMatchesRecord("Secret", old));
}

// Records come from files of the other player: malformed ones never match
// (and never crash), and huge iteration counts are refused before any work.
TEST(PasswordHashTest, MalformedSaltedRecordsNeverMatch) {
    const std::uint8_t salt[2] = {0xAA, 0xBB};
    std::string good;
    ASSERT_TRUE(MakePasswordRecordWithSalt("pw", salt, sizeof salt, 5, good));
    ASSERT_EQ(good.substr(0, std::strlen(kPasswordRecordPrefix) + 7),
              std::string(kPasswordRecordPrefix) + "5$aabb$");
    ASSERT_TRUE(PasswordMatchesRecord("pw", good));
    const std::string key = good.substr(good.rfind('$') + 1);
    const std::string prefix = kPasswordRecordPrefix;
    const std::string bad[] = {
        prefix,
        prefix + "5",
        prefix + "5$aabb",
        prefix + "5$aabb$",
        prefix + "5$aabb$" + key.substr(0, 62),
        prefix + "5$aabb$" + key + "00",
        prefix + "5$aab$" + key,
        prefix + "5$$" + key,
        prefix + "5$zzbb$" + key,
        prefix + "$aabb$" + key,
        prefix + "0$aabb$" + key,
        prefix + "-5$aabb$" + key,
        prefix + "99999999$aabb$" + key,
        prefix + "4294967301$aabb$" + key,  // 5 modulo 2^32
        prefix + std::to_string(kPasswordMaxIterations + 1) + "$aabb$" + key,
        prefix + "5$" + std::string(2 * (kPasswordMaxSaltBytes + 1), 'a') + "$" + key,
    };
    for (const std::string& record : bad) EXPECT_FALSE(PasswordMatchesRecord("pw", record)) << record;
    EXPECT_FALSE(MakePasswordRecordWithSalt("pw", salt, sizeof salt, 0, good));
    EXPECT_FALSE(MakePasswordRecordWithSalt("pw", salt, 0, 5, good));
}

TEST(PasswordHashTest, ConstantTimeEqualsComparesEveryByte) {
    const std::uint8_t a[5] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        std::uint8_t b[5] = {1, 2, 3, 4, 5};
        EXPECT_TRUE(ConstantTimeEquals(a, b, 5));
        b[i] ^= 0x80;
        EXPECT_FALSE(ConstantTimeEquals(a, b, 5)) << i;
    }
    EXPECT_TRUE(ConstantTimeEquals(a, a, 0));
}

}  // namespace
