#pragma once
// A short-lived point light of the battle scene (a muzzle or explosion
// flash, a burning vehicle, a missile's exhaust): a candidate gathered in
// Battle::dynamicLights and turned into one of the GL lights left free by
// the sun or the moon and the fixed lights (Battle::SetUpDynamicLights,
// scene/BattleDynamicLights.cpp), the strongest near the eye first.
//
// How a light of power p looks: the warm white (m, m x 220/255,
// m x 163/255) with m = min(100 p, 1), and both the linear and the
// quadratic attenuation 0.8 / p; it still matters out to sqrt(19 p / 0.8)
// metres, the radius of the sphere that must meet the view for it to be
// kept.
#include "platform/Vector3.h"

struct DynamicLight {
    Vector3 position{0.0f, 0.0f, 0.0f};  // world metres
    float power = 0.0f;
    // power / (sqrt(distance from the main camera's eye) + 4): larger is
    // more important.
    float priority = 0.0f;
};

namespace DynamicLights {
// Fires flicker within this distance of the main camera's eye (m).
constexpr float kFlickerRange = 140.0f;
// A flash whose power after the night factor is this or less is no light.
constexpr float kLeastFlashPower = 0.001f;
// The power of a burning vehicle's fire at full night, and how far above
// the vehicle's height it burns (m).
constexpr float kFirePower = 60.0f;
constexpr float kFireAboveHeight = 0.5f;

// The share of the lights' strength at a daylight level: 1 at 0.2 and
// darker, falling linearly to 0 at 1 (and 0 beyond).
float NightFactor(float daylightLevel);
// The radius within which a light of the power still matters.
float ReachRadius(float power);
float Priority(float power, float eyeDistance);
void Colour(float power, float out[3]);
float Attenuation(float power);
// A fire's power at eye distance t: within kFlickerRange it is
// (a x 0.44 + v x 0.56) x power, a from the 2.5 s pulse (0.86 to 1.14) and
// v one random factor of spread (140 - t) / 140 x 0.14 (two draws of the
// program's generator); beyond, the power itself and no draw.
float FirePower(float power, float eyeDistance);
}  // namespace DynamicLights
