#include "battle/BattleSection.h"

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "platform/Stream.h"

void WriteBattleSection(const Battle& battle, Stream& stream) { stream.WriteI32(battle.Phase()); }

bool ReadBattleSection(Battle& battle, Stream& stream) {
    std::int32_t phase = 0;
    if (!stream.ReadI32(phase)) return false;
    if (phase < 0 || phase >= kBattlePhaseCount) return false;
    battle.EnterPhase(phase);
    battle.SetWorldMode(kBattlePhases[phase].worldMode);
    return true;
}

bool ReadScenarioObjects(Battle&, Stream&, std::int32_t, std::int32_t, bool) { return true; }

bool ReadScenarioPlans(Battle&, Stream&) { return true; }
