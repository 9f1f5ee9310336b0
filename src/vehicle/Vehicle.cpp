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

std::int32_t Vehicle::MobilityStatus() const {
    if (emplacement) return 3;
    if (immobilised) return 2;
    return motionState;
}

bool Vehicle::IsKnownOutOfAction(std::int32_t knowingSide) const {
    if (knowingSide < 0 || knowingSide > 1) return false;
    return knownOutOfAction[knowingSide];
}
void Vehicle::UpdateReplayPose() {}
