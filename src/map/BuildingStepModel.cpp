/*
 * Supplies the route search with the moves out of a cell, their costs and the estimate left to the
 * goal, all within one storey. Set has to come before a search, because the model starts with an
 * empty grid from which GenerateSteps offers nothing; it fills the cells and avoided keys that
 * GenerateSteps reads. Heuristic needs only the two keys. ReachesDirectly stands apart: it walks a
 * straight line over the caller's grid and leaves the model's copy alone.
 */
#include "map/BuildingStepModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "map/DirectionOctants.h"
#include "map/MapPosition.h"
#include "map/RouteNode.h"
#include "platform/LineStepper.h"
#include "platform/Random.h"

namespace {

bool IsBalconyValue(std::uint8_t value) {
    // The value also tells the strip, so two balcony cells with different values lie beyond
    // different sides.
    return value >= BuildingCellGrid::kFirstStrip && value < BuildingCellGrid::kFirstStrip + 4;
}

bool IsOnSameStorey(std::uint32_t a, std::uint32_t b) {
    return IsInteriorPosition(a) && IsInteriorPosition(b) && InteriorBuildingIndex(a) == InteriorBuildingIndex(b) &&
           InteriorStorey(a) == InteriorStorey(b);
}

}  // namespace

void BuildingStepModel::Set(const BuildingCellGrid& storey, const CellKeySet* avoid) {
    cells_ = storey;
    avoid_.clear();
    if (avoid != nullptr) avoid_ = *avoid;
}

std::int32_t BuildingStepModel::Heuristic(std::int32_t key, std::int32_t goalKey) const {
    const auto k = std::uint32_t(key);
    const auto g = std::uint32_t(goalKey);
    if (!IsOnSameStorey(k, g)) return kOtherStoreyEstimate;
    const std::int32_t a = std::abs(InteriorColumn(k) - InteriorColumn(g));
    const std::int32_t b = std::abs(InteriorRow(k) - InteriorRow(g));
    // With 5 columns and 2 rows between, 3 * 5 + 2 * 7 = 29. A long step covers 2 by 1 cells for
    // 12, just what this gives, so the estimate does not exceed the true cost; cheaper steps would
    // break that.
    return std::abs(a - b) * 5 + std::min(a, b) * 7;
}

int BuildingStepModel::GenerateSteps(const RouteNode& node, std::int32_t parentKey, RouteStep* steps) {
    // Returning here also keeps the clamps below from getting an upper bound of -1.
    if (cells_.Width() <= 0 || cells_.Depth() <= 0) return 0;
    const auto key = std::uint32_t(node.key);
    const std::int32_t building = InteriorBuildingIndex(key);
    const std::int32_t storey = InteriorStorey(key);
    // The step that led here; the start has none, so its first step is no turn.
    bool hasPrevious = false;
    std::int32_t previousDx = 0, previousDy = 0;
    if (node.parent != nullptr) {
        const auto from = std::uint32_t(node.parent->key);
        hasPrevious = true;
        // After a long step such as (2, 1) this difference matches no neighbour, so a single step
        // that follows is charged as a turn.
        previousDx = InteriorColumn(key) - InteriorColumn(from);
        previousDy = InteriorRow(key) - InteriorRow(from);
    }
    const auto turns = [&](std::int32_t dx, std::int32_t dy) {
        return hasPrevious && (dx != previousDx || dy != previousDy);
    };
    const std::int32_t column = std::clamp(InteriorColumn(key), 0, cells_.Width() - 1);
    const std::int32_t row = std::clamp(InteriorRow(key), 0, cells_.Depth() - 1);
    const std::uint8_t here = cells_.At(column, row);
    const bool onBalcony = IsBalconyValue(here);

    // Up to 8 steps come from the first loop and 8 from the second, so steps needs room for 16.
    int count = 0;
    bool usable[8] = {};
    for (std::int32_t d = 0; d < 8; ++d) {
        const OctantDirection& dir = kOctantDirections[d];
        const std::int32_t x = column + dir.dx;
        const std::int32_t y = row + dir.dy;
        if (!cells_.Contains(x, y)) continue;
        const auto target = std::int32_t(PackInteriorPosition(building, x, y, storey));
        if (avoid_.count(target) != 0) continue;
        const std::uint8_t value = cells_.At(x, y);
        if (onBalcony && IsBalconyValue(value) && value != here) continue;
        std::int32_t cost = value >= BuildingCellGrid::kBlocked ? kBlockedCellCost : dir.stepCost;
        if (turns(dir.dx, dir.dy)) cost += kTurnCost;
        const int noise = RandomDraw() % 3;
        cost += noise;
        // Marked before the parent is skipped, so the cell just left can still carry a long step
        // past it.
        if (!onBalcony && value < BuildingCellGrid::kBlocked) usable[d] = true;
        if (target == parentKey) continue;
        steps[count++] = RouteStep{target, cost, 0};
    }
    for (std::int32_t d = 1; d < 8; d += 2) {
        if (!usable[d]) continue;
        // The two directions beside d, wrapped round: for 7 they are 6 and 0. Diagonal (1, 1) with
        // straight (1, 0) lands on (2, 1).
        for (const std::int32_t s : {(d + 7) & 7, (d + 1) & 7}) {
            if (!usable[s]) continue;
            const std::int32_t dx = kOctantDirections[s].dx + kOctantDirections[d].dx;
            const std::int32_t dy = kOctantDirections[s].dy + kOctantDirections[d].dy;
            const std::int32_t x = column + dx;
            const std::int32_t y = row + dy;
            if (!cells_.Contains(x, y) || cells_.At(x, y) >= BuildingCellGrid::kBlocked) continue;
            const auto target = std::int32_t(PackInteriorPosition(building, x, y, storey));
            if (target == parentKey) continue;
            // Long steps have a fixed cost, without the random part of the single steps.
            steps[count++] = RouteStep{target, turns(dx, dy) ? kLongTurnCost : kLongStepCost, 0};
        }
    }
    return count;
}

bool BuildingStepModel::ReachesDirectly(const BuildingCellGrid& storey, std::uint32_t startKey, std::uint32_t goalKey,
                                        const CellKeySet* avoid) {
    if (!IsOnSameStorey(startKey, goalKey)) return false;
    const std::int32_t building = InteriorBuildingIndex(startKey);
    const std::int32_t level = InteriorStorey(startKey);
    const std::int32_t x0 = InteriorColumn(startKey), y0 = InteriorRow(startKey);
    if (!storey.Contains(x0, y0)) return false;
    LineStepper walk;
    // A line with no cells to walk counts as reached. The start need only be on the grid, not
    // open, so a mover caught in a wall cell can still get a direct way out.
    if (!walk.Start(x0, y0, InteriorColumn(goalKey), InteriorRow(goalKey), true, false)) return true;
    std::uint8_t previous = storey.At(x0, y0);
    int x = 0, y = 0;
    while (walk.Next(x, y)) {
        if (!storey.Contains(x, y)) return false;
        const std::uint8_t value = storey.At(x, y);
        if (value >= BuildingCellGrid::kBlocked) return false;
        if (IsBalconyValue(previous) && IsBalconyValue(value) && value != previous) return false;
        if (avoid != nullptr && avoid->count(std::int32_t(PackInteriorPosition(building, x, y, level))) != 0) {
            return false;
        }
        previous = value;
    }
    return true;
}
