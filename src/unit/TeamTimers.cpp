// The team's periodic work on its own timers: spotting, its target, morale,
// the fire it received, rejoining its first squad and the state snapshot.
#include <cstdint>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/OrderKinds.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "unit/MovementModes.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/TeamStatus.h"

namespace {

constexpr std::int32_t kRunningWorld = 2;
constexpr std::uint32_t kSnapshotBytes = 1024;
constexpr std::int32_t kNoMembersLengthMs = 30000;
// The window's length by the leadership of the commanding unit's senior
// soldier (-2 to +2); without one, the first.
constexpr float kLeadershipFactors[5] = {1.3f, 1.15f, 1.0f, 0.85f, 0.7f};
constexpr float kTouchValue = 0.0001f;
// The flag of kMovementModes that keeps a team moving in the mode alert.
constexpr std::size_t kKeepAlertFlag = 5;

std::int32_t PlayModeNow() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->PlayMode() : PhasePlayMode::kRealTime;
}

// A timer nobody started still has the values it was made with (a period
// of 1 ms): it is not running.
bool NeverStarted(const GameTimer& timer) { return timer.start == 0 && timer.due == 1 && timer.period == 1; }

template <class Work>
void ServeWhenDue(GameTimer& timer, std::uint32_t now, Work work) {
    if (NeverStarted(timer) || !timer.IsDue(now)) return;
    work();
    timer.Restart(true);
}

}  // namespace

std::int32_t Team::SuppressionLengthMs() {
    Unit* commanding = GetCommandingUnit();
    const Soldier* senior = commanding != nullptr ? commanding->GetSeniorSoldier(false, true) : nullptr;
    const float factor = senior != nullptr ? kLeadershipFactors[std::clamp(senior->leadership, -2, 2) + 2]
                                           : kLeadershipFactors[0];
    float sum = 0.0f;
    std::int32_t count = 0;
    for (const Soldier* member : members) {
        if (member == nullptr || member->casualty) continue;
        sum += ExperienceLevelAt(member->experience).values[0];
        ++count;
    }
    if (count == 0) return kNoMembersLengthMs;
    return static_cast<std::int32_t>(sum * factor) / count;
}

void Team::TouchSuppression() {
    const bool runs = gBattle != nullptr && gBattle->WorldMode() == kRunningWorld;
    suppressionWindow.Add(kTouchValue, runs ? static_cast<std::int32_t>(GameTimeNow()) : 0);
}

void Team::ServeTimers() {
    const std::uint32_t now = GameTimeNow();
    ServeWhenDue(contactTimer, now, [this] {
        // Two 15-bit draws joined: about one pass in two shares what it saw.
        const float u = RandomUniform() * 2.0f;
        UpdateContacts(false, static_cast<std::int32_t>(u) == 0);
    });
    ServeWhenDue(contactShareTimer, now, [this] { UpdateContacts(true, false); });
    ServeWhenDue(targetTimer, now, [this] { RefreshTarget(); });
    ServeWhenDue(moraleTimer, now, [this] { UpdateMorale(); });
    ServeWhenDue(suppressionEventTimer, now, [this, now] {
        if (PlayModeNow() != PhasePlayMode::kNetwork && Battle::RecordsEvents()) PostTeamSuppressionEvent(Id(), now);
    });
    ServeWhenDue(suppressionTimer, now, [this, now] {
        suppressionWindow.lengthMs = SuppressionLengthMs();
        suppressionWindow.Expire(static_cast<std::int32_t>(now));
        if (!waypoints.empty() && IsOrderKind(waypoints.front().kind)) {
            const std::int32_t mode = GetOrderKindRow(waypoints.front().kind).movementMode;
            if (mode >= 0 && mode < kMovementModeCount && kMovementModes[mode].flags[kKeepAlertFlag]) {
                TouchSuppression();
            }
        }
    });
    ServeWhenDue(rejoinTimer, now, [this] { TryRejoin(); });
    if (PlayModeNow() == PhasePlayMode::kNetwork) {
        ServeWhenDue(snapshotTimer, now, [this, now] {
            if (!Battle::RecordsEvents()) return;
            auto snapshot = std::make_unique<MemoryStream>(kSnapshotBytes);
            WriteState(*snapshot);
            snapshot->CutAndRewind();
            PostUnitStateEvent(Id(), now, std::move(snapshot));
        });
    }
}

void Team::TryRejoin() {
    if (crewedMount != nullptr || squad != nullptr || originSquad == nullptr || gBattle == nullptr) return;
    if ((state != kReadyStatus && state != kHalted) || IsMoving()) return;
    Unit* partner = gBattle->FindRecombinePartner(this, originSquad, GetMajorityLocation());
    if (partner == nullptr) return;
    if (Squad* found = partner->AsSquad()) {
        JoinSquad(found, false);
    } else if (Team* other = partner->AsTeam(); other != nullptr && !originSquad->active) {
        Squad* first = originSquad;
        JoinSquad(first, false);
        other->JoinSquad(first, false);
    }
    if (squad != nullptr && squad->active) RestoreSquadMembers();
}
