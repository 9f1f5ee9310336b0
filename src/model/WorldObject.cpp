// The world object base: its default operations, placement helpers and the
// state record.
#include "model/WorldObject.h"

#include <cmath>

#include "gfx/AffineMatrix.h"
#include "gfx/Camera.h"
#include "gfx/Segment.h"
#include "gfx/ShadowRenderer.h"
#include "model/FiniteFloatRecords.h"
#include "model/ModelNode.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/Stream.h"

// Placing the object afterwards leaves previousPosition at the origin until it is set too. Without
// an Environment the creation time stays 0.
WorldObject::WorldObject() {
    previousPosition = position;
    if (gEnvironment != nullptr) createdTime = static_cast<std::int32_t>(gEnvironment->GameTime());
}

void WorldObject::BeginStep(std::uint32_t) {}

bool WorldObject::StepMotion(std::uint32_t) { return false; }

void WorldObject::FollowCarrier() {}

bool WorldObject::OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t*) {
    // Passing notify as false ends the exchange after one call each way; with true, two base
    // objects would call each other without end. The other object's result goes into a local and
    // is dropped, and the base leaves the caller's result unwritten.
    if (notify) {
        std::int32_t local = 0;
        other.OnContact(*this, ms, false, &local);
    }
    return false;
}

void WorldObject::Update(std::uint32_t) {}

bool WorldObject::IsInView(Camera&) { return true; }

bool WorldObject::IntersectSegment(const Segment& segment, std::vector<ModelHit>&) {
    return bounds.IntersectsSegment(segment);
}

bool WorldObject::HitsSegment(const Segment& segment) { return bounds.IntersectsSegment(segment); }

bool WorldObject::CollidesWith(WorldObject& other) {
    // An object never collides with itself, whatever its shape test says.
    if (&other == this) return false;
    // The test is not symmetric: it sets the other object's shape against this one's sphere. When
    // the other keeps the base ShapeIntersects the answer is true, so the meeting of the spheres
    // alone decides.
    return other.ShapeIntersects(nullptr, &bounds);
}

bool WorldObject::ShapeIntersects(const BoundingShape*, const BoundingShape*) { return true; }

std::int32_t WorldObject::Kind() { return -1; }

// Has to run again after a change of position, orientation or boundsOffset, since the centre is
// stored. An offset of (2, 0, 0) under a half turn about z at position (10, 0, 0) gives centre (8,
// 0, 0). The radius is not touched.
void WorldObject::UpdateBounds() {
    Vector3 centre = boundsOffset;
    if (centre.x != 0.0f || centre.y != 0.0f || centre.z != 0.0f) centre.Rotate(orientation);
    bounds.centre = centre + position;
}

void WorldObject::SweepBounds(bool) {}

void WorldObject::UpdatePose() {}

void WorldObject::Draw(float) {}

void WorldObject::OnClick() {}

bool WorldObject::LocateModelPointWithDirection(const std::string& name, AnimatedModel* model,
                                                ModelNode* tree, Vector3& outPosition,
                                                Vector3& direction, bool identityWhenMissing) {
    UpdatePose();
    AffineMatrix point;
    point.SetIdentity();
    bool found = false;
    if (tree != nullptr) {
        // Posed without drawing, each node on its default bone; the node code
        // keeps its own matrices, so no GL context is needed.
        tree->PoseOnSkeleton(nullptr, 1.0f, model, true, -1);
        found = tree->HotSpotTransform(name, &point, true);
    }
    // Elements 0 to 2 hold the turned local +x and 9 to 11 the translation. On a miss without
    // identityWhenMissing both outputs keep the caller's values.
    if (found || identityWhenMissing) {
        outPosition = {point.m[9], point.m[10], point.m[11]};
        direction = {point.m[0], point.m[1], point.m[2]};
    }
    return found;
}

bool WorldObject::LocateModelPoint(const std::string& name, AnimatedModel* model, ModelNode* tree,
                                   Vector3& outPosition, bool identityWhenMissing) {
    Vector3 direction;
    // Goes through the virtual call, so a subclass that overrides the version with direction
    // changes this one as well.
    return LocateModelPointWithDirection(name, model, tree, outPosition, direction,
                                         identityWhenMissing);
}

bool WorldObject::Query(std::int32_t, std::int32_t*) { return false; }

void WorldObject::SetTimestamp(std::int32_t ms) { createdTime = ms; }

Camera* WorldObject::ActiveCamera() {
    if (gEnvironment == nullptr) return nullptr;
    ShadowRenderer& shadows = gEnvironment->Shadows();
    if (shadows.PassMode() == 1 && shadows.Created()) return &shadows.LightCamera();
    return gEnvironment->CurrentCamera();
}

