// The light the sun and the moon give the scene, once a frame: light 0's
// direction and colour, a fill light from the other side, the ambient, the
// sky's colours and brightness, and the battle's light level, from the
// bodies' elevations as last placed and the cloud cover.
#include <algorithm>
#include <cmath>

#include "model/Sprite.h"
#include "scene/Sky.h"
#include "scene/SkyOutput.h"

namespace {

constexpr float kTenDegrees = 0.17453292f;
constexpr float kRadiansToDegrees = 57.29578f;
// The moon gives at most this share of the sun's light.
constexpr float kMoonShare = 0.3f;
// Light 0 from below when neither body lights the scene.
constexpr float kNoLightDepth = -50000.0f;
// The fill light: from the other side and above.
constexpr float kFillReach = -9000.0f;
constexpr float kFillHeight = 5000.0f;
constexpr float kFillGain = 2.47f;
constexpr float kLowestLevel = 0.02f;
constexpr float kOvercastAmbient = 0.18f;

// The sky's red towards the full-day red, by the haze level's curve.
float SkyRed(std::int32_t curve, float e) {
    switch (curve) {
        case 0: return ((1e-04f * e - 0.0035f) * e - 0.0025f) * e + 1.088f;
        case 1: return ((1.292e-04f * e - 0.002836f) * e - 0.0009333f) * e + 1.088f;
        default: return ((1.134e-04f * e - 0.002726f) * e + 0.007822f) * e + 1.116f;
    }
}

}  // namespace

float ElevationLight(float e) {
    if (e <= 0.0f) return 0.0f;
    if (e < kTenDegrees) return e / kTenDegrees;
    return 1.0f;
}

void ApplyCloudCover(float c, float& v) {
    if (!(c > 0.0f)) return;
    if (v < 0.3f) {
        v = v / (1.0f + 2.0f * c);
    } else {
        v = v - 0.2f * c;
    }
}

float LightRaiseDegrees(float e, bool depthClamp) {
    if (e < 0.0f) return 0.0f;
    if (depthClamp) return e < 10.0f ? 5.0f - 0.5f * e : 0.0f;
    return e < 15.0f ? 10.0f - 0.66667f * e : 0.0f;
}

void Sky::SetLightFromElevation(float e, const Vector3& direction) {
    Vector3 d = direction;
    const float raise = LightRaiseDegrees(e * kRadiansToDegrees, out_.HasDepthClamp());
    if (raise != 0.0f) d.Pitch(raise * kSkyDegreesToRadians);
    out_.SetLightPosition(0, d, true);
}

bool Sky::UpdateSunlight(float c) {
    // 1. The bodies' elevations.
    const Vector3 sunAt = sun_->position;
    const Vector3 moonAt = moon_->position;
    const float es = sunAt.Elevation();
    const float em = moonAt.Elevation();
    // 2. The sun's light.
    float s = ElevationLight(es);
    ApplyCloudCover(c, s);
    // 3. Its colour, redder when low.
    float light[3] = {s, s, s};
    if (c < 1.0f) light[0] *= ((-1.674f * s + 4.649f) * s - 4.285f) * s + 2.309f;
    // 4. The sky's colours by the sun's elevation.
    const SkyHazeLevel& row = kSkyHazeLevels[hazeLevel_];
    const float e = es * kRadiansToDegrees;
    if (e >= 15.0f) {
        skyColour_[0] = row.fullDayRed;
        skyColour_[1] = 1.0f;
        skyColour_[2] = 1.0f;
        brightness_ = 1.0f;
    } else if (e <= -15.0f) {
        skyColour_[0] = skyColour_[1] = skyColour_[2] = 0.0f;
        brightness_ = 0.0f;
    } else {
        skyColour_[0] = std::min(SkyRed(row.redCurve, e), 1.0f);
        skyColour_[1] = ((6.667e-05f * e - 0.0015f) * e + 0.01833f) * e + 0.8375f;
        skyColour_[2] = e >= -5.0f ? 1.0f : 0.1f * e + 1.5f;
        brightness_ = e >= 0.0f ? 0.05333f * e + 0.2f : 0.01333f * e + 0.2f;
    }
    // 5. Cloud dims it.
    brightness_ *= 1.0f - 0.15f * c;
    // 6. The sun is hidden in full overcast and once it is well down.
    sunHidden_ = (c == 1.0f || e < -5.0f) ? 1 : 0;
    // 7. The moon's light, by its phase.
    float m = ElevationLight(em) * (1.0f - positions_.moonPhase) * kMoonShare;
    ApplyCloudCover(c, m);
    // 8. The light is at least the moon's.
    for (float& channel : light) channel = std::max(channel, m);
    // 9. The clouds' night grey.
    cloudNightFloor_ = 0.3f * m + 0.04f;
    // 10. The stars, the first time the sky is dark enough.
    if (brightness_ < Sky::kStarBrightness && !starsBuilt_) BuildStarLists();
    // 11. Light 0 from the body that lights the scene.
    if (s > 0.0f) {
        SetLightFromElevation(es, sunAt);
        lightAngle_ = es;
    } else if (m > 0.0f) {
        SetLightFromElevation(em, moonAt);
        lightAngle_ = em;
    } else {
        out_.SetLightPosition(0, Vector3(0.0f, 0.0f, kNoLightDepth), true);
        lightAngle_ = es;
    }
    // 12. The ambient's base.
    const float sum = light[0] + light[1] + light[2];
    const float a = std::min(0.15f * sum, 0.15f);
    float k = a + 0.24f;
    // 13. The fill light from the other side.
    const bool fill = sum != 0.0f && c < 1.0f;
    if (fill) {
        const Vector3& from = s > 0.0f ? sunAt : moonAt;
        float dx = from.x;
        float dy = from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f) {
            dx /= length;
            dy /= length;
        }
        out_.SetLightPosition(1, Vector3(kFillReach * dx, kFillReach * dy, kFillHeight), true);
        out_.SetLightColour(1, kFillGain * a, kFillGain * a, kFillGain * a);
        out_.SetLightAttenuation(1, 0.0f, 0.0f);
        k *= 1.0f - 1.2f * a;
    }
    // 14. Bright light is scaled down a little.
    const float x = sum / 3.0f + k;
    const float scale = x <= 1.0f ? 1.0f : (x <= 1.4f ? 1.25f - 0.25f * x : 0.9f);
    // 15. Lighting on.
    out_.EnableLights(fill ? 2 : 1);
    out_.SetLightAttenuation(0, 0.0f, 0.0f);
    // 16. Light 0's colour and the ambient.
    if (c == 1.0f) {
        out_.SetLightColour(0, 0.4f * k, 0.4f * k, 0.4f * k);
        out_.SetAmbient(std::max(light[0] * scale, kOvercastAmbient), std::max(light[1] * scale, kOvercastAmbient),
                        std::max(light[2] * scale, kOvercastAmbient));
    } else {
        out_.SetLightColour(0, light[0] * scale, light[1] * scale, light[2] * scale);
        out_.SetAmbient(k, k, k);
    }
    // 17. The light level.
    lightLevel_ = std::max(std::max(std::max(s, m), brightness_), kLowestLevel);
    // 18. No shadows without light, or under heavy cloud without the sun.
    return sum == 0.0f || (c >= 0.45f && s <= 0.0f);
}

float Sky::LightAngle() const { return lightAngle_; }
