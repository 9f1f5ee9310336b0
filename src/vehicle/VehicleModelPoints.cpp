// The vehicle's records that take their places from its model: the mounts
// and their parts, the crew positions' seat points, the hatches' points and
// leaves, the exhaust outlets and the map from every model node to the
// mount that carries it; and the conversions between a mount's coordinates,
// the model and the world.
#include <algorithm>
#include <cmath>

#include "model/RigidMesh.h"
#include "platform/NumericHelpers.h"
#include "soldier/SoldierRoles.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleHatchKinds.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

constexpr float kDegrees = kPi / 180.0f;
// The ground point search: steps, the margin outside the hull and its end.
constexpr float kGroundStep = 0.1f;
constexpr float kGroundMargin = 0.8f;
constexpr float kGroundReach = 10.0f;
// A component point farther than this from the vehicle was not found well.
constexpr float kComponentPointReach = 10.0f;
constexpr float kFallbackPointRise = 2.0f;

// The zero vector has no direction, so it is given heading 0 explicitly.
float HeadingOf(float x, float y) {
    if (x == 0.0f && y == 0.0f) return 0.0f;
    float heading = std::atan2(y, x);
    WrapAngleTwoPi(heading);
    return heading;
}

// Elements 9 to 11 hold the translation; elements 0 to 2 are the first axis, which other code here
// reads as the forward direction.
Vector3 TranslationOf(const AffineMatrix& m) { return Vector3(m.m[9], m.m[10], m.m[11]); }

// The alternative seat point names of the roles that have one.
const char* AlternativeRoleName(std::int32_t role) {
    switch (role) {
        case 5:
        case 28:
            return "commander";
        case 26:
            return "radiooperator";
        default:
            return "";
    }
}

}  // namespace

// ---- mounts ----

void Vehicle::BuildMounts() {
    // The list ends at the first definition without a part kind. The count sizes mountStates and
    // every model's mountNodes, so one index means the same mount in the type, the states and the
    // models. The type must be set before this runs.
    std::int32_t count = 0;
    while (count < kMaxVehicleMounts && type->mounts[count].part.kind != MountPartKind::kNone) ++count;
    mountStates.assign(static_cast<std::size_t>(count), VehicleMountState{});
    // An equipment class outside the table counts as not stabilised.
    const bool stabilised = type->equipmentClass >= 0 && type->equipmentClass < kVehicleEquipmentClassCount &&
                            kVehicleEquipmentClasses[static_cast<std::size_t>(type->equipmentClass)].stabilised;
    for (std::int32_t r = 0; r < count; ++r) {
        const VehicleMountDef& def = type->mounts[r];
        VehicleMountState& mount = mountStates[static_cast<std::size_t>(r)];
        mount.definition = r;
        mount.azimuth = def.yawCentre * kDegrees;
        WrapAngleTwoPi(mount.azimuth);
        const float half = std::max(def.pitchHalfWidth, 0.0f);
        // The starting elevation lies below the centre by half the half-width, or by a quarter if
        // that would be negative, or else at the centre. Centre 10 and half-width 30 give -5, then
        // 2.5, which is kept. Centre 5 and half-width 40 give -15, then -5, and so end at 5.
        float p = def.pitchCentre - half * 0.5f;
        if (p < 0.0f) p = def.pitchCentre - half * 0.25f;
        if (p < 0.0f) p = def.pitchCentre;
        mount.elevation = p * kDegrees;
        WrapAnglePi(mount.elevation);
        if (stabilised) {
            mount.recoil.Init(60.0f, 18.0f);
        } else {
            mount.recoil.Init(40.0f, 11.5f);
        }
    }
    for (VehicleModelState& model : lodModels) {
        // The list gets its full size even for a model without a root, so indexing it by mount
        // stays valid and yields null.
        model.mountNodes.assign(static_cast<std::size_t>(count), nullptr);
        if (model.root == nullptr) continue;
        for (std::int32_t r = 0; r < count; ++r) {
            model.mountNodes[static_cast<std::size_t>(r)] = model.root->FindNode(MountPartName(r));
        }
    }
}

