// What the soldier's actions call of behaviour that is not here yet: each
// body changes nothing and answers the neutral value, so that an action
// that reaches one simply waits or goes on as the table says (the list is
// in soldier/Soldier.h).
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"

// Of the idle behaviour only this: an idle man starts the order waiting for
// him, else thinks of fire (soldier/SoldierIdleThink.cpp); still idle, on
// his posture check he may take the initiative (soldier/SoldierInitiative.cpp).
// The posture he would choose on that check waits for the idle behaviour.
void Soldier::UpdateIdle() {
    if (!StartPendingOrder()) IdleThink();
    if (state != kIdleAction) return;
    if (postureCheckTimer.IsDue() && !IdleInitiative()) postureCheckTimer.Restart(false);
}
bool Soldier::RollCower() { return false; }
void Soldier::StartCowerTimer() {}
void Soldier::MoveToTeamLocation() {}
bool Soldier::IsGuidingMissile() { return false; }
void Soldier::TreatPatient(Soldier& /*patient*/) {}
void Soldier::TurnTowardSeat() {}
void Soldier::BoardVehicle() {}
std::int32_t Soldier::SeatAction() { return state; }
void Soldier::UpdateSeatPose() {}
bool Soldier::CrewPositionRecord(bool* /*loader*/, float* /*sideOffset*/) { return false; }
bool Soldier::IsMountBusy() { return false; }
bool Soldier::RoofAllowsStanding(const Building& /*building*/) { return true; }
