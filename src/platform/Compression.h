#pragma once
// Compressed blocks: game files, turn files and large network payloads.
//
// Block layout: u32 N (little-endian), then N bytes of LZ stream
// (platform/LzCoder.h); the LZ stream decodes to the run-length stream
// (platform/RunLengthCoder.h), which decodes to the original bytes. Empty data
// is the block 01 00 00 00 80.
//
// Blocks come from files other players made and from the network peer, so
// expansion trusts nothing in them: the length is checked against the bytes
// really there, the decoders never read past the data or before the start of
// their output, and the expanded size is capped.
//
// The stream forms are Stream::WriteCompressed and Stream::ReadCompressed
// (platform/Stream.h), defined in Compression.cpp over these functions.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/RunLengthCoder.h"

class MemoryStream;

// Largest expansion accepted from one block (384 MB); a block claiming more
// is damaged. The largest game state is a battle on a map of 500 x 500
// tiles: about 291 MB of map layers and its forces.
constexpr std::size_t kMaxExpandedBytes = std::size_t{384} << 20;

// Appends the compressed block of data[0..size) (length field included) to
// block. False, with nothing appended, when the LZ stream would not fit the
// 32-bit length.
bool CompressBytes(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& block);

enum class ExpandResult {
    kOk,        // decoded cleanly
    kCutShort,  // the length field, the LZ stream or a run-length code ends early
    kDamaged,   // an impossible code: a distance before the start, a bad run-length header
    kTooLarge,  // the expansion would pass the cap
};

// Expands the N-byte LZ stream of a block (the bytes after its length field)
// and appends the original bytes to out. On failure, out holds what was
// decoded before it.
ExpandResult ExpandLzStream(const std::uint8_t* lz, std::size_t size, std::vector<std::uint8_t>& out,
                            std::size_t maxOutput = kMaxExpandedBytes);
// The same, the original bytes written into the room makeRoom hands out for
// them (see RunLengthDecodeInto), at most maxOutput.
ExpandResult ExpandLzStreamInto(const std::uint8_t* lz, std::size_t size, std::size_t maxOutput,
                                const RunLengthRoom& makeRoom);

// Expands the block at the start of block[0..size): reads its length field
// and decodes that many bytes (fewer when size ends first: kCutShort).
// consumed, when given, receives the bytes of the block taken (4 + N when whole).
ExpandResult ExpandBytes(const std::uint8_t* block, std::size_t size, std::vector<std::uint8_t>& out,
                         std::size_t* consumed = nullptr, std::size_t maxOutput = kMaxExpandedBytes);

// ---- capped expansion of a compressed network payload ----

// The largest expansion of one compressed message payload from the peer.
constexpr std::uint32_t kMaxExpandedMessageBytes = 64u * 1024u * 1024u;

enum class ExpandCheck { kOk, kDamaged, kTooLarge };
// Expands the compressed block at the source's position (the
// Stream::WriteCompressed form) into target, which is emptied first and left
// positioned at its start. A block that is cut short or damaged, or whose
// expansion would pass maxBytes, is refused and target left empty. The
// source moves past the block when it was accepted.
ExpandCheck ExpandMessageBlock(MemoryStream& source, MemoryStream& target,
                               std::uint32_t maxBytes = kMaxExpandedMessageBytes);
