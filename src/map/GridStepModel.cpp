#include "map/GridStepModel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "map/CoverClasses.h"
#include "map/GridCostTables.h"
#include "map/LocationGrid.h"
#include "map/MapCell.h"
#include "map/RouteNode.h"
#include "map/TerrainTypes.h"
#include "platform/Random.h"

namespace {

// A cell held by another mover: usable, at a price that keeps others away.
constexpr std::int32_t kOccupiedCost = 8999;
// The goal facing and the turns are priced in these units.
constexpr std::int32_t kGoalFacingFactor = 1050;
constexpr std::int32_t kTurnFactor = 75;
// kClearancePenalty is indexed e + 5 - clearance for obstacle distances 3 to
// 7; a clearance above 8 would index before the table.
constexpr std::int32_t kLargestClearance = 8;

// The estimate of the way to the goal is the cheapest way there over open
// ground of the least cell cost, in move lengths (times the weight): the moves
// of a neighbourhood span a convex figure of costs, and for a = |dx| >= b =
// |dy| the cost of (a, b) is the largest of the linear functions on its
// faces, here scaled by 60 to stay in whole numbers.
// - 4 and 8 moves: the octile distance 5a + 2b (exact for 8 moves, below the
//   true cost for 4).
// - 16 moves, (5, 2) at 27: 5a + b up to (5, 2), (13a + 8b) / 3 beyond it.
// - 32 moves, (5, 1) at 25, (5, 2) at 27 and (3, 2) at 18: 5a up to (5, 1),
//   (23a + 10b) / 5 to (5, 2), (18a + 9b) / 4 to (3, 2), 4a + 3b to (1, 1).
// The octile distance would price (5, 2) at 29 and (5, 1) at 27, above what
// the moves cost: the search would then expand nodes again and again and
// settle for dearer routes.
constexpr std::int64_t kEstimateScale = 60;

std::int64_t OpenGroundLengths60(std::int32_t neighbourhood, std::int64_t a, std::int64_t b) {
    switch (neighbourhood) {
        case 2:
            return std::max(300 * a + 60 * b, 260 * a + 160 * b);
        case 3:
            return std::max(std::max(300 * a, 276 * a + 120 * b), std::max(270 * a + 135 * b, 240 * a + 180 * b));
        default:
            return 300 * a + 120 * b;
    }
}

// A window of more cells than this keeps its costs in held tiles instead of
// a whole table of them (4 bytes a cell: at most 8 MB).
constexpr std::int64_t kMostKeptCells = std::int64_t(1) << 21;
std::int64_t gMostWholeWindowCells = kMostKeptCells;
constexpr std::int32_t kHeldTileShift = 3;
constexpr std::int32_t kHeldTileCells = 1 << (2 * kHeldTileShift);
bool gKeepSliceCosts = true;

// How far from the expanded cell the cells of neighbourhood `kind` lie.
std::int32_t NeighbourhoodReach(std::int32_t kind) {
    static const auto reaches = [] {
        std::array<std::int32_t, kGridNeighbourhoodKinds> r{};
        for (std::int32_t k = 0; k < kGridNeighbourhoodKinds; ++k) {
            for (std::int32_t c = 0; c < kGridNeighbourhoods[k].cells; ++c) {
                const GridOffset& o = kGridNeighbourhoodCells[c];
                r[std::size_t(k)] = std::max({r[std::size_t(k)], std::abs(o.dx), std::abs(o.dy)});
            }
        }
        return r;
    }();
    return reaches[std::size_t(kind)];
}

std::int32_t FoldedTurn(std::int32_t a, std::int32_t b) {
    const std::int32_t change = std::abs(a - b);
    return change > 16 ? 32 - change : change;
}

}  // namespace

