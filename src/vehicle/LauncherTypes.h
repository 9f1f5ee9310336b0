#pragma once
// The launcher types: rocket launchers, disposable tubes, guided missile
// launchers and the recoilless gun, one row each of kLauncherTypes (rows 0,
// 5 and 12 to 14 are empty). Saved battles name a row by its stored id.
//
// The rows hold the columns the weapons read; the figures of the rows not
// named in the type notes are the project's own game data
// (vehicle/LauncherTypes.cpp says which).
#include <cstdint>

#include "vehicle/GunTypes.h"

struct LauncherType {
    std::int32_t index = 0;
    std::int32_t storedId = 0;
    std::int32_t armyFamily = 0;
    std::int32_t nameLine = 0;
    // The second name line (0 for none) and the information line.
    std::int32_t secondNameLine = 0;
    std::int32_t infoLine = 0;
    float minRange = 0.0f;
    float maxRange = 0.0f;
    float weightKg = 0.0f;
    // Sustained rounds per minute (at least 2; 0 means 5).
    std::int32_t reloadClass = 0;
    // 0 for a single-shot disposable tube.
    std::uint8_t reusable = 0;
    std::int32_t ratingClass = 0;
    // Against troops in the open: 0 full, 1 halved, 2 only vehicles, 3 none.
    std::int32_t openGroundUse = 0;
    std::int32_t viewDevice = 47;
    float dispersionBase = 0.0f;
    float dispersionSlope = 0.0f;
    std::int32_t fireCue = 0;
    float aimTimeFactor = 1.0f;
    std::uint8_t readyInVehicle = 0;
    std::uint8_t firesFromAnySituation = 0;
    WeaponAmmoEntry ammo[kWeaponAmmoEntries] = {};
    std::int32_t tallyIndex = 0;
    // Row of kWeaponModelNames.
    std::int32_t model = 0;
    std::uint8_t crewServed = 0;
    std::int32_t requiredKinds[2] = {0, 0};
    std::int32_t idleReadyKind = 3;
    std::int32_t readyAssembled = 0;
    std::int32_t crewSpotSet = 0;
    // Seconds to set up (the missile launchers).
    std::int32_t setupSeconds = 0;
};

inline constexpr std::int32_t kLauncherTypeCount = 22;
extern const LauncherType kLauncherTypes[kLauncherTypeCount];

inline bool IsLauncherTypeRow(std::int32_t row) { return row >= 0 && row < kLauncherTypeCount; }
// The row with the stored id; row 1 when no row has it.
std::int32_t LauncherTypeIndexFromId(std::int32_t storedId);
// The stored id of a row; 0 outside the table.
std::int32_t LauncherTypeStoredId(std::int32_t row);
