#include "unit/EditorLocation.h"

#include <cmath>

#include "platform/Stream.h"

void EditorLocation::Write(Stream& stream) const {
    stream.WriteBits(static_cast<std::uint32_t>(kind), 2);
    stream.WriteBits(hidden ? 1u : 0u, 1);
    stream.WriteBits(deployed ? 1u : 0u, 1);
    stream.WriteBits(0, 4);
    stream.FlushBits();
    stream.WriteFloat(facing);
    stream.WriteFloat(x);
    stream.WriteFloat(y);
    stream.WriteI32(storey);
}

bool EditorLocation::Read(Stream& stream) {
    if (!stream.LoadBits(1)) return false;
    EditorLocation read = *this;
    read.kind = static_cast<std::int32_t>(stream.ReadBits(2));
    read.hidden = stream.ReadBits(1) != 0;
    read.deployed = stream.ReadBits(1) != 0;
    if (!stream.ReadFloat(read.facing) || !stream.ReadFloat(read.x) || !stream.ReadFloat(read.y) ||
        !stream.ReadI32(read.storey)) {
        return false;
    }
    if (!std::isfinite(read.facing) || !std::isfinite(read.x) || !std::isfinite(read.y)) return false;
    *this = read;
    return true;
}

void EditorLocation::WriteWithSlot(Stream& stream) const {
    stream.WriteU8(slot);
    Write(stream);
}

bool EditorLocation::ReadWithSlot(Stream& stream) {
    std::uint8_t role = 0;
    if (!stream.ReadU8(role)) return false;
    EditorLocation read = *this;
    if (!read.Read(stream)) return false;
    read.slot = role;
    *this = read;
    return true;
}
