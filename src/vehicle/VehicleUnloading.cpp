// The vehicle's unload order and an occupant leaving his position: who gets
// out, who stays, and who commands the vehicle after him.
#include <algorithm>
#include <vector>

#include "battle/Battle.h"
#include "battle/OrderMessage.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Empties a vehicle's seats, either by an unload order or one man at a time. Unload collects the
// fit occupants who must go, then either starts a timed unloading through their teams in the
// battle stage or moves their units at once in the other stages. RemoveOccupant clears the man's
// seat and then lets HandOverCommandAfter choose a commander from those still seated. The seats,
// commandingUnit and loadState are the state these steps share.
constexpr std::int32_t kBattleStage = 0;
constexpr std::int32_t kPreviewStage = 2;
constexpr std::int32_t kEmplacement = 3;
// A vehicle out of action (status 2) or knocked out takes no new commander.
constexpr std::int32_t kOutOfAction = 2;
constexpr std::int32_t kKeptLoadState = 3;
constexpr std::int32_t kUnloadingState = 2;

// With no battle the stage counts as the battle stage, so Unload takes the team path and
// RemoveOccupant leaves the hatches alone.
std::int32_t Stage() { return gBattle != nullptr ? gBattle->PhaseStage() : kBattleStage; }

bool IsFit(const Soldier* soldier) { return soldier != nullptr && !soldier->casualty; }

void AddOnce(std::vector<Unit*>& units, Unit* unit) {
    if (unit != nullptr && std::find(units.begin(), units.end(), unit) == units.end()) units.push_back(unit);
}

}  // namespace

void Vehicle::Unload(bool all, std::vector<Unit*>* outUnits) {
    // Nothing returns after the send, so the order is also carried out here. The payload is the
    // vehicle's id followed by one byte for `all`.
    if (ForwardsOrdersToHost()) {
        MemoryStream payload(4);
        WriteOrderId(payload, Id());
        payload.WriteU8(all ? 1 : 0);
        ForwardOrder(kUnloadVehicleMessage, payload);
    }
    const std::int32_t stage = Stage();
    const bool keepCrew = HasDedicatedCrew() || (stage == kPreviewStage && MobilityStatus() != kEmplacement);
    std::vector<Soldier*> leaving;
    for (const VehiclePosition& seat : positions) {
        Soldier* soldier = seat.occupant;
        if (!IsFit(soldier)) continue;
        // Without a commanding unit nobody is held back. With a dedicated crew of 3 from that unit
        // and 6 fit passengers, 6 leave, or 9 when `all` is set.
        if (!all && keepCrew && commandingUnit != nullptr && commandingUnit->HasSoldier(soldier)) continue;
        leaving.push_back(soldier);
    }
    std::vector<Unit*> units;
    if (stage != kBattleStage) {
        // All units are gathered before the first one moves, and each moves once however many of
        // its men are aboard.
        for (const Soldier* soldier : leaving) AddOnce(units, soldier->CommandingUnit());
        for (Unit* unit : units) {
            // Until the units' instant moves rally them themselves.
            unit->Rally();
            unit->ExecuteMove(position, -1.0f, false);
        }
    } else {
        BeginUnloading();
        CancelRoute();
        std::vector<Team*> ordered;
        for (const Soldier* soldier : leaving) {
            Team* team = soldier->team;
            // One order per team; a man without a team gets none and adds no unit to the result.
            if (team == nullptr || std::find(ordered.begin(), ordered.end(), team) != ordered.end()) continue;
            ordered.push_back(team);
            team->BoardVehicle(this, false);
            // Reports the squad where there is one, so two teams of one squad give a single entry.
            AddOnce(units, team->squad != nullptr ? static_cast<Unit*>(team->squad) : team);
        }
    }
    // Adds to the caller's list without clearing it or doubling units already there.
    if (outUnits != nullptr) {
        for (Unit* unit : units) AddOnce(*outUnits, unit);
    }
}

void Vehicle::BeginUnloading() {
    threatMemory.clear();
    // A load state of 3 survives the order; any other becomes 2.
    if (loadState != kKeptLoadState) loadState = kUnloadingState;
}

void Vehicle::CancelRoute() {
    if (gBattle != nullptr) gBattle->jobScheduler.Remove(this);
    locationRoute.clear();
    routePoints.clear();
}

void Vehicle::RemoveOccupant(Soldier* soldier) {
    if (soldier == nullptr) return;
    bool held = false;
    for (VehiclePosition& seat : positions) {
        if (seat.occupant == soldier) {
            seat.Seat(nullptr, *this, 0);
            held = true;
        }
    }
    if (!held) return;
    // A fit man takes the shared weapons that are his along.
    if (IsFit(soldier)) BindSoldierWeapons(*soldier);
    // Must follow the emptying of the seat: a fit man still seated would count as a remaining
    // member of his unit and keep its command.
    HandOverCommandAfter(*soldier);
    const std::int32_t stage = Stage();
    if (stage != kBattleStage) SetHatches(false);
}

void Vehicle::HandOverCommandAfter(const Soldier& soldier) {
    if (commandingUnit == nullptr || !commandingUnit->HasSoldier(&soldier)) return;
    // The unit keeps command while another of its fit soldiers is seated.
    for (const VehiclePosition& seat : positions) {
        if (IsFit(seat.occupant) && commandingUnit->HasSoldier(seat.occupant)) return;
    }
    commandingUnit = nullptr;
    if (!HasDedicatedCrew() && status < kOutOfAction) {
        // The first suitable man in seat order decides the new commander.
        for (const VehiclePosition& seat : positions) {
            if (IsFit(seat.occupant) && !seat.occupant->IsRidingWithTeam()) {
                commandingUnit = seat.occupant->CommandingUnit();
                break;
            }
        }
    }
    // Posted even when no successor was found and the vehicle is left without a commander.
    PostVehicleCommandEvent(*this);
}
