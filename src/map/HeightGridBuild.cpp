/*
 * Turns a window of tile elevations into a height grid in two stages. The fill lays flat strips
 * along the borders and then interpolates the squares between tile centres; the smoothing
 * afterwards rewrites only the border strips, reading the interior next to them. Both stages write
 * in place, so the order of their loops is part of the result.
 */
#include "map/HeightGridBuild.h"

#include <algorithm>

namespace {

constexpr std::int32_t kTile = 8;
// Half a tile: the centre of tile (i, j) is sample (8i + 4, 8j + 4), so the strips reach from the
// border to the outermost centres.
constexpr std::int32_t kStrip = 4;
constexpr std::int32_t kSmoothingPasses = 4;

// The inverse-distance mean of a at distance da and b at distance db.
float InverseDistanceMean(float a, float da, float b, float db) { return (a / da + b / db) / (1.0f / da + 1.0f / db); }

}  // namespace

bool FillHeightGridFromElevations(const ElevationGrid& elevations, const TileWindow& window, HeightGrid& out) {
    out.Free();
    const std::int32_t w = window.w;
    const std::int32_t h = window.h;
    // The start must lie inside the elevation grid, while the extent may run past it, because E
    // clamps the indices.
    if (w < 1 || h < 1 || w > ElevationGrid::kSide || h > ElevationGrid::kSide || window.x0 < 0 || window.y0 < 0 ||
        window.x0 >= ElevationGrid::kSide || window.y0 >= ElevationGrid::kSide) {
        return false;
    }
    // Tiles past the grid's east or north edge repeat its last column or row.
    const auto E = [&](std::int32_t i, std::int32_t j) {
        const std::int32_t x = std::min(window.x0 + i, ElevationGrid::kSide - 1);
        const std::int32_t y = std::min(window.y0 + j, ElevationGrid::kSide - 1);
        return elevations.At(x, y)->Metres();
    };
    const std::int32_t last = kTile * w;  // last sample column
    const std::int32_t top = kTile * h;   // last sample row
    if (!out.Allocate(last + 1, top + 1, false)) return false;

    // The east strip is five samples wide, since it also takes the last centre's column; the west
    // strip stops just before the first centre. A window one tile wide is thus covered completely
    // by the two.
    for (std::int32_t j = 0; j < h; ++j) {
        const float west = E(0, j);
        const float east = E(w - 1, j);
        for (std::int32_t y = kTile * j; y < kTile * j + kTile; ++y) {
            for (std::int32_t x = 0; x < kStrip; ++x) out.Set(x, y, west);
            for (std::int32_t x = last - kStrip; x <= last; ++x) out.Set(x, y, east);
        }
    }
    // Running second, these strips overwrite the corners shared with the west and east strips.
    for (std::int32_t i = 0; i < w; ++i) {
        const float south = E(i, 0);
        const float north = E(i, h - 1);
        for (std::int32_t x = kTile * i; x < kTile * i + kTile; ++x) {
            for (std::int32_t y = 0; y < kStrip; ++y) out.Set(x, y, south);
            for (std::int32_t y = top - kStrip; y <= top; ++y) out.Set(x, y, north);
        }
    }
    // Both strip loops stop one short of the far end along their border, so this corner is still
    // unset.
    out.Set(last, top, E(w - 1, h - 1));

    // Each square writes its south and west edges, but not its north and east ones, which belong
    // to the next square or to a strip. With a single row or column of tiles there are no squares.
    for (std::int32_t j = h - 2; j >= 0; --j) {
        for (std::int32_t i = w - 2; i >= 0; --i) {
            const std::int32_t cx = kTile * i + kStrip;
            const std::int32_t cy = kTile * j + kStrip;
            const float f = E(i, j);
            const float east = E(i + 1, j);
            const float north = E(i, j + 1);
            const float northEast = E(i + 1, j + 1);
            out.Set(cx, cy, f);
            // The diagonal can use the same step counts as the edges, because its longer spacing
            // scales both distances alike and cancels out.
            for (std::int32_t t = 1; t < kTile; ++t) {
                const float near = static_cast<float>(t);
                const float far = static_cast<float>(kTile - t);
                out.Set(cx + t, cy, InverseDistanceMean(f, near, east, far));
                out.Set(cx, cy + t, InverseDistanceMean(f, near, north, far));
                out.Set(cx + t, cy + t, InverseDistanceMean(f, near, northEast, far));
            }
            // Needs the edges and the diagonal finished, as it reads them back from the grid. For
            // t = 5 and s = 2, sample (cx + 2, cy + 5) lies 2 from the west edge and 3 from the
            // diagonal.
            for (std::int32_t t = 1; t < kTile; ++t) {
                for (std::int32_t s = 1; s < t; ++s) {
                    const float ds = static_cast<float>(s);
                    const float dr = static_cast<float>(t - s);
                    // Above the diagonal: between the west edge and the diagonal.
                    out.Set(cx + s, cy + t, InverseDistanceMean(out.At(cx, cy + t), ds, out.At(cx + t, cy + t), dr));
                    // Below it: between the south edge and the diagonal.
                    out.Set(cx + t, cy + s, InverseDistanceMean(out.At(cx + t, cy), ds, out.At(cx + t, cy + t), dr));
                }
            }
        }
    }
    return true;
}

// Neighbours smoothed earlier in the pass enter with their new values. Cells outside are skipped
// rather than read as the outside value, so a corner averages four samples.
void SmoothHeightSample(std::int32_t x, std::int32_t y, HeightGrid& grid) {
    if (!grid.Inside(x, y)) return;
    float sum = 0.0f;
    std::int32_t count = 0;
    for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
            if (!grid.Inside(x + dx, y + dy)) continue;
            sum += grid.At(x + dx, y + dy);
            ++count;
        }
    }
    grid.Set(x, y, sum / static_cast<float>(count));
}

void SmoothHeightGridBorders(HeightGrid& grid) {
    const std::int32_t last = grid.width - 1;
    const std::int32_t top = grid.height - 1;
    if (last < 0 || top < 0) return;
    // Where row and column strips cross, samples are smoothed twice in a pass, once by each loop.
    for (std::int32_t y = top - 1; y >= 0; --y) {
        for (std::int32_t x = kStrip - 1; x >= 0; --x) SmoothHeightSample(x, y, grid);
        for (std::int32_t x = last - kStrip; x <= last; ++x) SmoothHeightSample(x, y, grid);
    }
    for (std::int32_t x = last - 1; x >= 0; --x) {
        for (std::int32_t y = kStrip - 1; y >= 0; --y) SmoothHeightSample(x, y, grid);
        for (std::int32_t y = top - kStrip; y <= top; ++y) SmoothHeightSample(x, y, grid);
    }
    SmoothHeightSample(last, top, grid);
}

bool BuildHeightGridFromElevations(const ElevationGrid& elevations, const TileWindow& window, HeightGrid& out) {
    if (!FillHeightGridFromElevations(elevations, window, out)) return false;
    for (std::int32_t pass = 0; pass < kSmoothingPasses; ++pass) SmoothHeightGridBorders(out);
    return true;
}
