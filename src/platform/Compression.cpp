#include "platform/Compression.h"

#include <algorithm>
#include <limits>

#include "platform/ByteOrder.h"
#include "platform/Crc32.h"
#include "platform/LzCoder.h"
#include "platform/MemoryStream.h"
#include "platform/RunLengthCoder.h"
#include "platform/Stream.h"

bool CompressBytes(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& block) {
    std::vector<std::uint8_t> runs;
    RunLengthEncode(data, size, runs);
    const std::size_t start = block.size();
    block.resize(start + 4);
    LzEncode(runs.data(), runs.size(), block);
    const std::size_t n = block.size() - start - 4;
    if (n > std::numeric_limits<std::uint32_t>::max()) {
        block.resize(start);
        return false;
    }
    StoreLittleU32(block.data() + start, static_cast<std::uint32_t>(n));
    return true;
}

ExpandResult ExpandLzStream(const std::uint8_t* lz, std::size_t size, std::vector<std::uint8_t>& out,
                            std::size_t maxOutput) {
    return ExpandLzStreamInto(lz, size, std::min(maxOutput, std::numeric_limits<std::size_t>::max() - out.size()),
                              [&out](std::size_t n) {
                                  const std::size_t at = out.size();
                                  out.resize(at + n);
                                  return out.data() + at;
                              });
}

ExpandResult ExpandLzStreamInto(const std::uint8_t* lz, std::size_t size, std::size_t maxOutput,
                                const RunLengthRoom& makeRoom) {
    // A run-length stream is at most twice its data plus the header (every byte
    // an escaped escape), so the cap on it follows from the cap on the data.
    const std::size_t runCap = maxOutput > (std::numeric_limits<std::size_t>::max() - 5) / 2
                                   ? std::numeric_limits<std::size_t>::max()
                                   : maxOutput * 2 + 5;
    std::vector<std::uint8_t> runs;
    const LzResult lz_result = LzDecode(lz, size, runs, runCap);

    ExpandResult result = ExpandResult::kOk;
    switch (lz_result) {
        case LzResult::kOk:
            break;
        case LzResult::kCutShort:
            result = ExpandResult::kCutShort;
            break;
        case LzResult::kBadDistance:
            result = ExpandResult::kDamaged;
            break;
        case LzResult::kTooLarge:
            result = ExpandResult::kTooLarge;
            break;
    }
    // Empty data has no run-length stream at all.
    if (runs.empty()) return result;

    const RunLengthResult rle_result = RunLengthDecodeInto(runs.data(), runs.size(), maxOutput, makeRoom);
    if (result != ExpandResult::kOk) return result;
    switch (rle_result) {
        case RunLengthResult::kOk:
            return ExpandResult::kOk;
        case RunLengthResult::kTooShort:
        case RunLengthResult::kBadHeader:
            return ExpandResult::kDamaged;
        case RunLengthResult::kCutShort:
            return ExpandResult::kCutShort;
        case RunLengthResult::kTooLarge:
            return ExpandResult::kTooLarge;
    }
    return ExpandResult::kDamaged;
}

ExpandResult ExpandBytes(const std::uint8_t* block, std::size_t size, std::vector<std::uint8_t>& out,
                         std::size_t* consumed, std::size_t maxOutput) {
    if (size < 4) {
        if (consumed) *consumed = size;
        return ExpandResult::kCutShort;
    }
    const std::uint32_t n = LoadLittleU32(block);
    const std::size_t available = std::min<std::size_t>(n, size - 4);
    if (consumed) *consumed = 4 + available;
    const ExpandResult result = ExpandLzStream(block + 4, available, out, maxOutput);
    if (available < n && result == ExpandResult::kOk) return ExpandResult::kCutShort;
    return result;
}

