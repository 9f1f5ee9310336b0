/*
 * Answers where an element stands and who leads it by trying its class conversions in turn, so
 * callers need not know the concrete class.
 */
#include "battle/ForceElement.h"

#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "map/BattleMap.h"
#include "platform/Vector3.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

bool ForceElement::GetPosition(Vector3& out) {
    // A unit's own answer is final, even when it is false.
    if (Unit* unit = AsUnit()) return unit->GetPosition(out, false);
    if (Vehicle* vehicle = AsVehicle()) {
        out = vehicle->position;
        return true;
    }
    if (Minefield* minefield = AsMinefield()) {
        out = minefield->position;
        return true;
    }
    if (Ied* ied = AsIed()) {
        out = ied->position;
        return true;
    }
    return false;
}

Soldier* ForceElement::GetLeadSoldier() {
    if (Unit* unit = AsUnit()) return unit->GetSoldierLeader();
    if (Vehicle* vehicle = AsVehicle()) {
        // The commanding unit may itself have no leader, so the result can still be null.
        return vehicle->commandingUnit != nullptr ? vehicle->commandingUnit->GetSoldierLeader() : nullptr;
    }
    return nullptr;
}

MapLocation* ForceElement::GetLocation() {
    Vector3 position;
    // The point is used only after GetPosition succeeds, as a failure leaves it unset.
    if (gBattleMap == nullptr || !GetPosition(position)) return nullptr;
    return gBattleMap->LocationAt(position);
}
