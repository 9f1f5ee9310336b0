#include "soldier/Soldier.h"

#include "battle/Battle.h"

void Soldier::SetActive(bool isActive) {
    OrderTaker::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetSoldierActive(isActive, this);
}
