// The hull's pose on the ground: pitch from samples along it, roll from
// samples across it, the lift over bumps between them, and the rocking of the
// hull when its pose changes.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "vehicle/Vehicle.h"

namespace {

// The sample lengths along the hull, as shares of its length: the longest
// first, then shorter ones that may find a steeper pitch of the same sign.
constexpr float kPitchSampleShare = 0.4f;
constexpr float kShorterSamples[] = {0.875f, 0.75f, 0.625f, 0.5f};
constexpr float kRollSampleShare = 0.4f;
// Rocking from a change of pose: per radian of roll and of pitch, held to
// the largest kick.
constexpr float kRollRock = 6.0f;
constexpr float kPitchRock = 8.0f;
constexpr float kMostRock = 0.2f;
// A hull is kept this far inside the map's edges.
constexpr float kEdgeMargin = 0.001f;

float GroundAt(const BattleMap* map, float x, float y) { return map != nullptr ? map->HeightAt(x, y) : 0.0f; }

bool SameSign(float a, float b) { return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f); }

}  // namespace

float Vehicle::CoverRadius() const { return std::sqrt(hullHalfSize.x * hullHalfSize.x + hullHalfSize.y * hullHalfSize.y); }

float Vehicle::GroundSample(float halfLength, float direction, float& clearance) const {
    const BattleMap* map = CurrentBattleMap();
    const float dx = halfLength * std::cos(direction);
    const float dy = halfLength * std::sin(direction);
    const float front = GroundAt(map, position.x + dx, position.y + dy);
    const float back = GroundAt(map, position.x - dx, position.y - dy);
    const float centre = GroundAt(map, position.x, position.y);
    const float pitch = front == back ? 0.0f : std::atan2(front - back, 2.0f * halfLength);
    clearance = std::max(front - centre - halfLength * std::sin(pitch), 0.0f);
    return pitch;
}

float Vehicle::GroundPitch(float* clearance) const {
    if (MobilityStatus() == 3) {
        if (clearance != nullptr) *clearance = 0.0f;
        return 0.0f;
    }
    const float length = kPitchSampleShare * 2.0f * hullHalfSize.x;
    const float h = Heading(false);
    float lift = 0.0f;
    float pitch = GroundSample(length, h, lift);
    for (const float share : kShorterSamples) {
        float sampleLift = 0.0f;
        const float sample = GroundSample(share * length, h, sampleLift);
        if (SameSign(sample, pitch) && std::fabs(sample) > std::fabs(pitch)) pitch = sample;
        lift = std::max(lift, sampleLift);
    }
    if (clearance != nullptr) *clearance = lift;
    return pitch;
}

void Vehicle::SetGroundPose(float newPitch, float clearance, bool sway, bool withRoll) {
    float previousPitch = 0.0f;
    float previousRoll = 0.0f;
    if (roll == kUnposedAngle) {
        sway = false;
    } else {
        previousPitch = pitch;
        previousRoll = roll;
    }
    const float h = Heading(false);
    if (withRoll) {
        float across = h + kHalfPi;
        WrapAngleTwoPi(across);
        float rollLift = 0.0f;
        roll = GroundSample(kRollSampleShare * 2.0f * hullHalfSize.y, across, rollLift);
        clearance = std::max(clearance, rollLift);
    } else {
        roll = 0.0f;
    }
    pitch = -newPitch;
    orientation.FromEulerAngles(roll, -newPitch, h);
    heading = h;
    UpdateBounds();
    if (sway) {
        // A change of the other sign rocks the hull the other way.
        const auto rock = [this](float bearing, float strength) {
            if (strength < 0.0f) {
                RockHull(bearing + kPi, -strength);
            } else {
                RockHull(bearing, strength);
            }
        };
        rock(kHalfPi, std::clamp((previousRoll - roll) * kRollRock, -kMostRock, kMostRock));
        rock(0.0f, std::clamp((pitch - previousPitch) * kPitchRock, -kMostRock, kMostRock));
    }
    const BattleMap* map = CurrentBattleMap();
    if (map != nullptr) {
        position.x = std::clamp(position.x, kEdgeMargin, map->width - kEdgeMargin);
        position.y = std::clamp(position.y, kEdgeMargin, map->height - kEdgeMargin);
    }
    position.z = GroundAt(map, position.x, position.y) + clearance;
    UpdateBounds();
}

void Vehicle::RockHull(float bearing, float amount) {
    if (gEnvironment != nullptr && gEnvironment->Inactive()) return;
    if (MobilityStatus() == 3 || !(amount > 0.0f)) return;
    const float axis = bearing - kHalfPi;
    bodySway.Kick(AxisAngleQuaternion(Vector3(std::cos(axis), std::sin(axis), 0.0f), amount));
}
