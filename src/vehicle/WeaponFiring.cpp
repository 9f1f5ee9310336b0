// A weapon's part in a shot: the launch of the loaded round into the
// battle with its dust, noise and replication, the hand-over of a rocket's
// model, the muzzle effect, how far the shot is noticed, where the crew and
// the weapon stand, the recoil that lifts a burst's next round, and the
// answers aiming reads (cases, the round's class flag, the gun class, the
// shot memory, the mount).
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "combat/ExplosionPresentation.h"
#include "combat/ProjectileLaunch.h"
#include "combat/SmokeEffect.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "model/ModelNode.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/ResourceManager.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/GunTypes.h"
#include "vehicle/Launcher.h"
#include "vehicle/Mortar.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/VehicleEvent.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

// Calibres from this one show a muzzle blast instead of a flash.
constexpr float kBlastCalibreMm = 19.5f;
// Radians of climb a round of a burst gives the next, by posture.
constexpr float kRecoilClimb[3] = {0.003f, 0.002f, 0.001f};
constexpr float kObservedShotChance = 1.0f;
constexpr float kHandGunShotChance = 0.25f;

// Firing dust: the lightest round that raises any, the height above which
// it thins, the life per metre of the cloud's size and its spread, and how
// much of the ground's dust opacity the cloud takes.
constexpr float kLeastDustMass = 0.07f;
constexpr float kDustFullHeight = 0.5f;
constexpr float kDustLifePerMetre = 7000.0f;
constexpr float kDustLifeSpread = 0.2f;
constexpr float kDustOpacityShare = 0.5f;
constexpr std::int32_t kDustDrift = 3;
// The puff at a muzzle without flash: its drift speed per m/s of muzzle
// speed, its life and size before their spread, its opacity.
constexpr float kPuffSpeedShare = 0.012f;
constexpr float kPuffLifeMs = 1000.0f;
constexpr float kPuffSize = 0.4f;
constexpr float kPuffSpread = 0.5f;
constexpr float kPuffOpacity = 0.3f;
constexpr std::int32_t kPuffDrift = 3;

// Signature: the flash of a full and a faint shot, the least ground part of
// a round with a launch blast, the base distance.
constexpr float kDaylightFlashShare = 0.82f;
constexpr float kFaintFlash = 0.15f;
constexpr float kLaunchBlastGround = 2.0f;
constexpr float kSignatureBase = 200.0f;
constexpr float kLauncherSignatureSpeed = 400.0f;
constexpr float kMortarSignatureSpeed = 150.0f;

// Crew spots walk into their location by these steps.
constexpr float kSpotStep = 0.25f;
constexpr std::int32_t kSpotSteps = 12;

constexpr float kDegreesToRadians = 0.017453292f;
constexpr std::int32_t kLastModelRow = 263;

// The part of the ground kind signature and flash kinds.
constexpr std::int32_t kNoFlash = 0;
constexpr std::int32_t kFaintFlashKind = 1;
constexpr std::int32_t kFullFlash = 2;

}  // namespace

// ---- the launch ----

void Weapon::LaunchRound(ProjectileLaunch& shot) {
    const std::int32_t row = LoadedRow();
    if (holder == nullptr || gBattle == nullptr || row == 0) return;
    const float m = AmmoTypeAt(row).projectileMass;
    const float v = MuzzleSpeed(row, shot.targetPoint);
    RaiseFiringDust(shot.origin, m, v);
    const UnitIdentity identity = holder->Identity();
    gBattle->ReportShot(m, v, shot.origin, identity);
    --rounds;
    // A vehicle's weapons are replicated with the vehicle; in network play
    // the peer fires its own side's rounds itself.
    if (vehicle == nullptr && (!InNetworkPlay() || !holder->IsLocalSide()) && PostingVehicleEvents()) {
        PostWeaponAmmoEvent(Id(), GameTimeNow());
    }
    shot.weapon = this;
    shot.ammunition = row;
    shot.model = projectileModel.release();
    gBattle->SpawnProjectile(shot);
    PlayFireSound(shot.origin, false);
    if (shot.model != nullptr && rounds > 0) CreateProjectileModel();
}

