#pragma once
// The armour of a vehicle's parts: how a hit on a part's model is read
// (kArmourLayouts, by the hit-location kind of the part's mount), the plate
// qualities, the reactive armour kinds, the fixed plates used where the
// type has none, the choice of a type's plate for a part, facing and zone,
// and the thickness a plate offers.
//
// Facing codes of a plate: 0 any, 1 front, 2 front-left corner, 3 left
// side, 4 front-right corner, 5 right side, 6 rear, 7 top, 8 bottom. Zone
// codes: 0 any, 1 lower, 2 upper, 3 front half of a top, 4 rear half of a
// top, 5 the uppermost band (a mantlet).
#include <array>
#include <cstdint>

#include "vehicle/VehicleTypes.h"

namespace PlateFacing {
constexpr std::int32_t kAny = 0;
constexpr std::int32_t kFront = 1;
constexpr std::int32_t kFrontLeft = 2;
constexpr std::int32_t kLeft = 3;
constexpr std::int32_t kFrontRight = 4;
constexpr std::int32_t kRight = 5;
constexpr std::int32_t kRear = 6;
constexpr std::int32_t kTop = 7;
constexpr std::int32_t kBottom = 8;
}  // namespace PlateFacing

namespace PlateZone {
constexpr std::int32_t kAny = 0;
constexpr std::int32_t kLower = 1;
constexpr std::int32_t kUpper = 2;
constexpr std::int32_t kTopFront = 3;
constexpr std::int32_t kTopRear = 4;
constexpr std::int32_t kBand = 5;
}  // namespace PlateZone

// How hits on a part are located.
struct ArmourLayout {
    static constexpr std::int32_t kFixedPlate = 0;
    static constexpr std::int32_t kBox = 1;
    static constexpr std::int32_t kSideOn = 2;
    static constexpr std::int32_t kEndOn = 3;
    static constexpr std::int32_t kRounded = 4;
    std::int32_t id = 0;
    std::int32_t modelType = kFixedPlate;
    // 0 no zones; 1 zones on the front and top only; 2, 3 and 4 on every
    // face, 3 with a mantlet band on the front, 4 with one on every face.
    std::int32_t zoneScheme = 0;
    // A hit above 1 - upperSplit of the part's height is upper (zone 2),
    // above 1 - bandSplit in the band (zone 5).
    float upperSplit = 0.0f;
    float bandSplit = 0.0f;
    // The sides' (rear's) plate normal turns along the face.
    bool sideRounding = false;
    bool rearRounding = false;
    // The front corners are bevelled: fractions f0 to f3 of the part's
    // length and width where the bevels meet the sides and the front.
    bool cornerBevel = false;
    float bevel[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};
extern const std::array<ArmourLayout, kArmourLayoutCount> kArmourLayouts;
// The layout row, row 0 (a fixed plate) for one outside the table.
const ArmourLayout& ArmourLayoutAt(std::int32_t row);

struct PlateQuality {
    std::int32_t id = 0;
    float thicknessFactor = 1.0f;
    // Scales what goes on behind the armour after a penetration.
    float behindArmourFactor = 1.0f;
    // The chance that a hit finds the plate thinner than it should be.
    float variationChance = 0.0f;
};
extern const std::array<PlateQuality, kPlateQualityCount> kPlateQualities;
// The quality row, row 0 for one outside the table.
const PlateQuality& PlateQualityAt(std::int32_t row);

// The reactive armour of a type's add-on protection kind: the thickness
// (mm) one element offers against a single shaped charge, a tandem shaped
// charge, a kinetic round, and when it is not set off.
struct EraType {
    std::int32_t id = 0;
    std::int32_t singleCharge = 0;
    std::int32_t tandemCharge = 0;
    std::int32_t kinetic = 0;
    std::int32_t notSetOff = 0;
};
extern const std::array<EraType, kVehicleEraKindCount> kEraTypes;
// The row, row 0 (no reactive armour) for one outside the table.
const EraType& EraTypeAt(std::int32_t row);

// The fixed plates: the default plate of a part the type gives no plate
// for (0 mm: every round goes through), the skirts', the slat screens' and
// the reactive armour element's (its thickness set from kEraTypes before
// each use, so callers take a copy).
extern const VehicleArmourDef kDefaultPlate;
extern const VehicleArmourDef kSkirtPlate;
extern const VehicleArmourDef kSlatPlate;
extern const VehicleArmourDef kReactiveArmourPlate;

// The type's first plate (in slot order, an empty slot never matching)
// whose part is the mount's and whose facing and zone are 0 or the asked
// ones (an asked 0 matches any); the default plate when none, or for a
// type row or mount outside the tables.
const VehicleArmourDef& FindArmourPlate(std::int32_t typeRow, std::int32_t mount, std::int32_t facing,
                                        std::int32_t zone);
// The same on a type.
const VehicleArmourDef& FindArmourPlate(const VehicleType& type, std::int32_t mount, std::int32_t facing,
                                        std::int32_t zone);

// The thickness (mm) the plate offers: t1 alone without a second layer,
// else ((t2^1.4 + t1^1.4)^0.714 + t1 + t2) / 2, times 1.22 for a
// face-hardened armour kind; times its quality's thickness factor.
float EffectivePlateThickness(const VehicleArmourDef& plate);
