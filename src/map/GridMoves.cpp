/*
 * Expands five hand-written move families into the full move table at compile time, mirroring the
 * first member's crossed cells for the others. Each cell met on the way gets one position in a
 * shared list, so moves refer to cells by index and a search can cost each cell once. The static
 * assertions then check the result against the neighbourhood sizes, the runs and the reach
 * declared in the header.
 */
#include "map/GridMoves.h"

#include <cstdint>

namespace {

// One family of moves: its first member with the cells it crosses, and the
// targets of every member in order. The others cross the mirror images.
struct MoveFamily {
    std::int32_t members;
    GridOffset targets[8];
    std::int32_t directions[8];
    std::int32_t length;
    std::int32_t crossedCount;
    GridOffset crossed[GridMove::kMostCrossed];
};

// Family order is part of the contract: a neighbourhood takes the first 4, 8, 16 or 32 moves, so
// coarser directions come first. Lengths are about five times the straight distance, such as 27
// for (5, 2), whose distance is 5.39.
constexpr MoveFamily kFamilies[] = {
    {4, {{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {0, 8, 16, 24}, 5, 0, {}},
    {4, {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}, {4, 12, 20, 28}, 7, 2, {{1, 0}, {0, 1}}},
    {8,
     {{5, 2}, {2, 5}, {-2, 5}, {-5, 2}, {-5, -2}, {-2, -5}, {2, -5}, {5, -2}},
     {2, 6, 10, 14, 18, 22, 26, 30},
     27,
     8,
     {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {4, 1}, {4, 2}}},
    {8,
     {{5, 1}, {1, 5}, {-1, 5}, {-5, 1}, {-5, -1}, {-1, -5}, {1, -5}, {5, -1}},
     {1, 7, 9, 15, 17, 23, 25, 31},
     25,
     8,
     {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0}, {4, 1}}},
    {8,
     {{3, 2}, {2, 3}, {-2, 3}, {-3, 2}, {-3, -2}, {-2, -3}, {2, -3}, {3, -2}},
     {3, 5, 11, 13, 19, 21, 27, 29},
     18,
     4,
     {{1, 0}, {1, 1}, {2, 1}, {2, 2}}},
};

constexpr std::int32_t Magnitude(std::int32_t v) { return v < 0 ? -v : v; }

struct Tables {
    GridMove moves[kGridMoveCount] = {};
    GridOffset cells[kMostGridCells] = {};
    // Cells reached or crossed by the first 4, 8, 16 and 32 moves.
    std::int32_t cellsAfter[kGridNeighbourhoodKinds] = {};
};

// The position of the offset in the cell list, appended when new.
constexpr std::int32_t CellIndex(Tables& t, std::int32_t& count, GridOffset o) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (t.cells[i].dx == o.dx && t.cells[i].dy == o.dy) return i;
    }
    // More than kMostGridCells distinct cells would write past the array, which constant
    // evaluation rejects, so the build stops.
    t.cells[count] = o;
    return count++;
}

constexpr Tables BuildTables() {
    Tables t;
    std::int32_t moveCount = 0;
    std::int32_t cellCount = 0;
    for (const MoveFamily& family : kFamilies) {
        const GridOffset first = family.targets[0];
        for (std::int32_t m = 0; m < family.members; ++m) {
            const GridOffset target = family.targets[m];
            // The member is the first one mirrored on the axes (and with x and
            // y swapped when its longer side lies on y).
            const bool swapped = Magnitude(target.dx) != Magnitude(first.dx);
            // A zero component counts as positive; this matters only to the straight moves, which
            // cross nothing.
            const std::int32_t sx = target.dx < 0 ? -1 : 1;
            const std::int32_t sy = target.dy < 0 ? -1 : 1;
            GridMove& move = t.moves[moveCount++];
            move.target = target;
            move.direction = family.directions[m];
            move.length = family.length;
            move.crossedCount = family.crossedCount;
            // The target is listed before the crossed cells. The diagonals cross only cells that
            // the straight moves already listed, so eight moves need just eight cells.
            move.targetCell = CellIndex(t, cellCount, target);
            for (std::int32_t c = 0; c < family.crossedCount; ++c) {
                const GridOffset base = family.crossed[c];
                // Each sign belongs to the final axis, so it is applied after the swap. For target
                // (-2, 5) the crossed cell (3, 1) becomes (-1, 3).
                const GridOffset mirrored = swapped ? GridOffset{base.dy * sx, base.dx * sy}
                                                    : GridOffset{base.dx * sx, base.dy * sy};
                move.crossed[c] = mirrored;
                move.crossedCells[c] = CellIndex(t, cellCount, mirrored);
            }
            // Taken after the move's crossed cells are in, so the count covers everything that
            // this prefix of moves needs.
            if (moveCount == 4 || moveCount == 8 || moveCount == 16 || moveCount == 32) {
                t.cellsAfter[moveCount == 4 ? 0 : moveCount == 8 ? 1 : moveCount == 16 ? 2 : 3] = cellCount;
            }
        }
    }
    return t;
}

constexpr Tables kTables = BuildTables();

constexpr GridNeighbourhood kKinds[kGridNeighbourhoodKinds] = {{4, 4}, {8, 8}, {60, 16}, {80, 32}};
// The (5, 2) family adds 52 new cells to the first 8, making 60; the last two families add 20
// more, making 80.
static_assert(kTables.cellsAfter[0] == kKinds[0].cells && kTables.cellsAfter[1] == kKinds[1].cells &&
                  kTables.cellsAfter[2] == kKinds[2].cells && kTables.cellsAfter[3] == kKinds[3].cells,
              "each neighbourhood costs exactly the cells its moves reach or cross");

constexpr bool WithinReach(const Tables& t) {
    for (const GridOffset& o : t.cells) {
        if (Magnitude(o.dx) > kGridReach || Magnitude(o.dy) > kGridReach) return false;
    }
    return true;
}
// The step model picks the number of crossed cells to test from the run, not from the move. A run
// that disagreed with its moves would let a route pass an impassable cell or read unused entries.
// Requiring each run to start where the last ended rules out gaps and overlaps.
constexpr bool RunsMatch(const Tables& t) {
    std::int32_t next = 0;
    for (const GridMoveRun& run : kGridMoveRuns) {
        if (run.first != next) return false;
        for (std::int32_t m = run.first; m < run.end; ++m) {
            if (t.moves[m].crossedCount != run.crossedCount) return false;
        }
        next = run.end;
    }
    return next == kGridMoveCount;
}
static_assert(RunsMatch(kTables), "kGridMoveRuns covers the moves in order with their crossed counts");
static_assert(WithinReach(kTables), "every cell a move reaches or crosses lies within kGridReach");

}  // namespace

// The tables themselves are local to this file; references to whole arrays export them without a
// copy and keep their sizes in the type.
const GridMove (&kGridMoves)[kGridMoveCount] = kTables.moves;
const GridNeighbourhood (&kGridNeighbourhoods)[kGridNeighbourhoodKinds] = kKinds;
const GridOffset (&kGridNeighbourhoodCells)[kMostGridCells] = kTables.cells;