void GridStepModel::Set(const GridSearchData& data, const GridSearchParams& params, std::int32_t goalKey) {
    data_ = data;
    params_ = params;
    goal_ = goalKey;
    const std::int32_t width = data.cells ? data.width : 0;
    const std::int32_t height = data.cells ? data.height : 0;
    x0_ = std::max(params.x0, 0);
    y0_ = std::max(params.y0, 0);
    x1_ = std::min(params.x1, width);
    y1_ = std::min(params.y1, height);
    movementClass_ = std::clamp(params.movementClass, 0, kMovementClassCount - 1);
    neighbourhood_ = std::clamp(params.neighbourhood, 0, kGridNeighbourhoodKinds - 1);
    clearance_ = std::min(params.clearance, kLargestClearance);
    goalHeading_ = params.goalHeading < 0 ? -1 : params.goalHeading & 31;
    const std::int32_t windowWidth = std::max(0, x1_ - x0_);
    const std::int32_t windowHeight = std::max(0, y1_ - y0_);
    const std::int64_t cells = std::int64_t(windowWidth) * windowHeight;
    keepsCosts_ = gKeepSliceCosts && cells > 0;
    heldTiles_ = keepsCosts_ && cells > gMostWholeWindowCells;
    if (heldTiles_) {
        tileShift_ = kHeldTileShift;
        tilesPerRow_ = (windowWidth + (1 << kHeldTileShift) - 1) >> kHeldTileShift;
        const std::size_t tiles =
            std::size_t(tilesPerRow_) * std::size_t((windowHeight + (1 << kHeldTileShift) - 1) >> kHeldTileShift);
        tileBlocks_.assign(tiles, -1);
        if (tileStamps_.size() < tiles) tileStamps_.resize(tiles, 0u);
        blockCount_ = 0;
    } else if (keepsCosts_) {
        const GridNeighbourhood& kind = kGridNeighbourhoods[neighbourhood_];
        reach_ = NeighbourhoodReach(neighbourhood_);
        tileShift_ = reach_ <= 1 ? 2 : 3;
        const std::int32_t tileSide = 1 << tileShift_;
        keptWidth_ = windowWidth + 2 * kKeptBorder;
        keptHeight_ = windowHeight + 2 * kKeptBorder;
        tilesPerRow_ = (keptWidth_ + tileSide - 1) >> tileShift_;
        const std::size_t entries = std::size_t(keptWidth_) * std::size_t(keptHeight_);
        const std::size_t tiles = std::size_t(tilesPerRow_) * std::size_t((keptHeight_ + tileSide - 1) >> tileShift_);
        if (kept_.size() < entries) kept_.resize(entries);
        // Stamps left by earlier searches are older than the next slice's.
        if (tileStamps_.size() < tiles) tileStamps_.resize(tiles, 0u);
        if (offsetsWidth_ != keptWidth_ || offsetsMoves_ < kind.moves) {
            for (std::int32_t m = 0; m < kind.moves; ++m) {
                const GridMove& move = kGridMoves[m];
                MoveOffsets& o = moveOffsets_[m];
                for (std::int32_t j = 0; j <= move.crossedCount; ++j) {
                    const GridOffset& cell = j == 0 ? move.target : move.crossed[j - 1];
                    o.cells[j] = cell.dx + cell.dy * keptWidth_;
                }
            }
            offsetsWidth_ = keptWidth_;
            offsetsMoves_ = kind.moves;
        }
    }
    BeginSlice();
}

RouteKeyWindow GridStepModel::CellWindow() const {
    return RouteKeyWindow{x0_, y0_, std::max(0, x1_ - x0_), std::max(0, y1_ - y0_)};
}

void GridStepModel::KeepSliceCosts(bool on) { gKeepSliceCosts = on; }

void GridStepModel::SetMostWholeWindowCells(std::int64_t cells) {
    gMostWholeWindowCells = std::min(cells, kMostKeptCells);
}

