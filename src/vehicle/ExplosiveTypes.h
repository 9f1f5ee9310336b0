#pragma once
// The explosive types: hand grenades, smoke and special charges and the
// demolition charges that soldiers throw or place and vehicles carry. Row 0
// is empty. A saved battle names a row by its stored id; the events of
// charges in flight name it by its row.
#include <cstdint>

struct ExplosiveType {
    std::int32_t index;
    std::int32_t storedId;
    // 0 fragmentation grenade, 1 smoke and special charges, 2 to 4
    // demolition charges.
    std::int32_t category;
    float weightKg;
    float fillerKg;
    // Metres at 45 degrees; 1 for charges that are placed.
    float throwRange;
    // Milliseconds; 0 for charges set off otherwise.
    std::int32_t fuseMs;
    // A row of kExplosiveModelNames.
    std::int32_t model;
    // The drift kind of the smoke screen a charge other than a
    // fragmentation grenade lays when it goes off (SmokeEffect): 2 for the
    // smoke and special charges, 4 for the demolition charges, 0 for the
    // grenades (which explode instead).
    std::int32_t driftKind;

    // The throw range from the thrower's posture: 0.8 of it kneeling
    // (posture 1), 0.6 lying (2), as stored otherwise.
    float ThrowRange(std::int32_t posture) const {
        return posture == 1 ? throwRange * 0.8f : posture == 2 ? throwRange * 0.6f : throwRange;
    }
};

inline constexpr std::int32_t kExplosiveTypeCount = 18;
extern const ExplosiveType kExplosiveTypes[kExplosiveTypeCount];

inline constexpr std::int32_t kExplosiveModelCount = 3;
extern const char* const kExplosiveModelNames[kExplosiveModelCount];

// The row is one of the table's.
inline bool IsExplosiveType(std::int32_t row) { return row >= 0 && row < kExplosiveTypeCount; }
// The model name of a row of the table ("" for none).
const char* ExplosiveModelName(std::int32_t row);
// The row with the stored id; row 1 when no row has it.
std::int32_t ExplosiveTypeIndexFromId(std::int32_t storedId);
// The stored id of a row; 0 outside the table.
std::int32_t ExplosiveTypeStoredId(std::int32_t row);
