#pragma once
// The aircraft loadouts: rows 1 to 55 (row 0 empty), each an aircraft type
// with the weapons it carries and the support class it flies as. A force
// tree's aircraft and a saved aircraft name their loadout by its stored id,
// unrelated to the row.
#include <array>
#include <cstdint>

constexpr int kAircraftLoadoutCount = 56;
constexpr int kAircraftLoadoutWeapons = 5;

struct AircraftLoadoutWeapon {
    std::int32_t airWeapon = 0;  // row of the air weapons (0 none)
    std::int16_t count = 0;
};

struct AircraftLoadout {
    std::int32_t index = 0;
    std::int32_t storedId = 0;
    std::int32_t aircraftType = 0;  // row of the aircraft types
    std::int32_t supportClass = 0;
    AircraftLoadoutWeapon weapons[kAircraftLoadoutWeapons] = {};
};

extern const std::array<AircraftLoadout, kAircraftLoadoutCount> kAircraftLoadouts;

// The first row whose stored id is `id`; row 1 when no row holds it.
std::int32_t FindAircraftLoadoutRow(std::int32_t id);
// The stored id of a row; 0 for a row outside the table.
std::int32_t AircraftLoadoutId(std::int32_t row);
