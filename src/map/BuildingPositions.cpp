// Where soldiers stand inside a building and how they pass between its
// storeys and out of it: scored standing positions on a storey and the
// packed interior positions at both ends of a passage.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingTypes.h"
#include "map/DirectionOctants.h"
#include "map/MapLocation.h"
#include "platform/Random.h"

namespace {

// Linear search, run for up to two lists per walkable cell in StandingPositions; an empty list
// simply gives false.
bool HoldsCell(const std::vector<BuildingCellRef>& cells, std::int32_t x, std::int32_t y) {
    return std::any_of(cells.begin(), cells.end(), [&](const BuildingCellRef& c) { return c.x == x && c.y == y; });
}

}  // namespace

// Packs bit 31 as the interior mark, 12 bits of building index, 6 each of x and y, and 6 of
// storey. Index 3, cell (5, 2), storey 1 gives 0x800C5081. Coordinates are clamped so that none
// spills into its neighbour's bits, while the index is masked and would wrap above 4095.
std::uint32_t Building::PackedCell(std::int32_t x, std::int32_t y, std::int32_t storey) const {
    const std::uint32_t cx = static_cast<std::uint32_t>(std::clamp(x, 0, kMostGridCells - 1));
    const std::uint32_t cy = static_cast<std::uint32_t>(std::clamp(y, 0, kMostGridCells - 1));
    const std::uint32_t level = static_cast<std::uint32_t>(std::clamp(storey, 0, 63));
    return 0x80000000u | ((static_cast<std::uint32_t>(index) & 0xfffu) << 18) | (cx << 12) | (cy << 6) | level;
}

// Looks only at the cell and storey bits. The building index in the position is not compared with
// this building, so the caller has to pick the right one first.
bool Building::IsWalkableAt(std::uint32_t packed) const {
    const std::int32_t storey = static_cast<std::int32_t>(packed & 0x3fu);
    if (storey >= static_cast<std::int32_t>(storeys.size())) return false;
    const BuildingCellGrid* grid = storeys[static_cast<std::size_t>(storey)].cells.get();
    if (grid == nullptr) return false;
    return grid->IsWalkable(static_cast<std::int32_t>((packed >> 12) & 0x3fu),
                            static_cast<std::int32_t>((packed >> 6) & 0x3fu));
}

// Appends one candidate per walkable cell and never clears or sorts the list, so calls can add up
// and the caller chooses by score. A storey that doesn't exist or has no grid adds nothing.
void Building::StandingPositions(std::int32_t storey, std::int32_t direction, std::uint32_t near,
                                 std::vector<StandingCandidate>& out) const {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size())) return;
    const BuildingStorey& level = storeys[static_cast<std::size_t>(storey)];
    if (level.cells == nullptr) return;
    const BuildingCellGrid& grid = *level.cells;
    // The mask wraps any octant into 0 to 7, so -1 becomes 7, before it is used as a table index.
    direction &= 7;
    if (IsBuildingType(type) && kBuildingTypes[type].diagonal != 0) direction = NextOctantClockwise(direction);

    std::vector<BuildingCellRef> openings;
    std::vector<BuildingCellRef> firing;
    // A negative table entry means no side and must be skipped before it indexes the storey's
    // sides.
    for (const std::int8_t side : kFacingSides[direction]) {
        if (side < 0) continue;
        const BuildingSide& s = level.sides[side];
        openings.insert(openings.end(), s.openingCells.begin(), s.openingCells.end());
        firing.insert(firing.end(), s.firingCells.begin(), s.firingCells.end());
    }

    // The soldier's own cell when the near position is on this storey.
    bool hasNear = false;
    std::int32_t nearX = 0, nearY = 0;
    // The top two bits equal 2 only for an interior position, as PackedCell leaves bit 30 clear.
    // Index and storey must match too, since cell numbers repeat in other buildings and storeys.
    if ((near >> 30) == 2u && static_cast<std::int32_t>((near >> 18) & 0xfffu) == index &&
        static_cast<std::int32_t>(near & 0x3fu) == storey) {
        hasNear = true;
        nearX = static_cast<std::int32_t>((near >> 12) & 0x3fu);
        nearY = static_cast<std::int32_t>((near >> 6) & 0x3fu);
    }

    const OctantDirection& step = kOctantDirections[direction];
    const float refX = static_cast<float>(step.dx * 14 + 12);
    const float refY = static_cast<float>(step.dy * 14 + 12);
    // The visiting order fixes both the order of the candidates and which cell gets which random
    // draw, so turning the loops round changes the scores.
    for (std::int32_t x = grid.Width() - 1; x >= 0; --x) {
        for (std::int32_t y = grid.Depth() - 1; y >= 0; --y) {
            if (!grid.IsWalkable(x, y)) continue;
            std::int32_t score = 0;
            std::int32_t range = 0;
            // Openings are tested first, so a cell in both lists counts as an opening.
            if (HoldsCell(openings, x, y)) {
                score = 100;
                range = 15;
            } else if (HoldsCell(firing, x, y)) {
                score = 70;
                range = 15;
            } else {
                float distance = 0.0f;
                const float ox = static_cast<float>(x) - refX;
                const float oy = static_cast<float>(y) - refY;
                // On these octants one axis alone counts, so a whole line of cells gets the same
                // distance; diagonals measure to the reference point itself.
                if (direction == 0 || direction == 4) distance = std::fabs(ox);
                else if (direction == 2 || direction == 6) distance = std::fabs(oy);
                else distance = std::sqrt(ox * ox + oy * oy);
                // Distance 8 gives (40 - 8) * 1.25 = 40. The most is 50, which keeps plain cells
                // below the 70 of a firing cell.
                score = static_cast<std::int32_t>((40.0f - distance) * 1.25f);
                range = 5;
            }
            bool draw = true;
            if (hasNear) {
                const float nx = static_cast<float>(x - nearX);
                const float ny = static_cast<float>(y - nearY);
                const float dn = std::sqrt(nx * nx + ny * ny);
                // Cell coordinates are whole numbers, so this is true only for the soldier's own
                // cell. Its fixed bonus beats any draw: a firing cell reaches 70 + 15 + 32 = 117,
                // above the 114 another opening can get, so a soldier tends to stay put.
                if (dn < 0.4f) {
                    score += range + 32;
                    draw = false;
                } else if (score < 70) {
                    // Only plain cells are below 70 here. They lose 2% per cell of distance, up to
                    // 16% at 8 cells and beyond.
                    score = static_cast<std::int32_t>(static_cast<float>(score) * (1.0f - std::min(dn, 8.0f) * 0.02f));
                }
            }
            // The draw stays below range, so a firing cell ends at 84 at most and cannot overtake
            // an opening.
            if (draw) score += RandomDraw() % range;
            out.push_back(StandingCandidate{x, y, score, index, storey, -1});
        }
    }
}