// ---- positions ----

bool VehiclePosition::InitSeatPoints(Vehicle& vehicle, const std::string& name, std::int32_t definitionIndex,
                                     std::int32_t mountIndex, std::int32_t second, bool required) {
    // The search goes from one point for all three seats to separate or shared ones, by name
    // suffix. These fields are set before it, so they are filled in even when it fails and returns
    // false.
    definition = definitionIndex;
    mount = mountIndex;
    secondMount = second;
    occupant = nullptr;
    exposure = 0;
    MountPoint point;
    if (vehicle.LocateMountPoint(name, mountIndex, false, point)) {
        // A point without a suffix serves all three seats, and suffixed points are then not looked
        // for.
        seats = {point, point, point};
        return true;
    }
    if (vehicle.LocateMountPoint(name + " a", mountIndex, false, point)) {
        seats[0] = point;
        if (vehicle.LocateMountPoint(name + " b", mountIndex, false, point)) {
            seats[1] = point;
            // A missing point takes the one before it: with a and b but no c, the seats are a, b,
            // b.
            seats[2] = vehicle.LocateMountPoint(name + " c", mountIndex, false, point) ? point : seats[1];
        } else {
            // Without b, a shared bc point fills the last two seats; if that is missing too, all
            // three use a.
            seats[1] = vehicle.LocateMountPoint(name + " bc", mountIndex, false, point) ? point : seats[0];
            seats[2] = seats[1];
        }
        return true;
    }
    MountPoint both;
    const bool hasBoth = vehicle.LocateMountPoint(name + " ab", mountIndex, false, both);
    if (!hasBoth && !required) return false;
    // A required position has to end with some point, so this repeats the lookup with the fallback
    // on, which puts the identity transform in place of the missing point. An optional one has
    // already returned false, letting the caller try another name.
    if (!hasBoth) vehicle.LocateMountPoint(name + " ab", mountIndex, true, both);
    seats[0] = both;
    seats[1] = both;
    seats[2] = vehicle.LocateMountPoint(name + " c", mountIndex, false, point) ? point : seats[1];
    return true;
}

// Position i matches type->positions[i]. BuildHatches takes mounts and first seat points from
// these records, so this must run before it.
void Vehicle::BuildPositions() {
    std::int32_t count = 0;
    while (count < kMaxVehiclePositions && type->positions[count].ref.role != 0) ++count;
    positions.clear();
    positions.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const VehiclePositionDef& def = type->positions[i];
        const std::int32_t a = type->FindMountDef(def.mount);
        // Without a second mount of its own, a position uses its first mount for both.
        const std::int32_t b = def.secondMount.kind != 0 ? type->FindMountDef(def.secondMount) : a;
        std::string name = GetSoldierRole(def.ref.role).name;
        std::string alternative = AlternativeRoleName(def.ref.role);
        AppendPartSuffix(name, def.ref.number, 0);
        if (!alternative.empty()) AppendPartSuffix(alternative, def.ref.number, 0);
        VehiclePosition& position = positions[static_cast<std::size_t>(i)];
        // The first attempt is required only when the role has no alternative name. Otherwise it
        // may fail, and the second attempt under the alternative name is the required one, so a
        // position gets its points either way.
        if (!position.InitSeatPoints(*this, name, i, a, b, alternative.empty())) {
            position.InitSeatPoints(*this, alternative, i, a, b, true);
        }
    }
}

// ---- hatches ----

