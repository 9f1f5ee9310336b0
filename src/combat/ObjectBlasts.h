#pragma once
// The blasts of explosions on vehicles and weapon mounts, by the blast law
// (Vehicle::TakeBlast and WeaponMount::TakeBlast hand on to these).
#include <cstdint>

class Explosion;
class Vehicle;
class WeaponMount;

// Nothing for the spared side. The overpressure at the hull (at least
// 5.2 m out, times a random factor of 0.2) beyond 1.5 x its weight in
// tonnes wounds every rider at severity 999 and puts it out of action (past
// 10 x its weight it is set on fire as well); short of that a breaching charge within 6 m puts
// an emplacement out of action. Always the running gear takes the blast at
// the nearer side of the hull (at least 0.5 m out, random factor 0.3).
void ApplyBlastToVehicle(Vehicle& vehicle, const Explosion& explosion, std::int32_t sparedSide, bool breach);
// Nothing for the spared side; beyond 20 psi at the mount (at least 1 m
// out) a damage roll of (p - 20) x 24.
void ApplyBlastToMount(WeaponMount& mount, const Explosion& explosion, std::int32_t sparedSide);
