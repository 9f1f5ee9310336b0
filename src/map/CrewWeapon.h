#pragma once
// What a location asks of a weapon to be set up in it (MapLocation::
// CrewWeaponAccess). Weapons (a later subsystem) answer it.
#include <cstdint>

class CrewWeapon {
public:
    enum Family : std::int32_t { kGun = 0, kLauncher = 1, kMortar = 2 };

    virtual bool IsCrewServed() const = 0;
    virtual std::int32_t Family() const = 0;
    // May be set up on a roof level.
    virtual bool AllowedOnRoof() const = 0;
    // The calibre in millimetres of the weapon's default ammunition.
    virtual float DefaultCalibreMm() const = 0;

protected:
    ~CrewWeapon() = default;
};
