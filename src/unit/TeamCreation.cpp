// A team made from its type and its timers.
#include <cstdint>

#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/JobScheduler.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "unit/TeamTypes.h"
#include "vehicle/Weapon.h"

// Sets the plain state and starts the timers first, then makes the men, so that the early returns
// below still leave a team with its timers set.
Team::Team(std::int32_t type, std::int32_t teamNumber, float sizeFactor, const UnitSpawnParams& params)
    : Unit(false) {
    identity = params.soldiers.identity;
    customName = params.customName;
    // Keeps the low seven bits: 130 becomes 2. The slot entries below are looked up by the
    // unmasked number.
    number = teamNumber & 0x7f;
    state = 1;
    teamType = type;
    if (type >= 0 && type < kTeamTypeCount) iconSymbol = kTeamTypes[static_cast<std::size_t>(type)].symbol;
    routeJob.status = 0;
    suppressionWindow.entries.clear();
    suppressionWindow.lengthMs = SuppressionWindow::kNewLengthMs;
    suppressionWindow.lastTime = 0;
    StartTimers();

    // The factor is only tested for zero here: zero gives an inactive team without men.
    if (sizeFactor == 0.0f) {
        active = false;
        SetActive(false);
        return;
    }
    if (type < 0 || type >= kTeamTypeCount) return;
    for (std::int32_t slot = 0; slot < kTeamTypeSlots; ++slot) {
        const std::int32_t kind = kTeamTypes[static_cast<std::size_t>(type)].soldierKinds[slot];
        // The first zero ends the type's list; slots after it are not looked at.
        if (kind == 0) break;
        // A campaign's entry may leave the slot empty.
        SoldierSlotOverride* entry = params.SlotEntry(teamNumber, slot);
        Soldier* soldier = Soldier::Create(kind, slot, params.soldiers, entry);
        // A slot without a soldier does not end the loop, and later men keep their own slot
        // numbers.
        if (soldier == nullptr) continue;
        soldier->JoinTeam(this, false);
    }
    // Campaign equipment for the members' weapons joins with the campaigns.
    for (const Soldier* member : members) {
        // Needs the members to have joined already. The first one whose ready weapon is
        // crew-served decides the mount.
        const Weapon* weapon = member->ReadyWeapon();
        if (weapon != nullptr && weapon->IsCrewServed()) {
            crewedMount = weapon->GetMount();
            break;
        }
    }
}

std::int32_t Team::RejoinPeriodMs() {
    BattleHost* host = GetBattleHost();
    // Without a host the team counts as playing in real time and gets the 16000 ms period.
    const std::int32_t mode = host != nullptr ? host->PlayMode() : PhasePlayMode::kRealTime;
    return mode == PhasePlayMode::kRealTime || mode == PhasePlayMode::kNetwork ? 16000 : 12000;
}

void Team::StartTimers() {
    SetActive(active);
    StartTimerPhases();
    StartSnapshotTimer();
}

void Team::StartTimerPhases() {
    contactTimer.StartRandomPhase(kContactMs);
    contactShareTimer.StartRandomPhase(kContactShareMs);
    targetTimer.StartRandomPhase(kTargetMs);
    moraleTimer.StartRandomPhase(kMoraleMs);
    suppressionTimer.StartRandomPhase(kSuppressionMs);
    suppressionEventTimer.StartRandomPhase(kSuppressionEventMs);
    rejoinTimer.StartRandomPhase(RejoinPeriodMs());
}
