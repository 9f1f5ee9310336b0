// The state events of the turn's start and end and of a loaded turn file.
// They name soldiers, units, vehicles and their weapons, projectiles,
// charges, minefields and rubble, so they live with the highest of them.
#include "turns/BattleTurnStates.h"

#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Minefield.h"
#include "combat/Projectile.h"
#include "combat/RubblePile.h"
#include "map/BattleMap.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

constexpr std::uint32_t kTurnMs = 60000;
// The state records that state events carry start in a stream this large.
constexpr std::uint32_t kStateStreamBytes = 512;

// The object's state record in a stream of its own, cut at its end and
// rewound; an empty stream while the kind has no state writer.
template <class T>
std::unique_ptr<MemoryStream> StateRecord(T& object, const ObjectRecords<T>& hooks) {
    auto stream = std::make_unique<MemoryStream>(kStateStreamBytes);
    if (hooks.writeState != nullptr) hooks.writeState(*stream, object);
    stream->CutAndRewind();
    return stream;
}

void PostWeapons(Soldier& soldier, std::uint32_t now) {
    std::int32_t ids[3];
    for (int i = 0; i < 3; ++i) ids[i] = soldier.weapons[i] != nullptr ? soldier.weapons[i]->Id() : 0;
    PostSoldierWeaponsEvent(soldier.Id(), now, ids);
}

void PostChangedParts(Unit& unit, std::uint32_t now) {
    for (std::int32_t kind = Unit::kFirstReplicatedPart; kind <= Unit::kLastReplicatedPart; ++kind) {
        if (unit.PartChangedSincePosted(kind)) unit.PostPart(kind, now);
    }
}

template <class T>
void NotePartsPosted(const BattleList<T>& list) {
    for (T* unit : list) unit->NoteAllPartsPosted();
}

}  // namespace

std::uint32_t TurnEndAfter(std::uint32_t start) { return start + kTurnMs - start % kTurnMs; }

namespace {

// A saved battle does not carry the teams' periodic timers (a team read from
// it starts them afresh): every team's start again from the generator as
// each turn begins, so that a battle saved and loaded computes the turn the
// one not saved computes. The order is the teams' own.
void RestartTeamTimers(BattleList<Team>& teams) {
    for (Team* team : teams) {
        team->contactTimer.StartRandomPhase(Team::kContactMs);
        team->contactShareTimer.StartRandomPhase(Team::kContactShareMs);
        team->targetTimer.StartRandomPhase(Team::kTargetMs);
        team->moraleTimer.StartRandomPhase(Team::kMoraleMs);
        team->suppressionTimer.StartRandomPhase(Team::kSuppressionMs);
        team->suppressionEventTimer.StartRandomPhase(Team::kSuppressionEventMs);
        team->rejoinTimer.StartRandomPhase(Team::RejoinPeriodMs());
    }
}

}  // namespace

void Battle::BeginTurn() {
    turnStart = GameTimeNow();
    turnEnd = TurnEndAfter(turnStart);
    RestartTeamTimers(lists.teams);
    replayCursor = 0;
    WriteSnapshot();
    MarkTurnStartInLog();
    // The snapshot holds every part of every unit: that is what the replay
    // knows of them until they post again.
    NotePartsPosted(lists.squads);
    NotePartsPosted(lists.removedSquads);
    NotePartsPosted(lists.teams);
    NotePartsPosted(lists.removedTeams);
    RecordInitialStates();
    if (map != nullptr) map->ClearTurnMarks();
}

void Battle::RecordInitialStates() {
    const std::uint32_t now = GameTimeNow();
    const bool recording = RecordsEvents();
    if (recording) {
        for (Projectile* projectile : projectiles) PostProjectileLaunchEvent(projectile->Id(), now);
        for (ExplosiveCharge* charge : charges) PostChargeAppearEvent(charge->Id(), now);
        for (Minefield* minefield : lists.minefields) PostMinefieldStateEvent(minefield->Id(), now);
        for (RubblePile* pile : lists.rubble) PostRubbleAddEvent(pile->Id(), now);
    }
    for (Vehicle* vehicle : lists.vehicles) {
        if (recording) PostVehicleAmmoEvent(vehicle->Id(), now);
        vehicle->RecordWeaponLoads();  // asks the gate itself
    }
    for (Soldier* soldier : lists.soldiers) {
        RecordSoldierItemStates(*soldier);
        if (recording) PostSoldierActionEvent(soldier->Id(), now, soldier->state);
    }
    for (Soldier* soldier : lists.removedSoldiers) RecordSoldierItemStates(*soldier);
}

