#pragma once
// What a team hands each soldier it makes: the spawn parameters its force
// gives all its men, and the per-slot override a scenario may set for one
// of them (a named man, his wounds and fatigue, his own kit).
#include <cstdint>
#include <string>
#include <vector>

#include "battle/UnitIdentity.h"
#include "vehicle/AmmoStock.h"

struct SoldierSpawnParams {
    UnitIdentity identity;
    std::int32_t experience = 2;  // 0 to 5
    std::int32_t motivation = 2;  // 0 to 5
    std::int32_t fitness = 1;     // 0 to 2
    // The leader's leadership; his men roll theirs from it.
    std::int32_t leadership = 0;
    // Row of kSupplyLevelFactors (0 to 4) and the force's unit system, which
    // weighs weapon-set choices.
    std::int32_t supply = 4;
    std::int32_t equipmentQuality = 2;
    // The Combatant part's level A (3 bits).
    std::int32_t combatantLevel = 0;
    // The battle's month (1 to 12), which picks winter models.
    std::int32_t month = 4;
};

// A scenario's own kit for one man, issued instead of his kind's.
struct SoldierOverrideKit {
    struct WeaponEntry {
        // 2 or 3 a gun, 4 or 5 a launcher, 6 or 7 a mortar; else none.
        std::int32_t kind = 0;
        std::int32_t type = 0;
    };
    WeaponEntry weapons[2];
    std::vector<std::int32_t> explosives;  // explosive types, one item each
    std::vector<std::int32_t> equipment;   // equipment kinds, one item each
    std::int32_t gearValue = 0;
    bool gearFlags[5] = {};
    std::int32_t gearCount = 0;
    AmmoStock ammunition;
};

struct SoldierSlotOverride {
    // Receives the made soldier's id (0 for none).
    std::int32_t id = 0;
    bool customName = false;
    std::string name;
    std::int32_t leadership = 0;
    std::int32_t appearance = 0;
    bool setsWoundLevel = false;
    std::int32_t woundLevel = 0;
    bool setsFatigue = false;
    std::int32_t fatigue = 0;
    bool ownKit = false;
    SoldierOverrideKit kit;
};
