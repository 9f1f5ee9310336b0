// An idle soldier's thought on his think timer and the fire part of it: his
// team's target or the hostiles it sees weighed by his fire decision, a
// handed map location taken as an assigned target, and his fire started on
// a choice in line of fire. (Of the rest of his thought, the crew role, the
// ammunition carrier's walk, cowering and ducking, facing the order's
// direction, the weapon check and the position check join with the idle
// behaviour.)
#include <cstdint>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kWorldRunning = 2;
constexpr std::int32_t kBattleStage = 0;
// Outside the battle stage an idle man thinks on about one step in twenty.
constexpr float kOffStageThinkChance = 20.0f;
// After his own fire his thinking waits this long from his last shot.
constexpr std::uint32_t kFireFlagPauseMs = 45000;

bool WorldRuns() { return gBattle != nullptr && gBattle->WorldMode() == kWorldRunning; }

bool IsTargetOrderKind(std::int32_t type) {
    return type >= FireOrder::kTargetUnit && type <= FireOrder::kCoverArc;
}

}  // namespace

void Soldier::IdleThink() {
    fireTarget.target.kind = TargetRef::kNone;
    if (team == nullptr) return;
    if (!thinkTimer.IsDue()) {
        if (gBattle == nullptr || gBattle->PhaseStage() == kBattleStage) return;
        if (static_cast<std::int32_t>(RandomUniform() * kOffStageThinkChance) != 0) return;
    }
    StartThinkTimer();
    if (StartPendingOrder()) return;
    if (woundLevel != 0 && RandomUniform() < 0.5f) return;
    if (fireFlag) {
        if (TimeIsBefore(GameTimeNow(), lastShotTime + kFireFlagPauseMs)) return;
        fireFlag = false;
    }
    const bool hide = team->IsHiding(true);
    AcquireTarget(false, hide);
}

const TargetRef* Soldier::TeamTarget(TargetRef& out) const {
    out = team != nullptr ? team->target : TargetRef{};
    if (out.kind == TargetRef::kUnit || out.kind == TargetRef::kVehicle || out.kind == TargetRef::kCrewWeapon) {
        return &out;
    }
    if (out.kind == TargetRef::kCountedFire && specialGrenades.empty()) out.kind = TargetRef::kFireAtWill;
    return nullptr;
}

bool Soldier::AcquireTarget(bool lightWeapon, bool hide) {
    if (fireTarget.target.kind != TargetRef::kNone) return false;
    TargetRef teamTarget;
    const TargetRef* requested = TeamTarget(teamTarget);
    if (teamTarget.kind == TargetRef::kCountedFire) {
        if (!WorldRuns()) return false;
        fireTarget.target = TargetRef{};
        fireTarget.target.kind = TargetRef::kCountedFire;
        fireTarget.ammoType = 0;
        fireTarget.score = 1.0f;
        weaponChoice = FireChoice::kGrenade;
        if (team != nullptr) team->SetHide(false);
        StartGrenadeThrow(true);
        return false;
    }
    if (followedSoldier != nullptr) return false;
    Unit* unit = CommandingUnit();
    std::int32_t kind = teamTarget.kind;
    if (kind == TargetRef::kFireAtWill && (hide || (unit != nullptr && unit->IsHiding(true)))) kind = TargetRef::kNone;

    bool engage = false;
    FireChoice choice;
    if (FireDecision(requested, kind, lightWeapon, &choice, 0.0f, 0.0f) == 2) {
        TakeFireChoice(choice);
        engage = true;
    } else if (teamTarget.kind == TargetRef::kLocation || teamTarget.kind == TargetRef::kLocationInSight) {
        const bool smallArmsOnly = unit != nullptr && unit->fireOrder.flag && IsTargetOrderKind(unit->fireOrder.type);
        engage = TakeAssignedTarget(teamTarget, smallArmsOnly, teamTarget.kind == TargetRef::kLocationInSight);
    }
    if (!engage) return false;
    if (team != nullptr) team->SetHide(false);
    if (unit != nullptr) unit->SetHide(false);
    // Inside a building he first moves to fire from the side that faces
    // his target.
    const bool moved = ChooseBuildingSpot(true, nullptr);
    if (!moved) StartFireAction(true);
    return moved;
}
