#pragma once
// How far a round got through one plate of a vehicle, as the hit walk
// (Vehicle::PenetrationTest) judges it: the ratio of its penetration to the
// plate, what that costs the round, and what a spaced plate takes from a
// shaped charge or blast round at an angle.
#include <cstdint>

class Projectile;
struct VehicleHitRecord;

// Shared by the hit walk's files: the shaped-charge warhead class, the
// explosion kind of a burst at a vehicle, and an explosion that spares no
// side.
inline constexpr std::int32_t kShapedChargeClass = 3;
inline constexpr std::int32_t kVehicleBlastKind = 5;
inline constexpr std::int32_t kSparesNoSide = 2;

// The warhead class of the round's ammunition (WarheadType).
std::int32_t RoundWarheadClass(const Projectile& round);
// A round with a filler whose penetrator is of size class 0 or 1 (small
// arms): it bursts where it strikes and never goes on after a plate.
bool IsSmallExplosiveRound(const Projectile& round);

// The ratio of the record's penetration to T (mm; 1000 for a plate of 0 mm
// or less). With e = (r - 1) / r: a shaped charge or blast round (warhead
// classes 3 and 4) keeps max(e, 0) of its energy, times the spaced residual
// at the obliquity behind a spaced plate, times 0.85 for a shaped charge
// behind a fuse-shorting plate; any other round that got through (r >= 1)
// keeps e^0.70710677 of every velocity component, and its r is held to
// 1000.
float PenetrationRatio(float thickness, bool spaced, float obliquity, bool fuseShorting, VehicleHitRecord& record);
// The share of its energy a shaped charge or blast round keeps behind a
// spaced plate met at the obliquity (radians): by the stand-off d = 57 /
// cos a (mm) in four fitted bands up to 1380 mm, 0 beyond.
float SpacedArmourResidual(float obliquity);
