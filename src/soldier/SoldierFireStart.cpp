// Between a soldier's fire choice and his shots: the start of what the
// choice asks for, the turn toward a target outside his front arc (or the
// traverse of his set-up weapon's mount), the aim time and the aiming wait
// of action 18, the start of a burst (action 20), and the immediate fire of
// a gunner in a vehicle position.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "battle/GameTimer.h"
#include "battle/TargetRef.h"
#include "map/LineOfSight.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "soldier/FireChoice.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierFollowUps.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/SightTables.h"
#include "vehicle/Weapon.h"

namespace {

// The front arcs (radians): to his right (negative) and left of his heading.
constexpr float kTurnRightLimit = 0.34906584f;  // 20 degrees
constexpr float kTurnLeftLimit = 0.61086524f;   // 35 degrees
constexpr float kArcRightLimit = 0.436332f;     // 25 degrees
constexpr float kArcLeftLimit = 0.698132f;      // 40 degrees

constexpr std::int32_t kTurnToFacePoint = 10;
constexpr std::int32_t kAimAction = 18;
constexpr std::int32_t kBurstAction = 20;
constexpr std::int32_t kMountTraverse = 45;
// The aim time without a weapon to aim.
constexpr std::int32_t kUnarmedAimMs = 1000;
// The viewer class of an aim point taken without a viewer.
constexpr std::int32_t kNoViewerClass = 2;
// Night devices that see heat take sight mode 2, the others 3.
constexpr std::int32_t kThermalSightMode = 2;
constexpr std::int32_t kPlainSightMode = 3;
// A map location target's fire order is checked while more than this is
// left of the aim (or none).
constexpr std::int32_t kStaleCheckMs = 1000;
// The fire-pose value of the aiming pose.
constexpr std::int32_t kAimingPoseValue = 320;

bool IsMapLocationKind(std::int32_t kind) {
    return kind == TargetRef::kLocation || kind == TargetRef::kLocationInSight;
}

}  // namespace

bool Soldier::StartFireAction(bool hurried) {
    if (fireTarget.target.kind == TargetRef::kNone) return false;
    if (weaponChoice == FireChoice::kGrenade) {
        // A grenade chosen against a target is thrown at it: the aimed throw,
        // which turns him toward it first (a blind throw is the counted fire
        // order's).
        if (!grenades.empty() || gear.genericGrenades > 0) {
            StartGrenadeThrow(false);
            return true;
        }
    } else if (weaponChoice == 0 || weaponChoice == 1) {
        Weapon* w = weapons[weaponChoice];
        if (w != nullptr && w->CanFire() && w->LoadedRow() != 0 && !w->IsMountBusy()) {
            if (weaponChoice == 1) {
                SwapWeapons(false);
                weaponChoice = 0;
            }
            Weapon* p = weapons[0];
            if (p != nullptr) {
                if (p->Category() == Weapon::kMortar) {
                    StartIndirectFire(hurried);
                    return true;
                }
                if (LoadChosenAmmunition()) {
                    StartAimedFire(hurried);
                    return true;
                }
            }
        }
    }
    fireTarget.target.kind = TargetRef::kNone;
    return false;
}

bool Soldier::NeedsTurnToAimPoint(float& angle) {
    float d = GroundBearing(position, launchVector) - Heading(true);
    WrapAnglePi(d);
    angle = d;
    return !InsideAimArc(d);
}

bool Soldier::InsideTurnArc(float difference) {
    return difference >= -kTurnRightLimit && difference <= kTurnLeftLimit;
}

bool Soldier::InsideAimArc(float difference) { return difference >= -kArcRightLimit && difference <= kArcLeftLimit; }

bool Soldier::TurnToAimPoint() {
    Weapon* primary = weapons[0];
    if (primary != nullptr && primary->IsDeployed()) return TraverseMount();
    float d = GroundBearing(position, launchVector) - Heading(true);
    WrapAnglePi(d);
    if (InsideTurnArc(d)) return false;
    // He may rise to see, never lower himself.
    std::int32_t q = FiringPostureLimit(d);
    if (q == kKeepPosture || q >= posture) q = posture;
    // Action 10 turns him to his face point: the aim point.
    facePoint = launchVector;
    SetAction(kTurnToFacePoint, q, kKeepFollowUp);
    return true;
}

bool Soldier::TraverseMount() {
    Weapon* primary = weapons[0];
    if (primary == nullptr) return false;
    switch (primary->TurnMountToward(launchVector)) {
        case 0:
            return false;
        case 1:
            SetAction(kMountTraverse);
            return true;
        case 2:
            // The mount cannot bear: the target goes; moving the weapon is
            // his team's crew's order to give.
            fireTarget.target.kind = TargetRef::kNone;
            return true;
        default:
            return true;
    }
}

