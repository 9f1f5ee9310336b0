#pragma once
// The parts of a scenario state that the battle reads (read as empty records
// until their records join). The battle section of saved games:
// ai/BattleSection.h.
#include <cstdint>

class Battle;
class Stream;

// The scenario's placed objects, shifted by (dx, dy).
bool ReadScenarioObjects(Battle& battle, Stream& stream, std::int32_t dx, std::int32_t dy, bool prepared);
// The scenario records after both force lists.
bool ReadScenarioPlans(Battle& battle, Stream& stream);
// The force lists themselves: unit/ForceNode.h.
