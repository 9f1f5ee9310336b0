#include "platform/PasswordHash.h"

#include <cstring>
#include <vector>

#include "os/OsEntropy.h"
#include "platform/Haval.h"

namespace {

void Wipe(void* bytes, std::size_t count) {
    volatile std::uint8_t* p = static_cast<volatile std::uint8_t*>(bytes);
    while (count-- > 0) *p++ = 0;
}

// The inner and outer hash states of HMAC after the padded key, so that each
// further MAC with the same key costs only the message and the final blocks.
struct HmacKey {
    HavalContext inner;
    HavalContext outer;

    HmacKey(const void* key, std::size_t keyBytes) {
        std::uint8_t block[kHavalBlockBytes] = {};
        if (keyBytes > kHavalBlockBytes) {
            HavalDigest(key, keyBytes, block);
        } else if (keyBytes > 0) {
            std::memcpy(block, key, keyBytes);
        }
        std::uint8_t pad[kHavalBlockBytes];
        for (std::size_t i = 0; i < kHavalBlockBytes; ++i) pad[i] = block[i] ^ 0x36;
        HavalInit(inner);
        HavalUpdate(inner, pad, sizeof pad);
        for (std::size_t i = 0; i < kHavalBlockBytes; ++i) pad[i] = block[i] ^ 0x5C;
        HavalInit(outer);
        HavalUpdate(outer, pad, sizeof pad);
        Wipe(block, sizeof block);
        Wipe(pad, sizeof pad);
    }
    ~HmacKey() {
        Wipe(&inner, sizeof inner);
        Wipe(&outer, sizeof outer);
    }

