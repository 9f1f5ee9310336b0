/*
 * One routine reads for both entry points, which differ only in the bounds check, and the writer
 * puts out the same layout in the set's sorted order.
 */
#include "map/IntPairSet.h"

#include <utility>

#include "platform/Stream.h"

namespace {

bool ReadPairs(Stream& stream, bool bounded, std::int32_t width, std::int32_t height, IntPairSet& out) {
    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return false;
    // Widened to 64 bits, since in 32 bits a count of 0x20000000 times 8 would wrap to 0 and pass.
    if (static_cast<std::uint64_t>(count) * 8u > stream.Remaining()) return false;
    // Filled apart from out, so a failure halfway leaves the caller's set as it was. Repeated
    // pairs collapse into one.
    IntPairSet read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t x = 0, y = 0;
        if (!stream.ReadI32(x) || !stream.ReadI32(y)) return false;
        if (bounded && (x < 0 || y < 0 || x >= width || y >= height)) return false;
        read.emplace(x, y);
    }
    out = std::move(read);
    return true;
}

}  // namespace

bool ReadIntPairSet(Stream& stream, std::int32_t width, std::int32_t height, IntPairSet& out) {
    return ReadPairs(stream, true, width, height, out);
}

bool ReadAnyIntPairSet(Stream& stream, IntPairSet& out) { return ReadPairs(stream, false, 0, 0, out); }

void WriteIntPairSet(Stream& stream, const IntPairSet& pairs) {
    stream.WriteU32(static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [x, y] : pairs) {
        stream.WriteI32(x);
        stream.WriteI32(y);
    }
}

void MergeIntPairSet(IntPairSet& into, const IntPairSet& from) { into.insert(from.begin(), from.end()); }