void RecordSoldierItemStates(Soldier& soldier) {
    if (!Battle::RecordsEvents()) return;
    const std::uint32_t now = GameTimeNow();
    PostWeapons(soldier, now);
    PostSoldierAmmoEvent(soldier.Id(), now);
    for (int slot = 0; slot < 2; ++slot) {
        const Weapon* weapon = soldier.weapons[slot];
        if (weapon != nullptr && !weapon->destroyed) PostWeaponAmmoEvent(weapon->Id(), now);
    }
}

void RecordUnitStates(Battle& battle) {
    if (gEnvironment != nullptr) gEnvironment->SetGameTime(battle.turnEnd);
    if (!Battle::RecordsEvents()) return;
    const std::uint32_t now = GameTimeNow();
    BattleLists& lists = battle.lists;
    for (Soldier* soldier : lists.soldiers) {
        const std::int32_t id = soldier->Id();
        PostSoldierFigureEvent(id, now);
        PostSoldierActionEvent(id, now, soldier->state);
        PostSoldierExertionEvent(id, now);
        PostWeapons(*soldier, now);
        PostSoldierMoveEvent(id, now);
        RecordSoldierItemStates(*soldier);
    }
    for (Soldier* soldier : lists.removedSoldiers) {
        PostSoldierMoveEvent(soldier->Id(), now);
        RecordSoldierItemStates(*soldier);
    }
    for (Team* team : lists.teams) {
        PostTeamSightedEvent(team->Id(), now);
        PostTeamContactsEvent(team->Id(), now);
        PostTeamSuppressionEvent(team->Id(), now);
    }
    for (Team* team : lists.teams) PostChangedParts(*team, now);
    for (Squad* squad : lists.squads) PostChangedParts(*squad, now);
    for (Vehicle* vehicle : lists.vehicles) {
        PostVehicleDriveEvent(vehicle->Id(), now);
        PostVehicleSnapshotEvent(vehicle->Id(), now, StateRecord(*vehicle, CurrentBattleRecords().vehicles));
        vehicle->RecordWeaponLoads();
    }
    SortEventLog();
}

void Battle::RecordOpponentStates() {
    const std::uint32_t saved = GameTimeNow();
    // After everything logged; SetGameTime makes an empty log's 0 into 1 ms.
    if (gEnvironment != nullptr) gEnvironment->SetGameTime(LastEventTime());
    const std::uint32_t now = GameTimeNow();
    BattleHost* host = GetBattleHost();
    const std::int32_t local = host != nullptr ? host->LocalSide() : 0;
    const BattleRecords& h = CurrentBattleRecords();
    // Logged whatever the gate says: the rows that load a turn file do not
    // record, and these events carry the other player's orders.
    for (const BattleList<Squad>* list : {&lists.squads, &lists.removedSquads}) {
        for (Squad* squad : *list) {
            if (squad->identity.side != local) PostSquadStateEvent(squad->Id(), now, StateRecord(*squad, h.squads));
        }
    }
    for (Team* team : lists.teams) {
        if (team->identity.side != local) PostUnitStateEvent(team->Id(), now, StateRecord(*team, h.teams));
    }
    for (Soldier* soldier : lists.soldiers) {
        if (soldier->side != local) PostSoldierSnapshotEvent(soldier->Id(), now, StateRecord(*soldier, h.soldiers));
    }
    for (Vehicle* vehicle : lists.vehicles) {
        if (vehicle->identity.side != local) PostVehicleSnapshotEvent(vehicle->Id(), now, StateRecord(*vehicle, h.vehicles));
    }
    if (gEnvironment != nullptr) gEnvironment->SetGameTime(saved);
}
