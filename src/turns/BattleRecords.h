#pragma once
// The records of every kind of object the battle's lists store: the saved
// records of the battle section and their fix-up, the per-side state records
// of the side-state message and the start-of-turn snapshot, and the state
// records that state events carry. Each kind's entry names its class's own
// readers and writers (turns/BattleRecords.cpp); the list code, the snapshot
// and the events reach them through CurrentBattleRecords().
#include "turns/ObjectListRecords.h"

class Building;
class ExplosiveCharge;
class FlavorObject;
class FormationNode;
class Ied;
class Item;
class Minefield;
class Projectile;
class PuffSprite;
class RubblePile;
class Soldier;
class Squad;
class SupportAsset;
class Team;
class Vehicle;
class WeaponMount;

struct BattleRecords {
    ObjectRecords<Ied> ieds;
    ObjectRecords<FormationNode> formationNodes;
    ObjectRecords<Squad> squads;
    ObjectRecords<Team> teams;
    ObjectRecords<Soldier> soldiers;
    ObjectRecords<Building> buildings;
    ObjectRecords<Vehicle> vehicles;
    ObjectRecords<SupportAsset> batteries;
    ObjectRecords<SupportAsset> aircraft;
    ObjectRecords<Minefield> minefields;
    // The decorative props and the rubble piles (the reader appends them,
    // with destroy as the lists' deleter).
    ObjectRecords<FlavorObject> props;
    ObjectRecords<RubblePile> rubble;
    ObjectRecords<Item> items;
    ObjectRecords<Projectile> projectiles;
    ObjectRecords<ExplosiveCharge> charges;
    // Weapon mounts travel only in the side state and the snapshot.
    ObjectRecords<WeaponMount> mounts;
    // The smoke and dust effects: the effect record (its type byte chooses
    // the class), in the battle section and the snapshot (the reader answers
    // a puff not yet in any list).
    ObjectRecords<PuffSprite> smokeEffects;
};

// The program's records of every kind.
const BattleRecords& ProgramBattleRecords();
// The records in use: the program's, unless a test has put doubles in their
// place.
const BattleRecords& CurrentBattleRecords();
// Records to use instead of the program's until called again with null. The
// one run-time choice of records there is: tests give the list code, the
// snapshot and the events small kinds of their own. The table must outlive
// its use.
void UseBattleRecordDoubles(const BattleRecords* doubles);
