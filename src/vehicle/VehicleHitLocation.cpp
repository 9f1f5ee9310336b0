// Locating a hit on a vehicle's part: by the layout of the part's mount,
// the face of its box it entered (with its zone, bevelled corners and
// rounded sides), or the one plate of a side-on, end-on or rounded part,
// and the obliquity at which the round met the plate.
#include "vehicle/VehicleHitLocation.h"

#include <algorithm>
#include <cmath>

#include "gfx/AxisBox.h"
#include "gfx/Segment.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePartHit.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
// How far back along the flight line the box test starts, and how much a
// box the line misses grows on every side for the second test.
constexpr float kBackReach = 10000.0f;
constexpr float kBoxGrowth = 5.0f;
// The turn of a rounded face's normal at its ends.
constexpr float kRoundingTurn = 40.0f * kDegrees;
// The steepest vertical angle the compound obliquity takes.
constexpr float kVerticalCap = 45.0f * kDegrees;

// Turns about z by the angle (counter-clockwise seen from above).
Vector3 TurnAboutZ(const Vector3& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Turns about y by the angle, x toward -z.
Vector3 TurnAboutY(const Vector3& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// The part's box about its centre and the hit in that frame.
struct PartFrame {
    AxisBox box;
    Vector3 point{0.0f, 0.0f, 0.0f};
    Vector3 direction{1.0f, 0.0f, 0.0f};
};

// Without a node or a mesh the hull's half sizes give the box. Box and point move by the same
// centre, so the signs of x and y later tell front from rear and left from right. The direction
// needs no shift.
PartFrame CentredFrame(const Vehicle& vehicle, const VehiclePartHit& part) {
    PartFrame frame;
    const RigidMesh* mesh = part.node != nullptr ? part.node->CurrentMesh() : nullptr;
    AxisBox bounds;
    if (mesh != nullptr) {
        bounds = mesh->nodeBounds.axisBox;
    } else {
        const Vector3& h = vehicle.hullHalfSize;
        bounds.Set(-h.x, h.x, -h.y, h.y, -h.z, h.z);
    }
    const Vector3 centre((bounds.xmin + bounds.xmax) * 0.5f, (bounds.ymin + bounds.ymax) * 0.5f,
                         (bounds.zmin + bounds.zmax) * 0.5f);
    frame.box = bounds;
    frame.box.Translate(-centre);
    frame.point = part.localPoint - centre;
    frame.direction = part.localDirection;
    return frame;
}

// Which face of the box the line back from the hit point enters: the box
// grows by 5 m when the line misses it; facing 1 when it misses that too.
std::int32_t EnteredFace(PartFrame& frame, bool& entered) {
    Vector3 back = frame.direction;
    // A zero direction has no unit vector, so it is left as it is.
    if (back.LengthSquared() > 0.0f) back.Normalize();
    // The segment starts far behind the hit and follows the flight to it, so the face it meets
    // first is on the side the round came from.
    const Segment line(frame.point - back * kBackReach, back * kBackReach);
    Vector3 entry;
    std::uint32_t axis = 0;
    std::uint8_t side = 0;
    entered = frame.box.SegmentHitFace(line, entry, axis, side);
    if (!entered) {
        AxisBox grown = frame.box;
        grown.Set(grown.xmin - kBoxGrowth, grown.xmax + kBoxGrowth, grown.ymin - kBoxGrowth,
                  grown.ymax + kBoxGrowth, grown.zmin - kBoxGrowth, grown.zmax + kBoxGrowth);
        // The grown box stays in the caller's frame, so zones, bevels and rounding then use its
        // sizes: a box 6 long counts as 16. The entered flag stays false even if this second test
        // succeeds.
        frame.box = grown;
        if (!frame.box.SegmentHitFace(line, entry, axis, side)) return PlateFacing::kFront;
    }
    static constexpr std::int32_t kFaces[3][2] = {
        {PlateFacing::kRear, PlateFacing::kFront},
        {PlateFacing::kRight, PlateFacing::kLeft},
        {PlateFacing::kBottom, PlateFacing::kTop},
    };
    // Rows are the x, y and z axes and columns the low and high side, so axis 1 with side 1 is the
    // left face. The min keeps a larger axis number inside the table.
    return kFaces[std::min<std::uint32_t>(axis, 2)][side != 0 ? 1 : 0];
}

// Scheme 0 has no zones, and scheme 1 divides just the front and the top. The upper band exists on
// the front in scheme 3 and on all four upright faces in scheme 4.
std::int32_t ZoneOf(const ArmourLayout& layout, std::int32_t facing, const PartFrame& frame) {
    const std::int32_t scheme = layout.zoneScheme;
    if (scheme == 0) return PlateZone::kAny;
    if (scheme == 1 && (facing == PlateFacing::kLeft || facing == PlateFacing::kRight ||
                        facing == PlateFacing::kRear || facing == PlateFacing::kBottom)) {
        return PlateZone::kAny;
    }
    if (facing == PlateFacing::kTop || facing == PlateFacing::kBottom) {
        return frame.point.x >= 0.0f ? PlateZone::kTopFront : PlateZone::kTopRear;
    }
    const float height = frame.box.zmax - frame.box.zmin;
    // Height as a share, 0 at the bottom and 1 at the top; a box without height counts as its
    // middle. With z at 0.5 in a box 2 high h is 0.75, which an upperSplit of 0.3 puts in the
    // upper zone.
    const float h = height > 0.0f ? frame.point.z / height + 0.5f : 0.5f;
    const bool banded = scheme == 4 || (scheme == 3 && facing == PlateFacing::kFront);
    // The band comes first because a point high enough for it can pass the upper test as well.
    if (banded && h > 1.0f - layout.bandSplit) return PlateZone::kBand;
    if (h > 1.0f - layout.upperSplit) return PlateZone::kUpper;
    return PlateZone::kLower;
}

// The index is a definition row of the type, not a place in mountStates; callers have to translate
// it first.
bool IsCrewCompartment(const VehicleType* type, std::int32_t mount) {
    if (type == nullptr || mount < 0 || mount >= kMaxVehicleMounts) return false;
    const std::int32_t kind = type->mounts[mount].part.kind;
    return kind >= 0 && kind < kMountPartKindCount && kMountPartKinds[static_cast<std::size_t>(kind)].body;
}

}  // namespace

// Looks up by mount, facing and zone as they stand, so all three must be set before the call.
void VehicleHitLocation::SelectPlate(const VehicleType& type) { plate = FindArmourPlate(type, mount, facing, zone); }

// Compares the hit's bearing from the box centre with the bearings of the two ends of each corner
// cut. With length 6, width 3 and both left shares 0.2, the cut spans about 16.7 to 39.8 degrees,
// so a front or left hit at 30 degrees becomes front left. Hits outside the cuts keep their
// facing, and bevelNormal is then untouched.
void ApplyCornerBevel(const ArmourLayout& layout, float x, float y, float length, float width,
                      std::int32_t& facing, Vector3& bevelNormal) {
    if (facing != PlateFacing::kFront && facing != PlateFacing::kLeft && facing != PlateFacing::kRight) return;
    const float* f = layout.bevel;
    const float b = std::atan2(y, x);
    if (facing == PlateFacing::kFront || facing == PlateFacing::kLeft) {
        if (b > std::atan2(0.5f * width, (0.5f - f[0]) * length)) return;
        if (b >= std::atan2((0.5f - f[1]) * width, 0.5f * length)) {
            facing = PlateFacing::kFrontLeft;
            // At right angles to the cut: the shares 0.2 and 0.2 above give (0.6, 1.2). It is not
            // of unit length; RaisedNormal scales it.
            bevelNormal = Vector3(f[1] * width, f[0] * length, 0.0f);
            return;
        }
    }
    if (facing == PlateFacing::kFront || facing == PlateFacing::kRight) {
        if (b < std::atan2(-0.5f * width, (0.5f - f[3]) * length)) return;
        // Like f[1], f[2] counts from the left side, so 0.8 puts this end of the cut at -0.3 of
        // the width. That is why the normal below uses 1 - f[2]. Bearings here are negative toward
        // the right.
        if (b <= std::atan2((0.5f - f[2]) * width, 0.5f * length)) {
            facing = PlateFacing::kFrontRight;
            bevelNormal = Vector3((1.0f - f[2]) * width, -f[3] * length, 0.0f);
        }
    }
}

// Leans the normal toward the end of the face nearer the hit, by nothing in the middle and 40
// degrees at the ends: 1.5 along an extent of 6 gives 20 degrees. Turning about z keeps the slope
// already in the normal.
void TurnNormalAlongPart(std::int32_t facing, float along, float extent, Vector3& normal) {
    if (!(extent > 0.0f)) return;
    float angle = 2.0f * (along / extent) * kRoundingTurn;
    // The left and rear normals need the opposite turn to lean outward toward the same end.
    if (facing == PlateFacing::kLeft || facing == PlateFacing::kRear) angle = -angle;
    const Vector3 turned = TurnAboutZ(normal, angle);
    normal.x = turned.x;
    normal.y = turned.y;
}

// Callers pass normals that run against the flight (LocateBoxHit) as well as with it
// (LocateFlatHit), so the raw angle has to be folded before it can serve as an obliquity.
float FoldedAngle(const Vector3& direction, const Vector3& normal) {
    float angle = direction.AngleTo(normal);
    FoldAngleQuarter(angle);
    return angle;
}

// Joins the vertical and horizontal angles by the product of their cosines: 30 and 40 degrees give
// about 48.4. The vertical angle is cut to 45 degrees first, the horizontal one is not.
float CompoundObliquity(const Vector3& direction, const Vector3& normal) {
    float v = direction.ElevationDifference(normal);
    FoldAngleQuarter(v);
    v = std::min(v, kVerticalCap);
    const Vector3 a(direction.x, direction.y, 0.0f);
    const Vector3 b(normal.x, normal.y, 0.0f);
    const float h = FoldedAngle(a, b);
    // The clamp keeps a rounding error from taking the product outside the range of acos, which
    // would give NaN.
    return std::acos(std::clamp(std::cos(v) * std::cos(h), -1.0f, 1.0f));
}

// The slope is in radians, and the length of the horizontal input does not matter: (2, 0, 0) at 30
// degrees gives about (0.866, 0, 0.5). A zero input leaves only the vertical part.
Vector3 RaisedNormal(const Vector3& horizontal, float slope) {
    Vector3 flat(horizontal.x, horizontal.y, 0.0f);
    const float length = flat.Length();
    if (length > 0.0f) flat = flat / length;
    const float c = std::cos(slope);
    return {flat.x * c, flat.y * c, std::sin(slope)};
}

std::int32_t Vehicle::HitLevelOfDetail() const { return lodModels.size() > 1 ? 1 : 0; }

// Stores the level in the vehicle as well as returning it, whereas LocateHit reads the same level
// without changing the vehicle.
std::int32_t Vehicle::UseHitLod() {
    levelOfDetail = HitLevelOfDetail();
    return levelOfDetail;
}

void Vehicle::LocateHit(const VehiclePartHit& part, VehicleHitLocation& location) {
    location.facing = PlateFacing::kAny;
    location.zone = PlateZone::kAny;
    location.obliquity = 0.0f;
    std::int32_t mount = MountIndexForNode(part.node, HitLevelOfDetail());
    // A node without a valid mount counts as mount 0, so the location gets a mount index even when
    // mountStates is empty and its state pointer is null.
    if (mount < 0 || static_cast<std::size_t>(mount) >= mountStates.size()) mount = 0;
    location.mount = mount;
    location.mountState = mountStates.empty() ? nullptr : &mountStates[static_cast<std::size_t>(mount)];
    if (type == nullptr) {
        location.plate = kDefaultPlate;
        return;
    }
    // The state names its definition row, which need not equal the mount's index. Without a state
    // the index itself is used, and a row out of range takes layout 0.
    const std::int32_t definition = location.mountState != nullptr ? location.mountState->definition : mount;
    const std::int32_t layoutRow =
        definition >= 0 && definition < kMaxVehicleMounts ? type->mounts[definition].hitLocation : 0;
    const ArmourLayout& layout = ArmourLayoutAt(layoutRow);
    switch (layout.modelType) {
    case ArmourLayout::kBox:
        LocateBoxHit(part, layout, location);
        break;
    case ArmourLayout::kSideOn:
        LocateSideHit(part, location, nullptr);
        break;
    case ArmourLayout::kEndOn:
        LocateEndHit(part, location, nullptr);
        break;
    case ArmourLayout::kRounded:
        LocateRoundHit(part, location);
        break;
    default:
        // Other layouts get the plate for any facing and zone, and the obliquity stays 0.
        location.SelectPlate(*type);
        break;
    }
}

void Vehicle::LocateBoxHit(const VehiclePartHit& part, const ArmourLayout& layout, VehicleHitLocation& location) {
    PartFrame frame = CentredFrame(*this, part);
    const std::int32_t definition = location.mountState != nullptr ? location.mountState->definition : location.mount;
    const VehicleMountDef* def =
        type != nullptr && definition >= 0 && definition < kMaxVehicleMounts ? &type->mounts[definition] : nullptr;
    // Brings a part with a turned rest position in line with its box: point and direction are
    // turned by minus the yaw, then by the pitch, while the box stays. With a restYaw of 90 a hit
    // at (0, 2, 0) goes to (2, 0, 0).
    if (def != nullptr && (def->restYaw != 0.0f || def->restPitch != 0.0f)) {
        const float yaw = -def->restYaw * kDegrees;
        const float pitch = def->restPitch * kDegrees;
        frame.point = TurnAboutY(TurnAboutZ(frame.point, yaw), pitch);
        frame.direction = TurnAboutY(TurnAboutZ(frame.direction, yaw), pitch);
    }
    bool entered = false;
    std::int32_t facing = EnteredFace(frame, entered);
    // The zone comes from the plain box face, before the bevel can change the facing to a corner
    // that ZoneOf does not handle.
    location.zone = ZoneOf(layout, facing, frame);

    const float length = frame.box.xmax - frame.box.xmin;
    const float width = frame.box.ymax - frame.box.ymin;
    Vector3 bevelNormal(1.0f, 0.0f, 0.0f);
    // Must come before the plate is chosen, since SelectPlate looks up by the final facing.
    if (layout.cornerBevel) ApplyCornerBevel(layout, frame.point.x, frame.point.y, length, width, facing, bevelNormal);
    location.facing = facing;

    // An interior hit in a crew compartment takes the default plate, but its slope still shapes
    // the normal below.
    if (part.interior && IsCrewCompartment(type, definition)) {
        location.plate = kDefaultPlate;
    } else if (type != nullptr) {
        location.SelectPlate(*type);
    }

    // The slope tilts upright faces upward: 30 degrees gives the front (0.866, 0, 0.5). Top and
    // bottom ignore it, and the front keeps this first value through the switch.
    const float s = location.plate.slope * kDegrees;
    Vector3 normal(std::cos(s), 0.0f, std::sin(s));
    switch (facing) {
    case PlateFacing::kTop:
        normal = Vector3(0.0f, 0.0f, 1.0f);
        break;
    case PlateFacing::kBottom:
        normal = Vector3(0.0f, 0.0f, -1.0f);
        break;
    case PlateFacing::kFrontLeft:
    case PlateFacing::kFrontRight:
        normal = RaisedNormal(bevelNormal, s);
        break;
    case PlateFacing::kRear:
        normal = Vector3(-std::cos(s), 0.0f, std::sin(s));
        break;
    case PlateFacing::kLeft:
        normal = Vector3(0.0f, std::cos(s), std::sin(s));
        break;
    case PlateFacing::kRight:
        normal = Vector3(0.0f, -std::cos(s), std::sin(s));
        break;
    default:
        break;
    }
    // A hit moved to a bevelled corner no longer has a side facing, so it gets no rounding.
    if (facing == PlateFacing::kRear && layout.rearRounding) {
        TurnNormalAlongPart(facing, frame.point.y, width, normal);
    } else if ((facing == PlateFacing::kLeft || facing == PlateFacing::kRight) && layout.sideRounding) {
        TurnNormalAlongPart(facing, frame.point.x, length, normal);
    }
    // Uses the frame's direction, not part.localDirection, because the normal is in the frame
    // after the rest turn.
    location.obliquity = FoldedAngle(frame.direction, normal);
}

namespace {

// A side-on or end-on part: one plate on any facing and zone, its normal
// along the part's axis toward the round (y for sides, x for ends) raised by
// the plate's slope.
void LocateFlatHit(const VehicleType* type, const VehiclePartHit& part, VehicleHitLocation& location,
                   const VehicleArmourDef* fixedPlate, bool alongY) {
    // Works from the direction alone; neither the part's box nor the hit point matters. A plate
    // given by the caller goes before the type's own.
    location.facing = PlateFacing::kAny;
    location.zone = PlateZone::kAny;
    if (fixedPlate != nullptr) {
        location.plate = *fixedPlate;
    } else if (type != nullptr) {
        location.SelectPlate(*type);
    } else {
        location.plate = kDefaultPlate;
    }
    const Vector3& d = part.localDirection;
    // The normal takes the sign of the flight along the axis, so a side hit with direction (0.6,
    // 0.8, 0) and slope 0 has an obliquity of about 36.9 degrees. A zero component counts as
    // positive.
    const float sign = (alongY ? d.y : d.x) < 0.0f ? -1.0f : 1.0f;
    const Vector3 axis = alongY ? Vector3(0.0f, sign, 0.0f) : Vector3(sign, 0.0f, 0.0f);
    location.obliquity = CompoundObliquity(d, RaisedNormal(axis, location.plate.slope * kDegrees));
}

}  // namespace

void Vehicle::LocateSideHit(const VehiclePartHit& part, VehicleHitLocation& location,
                            const VehicleArmourDef* fixedPlate) {
    LocateFlatHit(type, part, location, fixedPlate, true);
}

void Vehicle::LocateEndHit(const VehiclePartHit& part, VehicleHitLocation& location,
                           const VehicleArmourDef* fixedPlate) {
    LocateFlatHit(type, part, location, fixedPlate, false);
}

// Treats the plate's slope as the greatest lean of a curved surface, and picks the lean at the hit
// from its height on the box.
void Vehicle::LocateRoundHit(const VehiclePartHit& part, VehicleHitLocation& location) {
    location.facing = PlateFacing::kAny;
    location.zone = PlateZone::kAny;
    if (type != nullptr) {
        location.SelectPlate(*type);
    } else {
        location.plate = kDefaultPlate;
    }
    PartFrame frame = CentredFrame(*this, part);
    Vector3 back = frame.direction;
    if (back.LengthSquared() > 0.0f) back.Normalize();
    const Segment line(frame.point - back * kBackReach, back * kBackReach);
    Vector3 entry;
    std::uint32_t axis = 0;
    std::uint8_t side = 0;
    const float slope = std::fabs(location.plate.slope);
    float used = 0.0f;
    const float height = frame.box.zmax - frame.box.zmin;
    if (frame.box.SegmentHitFace(line, entry, axis, side)) {
        // In a box 2 high, a slope of 40 gives 20 degrees at z 0.5 and -40 at the bottom edge. The
        // slope's own sign was dropped above, so the height alone sets the direction of the lean.
        used = height > 0.0f ? slope * (2.0f * frame.point.z / height) : 0.0f;
    } else {
        const float u = RandomUniform();
        // When the line misses the box a random lean replaces the height; a draw of 0.75 gives
        // half the slope. The box is not grown for a second test as in EnteredFace.
        used = slope * (2.0f * u - 1.0f);
    }
    const Vector3& d = part.localDirection;
    const Vector3 normal = RaisedNormal(Vector3(d.x < 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f), used * kDegrees);
    location.obliquity = CompoundObliquity(d, normal);
}
