// Posing and drawing a vehicle: the level of detail a draw takes, the pose of
// its wheels, hull, mounts and hatches (once per level per step), what each
// draw hides, and the model's segment hits.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/VehicleFire.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/MeshDrawing.h"
#include "gfx/Segment.h"
#include "model/ModelHit.h"
#include "model/TransparentQueue.h"
#include "soldier/Soldier.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;
// A steering wheel at full lock turns 38 degrees.
constexpr float kFullLock = 0.6632251f;
// How far the hull sinks into the ground, by movement class, and the more
// it sinks bogged down or immobilised.
constexpr float kWheeledSink = -0.06f;
constexpr float kTrackedSink = -0.01f;
constexpr float kBoggedSink = -0.1f;
constexpr float kStuckSink = -0.2f;
// The levels' distance thresholds (m) and the least zoom they count.
constexpr float kLodThresholds[] = {16.0f, 90.0f, 125.0f, 175.0f, 275.0f};
constexpr std::int32_t kLodThresholdCount = 5;
constexpr float kLeastZoom = 0.14f;
// Inside this distance the interior of a closed vehicle shows.
constexpr float kInteriorSeenWithin = 10.0f;
// The coarsest level a glazed vehicle is queued for the transparent pass.
constexpr std::int32_t kGlazedLevels = 2;

// Poses are built up by ApplyTransform, so each one must start from identity or it would add to
// the last step's.
void ResetLocal(ModelNode& node) {
    node.hasLocalTransform = false;
    node.localTransform.SetIdentity();
}

void HideOnce(ModelNode* node) {
    if (node == nullptr) return;
    node->skipOwnModelOnce = true;
    node->skipChildrenOnce = true;
}

}  // namespace

// Gives the first level whose threshold is not exceeded: 100 m at zoom 2 and factor 1 counts as 50
// and takes level 1. Past 275 the result is 5. The least zoom also keeps a zoom of 0 from dividing
// by zero.
std::int32_t Vehicle::LevelForDistance(float distance, float zoom, float detailFactor) {
    const float g = distance * detailFactor / std::max(zoom, kLeastZoom);
    for (std::int32_t i = 0; i < kLodThresholdCount; ++i) {
        if (g <= kLodThresholds[i]) return i;
    }
    return kLodThresholdCount;
}

void Vehicle::PoseWheels(std::vector<VehicleWheel>& wheels, float steer) {
    for (VehicleWheel& wheel : wheels) {
        if (wheel.node == nullptr) continue;
        ResetLocal(*wheel.node);
        // The spin goes in before the steering turn, so a steered wheel still rolls about its own
        // axle; rotations do not commute.
        AffineMatrix spin;
        spin.SetRotationY(wheel.turnAngle);
        wheel.node->ApplyTransform(spin);
        if (wheel.steers) {
            AffineMatrix turn;
            turn.SetRotationZ(steer * kFullLock);
            wheel.node->ApplyTransform(turn);
        }
    }
}

// Works on the current level only. With reset, or at angle 0, a leaf keeps the identity pose;
// hatches and leaves without a counterpart are passed over.
void Vehicle::PoseHatches(bool reset) {
    if (static_cast<std::size_t>(levelOfDetail) >= lodModels.size()) return;
    VehicleModelState& model = lodModels[static_cast<std::size_t>(levelOfDetail)];
    for (std::size_t h = 0; h < model.hatchLeaves.size() && h < hatches.size(); ++h) {
        for (ModelNode* leaf : model.hatchLeaves[h]) {
            if (leaf == nullptr) continue;
            ResetLocal(*leaf);
            if (reset || hatches[h].angle == 0.0f) continue;
            AffineMatrix open;
            open.SetRotationX(hatches[h].angle);
            leaf->ApplyTransform(open);
        }
    }
}

void Vehicle::UpdatePose() {
    const auto level = static_cast<std::size_t>(levelOfDetail);
    if (level >= lodModels.size() || lodModels[level].root == nullptr) return;
    // Levels given without their flags start unposed.
    if (posedFlags.size() < lodModels.size()) posedFlags.resize(lodModels.size(), 0);
    // A level is posed once until ClearPosedFlags is called, so a change to position, steering or
    // a mount after that does not show before the flags are cleared.
    if (posedFlags[level] != 0) return;
    posedFlags[level] = 1;
    VehicleModelState& model = lodModels[level];
    PoseWheels(model.leftWheels, steering);
    PoseWheels(model.rightWheels, steering);

    ModelNode& root = *model.root;
    ResetLocal(root);
    // The order counts: the sway turns the hull about its own origin, then orientation and
    // position place it in the world, and the sink last lowers it straight down, whatever its
    // tilt.
    AffineMatrix m;
    m.SetRotation(bodySway.offset);
    root.ApplyTransform(m);
    m.SetRotationTranslation(orientation, position);
    root.ApplyTransform(m);
    float sink = 0.0f;
    if (type != nullptr) {
        const std::int32_t movement = MobilityClassRow(type->mobilityClass).movementClass;
        if (movement == 1) sink = kWheeledSink;
        if (movement == 2) sink = kTrackedSink;
    }
    // Added to the class's sink: a bogged wheeled hull goes down 0.06 + 0.1 = 0.16, a stuck
    // tracked one 0.01 + 0.2 = 0.21.
    if (motionState == 1) sink += kBoggedSink;
    if (motionState == 2) sink += kStuckSink;
    if (sink != 0.0f) {
        m.SetTranslation(0.0f, 0.0f, sink);
        root.ApplyTransform(m);
    }
    SuspendWheels(sink);

    for (std::size_t r = 1; r < mountStates.size() && r < model.mountNodes.size(); ++r) {
        ModelNode* node = model.mountNodes[r];
        if (node == nullptr) continue;
        const VehicleMountState& mount = mountStates[r];
        const VehicleMountDef& def = type->mounts[r];
        ResetLocal(*node);
        // Recoil slides the node along x before tilt and turn, so both rotations carry the slide
        // with the gun.
        if (mount.recoilFlag) {
            m.SetTranslation(mount.recoil.position, 0.0f, 0.0f);
            node->ApplyTransform(m);
        }
        // The rest angles are in degrees, the mount's in radians. Only the difference from rest is
        // applied: a rest yaw of 90 degrees and an azimuth of pi turn the node by pi / 2.
        const float tilt = def.restPitch * kDegrees - mount.elevation;
        if (tilt != 0.0f) {
            m.SetRotationY(tilt);
            node->ApplyTransform(m);
        }
        const float turn = mount.azimuth - def.restYaw * kDegrees;
        if (turn != 0.0f) {
            m.SetRotationZ(turn);
            node->ApplyTransform(m);
        }
    }
    PoseHatches(false);
    // The wheels' suspension joins with the running gear.
}

