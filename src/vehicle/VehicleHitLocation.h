#pragma once
// Where a hit on one of a vehicle's parts landed as its armour sees it: the
// part's mount, the facing and zone (VehicleArmour.h), the plate met, a
// factor on its thickness (1 unless an outside component changes it) and
// the obliquity (radians, 0 to pi/2) at which the round met it.
// Vehicle::LocateHit fills it; the geometric steps it takes are below.
#include <cstdint>

#include "platform/Vector3.h"
#include "vehicle/VehicleArmour.h"

struct VehicleMountState;

struct VehicleHitLocation {
    VehicleMountState* mountState = nullptr;
    // The index of the mount in the vehicle's mounts.
    std::int32_t mount = 0;
    std::int32_t facing = PlateFacing::kAny;
    std::int32_t zone = PlateZone::kAny;
    // A copy of the type's plate or of a fixed plate.
    VehicleArmourDef plate = kDefaultPlate;
    float thicknessFactor = 1.0f;
    float obliquity = 0.0f;

    // The plate becomes the type's plate for the location's mount, facing
    // and zone (FindArmourPlate).
    void SelectPlate(const VehicleType& type);
};

// The front-corner bevel of a box part: (x, y) the hit point about the
// box's centre, length (x) and width (y) of the box. A front or left-side
// hit on the front-left bevel becomes facing 2, a front or right-side hit
// on the front-right bevel facing 4, with the bevel's horizontal outward
// normal; other hits keep their facing (and the normal is not set).
// Only facings 1, 3 and 5 are tested.
void ApplyCornerBevel(const ArmourLayout& layout, float x, float y, float length, float width,
                      std::int32_t& facing, Vector3& bevelNormal);
// The rounding of a side (facings 3 and 5) or the rear (6): the normal's
// horizontal part turns about the vertical by 2 (d / extent) x 40 degrees,
// d the hit's coordinate about the centre along the face (x along a side,
// y along the rear) and extent the box's length or width: counter-clockwise
// on the right side, the other way on the left side and the rear.
void TurnNormalAlongPart(std::int32_t facing, float along, float extent, Vector3& normal);
// The obliquity of a round in direction against a plate normal as the
// side-on, end-on and rounded parts take it: v the vertical angle between
// them (folded to 0..pi/2, at most 45 degrees), h the angle between their
// horizontal parts (folded); arccos(cos v cos h).
float CompoundObliquity(const Vector3& direction, const Vector3& normal);
// The angle between a flight direction and a plate normal folded into
// 0..pi/2 (0 for a zero vector).
float FoldedAngle(const Vector3& direction, const Vector3& normal);
// A horizontal normal raised by the slope (radians) above the horizontal:
// unit length.
Vector3 RaisedNormal(const Vector3& horizontal, float slope);

// An armour kind and its thickness (mm) as Vehicle::ArmourRange answers.
struct ArmourValue {
    std::int32_t armourKind = 7;
    float thickness = -1.0f;
};
