#include "combat/ObjectBlasts.h"

#include <algorithm>
#include <cmath>

#include "combat/BlastLaw.h"
#include "combat/Explosion.h"
#include "combat/SoldierBlast.h"
#include "gfx/OrientedBox.h"
#include "platform/RandomHelpers.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

void ApplyBlastToVehicle(Vehicle& vehicle, const Explosion& explosion, std::int32_t sparedSide, bool breach) {
    // A reactive element's own blast is stopped by the hull it protects.
    if (vehicle.identity.side == sparedSide || vehicle.ownElementFiring) return;
    const float d = (vehicle.position - explosion.point).Length();
    const float pressure = BlastOverpressure(explosion.charge, d, 5.2f) * RandomFactor(0.2f);
    const float w = vehicle.weight;
    if (pressure > 1.5f * w) {
        vehicle.RollCrewCasualties(-1, 999.0f, false);
        if (pressure > 10.0f * w) vehicle.SetOnFire();
        vehicle.SetDamageStatus(2);
    } else if (breach && vehicle.MobilityStatus() == 3 && d <= 6.0f) {
        vehicle.SetDamageStatus(2);
    }
    // The running gear lies in the thin slabs along the hull's flanks.
    OrientedBox left;
    OrientedBox right;
    vehicle.HullBox(left, true);
    vehicle.HullBox(right, false);
    const float r = std::min(left.DistanceTo(explosion.point), right.DistanceTo(explosion.point));
    const float p2 = BlastOverpressure(explosion.charge, r, 0.5f);
    const float x = std::clamp(w, 4.0f, 300.0f);
    const float factor = std::max(vehicle.mobilityDamageFactor, 0.0001f);
    const float damage = p2 * 0.0004f / std::sqrt(x / 30.0f) / std::sqrt(factor);
    vehicle.ReduceSpeedFactor(damage * RandomFactor(0.3f));
}

void ApplyBlastToMount(WeaponMount& mount, const Explosion& explosion, std::int32_t sparedSide) {
    if (mount.side == sparedSide) return;
    const float p = BlastOverpressure(explosion.charge, (mount.position - explosion.point).Length(), 1.0f);
    if (p > 20.0f) mount.DamageRoll((p - 20.0f) * 24.0f);
}
