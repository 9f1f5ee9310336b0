#include "unit/Squad.h"

#include "battle/Battle.h"

void Squad::SetActive(bool isActive) {
    Unit::SetActive(isActive);
    if (gBattle != nullptr) gBattle->SetSquadActive(isActive, this);
}
