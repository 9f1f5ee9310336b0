#pragma once
// The 1 m height grid of a battle map from the tile elevations of its window.
// Tile centres carry the tile elevations; each square between four centres is
// filled by inverse-distance means along its south and west edges and its
// diagonal, then across its two triangles; the outer four samples of every
// side are flat strips at the edge tiles' elevations, then smoothed.
//
// Only samples inside the 500 x 500 elevation grid are read: a window that
// reaches past its east or north edge (an odd stored width rounded up to an
// even one) repeats the last column or row.
#include <cstdint>

#include "map/ElevationGrid.h"
#include "map/HeightGrid.h"

// (8w + 1) x (8h + 1) samples from the window's elevations, strips,
// interior and four smoothing passes. False (grid left empty) for a window
// without tiles or one that starts outside the grid.
bool BuildHeightGridFromElevations(const ElevationGrid& elevations, const TileWindow& window, HeightGrid& out);

// The steps before smoothing (strips, corner and interior).
bool FillHeightGridFromElevations(const ElevationGrid& elevations, const TileWindow& window, HeightGrid& out);
// One smoothing pass over the border strips: every sample row from the north
// down (x = 3, 2, 1, 0, then 8w - 4 .. 8w), every sample column from the east
// westward (y = 3, 2, 1, 0, then 8h - 4 .. 8h), then the north-east corner.
void SmoothHeightGridBorders(HeightGrid& grid);
// The mean of the samples of the 3 x 3 block around (x, y) inside the grid,
// written in place.
void SmoothHeightSample(std::int32_t x, std::int32_t y, HeightGrid& grid);