std::int32_t Vehicle::FindHatchPoint(bool ground, std::int32_t hatch, const MountPoint* hatchPoint, MountPoint& out) {
    // Returns the mount that carries the point, and leaves a default point on mount 0 when a hatch
    // point is missing. A missing ground point is worked out from the hull's size instead.
    out = MountPoint{};
    std::string name = ground ? "groundpoint" : "hatchpoint";
    AppendPartSuffix(name, hatch, 0);
    ModelNode* root = lodModels.empty() ? nullptr : lodModels[0].root.get();
    ModelNode* holder = root != nullptr ? root->FindNodeWithHotSpot(name) : nullptr;
    if (holder != nullptr) {
        // The answer comes from the node map, so a node not yet mapped counts as lying on mount 0.
        const std::int32_t mount = MountIndexForNode(holder, 0);
        if (mount < 0 || static_cast<std::size_t>(mount) >= mountStates.size()) return 0;
        LocateMountPoint(name, mount, true, out);
        return mount;
    }
    if (!ground) return 0;
    // Clear of the hull: step outward from the hatch until outside its box.
    const float sx = hatchPoint != nullptr ? hatchPoint->point.x : 0.0f;
    const float sy = hatchPoint != nullptr ? hatchPoint->point.y : 0.0f;
    const float halfWidth = type->width * 0.5f + kGroundMargin;
    const float halfLength = type->hullLength * 0.5f + kGroundMargin;
    float x = sx, y = sy;
    // Each step tries both sides (y), then both ends (x), and the first to clear its limit wins,
    // so sides win ties. With a width of 3 the side limit is 1.5 + 0.8 = 2.3: a hatch at y = 0.5
    // clears it on the +y side after about 1.9, before the other side would need about 2.9.
    for (float d = kGroundStep;; d += kGroundStep) {
        const float cx[4] = {sx, sx, sx + d, sx - d};
        const float cy[4] = {sy + d, sy - d, sy, sy};
        bool found = false;
        for (int k = 0; k < 4; ++k) {
            x = cx[k];
            y = cy[k];
            if (k < 2 ? std::fabs(y) > halfWidth : std::fabs(x) > halfLength) {
                found = true;
                break;
            }
        }
        // The reach ends the loop even if no direction gets clear; the last point tried, toward
        // -x, is then used.
        if (found || d + kGroundStep > kGroundReach) break;
    }
    out.point = Vector3(x, y, 0.0f);
    // The heading points from the ground point back to the hatch.
    out.heading = HeadingOf(sx - x, sy - y);
    return 0;
}

void Vehicle::BuildHatches() {
    // Hatch h matches type->hatches[h], and each model gets a leaf slot pair under the same index,
    // even if it has no root.
    std::int32_t count = 0;
    while (count < kMaxVehicleHatches && type->hatches[count].kind != 0) ++count;
    hatches.assign(static_cast<std::size_t>(count), VehicleHatch{});
    for (VehicleModelState& model : lodModels) model.hatchLeaves.assign(static_cast<std::size_t>(count), {});
    for (std::int32_t h = 0; h < count; ++h) {
        const VehicleHatchDef& def = type->hatches[h];
        VehicleHatch& hatch = hatches[static_cast<std::size_t>(h)];
        hatch.definition = h;
        hatch.kind = def.kind;
        hatch.state = VehicleHatch::kClosed;
        hatch.angle = 0.0f;
        // Kind 1 gets only mount 0: no hatch point, ground point or leaves are looked up for it.
        if (def.kind == 1) {
            hatch.mount = 0;
            continue;
        }
        if (def.role != 0) {
            const std::int32_t p = type->FindPositionDef({def.role, def.positionNumber});
            // The cast turns a negative index into a huge one, so this single comparison rejects
            // both a position not found and one past the end.
            const VehiclePosition* position =
                static_cast<std::size_t>(p) < positions.size() ? &positions[static_cast<std::size_t>(p)] : nullptr;
            hatch.mount = position != nullptr ? position->mount : 0;
            if (position != nullptr) hatch.hatchPoint = position->seats[0];
        } else {
            hatch.mount = FindHatchPoint(false, h, nullptr, hatch.hatchPoint);
        }
        // The returned mount is ignored on purpose of order: hatch.mount stays the mount of the
        // hatch point found above, which also serves as the start of the ground search.
        FindHatchPoint(true, h, &hatch.hatchPoint, hatch.groundPoint);
        // A hatch has two leaf slots per model, so a larger number from the table must be cut to
        // 2.
        const std::int32_t leaves = std::min(HatchKindRow(def.kind).leaves, 2);
        for (VehicleModelState& model : lodModels) {
            if (model.root == nullptr) continue;
            for (std::int32_t j = 0; j < leaves; ++j) {
                std::string leaf = "hatch";
                AppendPartSuffix(leaf, h, j);
                model.hatchLeaves[static_cast<std::size_t>(h)][static_cast<std::size_t>(j)] =
                    model.root->FindNode(leaf);
            }
        }
    }
}

