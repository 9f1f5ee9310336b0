/*
 * Stores a target reference in a stream, reads it back and tells whether two references mean the
 * same target. The kind decides which fields count: a unit pointer, a combatant pointer, or a
 * location index with offsets. Pointers travel as 16-bit ids, and Read only keeps such an id in
 * storedId, so the pointer has to be set from it before Matches can compare objects.
 */
#include "battle/TargetRef.h"

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"

namespace {

// From this version on the fire modes have their present numbers.
constexpr std::int32_t kPresentKindsVersion = 38;

// An id of -1 is written as 0, the same value Write uses for a null pointer.
std::uint16_t WireId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }

bool NamesObject(std::int32_t kind) {
    return kind == TargetRef::kUnit || kind == TargetRef::kSoldier || kind == TargetRef::kVehicle ||
           kind == TargetRef::kCrewWeapon;
}

}  // namespace

void TargetRef::Write(Stream& stream) const {
    stream.WriteI8(static_cast<std::int8_t>(kind));
    if (kind == kUnit) {
        stream.WriteU16(unit != nullptr ? WireId(unit->Id()) : 0);
    } else if (NamesObject(kind)) {
        stream.WriteU16(object != nullptr ? WireId(object->CombatantId()) : 0);
    } else if (kind == kLocation || kind == kLocationInSight) {
        stream.WriteI32(locationIndex);
        stream.WriteI8(dx);
        stream.WriteI8(dy);
    }
}

bool TargetRef::Read(Stream& stream, std::int32_t fileVersion) {
    std::int8_t stored = 0;
    if (!stream.ReadI8(stored)) return false;
    TargetRef read;
    read.kind = stored;
    // Records before version 38 have kinds from 4 on numbered two lower, so a stored 4 becomes 6
    // while 3 stays 3. The range check has to follow, since it tests the present numbers.
    if (fileVersion < kPresentKindsVersion && read.kind >= 4) read.kind += 2;
    if (read.kind < kUnit || read.kind > kNone) return false;
    if (NamesObject(read.kind)) {
        std::int16_t id = 0;
        if (!stream.ReadI16(id)) return false;
        read.storedId = id;
    } else if (read.kind == kLocation || read.kind == kLocationInSight) {
        if (!stream.ReadI32(read.locationIndex) || !stream.ReadI8(read.dx) || !stream.ReadI8(read.dy)) return false;
    }
    *this = read;
    return true;
}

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

// Only kLocation can stand for the place where something is; a kLocationInSight target never
// matches a unit or combatant this way.
bool NamesLocationOf(const TargetRef& location, const MapLocation* of) {
    return location.kind == TargetRef::kLocation && of != nullptr &&
           static_cast<std::int64_t>(of->index) == location.locationIndex;
}

const Soldier* SoldierOf(const TargetRef& ref) {
    if (ref.kind != TargetRef::kSoldier || ref.object == nullptr) return nullptr;
    // The kind is checked before the cast, because object is only known to be a Combatant.
    if (ref.object->CombatantKind() != Combatant::kSoldierKind) return nullptr;
    return static_cast<const Soldier*>(ref.object);
}

}  // namespace

bool TargetRef::Matches(const TargetRef& other) const {
    // Swapping the sides leaves the cases below to handle a location only on the right. It cannot
    // recurse twice, as the new left side is not a kLocation.
    if (kind == kLocation && other.kind != kLocation) return other.Matches(*this);
    switch (kind) {
        case kUnit:
            if (unit == nullptr) return false;
            if (other.kind == kUnit) return other.unit == unit;
            if (other.kind == kSoldier) {
                const Soldier* soldier = SoldierOf(other);
                return soldier != nullptr && unit->HasSoldier(soldier);
            }
            // Any other kind ends here too: a vehicle target, for example, gives false because
            // NamesLocationOf first asks for kLocation.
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
