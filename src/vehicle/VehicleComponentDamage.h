#pragma once
// The damage a round or a blast does to a vehicle's components: the energy
// a round still carries, how that turns into damage for a vehicle of its
// weight, and what goes on behind an armour plate (the Vehicle operations
// are in Vehicle.h).
#include <array>
#include <cstdint>

struct AmmoType;
class Projectile;
struct VehicleArmourDef;

// Lighter vehicles suffer more: sqrt(w / 30) of the weight (t) held to
// 4..300 (1 for 30 t).
float VehicleWeightScale(float weight);
// The energy (kJ) a round of the ammunition at speed (m/s) brings: its
// filler at 4612 kJ/kg (none with skipFiller, except for the shaped-charge
// and blast warheads, whose filler is all they have, times the energy
// fraction; a shaped charge's jet by its fit), otherwise plus its motion.
// With halve, what is left after the armour: max(E - 1000, E / 2).
float ResidualEnergy(const AmmoType& ammo, float speed, float energyFraction, bool skipFiller, bool halve);
// The damage of energy E (kJ) on a vehicle of the weight: a fit that gives
// about 0.0014 at 0, 0.46 at 1000 and 0.97 at 4612 kJ for 30 t; 1.1 times
// for warhead class 10; at most 1 with cap.
float EnergyToDamage(float energy, bool classTen, float weight, bool cap);
// What goes on behind the plate that a penetration of mm met (spall): 0
// when either is 0 or a shaped charge did not get through; grows with the
// overmatch, the plate's hardness (face-hardened plates count 100 harder),
// its quality, and the penetrator's diameter once through.
float BehindArmourDamage(const Projectile& projectile, float penetration, const VehicleArmourDef& plate, float weight);

// The facing of a hit as the other part sees it, by the hit's facing (row,
// 0 to 8) and the turret's sector (column, 0 ahead, 1 and 2 the sides, 3
// behind).
extern const std::array<std::array<std::uint8_t, 4>, 9> kFacingBySector;
// How much a hit on one facing reaches a component on another (only the
// lower triangle is filled: the larger code is the row).
extern const std::array<std::array<float, 9>, 9> kFacingExposure;
// kFacingExposure of the two facings, the larger as the row; 0 for a code
// outside 0 to 8.
float FacingExposure(std::int32_t a, std::int32_t b);

// The damage scale of a fragmentation charge of the filler (kg) touching a
// vehicle: about 1.1 for 0.02 kg, 1.8 for 0.2, 3.5 for 1 and 15 for 4 kg,
// and 15 for anything heavier.
float ChargeDamageScale(float fillerKg);
