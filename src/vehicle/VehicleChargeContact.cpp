// A thrown or placed charge touching a vehicle.
#include <algorithm>
#include <cmath>

#include "battle/GameTimer.h"
#include "combat/ExplosiveCharge.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleArmour.h"
#include "vehicle/VehicleComponentDamage.h"
#include "vehicle/VehicleHitLocation.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr std::int32_t kFragmentationCategory = 0;
// The severity of a charge on the men of an open compartment.
constexpr float kOpenCompartmentSeverity = 0.5f;
constexpr float kArmouredStandingChance = 0.1f;
constexpr float kSoftStandingChance = 0.33f;
constexpr std::int32_t kOutOfAction = 1;
constexpr std::int32_t kChargeThreatLevel = 3;
// The heaviest fragmentation charge of the table, 4 kg, has this scale; the
// fit is held there (it would grow without bound near 6.1 kg and turn
// negative beyond).
constexpr float kMaxChargeDamageScale = 15.0f;

}  // namespace

// The denominator is a small difference of two close numbers, so the constants need all their
// digits: at 1 kg it is about 23.758 - 23.471 = 0.286, giving 3.5. A negative filler counts as 0,
// which gives about 0.001.
float ChargeDamageScale(float fillerKg) {
    const float m = std::max(fillerKg, 0.0f);
    const float denominator = 1028.7517f * std::exp(-3.7682044f * std::pow(m, 0.0017739035f)) - 23.471397f;
    if (!(denominator > 0.0f)) return kMaxChargeDamageScale;
    return std::min(1.0f / denominator, kMaxChargeDamageScale);
}

// Works in three steps: casualties behind an unarmoured body part, then loss of mobility, then a
// remembered threat. The first two do not depend on the route, while the early returns further
// down skip only the threat.
void Vehicle::ChargeContact(const ExplosiveCharge& charge) {
    if (charge.type < 0 || charge.type >= kExplosiveTypeCount) return;
    const ExplosiveType& kind = kExplosiveTypes[charge.type];
    if (kind.category != kFragmentationCategory) return;

    if (!partHits.empty() && type != nullptr) {
        const VehiclePartHit& part = partHits.front();
        const std::int32_t mount = MountIndexForNode(part.node, HitLevelOfDetail());
        const std::int32_t partKind = mount >= 0 && mount < kMaxVehicleMounts ? type->mounts[mount].part.kind : -1;
        if (partKind >= 0 && partKind < kMountPartKindCount &&
            kMountPartKinds[static_cast<std::size_t>(partKind)].body) {
            VehicleHitLocation location;
            LocateHit(part, location);
            // A product of 0 mm means nothing stands between the charge and the crew.
            if (EffectivePlateThickness(location.plate) * location.thicknessFactor <= 0.0f) {
                RollCrewCasualties(location.mount, kOpenCompartmentSeverity, true);
            }
        }
    }

    const float scale = ChargeDamageScale(kind.fillerKg);
    // Read once before the slowing, so both steps below judge the same state: 0 can only be
    // slowed, 1 can be slowed and put out of action, and other values face only the second roll.
    const std::int32_t mobility = MobilityStatus();
    if (mobility == 0 || mobility == 1) {
        const float first = RandomUniform();
        const float second = RandomUniform();
        // The smaller of two draws favours light losses: for uniform draws from 0 to 1 it averages
        // a third of the scale.
        ReduceSpeedFactor(scale * std::min(first, second));
    }
    if (mobility != 0) {
        const float chance = IsArmoured() ? kArmouredStandingChance : kSoftStandingChance;
        const float u = RandomUniform();
        // At a scale of 1.8 (0.2 kg) the chance is 0.18 for an armoured vehicle and about 0.59 for
        // a soft one.
        if (u < scale * chance) SetDamageStatus(kOutOfAction);
    }

    if (!routePoints.empty()) return;
    if (commandingUnit != nullptr && !commandingUnit->waypoints.empty() && !commandingUnit->RouteOnHold()) return;
    ThreatEntry threat;
    // Adding pi turns the charge's flight direction back toward where it came from. Flight along
    // +x gives 0 + pi, and flight along -x gives 2 pi, which wraps to 0, keeping the bearing below
    // a full turn.
    float bearing = std::atan2(charge.velocity.y, charge.velocity.x) + kPi;
    if (bearing >= 2.0f * kPi) bearing -= 2.0f * kPi;
    if (bearing < 0.0f) bearing += 2.0f * kPi;
    threat.bearing = bearing;
    threat.level = kChargeThreatLevel;
    threat.effectiveness = 0;
    threat.known = false;
    // With no owner the vehicle's own position is used, and the combatant fields keep their
    // defaults.
    threat.position = charge.owner != nullptr ? charge.owner->position : position;
    if (charge.owner != nullptr) {
        threat.combatant = charge.owner;
        threat.combatantKind = charge.owner->CombatantKind();
        threat.combatantId = charge.owner->CombatantId();
    }
    threat.time = static_cast<std::int32_t>(GameTimeNow());
    threatMemory.push_back(threat);
}