void GridStepModel::BeginSlice() {
    if (++sliceStamp_ != 0) return;
    // Wrapped: stamps of 2^32 slices ago would look current.
    std::fill(tileStamps_.begin(), tileStamps_.end(), 0u);
    sliceStamp_ = 1;
}

void GridStepModel::FillTile(std::int32_t tx, std::int32_t ty) {
    const std::int32_t ax0 = tx << tileShift_;
    const std::int32_t ay0 = ty << tileShift_;
    const std::int32_t ax1 = std::min(ax0 + (1 << tileShift_), keptWidth_);
    const std::int32_t ay1 = std::min(ay0 + (1 << tileShift_), keptHeight_);
    for (std::int32_t ay = ay0; ay < ay1; ++ay) {
        std::int32_t* row = kept_.data() + std::size_t(ay) * std::size_t(keptWidth_);
        const std::int32_t y = ay - kKeptBorder + y0_;
        for (std::int32_t ax = ax0; ax < ax1; ++ax) row[ax] = CellCost(ax - kKeptBorder + x0_, y);
    }
    tileStamps_[std::size_t(ty) * std::size_t(tilesPerRow_) + std::size_t(tx)] = sliceStamp_;
}

void GridStepModel::KeepTiles(std::int32_t ax0, std::int32_t ay0, std::int32_t ax1, std::int32_t ay1) {
    const std::uint32_t stamp = sliceStamp_;
    const std::int32_t shift = tileShift_;
    for (std::int32_t ty = ay0 >> shift; ty <= (ay1 >> shift); ++ty) {
        const std::uint32_t* stamps = tileStamps_.data() + std::size_t(ty) * std::size_t(tilesPerRow_);
        for (std::int32_t tx = ax0 >> shift; tx <= (ax1 >> shift); ++tx) {
            if (stamps[tx] != stamp) FillTile(tx, ty);
        }
    }
}

void GridStepModel::FillHeldTile(std::size_t tile, std::int32_t tx, std::int32_t ty) {
    if (tileBlocks_[tile] < 0) {
        if (blocks_.size() < (blockCount_ + 1) * kHeldTileCells) blocks_.resize((blockCount_ + 1) * kHeldTileCells * 2);
        tileBlocks_[tile] = static_cast<std::int32_t>(blockCount_++);
    }
    std::int32_t* block = blocks_.data() + std::size_t(tileBlocks_[tile]) * kHeldTileCells;
    const std::int32_t x = x0_ + (tx << kHeldTileShift);
    const std::int32_t y = y0_ + (ty << kHeldTileShift);
    for (std::int32_t j = 0; j < (1 << kHeldTileShift); ++j) {
        for (std::int32_t i = 0; i < (1 << kHeldTileShift); ++i) {
            block[i + (j << kHeldTileShift)] = CellCost(x + i, y + j);
        }
    }
    tileStamps_[tile] = sliceStamp_;
}

std::int32_t GridStepModel::SliceCellCost(std::int32_t x, std::int32_t y) {
    if (!keepsCosts_) return CellCost(x, y);
    if (x < x0_ || x >= x1_ || y < y0_ || y >= y1_) return kImpassableCost;
    if (heldTiles_) {
        const std::int32_t wx = x - x0_;
        const std::int32_t wy = y - y0_;
        const std::int32_t tx = wx >> kHeldTileShift;
        const std::int32_t ty = wy >> kHeldTileShift;
        const std::size_t tile = std::size_t(ty) * std::size_t(tilesPerRow_) + std::size_t(tx);
        if (tileStamps_[tile] != sliceStamp_) FillHeldTile(tile, tx, ty);
        const std::int32_t mask = (1 << kHeldTileShift) - 1;
        return blocks_[std::size_t(tileBlocks_[tile]) * kHeldTileCells +
                       std::size_t((wx & mask) + ((wy & mask) << kHeldTileShift))];
    }
    const std::int32_t ax = x - x0_ + kKeptBorder;
    const std::int32_t ay = y - y0_ + kKeptBorder;
    KeepTiles(ax, ay, ax, ay);
    return kept_[std::size_t(ax) + std::size_t(ay) * std::size_t(keptWidth_)];
}

