// The per-cell values derived from the terrain once the cells have their
// types: the obstacle distance (how near the next cell lies that a vehicle
// cannot enter) and the edge codes (what a sight line crossing a side of the
// cell meets: crops, hedges, crests and steps of the ground), and the marks
// a flavor object leaves on the cells it covers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "map/BattleMap.h"
#include "map/ConcealmentClasses.h"
#include "map/CoverClasses.h"
#include "map/DirectionOctants.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "map/MapBuildWorkers.h"
#include "map/PricedLinks.h"
#include "map/TerrainTypes.h"

namespace {

constexpr std::int32_t kObstacleReach = 7;  // cells; distances 1 to 7
constexpr std::int32_t kFlavorDistanceExtra = 3;
constexpr std::int32_t kBlockingCoverKind = 2;
constexpr std::int32_t kStepCode = 10;      // a step or crest below the eye of a prone man
constexpr std::int32_t kHighStepCode = 11;  // one that hides him
constexpr std::int32_t kRunCode = 12;       // the ground just beyond either
// MarkEdgeRun starts one cell from the crest and reaches two cells further, so a margin of 3 keeps
// the whole run on the map.
constexpr std::int32_t kCrestMargin = 3;
// The eye height of the lowest posture x 0.7.
constexpr float kHighStep = 0.7f * kEyeHeights[0];

const TerrainTypeRow& RowOf(std::int32_t type) { return kTerrainTypes[IsTerrainType(type) ? type : 0]; }

// The rounded distance of an offset.
std::int32_t RoundedDistance(std::int32_t dx, std::int32_t dy) {
    return static_cast<std::int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy)) + 0.5f);
}

// RoundedDistance of the offsets within the obstacle reach, [dy + 7][dx + 7].
struct ReachDistances {
    std::int32_t at[2 * kObstacleReach + 1][2 * kObstacleReach + 1];
};
const ReachDistances& ReachDistanceTable() {
    // The language builds a function's static once even when several threads arrive together, so
    // the threads of ComputeObstacleDistances can share this table without a lock.
    static const ReachDistances table = [] {
        ReachDistances t{};
        for (std::int32_t dy = -kObstacleReach; dy <= kObstacleReach; ++dy) {
            for (std::int32_t dx = -kObstacleReach; dx <= kObstacleReach; ++dx) {
                t.at[dy + kObstacleReach][dx + kObstacleReach] = RoundedDistance(dx, dy);
            }
        }
        return t;
    }();
    return table;
}

// Cells from which obstacle distances are worked on the machine's cores.
constexpr std::size_t kThreadedObstacleCells = 65536;

}  // namespace

// A value that is no concealment class has strength 0, so an edge without a code gives way to a
// code of positive strength.
float BattleMap::EdgeCodeStrength(std::int32_t code) {
    if (!IsConcealmentClass(code)) return 0.0f;
    const ConcealmentClassRow& row = kConcealmentClasses[code];
    return std::max(row.general, row.perUnitClass[2]);
}

// One vehicle class that cannot enter is enough; classes that are not vehicles have no say.
// Positions off the map are no source, so the map's border does not count as an obstacle.
bool BattleMap::IsObstacleSource(std::int32_t x, std::int32_t y) const {
    const MapCell* cell = CellAt(x, y);
    if (cell == nullptr) return false;
    const TerrainTypeRow& row = RowOf(cell->terrain);
    for (std::int32_t k = 0; k < kMovementClassCount; ++k) {
        if (kMovementClasses[k].vehicle != 0 && row.moveCosts[k] >= kProhibitiveCost) return true;
    }
    return false;
}

void BattleMap::ComputeObstacleDistances() {
    const std::int32_t w = cellGrid.width;
    const std::int32_t h = cellGrid.height;
    if (w <= 0 || h <= 0) return;
    const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::int32_t threads = cells >= kThreadedObstacleCells ? LinkPricingThreads() : 1;
    // Bytes are used because the bits of a vector<bool> share storage, and threads writing
    // neighbouring cells would then disturb each other. The table must be complete before the
    // second stage, which reads rows outside its own range.
    std::vector<std::uint8_t> sources(cells, 0);
    ForEachRange(static_cast<std::size_t>(h), threads, [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y) {
            for (std::int32_t x = 0; x < w; ++x) {
                sources[y * w + x] = IsObstacleSource(x, static_cast<std::int32_t>(y)) ? 1 : 0;
            }
        }
    });
    // A cell ends with the least value any source within reach gives it (or
    // the one it had before), whatever order the sources come in, so each
    // thread lowers the cells of its own rows alone, from every source up to
    // the reach beyond them: the distances are those of one thread, which
    // takes the sources last row and column first.
    ForEachRange(static_cast<std::size_t>(h), threads, [&](std::size_t begin, std::size_t end) {
        const auto rowBegin = static_cast<std::int32_t>(begin);
        const auto rowEnd = static_cast<std::int32_t>(end);
        // A thread with rows 100 to 199 reads the sources of rows 93 to 206, since a source seven
        // rows away can still lower one of its cells.
        for (std::int32_t y = std::min(h - 1, rowEnd - 1 + kObstacleReach); y >= std::max(0, rowBegin - kObstacleReach);
             --y) {
            for (std::int32_t x = w - 1; x >= 0; --x) {
                if (sources[static_cast<std::size_t>(y) * w + x] != 0) MarkObstacleDistanceRows(x, y, true, rowBegin, rowEnd);
            }
        }
    });
}

