#include "platform/Haval.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace {

// Initial chaining words and the additive constants of passes 2 and 3: the
// first 72 32-bit words of the fraction of pi, in order.
constexpr std::uint32_t kInitialChain[8] = {
    0x243F6A88u, 0x85A308D3u, 0x13198A2Eu, 0x03707344u,
    0xA4093822u, 0x299F31D0u, 0x082EFA98u, 0xEC4E6C89u};

constexpr std::uint32_t kPassConstants[2][32] = {
    {0x452821E6u, 0x38D01377u, 0xBE5466CFu, 0x34E90C6Cu, 0xC0AC29B7u, 0xC97C50DDu, 0x3F84D5B5u, 0xB5470917u,
     0x9216D5D9u, 0x8979FB1Bu, 0xD1310BA6u, 0x98DFB5ACu, 0x2FFD72DBu, 0xD01ADFB7u, 0xB8E1AFEDu, 0x6A267E96u,
     0xBA7C9045u, 0xF12C7F99u, 0x24A19947u, 0xB3916CF7u, 0x0801F2E2u, 0x858EFC16u, 0x636920D8u, 0x71574E69u,
     0xA458FEA3u, 0xF4933D7Eu, 0x0D95748Fu, 0x728EB658u, 0x718BCD58u, 0x82154AEEu, 0x7B54A41Du, 0xC25A59B5u},
    {0x9C30D539u, 0x2AF26013u, 0xC5D1B023u, 0x286085F0u, 0xCA417918u, 0xB8DB38EFu, 0x8E79DCB0u, 0x603A180Eu,
     0x6C9E0E8Bu, 0xB01E8A3Eu, 0xD71577C1u, 0xBD314B27u, 0x78AF2FDAu, 0x55605C60u, 0xE65525F3u, 0xAA55AB94u,
     0x57489862u, 0x63E81440u, 0x55CA396Au, 0x2AAB10B6u, 0xB4CC5C34u, 0x1141E8CEu, 0xA15486AFu, 0x7C72E993u,
     0xB3EE1411u, 0x636FBC2Au, 0x2BA9C55Du, 0x741831F6u, 0xCE5C3E16u, 0x9B87931Eu, 0xAFD6BA33u, 0x6C24CF5Cu}};

// Order in which passes 2 and 3 take the 32 message words (pass 1 takes them
// in their natural order).
constexpr int kWordOrder[2][32] = {
    {5, 14, 26, 18, 11, 28, 7, 16, 0, 23, 20, 22, 1, 10, 4, 8,
     30, 3, 21, 9, 17, 24, 29, 6, 19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9, 4, 20, 28, 17, 8, 22, 29, 14, 25, 12, 24, 30, 16, 26,
     31, 15, 7, 3, 1, 0, 18, 27, 13, 6, 21, 10, 23, 11, 5, 2}};

inline std::uint32_t RotateRight(std::uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

// The three Boolean functions of the passes, on arguments x6 .. x0.
inline std::uint32_t F1(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                        std::uint32_t x2, std::uint32_t x1, std::uint32_t x0) {
    return (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x1) ^ x0;
}

inline std::uint32_t F2(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                        std::uint32_t x2, std::uint32_t x1, std::uint32_t x0) {
    return (x1 & x2 & x3) ^ (x2 & x4 & x5) ^ (x1 & x2) ^ (x1 & x4) ^ (x2 & x6) ^ (x3 & x5) ^
           (x4 & x5) ^ (x0 & x2) ^ x0;
}

inline std::uint32_t F3(std::uint32_t x6, std::uint32_t x5, std::uint32_t x4, std::uint32_t x3,
                        std::uint32_t x2, std::uint32_t x1, std::uint32_t x0) {
    return (x1 & x2 & x3) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6) ^ (x0 & x3) ^ x0;
}

// Each pass applies its function to a fixed permutation of the registers
// (the 3-pass permutations of the algorithm's description).
inline std::uint32_t Phase(int pass, const std::uint32_t x[7]) {
    switch (pass) {
        case 0: return F1(x[1], x[0], x[3], x[5], x[6], x[2], x[4]);
        case 1: return F2(x[4], x[2], x[1], x[0], x[5], x[3], x[6]);
        default: return F3(x[6], x[1], x[2], x[3], x[4], x[5], x[0]);
    }
}

void WipeBytes(void* bytes, std::size_t count) {
    volatile std::uint8_t* p = static_cast<volatile std::uint8_t*>(bytes);
    while (count-- > 0) *p++ = 0;
}

}  // namespace

