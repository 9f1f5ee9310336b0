// The sky's sun and moon and the light they give. Until their places follow
// the date, the hour and the latitude, the sun stands fixed high in the
// south, the moon below the horizon, and the light is full daylight: the
// haze level's full-day sky colour, the clouds' brightness lowered by the
// cover, the sun hidden only in full overcast.
#include <cmath>

#include "model/Sprite.h"
#include "scene/Sky.h"
#include "scene/SkyOutput.h"

namespace {

// The fixed sun: 60 degrees up, due south.
constexpr float kSunElevation = 1.04719755f;
// The bodies' sizes: their angular radii seen from 1,000,000 m.
constexpr float kBodyDistance = 1000000.0f;
constexpr float kSunSize = 11798.56f;
constexpr float kMoonSize = 17191.22f;
// The daylight the fixed sun gives: light 0's grey and the ambient grey.
constexpr float kSunColour = 0.65f;
constexpr float kSunAmbient = 0.35f;
// Cloud cover dims the sky's brightness by up to 15 %.
constexpr float kCoverDimming = 0.15f;
constexpr float kNightFloorBase = 0.04f;

}  // namespace

void Sky::PlaceSunAndMoon() {
    sunVector_ = Vector3(0.0f, -std::cos(kSunElevation), std::sin(kSunElevation));
    moonVector_ = Vector3(0.0f, 0.0f, -1.0f);
}

void Sky::CreateSun() {
    sun_ = std::make_unique<Sprite>(0, kSunSize, kSunSize, std::string(), nullptr, false, false);
    sun_->position = sunVector_ * kBodyDistance;
    sun_->UpdateBounds();
}

void Sky::CreateMoon() {
    moon_ = std::make_unique<Sprite>(1, kMoonSize, kMoonSize, std::string(), nullptr, false, false);
    moon_->position = moonVector_ * kBodyDistance;
    moon_->UpdateBounds();
}

void Sky::UpdateBodies(bool /*covered*/) {}

bool Sky::UpdateSunlight(float cloudCover) {
    const SkyHazeLevel& row = kSkyHazeLevels[hazeLevel_];
    skyColour_[0] = row.fullDayRed;
    skyColour_[1] = 1.0f;
    skyColour_[2] = 1.0f;
    brightness_ = 1.0f - kCoverDimming * cloudCover;
    cloudNightFloor_ = kNightFloorBase;
    sunHidden_ = cloudCover == 1.0f ? 1 : 0;
    lightLevel_ = 1.0f;
    // The light stands where the sun sprite does: the shadow renderer places
    // its light camera along it.
    out_.SetSunLight(sun_ != nullptr ? sun_->position : sunVector_ * kBodyDistance, kSunColour, kSunAmbient);
    return false;
}

float Sky::LightAngle() const { return kSunElevation; }
