// The mortar loop of the soldier who serves a mortar: each round drawn from
// his stock, his reload partner's or his team's, loaded and handed to the
// crew's fire sequence; the loader's clip after the load; and after the
// loading delay the next round, until his bursts, his team's target or his
// own run out.
#include <cmath>
#include <cstdint>

#include "battle/TargetRef.h"
#include "platform/Environment.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "unit/Team.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::int32_t kMortarAimAction = 19;
constexpr std::int32_t kMortarFireAction = 47;
// The clips after the load: covering the left or the right ear, or the
// trigger pulled.
constexpr std::int32_t kCoverEarsLeftClip = 10;
constexpr std::int32_t kCoverEarsRightClip = 11;
constexpr std::int32_t kTriggerMortarClip = 17;
constexpr float kClipBlendMs = 250.0f;
// The next round waits until the clip has been over this long.
constexpr std::int32_t kAfterClipMs = 460;
// The loading interval's part that the clips already take.
constexpr std::int32_t kClipsMs = 2293;
constexpr std::int32_t kMinuteMs = 60000;
// The reload-rate column of the experience levels, taken relative to the
// level of experience 3.
constexpr std::int32_t kReloadRateColumn = 13;
constexpr std::int32_t kReferenceExperience = 3;
// The viewer class of an aim point taken without a viewer.
constexpr std::int32_t kNoViewerClass = 2;

}  // namespace

std::int32_t Soldier::MortarLoadingDelay(std::int32_t sustainedRate, std::int32_t experience) {
    const float c =
        ExperienceValue(experience, kReloadRateColumn) / ExperienceValue(kReferenceExperience, kReloadRateColumn);
    // A rate that is not positive (or no reload rate) counts as one round a
    // minute rather than dividing by nothing.
    float rate = static_cast<float>(sustainedRate > 0 ? sustainedRate : 1) * c;
    if (!(rate > 0.0f)) rate = 1.0f;
    const auto interval = static_cast<std::int32_t>(std::trunc(static_cast<float>(kMinuteMs) / rate));
    const std::int32_t d = interval - kClipsMs;
    return d > 0 ? d : 0;
}

void Soldier::FireMortarRound() {
    Weapon* primary = weapons[0];
    if (primary == nullptr || primary->Category() != Weapon::kMortar || burstQueue.empty()) {
        ClearFireTarget();
        SetAction(kIdleAction);
        return;
    }
    Vector3 p = position;
    fireTarget.target.GetAimPoint(p, false, false, false, nullptr, kNoViewerClass);
    burstQueue.pop_back();
    std::int32_t n = 1;
    Soldier* supplier = nullptr;
    bool flag = false;
    const std::int32_t type = DrawAmmunition(fireTarget.ammoType, n, &supplier, &flag);
    if (n == 1 && primary->IsReadyToFire()) {
        primary->LoadAmmo(type, 1);
        if (primary->StartCrewFire(kMortarCrewFireCode, p)) {
            StartCrewAction();
            if (team != nullptr) team->OrderOthers(this);
        }
        MarkFiring();
        return;
    }
    ClearFireTarget();
    SetAction(kIdleAction);
}

void Soldier::MortarLoadStep() {
    if (!ClipDone()) return;
    const Weapon* primary = weapons[0];
    std::int32_t clip = kCoverEarsRightClip;
    if (primary != nullptr) {
        if (primary->HasTriggerClip()) {
            clip = kTriggerMortarClip;
        } else if (primary->CrewSlot(0).sideOffset >= 0.0f) {
            clip = kCoverEarsLeftClip;
        }
    }
    PlayActionClip(clip, kClipBlendMs);
    SetAction(kMortarFireAction);
}

void Soldier::MortarFireStep() {
    std::int32_t overrun = 0;
    if (!ClipDone(&overrun) || overrun <= kAfterClipMs) return;
    const Weapon* primary = weapons[0];
    const std::int32_t teamKind = team != nullptr ? team->target.kind : static_cast<std::int32_t>(TargetRef::kNone);
    if (teamKind < TargetRef::kFireAtWill && fireTarget.target.kind != TargetRef::kNone && !burstQueue.empty() &&
        primary != nullptr && primary->Category() == Weapon::kMortar && primary->LoadedRow() == 0) {
        const std::int32_t d = MortarLoadingDelay(primary->SustainedRate(), experience);
        if (d > 0) {
            PlayIdlePose();
            SetAction(kMortarAimAction);
            actionTimer.Start(d);
        } else if (StartPendingOrder()) {
            ClearFireTarget();
        } else {
            FireMortarRound();
        }
        return;
    }
    ClearFireTarget();
    SetAction(kIdleAction);
}
