/*
 * Turns a light's power, its distance from the eye and the daylight level into strength, rank,
 * colour and fall-off. The functions keep no state of their own; only FirePower varies between
 * calls with equal arguments, through the pulse and the random draw.
 */
#include "scene/DynamicLight.h"

#include <algorithm>
#include <cmath>

#include "platform/RandomHelpers.h"
#include "platform/Waves.h"

namespace DynamicLights {

namespace {
constexpr float kFullNight = 0.2f;
constexpr float kReachPerPower = 19.0f / 0.8f;
constexpr float kPriorityOffset = 4.0f;
constexpr float kFullColourPower = 100.0f;
constexpr float kAttenuation = 0.8f;
constexpr std::uint32_t kPulseMs = 2500;
constexpr float kPulseSwing = 0.28f;
constexpr float kFlickerSpread = 0.14f;
constexpr float kPulseShare = 0.44f;
constexpr float kRandomShare = 0.56f;
}  // namespace

float NightFactor(float daylightLevel) {
    if (daylightLevel <= kFullNight) return 1.0f;
    // Level 0.6 gives -0.4 / -0.8 = 0.5.
    return std::max(0.0f, (daylightLevel - 1.0f) / -(1.0f - kFullNight));
}

// A negative power counts as zero, which keeps the root defined; 60 reaches about 37.7 m.
float ReachRadius(float power) { return std::sqrt(std::max(0.0f, power) * kReachPerPower); }

float Priority(float power, float eyeDistance) { return power / (std::sqrt(eyeDistance) + kPriorityOffset); }

void Colour(float power, float out[3]) {
    const float m = std::min(power * kFullColourPower, 1.0f);
    out[0] = m;
    out[1] = m * 220.0f / 255.0f;
    out[2] = m * 163.0f / 255.0f;
}

// Divides by the power, so it must be above zero.
float Attenuation(float power) { return kAttenuation / power; }

float FirePower(float power, float eyeDistance) {
    if (!(eyeDistance < kFlickerRange)) return power;
    const float u = PulseWave(kPulseMs, 1.0f);
    const float a = 1.0f + u * kPulseSwing - kPulseSwing / 2.0f;
    const float v = RandomFactor((kFlickerRange - eyeDistance) / kFlickerRange * kFlickerSpread);
    return (a * kPulseShare + v * kRandomShare) * power;
}

}  // namespace DynamicLights
