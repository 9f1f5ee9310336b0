// A soldier fires the rounds of his current burst with his primary weapon,
// a few a step at its rate of fire: each from the muzzle of its barrel along
// his launch vector, with the flash, a casing per round staggered over the
// step and the recoil that lifts the next; at the burst's end the next
// queued burst is aimed, or the bolt is cycled, or the burst ends.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/Battle.h"
#include "battle/TargetRef.h"
#include "combat/ProjectileLaunch.h"
#include "model/SoldierAnimationSet.h"
#include "platform/Environment.h"
#include "platform/TimeCompare.h"
#include "soldier/FiringHelpers.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/GunTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kBoltCycleAction = 89;
// The fire pose commanded again after recoil: automatic clip, heavy clip.
constexpr std::int32_t kAutoFireClip = 2;
constexpr std::int32_t kHeavyFireClip = 1;
constexpr std::int32_t kSpentAimedRound = -1;
// Where a launch line that starts and ends at the muzzle is put along the
// muzzle's direction.
constexpr float kLaunchReach = 100.0f;

// A launch line of no length runs along the muzzle's direction (+x when
// that has none too): every round leaves along a line.
void GiveLaunchLineLength(const Vector3& muzzle, const Vector3& direction, Vector3& launchVector) {
    if ((launchVector - muzzle).LengthSquared() > 0.0f) return;
    Vector3 along = direction;
    if (!(along.LengthSquared() > 0.0f)) along = Vector3(1.0f, 0.0f, 0.0f);
    along.Normalize();
    launchVector = muzzle + along * kLaunchReach;
}

}  // namespace

bool WeaponClassFlag(const Weapon* weapon) {
    if (weapon == nullptr) return false;
    return kGunClasses[weapon->ClassRow(Weapon::kDefaultAmmo)].flags[0] != 0;
}

std::string WeaponPointName(const std::string& base, std::int32_t barrel) {
    if (barrel <= 0) return base;
    std::string name = base;
    name += ' ';
    name += static_cast<char>('a' + (barrel - 1) % 26);
    return name;
}

bool Soldier::LocateMuzzle(std::int32_t barrel, std::int32_t /*eyeLevel*/, Vector3& muzzle, Vector3& muzzleDirection,
                           bool& ejects, Vector3& ejectPoint, Vector3& ejectDirection) {
    const bool found = LocateWeaponPoint(WeaponPointName("muzzle", barrel), muzzle, muzzleDirection, true);
    const Weapon* primary = weapons[0];
    ejects = primary != nullptr && primary->EjectsCases();
    if (ejects) ejects = LocateWeaponPoint(WeaponPointName("eject", barrel), ejectPoint, ejectDirection, false);
    return found;
}

void Soldier::ContinueFiring() {
    AimWeapon(true, true);
    StartAiming(false);
}

