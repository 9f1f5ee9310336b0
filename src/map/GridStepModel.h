#pragma once
// The steps of the grid route search over the battle map's 1 m cells: what a
// cell costs a movement class (terrain, cover, clearance, other movers), and
// what a move costs (its dearest cell times its length, turns, the goal
// facing and noise).
#include <cstdint>
#include <vector>

#include "map/GridMoves.h"
#include "map/GridSearchParams.h"
#include "map/RouteStepModel.h"

struct MapCell;
class LocationGrid;

// The cells a grid search reads: width x height cells, index x + y x width,
// and the locations an impassable cell may take its passability from (may
// be null: no fallback).
struct GridSearchData {
    const MapCell* cells = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    const LocationGrid* locations = nullptr;
};

class GridStepModel final : public RouteStepModel {
public:
    // Searches `data` for `params` toward `goalKey`. The window is cut to
    // the cells that exist.
    void Set(const GridSearchData& data, const GridSearchParams& params, std::int32_t goalKey);

    int GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) override;
    std::int32_t Heuristic(std::int32_t key, std::int32_t goalKey) const override;
    // The cell costs found in a slice are kept for the rest of it (an
    // expansion reads up to 80 cells, most of them read by its neighbours
    // too); a new slice finds them again.
    void BeginSlice() override;
    // The window cut to the map: every step the model makes lands in it.
    RouteKeyWindow CellWindow() const override;
    // Whether slices keep their cell costs (true at start); tests turn it
    // off to compare with finding every cost afresh.
    static void KeepSliceCosts(bool on);
    // Windows of more cells than this (2^21 at start) keep their costs in
    // tiles held only where the search goes; tests lower it to search small
    // windows so.
    static void SetMostWholeWindowCells(std::int64_t cells);

    // What cell (x, y) costs the movement class: kImpassableCost outside the
    // window or where it cannot go.
    std::int32_t CellCost(std::int32_t x, std::int32_t y) const;

    const GridSearchParams& Params() const { return params_; }

private:
    // CellCost, kept for the slice.
    std::int32_t SliceCellCost(std::int32_t x, std::int32_t y);
    // Makes the kept costs of the tiles under entries (ax0 .. ax1, ay0 ..
    // ay1) the slice's.
    void KeepTiles(std::int32_t ax0, std::int32_t ay0, std::int32_t ax1, std::int32_t ay1);
    void FillTile(std::int32_t tx, std::int32_t ty);
    // The tile of window cell (wx, wy) of a window kept in held tiles,
    // filled for the slice when it is not.
    void FillHeldTile(std::size_t tile, std::int32_t tx, std::int32_t ty);
    // The candidate steps, the cost of the j-th cell of move m (its target
    // first, then the cells it crosses) read by `cellCost(m, j)`.
    template <class CellCostOf>
    int MakeSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps, const CellCostOf& cellCost);

    // The slice's costs of the window's cells and of a border of
    // kKeptBorder cells round it (outside the window, so impassable): entry
    // (x - x0_ + kKeptBorder) + (y - y0_ + kKeptBorder) x keptWidth_. The
    // border lets an expansion inside the window read every cell of its
    // neighbourhood at a fixed offset from its own entry, without testing
    // the window's edges. The entries are found a tile of 2^tileShift_
    // cells a side at a time (8 for the neighbourhoods of long moves, 4 for
    // those that reach only the next cells), and hold while their tile's
    // stamp is the slice's, so that an expansion tests a few tiles instead
    // of every cell.
    static constexpr std::int32_t kKeptBorder = kGridReach;
    std::int32_t tileShift_ = 3;
    // How far the neighbourhood's cells lie from the expanded one.
    std::int32_t reach_ = kGridReach;
    std::vector<std::int32_t> kept_;
    std::vector<std::uint32_t> tileStamps_;
    std::uint32_t sliceStamp_ = 1;
    std::int32_t keptWidth_ = 0;
    std::int32_t keptHeight_ = 0;
    std::int32_t tilesPerRow_ = 0;
    bool keepsCosts_ = false;
    // A window too large for a whole table keeps tiles of 8 x 8 window
    // cells (no border), each in a block of blocks_ once the search needs
    // it: tileBlocks_ holds a tile's block, -1 none yet in this search.
    bool heldTiles_ = false;
    std::vector<std::int32_t> tileBlocks_;
    std::vector<std::int32_t> blocks_;
    std::size_t blockCount_ = 0;
    // Of each move: the entry offsets of its target and crossed cells for
    // keptWidth_.
    struct MoveOffsets {
        std::int32_t cells[1 + GridMove::kMostCrossed];
    };
    MoveOffsets moveOffsets_[kGridMoveCount] = {};
    // The keptWidth_ and move count moveOffsets_ were worked out for.
    std::int32_t offsetsWidth_ = -1;
    std::int32_t offsetsMoves_ = 0;

    GridSearchData data_;
    GridSearchParams params_;
    std::int32_t goal_ = 0;
    // The window cut to the map.
    std::int32_t x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    std::int32_t movementClass_ = 0;
    std::int32_t neighbourhood_ = 1;
    std::int32_t clearance_ = 0;
    std::int32_t goalHeading_ = -1;
};
