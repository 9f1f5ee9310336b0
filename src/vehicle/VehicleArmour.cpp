/*
 * Holds the constant armour tables and answers two questions: which plate covers a part, facing
 * and zone, and how thick that plate counts. FindArmourPlate yields the plate, and
 * EffectivePlateThickness then turns it into millimetres, reading its quality row through
 * PlateQualityAt. The row accessors and the plate search fall back to row 0 or kDefaultPlate
 * instead of failing, so callers need no null check. Tables and fixed plates are constants built
 * at compile time, so lookups share no changing state.
 */
#include "vehicle/VehicleArmour.h"

#include <algorithm>
#include <cmath>

#include "combat/ArmourKinds.h"

namespace {

constexpr ArmourLayout Fixed(std::int32_t id, std::int32_t modelType) { return {id, modelType}; }

constexpr ArmourLayout Box(std::int32_t id, std::int32_t scheme, float upper, float band) {
    return {id, ArmourLayout::kBox, scheme, upper, band};
}

// Zone scheme and both splits stay 0, so a bevelled layout has no height zones.
constexpr ArmourLayout Bevelled(std::int32_t id, bool side, bool rear, float f0, float f1, float f2, float f3) {
    return {id, ArmourLayout::kBox, 0, 0.0f, 0.0f, side, rear, true, {f0, f1, f2, f3}};
}

}  // namespace

// ArmourLayoutAt finds rows by position and not by id, so each row must sit at the index its id
// gives. In row 24 an upperSplit of 0.74 starts the upper zone above 1 - 0.74 = 0.26 of the
// height, and the band above 0.63.
constinit const std::array<ArmourLayout, kArmourLayoutCount> kArmourLayouts = {{
    Fixed(0, ArmourLayout::kFixedPlate),
    Fixed(1, ArmourLayout::kSideOn),
    Fixed(2, ArmourLayout::kEndOn),
    Fixed(3, ArmourLayout::kRounded),
    Box(4, 0, 0.0f, 0.0f),
    {5, ArmourLayout::kBox, 0, 0.0f, 0.0f, true},
    Bevelled(6, false, false, 0.18f, 0.34f, 0.66f, 0.12f),
    Bevelled(7, false, false, 0.4f, 0.3f, 0.7f, 0.4f),
    Bevelled(8, false, false, 0.64f, 0.26f, 0.74f, 0.64f),
    Bevelled(9, true, true, 0.53f, 0.18f, 0.8f, 0.53f),
    Box(10, 1, 0.25f, 0.0f),
    Box(11, 1, 0.35f, 0.0f),
    Box(12, 1, 0.4f, 0.0f),
    Box(13, 1, 0.5f, 0.0f),
    Box(14, 1, 0.6f, 0.0f),
    Box(15, 1, 0.65f, 0.0f),
    Box(16, 1, 0.8f, 0.0f),
    Box(17, 2, 0.4f, 0.0f),
    Box(18, 2, 0.5f, 0.0f),
    Box(19, 2, 0.6f, 0.0f),
    Box(20, 2, 0.65f, 0.0f),
    Box(21, 2, 0.7f, 0.0f),
    Box(22, 3, 0.43f, 0.3f),
    Box(23, 3, 0.55f, 0.31f),
    Box(24, 4, 0.74f, 0.37f),
    Box(25, 4, 0.78f, 0.42f),
    Box(26, 4, 0.71f, 0.47f),
    Box(27, 4, 0.65f, 0.48f),
}};

constinit const std::array<PlateQuality, kPlateQualityCount> kPlateQualities = {{
    {0, 1.0f, 1.0f, 0.0f},
    {1, 1.0f, 1.0f, 0.1f},
    {2, 0.95f, 1.0f, 0.0f},
    {3, 0.9f, 0.9f, 0.0f},
    {4, 0.85f, 0.9f, 0.0f},
    {5, 0.85f, 0.55f, 0.0f},
}};

constinit const std::array<EraType, kVehicleEraKindCount> kEraTypes = {{
    {0, 0, 0, 0, 0},
    {1, 500, 170, 0, 0},
    {2, 600, 220, 250, 20},
    {3, 575, 200, 0, 0},
}};

namespace {

constexpr VehicleArmourDef FixedPlate(std::int32_t armourKind, float thickness, std::int32_t hardness) {
    VehicleArmourDef plate;
    plate.part = {1, 0};
    plate.armourKind = armourKind;
    plate.thickness = thickness;
    plate.hardness = hardness;
    return plate;
}

}  // namespace

constinit const VehicleArmourDef kDefaultPlate = FixedPlate(7, 0.0f, 200);
constinit const VehicleArmourDef kSkirtPlate = FixedPlate(5, 5.0f, 300);
constinit const VehicleArmourDef kSlatPlate = FixedPlate(6, 5.0f, 300);
constinit const VehicleArmourDef kReactiveArmourPlate = FixedPlate(7, 0.0f, 300);

const ArmourLayout& ArmourLayoutAt(std::int32_t row) {
    if (row < 0 || row >= kArmourLayoutCount) row = 0;
    return kArmourLayouts[static_cast<std::size_t>(row)];
}

const PlateQuality& PlateQualityAt(std::int32_t row) {
    if (row < 0 || row >= kPlateQualityCount) row = 0;
    return kPlateQualities[static_cast<std::size_t>(row)];
}

const EraType& EraTypeAt(std::int32_t row) {
    if (row < 0 || row >= kVehicleEraKindCount) row = 0;
    return kEraTypes[static_cast<std::size_t>(row)];
}

// The first match wins, so slot order matters: a plate with facing 0 and zone 0 hides any later
// plate of the same part.
const VehicleArmourDef& FindArmourPlate(const VehicleType& type, std::int32_t mount, std::int32_t facing,
                                        std::int32_t zone) {
    if (mount < 0 || mount >= kMaxVehicleMounts) return kDefaultPlate;
    const VehiclePartCode& part = type.mounts[mount].part;
    for (const VehicleArmourDef& plate : type.plates) {
        // An empty slot is passed over by its kind, since it would otherwise equal the part of a
        // mount that is empty too.
        if (plate.part.kind == 0 || !(plate.part == part)) continue;
        if (facing != 0 && plate.facing != 0 && plate.facing != facing) continue;
        if (zone != 0 && plate.zone != 0 && plate.zone != zone) continue;
        return plate;
    }
    return kDefaultPlate;
}

const VehicleArmourDef& FindArmourPlate(std::int32_t typeRow, std::int32_t mount, std::int32_t facing,
                                        std::int32_t zone) {
    const VehicleType* type = VehicleTypeAt(typeRow);
    return type != nullptr ? FindArmourPlate(*type, mount, facing, zone) : kDefaultPlate;
}

float EffectivePlateThickness(const VehicleArmourDef& plate) {
    const float t1 = plate.thickness;
    const float t2 = plate.spacedThickness;
    float t = t1;
    if (t2 > 0.0f) {
        // With t1 = 20 and t2 = 10 the layered term is about 25.1, so t = (25.1 + 20 + 10) / 2 =
        // 27.6, or 33.6 when face-hardened. A negative t1 is raised to 0 here because pow gives
        // NaN for a negative base with a fractional exponent.
        const float layered = std::pow(std::pow(t2, 1.4f) + std::pow(std::max(t1, 0.0f), 1.4f), 0.714f);
        t = (layered + t1 + t2) * 0.5f;
        if (ArmourKindRow(plate.armourKind).faceHardened) t *= 1.22f;
    }
    return t * PlateQualityAt(plate.quality).thicknessFactor;
}
