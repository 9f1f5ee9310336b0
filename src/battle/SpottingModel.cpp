#include "battle/SpottingModel.h"

#include <algorithm>
#include <cmath>

#include "battle/SpotterRecord.h"
#include "platform/NumericHelpers.h"

namespace {

constexpr float kLeastLight = 0.05f;
constexpr float kSeenRangeFactor = 1.05f;
constexpr float kBaseExponent = 25.0f / 6.0f;
constexpr float kMovingExponent = 10.0f;

}  // namespace

float SpottingLightFactor(const VisionDevice& device, float distance, float daylight) {
    float t = daylight;
    const float fade = device.fadeRange - device.fullRange;
    if (fade > 0.0f) {
        t = distance <= device.fullRange ? 1.0f : std::max(daylight, (device.fadeRange - distance) / fade);
    }
    return t < kLeastLight ? kLeastLight : t;
}

float SpottingAngleFactor(bool spotterMoving, float theta) {
    if (!spotterMoving) return 1.0f - theta * (0.7f / kPi);
    return theta > kHalfPi ? 0.5f - theta * (0.4f / kPi) : 0.6f - theta * (0.6f / kPi);
}

float SpotterKnee(const SpotterRecord& spotter, float vehicleSpeed) {
    if (spotter.vehicle != nullptr) {
        float knee = 0.5f;
        if (spotter.moving) knee -= 0.015f * vehicleSpeed;
        return std::max(knee, 0.2f);
    }
    if (spotter.actionFlagB) return 0.35f;
    if (spotter.actionFlagA) return 0.5f;
    if (spotter.movementMode == 7 && !spotter.moving) return 0.45f;
    return MovementModeSpotting(spotter.movementMode);
}

float SpottingChance(const SpotterRecord& spotter, const SpottingTarget& target, float signature, float factor,
                     float acuity, float visibility, float vehicleSpeed, float k) {
    float range = std::min(signature * factor, visibility);
    if (target.seenBefore) range *= kSeenRangeFactor;
    const float t = SpottingLightFactor(VisionDeviceRow(spotter.visionDevice), target.distance, target.daylight);
    if (!(target.distance < range)) return 0.0f;
    const float c = target.distance / range;
    float knee = SpotterKnee(spotter, vehicleSpeed);
    if (target.moving) knee *= 1.3f;
    if (acuity > 1.0f && !target.remembered) knee /= (acuity - 1.0f) * 0.4f + 1.0f;
    knee *= t;
    float f;
    if (c < knee) {
        f = 1.0f + c * (knee - 1.0f) / knee;
    } else if (knee >= 0.5f) {
        f = knee * (c - 1.0f) / (knee - 1.0f);
    } else {
        const float e = 0.625f * knee - 0.3125f;
        f = e + (knee - e) / (knee - 1.0f) * (c - 1.0f);
        if (f <= 0.0f) return 0.0f;
    }
    f *= k;
    const float exponent = kBaseExponent + (target.moving || spotter.moving ? kMovingExponent : 0.0f);
    float p;
    if (target.seenBefore) {
        p = std::pow(f + 0.7f, 1.0f / exponent);
    } else {
        if (target.remembered) f = std::min((f + 1.0f) * 0.5f, 3.0f * f);
        f += 0.02f;
        p = f < 1.0f ? 1.0f - std::pow(1.0f - f, 1.0f / exponent) : f;
    }
    return std::min(p, 1.0f);
}
