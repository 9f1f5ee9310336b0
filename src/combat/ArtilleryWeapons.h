#pragma once
// The weapons of the off-map batteries: rows 0 to 17 (the empty rows all
// zero), each with its names, the skill directing it takes, its class of
// fall and dispersion, its rates of fire and the ammunition one tube
// carries. A saved battery names its weapon by the row's stored id.
#include <array>
#include <cstdint>

constexpr int kArtilleryWeaponCount = 18;
constexpr int kArtilleryLoadEntries = 5;

struct ArtilleryLoadEntry {
    std::int32_t ammoRow = 0;  // row of the ammunition types
    std::int16_t roundsPerTube = 0;
};

struct ArtilleryWeaponInfo {
    std::int32_t index = 0;
    std::int32_t storedId = 0;
    // Lines of the "name" string-table key (variant 0: none).
    std::int32_t modelName = 0;
    std::int32_t variantName = 0;
    std::int32_t kindName = 0;
    std::int32_t directionDifficulty = 0;
    std::int32_t artilleryClass = 0;  // row of the artillery classes
    std::int32_t supportClass = 0;
    float burstMinutes = 0.0f;  // how long the burst rate lasts from cold barrels
    float burstRate = 0.0f;  // rounds per minute per tube
    float sustainedRate = 0.0f;
    std::int32_t roundsPerSalvo = 0;
    std::int32_t salvoSpacing = 0;  // ms between the rounds of a salvo
    ArtilleryLoadEntry load[kArtilleryLoadEntries] = {};
    const char* model = "";  // the silhouette's base name
};

extern const std::array<ArtilleryWeaponInfo, kArtilleryWeaponCount> kArtilleryWeapons;

// The filled row whose stored id is `id`; row 1 when none holds it.
std::int32_t FindArtilleryWeaponRow(std::int32_t id);
// The stored id of a row; 0 for a row outside the table.
std::int32_t ArtilleryWeaponId(std::int32_t row);
