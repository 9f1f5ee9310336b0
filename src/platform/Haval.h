#pragma once
// HAVAL, the one-way hash of Zheng, Pieprzyk and Seberry, in the form the
// program uses: 3 passes, 256-bit output (HAVAL-256/3), version 1 padding.
// Message words and the digest are little-endian.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr std::size_t kHavalBlockBytes = 128;
constexpr std::size_t kHavalDigestBytes = 32;

struct HavalContext {
    std::uint32_t bitCount[2];   // message length in bits, low word first
    std::uint32_t chain[8];      // chaining words
    std::uint8_t block[kHavalBlockBytes];
};

// Length 0 and the initial chaining words.
void HavalInit(HavalContext& context);
// Feeds count bytes; each full 128-byte block is compressed.
void HavalUpdate(HavalContext& context, const void* bytes, std::size_t count);
// Pads, writes the 32 digest bytes and wipes the context.
void HavalFinal(HavalContext& context, std::uint8_t digest[kHavalDigestBytes]);
// The 3-pass compression of one 128-byte block into the chaining words.
void HavalCompress(std::uint32_t chain[8], const std::uint8_t block[kHavalBlockBytes]);

// One-call form over a byte range.
void HavalDigest(const void* bytes, std::size_t count, std::uint8_t digest[kHavalDigestBytes]);

// The older stored form of side passwords: the 32 digest bytes of the text,
// cut at the first zero byte (so 0 to 32 bytes long). Kept so that saved games
// written in that form can still be checked; new passwords are stored with
// MakePasswordRecord (platform/PasswordHash.h), which keeps the whole digest.
std::string HavalDigestText(const std::string& text);
