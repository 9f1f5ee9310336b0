#include "unit/Team.h"

#include "battle/Battle.h"

void Team::SetActive(bool isActive) {
    Unit::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetTeamActive(isActive, this);
}
