// Reinforcement groups: their objects wait off the map in the battle's
// waiting lists until the group's arrival time, then join play together; the
// local player hears of his own side's arrivals in one message.
#include <cstdint>
#include <string>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/SupportAsset.h"
#include "hud/GameView.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponMount.h"

namespace {

// Outside real time and network play a group comes this much before its
// time, so that one due within a minute of turn play arrives at the start of
// the minute that holds it.
constexpr std::int64_t kTurnPlayLeadMs = 50000;

const std::string& ReinforcementText(int line) {
    static const std::string kNone;
    return gEnvironment != nullptr ? gEnvironment->Strings().Lookup("reinforcements", line) : kNone;
}

// Force elements and support assets keep side and group in their identity;
// soldiers and mounts in fields of their own.
template <class Object>
bool InGroup(const Object& object, const ReinforcementEntry& entry) {
    if constexpr (requires { object.identity; }) {
        return object.identity.side == entry.side && object.identity.reinforcementGroup == entry.group;
    } else {
        return object.side == entry.side && object.reinforcementGroup == entry.group;
    }
}

template <class Object>
void ClearGroup(Object& object) {
    if constexpr (requires { object.identity; }) {
        object.identity.reinforcementGroup = 0;
    } else {
        object.reinforcementGroup = 0;
    }
}

// Takes every object of the entry's group out of the waiting list, in list
// order, and hands it with its deleter to arrive (which sets its group to 0).
template <class Listed, class Object, class Arrive>
void TakeArrivals(BattleList<Listed>& waiting, const ReinforcementEntry& entry, Arrive arrive) {
    for (Listed* listed : waiting.Snapshot()) {
        Object* object = dynamic_cast<Object*>(listed);
        if (object == nullptr || !InGroup(*object, entry)) continue;
        ClearGroup(*object);
        waiting.Remove(listed);
        arrive(object, waiting.GetDeleter());
    }
}

}  // namespace

void Battle::CheckReinforcements() {
    BattleHost* host = GetBattleHost();
    const std::int32_t mode = host != nullptr ? host->PlayMode() : PhasePlayMode::kHotSeat;
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    const bool realTimeOrNetwork = mode == PhasePlayMode::kRealTime || mode == PhasePlayMode::kNetwork;
    const std::int64_t lead = realTimeOrNetwork ? 0 : kTurnPlayLeadMs;
    const std::int64_t now = GameTimeNow();

    std::string message;
    for (std::size_t i = 0; i < reinforcements.size();) {
        const ReinforcementEntry& entry = reinforcements[i];
        // Where the computer plays neither side, the other side's groups
        // arrive on its own machine.
        if (!realTimeOrNetwork && mode != PhasePlayMode::kTurns && entry.side != localSide) {
            ++i;
            continue;
        }
        if (now + lead < static_cast<std::int64_t>(entry.arrivalSeconds) * 1000) {
            ++i;
            continue;
        }
        const ReinforcementEntry due = entry;
        reinforcements.erase(reinforcements.begin() + static_cast<std::ptrdiff_t>(i));
        if (!BringInReinforcementGroup(due) || due.side != localSide) continue;
        message += message.empty() ? ReinforcementText(0) : std::string(",");
        message += ' ';
        message += due.name.empty() ? ReinforcementText(1) + std::to_string(due.group) : due.name;
    }
    if (!message.empty() && gameView != nullptr) gameView->ShowPlayerMessage(message);
}

bool Battle::BringInReinforcementGroup(const ReinforcementEntry& entry) {
    bool arrived = false;
    TakeArrivals<OrderTaker, Squad>(lists.waitingSquads, entry, [this](Squad* squad, auto deleter) {
        AssignUnitToAiGroup(squad);
        if (squad->active) {
            lists.squads.Append(squad);
            lists.activeOrderTakers.Append(squad, deleter);
        } else {
            lists.removedSquads.Append(squad);
            lists.removedOrderTakers.Append(squad, deleter);
        }
    });
    TakeArrivals<OrderTaker, Team>(lists.waitingTeams, entry, [this](Team* team, auto deleter) {
        AssignUnitToAiGroup(team);
        lists.teams.Append(team);
        lists.activeOrderTakers.Append(team, deleter);
    });
    TakeArrivals<OrderTaker, Soldier>(lists.waitingSoldiers, entry, [this, &arrived](Soldier* soldier, auto deleter) {
        lists.soldiers.Append(soldier);
        lists.activeOrderTakers.Append(soldier, deleter);
        arrived = true;
    });
    TakeArrivals<Vehicle, Vehicle>(lists.waitingVehicles, entry, [this, &arrived](Vehicle* vehicle, auto deleter) {
        lists.vehicles.Append(vehicle, deleter);
        arrived = true;
    });
    TakeArrivals<SupportAsset, SupportAsset>(lists.waitingBatteries, entry,
                                             [this, &arrived](SupportAsset* battery, auto deleter) {
                                                 lists.batteries.Append(battery, deleter);
                                                 arrived = true;
                                             });
    TakeArrivals<SupportAsset, SupportAsset>(lists.waitingAircraft, entry,
                                             [this, &arrived](SupportAsset* plane, auto deleter) {
                                                 lists.aircraft.Append(plane, deleter);
                                                 arrived = true;
                                             });
    TakeArrivals<WeaponMount, WeaponMount>(lists.waitingMounts, entry, [this](WeaponMount* mount, auto) {
        (mount->active ? lists.activeMounts : lists.inactiveMounts).Append(mount);
    });
    return arrived;
}
