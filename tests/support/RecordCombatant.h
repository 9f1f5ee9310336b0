#pragma once
// A combatant of any kind that answers fixed values: for the tests, seeds
// and fuzz targets of the combatant's record, which need no soldier,
// vehicle or mount around it.
#include <cstdint>

#include "battle/Combatant.h"

struct RecordCombatant : Combatant {
    explicit RecordCombatant(Kind kind = kSoldierKind) : Combatant(kind) {}
    std::int32_t CombatantId() const override { return 1; }
    std::int32_t Side() const override { return 0; }
    Vector3 Position() const override { return {}; }
    bool IsMoving(bool /*flag*/) const override { return false; }
    MapLocation* GetLocation() override { return nullptr; }
    float SpottingSignatureScaled(float fraction) override { return fraction; }
    std::int32_t GetExposureClass() const override { return 0; }
    bool IsAlive() const override { return true; }
    Unit* GetUnit() override { return nullptr; }
};