void BattleMap::MarkObstacleDistance(std::int32_t x, std::int32_t y, bool blocking) {
    MarkObstacleDistanceRows(x, y, blocking, y - kObstacleReach, y + kObstacleReach + 1);
}

// Lowers the distances around one source, but only in rows from rowBegin up to, not including,
// rowEnd. With rowBegin at 100 and a source in row 95, dy runs from 5 to 7 and touches rows 100 to
// 102. If the ranges do not meet, the loop does nothing.
void BattleMap::MarkObstacleDistanceRows(std::int32_t x, std::int32_t y, bool blocking, std::int32_t rowBegin,
                                         std::int32_t rowEnd) {
    const ReachDistances& distances = ReachDistanceTable();
    const std::int32_t dyFirst = std::max(-kObstacleReach, rowBegin - y);
    const std::int32_t dyLast = std::min(kObstacleReach, rowEnd - 1 - y);
    for (std::int32_t dy = dyFirst; dy <= dyLast; ++dy) {
        for (std::int32_t dx = -kObstacleReach; dx <= kObstacleReach; ++dx) {
            MapCell* cell = CellAt(x + dx, y + dy);
            if (cell == nullptr) continue;
            const std::int32_t d = distances.at[dy + kObstacleReach][dx + kObstacleReach];
            // A blocking cell gives itself 1 and not 0, because 0 stands for no obstacle within
            // reach. A flavor object that does not block counts as three cells farther off: 3 on
            // its own cell, 7 at a distance of four, and nothing from five on.
            const std::int32_t v = blocking ? std::max(d, 1) : d + kFlavorDistanceExtra;
            if (v > kObstacleReach) continue;
            const std::int32_t old = cell->ObstacleDistance();
            if (old == 0 || old > v) cell->SetObstacleDistance(v);
        }
    }
}

// Unlike the marking above, this replaces the distances, so they can also rise again after an
// obstacle has gone. The rectangle may be given with its corners in either order and is widened by
// the reach, as cells that far out may depend on what changed. Only terrain is searched, so values
// left by MarkFlavorCells are replaced too.
void BattleMap::RecomputeObstacleDistances(std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1) {
    const std::int32_t ax = std::max(std::min(x0, x1) - kObstacleReach, 0);
    const std::int32_t bx = std::min(std::max(x0, x1) + kObstacleReach, cellGrid.width - 1);
    const std::int32_t ay = std::max(std::min(y0, y1) - kObstacleReach, 0);
    const std::int32_t by = std::min(std::max(y0, y1) + kObstacleReach, cellGrid.height - 1);
    for (std::int32_t y = ay; y <= by; ++y) {
        for (std::int32_t x = ax; x <= bx; ++x) {
            std::int32_t best = 0;
            for (std::int32_t dy = -kObstacleReach; dy <= kObstacleReach; ++dy) {
                for (std::int32_t dx = -kObstacleReach; dx <= kObstacleReach; ++dx) {
                    if (!IsObstacleSource(x + dx, y + dy)) continue;
                    const std::int32_t v = std::max(RoundedDistance(dx, dy), 1);
                    if (v <= kObstacleReach && (best == 0 || v < best)) best = v;
                }
            }
            CellAt(x, y)->SetObstacleDistance(best);
        }
    }
}

void BattleMap::SetEdgeCodeIfStronger(std::int32_t x, std::int32_t y, std::int32_t octant, std::int32_t code) {
    const MapCell* cell = CellAt(x, y);
    if (cell == nullptr || RowOf(cell->terrain).openGround == 0 || !IsConcealmentClass(code)) return;
    // The new code counts with its general value, the present one with the greater of its two
    // values, and a tie keeps the present code.
    if (kConcealmentClasses[code].general > EdgeCodeStrength(EdgeCode(x, y, octant))) SetEdgeCode(x, y, octant, code);
}

// Puts the code on the first cell and kRunCode on the two beyond it, all at the same octant. From
// (10, 10) with dx = 1 and dy = 0 that is cells 10, 11 and 12 of the row.
void BattleMap::MarkEdgeRun(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, std::int32_t code,
                            std::int32_t octant) {
    SetEdgeCodeIfStronger(x, y, octant, code);
    SetEdgeCodeIfStronger(x + dx, y + dy, octant, kRunCode);
    SetEdgeCodeIfStronger(x + 2 * dx, y + 2 * dy, octant, kRunCode);
}

