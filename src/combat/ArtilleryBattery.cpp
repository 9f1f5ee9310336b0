#include "combat/ArtilleryBattery.h"

#include <memory>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "platform/MemoryStream.h"
#include "turns/EventPosting.h"

ArtilleryBattery::ArtilleryBattery() {
    if (gBattle != nullptr) gBattle->AddArtilleryBattery(this);
}

void ArtilleryBattery::PostState() const {
    if (!Battle::RecordsEvents()) return;
    auto state = std::make_unique<MemoryStream>(kStateBytes);
    WriteStateMessage(*state);
    state->CutAndRewind();
    PostBatteryStateEvent(Id(), GameTimeNow(), std::move(state));
}