float WorldObject::Heading(bool verticalOnly) const {
    if (!verticalOnly) {
        Vector3 forward{1.0f, 0.0f, 0.0f};
        forward.Rotate(orientation);
        float heading = std::atan2(forward.y, forward.x);
        if (heading < 0.0f) heading += kTwoPi;
        // A tiny negative angle plus 2 pi can round to exactly 2 pi, which would break the
        // half-open range; it becomes 0, and so does a NaN.
        if (!(heading < kTwoPi)) heading = 0.0f;
        return heading;
    }
    // acos(w) written through atan2; w a hair beyond 1 from rounding is held
    // to the range so the root stays real.
    float w = orientation.w;
    if (w > 1.0f) w = 1.0f;
    if (w < -1.0f) w = -1.0f;
    // This is half the turn. For heading pi/2, w = 0.707 and z = -0.707 give a = pi/4 and the
    // result 2a. The negated quaternion, which is the same rotation, gives a = 3 pi/4 and 2 (pi -
    // a), again pi/2.
    const float a = kPi * 0.5f - std::atan2(w, std::sqrt(1.0f - w * w));
    // Both ends, w = 1 and w = -1, mean no turn, so neither may come out as 2 pi.
    if (a <= 0.0f || a >= kPi) return 0.0f;
    return orientation.z <= 0.0f ? 2.0f * a : 2.0f * (kPi - a);
}

bool StepAngleToward(std::uint32_t ms, float rate, float& remaining, float& angle, bool wrap,
                     float* step) {
    const float limit = static_cast<float>(ms) * (rate * 0.001f);
    float taken;
    bool done;
    if (remaining < 0.0f) {
        done = -remaining <= limit;
        taken = done ? remaining : -limit;
    } else {
        done = remaining <= limit;
        taken = done ? remaining : limit;
    }
    remaining -= taken;
    angle += taken;
    if (wrap) {
        WrapAngleTwoPi(angle);
    } else {
        WrapAnglePi(angle);
    }
    if (step != nullptr) *step = taken;
    return done;
}

// ---- state record ----

namespace {

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// An exact test: the negated identity (w = -1) turns nothing either, but counts as different and
// is written out.
bool IsIdentity(const Quaternion& q) {
    return q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f;
}

}  // namespace

void WorldObject::WriteState(Stream& stream) const {
    stream.WriteI32(createdTime);
    stream.WriteFloat(bounds.radius);
    WriteRecordVector(stream, position);
    WriteRecordQuaternion(stream, orientation);
    const bool hasSpin = !IsIdentity(spin);
    const bool hasOffset = !IsZero(boundsOffset);
    const bool hasVelocity = !IsZero(velocity);
    // Compared with position rather than zero, because ReadState fills an absent previous position
    // from the position it read.
    const bool hasPrevious = previousPosition != position;
    stream.WriteBits(hasSpin ? 1u : 0u, 1);
    stream.WriteBits(hasOffset ? 1u : 0u, 1);
    stream.WriteBits(hasVelocity ? 1u : 0u, 1);
    stream.WriteBits(hasPrevious ? 1u : 0u, 1);
    stream.WriteBits(refreshBoundsEveryStep ? 1u : 0u, 1);
    stream.WriteBits(finished ? 1u : 0u, 1);
    // Completes the flag byte before the floats. The fixed part is 4 + 4 + 12 + 16 + 1 = 37 bytes;
    // spin adds 16 and the three vectors 12 each, 52 in all.
    stream.FlushBits();
    if (hasSpin) WriteRecordQuaternion(stream, spin);
    if (hasOffset) WriteRecordVector(stream, boundsOffset);
    if (hasVelocity) WriteRecordVector(stream, velocity);
    if (hasPrevious) WriteRecordVector(stream, previousPosition);
}

// Reads everything into locals and assigns after the last check, so a failure halfway leaves the
// object as it was. The flags have to be read in the order WriteState writes them. carrier and
// drawn are not in the record and keep their values.
bool WorldObject::ReadState(Stream& stream) {
    std::int32_t time = 0;
    float radius = 0.0f;
    Vector3 readPosition{};
    Quaternion readOrientation{};
    if (!stream.ReadI32(time) || !ReadFiniteFloats(stream, &radius, 1) ||
        !ReadFiniteVector(stream, readPosition) || !ReadFiniteQuaternion(stream, readOrientation)) {
        return false;
    }
    if (!stream.LoadBits(1)) return false;
    const bool hasSpin = stream.ReadBits(1) != 0;
    const bool hasOffset = stream.ReadBits(1) != 0;
    const bool hasVelocity = stream.ReadBits(1) != 0;
    const bool hasPrevious = stream.ReadBits(1) != 0;
    const bool refresh = stream.ReadBits(1) != 0;
    const bool isFinished = stream.ReadBits(1) != 0;

    // Defaults for absent parts, so that loading into a used object also replaces its old spin,
    // offset and velocity.
    Quaternion readSpin = Quaternion::Identity();
    Vector3 readOffset{0.0f, 0.0f, 0.0f};
    Vector3 readVelocity{0.0f, 0.0f, 0.0f};
    Vector3 readPrevious = readPosition;
    if (hasSpin && !ReadFiniteQuaternion(stream, readSpin)) return false;
    if (hasOffset && !ReadFiniteVector(stream, readOffset)) return false;
    if (hasVelocity && !ReadFiniteVector(stream, readVelocity)) return false;
    if (hasPrevious && !ReadFiniteVector(stream, readPrevious)) return false;

    createdTime = time;
    bounds.radius = radius;
    position = readPosition;
    orientation = readOrientation;
    spin = readSpin;
    boundsOffset = readOffset;
    velocity = readVelocity;
    previousPosition = readPrevious;
    refreshBoundsEveryStep = refresh;
    finished = isFinished;
    // The offset is not turned here; the next bounds update places the
    // centre exactly.
    bounds.centre = position + boundsOffset;
    return true;
}
