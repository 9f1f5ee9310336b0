// How blasts, heavy shots and impacts shake the player's view; the teams'
// sight decides whether the player's side saw the source.
#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "turns/EventPosting.h"

namespace {

constexpr float kLeastPower = 0.0001f;
// In network play weaker blasts are not posted as events, though they can still shake the local
// view.
constexpr float kNetworkLeastLoggedPower = 0.04f;
constexpr float kFullShakeRange = 3.1f;
// At twice the full range, 6.2, the shake is down to 0.5^2.5, about 0.18 of its power.
constexpr float kFalloffExponent = 2.5f;
constexpr float kReducedFactor = 0.5f;
// With the halving, every amplitude from 0.5 up ends at this cap.
constexpr float kReducedCap = 0.25f;
constexpr float kTargetFactor = 7.0f;
// Blast-shake options: 0 off, 1 reduced, 2 full.
constexpr std::int32_t kShakeOff = 0;
constexpr std::int32_t kShakeReduced = 1;

}  // namespace

void Battle::ShakeCameraForBlast(float power, const Vector3& centre, const Combatant* source) {
    // The negated test drops NaN as well as weak blasts, before anything is posted.
    if (!(power >= kLeastPower)) return;
    // A blast without a source counts as seen by both sides.
    const bool seen0 = source == nullptr || IsSeenBySide(source, 0);
    const bool seen1 = source == nullptr || IsSeenBySide(source, 1);
    BattleHost* host = GetBattleHost();
    const bool network = host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork;
    // Posting comes before the option and side checks, so the event does not depend on this
    // player's settings or sight.
    if (RecordsEvents() && (!network || power > kNetworkLeastLoggedPower)) {
        PostBlastShake(centre, power, seen0, seen1, GameTimeNow());
    }
    const std::int32_t option = host != nullptr ? host->CurrentPreferences().blastShake : viewSettings.blastShake;
    if (option == kShakeOff) return;
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    if (!((seen0 && localSide == 0) || (seen1 && localSide == 1))) return;
    const float d = camera != nullptr ? (camera->eye - centre).Length() : 0.0f;
    float amplitude = power;
    // The factor is exactly 1 at the full range, so the shake fades without a jump.
    if (d > kFullShakeRange) amplitude = power * std::pow(kFullShakeRange / d, kFalloffExponent);
    if (option == kShakeReduced) amplitude = std::min(amplitude * kReducedFactor, kReducedCap);
    cameraShake.RaiseAmplitude(amplitude * kTargetFactor);
}

void Battle::ShakeCameraForShot(float projectileMass, float muzzleSpeed, const Vector3& muzzle, const Combatant* firer) {
    // Speed counts squared, mass less than linearly: mass 10 at speed 800 gives about 0.045.
    const float power = muzzleSpeed * muzzleSpeed * std::pow(projectileMass, 0.55f) * 2e-8f;
    ShakeCameraForBlast(power, muzzle, firer);
}

void Battle::ShakeCameraForImpact(float first, float second, const Vector3& point, const Combatant* source) {
    ShakeCameraForBlast(first * second * 0.00015f, point, source);
}
