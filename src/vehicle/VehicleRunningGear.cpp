// The running gear shows the hull's motion: wheels turn by the distance their
// side travelled, track textures scroll, the inner track slows in a tracked
// turn, sprung wheels are pushed onto the ground within their travel, and
// the track meshes bend: the lower run follows the ground, the upper run
// sags at rest and lifts with speed.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "battle/Battle.h"
#include "gfx/AffineMatrix.h"
#include "map/BattleMap.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleParts.h"
#include "vehicle/VehicleTypes.h"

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
// A track mesh names its runs by vertex groups whose three values are a
// direction (as f32 bits): the lower run along +y, the upper run along +z,
// each matched within this much per component.
constexpr float kRunDirectionTolerance = 0.01f;
// The upper run lifts by a tenth of a metre from two thirds of top speed
// on, and sags by as much at rest (through level at a third).
constexpr float kUpperRunLift = 0.1f;
constexpr float kFullLiftShare = 0.666f;

// The first vertex group of the mesh whose direction is (x, y, z).
const VertexGroup* RunAlong(const RigidMesh& mesh, float x, float y, float z) {
    const float wanted[3] = {x, y, z};
    for (const VertexGroup& group : mesh.vertexGroups) {
        bool matches = true;
        for (int i = 0; i < 3 && matches; ++i) {
            const float value = std::bit_cast<float>(group.values[i]);
            matches = std::fabs(value - wanted[i]) <= kRunDirectionTolerance;
        }
        if (matches) return &group;
    }
    return nullptr;
}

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

void Vehicle::BendTracks() {
    const auto level = static_cast<std::size_t>(levelOfDetail);
    if (level >= lodModels.size() || lodModels[level].root == nullptr) return;
    VehicleModelState& model = lodModels[level];
    const float top = type != nullptr ? type->topSpeed : 0.0f;
    const float c = top > 0.0f ? velocity.Length() / top : 0.0f;
    const float lift = c >= kFullLiftShare ? kUpperRunLift : (3.0f * c - 1.0f) * kUpperRunLift;
    const BattleMap* map = CurrentBattleMap();
    for (std::vector<ModelNode*>* tracks : {&model.leftTracks, &model.rightTracks}) {
        for (ModelNode* track : *tracks) {
            RigidMesh* mesh = track != nullptr ? track->CurrentMesh() : nullptr;
            if (mesh == nullptr) continue;
            const VertexGroup* lower = RunAlong(*mesh, 0.0f, 1.0f, 0.0f);
            const VertexGroup* upper = RunAlong(*mesh, 0.0f, 0.0f, 1.0f);
            if (lower == nullptr && upper == nullptr) continue;
            // Each bend starts from the loaded shape, so a run never climbs
            // or sinks by what an earlier call left in it; the draw puts the
            // loaded shape back after drawing the bent one.
            if (mesh->restPositions.size() != mesh->positions.size()) mesh->restPositions = mesh->positions;
            mesh->positions = mesh->restPositions;
            std::vector<float>& p = mesh->positions;
            AffineMatrix placed;
            if (lower != nullptr && model.root->NodeTransform(track, &placed)) {
                for (std::uint32_t v : lower->members) {
                    const std::size_t i = 3 * static_cast<std::size_t>(v);
                    if (i + 2 >= p.size()) continue;
                    const Vector3 w = placed.TransformPoint(Vector3(p[i], p[i + 1], p[i + 2]));
                    const float ground = map != nullptr ? map->HeightAt(w.x, w.y) : 0.0f;
                    p[i + 2] += std::clamp(p[i + 2] + ground - w.z, -suspensionTravel, suspensionTravel);
                }
            }
            if (upper != nullptr) {
                for (std::uint32_t v : upper->members) {
                    const std::size_t i = 3 * static_cast<std::size_t>(v);
                    if (i + 2 < p.size()) p[i + 2] += lift;
                }
            }
            // Drawn from the edited arrays, not from a list compiled from
            // the loaded shape.
            mesh->verticesEdited = true;
        }
    }
}