std::int32_t Soldier::AimTime() {
    const Weapon* primary = weapons[0];
    if (primary == nullptr) return kUnarmedAimMs;
    Vector3 p = position;
    fireTarget.target.GetAimPoint(p, false, false, false, nullptr, kNoViewerClass);
    const float range = (p - position).Length();
    return primary->AimTime(range, experience, true);
}

void Soldier::StartAiming(bool setPose) {
    actionTimer.Start(AimTime());
    // The aiming pose faces the aim point.
    facePoint = launchVector;
    std::int32_t next = kKeepPosture;
    if (setPose) {
        CommandFirePose(0, 0, kAimingPoseValue);
        next = FitPostureToWeapon(posture, true);
    }
    SetAction(kAimAction, next, kKeepFollowUp);
    NotifyTargetVehicle();
}

bool Soldier::UpdateAiming() {
    const TargetRef& target = fireTarget.target;
    if (target.kind == TargetRef::kNone) return false;
    const std::uint32_t now = GameTimeNow();
    if (actionTimer.IsDue(now)) {
        const std::int32_t eye = HeightClass();
        Vector3 p = position;
        const std::int32_t h = target.GetAimPoint(p, false, true, true, &position, eye);
        const bool thermal = NightDeviceOfSet(WeaponAnimationSet(true)).thermal != 0;
        const std::int32_t mode = thermal ? kThermalSightMode : kPlainSightMode;
        MapLocation* location = CachedLocation();
        LineOfSight* sight = gBattle != nullptr ? gBattle->Sight() : nullptr;
        if (sight != nullptr &&
            !sight->TestPoints(position, eye, location, p, h, nullptr, IsMapLocationKind(target.kind), mode, nullptr)) {
            return false;
        }
        Combatant* combatant = target.GetCombatant();
        if (combatant != nullptr && team != nullptr && !team->GetContact(combatant, nullptr)) return false;
        AimWeapon(false, false);
        BeginBurst();
        return true;
    }
    std::int32_t remaining = 1;
    if (actionTimer.period != 0) {
        const std::int32_t left = actionTimer.due - static_cast<std::int32_t>(now);
        remaining = std::max(0, left);
    }
    if (AreaTargetStale(remaining)) return false;
    if (static_cast<std::int32_t>(now - static_cast<std::uint32_t>(actionTimer.start)) > 0) {
        AimWeapon(false, false);
        CommandFirePose(0, 0, 0);
    }
    return true;
}

bool Soldier::AreaTargetStale(std::int32_t remainingMs) {
    const TargetRef& target = fireTarget.target;
    if (!IsMapLocationKind(target.kind)) return false;
    if (remainingMs != 0 && remainingMs <= kStaleCheckMs) return false;
    Unit* unit = CommandingUnit();
    if (unit == nullptr) return false;
    const std::int32_t wanted =
        target.kind == TargetRef::kLocationInSight ? FireOrder::kAreaFire : FireOrder::kTargetLocation;
    return unit->fireOrder.type != wanted || unit->fireOrder.location != target.locationIndex;
}

void Soldier::BeginBurst() {
    const bool single = !burstQueue.empty() && burstQueue.front() == 0;
    CommandFirePose(single ? 1 : 2, 1, 0);
    MarkFiring();
    SetAction(kBurstAction);
}

void Soldier::MarkFiring() {
    lastShotTime = GameTimeNow();
    lastFiredWeapon = weapons[0];
    Combatant* target = fireTarget.target.kind == TargetRef::kSoldier ? fireTarget.target.GetCombatant() : nullptr;
    lastTargetSoldier = target != nullptr ? target->AsSoldier() : nullptr;
    ClearMark(true);
}

bool Soldier::FireNow(std::uint8_t* finished, std::int32_t* rounds) {
    if (fireTarget.target.kind == TargetRef::kNone) return true;
    Vector3 p = position;
    fireTarget.target.GetAimPoint(p, false, false, false, &position, HeightClass());
    RememberShot(p);
    // His bursts are planned by burst planning before the shot.
    MarkFiring();
    return FireWeapon(finished, rounds, nullptr);
}

void Soldier::CommandFirePose(std::int32_t first, std::int32_t second, std::int32_t value) {
    SoldierMotionCommand c;
    c.type = 4;
    c.point = facePoint;
    c.flagA = weapons[0] != nullptr && weapons[0]->IsSetUp();
    c.first = first;
    c.third = second;
    c.posture = posture;
    c.value = value;
    motionCommand = c;
    ExecuteMotionCommand(false, false, false);
}

void Soldier::CommandUpperTurn(std::int32_t value, float angle, std::int32_t bodyPosture) {
    SoldierMotionCommand c;
    c.type = 6;
    c.first = value;
    c.posture = bodyPosture;
    c.second = SoldierMotionCommand::FloatBits(angle);
    motionCommand = c;
    ExecuteMotionCommand(false, false, false);
}
