#pragma once
// The carried gear a soldier's loadout gives him beside his items: four
// flags, and a 3-bit value with five flags and a count of generic grenades.
// Their weights add to his load; a unit counts them with its equipment.
//
// Stored forms inside the soldier's record: the flags as one bit group of
// one byte (most significant bit first, four bits then zeros); the gear as
// one byte (five flags, then the 3-bit value) and a byte of the count.
#include <array>
#include <cstdint>

class Stream;

struct SoldierGearFlags {
    std::array<bool, 4> flags{};

    // Kilograms: each flag set adds its piece's weight.
    float Weight() const;

    void Write(Stream& stream) const;
    bool Read(Stream& stream);
    bool operator==(const SoldierGearFlags&) const = default;
};

struct SoldierGear {
    std::int32_t value = 0;  // 0 to 7
    std::array<bool, 5> flags{};
    std::int32_t genericGrenades = 0;  // 0 to 255 in files

    // Kilograms: each flag set adds its piece's weight, each generic
    // grenade two pounds; the value weighs nothing.
    float Weight() const;

    void Write(Stream& stream) const;
    bool Read(Stream& stream);
    bool operator==(const SoldierGear&) const = default;
};
