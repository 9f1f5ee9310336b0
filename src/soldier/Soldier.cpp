#include "soldier/Soldier.h"

#include "battle/Battle.h"

void Soldier::SetActive(bool isActive) {
    OrderTaker::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetSoldierActive(isActive, this);
}

// His state and position join with the soldier's records and motion.
void Soldier::RecordState() {}
void Soldier::MarkBuildingOccupancy() {}
void Soldier::FollowCarrier() {}
void Soldier::DigIn() {}
void Soldier::ReplayUpdate() {}
