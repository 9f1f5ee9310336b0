// A vehicle's components and crew struck by rounds and blasts, and the
// ammunition or fuel catastrophe that ends it.
#include <algorithm>

#include "combat/Explosion.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The explosion of a vehicle blowing up.
constexpr std::int32_t kVehicleExplosionKind = 5;
constexpr std::int32_t kSparesNoSide = 2;
// The munition's weight over its charge: large and small.
constexpr float kLargeCasingShare = 0.4f;
constexpr float kSmallCasingShare = 0.8f;

}  // namespace

void Vehicle::Explode(float amount, bool large, const Vector3* point) {
    const float w = std::clamp(weight, 1.0f, 200.0f);
    const float k = amount / (0.0703373f * w + 0.96577f - 0.000160401f * w * w);
    Vector3 at;
    if (point != nullptr) {
        at = *point;
    } else {
        float aim = type != nullptr ? type->aimHeight : 0.0f;
        if (!(aim > 0.0f)) aim = 2.0f * hullHalfSize.z;
        at = position + Vector3(0.0f, 0.0f, 0.5f * aim);
    }
    const float total = k / (large ? kLargeCasingShare : kSmallCasingShare);
    const Explosion blast(at, total, k, false, false, kVehicleExplosionKind, kSparesNoSide, 0, 0);
    SetOnFire();
}
