#include "battle/BattleHost.h"

#include "battle/BattlePhases.h"

namespace {
BattleHost* gHost = nullptr;
}

BattleHost* GetBattleHost() { return gHost; }

std::int32_t LocalPlayerSide() { return gHost != nullptr ? gHost->LocalSide() : 0; }
void SetBattleHost(BattleHost* host) { gHost = host; }

bool InNetworkPlay() { return gHost != nullptr && gHost->PlayMode() == PhasePlayMode::kNetwork; }