    // MAC of the concatenation of two pieces (the second may be empty).
    void Mac(const void* first, std::size_t firstBytes, const void* second, std::size_t secondBytes,
             std::uint8_t mac[kHavalDigestBytes]) const {
        HavalContext context = inner;
        HavalUpdate(context, first, firstBytes);
        if (secondBytes > 0) HavalUpdate(context, second, secondBytes);
        std::uint8_t innerDigest[kHavalDigestBytes];
        HavalFinal(context, innerDigest);
        context = outer;
        HavalUpdate(context, innerDigest, sizeof innerDigest);
        HavalFinal(context, mac);
        Wipe(innerDigest, sizeof innerDigest);
    }
};

const char kHexDigits[] = "0123456789abcdef";

void AppendHex(std::string& text, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        text += kHexDigits[bytes[i] >> 4];
        text += kHexDigits[bytes[i] & 15];
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes an even-length run of hex digits; false on any other character.
bool DecodeHex(const std::string& text, std::size_t begin, std::size_t end, std::vector<std::uint8_t>& out) {
    if (end < begin || (end - begin) % 2 != 0) return false;
    out.clear();
    for (std::size_t i = begin; i < end; i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

struct SaltedRecord {
    std::uint32_t iterations = 0;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> key;
};

// Splits "<prefix><iterations>$<salt>$<key>"; false for anything malformed.
bool ParseSaltedRecord(const std::string& record, SaltedRecord& parsed) {
    const std::size_t prefixLength = std::strlen(kPasswordRecordPrefix);
    if (record.compare(0, prefixLength, kPasswordRecordPrefix) != 0) return false;
    std::size_t at = prefixLength;
    std::uint64_t iterations = 0;
    const std::size_t digitsBegin = at;
    while (at < record.size() && record[at] >= '0' && record[at] <= '9' && at - digitsBegin < 8) {
        iterations = iterations * 10 + static_cast<std::uint64_t>(record[at] - '0');
        ++at;
    }
    if (at == digitsBegin || at >= record.size() || record[at] != '$') return false;
    if (iterations < 1 || iterations > kPasswordMaxIterations) return false;
    const std::size_t saltBegin = at + 1;
    const std::size_t saltEnd = record.find('$', saltBegin);
    if (saltEnd == std::string::npos) return false;
    if (!DecodeHex(record, saltBegin, saltEnd, parsed.salt)) return false;
    if (parsed.salt.empty() || parsed.salt.size() > kPasswordMaxSaltBytes) return false;
    if (!DecodeHex(record, saltEnd + 1, record.size(), parsed.key)) return false;
    if (parsed.key.size() != kHavalDigestBytes) return false;
    parsed.iterations = static_cast<std::uint32_t>(iterations);
    return true;
}

}  // namespace

void HmacHaval(const void* key, std::size_t keyBytes, const void* message, std::size_t messageBytes,
               std::uint8_t mac[32]) {
    const HmacKey prepared(key, keyBytes);
    prepared.Mac(message, messageBytes, nullptr, 0, mac);
}

void Pbkdf2HmacHaval(const void* password, std::size_t passwordBytes, const std::uint8_t* salt,
                     std::size_t saltBytes, std::uint32_t iterations, std::uint8_t key[32]) {
    const HmacKey prepared(password, passwordBytes);
    // One output block: U1 = MAC(salt || INT(1)), Uj = MAC(Uj-1), key = xor.
    const std::uint8_t blockIndex[4] = {0, 0, 0, 1};
    std::uint8_t u[kHavalDigestBytes];
    prepared.Mac(salt, saltBytes, blockIndex, sizeof blockIndex, u);
    std::memcpy(key, u, kHavalDigestBytes);
    for (std::uint32_t i = 1; i < iterations; ++i) {
        prepared.Mac(u, sizeof u, nullptr, 0, u);
        for (std::size_t k = 0; k < kHavalDigestBytes; ++k) key[k] ^= u[k];
    }
    Wipe(u, sizeof u);
}

bool ConstantTimeEquals(const void* a, const void* b, std::size_t count) {
    const volatile std::uint8_t* x = static_cast<const volatile std::uint8_t*>(a);
    const volatile std::uint8_t* y = static_cast<const volatile std::uint8_t*>(b);
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < count; ++i) difference |= static_cast<std::uint8_t>(x[i] ^ y[i]);
    return difference == 0;
}

bool IsSaltedPasswordRecord(const std::string& record) {
    return record.compare(0, std::strlen(kPasswordRecordPrefix), kPasswordRecordPrefix) == 0;
}

bool MakePasswordRecordWithSalt(const std::string& password, const std::uint8_t* salt,
                                std::size_t saltBytes, std::uint32_t iterations, std::string& record) {
    record.clear();
    if (salt == nullptr || saltBytes == 0 || saltBytes > kPasswordMaxSaltBytes) return false;
    if (iterations < 1 || iterations > kPasswordMaxIterations) return false;
    std::uint8_t key[kHavalDigestBytes];
    Pbkdf2HmacHaval(password.data(), password.size(), salt, saltBytes, iterations, key);
    record = kPasswordRecordPrefix;
    record += std::to_string(iterations);
    record += '$';
    AppendHex(record, salt, saltBytes);
    record += '$';
    AppendHex(record, key, sizeof key);
    Wipe(key, sizeof key);
    return true;
}

bool MakePasswordRecord(const std::string& password, std::string& record) {
    record.clear();
    std::uint8_t salt[kPasswordSaltBytes];
    if (!OsFillEntropy(salt, sizeof salt)) return false;
    return MakePasswordRecordWithSalt(password, salt, sizeof salt, kPasswordIterations, record);
}

bool PasswordMatchesRecord(const std::string& password, const std::string& record) {
    if (IsSaltedPasswordRecord(record)) {
        SaltedRecord parsed;
        if (!ParseSaltedRecord(record, parsed)) return false;
        std::uint8_t key[kHavalDigestBytes];
        Pbkdf2HmacHaval(password.data(), password.size(), parsed.salt.data(), parsed.salt.size(),
                        parsed.iterations, key);
        const bool same = ConstantTimeEquals(key, parsed.key.data(), sizeof key);
        Wipe(key, sizeof key);
        return same;
    }
    // The older form: the cut digest text, same length and same bytes.
    std::string digest = HavalDigestText(password);
    const bool same = digest.size() == record.size() && ConstantTimeEquals(digest.data(), record.data(), digest.size());
    Wipe(digest.data(), digest.size());
    return same;
}
