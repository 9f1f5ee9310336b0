/*
 * Supplies the fixed penalty tables that the step model adds up, and derives a per-class step cost
 * from each terrain type's base cost. The derived table holds zeros until BuildTerrainMoveCosts
 * has run, so that must come before any search reads it.
 */
#include "map/GridCostTables.h"

#include <cstdint>

#include "map/ConcealmentClasses.h"
#include "map/TerrainTypes.h"

const std::int32_t kTurnCosts[2][17] = {
    {0, 10, 18, 24, 30, 36, 42, 46, 50, 56, 62, 66, 70, 72, 82, 86, 90},
    {0, 55, 115, 182, 266, 366, 484, 620, 780, 1000, 2000, 3000, 3200, 3400, 3600, 3800, 4000},
};

const std::int32_t kTurnRunPenalty[9] = {25, 18, 12, 9, 6, 4, 3, 2, 1};

// For distances of 3 and more the index is distance + 5 - clearance: clearance 4 at distance 5
// reads entry 6, a penalty of 10.
const std::int32_t kClearancePenalty[12] = {12000, 6000, 500, 200, 80, 25, 10, 4, 2, 1, 0, 0};

const MovementClass kMovementClasses[kMovementClassCount] = {
    {0, 0, 35, 2, 0},
    {1, 1, 28, 3, 5},
    {1, 1, 18, 3, 5},
};

std::int32_t kTerrainMoveCosts[kTerrainTypeCount][kMovementClassCount] = {};

namespace {

std::int32_t TerrainMoveCost(const TerrainTypeRow& type, const MovementClass& mover, std::int32_t k) {
    const std::int32_t base = type.moveCosts[k];
    // The two marker costs pass unscaled because callers compare against them exactly.
    if (base == kImpassableCost || base == kProhibitiveCost) return base;
    const double b = base;
    const double r = mover.referenceCost;
    std::int32_t v = base;
    if (base > 10) {
        // Dearer than normal going grows quickly up to 2.5 x the reference
        // cost, then the base cost stands; everything is then halved toward 10.
        if (b <= r) {
            v = std::int32_t(((b - 10.0) / (r - 10.0) * 0.1 + 1.0) * 10.0 + 0.5);
        } else if (b < 2.5 * r) {
            // Rises from 11 at the reference cost to the base itself at 2.5 times it. For
            // reference 28, base 40 gives 19, which the halving below turns into 14.
            v = std::int32_t(11.0 + (b - 11.0) * (b - r) / (2.5 * r - r) + 0.5);
        }
        v = std::int32_t((v - 10) * 0.5 + 10.0);
    }
    if (mover.vehicle == 0) {
        // On foot, concealing ground is cheap: soldiers prefer it.
        const double c = kConcealmentClasses[type.concealment].general;
        v = std::int32_t((1.0 - c) * 1.75 * v);
        // Full concealment would otherwise bring the cost down to 0.
        if (v < 10) v = 10;
    }
    return v;
}

}  // namespace

void BuildTerrainMoveCosts() {
    for (std::int32_t t = 0; t < kTerrainTypeCount; ++t) {
        for (std::int32_t k = 0; k < kMovementClassCount; ++k) {
            kTerrainMoveCosts[t][k] = TerrainMoveCost(kTerrainTypes[t], kMovementClasses[k], k);
        }
    }
}
