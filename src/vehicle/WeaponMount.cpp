/*
 * Carries a crew-served weapon's mount through its battle life: set up or packed, active or not,
 * damaged, knocked out and posed as a wreck. Setting up and part damage change the fields first
 * and then post an event. A blast is handed on to the blast code, while a damage roll may end in a
 * knock-out, which drops the operator and poses the wreck once. Code that moves or turns the mount
 * refreshes its bounds afterwards.
 */
#include "vehicle/WeaponMount.h"

#include "battle/Battle.h"
#include "combat/ObjectBlasts.h"
#include "gfx/Quaternion.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponEvents.h"

// The lists hold plain pointers, so the mount is taken out of all three, whichever it is in, or a
// list would keep a dangling one.
WeaponMount::~WeaponMount() {
    if (gBattle == nullptr) return;
    gBattle->lists.activeMounts.Remove(this);
    gBattle->lists.inactiveMounts.Remove(this);
    gBattle->lists.waitingMounts.Remove(this);
}

// With a battle running the change goes through the battle, which keeps the lists; without one
// there are no lists and just the flag is set.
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

std::int32_t WeaponMount::GetExposureClass() const { return weapon_.ExposureClass(); }

bool WeaponMount::IsMoving(bool flag) const { return operatorSoldier != nullptr && operatorSoldier->IsMoving(flag); }

bool WeaponMount::IsAlive() const { return state != kAbandoned && state != kKnockedOut; }

Unit* WeaponMount::GetUnit() { return operatorSoldier != nullptr ? operatorSoldier->CommandingUnit() : nullptr; }

MapLocation* WeaponMount::GetLocation() {
    BattleMap* map = gBattle != nullptr ? gBattle->map : nullptr;
    return map != nullptr ? map->LocationAt(position) : nullptr;
}

// The post is given the mount and not the flag, so the flag changes first. A repeated call posts
// nothing.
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
    // Written as a negated test so that a change that is not a number is turned away too.
    if (!(change < -0.1f)) return;
    if (change < -10.0f) change = -10.0f;
    part = part < 0 ? 0 : part >= kParts ? kParts - 1 : part;
    partDamage[part] += change;
    // The limited values are posted: -25 on part 9 is added and sent as -10 on part 3.
    PostMountDamageEvent(*this, part, change);
}

void WeaponMount::TakeBlast(const Explosion& explosion, std::int32_t sparedSide) {
    ApplyBlastToMount(*this, explosion, sparedSide);
}

void WeaponMount::DamageRoll(float damage) {
    if (state == kKnockedOut) return;
    // A weapon firing special rounds has no margin against a knock-out.
    const float margin = weapon_.HasSpecialRounds() ? 0.0f : 0.01f;
    const float weight = weapon_.Weight(false);
    // With damage 5 and weight 40 the limit is 5 / 100 - 0.01 = 0.04, or 0.05 with special rounds.
    if (RandomUniform() < damage / (weight + 60.0f) - margin) KnockOut();
}

void WeaponMount::KnockOut() {
    if (state == kKnockedOut) return;
    // The state must be set before posing, since PoseWreck does nothing in any other state.
    state = kKnockedOut;
    operatorSoldier = nullptr;
    PoseWreck();
}

void WeaponMount::PoseWreck() {
    // The barrel sinks toward its lowest elevation (none yet below the
    // level: the weapons' elevation limits join with their types).
    if (state != kKnockedOut) return;
    // One draw per statement fixes their order: the first goes to z, the third to x.
    const float u1 = RandomUniform();
    const float u2 = RandomUniform();
    const float u3 = RandomUniform();
    Vector3 axis{2.0f * u3 - 1.0f, 2.0f * u2 - 1.0f, 2.0f * u1 - 1.0f};
    // Three draws of 0.5 would give a zero axis, and scaling it to unit length would divide by
    // zero.
    if (axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f) axis.x = 0.001f;
    axis = axis * (1.0f / axis.Length());
    const int tilt = RandomDraw();
    const float angle = (10.0f + 5.0f * static_cast<float>(tilt) / 32767.0f) * 0.017453292f;
    Quaternion turn;
    turn.FromAxisAngle(axis, angle);
    Quaternion tilted;
    tilted.SetProduct(orientation, turn);
    orientation = tilted;
    UpdateBounds();
    const int sink = RandomDraw();
    position.z -= 0.1f + 0.1f * static_cast<float>(sink) / 32767.0f;
    UpdateBounds();
}

void WeaponMount::SettleOnGround() {
    if (!deployed || gBattleMap == nullptr) return;
    // Inside a building the mount keeps its height, as the ground surface may not be the floor it
    // stands on.
    if (gBattleQueries != nullptr && gBattleQueries->BuildingAtGroundPoint(position.x, position.y, true) != nullptr) {
        return;
    }
    gBattleMap->PlaceOnGround(position);
    UpdateBounds();
}
