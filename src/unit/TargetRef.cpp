#include "unit/TargetRef.h"

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"

TargetRef TargetRef::ForCombatant(const Combatant* combatant, std::int32_t kind) {
    TargetRef ref;
    ref.kind = kind;
    ref.object = combatant;
    return ref;
}

const MapLocation* TargetRef::LocationOf(const Combatant* combatant) {
    if (combatant == nullptr || gBattle == nullptr || gBattle->map == nullptr) return nullptr;
    return gBattle->map->LocationAt(combatant->Position());
}

namespace {

bool NamesLocationOf(const TargetRef& location, const MapLocation* of) {
    return location.kind == TargetRef::kLocation && of != nullptr &&
           static_cast<std::int64_t>(of->index) == location.locationIndex;
}

const Soldier* SoldierOf(const TargetRef& ref) {
    if (ref.kind != TargetRef::kSoldier || ref.object == nullptr) return nullptr;
    if (ref.object->CombatantKind() != Combatant::kSoldierKind) return nullptr;
    return static_cast<const Soldier*>(ref.object);
}

}  // namespace

bool TargetRef::Matches(const TargetRef& other) const {
    if (kind == kLocation && other.kind != kLocation) return other.Matches(*this);
    switch (kind) {
        case kUnit:
            if (unit == nullptr) return false;
            if (other.kind == kUnit) return other.unit == unit;
            if (other.kind == kSoldier) {
                const Soldier* soldier = SoldierOf(other);
                return soldier != nullptr && unit->HasSoldier(soldier);
            }
            return NamesLocationOf(other, unit->GetMajorityLocation());
        case kSoldier: {
            if (other.kind == kSoldier) return other.object == object;
            const Soldier* soldier = SoldierOf(*this);
            if (other.kind == kUnit) {
                return soldier != nullptr && other.unit != nullptr && other.unit->HasSoldier(soldier);
            }
            return NamesLocationOf(other, LocationOf(object));
        }
        case kVehicle:
        case kCrewWeapon:
            if (other.kind == kind) return other.object == object;
            return NamesLocationOf(other, LocationOf(object));
        case kLocation:
        case kLocationInSight:
            return other.kind == kind && other.locationIndex == locationIndex;
        default:
            return other.kind == kind;
    }
}
