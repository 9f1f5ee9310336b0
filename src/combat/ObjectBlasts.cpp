/*
 * Turns an explosion's overpressure into damage to a vehicle or a weapon mount, skipping the
 * spared side. A vehicle is tested twice: at its position against its weight, then at its running
 * gear for lost speed.
 */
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

namespace {

// The nearer of the two thin slabs along the hull's left and right sides,
// where the running gear is (0 inside one).
float RunningGearDistance(const Vehicle& vehicle, const Vector3& point) {
    Vector3 a0(1.0f, 0.0f, 0.0f), a1(0.0f, 1.0f, 0.0f), a2(0.0f, 0.0f, 1.0f);
    a0.Rotate(vehicle.orientation);
    a1.Rotate(vehicle.orientation);
    a2.Rotate(vehicle.orientation);
    const Vector3 half = vehicle.hullHalfSize;
    // With half.y 1.5 the slab is 0.3 wide and centred 1.35 out, so its outer face lies flush with
    // the hull side.
    const float slab = 0.2f * half.y;
    float nearest = 1e30f;
    for (const float sign : {1.0f, -1.0f}) {
        OrientedBox box;
        box.Set(vehicle.position + a1 * (sign * (half.y - 0.5f * slab)), a0, a1, a2, 2.0f * half.x, slab,
                2.0f * half.z);
        nearest = std::min(nearest, box.DistanceTo(point));
    }
    return nearest;
}

}  // namespace

void ApplyBlastToVehicle(Vehicle& vehicle, const Explosion& explosion, std::int32_t sparedSide, bool breach) {
    if (vehicle.identity.side == sparedSide) return;
    const float d = (vehicle.position - explosion.point).Length();
    const float pressure = BlastOverpressure(explosion.charge, d, 5.2f) * RandomFactor(0.2f);
    const float w = vehicle.weight;
    // At weight 30, pressure above 45 hits the crew and sets status 2; above 300 it also starts a
    // fire. The breach case counts only below that.
    if (pressure > 1.5f * w) {
        vehicle.RollCrewCasualties(-1, 999.0f, false);
        if (pressure > 10.0f * w) vehicle.SetOnFire();
        vehicle.SetDamageStatus(2);
    } else if (breach && vehicle.MobilityStatus() == 3 && d <= 6.0f) {
        vehicle.SetDamageStatus(2);
    }
    const float r = RunningGearDistance(vehicle, explosion.point);
    const float p2 = BlastOverpressure(explosion.charge, r, 0.5f);
    // The clamp and the factor's floor keep both divisors above zero. At weight 30 and factor 1,
    // p2 of 1000 gives 0.4 before the random spread; weight 120 halves it.
    const float x = std::clamp(w, 4.0f, 300.0f);
    const float factor = std::max(vehicle.mobilityDamageFactor, 0.0001f);
    const float damage = p2 * 0.0004f / std::sqrt(x / 30.0f) / std::sqrt(factor);
    vehicle.ReduceSpeedFactor(damage * RandomFactor(0.3f));
}

void ApplyBlastToMount(WeaponMount& mount, const Explosion& explosion, std::int32_t sparedSide) {
    if (mount.side == sparedSide) return;
    const float p = BlastOverpressure(explosion.charge, (mount.position - explosion.point).Length(), 1.0f);
    // Pressure up to 20 does nothing; 25 rolls with 120.
    if (p > 20.0f) mount.DamageRoll((p - 20.0f) * 24.0f);
}
