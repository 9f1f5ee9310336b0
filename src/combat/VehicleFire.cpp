/*
 * Creates, places, grows and smokes the flames on a vehicle. The constructor draws the full size
 * and the growth time, Reposition sets the flame on its vehicle point, and Update then drives
 * growth and smoke from game time. Growth and placement share position and halfHeight, so both
 * must keep the flame's base on its point.
 */
#include "combat/VehicleFire.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/RawRandomFactor.h"
#include "combat/SmokeColumn.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kStartSize = 0.0001f;
constexpr std::int32_t kGrowthSpreadMs = 3600;
constexpr std::int32_t kShortestGrowthMs = 1400;
constexpr float kHeight = 0.6f;
constexpr float kHeightSpread = 0.5f;
constexpr float kWidthSpread = 0.22f;
constexpr std::int32_t kSmokeEveryMs = 500;
// The smoke column's offset from the flame: up to 0.14 m either way across,
// 0.07 m up or down.
constexpr float kSmokeAcross = 0.28f;
constexpr float kSmokeUpDown = 0.14f;
constexpr float kSmokeOpacity = 0.9f;
constexpr float kDrawRange = 32767.0f;

// The remainder runs from 0 to 3599, giving 1400 to 4999 ms.
std::int32_t DrawGrowthTime() { return RandomDraw() % kGrowthSpreadMs + kShortestGrowthMs; }

float DrawShare() { return static_cast<float>(RandomDraw()) / kDrawRange; }

}  // namespace

void VehicleFireDeleter::operator()(VehicleFire* fire) const { delete fire; }

VehicleFire::VehicleFire(std::int32_t mountIndex, const Vector3& point, Vehicle* owner, float smokeChance)
    : FireSprite(DrawGrowthTime(), kStartSize, kStartSize, Battle::kFlameTexture, Vector3(0.0f, 0.0f, 0.0f)),
      mount(mountIndex),
      partPoint(point),
      vehicle(owner),
      lastSmokeTime(static_cast<std::uint32_t>(createdTime)) {
    // These draws stay in separate statements to keep their order fixed. The width is a factor of
    // the height already drawn, so a taller fire is also wider on average.
    const float u = RawFraction();
    smokes = u < smokeChance;
    const float heightFactor = RawRandomFactor(kHeightSpread);
    fullHeight = kHeight * heightFactor;
    const float widthFactor = RawRandomFactor(kWidthSpread);
    fullWidth = fullHeight * widthFactor;
    Reposition();
}

void VehicleFire::Reposition() {
    Vector3 at = partPoint;
    float heading = 0.0f;
    if (vehicle != nullptr) vehicle->MountPointToWorld(mount, at, heading);
    SetBasePoint(at);
}

void VehicleFire::Grow() {
    if (grown) return;
    std::int32_t age = TimeDifference(GameTimeNow(), static_cast<std::uint32_t>(createdTime));
    // A clock set back before the fire counts as its first millisecond.
    if (age <= 0) age = 1;
    float width = fullWidth;
    float height = fullHeight;
    if (age < growthTime) {
        const float share = static_cast<float>(age) / static_cast<float>(growthTime);
        width = share * fullWidth;
        height = share * fullHeight;
    } else {
        grown = true;
    }
    // position is the flame's centre, so it rises by the gain in half height: from 0.10 to 0.15
    // lifts it 0.05 and leaves the base in place.
    const float previousHalfHeight = halfHeight;
    halfWidth = 0.5f * width;
    halfHeight = 0.5f * height;
    position.z += halfHeight - previousHalfHeight;
    SizeBounds();
}

void VehicleFire::Update(bool follow) {
    if (follow) Reposition();
    Grow();
    if (!smokes) return;
    const std::uint32_t now = GameTimeNow();
    if (TimeDifference(now, lastSmokeTime) < kSmokeEveryMs) return;
    // Named one by one because C++ does not fix the order in which constructor arguments are
    // evaluated. A share of 0 gives -0.14 m across, 0.5 gives 0.
    const float a = DrawShare();
    const float b = DrawShare();
    const float c = DrawShare();
    const Vector3 offset(kSmokeAcross * a - 0.5f * kSmokeAcross, kSmokeAcross * b - 0.5f * kSmokeAcross,
                         kSmokeUpDown * c - 0.5f * kSmokeUpDown);
    const Vector3 at = position + offset;
    // The battle's effect list owns the column.
    if (gBattle != nullptr) new SmokeColumn(at, nullptr, kSmokeOpacity);
    // Counts from now, so a late update sends up one column and does not catch up on missed ones.
    lastSmokeTime = now;
}
