// The follow camera: the battle's camera keeps a set distance behind the
// followed unit's centre (or its vehicle), keeps its height over the ground
// and, while it turns with the unit, swings toward the unit's facing at a
// rate that grows with the gap. An enemy unit is dropped once the player
// loses sight of it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/Waypoint.h"
#include "gfx/Camera.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "soldier/Soldier.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kUnitDistance = 16.0f;
constexpr float kVehicleDistance = 13.0f;
constexpr float kUnitLean = 0.4f;
constexpr float kVehicleLean = 0.15f;
constexpr float kVehicleRateFactor = 3.0f;
constexpr float kPitchLimit = 0.12217f;
constexpr float kBackStep = 2.0f;
constexpr float kZoomStep = -0.04363f;
constexpr int kMostZoomSteps = 18;

// Brings an angle into -pi to pi, so that a difference of headings means the shorter way round:
// 1.5 pi becomes -0.5 pi.
float WrapPi(float a) {
    while (a < -kPi) a += kTwoPi;
    while (a > kPi) a -= kTwoPi;
    return a;
}

// The point inside the camera's frustum: in its sphere and on the inner side
// of every plane.
bool InFrustum(Camera& camera, const Vector3& p) {
    camera.ExtractFrustum();
    if (!camera.frustumSphere.IntersectsPoint(p)) return false;
    for (int i = 0; i < 6; ++i) {
        if (camera.planes[i].SignedDistance(p) < 0.0f) return false;
    }
    return true;
}

// For a unit with a vehicle only the vehicle's visibility counts; otherwise one visible soldier is
// enough.
bool FollowedUnitSeen(Battle& battle, Unit& unit, Vehicle* vehicle) {
    if (vehicle != nullptr) return battle.IsVisibleToPlayer(vehicle, nullptr);
    std::vector<Soldier*> soldiers;
    unit.GetSoldiers(soldiers, false);
    for (Soldier* soldier : soldiers) {
        if (battle.IsVisibleToPlayer(soldier, nullptr)) return true;
    }
    return false;
}

}  // namespace

// Turn rate in radians per second for a gap in radians. The two curves meet at a gap of 0.2, where
// both give about 0.1; a gap of 1 gives about 0.66 and no gap gives 0.
float FollowTurnRate(float gap) {
    const float a = std::fabs(gap);
    return a <= 0.2f ? ((8.6667f * a + 0.5f) * a + 0.05333f) * a : (0.2884f * a + 0.3559f) * a + 0.01729f;
}

// The margin grows more slowly than the height: height 10 gives about 8. Heights below ground
// count as 0, since a fractional power of a negative number is not a number.
float FollowViewMargin(float height) { return 1.98f * std::pow(std::max(height, 0.0f), 0.606f); }

void Battle::FollowUnit(Unit* unit) {
    BattleHost* host = GetBattleHost();
    if (unit == nullptr || !unit->active) return;
    // Units of a reinforcement group can be followed only while the editor exists.
    if (unit->identity.reinforcementGroup != 0 && (host == nullptr || !host->EditorExists())) return;
    followedUnit = unit;
    turnWithFollowedUnit = true;
    // A negative distance marks a new follow. The update below then picks the starting distance,
    // turns the whole gap at once and brings the unit into view.
    followDistance = -1.0f;
    UpdateFollowCamera(false);
}