void HavalCompress(std::uint32_t chain[8], const std::uint8_t block[kHavalBlockBytes]) {
    std::uint32_t w[32];
    for (int i = 0; i < 32; ++i) w[i] = LoadLittleU32(block + 4 * i);

    std::uint32_t t[8];
    for (int i = 0; i < 8; ++i) t[i] = chain[i];

    for (int pass = 0; pass < 3; ++pass) {
        for (int step = 0; step < 32; ++step) {
            // Step j writes register 7 - j mod 8; its arguments x6 .. x0 are
            // the seven others, rotated along with it.
            std::uint32_t x[7];
            for (int k = 0; k < 7; ++k) x[k] = t[(k - step) & 7];
            std::uint32_t& target = t[(7 - step) & 7];
            const std::uint32_t f = Phase(pass, x);
            std::uint32_t sum = RotateRight(f, 7) + RotateRight(target, 11);
            if (pass == 0) {
                sum += w[step];
            } else {
                sum += w[kWordOrder[pass - 1][step]] + kPassConstants[pass - 1][step];
            }
            target = sum;
        }
    }

    for (int i = 0; i < 8; ++i) chain[i] += t[i];
    WipeBytes(w, sizeof w);
}

void HavalInit(HavalContext& context) {
    context.bitCount[0] = 0;
    context.bitCount[1] = 0;
    std::memcpy(context.chain, kInitialChain, sizeof context.chain);
    std::memset(context.block, 0, sizeof context.block);
}

void HavalUpdate(HavalContext& context, const void* bytes, std::size_t count) {
    const std::uint8_t* in = static_cast<const std::uint8_t*>(bytes);
    std::size_t used = (context.bitCount[0] >> 3) & (kHavalBlockBytes - 1);

    // 64-bit bit count in two words: count x 8 added with carry.
    const std::uint64_t total = (static_cast<std::uint64_t>(context.bitCount[1]) << 32 | context.bitCount[0]) +
                                (static_cast<std::uint64_t>(count) << 3);
    context.bitCount[0] = static_cast<std::uint32_t>(total);
    context.bitCount[1] = static_cast<std::uint32_t>(total >> 32);

    if (used > 0) {
        const std::size_t room = kHavalBlockBytes - used;
        if (count < room) {
            if (count > 0) std::memcpy(context.block + used, in, count);
            return;
        }
        std::memcpy(context.block + used, in, room);
        HavalCompress(context.chain, context.block);
        in += room;
        count -= room;
    }
    while (count >= kHavalBlockBytes) {
        HavalCompress(context.chain, in);
        in += kHavalBlockBytes;
        count -= kHavalBlockBytes;
    }
    if (count > 0) std::memcpy(context.block, in, count);
}

void HavalFinal(HavalContext& context, std::uint8_t digest[kHavalDigestBytes]) {
    // The tail: version 1, 3 passes and the 256-bit length packed into two
    // bytes (0x19, 0x40), then the 64-bit bit count of the message.
    std::uint8_t tail[10];
    tail[0] = static_cast<std::uint8_t>(((256 & 0x3) << 6) | (3 << 3) | 1);
    tail[1] = static_cast<std::uint8_t>((256 >> 2) & 0xFF);
    StoreLittleU32(tail + 2, context.bitCount[0]);
    StoreLittleU32(tail + 6, context.bitCount[1]);

    // Pad with 0x01 and zeros to 118 bytes modulo 128.
    static const std::uint8_t kPadding[kHavalBlockBytes] = {0x01};
    const std::size_t used = (context.bitCount[0] >> 3) & (kHavalBlockBytes - 1);
    const std::size_t padLength = used < 118 ? 118 - used : 246 - used;
    HavalUpdate(context, kPadding, padLength);
    HavalUpdate(context, tail, sizeof tail);

    for (int i = 0; i < 8; ++i) StoreLittleU32(digest + 4 * i, context.chain[i]);
    WipeBytes(&context, sizeof context);
}

void HavalDigest(const void* bytes, std::size_t count, std::uint8_t digest[kHavalDigestBytes]) {
    HavalContext context;
    HavalInit(context);
    HavalUpdate(context, bytes, count);
    HavalFinal(context, digest);
}

std::string HavalDigestText(const std::string& text) {
    std::uint8_t digest[kHavalDigestBytes];
    HavalDigest(text.data(), text.size(), digest);
    std::size_t length = 0;
    while (length < kHavalDigestBytes && digest[length] != 0) ++length;
    std::string result(reinterpret_cast<const char*>(digest), length);
    WipeBytes(digest, sizeof digest);
    return result;
}
