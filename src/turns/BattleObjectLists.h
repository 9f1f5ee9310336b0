#pragma once
// The battle's object lists in the battle section, in the section's order,
// the fix-up pass after reading them, and the per-side lists of the
// side-state message (message 7), each through the hooks of its kind
// (turns/ObjectListRecords.h), which the kinds' own subsystems fill in.
//
// Section order: armed IEDs, spent IEDs, formation nodes, squads (then the
// waiting squads, as one list), removed squads, teams (+ waiting), removed
// teams, soldiers (+ waiting), removed soldiers, buildings by index, vehicles
// (+ waiting), artillery batteries (+ waiting), aircraft (+ waiting),
// minefields, decorative props, rubble piles, smoke and dust effects, weapon
// objects, the count of empty map objects (version 48 on), projectiles and
// explosive charges (each read into a slot of its pool).
#include <cstdint>

#include "turns/ObjectListRecords.h"

class Battle;
class Building;
class FlavorObject;
class ExplosiveCharge;
class FormationNode;
class Ied;
class Item;
class Minefield;
class Projectile;
class PuffSprite;
class RubblePile;
class Soldier;
class Squad;
class Stream;
class SupportAsset;
class Team;
class Vehicle;
class WeaponMount;

// One set of hooks per kind; a kind's subsystem sets its own when its
// records are built.
struct BattleRecordHooks {
    ObjectRecordHooks<Ied> ieds;
    ObjectRecordHooks<FormationNode> formationNodes;
    ObjectRecordHooks<Squad> squads;
    ObjectRecordHooks<Team> teams;
    ObjectRecordHooks<Soldier> soldiers;
    ObjectRecordHooks<Building> buildings;
    ObjectRecordHooks<Vehicle> vehicles;
    ObjectRecordHooks<SupportAsset> batteries;
    ObjectRecordHooks<SupportAsset> aircraft;
    ObjectRecordHooks<Minefield> minefields;
    // The decorative props and the rubble piles (the reader appends them,
    // with destroy as the lists' deleter).
    ObjectRecordHooks<FlavorObject> props;
    ObjectRecordHooks<RubblePile> rubble;
    ObjectRecordHooks<Item> items;
    ObjectRecordHooks<Projectile> projectiles;
    ObjectRecordHooks<ExplosiveCharge> charges;
    // Weapon mounts travel only in the side state and the snapshot.
    ObjectRecordHooks<WeaponMount> mounts;
    // The smoke and dust effects: the effect record (its type byte chooses
    // the class), in the battle section and the snapshot (the reader answers
    // a puff not yet in any list).
    ObjectRecordHooks<PuffSprite> smokeEffects;
};
// Buildings' hooks are set from the start (the map's own records); every
// other kind's by its subsystem.
extern BattleRecordHooks gBattleRecordHooks;
// Back to the hooks of the start (tests).
void ResetBattleRecordHooks();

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