namespace {

// Reads up to n bytes from the stream's position, fewer when it runs dry.
std::vector<std::uint8_t> ReadUpTo(Stream& source, std::uint32_t n) {
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t got = 0;
    while (got < n) {
        const std::uint32_t piece = source.Read(bytes.data() + got, n - got);
        if (piece == 0) break;
        got += piece;
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

bool Stream::WriteCompressed(Stream& source) {
    source.CutAndRewind();
    const std::vector<std::uint8_t> raw = ReadUpTo(source, source.Remaining());
    std::vector<std::uint8_t> block;
    if (!CompressBytes(raw.data(), raw.size(), block)) return false;
    return Write(block.data(), static_cast<std::uint32_t>(block.size())) == block.size();
}

bool Stream::ReadCompressed(Stream& source) {
    std::uint8_t field[4];
    bool clean = source.Read(field, 4) == 4;
    auto* memory = dynamic_cast<MemoryStream*>(this);
    if (clean && memory != nullptr) {
        // Into a memory stream the bytes are decoded straight into its
        // buffer, with no copy of the whole expansion on the way.
        const std::uint32_t n = LoadLittleU32(field);
        // From a memory stream the coded bytes are read where they lie.
        auto* from = dynamic_cast<MemoryStream*>(&source);
        std::vector<std::uint8_t> copy;
        const std::uint8_t* lz = nullptr;
        std::uint32_t got = 0;
        if (from != nullptr && from != memory) {
            got = std::min(n, from->Remaining());
            lz = from->Cursor();
            for (std::uint32_t left = got; left > 0;) {
                const std::uint32_t step = std::min<std::uint32_t>(left, 0x7FFFFFFF);
                from->Seek(static_cast<std::int32_t>(step), 1);
                left -= step;
            }
        } else {
            copy = ReadUpTo(source, std::min(n, source.Remaining()));
            lz = copy.data();
            got = static_cast<std::uint32_t>(copy.size());
        }
        clean = got == n;
        CutAndRewind();
        bool placed = true;
        const RunLengthRoom room = [memory, &placed](std::size_t bytes) -> std::uint8_t* {
            std::uint8_t* at = bytes <= std::numeric_limits<std::uint32_t>::max()
                                   ? memory->OpenRoom(static_cast<std::uint32_t>(bytes), false)
                                   : nullptr;
            placed = at != nullptr;
            return at;
        };
        clean = ExpandLzStreamInto(lz, got, kMaxExpandedBytes, room) == ExpandResult::kOk && clean;
        CutAndRewind();
        return clean && placed;
    }
    std::vector<std::uint8_t> expanded;
    if (clean) {
        const std::uint32_t n = LoadLittleU32(field);
        // Only the bytes really there are read, whatever the length claims.
        const std::vector<std::uint8_t> lz = ReadUpTo(source, std::min(n, source.Remaining()));
        clean = lz.size() == n;
        clean = ExpandLzStream(lz.data(), lz.size(), expanded) == ExpandResult::kOk && clean;
    }
    // The decoded bytes become this stream's content, read from its start.
    CutAndRewind();
    std::uint32_t written = 0;
    if (!expanded.empty()) written = Write(expanded.data(), static_cast<std::uint32_t>(expanded.size()));
    CutAndRewind();
    return clean && written == expanded.size();
}

// ---- the coders one stage at a time ----

namespace {

// n bytes of the source (0: all it has left), never more than it has.
std::vector<std::uint8_t> TakeBytes(Stream& source, std::uint32_t n) {
    const std::uint32_t remaining = source.Remaining();
    return ReadUpTo(source, n == 0 || n > remaining ? remaining : n);
}

bool AppendBytes(Stream& stream, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return true;
    return stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size();
}

}  // namespace

// The stage encoders work through pieces of this size, so that a game state
// in a temporary file never needs to be in memory whole.
constexpr std::uint32_t kCoderPiece = 32768;

namespace {

// Makes room for n more bytes after the position, so that the coder's output
// does not grow the stream piece by piece.
void ReserveAhead(Stream& stream, std::uint32_t n) {
    const std::uint64_t end = std::uint64_t{stream.Position()} + n;
    if (end <= std::numeric_limits<std::uint32_t>::max()) stream.Reserve(static_cast<std::uint32_t>(end));
}

}  // namespace

void Stream::RleEncodeFrom(Stream& source) {
    const std::uint32_t start = source.Position();
    const std::uint32_t remaining = source.Remaining();
    if (remaining == 0) return;
    ReserveAhead(*this, remaining);
    std::vector<std::uint8_t> coded;
    coded.reserve(2 * kCoderPiece + 8);
    auto* memory = dynamic_cast<MemoryStream*>(&source);
    if (memory != nullptr && memory != this) {
        // A memory stream is counted and coded where its bytes lie.
        const std::uint8_t* bytes = memory->Cursor();
        std::uint64_t counts[256] = {};
        CountByteValues(bytes, remaining, counts);
        RunLengthEncoder encoder(counts);
        encoder.Begin(coded);
        for (std::uint32_t at = 0; at < remaining; at += kCoderPiece) {
            encoder.Feed(bytes + at, std::min(kCoderPiece, remaining - at), coded);
            AppendBytes(*this, coded);
            coded.clear();
        }
        encoder.Finish(coded);
        AppendBytes(*this, coded);
        memory->Seek(0, 2);
        return;
    }
    // First pass: the byte counts choose the header; then the source is
    // coded from the same place a second time.
    std::vector<std::uint8_t> piece(kCoderPiece);
    std::uint64_t counts[256] = {};
    for (std::uint32_t got; (got = source.Read(piece.data(), kCoderPiece)) != 0;) {
        CountByteValues(piece.data(), got, counts);
    }
    source.Seek(static_cast<std::int32_t>(start), 0);
    RunLengthEncoder encoder(counts);
    encoder.Begin(coded);
    for (std::uint32_t got; (got = source.Read(piece.data(), kCoderPiece)) != 0;) {
        encoder.Feed(piece.data(), got, coded);
        AppendBytes(*this, coded);
        coded.clear();
    }
    encoder.Finish(coded);
    AppendBytes(*this, coded);
}

bool Stream::RleDecodeFrom(Stream& source, std::uint32_t n) {
    const std::vector<std::uint8_t> coded = TakeBytes(source, n);
    std::vector<std::uint8_t> out;
    const RunLengthResult result = RunLengthDecode(coded.data(), coded.size(), out, kMaxExpandedBytes);
    const bool written = AppendBytes(*this, out);
    return written && (result == RunLengthResult::kOk || result == RunLengthResult::kCutShort);
}

void Stream::LzEncodeFrom(Stream& source) {
    ReserveAhead(*this, source.Remaining());
    LzEncodePieces(
        [&source](std::uint8_t* buffer, std::size_t n) {
            return static_cast<std::size_t>(source.Read(buffer, static_cast<std::uint32_t>(n)));
        },
        [this](const std::uint8_t* code, std::size_t n) { Write(code, static_cast<std::uint32_t>(n)); });
}

bool Stream::LzDecodeFrom(Stream& source, std::uint32_t n) {
    const std::vector<std::uint8_t> coded = TakeBytes(source, n);
    std::vector<std::uint8_t> out;
    const LzResult result = LzDecode(coded.data(), coded.size(), out, kMaxExpandedBytes);
    return AppendBytes(*this, out) && result == LzResult::kOk;
}

std::uint32_t Stream::Crc32(std::uint32_t n) { return StreamCrc32(*this, n); }

// ---- capped expansion of a compressed network payload ----

ExpandCheck ExpandMessageBlock(MemoryStream& source, MemoryStream& target, std::uint32_t maxBytes) {
    target.Seek(0, 0);
    target.Truncate();
    std::vector<std::uint8_t> out;
    std::size_t consumed = 0;
    const ExpandResult result =
        ExpandBytes(source.Cursor(), source.Remaining(), out, &consumed, static_cast<std::size_t>(maxBytes));
    if (result == ExpandResult::kTooLarge) return ExpandCheck::kTooLarge;
    if (result != ExpandResult::kOk) return ExpandCheck::kDamaged;
    if (!out.empty() && target.Write(out.data(), static_cast<std::uint32_t>(out.size())) != out.size()) {
        target.Seek(0, 0);
        target.Truncate();
        return ExpandCheck::kTooLarge;
    }
    source.Seek(static_cast<std::int32_t>(consumed), 1);
    target.Seek(0, 0);
    return ExpandCheck::kOk;
}
