// The soldier's small services to the battle and the vehicles: holding his
// weapons again after a load, a weapon or a seat handed to him by a
// vehicle, leaving play, and a removed soldier forgotten as his target.
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// The action of a vehicle position.
constexpr std::int32_t kVehiclePositionAction = 51;
constexpr std::int32_t kKeepFollowUp = 8;

}  // namespace

void Soldier::ClaimWeapons() {
    for (Weapon* weapon : weapons) {
        if (weapon != nullptr) weapon->SetHolder(this);
    }
}

void Soldier::SetPrimaryWeapon(Weapon* weapon, const TargetRef* target) {
    if (weapons[0] != nullptr && weapons[0]->vehicle == nullptr) StowWeapons(true);
    weapons[0] = weapon;
    if (target != nullptr) {
        TargetRef& mine = fireTarget.target;
        mine.kind = target->kind;
        mine.unit = target->unit;
        mine.object = target->object;
        mine.locationIndex = target->locationIndex;
        mine.dx = target->dx;
        mine.dy = target->dy;
    }
}

void Soldier::SeatInVehicle(Vehicle* seat, std::int32_t stowMode) {
    vehicle = seat;
    carrier = seat;
    FollowCarrier();
    SetAction(kVehiclePositionAction, kKeepPosture, kKeepFollowUp);
    if (stowMode != 0) StowWeapons(stowMode == 2);
    motionCommandRebuild = true;
    posture = 1;
}

void Soldier::Deactivate() {
    if (team != nullptr) team->RemoveSoldier(this);
    OrderTaker::Deactivate();
}

void Soldier::OnSoldierRemoved(Soldier* removed) {
    TargetRef& target = fireTarget.target;
    if (removed != nullptr && target.kind == TargetRef::kSoldier && target.object == removed) {
        target.kind = TargetRef::kNone;
    }
}
