#include "unit/Team.h"

#include "battle/Battle.h"

void Team::SetActive(bool isActive) {
    Unit::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetTeamActive(isActive, this);
}

void Team::Deactivate() {
    squad = nullptr;
    SetActive(false);
}

bool Team::DissolveIfEmpty() {
    if (!active || !members.empty()) return false;
    squad = nullptr;
    active = false;
    SetActive(false);
    return true;
}
