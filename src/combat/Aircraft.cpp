#include "combat/Aircraft.h"

#include "battle/Battle.h"

Aircraft::Aircraft() {
    if (gBattle != nullptr) gBattle->AddAircraft(this);
}