void Weapon::RaiseFiringDust(const Vector3& point, float mass, float speed) {
    if (gBattle == nullptr) return;
    constexpr std::int32_t kFireSurface = 1;
    groundKind = gBattle->GroundTypeAt(point, kFireSurface) & 0x7F;
    const GroundDustClass& ground = GroundDustOfKind(groundKind);
    if (mass < kLeastDustMass || !(ground.firingDust > 0.0f)) return;
    float height = gBattleMap != nullptr ? point.z - gBattleMap->HeightAt(point.x, point.y) : point.z;
    FiringDustHeight(height);
    if (height < 0.0f) return;
    float d = mass * speed * speed * ground.firingDust;
    if (height > kDustFullHeight) d *= std::pow(kDustFullHeight / height, 2.5f);
    const float s = std::pow(d, 0.33333f);
    if (!(s > 0.0f)) return;
    const float spread = RandomSpreadFactor(kDustLifeSpread);
    const auto life = static_cast<std::int32_t>(s * kDustLifePerMetre * spread);
    const Combatant* owner = holder != nullptr ? holder->ActingCombatant() : nullptr;
    new SmokeEffect(point, Battle::kDustTexture, life, s, kDustDrift, nullptr, ground.dustOpacity * kDustOpacityShare,
                    true, 0, 0, owner);
}

std::unique_ptr<ModelNode> NewProjectileModel(std::int32_t row) {
    if (row < 1 || row > kLastModelRow) return nullptr;
    const std::int32_t modelRow = AmmoTypeAt(row).projectileModel;
    if (modelRow == 0) return nullptr;
    const ProjectileModel& entry = ProjectileModelAt(modelRow);
    auto model = std::make_unique<ModelNode>();
    if (entry.name[0] != '\0' && gEnvironment != nullptr && gEnvironment->Resources().HasMdrModel(entry.name)) {
        model->Load(entry.name, true);
        int group = -2;
        model->LoadDefaultTextures(&group, kTextureGeneratedMipmaps);
    }
    return model;
}

void Weapon::CreateProjectileModel() { projectileModel = NewProjectileModel(ammoRow); }

// ---- muzzle effect and signature ----

void Gun::ShowMuzzleEffect(const Vector3& firingPoint, const Vector3& aimPoint) {
    const std::int32_t row = LoadedRow();
    if (gBattle == nullptr || row == 0) return;
    Vector3 direction = aimPoint - firingPoint;
    if (direction.LengthSquared() > 0.0f) direction.Normalize();
    const Combatant* firer = holder != nullptr ? holder->ActingCombatant() : nullptr;
    const float v = MuzzleSpeed(row, aimPoint);
    if (Row().muzzleBlast != 0) {
        const float c = AmmoTypeAt(row).calibre;
        if (c < kBlastCalibreMm) {
            gBattle->ShowMuzzleFlash(firer, firingPoint, direction);
        } else {
            gBattle->ShowMuzzleBlast(gBattle->SoleSpottingSide(firer), firingPoint, direction, c * c * c * v * v);
        }
        return;
    }
    // Life first, then size: two draws each.
    const float life = kPuffLifeMs * RandomSpreadFactor(kPuffSpread);
    const float size = kPuffSize * RandomSpreadFactor(kPuffSpread);
    const Vector3 drift = direction * (kPuffSpeedShare * v);
    new SmokeEffect(firingPoint, Battle::kGreySmokeTexture, static_cast<std::int32_t>(life), size, kPuffDrift, &drift,
                    kPuffOpacity, false, 0, 0, firer);
}

