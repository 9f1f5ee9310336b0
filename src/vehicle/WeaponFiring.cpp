// A weapon's part in a soldier's shot: the launch of each round as a
// projectile from the muzzle, the flash at the muzzle, the recoil that
// lifts a burst's next round, and the answers aiming reads (cases, the
// round's class flag, the gun class, the shot memory, the mount).
#include <cmath>

#include "battle/Battle.h"
#include "combat/ProjectileLaunch.h"
#include "soldier/Soldier.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/GunTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"
#include "vehicle/WeaponRound.h"

namespace {

// Where ComputeLaunch puts a launch vector that has no length.
constexpr float kLaunchReach = 100.0f;
// Calibres from this one show a muzzle blast instead of a flash.
constexpr float kBlastCalibreMm = 19.5f;
// Radians of climb a round of a burst gives the next, by posture.
constexpr float kRecoilClimb[3] = {0.003f, 0.002f, 0.001f};
constexpr float kObservedShotChance = 1.0f;
constexpr float kHandGunShotChance = 0.25f;

}  // namespace

void Weapon::ComputeLaunch(const Vector3& muzzle, const Vector3& direction, Vector3& launchVector) {
    if (Family() == kLauncher) return;
    Vector3 along = launchVector - muzzle;
    if (!(along.LengthSquared() > 0.0f)) {
        along = direction;
        if (!(along.LengthSquared() > 0.0f)) along = Vector3(1.0f, 0.0f, 0.0f);
        along.Normalize();
        launchVector = muzzle + along * kLaunchReach;
    }
    along.Normalize();
    launchDirection = along;
}

void Weapon::FireRound(const WeaponRound& round) {
    const std::int32_t row = LoadedRow();
    if (gBattle == nullptr || row == 0) return;
    ProjectileLaunch shot;
    shot.owner = round.shooter;
    shot.origin = round.muzzle;
    shot.aimPoint = round.aimPoint;
    shot.targetPoint = round.launchVector;
    const Vector3 direction = round.launchVector - round.muzzle;
    shot.direction = &direction;
    shot.jitter = round.vehicleAimPenalty;
    shot.shooterLocation = round.shooter != nullptr ? round.shooter->CachedLocation() : nullptr;
    shot.weapon = this;
    shot.ammunition = row;
    gBattle->SpawnProjectile(shot);
    --rounds;
    PlayFireSound(round.muzzle, false);
}

void Weapon::OnRoundFired(std::int32_t barrel, std::int32_t ammunition, std::int32_t /*nextBarrel*/) {
    MountRecoil(ammunition, barrel);
}

void Weapon::ApplyRecoil(const Vector3& muzzle, Vector3& launchVector, std::int32_t posture) const {
    const Vector3 along = launchVector - muzzle;
    const float reach = along.Length();
    if (!(reach > 0.0f)) return;
    const float climb = kRecoilClimb[posture >= 0 && posture <= 2 ? posture : 0];
    launchVector.z += reach * std::tan(climb);
}

void Weapon::ShowMuzzleEffects(const Vector3& point, bool /*second*/) {
    if (gBattle == nullptr || LoadedRow() == 0) return;
    const Combatant* firer = holder != nullptr ? holder->ActingCombatant() : nullptr;
    const AmmoType& round = AmmoTypeAt(LoadedRow());
    if (round.calibre < kBlastCalibreMm) {
        gBattle->ShowMuzzleFlash(firer, point, launchDirection);
        return;
    }
    const float c = round.calibre;
    const float v = MuzzleSpeed(LoadedRow(), point + launchDirection);
    gBattle->ShowMuzzleBlast(gBattle->SoleSpottingSide(firer), point, launchDirection, c * c * c * v * v);
}

bool Weapon::EjectsCases() const {
    return Family() == kGun && IsGunTypeRow(typeRow) && kGunTypes[typeRow].ejectsCasings != 0;
}

bool Weapon::LoadedAmmoFlag() const { return LoadedRow() != 0 && EffectOfAmmo(LoadedRow()).Flag(4); }

std::int32_t Weapon::ClassRow(std::int32_t /*selector*/) const {
    if (Family() != kGun || !IsGunTypeRow(typeRow)) return 0;
    const std::int32_t row = kGunTypes[typeRow].gunClass;
    return row >= 0 && row < kGunClassCount ? row : 0;
}

float Weapon::ShotMemoryChance() const {
    return Family() != kGun || vehicle != nullptr ? kObservedShotChance : kHandGunShotChance;
}

bool Weapon::IsMountBusy() const {
    const WeaponMount* mount = GetMount();
    return mount != nullptr && (mount->state == WeaponMount::kTurning || mount->state == WeaponMount::kSettingUp);
}

std::int32_t Weapon::TurnMountToward(const Vector3& point) {
    if (GetMount() == nullptr) return 0;
    if (!MountCovers(point)) return 2;
    return MountAimAtPoint(point);
}

bool Weapon::LocateMountPoint(const std::string& name, Vector3& point, Vector3& direction) {
    return MountModelPoint(name, point, direction, true);
}