// ---- exhausts ----

void Vehicle::BuildExhausts() {
    exhaustPoints.clear();
    ModelNode* root = lodModels.empty() ? nullptr : lodModels[0].root.get();
    if (root == nullptr) return;
    // Outlets are numbered from 0 without gaps: if number 2 is missing, number 3 is never looked
    // for. An unusable mount or point ends the list in the same way.
    for (std::int32_t i = 0;; ++i) {
        std::string name = "exhaust";
        AppendPartSuffix(name, i, 0);
        ModelNode* holder = root->FindNodeWithHotSpot(name);
        if (holder == nullptr) return;
        const std::int32_t mount = MountIndexForNode(holder, 0);
        if (mount < 0 || static_cast<std::size_t>(mount) >= mountStates.size()) return;
        ExhaustPoint exhaust;
        exhaust.mount = mount;
        if (!LocateMountPoint(name, mount, false, exhaust.point)) return;
        exhaustPoints.push_back(exhaust);
    }
}

// ---- nodes to mounts ----

void Vehicle::MapNodesToMounts(ModelNode* node, std::int32_t mount, std::int32_t bodyMount, std::int32_t level) {
    // Walks the node tree, handing the current mount down to the children until a node that is
    // itself a mount replaces it. It reads mountNodes and hatchLeaves, so both must be filled for
    // the level first.
    if (node == nullptr || level < 0 || static_cast<std::size_t>(level) >= lodModels.size()) return;
    VehicleModelState& model = lodModels[static_cast<std::size_t>(level)];
    const auto isMount = std::find(model.mountNodes.begin(), model.mountNodes.end(), node);
    if (isMount != model.mountNodes.end()) {
        mount = static_cast<std::int32_t>(isMount - model.mountNodes.begin());
        const std::int32_t kind = type->mounts[mount].part.kind;
        // Only mounts of a body kind become the body mount; others change the current mount alone.
        if (kind >= 0 && kind < kMountPartKindCount && kMountPartKinds[static_cast<std::size_t>(kind)].body) {
            bodyMount = mount;
        }
    } else {
        for (const auto& leaves : model.hatchLeaves) {
            // A hatch leaf belongs to the nearest body mount above it, not to a mount in between.
            // Under body mount 1 and a non-body mount 2, the leaf and its plain children map to 1.
            if (leaves[0] == node || leaves[1] == node) mount = bodyMount;
        }
    }
    // emplace keeps an existing entry, so a repeated walk changes nothing unless the map was
    // cleared before.
    model.nodeMounts.emplace(node, mount);
    for (auto& child : node->children) MapNodesToMounts(child.get(), mount, bodyMount, level);
}

std::int32_t Vehicle::MountIndexForNode(const ModelNode* node, std::int32_t level) const {
    if (level < 0 || static_cast<std::size_t>(level) >= lodModels.size()) return -1;
    const auto& map = lodModels[static_cast<std::size_t>(level)].nodeMounts;
    const auto it = map.find(node);
    // A node absent from the map counts as part of mount 0, while -1 is kept for a level that does
    // not exist.
    return it != map.end() ? it->second : 0;
}

VehicleMountState* Vehicle::MountStateForNode(const ModelNode* node, std::int32_t level) {
    const std::int32_t mount = MountIndexForNode(node, level);
    // The upper bound matters even for the default answer 0, since a vehicle may have no mounts.
    if (mount < 0 || static_cast<std::size_t>(mount) >= mountStates.size()) return nullptr;
    return &mountStates[static_cast<std::size_t>(mount)];
}

// ---- points ----

bool Vehicle::FindModelPoint(const std::string& name, AffineMatrix& out, bool identityWhenMissing) {
    // Set first so that a vehicle without a model still hands back a usable transform when the
    // caller accepts the identity.
    out.SetIdentity();
    ModelNode* root = lodModels.empty() ? nullptr : lodModels[0].root.get();
    if (root == nullptr) return identityWhenMissing;
    return root->FindPointTransform(name, &out, identityWhenMissing);
}

