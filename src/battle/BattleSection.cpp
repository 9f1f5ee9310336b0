#include "battle/BattleSection.h"

#include "battle/Battle.h"
#include "platform/Stream.h"
#include "turns/BattlePhases.h"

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

void ReplaceSideForces(Battle&, std::int32_t, const ForceNodeList&) {}

void DeployPreparedForces(Battle&) {}
