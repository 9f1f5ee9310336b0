// What a vehicle's weapons, sights and dischargers can do now: which
// weapons are usable, whether it can lay smoke or fire close-defence
// charges, its sights and sensors.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "map/CrewWeapon.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "vehicle/DischargerKinds.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// The explosive category of fragmentation charges (the close-defence
// kind); every other category screens.
constexpr std::int32_t kFragmentationCategory = 0;
// SensorLevel compares this with ComponentClassOf's answer. Being nonzero, it can't match the 0
// given for a component without a class.
constexpr std::int32_t kSensorClass = 8;
// IsComponentReady's weapon query that asks for rounds loaded.
constexpr std::int32_t kAskRounds = 1;

}  // namespace

// Gives 0 when there is no type or the index is outside the lists, so callers can loop over
// components without checking the type first.
std::int32_t Vehicle::ComponentClassOf(std::int32_t component) const {
    // The index must fit both the type's fixed table, which is read below, and this vehicle's own
    // list, since the two may differ in length.
    if (type == nullptr || component < 0 || component >= kMaxVehicleComponents ||
        static_cast<std::size_t>(component) >= components.size()) {
        return 0;
    }
    return ComponentKindRow(type->components[component].ref.code).componentClass;
}

// A weapon counts when it works, is crewed and has something to fire: rounds loaded, or a usable
// type in the ready or cargo stock. The stowed stock is not asked, so rounds held only there leave
// the weapon unusable.
bool Vehicle::IsWeaponUsable(std::int32_t component) const {
    if (component < 0 || static_cast<std::size_t>(component) >= components.size()) return false;
    const Weapon* weapon = components[static_cast<std::size_t>(component)].item;
    if (weapon == nullptr || !IsComponentWorking(component) || !IsComponentCrewed(component)) return false;
    return weapon->rounds > 0 || readyAmmo.HasUsableType(*weapon) || cargoAmmo.HasUsableType(*weapon);
}

bool Vehicle::HasUsableWeapon() const {
    for (std::size_t c = 0; c < components.size(); ++c) {
        if (IsWeaponUsable(static_cast<std::int32_t>(c))) return true;
    }
    return false;
}

// Unlike IsWeaponUsable, this does not ask whether the mortar is crewed, so a working mortar with
// ammunition counts even when nobody serves it.
bool Vehicle::HasUsableMortar() const {
    for (std::size_t c = 0; c < components.size(); ++c) {
        const Weapon* weapon = components[c].item;
        if (weapon == nullptr || weapon->Family() != CrewWeapon::kMortar) continue;
        if (!IsComponentWorking(static_cast<std::int32_t>(c))) continue;
        if (weapon->rounds > 0 || readyAmmo.HasUsableType(*weapon) || cargoAmmo.HasUsableType(*weapon)) return true;
    }
    return false;
}

// Takes the first component that holds a weapon, whatever its state or ammunition; null when none
// does.
Weapon* Vehicle::FirstWeapon() const {
    for (const VehicleComponent& component : components) {
        if (component.item != nullptr) return component.item;
    }
    return nullptr;
}

// Compares the small-calibre weapons with the rest. A vehicle lacking either group gives 0 even if
// its weapons all work; with both groups, 2 needs a usable weapon in each. For example, a usable
// small weapon beside a heavy one without ammunition gives 1.
std::int32_t Vehicle::WeaponsReadiness() const {
    bool small = false, heavy = false, smallUsable = false, heavyUsable = false;
    for (std::size_t c = 0; c < components.size(); ++c) {
        const Weapon* weapon = components[c].item;
        if (weapon == nullptr) continue;
        const bool usable = IsWeaponUsable(static_cast<std::int32_t>(c));
        if (weapon->IsSmallCalibre()) {
            small = true;
            smallUsable = smallUsable || usable;
        } else {
            heavy = true;
            heavyUsable = heavyUsable || usable;
        }
    }
    if (!small || !heavy) return 0;
    return smallUsable && heavyUsable ? 2 : 1;
}

