/*
 * Sums the kilograms of a soldier's flagged gear and moves that gear to and from a bit stream.
 * Each Write flushes its bits so that what follows starts on a fresh byte, and the matching Read
 * takes the fields in the same order. Both Reads return false when the stream runs short.
 */
#include "soldier/SoldierGear.h"

#include "platform/Stream.h"

namespace {

// Kilograms of the pieces each flag stands for.
constexpr float kFlagWeights[4] = {5.8967009f, 0.29937097f, 4.535924f, 0.40823314f};
// Indexed like flags, whose order is also the stored bit order, so the three must change together.
constexpr float kGearWeights[5] = {1.4514956f, 0.22679619f, 6.8038859f, 0.45359239f, 15.875733f};
constexpr float kGenericGrenadeWeight = 0.45359239f * 2.0f;

}  // namespace

float SoldierGearFlags::Weight() const {
    float kg = 0.0f;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) kg += kFlagWeights[i];
    }
    return kg;
}

float SoldierGear::Weight() const {
    float kg = 0.0f;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (flags[i]) kg += kGearWeights[i];
    }
    return kg + kGenericGrenadeWeight * static_cast<float>(genericGrenades);
}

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
    // The mask keeps the low three bits: a value of 9 is stored as 1.
    stream.WriteBits(static_cast<std::uint32_t>(value) & 7u, 3);
    stream.FlushBits();
    stream.WriteU8(static_cast<std::uint8_t>(genericGrenades));
}

bool SoldierGear::Read(Stream& stream) {
    if (!stream.LoadBits(1)) return false;
    // Filled aside and copied at the end, so a failure at the count byte leaves this gear
    // unchanged.
    SoldierGear read;
    for (bool& flag : read.flags) flag = stream.ReadBits(1) != 0;
    read.value = static_cast<std::int32_t>(stream.ReadBits(3));
    std::uint8_t count = 0;
    if (!stream.ReadU8(count)) return false;
    read.genericGrenades = count;
    *this = read;
    return true;
}
