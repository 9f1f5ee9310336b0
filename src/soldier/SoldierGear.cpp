#include "soldier/SoldierGear.h"

#include "platform/Stream.h"

void SoldierGearFlags::Write(Stream& stream) const {
    for (const bool flag : flags) stream.WriteBits(flag ? 1u : 0u, 1);
    stream.FlushBits();
}

bool SoldierGearFlags::Read(Stream& stream) {
    if (!stream.LoadBits(1)) return false;
    for (bool& flag : flags) flag = stream.ReadBits(1) != 0;
    return true;
}

void SoldierGear::Write(Stream& stream) const {
    for (const bool flag : flags) stream.WriteBits(flag ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(value) & 7u, 3);
    stream.FlushBits();
    stream.WriteU8(static_cast<std::uint8_t>(genericGrenades));
}

bool SoldierGear::Read(Stream& stream) {
    if (!stream.LoadBits(1)) return false;
    SoldierGear read;
    for (bool& flag : read.flags) flag = stream.ReadBits(1) != 0;
    read.value = static_cast<std::int32_t>(stream.ReadBits(3));
    std::uint8_t count = 0;
    if (!stream.ReadU8(count)) return false;
    read.genericGrenades = count;
    *this = read;
    return true;
}
