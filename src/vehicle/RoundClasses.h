#pragma once
// The round classes of guided and self-propelled rounds (kRoundClasses, 15
// rows; row 0 an ordinary round), the effect rows their effect class selects
// (kRoundClassEffects, 6 rows) and the models of the rounds that have one
// (kProjectileModels, 22 rows). An ammunition row names its round class and
// its model by row; every row of the three tables is as the ammunition notes
// give it.
#include <array>
#include <cstdint>

struct RoundClass {
    std::int32_t index = 0;
    // Row of kRoundClassEffects.
    std::int32_t effectClass = 0;
    std::int32_t column2 = 0;
    // Ms after launch in which gravity does not act on the round.
    std::int32_t gravityFreeMs = 0;
    // m/s.
    float flightSpeed = 0.0f;
    // Metres (100 in row 10, else 0).
    float minimumRange = 0.0f;
    // The flight and guidance parameters the projectile's flight and
    // guidance read, by column number.
    std::int32_t column6 = 0;
    std::int32_t column7 = 0;
    std::int32_t column8 = 0;
    std::int32_t column9 = 0;
    float column10 = 0.0f;
    float column11 = 0.0f;
    std::int32_t column12 = 0;
    std::int32_t column13 = 0;
    std::int32_t column14 = 0;
    std::int32_t column15 = 0;
    std::int32_t column16 = 0;
    std::int32_t column17 = 0;
    std::int32_t column18 = 0;
    std::int32_t column19 = 0;
    std::int32_t column20 = 0;
    float column21 = 0.0f;
    std::int32_t column22 = 0;
    float column23 = 0.0f;
    float column24 = 0.0f;
};
inline constexpr std::int32_t kRoundClassCount = 15;
extern const std::array<RoundClass, kRoundClassCount> kRoundClasses;

// Flag bytes 4 to 11 of an effect row, by their byte number.
struct RoundClassEffect {
    std::int32_t index = 0;
    std::uint8_t flags[8] = {};
    float value1 = 0.0f;
    float value2 = 0.0f;
    std::int32_t value3 = 0;
    float value4 = 0.0f;

    // Byte 4: the label's second set of masks, and the weapon counts as
    // firing "special" rounds.
    bool Special() const { return flags[0] != 0; }
    // The flag byte by its byte number (4 to 11); false for another number.
    bool Flag(int byte) const { return byte >= 4 && byte <= 11 && flags[byte - 4] != 0; }
};
inline constexpr std::int32_t kRoundClassEffectCount = 6;
extern const std::array<RoundClassEffect, kRoundClassEffectCount> kRoundClassEffects;

// A round's model: shown on its weapon while loaded when the flag is set.
struct ProjectileModel {
    std::uint8_t shownLoaded = 0;
    const char* name = "";
};
inline constexpr std::int32_t kProjectileModelCount = 22;
extern const std::array<ProjectileModel, kProjectileModelCount> kProjectileModels;

// The rows' entries; row 0 for a row outside the table.
const RoundClass& RoundClassAt(std::int32_t row);
const RoundClassEffect& RoundClassEffectAt(std::int32_t row);
const ProjectileModel& ProjectileModelAt(std::int32_t row);
// The effect row of an ammunition row's round class (row 0's for a row
// outside the ammunition table).
const RoundClassEffect& EffectOfAmmo(std::int32_t ammoRow);
