#pragma once
// The LZ stage of the compressed block: a bit stream of tokens packed most
// significant bit first, over a window of the last 16384 output bytes.
//
// A token is one of 33 prefix codes: symbol 1 is a literal (8 bits follow),
// symbols 2 to 33 a match of that many bytes followed by a distance field.
// The distance field is w bits while the width w is 12 or less; at 13 and 14
// a flag bit comes first, 1 for a 9-bit distance, 0 for a w-bit one. The width
// starts at 1 and after each token is the bit count of (bytes output + 1), at
// most 14. Distance 0 is the end code (written as a match of 2 with w + 1
// zero bits); the stream is padded with zero bits to a whole byte.
//
// The encoder finds matches with a binary tree over the window keyed by the 33
// bytes at each position; among equally long matches on the search path the
// nearest wins (platform/LzMatchTree.h). Its output is fixed bit for bit: blocks written by one build
// read back identically in another.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

constexpr std::uint32_t kLzWindowSize = 16384;
constexpr std::uint32_t kLzMaxMatch = 33;

// Appends the LZ coding of data[0..size), end code and padding included, to out.
void LzEncode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);

// LzEncode over data that comes and goes in pieces, so that neither the data
// nor its code need be held whole: read fills a buffer of at most n bytes and
// answers how many it put there (0 at the end); write takes each finished
// piece of code. The code is the same as LzEncode's.
using LzPieceReader = std::function<std::size_t(std::uint8_t* buffer, std::size_t n)>;
using LzPieceWriter = std::function<void(const std::uint8_t* code, std::size_t n)>;
void LzEncodePieces(const LzPieceReader& read, const LzPieceWriter& write);

enum class LzResult {
    kOk,           // the end code was reached
    kCutShort,     // the bits ran out before the end code
    kBadDistance,  // a match reaches back before the first byte of the block
    kTooLarge,     // the output would pass maxOutput; output stops before that token
};

// Decodes the LZ stream in data[0..size) and appends the bytes to out, never
// letting out grow past maxOutput bytes. Reads nothing past data + size; the
// bytes decoded before a failure stay in out.
LzResult LzDecode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                  std::size_t maxOutput);

// The prefix code of a symbol (1 literal, 2 to 33 match length): value and bit count.
struct LzPrefixCode {
    std::uint16_t value;
    std::uint8_t bits;
};
LzPrefixCode LzSymbolCode(int symbol);