bool Soldier::FireWeapon(std::uint8_t* finished, std::int32_t* rounds, std::int32_t* ammoType) {
    if (finished != nullptr) *finished = 0;
    Weapon* primary = weapons[0];
    if (primary == nullptr || primary->Category() == Weapon::kMortar) {
        burstQueue.clear();
        fireTarget.target.kind = TargetRef::kNone;
        SetAction(kIdleAction);
        if (rounds != nullptr) *rounds = 0;
        return true;
    }
    if (ammoType != nullptr) *ammoType = primary->LoadedRow();
    const RoundClassEffect& effect = EffectOfAmmo(primary->LoadedRow());
    const TargetRef& target = fireTarget.target;

    bool stop = burstQueue.empty() || target.kind == TargetRef::kNone || !primary->IsReadyToFire();
    if (!stop && target.kind == TargetRef::kVehicle) {
        const Combatant* object = target.GetCombatant();
        const bool done = object == nullptr || !object->IsHostileTo(2, 1, experience);
        const bool guided = effect.Flag(9);
        if (done && (guided || primary->Category() == Weapon::kLauncher)) stop = true;
        if (guided && gBattle != nullptr && object != nullptr && gBattle->IsGuidedAttackUnderWay(object)) stop = true;
    }

    const std::uint32_t now = GameTimeNow();
    const std::uint32_t stepMs = FrameStepMs();
    std::int32_t n = 0;
    bool stepFinished = true;
    bool automatic = false;
    if (!stop) {
        std::int32_t& c = burstQueue.front();
        automatic = c > 0;
        if (automatic) {
            // The rate counts as at least 1 round a minute and the interval
            // as at least 1 ms.
            const std::int32_t rate = std::max(1, primary->CyclicRate());
            const std::int32_t interval = std::max(1, 60000 / rate);
            if (burstStartTime == 0) {
                burstStartTime = now;
                roundsAtBurstStart = c;
                n = std::max<std::int32_t>(1, static_cast<std::int32_t>(stepMs / static_cast<std::uint32_t>(interval)));
            } else {
                const std::int32_t elapsed = static_cast<std::int32_t>(TimeElapsed(now, burstStartTime));
                n = std::max(0, elapsed / interval - (roundsAtBurstStart - c));
            }
            n = std::min(n, c);
            c -= n;
            stepFinished = c == 0;
            if (stepFinished) burstStartTime = 0;
        } else {
            if (c == 0) {
                n = 1;
                c = kSpentAimedRound;
            }
            if (primary->vehicle != nullptr || effect.Flag(5)) {
                stepFinished = true;
            } else {
                const std::int32_t fixed = animationSet != nullptr ? AnimationSetFireDelay(*animationSet) : 0;
                stepFinished = fixed > 0 ? TimeElapsed(now, lastShotTime) >= static_cast<std::uint32_t>(fixed)
                                         : ClipDone();
            }
        }
    }

    if (n > 0) {
        const std::int32_t h = HeightClass();
        Vector3 p = position;
        target.GetAimPoint(p, false, true, false, &position, h);
        if (reAimFlag) {
            AimWeapon(false, false);
            launchVector += aimOffset;
            if (primary->vehicle == nullptr) {
                CommandFirePose(kAutoFireClip, kHeavyFireClip, 0);
                reAimFlag = false;
            }
        }
        MarkFiring();
        std::int32_t barrel = 0;
        const std::int32_t barrels = primary->BarrelCount(barrel);
        Vector3 muzzle, muzzleDirection, ejectPoint, ejectDirection;
        bool ejects = false;
        LocateMuzzle(barrel, h, muzzle, muzzleDirection, ejects, ejectPoint, ejectDirection);
        if (primary->Category() != Weapon::kLauncher) GiveLaunchLineLength(muzzle, muzzleDirection, launchVector);
        primary->ShowMuzzleEffect(muzzle, launchVector);
        // (A guided round's guidance point, the aim point, joins with the
        // missiles' guidance.) His vehicle's aim penalty joins with the
        // vehicles' aiming.
        const float penalty = 0.0f;
        const float perRound = static_cast<float>(stepMs) / static_cast<float>(n);
        const std::int32_t calibre = static_cast<std::int32_t>(AmmoTypeAt(primary->LoadedRow()).calibre);
        const std::int32_t side = gBattle != nullptr ? gBattle->SoleSpottingSide(ActingCombatant()) : 2;
        for (std::int32_t i = n - 1; i >= 0; --i) {
            const std::int32_t loaded = primary->LoadedRow();
            if (loaded == 0) break;
            if (ejects && gBattle != nullptr) {
                gBattle->EjectCasing(static_cast<std::int32_t>(std::trunc(static_cast<float>(i) * perRound)), calibre,
                                     ejectPoint, ejectDirection, muzzleDirection, side);
            }
            ProjectileLaunch shot;
            shot.owner = this;
            shot.origin = muzzle;
            shot.aimPoint = p;
            shot.target = fireTarget.target;
            shot.targetPoint = launchVector;
            const Vector3 direction = launchVector - muzzle;
            shot.direction = &direction;
            shot.jitter = penalty;
            shot.shooterLocation = CachedLocation();
            primary->LaunchRound(shot);
            primary->MountRecoil(loaded, barrel);
            if (barrels > 0 && i > 0) {
                barrel = (barrel + 1) % barrels;
                LocateMuzzle(barrel, h, muzzle, muzzleDirection, ejects, ejectPoint, ejectDirection);
            }
            if (automatic && !stepFinished) {
                const Vector3 before = launchVector;
                primary->ApplyRecoil(muzzle, launchVector, posture);
                aimOffset += launchVector - before;
                reAimFlag = true;
            }
        }
    }
    if (rounds != nullptr) *rounds = n;

    if (stepFinished) {
        if (!burstQueue.empty()) burstQueue.erase(burstQueue.begin());
        if (primary->vehicle == nullptr) {
            const bool more =
                !burstQueue.empty() && fireTarget.target.kind != TargetRef::kNone && primary->IsReadyToFire();
            if (more) {
                // (A map location target's next aim spot joins with the
                // target choice's RefreshAimSpot.)
                if (finished != nullptr) {
                    *finished = 1;
                } else if (WeaponClassFlag(primary)) {
                    SetAction(kBoltCycleAction);
                } else {
                    ContinueFiring();
                }
            } else if (finished == nullptr) {
                if (WeaponClassFlag(primary)) {
                    SetAction(kBoltCycleAction);
                } else {
                    EndBurst();
                }
            }
        }
    }
    return stepFinished;
}
