/*
 * Maps cell coordinates to 4 m squares in one flat array; At and Set share IndexOf, so both use
 * the same bounds.
 */
#include "map/CoarseGrid.h"

#include "map/CellIndex.h"

CoarseGrid::CoarseGrid(float widthMetres, float heightMetres) {
    columns = SampleIndexOf(widthMetres / kCellsPerSquare + 1.0f);
    rows = SampleIndexOf(heightMetres / kCellsPerSquare + 1.0f);
    // A negative or NaN size still leaves one square.
    if (columns < 1) columns = 1;
    if (rows < 1) rows = 1;
    values.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), kNotComputed);
}

std::int64_t CoarseGrid::IndexOf(std::int32_t x, std::int32_t y) const {
    // Tested before dividing, since -3 / 4 truncates to 0 and would land in the first square.
    if (x < 0 || y < 0) return -1;
    const std::int32_t column = x / kCellsPerSquare;
    const std::int32_t row = y / kCellsPerSquare;
    if (column >= columns || row >= rows) return -1;
    return static_cast<std::int64_t>(column) * rows + row;
}

float CoarseGrid::At(std::int32_t x, std::int32_t y) const {
    const std::int64_t i = IndexOf(x, y);
    return i < 0 ? kNotComputed : values[static_cast<std::size_t>(i)];
}

void CoarseGrid::Set(std::int32_t x, std::int32_t y, float value) {
    const std::int64_t i = IndexOf(x, y);
    if (i >= 0) values[static_cast<std::size_t>(i)] = value;
}