MountPoint Vehicle::ToMountCoordinates(const AffineMatrix& transform, std::int32_t mount) {
    MountPoint out;
    ModelNode* root = lodModels.empty() ? nullptr : lodModels[0].root.get();
    AffineMatrix m;
    // Without the mount's node the result is a default point, and LocateMountPoint still reports
    // success, as it judges only the named point.
    if (root == nullptr || !root->NamedNodeTransform(MountPartName(mount), &m)) return out;
    // The offset is a plain difference of translations, so it matches the mount's own axes while
    // the mount's node is unrotated. The heading goes through the inverse and is relative to the
    // mount's rotation.
    out.point = TranslationOf(transform) - TranslationOf(m);
    AffineMatrix inverse, local;
    inverse.SetRigidInverse(m);
    local.SetProduct(transform, inverse);
    out.heading = HeadingOf(local.m[0], local.m[1]);
    return out;
}

bool Vehicle::LocateMountPoint(const std::string& name, std::int32_t mount, bool fallback, MountPoint& out) {
    AffineMatrix t;
    const bool found = FindModelPoint(name, t, fallback);
    // Returning here leaves out untouched, so a failed lookup does not overwrite the caller's
    // earlier point.
    if (!found) return false;
    out = ToMountCoordinates(t, mount);
    return true;
}

void Vehicle::ModelPointPosition(bool toWorld, std::int32_t mount, Vector3& point, float& heading) {
    // The queries below read the first model, so that level is selected before the pose is
    // updated. The vehicle stays on level 0 afterwards.
    levelOfDetail = 0;
    UpdatePose();
    ModelNode* root = lodModels.empty() ? nullptr : lodModels[0].root.get();
    Vector3 direction(std::cos(heading), std::sin(heading), 0.0f);
    AffineMatrix m;
    m.SetIdentity();
    // A missing mount node falls back to the root's own transform. With no model at all, m stays
    // the identity and the point comes back unchanged.
    if (root != nullptr && !root->NamedNodeTransform(MountPartName(mount), &m)) m = root->OwnTransform();
    if (!toWorld) m.SetRigidInverse(m);
    point = m.TransformPoint(point);
    direction = m.TransformDirection(direction);
    // Only the horizontal part of the turned direction counts, so tilt is dropped and a vertical
    // direction gives 0.
    heading = HeadingOf(direction.x, direction.y);
}

bool Vehicle::ComponentPoint(const std::string& name, const Weapon* weapon, bool fallback, Vector3& point,
                             Vector3& direction) {
    componentPointFallback = false;
    std::string key;
    for (std::size_t c = 0; c < components.size() && type != nullptr; ++c) {
        // The weapon's component index leads to its part name, which prefixes the point's name. A
        // weapon not mounted here, or null, leaves the key empty and goes to the fallback.
        if (components[c].item != nullptr && components[c].item == weapon) {
            key = PartNameOfCode(type->components[c].part) + " " + name;
            break;
        }
    }
    levelOfDetail = 0;
    UpdatePose();
    ModelNode* root = lodModels.empty() ? nullptr : lodModels[0].root.get();
    if (root == nullptr) return false;
    if (!key.empty() && root->PointPositionAndDirection(key, &point, &direction, false)) {
        // Only the position is replaced by the vehicle's own; the direction found is kept and the
        // call still succeeds.
        if ((point - position).Length() > kComponentPointReach) point = position;
        return true;
    }
    if (!fallback) return false;
    const AffineMatrix own = root->OwnTransform();
    // The substitute lies 2 units above the root's origin and looks along its first axis. The flag
    // set below tells it from a found point, and each call clears that flag at its start.
    point = TranslationOf(own) + Vector3(0.0f, 0.0f, kFallbackPointRise);
    direction = Vector3(own.m[0], own.m[1], own.m[2]);
    componentPointFallback = true;
    return true;
}
