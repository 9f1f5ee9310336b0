/*
 * Stores a motion command in a stream and reads it back. The type byte comes first and decides
 * which fields follow and in what width; a point closes the types that use one. Write and Read
 * must keep the same order and widths, since nothing in the stream marks a field or its length.
 * Fields a type does not store come back with their defaults.
 */
#include "soldier/SoldierMotionCommand.h"

#include <bit>
#include <cmath>

#include "platform/Stream.h"

namespace {

// The byte is signed: -1 survives the trip, but a written 200 comes back as -56.
bool ReadByte(Stream& stream, std::int32_t& value) {
    std::int8_t b = 0;
    if (!stream.ReadI8(b)) return false;
    value = b;
    return true;
}

bool UsesPoint(std::int32_t type) { return type == 0 || type == 3 || type == 4; }

}  // namespace

// The bits are kept, not the number converted: 1.0f is 1065353216 as an integer. This lets one
// integer field hold an angle or a factor.
float SoldierMotionCommand::AsFloat(std::int32_t bits) { return std::bit_cast<float>(bits); }
std::int32_t SoldierMotionCommand::FloatBits(float value) { return std::bit_cast<std::int32_t>(value); }

void SoldierMotionCommand::Write(Stream& stream) const {
    stream.WriteU8(static_cast<std::uint8_t>(type));
    switch (type) {
        case 0:
            stream.WriteU8(static_cast<std::uint8_t>((flagA ? 0x80 : 0) | (flagB ? 0x40 : 0)));
            stream.WriteI32(first);
            stream.WriteI8(static_cast<std::int8_t>(second));
            // The third field is stored only under flagB, so Read has to decode the flags before
            // it knows whether to expect this byte.
            if (flagB) stream.WriteI8(static_cast<std::int8_t>(third));
            break;
        case 1:
        case 6:
        case 7:
        case 8:
            stream.WriteI8(static_cast<std::int8_t>(first));
            stream.WriteI8(static_cast<std::int8_t>(posture));
            stream.WriteI32(second);
            break;
        case 2:
        case 5:
            stream.WriteI8(static_cast<std::int8_t>(first));
            break;
        case 3:
            stream.WriteI8(static_cast<std::int8_t>(first));
            stream.WriteI32(second);
            stream.WriteI32(third);
            break;
        case 4:
            // Flag and posture share a byte: flagA with posture 2 gives 0x82. Posture has seven
            // bits here and comes back as 0 to 127, without a sign.
            stream.WriteU8(static_cast<std::uint8_t>((flagA ? 0x80 : 0) | (posture & 0x7f)));
            stream.WriteI32(value);
            stream.WriteI8(static_cast<std::int8_t>(flagA ? third : first));
            break;
        default:
            break;
    }
    if (UsesPoint(type)) point.Write(stream);
}

bool SoldierMotionCommand::Read(Stream& stream) {
    // Filled apart from the object, so a failed read leaves the old command whole, although the
    // stream has moved on.
    SoldierMotionCommand read;
    std::uint8_t storedType = 0;
    if (!stream.ReadU8(storedType)) return false;
    read.type = static_cast<std::int8_t>(storedType);
    bool ok = true;
    std::uint8_t bits = 0;
    switch (read.type) {
        case 0:
            ok = stream.ReadU8(bits) && stream.ReadI32(read.first) && ReadByte(stream, read.second);
            read.flagA = (bits & 0x80) != 0;
            read.flagB = (bits & 0x40) != 0;
            if (ok && read.flagB) ok = ReadByte(stream, read.third);
            break;
        case 1:
        case 6:
        case 7:
        case 8:
            ok = ReadByte(stream, read.first) && ReadByte(stream, read.posture) && stream.ReadI32(read.second);
            break;
        case 2:
        case 5:
            ok = ReadByte(stream, read.first);
            break;
        case 3:
            ok = ReadByte(stream, read.first) && stream.ReadI32(read.second) && stream.ReadI32(read.third);
            break;
        case 4: {
            std::int32_t alternative = 0;
            ok = stream.ReadU8(bits) && stream.ReadI32(read.value) && ReadByte(stream, alternative);
            read.flagA = (bits & 0x80) != 0;
            read.posture = bits & 0x7f;
            (read.flagA ? read.third : read.first) = alternative;
            break;
        }
        // An unknown type has no fields and is accepted; ExecuteMotionCommand does nothing for it.
        default:
            break;
    }
    if (!ok) return false;
    if (UsesPoint(read.type)) {
        Vector3& p = read.point;
        if (!stream.ReadFloat(p.x) || !stream.ReadFloat(p.y) || !stream.ReadFloat(p.z)) return false;
        // An infinite or not-a-number coordinate rejects the whole command, while angles and
        // factors pass as raw bits and are checked when the command is carried out.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    *this = read;
    return true;
}
