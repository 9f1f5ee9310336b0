/*
 * Keeps a level's cell values in one array, answering reads off the grid with kOutside and
 * ignoring writes there, and sets up and clears the records of its sides.
 */
#include "map/BuildingStorey.h"

#include <cstddef>
#include <utility>

// A negative size becomes 0, and the array is sized from the corrected members, which are declared
// before it.
BuildingCellGrid::BuildingCellGrid(std::int32_t width, std::int32_t depth, std::uint8_t value)
    : width_(width > 0 ? width : 0), depth_(depth > 0 ? depth : 0),
      values_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_), value) {}

BuildingCellGrid::BuildingCellGrid(std::int32_t width, std::int32_t depth, std::vector<std::uint8_t> values)
    : BuildingCellGrid(width, depth, kOutside) {
    if (values.size() == values_.size()) values_ = std::move(values);
}

std::uint8_t BuildingCellGrid::At(std::int32_t x, std::int32_t y) const {
    if (!Contains(x, y)) return kOutside;
    // With depth 4, cell (2, 3) is at 3 + 2 * 4 = 11.
    return values_[static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(depth_)];
}

void BuildingCellGrid::Set(std::int32_t x, std::int32_t y, std::uint8_t value) {
    if (!Contains(x, y)) return;
    values_[static_cast<std::size_t>(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(depth_)] = value;
}

BuildingStorey::BuildingStorey() {
    for (std::uint8_t d = 0; d < 4; ++d) sides[d].sideIndex = d;
}

void BuildingSide::ClearModels() {
    facadeModel.reset();
    rubbleWallModel.reset();
    balconyModel.reset();
    for (std::unique_ptr<ModelNode>& model : openingModels) model.reset();
    // These point into the facade's tree, which is gone by now.
    wallInteriorNode = detailNode = doorNode = doorInteriorNode = windowNode = windowInteriorNode = nullptr;
}
