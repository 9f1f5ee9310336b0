#include "combat/ArtilleryBattery.h"

#include "battle/Battle.h"

ArtilleryBattery::ArtilleryBattery() {
    if (gBattle != nullptr) gBattle->AddArtilleryBattery(this);
}
