// Reloading a soldier's empty weapon and loading the ammunition his fire
// choice asks for. The rounds go into the weapon as soon as the reload
// starts; the reload's actions only hold back his next shot.
#include <cmath>
#include <cstdint>

#include "battle/Order.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierFollowUps.h"
#include "soldier/SoldierSounds.h"
#include "unit/MovementModes.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/Weapon.h"

namespace {

// The reload's actions: the timed wait, the crew-served gun's loading
// cycle, the hand reload and the two-man heavy reload; guiding a missile.
constexpr std::int32_t kTimedReloadAction = 87;
constexpr std::int32_t kCrewLoadAction = 15;
constexpr std::int32_t kHandReloadAction = 22;
constexpr std::int32_t kHeavyReloadAction = 25;
constexpr std::int32_t kGuidingAction = 21;
// The orders his partner gets: load the crew-served gun, feed the heavy
// reload.
constexpr std::int32_t kPartnerLoadsOrder = 23;
constexpr std::int32_t kPartnerFeedsOrder = 19;
// The clips: "aim-mortar" and "load-mortar" of his action clips,
// "reload-heavy-a" of his heavy clips.
constexpr std::int32_t kAimClip = 8;
constexpr std::int32_t kLoadClip = 9;
constexpr std::int32_t kHeavyReloadClip = 1;

// A team weapon reloaded without its loader at hand takes 8 s more; any
// other reload 7 s less than the weapon's reload time.
constexpr std::int32_t kNoLoaderMs = 8000;
constexpr std::int32_t kReloadDiscountMs = 7000;
// The crew-served gun: its sustained rate over this, halved without a
// partner; the loading cycle is a minute over the rate less 4.5 s.
constexpr float kCrewRateShare = 0.8f;
constexpr float kNoPartnerRate = 0.5f;
constexpr std::int32_t kCycleAllowanceMs = 4500;
// A crew-served gun of at least this crew loads at its sustained rate.
constexpr std::int32_t kLoadingCrew = 3;
// The fire mode of movement modes in which a man firing on the move does
// not stop to reload.
constexpr std::int32_t kNoReloadFireMode = 13;
// The mount's pose for the heavy reload (radians).
constexpr float kHeavyReloadAzimuth = -0.15708f;
constexpr float kHeavyReloadElevation = 0.139626f;
// The reload sounds.
constexpr std::int32_t kReloadShortCue = 110;
constexpr std::int32_t kReloadLongCue = 111;

// The loading cycle (ms) at a rate of rounds a minute: a rate that is not
// positive counts as one round a minute.
std::int32_t CrewCycleMs(float rate) {
    if (!(rate > 0.0f)) rate = 1.0f;
    const auto cycle = static_cast<std::int32_t>(std::trunc(60000.0f / rate - static_cast<float>(kCycleAllowanceMs)));
    return cycle > 1 ? cycle : 1;
}

// A magazine's worth of his primary's default ammunition, from his reload
// partner or himself; false when no round came.
bool LoadMagazine(Soldier& soldier, Weapon& weapon) {
    std::int32_t rounds = weapon.MagazineSize();
    const std::int32_t type = soldier.DrawAmmunition(Weapon::kDefaultAmmo, rounds, nullptr, nullptr);
    if (rounds <= 0) return false;
    if (!weapon.LoadAmmo(type, rounds)) {
        // A row the weapon cannot take back into his pouches, not lost.
        soldier.AddAmmo(type, rounds);
        return false;
    }
    return true;
}

}  // namespace