// Here a and b are location indices, and a storey is its location minus firstLocation: with
// firstLocation 40, location 41 is storey 1. The call may open an exit, so it is not a mere query.
bool Building::PassagePositions(std::uint32_t& from, std::int32_t a, std::int32_t b, std::uint32_t& to,
                                bool& viaStairs, std::int32_t lane) {
    const std::int32_t s = a - firstLocation;
    const std::int32_t levels = static_cast<std::int32_t>(storeys.size());
    const std::int32_t other = b - firstLocation;
    if (b >= firstLocation && other < levels && s >= 0 && s < levels) {
        viaStairs = true;
        // Lanes spread soldiers over the stair cell and its two neighbours: 0, 1, 2 give offsets
        // 0, 1, -1. The remainder of a negative lane is negative in C++, hence the added 3.
        std::int32_t offset = lane % 3;
        if (offset < 0) offset += 3;
        if (offset == 2) offset = -1;
        const std::int32_t lx = stairCells[0] + (stairsAlongY ? offset : 0);
        const std::int32_t ly = stairCells[1] + (stairsAlongY ? 0 : offset);
        const std::int32_t ux = stairCells[2] + (stairsAlongY ? offset : 0);
        const std::int32_t uy = stairCells[3] + (stairsAlongY ? 0 : offset);
        // Going up starts at the lower stair end and arrives at the upper one; going down swaps
        // them.
        if (other > s) {
            from = PackedCell(lx, ly, s);
            to = PackedCell(ux, uy, other);
        } else {
            from = PackedCell(ux, uy, s);
            to = PackedCell(lx, ly, other);
        }
        return true;
    }
    viaStairs = false;
    if (s >= 0 && s < levels && gBattleMap != nullptr) {
        // The first exit that leads to b wins, in side order and then exit order.
        for (BuildingSide& side : storeys[static_cast<std::size_t>(s)].sides) {
            for (BuildingExit& exit : side.exits) {
                if (exit.location != b) continue;
                // Passing through a closed exit opens it.
                OpenExit(exit);
                from = PackedCell(exit.cellX, exit.cellY, s);
                const std::vector<MapLocation>& all = gBattleMap->locationGrid.locations;
                const MapLocation* target =
                    b >= 0 && static_cast<std::size_t>(b) < all.size() ? &all[static_cast<std::size_t>(b)] : nullptr;
                // Anything but a storey of a building counts as outdoors, including a b outside
                // the location list, for which target is null.
                if (target == nullptr || !target->IsStorey() || target->building == nullptr) {
                    std::int32_t mx = 0, my = 0;
                    CellToMapCell(exit.cellX, exit.cellY, mx, my);
                    // Outdoor positions are packed as x << 15 | y, so map cell (10, 7) gives
                    // 327687. Negative cells are raised to 0 first, as their sign bits would
                    // otherwise flood the packed value.
                    to = (static_cast<std::uint32_t>(std::max(mx, 0)) << 15) | static_cast<std::uint32_t>(std::max(my, 0));
                    return true;
                }
                Building& next = *target->building;
                std::uint32_t back = 0, ignored = 0;
                bool stairs = false;
                if (&next != this && next.PassagePositions(back, b, a, ignored, stairs, 0)) {
                    to = back;
                } else {
                    to = next.PackedCell(next.gridWidth / 2, next.gridDepth / 2, b - next.firstLocation);
                }
                return true;
            }
        }
    }
    // On failure from holds cell (0, 0) of storey 0 and to is left untouched, so callers must test
    // the result before using either.
    from = 0x80000000u | ((static_cast<std::uint32_t>(index) & 0xfffu) << 18);
    return false;
}
