#pragma once
// The run-length stage of the compressed block. It runs before the LZ coder and
// removes long runs of equal bytes (terrain, cleared buffers), since LZ matches
// are limited to 33 bytes.
//
// Layout: E (escape byte), M (0 to 3 run markers), the M markers in ascending
// order (byte values absent from the data), then the codes:
//   x              the byte x (neither E nor a marker)
//   E 0            the byte E itself
//   E c x          c + 1 copies of x, c = 1..255 (2 to 256 copies)
//   m[k] x         k + 3 copies of x (m0: 3, m1: 4, m2: 5)
// Empty data codes to nothing at all.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// Appends the run-length coding of data[0..size) to out.
void RunLengthEncode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);

// Adds the count of every byte value of data[0..size) to counts.
void CountByteValues(const std::uint8_t* data, std::size_t size, std::uint64_t counts[256]);

// The same coding for data that comes in pieces: the header is chosen from
// the counts of every byte value in the whole data (taken in a first pass),
// then the pieces are fed in order; runs go on across pieces.
class RunLengthEncoder {
public:
    explicit RunLengthEncoder(const std::uint64_t counts[256]);
    // The escape byte, the marker count and the markers.
    void Begin(std::vector<std::uint8_t>& out) const;
    void Feed(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out);
    // The run still open.
    void Finish(std::vector<std::uint8_t>& out);

private:
    // Writes the open run's code at o; answers the end of what it wrote (at
    // most three bytes).
    std::uint8_t* PutRun(std::uint8_t* o) const;

    std::uint8_t escape_ = 0;
    std::uint8_t markers_[3] = {};
    int markerCount_ = 0;
    std::uint8_t byte_ = 0;
    std::size_t run_ = 0;
};

enum class RunLengthResult {
    kOk,         // every code decoded
    kTooShort,   // fewer than 2 bytes: no header (nothing written)
    kBadHeader,  // more than 3 markers, or the markers do not fit (nothing written)
    kCutShort,   // the last code lacked its following bytes; what came before is written
    kTooLarge,   // the output would pass maxOutput; output stops at the limit
};

// Decodes size run-length bytes and appends the result to out, never writing
// more than maxOutput bytes in total to out. Reads nothing past data + size.
RunLengthResult RunLengthDecode(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                                std::size_t maxOutput);
// The same into the room makeRoom (n) hands out for the n bytes the codes
// make, at most maxOutput; the decoded bytes go straight to their place.
// makeRoom is asked once, and not at all when nothing is written; when it
// answers null nothing is written and the answer is kTooLarge.
using RunLengthRoom = std::function<std::uint8_t*(std::size_t n)>;
RunLengthResult RunLengthDecodeInto(const std::uint8_t* data, std::size_t size, std::size_t maxOutput,
                                    const RunLengthRoom& makeRoom);
