#pragma once
// The battle's object lists in the battle section, in the section's order,
// the fix-up pass after reading them, and the per-side lists of the
// side-state message (message 7), each through its kind's records
// (turns/BattleRecords.h).
//
// Section order: armed IEDs, spent IEDs, formation nodes, squads (then the
// waiting squads, as one list), removed squads, teams (+ waiting), removed
// teams, soldiers (+ waiting), removed soldiers, buildings by index, vehicles
// (+ waiting), artillery batteries (+ waiting), aircraft (+ waiting),
// minefields, decorative props, rubble piles, smoke and dust effects, weapon
// objects, the count of empty map objects (version 48 on), projectiles and
// explosive charges (each read into a slot of its pool).
#include <cstdint>

#include "turns/BattleRecords.h"

class Battle;
class Stream;

// Writes the lists in the section's order.
void WriteBattleObjectLists(Battle& battle, Stream& stream);
// Reads them into a battle being read, as a file of fileVersion stores them.
// False when a list was refused; objects already made stay in the battle,
// which its reader then drops.
bool ReadBattleObjectLists(Battle& battle, Stream& stream, std::int32_t fileVersion);
// The fix-up pass: armed IEDs, spent IEDs, formation nodes, squads, removed
// squads, teams, removed teams, soldiers, removed soldiers, then every
// soldier's after-load refresh (soldiers, removed soldiers), vehicles,
// batteries, aircraft, weapon objects, projectiles, charges.
void FixUpBattleObjectLists(Battle& battle);
// The thirteen per-side lists of the side-state message: armed IEDs,
// formation nodes, squads, removed squads, teams, removed teams, soldiers,
// vehicles, batteries, aircraft, minefields, active and inactive weapon
// mounts.
void WriteSideStateLists(Battle& battle, std::int32_t side, Stream& stream);
