/*
 * Stores a ground decal to a stream and reads it back, and answers for its display window and its
 * numbers. Write and Read must keep the same field order, and Write emits just the newer layout,
 * with the two times and without the extra byte. Read judges completeness alone, so Finite has to
 * be asked separately before the planes are used.
 */
#include "map/DecalRecord.h"

#include <cmath>

#include "platform/Stream.h"

bool DecalRecord::Finite() const {
    const DecalRecord& r = *this;
    const float loose[] = {r.uMin, r.vMin, r.uMax, r.vMax, r.box.sides[0], r.box.sides[1], r.box.sides[2],
                           r.bounds.xmin, r.bounds.xmax, r.bounds.ymin, r.bounds.ymax, r.bounds.zmin,
                           r.bounds.zmax};
    for (float v : loose) {
        if (!std::isfinite(v)) return false;
    }
    for (const Plane& face : r.box.faces) {
        if (!std::isfinite(face.d) || !std::isfinite(face.normal.x) || !std::isfinite(face.normal.y) ||
            !std::isfinite(face.normal.z)) {
            return false;
        }
    }
    return true;
}

bool DecalRecord::ShownAt(std::uint32_t now) const {
    // Created at 1000 and superseded at 5000, it shows from 1000 to 4999; a negative time counts
    // as a very large one.
    if (now < static_cast<std::uint32_t>(createdAt)) return false;
    return supersededAt == 0 || now < static_cast<std::uint32_t>(supersededAt);
}

void DecalRecord::Write(Stream& stream) const {
    stream.WriteU8(static_cast<std::uint8_t>(textureKind));
    stream.WriteU8(priority);
    stream.WriteFloat(uMin);
    stream.WriteFloat(vMin);
    stream.WriteFloat(uMax);
    stream.WriteFloat(vMax);
    stream.WriteString(texture);
    box.WritePlanes(stream);
    for (float side : box.sides) stream.WriteFloat(side);
    bounds.Write(stream);
    stream.WriteI32(createdAt);
    stream.WriteI32(supersededAt);
}

bool DecalRecord::Read(Stream& stream, std::int32_t version) {
    DecalRecord r;
    std::uint8_t kind = 0;
    bool whole = stream.ReadU8(kind) && stream.ReadU8(r.priority);
    if (whole && version <= kLastUntimedVersion) {
        std::uint8_t dropped = 0;
        whole = stream.ReadU8(dropped);
    }
    whole = whole && stream.ReadFloat(r.uMin) && stream.ReadFloat(r.vMin) && stream.ReadFloat(r.uMax) &&
            stream.ReadFloat(r.vMax) && stream.ReadString(r.texture) && r.box.ReadPlanes(stream);
    // Once whole is false the && stops further reads, so the loop runs out without touching the
    // stream.
    for (float& side : r.box.sides) whole = whole && stream.ReadFloat(side);
    whole = whole && r.bounds.Read(stream);
    if (whole && version > kLastUntimedVersion) {
        whole = stream.ReadI32(r.createdAt) && stream.ReadI32(r.supersededAt);
    }
    if (!whole) return false;
    r.textureKind = kind;
    *this = std::move(r);
    return true;
}

std::uint32_t DecalRecord::SmallestStoredSize(std::int32_t version) {
    // Two bytes, the rectangle, the name's length, 24 plane floats, three
    // sides, six bounds; the extra byte or the two times.
    const std::uint32_t common = 2 + 4 * 4 + 2 + 24 * 4 + 3 * 4 + 6 * 4;
    // common is 152, so the result is 153 up to version 30 and 160 after it.
    return version <= kLastUntimedVersion ? common + 1 : common + 2 * 4;
}