std::int32_t Vehicle::ChooseLevelOfDetail() {
    std::int32_t level = 0;
    if (gBattle != nullptr) {
        level = gBattle->LodLevel(kLodThresholdCount, kLodThresholds, position, true, true, kLeastZoom, nullptr);
    }
    // Without models last is -1; the max keeps the clamp's bounds in order and the level at 0,
    // which callers still check against the list.
    const auto last = static_cast<std::int32_t>(lodModels.size()) - 1;
    levelOfDetail = std::clamp(level, 0, std::max(last, 0));
    return levelOfDetail;
}

// A replay offset counts only in the step it was set for. The flags are cleared before the draw so
// the pose is built at the shifted position, and again after it so that later draws and hit tests
// pose the vehicle at its own.
void Vehicle::Draw(float opacity) {
    const bool carried = replayDrawTime == GameTimeNow() && replayDrawOffset != Vector3(0.0f, 0.0f, 0.0f);
    if (!carried) {
        DrawAtPosition(opacity);
        return;
    }
    const Vector3 own = position;
    position = own + replayDrawOffset;
    ClearPosedFlags();
    DrawAtPosition(opacity);
    position = own;
    ClearPosedFlags();
}

void Vehicle::DrawAtPosition(float opacity) {
    if (lodModels.empty()) return;
    const bool deferred = gDrawingTransparent;
    const bool depthPass = gShadowPassMode == 1;
    // The transparent pass keeps the level and pose of the draw that queued the vehicle, and sets
    // no hides of its own.
    if (!deferred) {
        ChooseLevelOfDetail();
        VehicleModelState& model = lodModels[static_cast<std::size_t>(levelOfDetail)];
        const Camera* camera = ActiveCamera();
        // Without a camera the vehicle counts as far, so a closed one hides its interior.
        const bool far = camera == nullptr || (camera->eye - position).Length() > kInteriorSeenWithin;
        if (depthPass || (AllHatchesClosed() && far)) {
            for (ModelNode* node : model.interiorNodes) HideOnce(node);
        }
        for (const auto& [component, node] : model.ammoLinks) {
            const Weapon* weapon = static_cast<std::size_t>(component) < components.size()
                                       ? components[static_cast<std::size_t>(component)].item
                                       : nullptr;
            // Ammunition shows only while its weapon has rounds; a component outside the list
            // counts as having no weapon.
            if (weapon == nullptr || weapon->rounds <= 0) HideOnce(node);
        }
        for (std::size_t c = 0; c < components.size() && type != nullptr; ++c) {
            if (components[c].boundWeaponId == 0) continue;
            // A negative result becomes a huge index in the cast and fails the size check below.
            const auto mount = static_cast<std::size_t>(type->FindMountDef(type->components[c].part));
            if (mount < model.mountNodes.size()) HideOnce(model.mountNodes[mount]);
        }
        BendTracks();
    }
    UpdatePose();
    VehicleModelState& model = lodModels[static_cast<std::size_t>(levelOfDetail)];
    if (model.root != nullptr) model.root->Draw(&position, opacity);
    // Leaving out the deferred pass keeps the vehicle from queueing itself again while the queue
    // is being drawn.
    if (levelOfDetail <= kGlazedLevels && type != nullptr && type->glazed && !depthPass && !deferred) {
        QueueTransparentObject(*this, 1.0f);
    }
    // Shadow, transparent and picking passes do not count as being seen, so they leave the drawn
    // marks alone.
    if (depthPass || deferred || gPicking) return;
    drawn = true;
    // The battle lists the burning vehicles drawn (Battle::DrawVehicles) and
    // queues their fires.
    if (IsLocalSide()) {
        std::vector<Combatant*> occupants;
        OccupantCombatants(occupants, false);
        for (Combatant* occupant : occupants) static_cast<Soldier*>(occupant)->drawn = true;
    }
}

void Vehicle::QueueFires() {
    for (const VehicleFirePtr& fire : fires) QueueTransparentObject(*fire, 1.0f);
}

bool Vehicle::IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits) {
    const auto level = static_cast<std::size_t>(levelOfDetail);
    if (level >= lodModels.size() || lodModels[level].root == nullptr) return false;
    // The hit test runs on the level last chosen for drawing, and that level may not be posed yet
    // in this step; without this call the segment would meet the old pose.
    UpdatePose();
    return lodModels[level].root->FindSegmentHits(segment, hits, true, false, true);
}
