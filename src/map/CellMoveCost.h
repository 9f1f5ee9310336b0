#pragma once
// What entering one map cell costs a movement class, as the units and the
// location links weigh it: the terrain type's step cost plus the cover
// class's, where a prohibitive or impassable part wins over the sum.
#include <cstdint>

struct MapCell;

// kImpassableCost (9999999) when either part is impassable, or the cell names
// a terrain row or cover class that does not exist (cells come from game
// files); else kProhibitiveCost (9999) when either part is prohibitive; else
// the sum. The movement class is 0 on foot, 1 and 2 vehicles; any other
// class is impassable. Needs the terrain move costs of start-up.
std::int32_t TileMoveCost(const MapCell& cell, std::int32_t movementClass);