std::int32_t GridStepModel::CellCost(std::int32_t x, std::int32_t y) const {
    if (x < x0_ || x >= x1_ || y < y0_ || y >= y1_) return kImpassableCost;
    const MapCell& cell = data_.cells[std::size_t(x) + std::size_t(y) * std::size_t(data_.width)];
    const std::int32_t k = movementClass_;
    // Cells come from game files: a row that does not exist is no ground.
    if (!IsTerrainType(cell.terrain)) return kImpassableCost;
    std::int32_t cost = kTerrainMoveCosts[cell.terrain][k];
    if (cost == kImpassableCost && kTerrainTypes[cell.terrain].locationFallback && data_.locations) {
        // A building footprint and the like: passable at a prohibitive cost
        // where the location as a whole is passable.
        const MapLocation* location = data_.locations->At(x, y);
        if (location && IsTerrainType(location->type) && kTerrainMoveCosts[location->type][k] != kImpassableCost) {
            cost = kProhibitiveCost;
        }
    }
    if (cost == kImpassableCost) return kImpassableCost;
    const std::int32_t coverClass = cell.CoverClass();
    if (!IsCoverClass(coverClass)) return kImpassableCost;
    const std::int32_t cover = kCoverClasses[coverClass].stepCosts[k];
    if (params_.avoid && params_.avoid->count((x << 15) | y) != 0) {
        // Another mover's cell is dear, but never opens ground that its cover
        // closes.
        return cover >= kImpassableCost ? kImpassableCost : kOccupiedCost;
    }
    std::int64_t total = std::int64_t(cost) + cover;
    const std::int32_t e = cell.ObstacleDistance();
    if (clearance_ >= 1 && e >= 1) total += e <= 2 ? kClearancePenalty[e] : kClearancePenalty[e + 5 - clearance_];
    return total > kImpassableCost ? kImpassableCost : std::int32_t(total);
}

int GridStepModel::GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) {
    const std::int32_t x = node.key >> 15;
    const std::int32_t y = node.key & 0x7fff;
    if (keepsCosts_ && !heldTiles_ && x >= x0_ && x < x1_ && y >= y0_ && y < y1_) {
        // Inside the window every cell a move reaches or crosses has its
        // entry, the border's outside it.
        const std::int32_t ax = x - x0_ + kKeptBorder;
        const std::int32_t ay = y - y0_ + kKeptBorder;
        KeepTiles(ax - reach_, ay - reach_, ax + reach_, ay + reach_);
        const std::int32_t* here = kept_.data() + (std::size_t(ax) + std::size_t(ay) * std::size_t(keptWidth_));
        return MakeSteps(node, parentKey, steps, [this, here](std::int32_t m, std::int32_t j) {
            return here[moveOffsets_[m].cells[j]];
        });
    }
    // Each cell once, however many moves cross it (the start may lie
    // outside the window).
    const GridNeighbourhood& kind = kGridNeighbourhoods[neighbourhood_];
    std::int32_t costs[kMostGridCells];
    for (std::int32_t c = 0; c < kind.cells; ++c) {
        costs[c] = SliceCellCost(x + kGridNeighbourhoodCells[c].dx, y + kGridNeighbourhoodCells[c].dy);
    }
    return MakeSteps(node, parentKey, steps, [&costs](std::int32_t m, std::int32_t j) {
        const GridMove& move = kGridMoves[m];
        return costs[j == 0 ? move.targetCell : move.crossedCells[j - 1]];
    });
}

