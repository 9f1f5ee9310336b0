#pragma once
// The mortar types, one row each of kMortarTypes (row 0 empty). A mortar
// names its own model. Saved battles name a row by its stored id.
#include <cstdint>

#include "vehicle/GunTypes.h"

struct MortarType {
    std::int32_t index = 0;
    std::int32_t storedId = 0;
    std::int32_t nameLine = 0;
    // 1 to 3: how its rounds spread.
    std::int32_t dispersionKind = 0;
    std::int32_t crewSpotCount = 0;
    // Row of kCrewSpotSets.
    std::int32_t crewSpotSet = 0;
    std::int32_t sustainedRate = 0;
    // Each entry's value is the round's greatest range in metres.
    WeaponAmmoEntry ammo[kWeaponAmmoEntries] = {};
    float maxElevation = 0.0f;
    float traverseHalfArc = 0.0f;
    float weightKg = 0.0f;
    std::int32_t fireCue = 0;
    std::int32_t requiredKinds[2] = {0, 0};
    std::int32_t readyComparison = 0;
    std::int32_t readyKind = 0;
    std::int32_t handlingClass = 0;
    std::uint8_t modelFlag = 0;
    const char* modelName = "";
};

inline constexpr std::int32_t kMortarTypeCount = 3;
extern const MortarType kMortarTypes[kMortarTypeCount];

inline bool IsMortarTypeRow(std::int32_t row) { return row >= 0 && row < kMortarTypeCount; }
// The row with the stored id; row 1 when no row has it.
std::int32_t MortarTypeIndexFromId(std::int32_t storedId);
// The stored id of a row; 0 outside the table.
std::int32_t MortarTypeStoredId(std::int32_t row);
