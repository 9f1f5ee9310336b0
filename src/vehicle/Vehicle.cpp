#include "vehicle/Vehicle.h"

// Motion, crews and weapons join with the vehicle's own subsystem.
void Vehicle::Update(std::uint32_t /*ms*/) {}
void Vehicle::InterceptProjectiles(BattleList<Projectile>& /*projectiles*/) {}
void Vehicle::SettleOnMap() {}

bool Vehicle::CanDeployAt(const MapLocation& /*location*/, bool /*check*/) { return true; }

void Vehicle::PlaceNear(const Vector3& point, float /*heading*/) { position = point; }

void Vehicle::FaceTowards(const Vector3& /*point*/) {}

void Vehicle::RecordWeaponLoads() {}

void Vehicle::ClearChangeMarks() {}
