/*
 * Reads and writes prop placement records, singly or as a counted list; both readers fill
 * temporaries first, so a failed read leaves the target unchanged.
 */
#include "map/FlavorPlacement.h"

#include "platform/Stream.h"

bool FlavorPlacement::Read(Stream& stream) {
    FlavorPlacement p;
    if (!stream.ReadU8(p.flag) || !stream.ReadU8(p.rotation) || !stream.ReadU8(p.kind) ||
        !stream.ReadU8(p.variant) || !stream.ReadI16(p.x) || !stream.ReadI16(p.y)) {
        return false;
    }
    // The assignment below also resets object to null, as p never had one.
    p.flag = p.flag != 0 ? 1 : 0;
    *this = p;
    return true;
}

void FlavorPlacement::Write(Stream& stream) const {
    stream.WriteU8(flag);
    stream.WriteU8(rotation);
    stream.WriteU8(kind);
    stream.WriteU8(variant);
    stream.WriteI16(x);
    stream.WriteI16(y);
}

bool ReadFlavorPlacements(Stream& stream, std::vector<FlavorPlacement>& out) {
    std::uint32_t count = 0;
    // The product is taken in 64 bits, where a huge count cannot wrap to a small size and slip
    // past the check into the allocation.
    if (!stream.ReadU32(count) || std::uint64_t(count) * FlavorPlacement::kRecordBytes > stream.Remaining()) {
        return false;
    }
    std::vector<FlavorPlacement> list(count);
    for (FlavorPlacement& p : list) {
        if (!p.Read(stream)) return false;
    }
    out = std::move(list);
    return true;
}

void WriteFlavorPlacements(Stream& stream, const std::vector<FlavorPlacement>& list) {
    stream.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const FlavorPlacement& p : list) p.Write(stream);
}
