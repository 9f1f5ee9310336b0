// The running gear shows the hull's motion: wheels turn by the distance their
// side travelled, track textures scroll, the inner track slows in a tracked
// turn, and sprung wheels are pushed onto the ground within their travel.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "battle/Battle.h"
#include "gfx/AffineMatrix.h"
#include "map/BattleMap.h"
#include "model/ModelNode.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleParts.h"

namespace {

// The track's texture scrolls by this much per metre of travel.
constexpr float kTrackScroll = 0.7f;
// A hull turning on the spot still runs its tracks at this share of the
// steering (m/s); the inner track slows by 1.3 m/s per unit of steering
// but keeps a fifth of the outer's travel.
constexpr float kPivotTravel = 0.9f;
constexpr float kInnerSlowing = 1.3f;
constexpr float kInnerLeast = 0.2f;
// From this status on the running gear no longer answers the steering.
constexpr std::int32_t kOutOfAction = 2;

}  // namespace

void Vehicle::SpinRunningGear(float left, float right) {
    const auto turn = [](std::vector<VehicleWheel>& wheels, float travel) {
        for (VehicleWheel& wheel : wheels) {
            if (wheel.radius > 0.0f) wheel.turnAngle += travel / wheel.radius;
        }
    };
    for (VehicleModelState& model : lodModels) {
        turn(model.leftWheels, left);
        turn(model.rightWheels, right);
        for (ModelNode* track : model.leftTracks) {
            if (track != nullptr) track->ScrollTextureU(left * kTrackScroll);
        }
        for (ModelNode* track : model.rightTracks) {
            if (track != nullptr) track->ScrollTextureU(right * kTrackScroll);
        }
    }
}

void Vehicle::AnimateRunningGear(std::uint32_t stepMs, bool reversing) {
    const float s = velocity.Length();
    const float m = static_cast<float>(stepMs) * 0.001f;
    const float g = status < kOutOfAction ? std::fabs(steering) : 0.0f;
    const float base = m * std::max(s, kPivotTravel * g);
    float left = base;
    float right = base;
    if (IsTracked() && g != 0.0f) {
        const float inner = std::max(m * (s - kInnerSlowing * g), kInnerLeast * base);
        if (steering <= 0.0f) {
            right = inner;
        } else {
            left = inner;
        }
    }
    if (reversing) {
        left = -left;
        right = -right;
    }
    SpinRunningGear(left, right);
    if (left == 0.0f && right == 0.0f) return;
    if (IsHiddenFromOpponent()) return;
    PostVehicleRunningGearEvent(*this, left, right);
}

void Vehicle::SuspendWheels(float sink) {
    const auto level = static_cast<std::size_t>(levelOfDetail);
    if (level >= lodModels.size() || lodModels[level].root == nullptr) return;
    VehicleModelState& model = lodModels[level];
    const BattleMap* map = CurrentBattleMap();
    for (std::vector<VehicleWheel>* wheels : {&model.leftWheels, &model.rightWheels}) {
        for (VehicleWheel& wheel : *wheels) {
            if (wheel.node == nullptr || wheel.verticalOffset == VehicleWheel::kUnsprung) continue;
            Vector3 p;
            if (!model.root->NodeOrigin(wheel.node, &p)) continue;
            const float ground = map != nullptr ? map->HeightAt(p.x, p.y) : 0.0f;
            const float e = std::clamp(ground + sink + wheel.radius - p.z + wheel.verticalOffset, -suspensionTravel,
                                       suspensionTravel);
            AffineMatrix lift;
            lift.SetTranslation(0.0f, 0.0f, e);
            wheel.node->ApplyTransform(lift);
        }
    }
}
