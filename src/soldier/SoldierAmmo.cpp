// A soldier's unloaded rounds: what he picks up or is handed joins his
// ammunition stock, and the peer and the replay hear of it.
#include <memory>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "soldier/Soldier.h"
#include "turns/EventPosting.h"
#include "turns/GameEvent.h"
#include "vehicle/AmmoStock.h"
#include "vehicle/VehicleEvent.h"

void Soldier::AddAmmo(std::int32_t row, std::int32_t rounds) {
    if (rounds <= 0) return;
    if (ammoStock == nullptr) ammoStock = std::make_shared<AmmoStock>();
    ammoStock->Add(row, rounds);
    if (!PostingVehicleEvents()) return;
    BattleHost* host = GetBattleHost();
    if (host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork && side == host->LocalSide()) return;
    PostSoldierAmmoEvent(Id(), GameTimeNow());
}
