#pragma once
// A vehicle of the battle. Whoever builds or reads one hands it to the battle
// (Battle::AddVehicle), which owns it; it carries an id of the vehicle
// registry.
//
// The destructor reaches no other object: its crew, passengers and cargo
// items belong to other lists and may be gone already.
#include <cstdint>

#include "battle/BattleList.h"
#include "battle/IdRegistry.h"

class Projectile;

class Vehicle : public VehicleIdEntry {
public:
    // A new vehicle under the next vehicle id.
    Vehicle() : VehicleIdEntry(this) {}
    ~Vehicle() override = default;

    // The per-step update with the step's game ms.
    virtual void Update(std::uint32_t ms);
    // The active protection of a vehicle whose flag is set: may stop
    // projectiles of the list.
    virtual void InterceptProjectiles(BattleList<Projectile>& projectiles);

    std::int32_t side = 0;
    bool activeProtection = false;
};
