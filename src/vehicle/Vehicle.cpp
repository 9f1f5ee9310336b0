#include "vehicle/Vehicle.h"

// Motion, crews and weapons join with the vehicle's own subsystem.
void Vehicle::Update(std::uint32_t /*ms*/) {}
void Vehicle::InterceptProjectiles(BattleList<Projectile>& /*projectiles*/) {}
