// The battle map's part of a sight line: the ground and its vegetation, and
// the trees standing in the tiles the line crosses.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gfx/Capsule.h"
#include "gfx/Sphere.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/LineOfSight.h"
#include "map/LocationTree.h"
#include "platform/LineStepper.h"

namespace {

// At or below this share nothing is seen.
constexpr float kOpaqueFraction = 0.1f;
constexpr float kFallenTreeSight = 0.75f;

// The tile of a point: the block of the location of its cell (an alternate
// location's is its tile's). False while the map has no locations.
bool TileOf(const LocationGrid& grid, const Vector3& p, std::int32_t& bx, std::int32_t& by) {
    // The outputs are written only on success, so callers must check the result before using them.
    const MapLocation* location = grid.At(CellOf(p.x), CellOf(p.y));
    if (location == nullptr) return false;
    bx = location->blockX;
    by = location->blockY;
    return true;
}

const MapLocation* TileLocation(const LocationGrid& grid, std::int32_t bx, std::int32_t by) {
    if (bx < 0 || by < 0 || bx >= grid.tilesPerRow || by >= grid.tilesPerColumn) return nullptr;
    // Tiles are stored row by row: with 20 to a row, tile (3, 2) is entry 43. The list may be
    // shorter than the grid, hence the second test.
    const std::size_t i = static_cast<std::size_t>(bx) + static_cast<std::size_t>(by) * grid.tilesPerRow;
    return i < grid.locations.size() ? &grid.locations[i] : nullptr;
}

// Multiplies in what the standing trees of one location let through.
void PassTrees(const MapLocation& location, const Segment& segment, float& fraction) {
    const std::int32_t count = std::min<std::int32_t>(location.treeCount, MapLocation::kMostTrees);
    for (std::int32_t i = 0; i < count; ++i) {
        const LocationTree* tree = location.trees[i];
        if (tree == nullptr) continue;
        const float fall = tree->FallProgress();
        // A tree that has fallen completely no longer affects the line.
        if (fall >= 1.0f) continue;
        const Sphere& bounds = tree->SightBounds();
        // The distance to the bounding sphere is a cheap test that spares most far trees the exact
        // capsule test.
        if (segment.DistanceSquaredTo(bounds.centre) > bounds.radius * bounds.radius) continue;
        if (!tree->TrunkCapsule().TouchesSegment(segment)) continue;
        const float s = tree->SightFactor();
        // A falling tree lets more through the further it has come down. With a factor of 0.2 it
        // passes 0.2 when upright and 0.2 + 0.8 * 0.75 * 0.5 = 0.5 when halfway.
        fraction *= s + (1.0f - s) * kFallenTreeSight * fall;
    }
}

}  // namespace

// Walks the line twice: over cells against the height of the ground, then over tiles against
// vegetation. The fraction tells how much gets through only if the result is true; when the ground
// blocks the line it is still 1.
bool BattleMap::GroundClearsSegment(const SightRequest& request, float& fraction) const {
    fraction = 1.0f;
    const Vector3 p1 = request.segment.start;
    const Vector3 p2 = request.segment.End();
    const float rise = p2.z - p1.z;

    LineStepper walk;
    std::int32_t x = 0, y = 0;
    if (walk.Start(CellOf(p1.x), CellOf(p1.y), CellOf(p2.x), CellOf(p2.y), true, true)) {
        // The line's height changes evenly per cell: a rise of 4 over a count of 8 adds 0.5 each
        // time.
        const float step = rise / walk.cellCountF;
        std::int32_t k = 1;  // the first cell, the end's own, was stepped past
        while (walk.Next(x, y)) {
            const float h = p1.z + step * static_cast<float>(k++);
            // Ground that just touches the line already blocks it.
            if (Sample(x, y) >= h) return false;
        }
    }

    std::int32_t bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    // Without locations there is no vegetation to weigh, so the ground's verdict stands.
    if (!TileOf(locationGrid, p1, bx0, by0) || !TileOf(locationGrid, p2, bx1, by1)) return true;
    const float ex = static_cast<float>(std::abs(bx1 - bx0));
    const float ey = static_cast<float>(std::abs(by1 - by0));
    const float a = std::max(ex, ey);
    const float b = std::min(ex, ey);
    // The length of line per tile along the longer axis: 4 tiles by 3 gives 1.25. Within one tile
    // it is 1, which avoids dividing by zero.
    const float q = a > 0.0f ? std::sqrt((b / a) * (b / a) + 1.0f) : 1.0f;
    if (walk.Start(bx0, by0, bx1, by1, true, true)) {
        const float step = rise / walk.cellCountF;
        std::int32_t k = 1;
        while (walk.Next(x, y)) {
            const float h = p1.z + step * static_cast<float>(k++);
            const MapLocation* tile = TileLocation(locationGrid, x, y);
            if (tile == nullptr) continue;
            const TerrainTypeRow& row = kTerrainTypes[tile->type < kTerrainTypeCount ? tile->type : 0];
            if (row.vegetationHeight == 0.0f) continue;
            const std::size_t t = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * locationGrid.tilesPerRow;
            const float reference = t < locationGrid.tileHeights.size() ? locationGrid.tileHeights[t] : 0.0f;
            if (h <= row.vegetationHeight + reference) {
                // A slanting line crosses more growth per tile, so less passes: a transmission of
                // 0.5 at 1.25 becomes 0.4. Two such tiles leave 0.16, and a third brings it to
                // 0.064 and ends the sight.
                fraction *= row.vegetationTransmission / q;
                if (fraction <= kOpaqueFraction) return false;
            }
        }
    }
    return true;
}

// Each tree of a walked tile is tested against the whole segment, not just the part within its
// tile. As with the ground, the fraction is meaningful only when the result is true.
bool BattleMap::TreesAlongSegment(const SightRequest& request, float& fraction) const {
    fraction = 1.0f;
    const Segment& segment = request.segment;
    std::int32_t bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    if (!TileOf(locationGrid, segment.start, bx0, by0) || !TileOf(locationGrid, segment.End(), bx1, by1)) {
        return true;
    }
    LineStepper walk;
    if (!walk.Start(bx0, by0, bx1, by1, true, true)) return true;
    std::int32_t x = 0, y = 0;
    while (walk.Next(x, y)) {
        const MapLocation* tile = TileLocation(locationGrid, x, y);
        if (tile == nullptr) continue;
        PassTrees(*tile, segment, fraction);
        // A tile's partner location keeps its own list of trees, which have to be counted along
        // with the tile's. The index is checked against the list before use.
        if (tile->HasPartner() && static_cast<std::size_t>(tile->partner) < locationGrid.locations.size()) {
            PassTrees(locationGrid.locations[static_cast<std::size_t>(tile->partner)], segment, fraction);
        }
        if (fraction <= kOpaqueFraction) return false;
    }
    return true;
}
