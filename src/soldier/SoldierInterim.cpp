// What the soldier's actions call of behaviour that is not here yet: each
// body changes nothing and answers the neutral value, so that an action
// that reaches one simply waits or goes on as the table says (the list is
// in soldier/Soldier.h).
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "vehicle/Vehicle.h"

// Of the idle behaviour only this: a rider whose vehicle holds no position
// for him gets off where he is, another rider sits in his position; a man
// whose unit is split over vehicles boards its assigned one; then his
// pending follow-up runs, else he starts the order waiting for him, else
// thinks of fire (soldier/SoldierIdleThink.cpp); still idle, on his posture
// check he may take the initiative (soldier/SoldierInitiative.cpp). The
// posture he would choose on that check waits for the idle behaviour.
void Soldier::UpdateIdle() {
    if (vehicle != nullptr) {
        if (vehicle->FindPositionOf(this) == nullptr) {
            LeaveVehicleInPlace();
        } else {
            SetAction(51);
        }
        return;
    }
    Unit* commander = CommandingUnit();
    if (team != nullptr && team->GetAssignedVehicle(true, nullptr) && followUp == 0 && commander != nullptr &&
        commander->WaypointCount() == 0) {
        bool split = false;
        commander->GetVehicleOf(&split);
        if (split) {
            BoardAssignedVehicle();
            return;
        }
    }
    if (!RunFollowUp() && !StartPendingOrder()) IdleThink();
    if (state != kIdleAction) return;
    if (postureCheckTimer.IsDue() && !IdleInitiative()) postureCheckTimer.Restart(false);
}
bool Soldier::RollCower() { return false; }
void Soldier::StartCowerTimer() {}
void Soldier::MoveToTeamLocation() {}
bool Soldier::IsGuidingMissile() { return false; }
void Soldier::TreatPatient(Soldier& /*patient*/) {}
bool Soldier::CrewPositionRecord(bool* /*loader*/, float* /*sideOffset*/) { return false; }
bool Soldier::IsMountBusy() { return false; }
bool Soldier::RoofAllowsStanding(const Building& /*building*/) { return true; }