void Battle::UpdateFollowCamera(bool smooth) {
    if (followedUnit == nullptr || camera == nullptr) return;
    BattleHost* host = GetBattleHost();
    Unit* selected = host != nullptr ? host->SelectedUnit() : nullptr;
    // Selecting another unit ends the follow; having nothing selected does not.
    if (selected != nullptr && selected != followedUnit) {
        followedUnit = nullptr;
        return;
    }
    Vehicle* vehicle = followedUnit->GetVehicleOf();
    // An enemy unit is followed only while the player sees it (its vehicle,
    // or any of its soldiers); own units are never dropped.
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    if (followedUnit->identity.side != localSide && !FollowedUnitSeen(*this, *followedUnit, vehicle)) {
        followedUnit = nullptr;
        return;
    }
    // Has to be read before the distance is set below. If the unit has no centre yet, the early
    // return leaves the distance negative and the next update still counts as the first.
    const bool first = followDistance < 0.0f;
    Vector3 anchor;
    if (vehicle != nullptr) {
        anchor = vehicle->position;
    } else if (!followedUnit->GetCentre(anchor)) {
        return;
    }
    if (first) followDistance = vehicle != nullptr ? kVehicleDistance : kUnitDistance;

    float heading = camera->Heading();
    if (turnWithFollowedUnit) {
        float target = vehicle != nullptr ? vehicle->heading : followedUnit->facing;
        // Outside a replay the view leans toward the waypoint the unit
        // makes for, unless it waits there.
        Vector3 next;
        if (!IsReplayPhase() && followedUnit->WaypointCount() > 0 && followedUnit->pause == 0 &&
            followedUnit->GetWaypoint(0).GetPoint(true, next, false)) {
            float bearing =
                next.x == anchor.x && next.y == anchor.y ? 0.0f : std::atan2(next.y - anchor.y, next.x - anchor.x);
            WrapAngleTwoPi(bearing);
            // Infantry leans 0.4 of the way to the waypoint's bearing, a vehicle 0.15. Facing 0
            // with the waypoint at 1.57, the target becomes about 0.63 for infantry.
            target += (vehicle != nullptr ? kVehicleLean : kUnitLean) * WrapPi(bearing - target);
            WrapAngleTwoPi(target);
        }
        float gap = WrapPi(target - heading);
        if (smooth) {
            const std::uint32_t ms = gEnvironment != nullptr ? gEnvironment->FrameStep() : 0;
            // In a 16 ms frame a gap of 1 allows a turn of about 0.011, or 0.032 behind a vehicle.
            // As the gap closes the steps shrink, so the swing eases out.
            float limit = FollowTurnRate(gap) * static_cast<float>(ms) * 0.001f;
            if (vehicle != nullptr) limit *= kVehicleRateFactor;
            gap = std::clamp(gap, -limit, limit);
        }
        camera->Turn(gap);
        heading = camera->Heading();
    }
    const float x = anchor.x - followDistance * std::cos(heading);
    const float y = anchor.y - followDistance * std::sin(heading);
    // Carries the eye's height above ground to the new spot: an eye at 12 over ground at 2 goes to
    // 15 where the ground is at 5. It reads the old eye, so it must come before SetEye.
    const float z = camera->eye.z + GroundHeightUnder(x, y) - GroundHeightUnder(camera->eye.x, camera->eye.y);
    camera->SetEye(x, y, z);
    if (first) BringFollowedUnitIntoView();
}

void Battle::BringFollowedUnitIntoView() {
    if (followedUnit == nullptr || camera == nullptr) return;
    Camera& view = *camera;
    const float h = view.eye.z - GroundHeightUnder(view.eye.x, view.eye.y);
    Vector3 back(-view.direction.x, -view.direction.y, 0.0f);
    // A camera looking straight down has no backward direction on the ground, so the view is left
    // as it is.
    if (back.LengthSquared() == 0.0f) return;
    back.Normalize();
    Vector3 centre;
    if (!followedUnit->GetCentre(centre)) return;
    const Vector3 margin = back * FollowViewMargin(h);
    // The point tested lies behind the unit's centre, on the camera's side, so some ground in
    // front of the unit has to be in view too.
    const Vector3 target = centre + margin;

    const float savedNear = view.nearDistance;
    // The tests run with a near distance of 1. Each change of it clears frustumValid so that
    // planes from the other setting are not reused, and the old value returns at the end.
    if (view.nearDistance != 1.0f) {
        view.nearDistance = 1.0f;
        view.frustumValid = 0;
    }
    bool inView = InFrustum(view, target);
    // The remedies go in order, each only if the last failed: level a view that looks up, back
    // away, then pitch in small steps.
    if (!inView && view.direction.Elevation() > kPitchLimit) {
        view.PitchWithin(-view.direction.Elevation(), 0.0f, 0.0f);
        inView = InFrustum(view, target);
    }
    if (!inView) {
        const Vector3 before = view.eye;
        const Vector3 step = back * kBackStep;
        // At height 10 the budget is 60, which allows at most 30 steps of 2.
        for (float budget = 3.0f * h + 30.0f; budget > 0.0f && !inView; budget -= kBackStep) {
            view.MoveBy(step);
            inView = InFrustum(view, target);
        }
        for (int i = 0; i < kMostZoomSteps && !inView; ++i) {
            PitchCamera(kZoomStep);
            inView = InFrustum(view, target);
        }
        // Adds the distance the eye moved, so later updates keep the wider view: three steps back
        // turn 16 into 22. Without this the next update would pull the camera in again.
        followDistance += (view.eye - before).Length();
    }
    if (view.nearDistance != savedNear) {
        view.nearDistance = savedNear;
        view.frustumValid = 0;
    }
    view.ExtractFrustum();
}