// Lays the code on open ground in a square around the source, leaving out the source itself. The
// strength comes from the caller and need not equal EdgeCodeStrength of the code: MarkFlavorCells
// passes the perUnitClass[2] value alone.
void BattleMap::SpreadEdgeCode(std::int32_t x, std::int32_t y, std::int32_t code, float strength) {
    if (!IsConcealmentClass(code)) return;
    const ConcealmentClassRow& row = kConcealmentClasses[code];
    const std::int32_t r = std::clamp(row.spreadRadius, 0, 3);
    // Of equal-strength replacements, only ones nearer than every earlier one.
    std::int32_t nearestEqual = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t cy = y - r; cy <= y + r; ++cy) {
        for (std::int32_t cx = x - r; cx <= x + r; ++cx) {
            if (cx == x && cy == y) continue;
            const MapCell* cell = CellAt(cx, cy);
            if (cell == nullptr || RowOf(cell->terrain).openGround == 0) continue;
            const std::int32_t ddx = cx - x;
            const std::int32_t ddy = cy - y;
            // A directional code goes only on the octant of the offset from the source to the
            // cell, any other on all eight. The offset is not zero here, as the source cell was
            // skipped.
            const std::int32_t first = row.directional != 0 ? OctantOfDelta(ddx, ddy) : 0;
            const std::int32_t last = row.directional != 0 ? first : 7;
            for (std::int32_t k = first; k <= last; ++k) {
                const float u = EdgeCodeStrength(EdgeCode(cx, cy, k));
                if (strength < u) continue;
                if (strength == u) {
                    const std::int32_t d2 = ddx * ddx + ddy * ddy;
                    // The limit is shared by the whole spread. With radius 1 and equal strengths
                    // everywhere, the corner (-1, -1) is replaced at squared distance 2, then (0,
                    // -1) at 1, after which (-1, 0), also at 1, is refused. Further octants of a
                    // cell just replaced are refused in the same way.
                    if (d2 >= nearestEqual) continue;
                    nearestEqual = d2;
                }
                SetEdgeCode(cx, cy, k, code);
            }
        }
    }
}

// Spreads the codes of the terrain first and then marks crests and steps, which go through
// SetEdgeCodeIfStronger and so replace a spread code only where they outdo it.
void BattleMap::BuildEdgeCodes() {
    const std::int32_t w = cellGrid.width;
    const std::int32_t h = cellGrid.height;
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t spread = RowOf(CellAt(x, y)->terrain).secondConcealment;
            if (!IsConcealmentClass(spread) || kConcealmentClasses[spread].spreadRadius <= 0) continue;
            const float s = EdgeCodeStrength(spread);
            if (s != 0.0f) SpreadEdgeCode(x, y, spread, s);
        }
    }
    for (std::int32_t y = kCrestMargin; y <= h - 1 - kCrestMargin; ++y) {
        for (std::int32_t x = kCrestMargin; x <= w - 1 - kCrestMargin; ++x) {
            const float h0 = Sample(x, y);
            for (std::int32_t k = 0; k < 4; ++k) {
                const std::int32_t dx = kOctantDirections[k].dx;
                const std::int32_t dy = kOctantDirections[k].dy;
                // Positive values mean that the ground falls away from the cell on that side.
                const float f = h0 - Sample(x + dx, y + dy);
                const float b = h0 - Sample(x - dx, y - dy);
                const bool crest = f > 0.04f && b > 0.04f;
                // One side must drop clearly while the other rises by no more than 0.04. A cell at
                // 1.00 with 0.90 ahead and 1.02 behind is a step; with 1.10 behind it is part of
                // an even slope and stays unmarked.
                const bool step = (f >= 0.07f && b >= -0.04f) || (b >= 0.07f && f >= -0.04f);
                if (!crest && !step) continue;
                // Both sides get a run, each with a code chosen by its own drop. Four octants
                // suffice because the second call covers the opposite direction.
                MarkEdgeRun(x + dx, y + dy, dx, dy, f >= kHighStep ? kHighStepCode : kStepCode, k);
                MarkEdgeRun(x - dx, y - dy, -dx, -dy, b >= kHighStep ? kHighStepCode : kStepCode, OppositeOctant(k));
            }
        }
    }
}

// The cover class is set on each covered cell that lies on the map, whether or not the object
// blocks. The distance marks only lower what is there, and ComputeObstacleDistances keeps them
// where they are the smaller.
void BattleMap::MarkFlavorCells(const std::vector<MapCellKey>& cells, std::int32_t coverClass, std::int32_t edgeCode) {
    const bool blocking = IsCoverClass(coverClass) && kCoverClasses[coverClass].blockingKind == kBlockingCoverKind;
    const bool spreads = IsConcealmentClass(edgeCode) && kConcealmentClasses[edgeCode].spreadRadius > 0 &&
                         kConcealmentClasses[edgeCode].perUnitClass[2] != 0.0f;
    for (const MapCellKey& key : cells) {
        MapCell* cell = CellAt(key.first, key.second);
        if (cell == nullptr) continue;
        cell->SetCoverClass(coverClass);
        MarkObstacleDistance(key.first, key.second, blocking);
        if (spreads) SpreadEdgeCode(key.first, key.second, edgeCode, kConcealmentClasses[edgeCode].perUnitClass[2]);
    }
}
