#include "combat/VehicleFire.h"

#include "battle/Battle.h"
#include "platform/Random.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kStartSize = 0.0001f;
constexpr std::int32_t kGrowthSpreadMs = 3600;
constexpr std::int32_t kShortestGrowthMs = 1400;
constexpr float kHeight = 0.6f;
constexpr float kHeightSpread = 0.5f;
constexpr float kWidthSpread = 0.22f;

std::int32_t DrawGrowthTime() { return RandomDraw() % kGrowthSpreadMs + kShortestGrowthMs; }

// 1 + spread x (draw / 32767), or its reciprocal on an odd second draw.
float DrawFactor(float spread) {
    const float r = 1.0f + spread * (static_cast<float>(RandomDraw()) / 32767.0f);
    const int parity = RandomDraw();
    return parity % 2 != 0 ? 1.0f / r : r;
}

}  // namespace

void VehicleFireDeleter::operator()(VehicleFire* fire) const { delete fire; }

VehicleFire::VehicleFire(std::int32_t mountIndex, const Vector3& point, Vehicle* owner, float smokeChance)
    : FireSprite(DrawGrowthTime(), kStartSize, kStartSize, Battle::kFlameTexture, Vector3(0.0f, 0.0f, 0.0f)),
      mount(mountIndex),
      partPoint(point),
      vehicle(owner),
      lastSmokeTime(static_cast<std::uint32_t>(createdTime)) {
    const auto high = static_cast<std::uint32_t>(RandomDraw());
    const auto low = static_cast<std::uint32_t>(RandomDraw());
    const float u = static_cast<float>(high * 32768u + low) / 1073741824.0f;
    smokes = u < smokeChance;
    fullHeight = kHeight * DrawFactor(kHeightSpread);
    fullWidth = fullHeight * DrawFactor(kWidthSpread);
    Reposition();
}

void VehicleFire::Reposition() {
    Vector3 at = partPoint;
    float heading = 0.0f;
    if (vehicle != nullptr) vehicle->MountPointToWorld(mount, at, heading);
    position = Vector3(at.x, at.y, at.z + halfHeight);
    UpdateBounds();
}
