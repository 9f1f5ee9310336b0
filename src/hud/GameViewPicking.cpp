/*
 * Works out where unit icons go and what a pointer event hits, from plain values without drawing
 * or GL. The icon functions turn distances into pixels or metres, and the strip pick searches the
 * same kind of entries that the HUD draws as markers. The hit is resolved in a fixed order: nearer
 * of object and ground, map bounds, wall shift, then the pickable test. Window y grows upward
 * here.
 */
#include "hud/GameViewPicking.h"

#include <cstdlib>

#include "model/WorldObject.h"
#include "model/WorldObjectQuery.h"

namespace {

constexpr float kNearIconDistance = 30.0f;
constexpr float kFarIconDistance = 800.0f;
// The slope between the two distances: (16 - 4) pixels over (800 - 30) m.
constexpr float kIconPixelsPerMetre = 0.015584416f;
constexpr std::int32_t kLargestIcon = 16;
constexpr std::int32_t kSmallestIcon = 4;
constexpr float kFarRaiseDistance = 50.0f;
constexpr float kFarRaise = 6.0f;

float SquaredDistance(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

bool AnswersQuery(WorldObject* object, std::int32_t key) {
    std::int32_t value = 0;
    return object != nullptr && object->Query(key, &value);
}

std::int32_t UnitIconSize(float eyeDistance) {
    if (eyeDistance <= kNearIconDistance) return kLargestIcon;
    if (eyeDistance >= kFarIconDistance) return kSmallestIcon;
    // The cast cuts the fraction: at 400 m, 6.23 + 4 gives 10 pixels.
    return static_cast<std::int32_t>((kFarIconDistance - eyeDistance) * kIconPixelsPerMetre + 4.0f);
}

float UnitIconRaise(float zoomedDistance, bool withVehicle) {
    // At exactly 50 m the linear part still holds: 6 m without a vehicle, 6.5 m with one.
    if (zoomedDistance > kFarRaiseDistance) return kFarRaise;
    return withVehicle ? zoomedDistance * 0.08f + 2.5f : zoomedDistance * 0.09f + 1.5f;
}

std::int32_t ClampIconX(std::int32_t x, std::int32_t size, std::int32_t viewWidth) {
    const std::int32_t half = size / 2;
    if (x < half) return half;
    // The last x is one less than the width minus half: size 16 in a view of 800 keeps x within 8
    // to 791.
    if (x >= viewWidth - half) return viewWidth - half - 1;
    return x;
}

std::int32_t StripPickIndex(const std::vector<UnitIconEntry>& entries, std::int32_t x, std::int32_t y,
                            std::int32_t viewHeight) {
    if (entries.empty() || y < viewHeight - kIconStripHeight) return -1;
    std::size_t best = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        // The strict comparison keeps the earlier of two equally near entries.
        if (std::abs(x - entries[i].windowX) < std::abs(x - entries[best].windowX)) best = i;
    }
    return std::abs(x - entries[best].windowX) < kIconStripTolerance ? static_cast<std::int32_t>(best) : -1;
}

bool ResolvePickHit(const PickInputs& in, const WallSides* walls, ViewPick& pick) {
    // Cleared first, so that a false answer leaves no object behind; the ground flag and the
    // points are not reset here.
    pick.insideMap = false;
    pick.picked = nullptr;
    if (in.candidate == nullptr && !in.groundHit) return false;
    // Squared distances order like real ones and spare the root. A tie goes to the candidate.
    const bool groundNearer =
        in.candidate == nullptr ||
        (in.groundHit && SquaredDistance(in.groundPoint, in.eye) < SquaredDistance(in.candidatePoint, in.eye));
    if (groundNearer) {
        pick.hitPoint = in.groundPoint;
    } else {
        pick.hitPoint = in.candidatePoint;
        pick.picked = in.candidate;
    }
    const Vector3& p = pick.hitPoint;
    // Written as a negated inside test, so that a NaN coordinate counts as outside.
    if (!(p.x >= 0.0f && p.x < in.terrainWidth && p.y >= 0.0f && p.y < in.terrainHeight)) {
        pick.picked = nullptr;
        return false;
    }
    pick.insideMap = true;
    // Must come before the pickable test, which may drop the wall and with it the reason to move
    // the point.
    if (walls != nullptr && AnswersQuery(pick.picked, kQueryWall)) {
        const bool firstNearer =
            SquaredDistance(walls->first, walls->unitCentre) <= SquaredDistance(walls->second, walls->unitCentre);
        pick.hitPoint.MoveToward(firstNearer ? walls->first : walls->second, kWallSnapStep, false);
    }
    // The ground point is the hit point, moved off a wall as well, so that
    // a wall click is a ground click beside it.
    pick.hasGround = true;
    pick.groundPoint = pick.hitPoint;
    if (!AnswersQuery(pick.picked, kQueryPickable)) pick.picked = nullptr;
    return true;
}
