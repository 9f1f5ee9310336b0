// The fire a team receives: every way into its suppression window, the
// window's answers and the team's two reactions to fire while it moves in
// contact mode.
#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "battle/FireOrder.h"
#include "battle/GameTimer.h"
#include "combat/Projectile.h"
#include "map/LineOfSight.h"
#include "soldier/Soldier.h"
#include "unit/FieldOfFire.h"
#include "unit/Squad.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;
constexpr float kMostSuppression = 100.0f;
// A pulse reacts when it is larger than this share of what the team can
// still take (1 - sum / 100).
constexpr float kReactionShare = 0.05f;
constexpr float kCueChancePerMan = 0.015f;
// The eye levels of the sight test: the round's path, and the man who may
// see it.
constexpr std::int32_t kRoundEyeLevel = 3;
constexpr std::int32_t kMemberEyeLevel = 2;
// Plain sight with both kinds of smoke.
constexpr std::int32_t kPlainSight = 3;

bool WorldRuns() { return gBattle != nullptr && gBattle->WorldMode() == kRunningWorld; }

}  // namespace

void Team::AddSuppression(float value, bool perMember) {
    if (!(value > 0.0f)) return;
    const std::int32_t n = perMember ? CountSoldiers(true) : 1;
    if (n < 1) return;
    const float pulse = value / static_cast<float>(n);
    suppressionWindow.Add(pulse, WorldRuns() ? static_cast<std::int32_t>(GameTimeNow()) : 0);
    if (MovesInContactMode()) {
        const float sum = GetSuppressionSum();
        const float threshold = (1.0f - sum / kMostSuppression) * kReactionShare;
        if (pulse > threshold) ReactToFire();
    }
    if (!IsMoving()) {
        const float root = std::sqrt(pulse);
        const float chance = root * kCueChancePerMan * static_cast<float>(n);
        MaybePlayVoiceCue(kTakingFireCue, false, chance);
    }
}

void Team::SuppressFromProjectile(const Projectile* projectile, float scale, const MapLocation* location) {
    if (projectile == nullptr) return;
    if (!projectile->HasForeignOwner(identity.side)) return;
    LineOfSight* sight = gBattle != nullptr ? gBattle->Sight() : nullptr;
    float total = 0.0f;
    for (Soldier* member : members) {
        if (member == nullptr) continue;
        const float threat = member->ThreatFrom(*projectile);
        if (!(threat > 0.0f)) continue;
        const MapLocation* where = member->CachedLocation();
        // Without a map nothing stands between them.
        if (sight != nullptr && !sight->TestPoints(projectile->position, kRoundEyeLevel, location, member->position,
                                                   kMemberEyeLevel, where, false, kPlainSight, nullptr)) {
            continue;
        }
        total += threat;
    }
    if (total != 0.0f) AddSuppression(scale * total, true);
}

float Team::GetSuppressionSum() const {
    const float sum = suppressionWindow.Sum(static_cast<std::int32_t>(GameTimeNow()));
    return sum < kMostSuppression ? sum : kMostSuppression;
}

float Team::GetSuppression() {
    if (squad != nullptr) return squad->GetSuppression();
    return GetSuppressionSum();
}

void Team::ReactToKnownThreats() {
    if (!MovesInContactMode()) return;
    const Unit* commanding = GetCommandingUnit();
    const bool arcKept = commanding->fireOrder.type == FireOrder::kCoverArc;
    CoverArc arc;
    std::int32_t experience = 0;
    std::int32_t moraleState = 0;
    Vector3 centre(0.0f, 0.0f, 0.0f);
    if (arcKept) {
        arc = commanding->fireOrder.arc;
        experience = GetAverageExperience();
        moraleState = GetMoraleState();
        GetCentre(centre);
    }
    for (const Combatant* seen : sighted) {
        if (seen == nullptr || !seen->IsHostileTo(identity.side, 0, 2)) continue;
        if (arcKept && !FieldOfFireCheck(arc, centre, experience, moraleState, seen->Position())) continue;
        ReactToFire();
        return;
    }
}
