// The spread of armour a vehicle shows toward a firing point: the plates of
// its hull and turret that face the point, each as effective against a
// given warhead at the angle it is met.
#include <cmath>
#include <vector>

#include "combat/PenetrationModel.h"
#include "platform/NumericHelpers.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleArmour.h"
#include "vehicle/VehicleHitLocation.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;
constexpr float kFrontArc = 20.0f * kDegrees;
constexpr float kFrontCornerArc = 45.0f * kDegrees;
constexpr float kRearArc = 135.0f * kDegrees;

struct Candidate {
    std::int32_t facing = 0;
    std::int32_t zone = 0;
    // The horizontal angle (radians) at which the plate is met; negative:
    // its slope alone.
    float horizontal = -1.0f;
};

// The plates the bearing a (0 to pi from the mount's heading) or the top
// shows, in the order they are listed.
std::vector<Candidate> CandidatesFor(const ArmourLayout& layout, float a, bool topAttack) {
    std::vector<Candidate> out;
    if (layout.modelType != ArmourLayout::kBox) {
        out.push_back({0, 0});
        return out;
    }
    const std::int32_t scheme = layout.zoneScheme;
    const bool band = layout.bandSplit > 0.0f;
    // The zones of one face: upper, lower and (when the layout bands that
    // face) the band, each met at the horizontal angle.
    const auto face = [&](std::int32_t facing, float horizontal, bool banded) {
        out.push_back({facing, PlateZone::kUpper, horizontal});
        out.push_back({facing, PlateZone::kLower, horizontal});
        if (banded) out.push_back({facing, PlateZone::kBand, -1.0f});
    };
    if (topAttack) {
        if (scheme == 0) {
            out.push_back({PlateFacing::kTop, 0});
        } else {
            out.push_back({PlateFacing::kTop, PlateZone::kTopFront});
            out.push_back({PlateFacing::kTop, PlateZone::kTopRear});
        }
        return out;
    }
    if (a < kFrontArc || a < kFrontCornerArc) {
        if (scheme == 0) {
            out.push_back({PlateFacing::kFront, 0});
        } else {
            out.push_back({PlateFacing::kFront, PlateZone::kUpper});
            out.push_back({PlateFacing::kFront, PlateZone::kLower});
            if (band) out.push_back({PlateFacing::kFront, PlateZone::kBand});
        }
        if (a < kFrontArc) return out;
        const float across = 0.5f * kPi - a;
        if (scheme <= 1) {
            out.push_back({PlateFacing::kRight, 0, across});
        } else {
            face(PlateFacing::kRight, across, band && scheme == 4);
        }
        return out;
    }
    const std::int32_t facing = a < kRearArc ? PlateFacing::kRight : PlateFacing::kRear;
    if (scheme <= 1) {
        out.push_back({facing, 0});
    } else {
        face(facing, -1.0f, band && scheme == 4);
    }
    return out;
}

// The heading of the mount's part in the world: through the posed model,
// else the vehicle's heading turned by the mount and its parents.
float MountWorldHeading(Vehicle& vehicle, std::int32_t mount) {
    if (!vehicle.lodModels.empty() && vehicle.lodModels[0].root != nullptr) {
        Vector3 point(0.0f, 0.0f, 0.0f);
        float heading = 0.0f;
        vehicle.ModelPointPosition(true, mount, point, heading);
        return heading;
    }
    float heading = vehicle.Heading(false);
    std::int32_t at = mount;
    for (std::int32_t step = 0; step < kMaxVehicleMounts && at > 0; ++step) {
        if (static_cast<std::size_t>(at) >= vehicle.mountStates.size()) break;
        heading += vehicle.mountStates[static_cast<std::size_t>(at)].azimuth;
        at = vehicle.type->FindMountDef(vehicle.type->mounts[at].parent);
    }
    return heading;
}

// The first of the type's first 12 mounts of the part kind, -1 when none.
std::int32_t FirstMountOfKind(const VehicleType& type, std::int32_t kind) {
    for (std::int32_t i = 0; i < kMaxVehicleMounts; ++i) {
        if (type.mounts[i].part.kind == kind) return i;
    }
    return -1;
}

}  // namespace

bool Vehicle::ArmourRange(const Vector3& point, bool topAttack, std::int32_t warhead, float calibre,
                          ArmourValue& thickest, ArmourValue& thinnest) {
    thickest = ArmourValue{};
    thinnest = ArmourValue{};
    if (type == nullptr) {
        thickest.thickness = 0.0f;
        thinnest.thickness = 0.0f;
        return false;
    }
    bool anyPart = false;
    for (const std::int32_t kind : {MountPartKind::kHull, MountPartKind::kTurret}) {
        const std::int32_t mount = FirstMountOfKind(*type, kind);
        // A part the vehicle lacks shows nothing (its own figures are 0 mm)
        // and leaves the other part's figures as they are.
        if (mount < 0) continue;
        float a = std::atan2(point.y - position.y, point.x - position.x) - MountWorldHeading(*this, mount);
        WrapAnglePi(a);
        a = std::fabs(a);
        const ArmourLayout& layout = ArmourLayoutAt(type->mounts[mount].hitLocation);
        const std::vector<Candidate> candidates = CandidatesFor(layout, a, topAttack);
        ArmourValue thick{7, -1.0f};
        ArmourValue thin{7, -1.0f};
        for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
            const VehicleArmourDef& plate = FindArmourPlate(*type, mount, it->facing, it->zone);
            const float slope = std::fabs(plate.slope) * kDegrees;
            float angle = slope;
            if (it->horizontal >= 0.0f) angle = std::acos(std::cos(slope) * std::cos(it->horizontal));
            const float effective =
                EffectivePlateThickness(plate) * WarheadObliquityFactor(warhead, calibre, angle / kDegrees);
            if (thick.thickness < 0.0f || effective > thick.thickness) thick = {plate.armourKind, effective};
            if (thin.thickness < 0.0f || effective < thin.thickness) thin = {plate.armourKind, effective};
        }
        if (!anyPart || thick.thickness > thickest.thickness) thickest = thick;
        if (!anyPart || thin.thickness < thinnest.thickness) thinnest = thin;
        anyPart = true;
    }
    if (!anyPart) {
        thickest.thickness = 0.0f;
        thinnest.thickness = 0.0f;
    }
    return thinnest.thickness > 0.0f;
}
