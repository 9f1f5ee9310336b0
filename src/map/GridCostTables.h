#pragma once
// The cost tables of the grid route search: turns, the run before a turn,
// keeping clear of obstacles, the movement classes, and the per-class step
// cost of every terrain type (worked out once at start-up).
#include <cstdint>

#include "map/TerrainTypes.h"

constexpr std::int32_t kImpassableCost = 9999999;
// Passable, but only when nothing else is.
constexpr std::int32_t kProhibitiveCost = 9999;
constexpr std::int32_t kMovementClassCount = 3;

// By the heading change 0 to 16 in 32nds: row 0 on foot, row 1 vehicles.
extern const std::int32_t kTurnCosts[2][17];
// By the straight run before a turn, 0 to 8.
extern const std::int32_t kTurnRunPenalty[9];
// By obstacle distance against the mover's clearance (see GridStepModel).
extern const std::int32_t kClearancePenalty[12];

struct MovementClass {
    std::int32_t vehicle;         // 0 on foot
    std::int32_t turnCostRow;     // row of kTurnCosts
    std::int32_t referenceCost;   // the terrain cost that counts as normal going
    std::int32_t neighbourhood;   // the route wrapper's neighbourhood kind
    std::int32_t windowMargin;    // the route wrapper's window margin in cells
};
// 0 on foot, 1 and 2 vehicles.
extern const MovementClass kMovementClasses[kMovementClassCount];

// The step cost of a cell of each terrain type for each movement class:
// kImpassableCost, kProhibitiveCost, or at least 10 otherwise. Filled by
// BuildTerrainMoveCosts.
extern std::int32_t kTerrainMoveCosts[kTerrainTypeCount][kMovementClassCount];
// Once at start-up (BattleMap::PrepareStaticTables); running it again gives
// the same table.
void BuildTerrainMoveCosts();
