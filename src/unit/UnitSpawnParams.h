#pragma once
// What a force hands a unit it makes: the identity and attributes its
// soldiers are made with (side, nation, service, reinforcement and computer
// group among them) and the unit's custom name.
//
// Per-slot spawn entries (a named man, his own kit, a slot left empty) are
// kept by campaigns only; a battle's force has none, so SlotEntry answers
// none.
#include <cstdint>
#include <string>

#include "soldier/SoldierSpawn.h"

struct UnitSpawnParams {
    SoldierSpawnParams soldiers;
    std::string customName;

    // The entry for one man of a team (its number within its squad, his
    // slot), or null.
    SoldierSlotOverride* SlotEntry(std::int32_t /*teamNumber*/, std::int32_t /*slot*/) const { return nullptr; }
};
