#pragma once
// The weapons' model names with the handling class and the mount kind that
// go with each model, and the crew spot sets that place a crew-served
// weapon's crew around it.
#include <cstdint>

struct WeaponModelRow {
    const char* name = "";
    // 0 to 6: how the weapon is held.
    std::int32_t handlingClass = 0;
    // 0 none, 1 machine-gun tripod, 2 missile tripod, 3 launcher post, 4
    // towed carriage: how a crew-served mount is posed.
    std::int32_t mountKind = 0;
    std::int32_t nextIndex = 0;
};
inline constexpr std::int32_t kWeaponModelCount = 78;
extern const WeaponModelRow kWeaponModelNames[kWeaponModelCount];

// The model row's entry; row 0 (no model) for a row outside the table.
const WeaponModelRow& WeaponModelOf(std::int32_t row);

// One crew member's place at a weapon: at the weapon's local point
// (forward, -lateral, 0), facing the weapon's heading plus the facing.
struct CrewSpot {
    // 0 ends the set; 2 the gunner, 1 and 3 the other crew.
    std::int32_t kind = 0;
    float zero = 0.0f;
    float lateral = 0.0f;
    float forward = 0.0f;
    float facingDegrees = 0.0f;
};
struct CrewSpotSet {
    std::int32_t index = 0;
    CrewSpot spots[5] = {};
};
inline constexpr std::int32_t kCrewSpotSetCount = 8;
extern const CrewSpotSet kCrewSpotSets[kCrewSpotSetCount];
// The leading spots of the set with a kind (0 for a set outside the table).
std::int32_t CrewSpotCountOf(std::int32_t set);