bool Soldier::StartReload() {
    Weapon* w = weapons[0];
    if (w == nullptr || w->Category() == Weapon::kMortar || w->rounds > 0 || !w->IsReadyToFire()) return false;
    if (w->IsDisposable()) {
        w->ClearHolder();
        weapons[0] = nullptr;
        motionCommandRebuild = true;
        return false;
    }
    if (fireOnTheMove && moveMode >= 0 && moveMode < kMovementModeCount &&
        kMovementModes[moveMode].fireWhenMoving == kNoReloadFireMode) {
        return false;
    }
    if (!LoadMagazine(*this, *w)) return false;

    std::int32_t p = FitPostureToWeapon(posture, false);
    bool longReload = static_cast<std::int32_t>(2.0f * RandomUniform()) == 0;
    std::int32_t t = w->ReloadTime(experience);
    if (w->IsTeamWeapon() && !HasLoaderNearby()) {
        t += kNoLoaderMs;
    } else {
        t -= kReloadDiscountMs;
    }
    // He is no partner of his own.
    Soldier* partner = FindReloadPartner();
    if (partner == this) partner = nullptr;

    std::int32_t next = kHandReloadAction;
    if (t > 0) {
        w->ReloadPosture(p, p);
        actionTimer.Start(t);
        PlayIdlePose();
        next = kTimedReloadAction;
    } else if (w->IsDeployed() && w->Category() == Weapon::kGun && w->CrewSize() >= kLoadingCrew) {
        w->ReloadPosture(p, p);
        longReload = true;
        float r = static_cast<float>(w->SustainedRate()) / kCrewRateShare;
        if (partner != nullptr) {
            r *= ExperienceValue(partner->experience, kReloadFactorColumn);
            PlayClipInPosture(kActionClipCommand, kAimClip, p);
            Order order;
            order.kind = kPartnerLoadsOrder;
            partner->SetPendingOrder(order);
        } else {
            r = ExperienceValue(experience, kReloadFactorColumn) * kNoPartnerRate * r;
            PlayActionClip(kLoadClip);
        }
        actionTimer.Start(CrewCycleMs(r));
        next = kCrewLoadAction;
    } else if (partner == nullptr) {
        w->ReloadPosture(p, p);
        next = kHandReloadAction;
    } else {
        w->MountAimAt(kHeavyReloadAzimuth, kHeavyReloadElevation);
        PlayClipInPosture(kHeavyClipCommand, kHeavyReloadClip, p);
        Order order;
        order.kind = kPartnerFeedsOrder;
        partner->SetPendingOrder(order);
        longReload = true;
        next = kHeavyReloadAction;
    }
    PlaySoundAtSoldier(longReload ? kReloadLongCue : kReloadShortCue, *this, true, 0, false);
    SetAction(next, p, kKeepFollowUp);
    return true;
}

bool Soldier::ReloadAtOnce() {
    ClearFireTarget();
    Weapon* w = weapons[0];
    if (w == nullptr || w->Category() == Weapon::kMortar || w->rounds > 0) return false;
    return LoadMagazine(*this, *w);
}

void Soldier::EndBurst() {
    ClearFireTarget();
    if (IsGuidingMissile()) {
        SetAction(kGuidingAction, kKeepPosture, kKeepFollowUp);
    } else if (!StartReload()) {
        SetAction(kIdleAction, kKeepPosture, kKeepFollowUp);
    }
}

bool Soldier::LoadChosenAmmunition() {
    Weapon* w = weapons[0];
    if (w == nullptr) return false;
    if (w->vehicle != nullptr) return true;
    // The choice may name the loaded or the default row by its selector.
    std::int32_t type = fireTarget.ammoType;
    if (type == Weapon::kLoadedAmmo || type == Weapon::kDefaultAmmo) type = w->AmmoRowOf(type);
    if (w->LoadedRow() == type) return true;
    // A row the weapon cannot fire is never loaded into it.
    if (w->AmmoIndex(type) < 0) return false;
    if (!HasAmmoType(type)) {
        std::int32_t rounds = w->MagazineSize();
        const std::int32_t taken = DrawAmmunition(type, rounds, nullptr, nullptr);
        AddAmmo(taken, rounds);
        if (!HasAmmoType(type)) return false;
    }
    ammoStock->SwitchType(*w, type);
    LogAmmoStock();
    return true;
}
