#pragma once
// The data maker's first map ("maps\first map.map") for tests that stand on
// the made data folder (the Environment's base folder).
class Battle;
class BattleMap;
struct MapData;

// Reads it whole; false when the file is missing or refused.
bool ReadFirstMap(MapData& data);
// Builds it as the battle's map, as a battle being started does (the battle
// owns it); null when it cannot be read or does not become the battle's.
BattleMap* BuildFirstBattleMap(Battle& battle);