bool Vehicle::HasSmokeDischarger(bool readyOnly, bool antiPersonnel) {
    for (std::size_t c = 0; c < components.size(); ++c) {
        const auto index = static_cast<std::int32_t>(c);
        if (ComponentClassOf(index) != VehicleComponentClass::kDischarger) continue;
        // Without readyOnly, a discharger that is broken or empty still counts, so the answer is
        // about what is fitted.
        if (readyOnly && !IsComponentReady(index, 0, false, true, kAskRounds)) continue;
        const DischargerKind* kind = DischargerKindAt(ComponentKindRow(type->components[index].ref.code).index);
        // The charge type is checked before it indexes kExplosiveTypes.
        if (kind == nullptr || !IsExplosiveType(kind->chargeType)) continue;
        const bool fragmentation = kExplosiveTypes[kind->chargeType].category == kFragmentationCategory;
        // The two flags must agree: antiPersonnel asks for fragmentation charges alone, and false
        // asks for a charge of another category.
        if (fragmentation == antiPersonnel) return true;
    }
    return false;
}

bool Vehicle::HasSmokeRounds() {
    for (std::size_t c = 0; c < components.size(); ++c) {
        const Weapon* weapon = components[c].item;
        if (weapon == nullptr || !IsComponentReady(static_cast<std::int32_t>(c), 0, false, false, kAskRounds)) continue;
        // Cargo is consulted only when the ready stock has no usable type for this weapon.
        const AmmoStock& from = readyAmmo.HasUsableType(*weapon) ? readyAmmo : cargoAmmo;
        AmmoStock usable;
        from.CollectUsable(*weapon, false, usable, false, false);
        // The first ready weapon settles the answer, even when it is false; later weapons are not
        // asked.
        return usable.HasSmokeOrIllumination();
    }
    return false;
}

bool Vehicle::HasWorkingSight() {
    for (std::size_t c = 0; c < components.size(); ++c) {
        const auto index = static_cast<std::int32_t>(c);
        if (ComponentClassOf(index) != VehicleComponentClass::kSight) continue;
        if (!IsComponentReady(index, 0, false, true, kAskRounds)) continue;
        const std::int32_t sightClass = ComponentKindRow(type->components[index].ref.code).index;
        // A ready sight whose class has a zero flag is passed over, and the search goes on.
        if (SightClassAt(sightClass).sightFlag != 0) return true;
    }
    return false;
}

// The first ready sensor in component order decides, not the highest; 0 also stands for none
// ready.
std::int32_t Vehicle::SensorLevel() {
    for (std::size_t c = 0; c < components.size(); ++c) {
        const auto index = static_cast<std::int32_t>(c);
        if (ComponentClassOf(index) != kSensorClass) continue;
        if (IsComponentReady(index, 0, false, true, kAskRounds)) return ComponentKindRow(type->components[index].ref.code).index;
    }
    return 0;
}

bool Vehicle::AnyoneGuidingMissile() const {
    for (const VehiclePosition& p : positions) {
        if (p.occupant != nullptr && p.occupant->IsGuidingMissile()) return true;
    }
    return false;
}

// Asks only whether a working discharger points close enough to the bearing; its charges and their
// category are not checked. Angles are in radians.
bool Vehicle::DischargerCovers(float bearing, float halfWidth) const {
    constexpr std::size_t kFirstComponents = 20;
    for (std::size_t c = 0; c < components.size() && c < kFirstComponents; ++c) {
        const auto index = static_cast<std::int32_t>(c);
        if (ComponentClassOf(index) != VehicleComponentClass::kDischarger || !IsComponentWorking(index)) continue;
        const std::int32_t mount = ComponentMount(index);
        // A discharger without a mount state has no bearing to compare.
        if (mount < 0 || static_cast<std::size_t>(mount) >= mountStates.size()) continue;
        // Wrapping keeps the difference right across the half-turn seam: a mount at 3.1 and a
        // bearing of -3.1 differ by 6.2, which wraps to about -0.08 and falls within a half width
        // of 0.1.
        if (std::fabs(WrappedPi(MountBearing(mount, false, false) - bearing)) <= halfWidth) return true;
    }
    return false;
}
