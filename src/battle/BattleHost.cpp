#include "battle/BattleHost.h"

namespace {
BattleHost* gHost = nullptr;
}

BattleHost* GetBattleHost() { return gHost; }
void SetBattleHost(BattleHost* host) { gHost = host; }
