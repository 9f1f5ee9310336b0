#include "vehicle/Vehicle.h"

#include "battle/Battle.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "soldier/Soldier.h"

// Motion, crews and weapons join with the vehicle's own subsystem.
void Vehicle::Update(std::uint32_t /*ms*/) {}
void Vehicle::InterceptProjectiles(BattleList<Projectile>& /*projectiles*/) {}
void Vehicle::TakeBlast(const Explosion& /*explosion*/, std::int32_t /*sparedSide*/, bool /*breach*/) {}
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

void Vehicle::FootprintBox(OrientedBox& box, float margin) const {
    Vector3 a0(1.0f, 0.0f, 0.0f), a1(0.0f, 1.0f, 0.0f), a2(0.0f, 0.0f, 1.0f);
    a0.Rotate(orientation);
    a1.Rotate(orientation);
    a2.Rotate(orientation);
    const Vector3 half = hullHalfSize + Vector3(margin, margin, margin);
    box.Set(position, a0, a1, a2, 2.0f * half.x, 2.0f * half.y, 2.0f * half.z);
}

bool Vehicle::IntersectsSegment(const Segment& segment) const {
    OrientedBox hull;
    FootprintBox(hull, 0.0f);
    Vector3 entry;
    return hull.SegmentEntry(segment, entry);
}

MapLocation* Vehicle::GetLocation() {
    BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    return map != nullptr ? map->LocationAt(position) : nullptr;
}

void Vehicle::CollectOccupants(std::vector<Combatant*>& out, bool passengersOnly) const {
    if (gBattle == nullptr) return;
    for (Soldier* soldier : gBattle->lists.soldiers) {
        if (soldier->vehicle != this) continue;
        if (passengersOnly && !soldier->IsPassenger()) continue;
        out.push_back(soldier);
    }
}
