#pragma once
// The battle's records in game files: the battle section of a saved game
// state, and the parts of a scenario state that the battle reads. So far the
// battle section holds the current phase (i32); the object lists, clocks and
// event log join with the battle and turns subsystems, as do the scenario
// objects and plans (read as empty records until then).
#include <cstdint>

class Battle;
class Stream;

void WriteBattleSection(const Battle& battle, Stream& stream);
// False for a section cut short or naming no row of the phase table; the
// battle then keeps its phase.
bool ReadBattleSection(Battle& battle, Stream& stream);

// The scenario's placed objects, shifted by (dx, dy).
bool ReadScenarioObjects(Battle& battle, Stream& stream, std::int32_t dx, std::int32_t dy, bool prepared);
// The scenario records after both force lists.
bool ReadScenarioPlans(Battle& battle, Stream& stream);
// The force lists themselves: unit/ForceNode.h.
