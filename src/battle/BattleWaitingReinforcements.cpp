// Taking the reinforcements that have not arrived out of play after a load.
#include "battle/Battle.h"
#include "battle/ReinforcementRecords.h"
#include "battle/SupportAsset.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

// The owning unit list holding the order-taker, and out of both.
BattleList<OrderTaker>::Deleter LeaveUnitLists(BattleLists& l, OrderTaker* unit) {
    // The deleter travels with the unit, so that the list it joins next can destroy it in the same
    // way. A unit found in neither list gets the active list's deleter.
    BattleList<OrderTaker>::Deleter deleter = l.activeOrderTakers.GetDeleter();
    // Contains has to be asked before the removal below, which would erase the answer.
    if (!l.activeOrderTakers.Remove(unit) && l.removedOrderTakers.Contains(unit)) {
        deleter = l.removedOrderTakers.GetDeleter();
    }
    l.removedOrderTakers.Remove(unit);
    return deleter;
}

}  // namespace

// Moves whatever carries a nonzero reinforcement group into the waiting lists; group 0 stays in
// play. Each loop walks a snapshot because its body shortens the list.
void Battle::SetAsideWaitingReinforcements() {
    BattleLists& l = lists;
    for (BattleList<Squad>* squads : {&l.squads, &l.removedSquads}) {
        for (Squad* squad : squads->Snapshot()) {
            if (squad->identity.reinforcementGroup == 0) continue;
            // The argument is evaluated before the call, so the squad is out of both order-taker
            // lists when the waiting list takes it.
            l.waitingSquads.Append(squad, LeaveUnitLists(l, squad));
            squads->Remove(squad);
        }
    }
    for (Team* team : l.teams.Snapshot()) {
        if (team->identity.reinforcementGroup == 0) continue;
        const BattleList<OrderTaker>::Deleter deleter = LeaveUnitLists(l, team);
        std::vector<Soldier*> soldiers;
        team->GetSoldiers(soldiers, true);
        // Soldiers follow their team's group; no group of their own is asked for.
        for (Soldier* soldier : soldiers) {
            // A casualty may stand in the removed lists: he leaves those too,
            // so that only the waiting list owns him.
            l.waitingSoldiers.Append(soldier, LeaveUnitLists(l, soldier));
            l.soldiers.Remove(soldier);
            l.removedSoldiers.Remove(soldier);
        }
        l.waitingTeams.Append(team, deleter);
        l.teams.Remove(team);
    }
    for (Vehicle* vehicle : l.vehicles.Snapshot()) {
        if (vehicle->identity.reinforcementGroup == 0) continue;
        l.waitingVehicles.Append(vehicle, l.vehicles.GetDeleter());
        l.vehicles.Remove(vehicle);
    }
    for (BattleList<WeaponMount>* mounts : {&l.activeMounts, &l.inactiveMounts}) {
        for (WeaponMount* mount : mounts->Snapshot()) {
            if (mount->reinforcementGroup == 0) continue;
            l.waitingMounts.AppendUnique(mount);
            // The mount leaves both lists at once, so one standing in both is not met again when
            // the second snapshot is taken.
            l.activeMounts.Remove(mount);
            l.inactiveMounts.Remove(mount);
        }
    }
    const std::pair<BattleList<SupportAsset>*, BattleList<SupportAsset>*> support[] = {
        {&l.batteries, &l.waitingBatteries}, {&l.aircraft, &l.waitingAircraft}};
    for (const auto& [from, to] : support) {
        for (SupportAsset* asset : from->Snapshot()) {
            if (asset->identity.reinforcementGroup == 0) continue;
            to->Append(asset, from->GetDeleter());
            from->Remove(asset);
        }
    }
}

// Reads into a local vector first, so a failed read leaves the reinforcements and lists as they
// were. The units must already be in their lists, since setting aside works from those.
bool Battle::ReadReinforcementsAndSetAside(Stream& stream) {
    std::vector<ReinforcementEntry> groups;
    if (!ReadReinforcementGroups(stream, groups)) return false;
    reinforcements = std::move(groups);
    SetAsideWaitingReinforcements();
    return true;
}