float Weapon::SignatureRange(float speedValue, std::int32_t flashKind, bool withoutGround, std::int32_t row) const {
    const float light = gBattle != nullptr ? std::clamp(gBattle->DaylightLevel(), 0.0f, 1.0f) : 1.0f;
    const AmmoType& round = AmmoTypeAt(row);
    const float r = 1.7f * std::pow(std::max(round.projectileMass, 0.0f), 0.3f);
    float ground = 0.0f;
    if (!withoutGround) {
        ground = GroundDustOfKind(groundKind).signatureFactor * light;
        if (round.launchBlast != 0) ground = std::max(ground, kLaunchBlastGround);
    }
    const float full = 1.0f - kDaylightFlashShare * light;
    float flash = 0.0f;
    if (flashKind == kFullFlash) {
        flash = full;
    } else if (flashKind == kFaintFlashKind) {
        flash = kFaintFlash * full;
    }
    return (flash + ground) * speedValue * r + kSignatureBase;
}

float Gun::FiringSignature() const {
    const std::int32_t row = CurrentAmmo();
    return SignatureRange(MuzzleSpeed(row, nullptr), Row().muzzleBlast != 0 ? kFullFlash : kFaintFlashKind, false,
                          row);
}

float Launcher::FiringSignature() const {
    const std::int32_t row = CurrentAmmo();
    const bool blast = AmmoTypeAt(row).launchBlast != 0;
    return SignatureRange(kLauncherSignatureSpeed, blast ? kFullFlash : kNoFlash, !blast, row);
}

float Mortar::FiringSignature() const {
    return SignatureRange(kMortarSignatureSpeed, kFullFlash, false, CurrentAmmo());
}

// ---- where the crew and the weapon stand ----

bool Weapon::CrewPosition(std::int32_t spot, Vector3& point, float& facing, const MapLocation* location,
                          bool local) const {
    const ::CrewSpot entry = CrewSpot(spot);
    const Vector3 localPoint{entry.forward, -entry.lateral, 0.0f};
    const float localFacing = entry.facingDegrees * kDegreesToRadians;
    point = localPoint;
    facing = localFacing;
    const bool freeStance = CrewSlot(spot).freeStance;
    if (local && location == nullptr) return freeStance;
    SpotToWorld(point, facing);
    if (location != nullptr && gBattleMap != nullptr) {
        Vector3 goal;
        location->GroundPoint(goal, nullptr);
        for (std::int32_t i = 0; i < kSpotSteps && gBattleMap->LocationAt(point) != location; ++i) {
            const float dx = goal.x - point.x, dy = goal.y - point.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (!(d > kSpotStep)) {
                point.x = goal.x;
                point.y = goal.y;
                continue;
            }
            point.x += dx / d * kSpotStep;
            point.y += dy / d * kSpotStep;
        }
    }
    if (local) {
        point = localPoint;
        facing = localFacing;
    }
    return freeStance;
}

void Weapon::PlaceFromHolder(Vector3& point, float& heading) const {
    if (holder == nullptr) return;
    // His location is taken again only when he has moved.
    const bool inBuilding = holder->IsInBuilding(false);
    const ::CrewSpot gunner = CrewSpot(0);
    heading = holder->Heading(false) - gunner.facingDegrees * kDegreesToRadians;
    WrapAngleTwoPi(heading);
    const float c = std::cos(heading), s = std::sin(heading);
    const float forward = gunner.forward, left = -gunner.lateral;
    point = holder->position;
    point.x -= forward * c - left * s;
    point.y -= forward * s + left * c;
    if (gBattleMap == nullptr) return;
    gBattleMap->ClampToInterior(point.x, point.y);
    if (!inBuilding) point.z = gBattleMap->HeightAt(point.x, point.y);
}

// ---- the burst and what aiming asks ----

void Weapon::ApplyRecoil(const Vector3& muzzle, Vector3& launchVector, std::int32_t posture) const {
    const Vector3 along = launchVector - muzzle;
    const float reach = along.Length();
    if (!(reach > 0.0f)) return;
    const float climb = kRecoilClimb[posture >= 0 && posture <= 2 ? posture : 0];
    launchVector.z += reach * std::tan(climb);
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
