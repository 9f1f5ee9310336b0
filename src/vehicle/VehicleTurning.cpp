// The hull's braking and turning laws, which route following and the
// driving step both use.
#include <algorithm>

#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Braking by weight: light vehicles stop hard, the heaviest slowly.
constexpr float kLightWeight = 2.0f;
constexpr float kHeavyWeight = 55.0f;
constexpr float kLightBraking = 6.5f;
constexpr float kHeavyBraking = 2.7f;
// A turn on a radius no type gives: no speed limit.
constexpr float kUnlimitedSpeed = 9999.0f;

// The type turns at all: a full-turn speed and a radius to turn on.
bool Turns(const VehicleType* type) { return type != nullptr && type->fullTurnSpeed > 0.0f && type->turningRadius > 0.0f; }

}  // namespace

float Vehicle::BrakingDeceleration() const {
    const float w = type != nullptr ? type->weightTonnes : weight;
    if (w <= kLightWeight) return kLightBraking;
    if (w >= kHeavyWeight) return kHeavyBraking;
    return kLightBraking - (w - kLightWeight) * (kLightBraking - kHeavyBraking) / (kHeavyWeight - kLightWeight);
}

float Vehicle::TurnRateFactor(float speed) const {
    if (!Turns(type)) return 1.0f;
    const float full = type->fullTurnSpeed;
    if (speed >= full) return 1.0f;
    const float d = DamagedTopSpeed() * type->lowSpeedTurnFactor;
    return d + (speed / full) * (1.0f - d);
}

float Vehicle::TurnRadiusAtSpeed(float speed) const {
    if (!Turns(type) || speed <= 0.0f) return 0.0f;
    const float factor = TurnRateFactor(speed);
    if (factor <= 0.0f) return 0.0f;
    return speed * type->turningRadius / type->fullTurnSpeed / factor;
}

float Vehicle::SpeedForTurnRadius(float radius) const {
    if (!Turns(type)) return kUnlimitedSpeed;
    const float full = type->fullTurnSpeed;
    const float s = radius * full / type->turningRadius;
    if (type->turningRadius <= radius) return s;
    const float d = DamagedTopSpeed() * s * type->lowSpeedTurnFactor;
    const float below = full + d - s;
    return below > 0.0f ? full * d / below : s;
}
