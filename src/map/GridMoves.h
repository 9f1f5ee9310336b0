#pragma once
// The moves of the grid route search: 32 moves in four neighbourhoods of 4,
// 8, 16 and 32 directions. A neighbourhood uses the first moves of kGridMoves
// and costs the cells that they reach or cross. Long moves (lengths 18, 25
// and 27) cross the cells listed with them, and are only possible when every
// crossed cell is passable: no corner cutting.
#include <cstdint>

struct GridOffset {
    std::int32_t dx, dy;
};

struct GridMove {
    static constexpr std::int32_t kMostCrossed = 8;

    GridOffset target;
    // Direction in 32nds of a turn counter-clockwise from +x.
    std::int32_t direction;
    // Length factor: 5 straight, 7 diagonal, 18, 25 and 27 for the long moves.
    std::int32_t length;
    std::int32_t crossedCount;
    GridOffset crossed[kMostCrossed];
    // Positions of the target and the crossed cells in kGridNeighbourhoodCells.
    std::int32_t targetCell;
    std::int32_t crossedCells[kMostCrossed];
};

struct GridNeighbourhood {
    std::int32_t cells;  // the first entries of kGridNeighbourhoodCells
    std::int32_t moves;  // the first entries of kGridMoves
};

constexpr std::int32_t kGridMoveCount = 32;
constexpr std::int32_t kGridNeighbourhoodKinds = 4;
constexpr std::int32_t kMostGridCells = 80;
// No move reaches or crosses a cell farther than this on either axis.
constexpr std::int32_t kGridReach = 5;

// The runs of kGridMoves whose moves cross the same number of cells: the
// straight moves, the diagonals, the (5, 2) and (5, 1) moves, the (3, 2)
// ones.
struct GridMoveRun {
    std::int32_t first, end, crossedCount;
};
constexpr GridMoveRun kGridMoveRuns[] = {{0, 4, 0}, {4, 8, 2}, {8, 24, 8}, {24, 32, 4}};

// The tables are worked out at compile time from the first member of each
// family of moves and its crossed cells.
extern const GridMove (&kGridMoves)[kGridMoveCount];
// Kind 0 to 3: 4 cells and 4 moves, 8 and 8, 60 and 16, 80 and 32.
extern const GridNeighbourhood (&kGridNeighbourhoods)[kGridNeighbourhoodKinds];
// Every cell some move reaches or crosses, in the order the moves first
// reach them, so that each neighbourhood's cells come first.
extern const GridOffset (&kGridNeighbourhoodCells)[kMostGridCells];