template <class CellCostOf>
int GridStepModel::MakeSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps,
                             const CellCostOf& cellCost) {
    const std::int32_t x = node.key >> 15;
    const std::int32_t y = node.key & 0x7fff;
    const std::int32_t heading = HeadingOf(node.heading);
    const std::int32_t sense = TurnSenseOf(node.heading);
    const std::int32_t run = RunOf(node.heading);
    const GridNeighbourhood& kind = kGridNeighbourhoods[neighbourhood_];
    const std::int32_t* turnCosts = kTurnCosts[kMovementClasses[movementClass_].turnCostRow];

    int count = 0;
    // One move; its crossed cells counted at compile time, so that each run
    // of moves takes the dearest cell without a loop.
    const auto step = [&](std::int32_t m, auto crossedCount) {
        const GridMove& move = kGridMoves[m];
        std::int32_t base = cellCost(m, 0);
        if (base >= kImpassableCost) return;
        const std::int32_t target = ((x + move.target.dx) << 15) | (y + move.target.dy);
        if (target == parentKey) return;
        // No cost is above kImpassableCost: the dearest cell is impassable
        // exactly when one of them is.
        for (std::int32_t j = 1; j <= decltype(crossedCount)::value; ++j) base = std::max(base, cellCost(m, j));
        if (base >= kImpassableCost) return;
        std::int32_t cost = base * move.length;
        const std::int32_t dir = move.direction;
        if (target == goal_ && goalHeading_ >= 0) cost += turnCosts[FoldedTurn(dir, goalHeading_)] * kGoalFacingFactor;
        std::int32_t newSense = sense;
        std::int32_t newRun = 0;
        if (sense == kHeadingFree || dir == heading) {
            newRun = run + move.length / 5;
        } else {
            const std::int32_t d = dir - heading;
            newSense = (d <= -16 || (d >= 0 && d <= 16)) ? kTurnedCounterClockwise : kTurnedClockwise;
            cost += turnCosts[FoldedTurn(dir, heading)] * kTurnFactor;
            // A second turn the same way soon after the first costs more.
            const std::int32_t m2 = newSense == sense ? run + 4 : run;
            if (m2 < 9) cost += kTurnRunPenalty[m2] * kTurnFactor;
            newRun = std::max(0, move.length / 5 - 1);
        }
        if (params_.noise > 0) cost += RandomDraw() % (params_.noise + 1);
        steps[count++] = RouteStep{target, cost, HeadingWordOf(dir, newSense, newRun)};
    };
    static_assert(kGridMoveRuns[0].crossedCount == 0 && kGridMoveRuns[1].crossedCount == 2 &&
                  kGridMoveRuns[2].crossedCount == 8 && kGridMoveRuns[3].crossedCount == 4);
    const std::int32_t moves = kind.moves;
    for (std::int32_t m = 0; m < std::min(moves, kGridMoveRuns[0].end); ++m) step(m, std::integral_constant<int, 0>{});
    for (std::int32_t m = kGridMoveRuns[1].first; m < std::min(moves, kGridMoveRuns[1].end); ++m) {
        step(m, std::integral_constant<int, 2>{});
    }
    for (std::int32_t m = kGridMoveRuns[2].first; m < std::min(moves, kGridMoveRuns[2].end); ++m) {
        step(m, std::integral_constant<int, 8>{});
    }
    for (std::int32_t m = kGridMoveRuns[3].first; m < std::min(moves, kGridMoveRuns[3].end); ++m) {
        step(m, std::integral_constant<int, 4>{});
    }
    return count;
}

std::int32_t GridStepModel::Heuristic(std::int32_t key, std::int32_t goalKey) const {
    const std::int32_t dx = std::abs((key >> 15) - (goalKey >> 15));
    const std::int32_t dy = std::abs((key & 0x7fff) - (goalKey & 0x7fff));
    const std::int64_t lengths = OpenGroundLengths60(neighbourhood_, std::max(dx, dy), std::min(dx, dy));
    // Rounded down, so the estimate stays at or below the cost.
    return static_cast<std::int32_t>(lengths * params_.heuristicWeight / kEstimateScale);
}
