#include "vehicle/WeaponMount.h"

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "soldier/Soldier.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponEvents.h"

WeaponMount::~WeaponMount() {
    if (gBattle == nullptr) return;
    gBattle->lists.activeMounts.Remove(this);
    gBattle->lists.inactiveMounts.Remove(this);
    gBattle->lists.waitingMounts.Remove(this);
}

void WeaponMount::SetActive(bool isActive) {
    if (gBattle != nullptr) {
        gBattle->SetWeaponMountActive(isActive, this);
    } else {
        active = isActive;
    }
}

void WeaponMount::OnLocationsRemoved(const Vector3& /*point*/, std::int32_t /*first*/, std::int32_t /*last*/,
                                     bool /*single*/, bool /*flag*/) {}
// Traverse and crew join with the crew-served weapons.
void WeaponMount::Update(std::uint32_t /*ms*/) {}
void WeaponMount::ReplayUpdate() {}

std::int32_t WeaponMount::CombatantId() const { return weapon_.WeaponIdEntry::Id(); }

bool WeaponMount::IsMoving(bool flag) const { return operatorSoldier != nullptr && operatorSoldier->IsMoving(flag); }

MapLocation* WeaponMount::GetLocation() {
    BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    return map != nullptr ? map->LocationAt(position) : nullptr;
}

void WeaponMount::Deploy() {
    if (deployed) return;
    deployed = true;
    PostMountDeployEvent(*this);
}

void WeaponMount::Undeploy() {
    if (!deployed) return;
    deployed = false;
    PostMountDeployEvent(*this);
}

void WeaponMount::AddDamage(float change, std::int32_t part) {
    if (!(change < -0.1f)) return;
    if (change < -10.0f) change = -10.0f;
    part = part < 0 ? 0 : part >= kParts ? kParts - 1 : part;
    partDamage[part] += change;
    PostMountDamageEvent(*this, part, change);
}

void WeaponMount::TakeBlast(const Explosion& /*explosion*/, std::int32_t /*sparedSide*/) {}

void WeaponMount::SettleOnGround() {
    if (!deployed || gBattleMap == nullptr) return;
    if (gBattleQueries != nullptr && gBattleQueries->BuildingAtGroundPoint(position.x, position.y, true) != nullptr) {
        return;
    }
    gBattleMap->PlaceOnGround(position);
    UpdateBounds();
}
