// A building's exits and interior cells and the links they give the map's
// location graph: exits placed from the sides' doors and holes, the storey
// grids marked from walls, exits, windows and balconies, exits tied to the
// locations outside (or to an adjoining building's storey), the stairs
// between storeys and the passages into buildings that share a wall.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/BuildingTypes.h"
#include "map/DirectionOctants.h"
#include "map/GridCostTables.h"
#include "map/MapLocation.h"
#include "platform/LineStepper.h"

// Each row lists the sides that face one octant. Even octants face one side, with -1 in the second
// place. Odd octants lie between two sides: octant 1 is between +x (side 1) and +y (side 2), so
// its row is {1, 2}.
const std::int8_t kFacingSides[8][2] = {{1, -1}, {1, 2}, {2, -1}, {2, 3}, {3, -1}, {0, 3}, {0, -1}, {0, 1}};

namespace {

// The outward step of each side.
constexpr std::int32_t kOutward[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
// Probe distances along an exit's outward direction, in cells.
constexpr float kExitProbes[5] = {0.0f, 1.0f, 1.5f, 2.0f, 2.5f};

bool IsBuildingTerrain(std::int32_t type) { return type == kStoreyTerrainType || type == kStoreyCellTerrainType; }

bool IsDiagonal(std::int32_t type) { return IsBuildingType(type) && kBuildingTypes[type].diagonal != 0; }

// Part 0 stands for an empty slot in a layout, so it gives null just like a number out of range;
// callers test the pointer before they read the row.
const WallPartRow* PartRow(std::int32_t part) {
    return part > 0 && part < kWallPartCount ? &kWallParts[part] : nullptr;
}

}  // namespace

// The part handed back is the slot in the layout's parts, not the wall part's number;
// LinkAdjoining uses it to look up gridPosition. It is 0 when there is no door, so it can still be
// used as an index. A layout without a facade counts as having a door, at slot 0.
bool LayoutHasDoor(std::int32_t layout, std::int32_t& part) {
    part = 0;
    if (!IsWallLayout(layout)) return false;
    const WallLayoutRow& row = kWallLayouts[layout];
    if (row.noFacade != 0) return true;
    for (std::int32_t i = 0; i < 5; ++i) {
        const WallPartRow* p = PartRow(row.parts[i].part);
        if (p != nullptr && p->realDoor != 0) {
            part = i;
            return true;
        }
    }
    return false;
}

bool RoofFitsBuildingType(std::int32_t roof, std::int32_t type) {
    if (!IsRoofType(roof)) return false;
    for (const std::int32_t fit : kRoofTypes[roof].fits) {
        // A 0 ends the list of fitting types. It is tested before the comparison, so type 0 fits
        // no roof even though it would equal the terminator.
        if (fit == 0) return false;
        if (fit == type) return true;
    }
    return false;
}

// Turns a fraction t along a side into a grid cell. t runs round the building: x rises on side 0,
// y rises on side 1, x falls on side 2 and y falls on side 3. The cell lies in the footprint's
// outermost row, or one row further in when inward is set. With a margin of 2 and a width of 14,
// lx is 9; t = 0.25 gives x = 4 on side 0 (2.25 + 2.5, truncated) and x = 9 on side 2 (6.75 +
// 2.5).
void Building::SideCell(std::int32_t side, bool inward, float t, std::int32_t& x, std::int32_t& y) const {
    const std::int32_t m = gridMargin;
    const std::int32_t lx = gridWidth - 2 * m - 1;
    const std::int32_t ly = gridDepth - 2 * m - 1;
    const std::int32_t in = inward ? 1 : 0;
    switch (side & 3) {
    case 0:
        x = static_cast<std::int32_t>(static_cast<float>(lx) * t + 0.5f + static_cast<float>(m));
        y = m + in;
        break;
    case 1:
        x = m + lx - in;
        y = static_cast<std::int32_t>(static_cast<float>(ly) * t + 0.5f + static_cast<float>(m));
        break;
    case 2:
        x = static_cast<std::int32_t>(static_cast<float>(lx) * (1.0f - t) + 0.5f + static_cast<float>(m));
        y = m + ly - in;
        break;
    default:
        x = m + in;
        y = static_cast<std::int32_t>(static_cast<float>(ly) * (1.0f - t) + 0.5f + static_cast<float>(m));
        break;
    }
}

// Moves a diagonal building's door one grid cell outward, but only while all four map neighbours
// of its cell exist and none is open ground. As soon as one neighbour is open the door stays put,
// so repeated calls stop by themselves.
void Building::NudgeDiagonalDoor(std::int32_t side, std::int32_t& x, std::int32_t& y) const {
    if (!IsDiagonal(type) || gBattleMap == nullptr) return;
    std::int32_t mx = 0, my = 0;
    CellToMapCell(x, y, mx, my);
    const std::int32_t around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : around) {
        const MapCell* cell = gBattleMap->CellAt(mx + d[0], my + d[1]);
        if (cell == nullptr || !IsTerrainType(cell->terrain) || kTerrainTypes[cell->terrain].openGround != 0) return;
    }
    // Sides 1 and 2 step in both axes, sides 0 and 3 in one. Each step is held inside the grid.
    switch (side & 3) {
    case 0: y = std::max(0, y - 1); break;
    case 1:
        if (x < gridWidth - 1) ++x;
        y = std::max(0, y - 1);
        break;
    case 2:
        if (y < gridDepth - 1) ++y;
        x = std::max(0, x - 1);
        break;
    default: x = std::max(0, x - 1); break;
    }
}

// Walks the side's layout and turns each part of opening kind 2 into an exit. The exits get no
// location here; LinkSideExits gives them one later. They are appended without emptying the list,
// so a caller that places a side anew has to clear it first.
void Building::PlaceSideExits(std::int32_t storey, std::int32_t side, bool groundStorey, std::int32_t entrySetting,
                              bool markMap) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || side < 0 || side > 3) return;
    BuildingSide& s = storeys[static_cast<std::size_t>(storey)].sides[side];
    if (!IsWallLayout(s.layout)) return;
    const WallLayoutRow& row = kWallLayouts[s.layout];
    for (const WallLayoutPart& part : row.parts) {
        const WallPartRow* p = PartRow(part.part);
        if (p == nullptr || p->openingKind != 2) continue;
        // Above the ground a door or hole without a balcony leads nowhere on foot. It only marks
        // the side as open and makes no exit.
        if (!groundStorey && s.balcony == 0) {
            s.open = true;
            continue;
        }
        BuildingExit exit;
        if (p->realDoor != 0) {
            // Settings 1 and 2 are used directly as the exit's kind, so they must keep the same
            // numbers as the matching exit kinds. Any other setting gives a plain door, and a hole
            // ignores the setting.
            exit.kind = entrySetting == 1 || entrySetting == 2 ? entrySetting : BuildingExit::kDoor;
        } else {
            exit.kind = BuildingExit::kHole;
        }
        std::int32_t x = 0, y = 0;
        SideCell(side, false, part.gridPosition, x, y);
        if (groundStorey) {
            // A door moves at most three cells; once it has a neighbour on open ground the
            // remaining calls do nothing.
            for (int i = 0; i < 3; ++i) NudgeDiagonalDoor(side, x, y);
        }
        // The clamp comes before the cast, because a negative or oversized coordinate would wrap
        // round in the 8-bit field.
        exit.cellX = static_cast<std::uint8_t>(std::clamp(x, 0, gridWidth - 1));
        exit.cellY = static_cast<std::uint8_t>(std::clamp(y, 0, gridDepth - 1));
        if (exit.IsOpenPassage()) s.open = true;
        if (markMap && gBattleMap != nullptr) {
            std::int32_t mx = 0, my = 0;
            CellToMapCell(exit.cellX, exit.cellY, mx, my);
            // Stamps the exit's map cell as building terrain. LinkSideExits probes this cell
            // first, and on storey 0 it stops at the first cell that is not building terrain, so
            // the stamp lets the probe go on to the cells outside.
            if (MapCell* cell = gBattleMap->CellAt(mx, my)) cell->terrain = kStoreyCellTerrainType;
        }
        s.exits.push_back(exit);
    }
}

// Writes one side's surroundings into a storey grid, each step overwriting the one before: a
// blocked row along the wall, the strip beyond it, the closed balcony ends and last the exits. The
// exits have to be placed already, because they decide how the strip is marked and where the wall
// is pierced.
void Building::MarkSideCells(BuildingCellGrid& grid, std::int32_t storey, std::int32_t side) const {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || side < 0 || side > 3) return;
    const BuildingSide& s = storeys[static_cast<std::size_t>(storey)].sides[side];
    // Without an exit nobody can step out, so the whole strip is blocked. Otherwise it gets a
    // value of its own for each side, by which CollectOpeningCells finds the balcony cells again.
    const bool noExits = s.exits.empty();
    const bool closed = IsBalconyType(s.balcony) && kBalconyTypes[s.balcony].closedEnds != 0;
    const std::int32_t m = gridMargin;
    const std::int32_t w = gridWidth;
    const std::int32_t d = gridDepth;
    const std::uint8_t strip =
        noExits ? BuildingCellGrid::kBlocked : static_cast<std::uint8_t>(BuildingCellGrid::kFirstStrip + side);
    // Along the footprint: a from first to last; across: the row just
    // outside (b0), then the strip out to the grid's edge.
    const bool alongX = side == 0 || side == 2;
    const std::int32_t first = m;
    const std::int32_t last = (alongX ? w : d) - m - 1;
    // With a margin of 2 and a width of 14, side 1 has b0 = 12 and edge = 13, so the strip is one
    // cell deep. With a margin of 1, b0 equals edge and there is no strip at all.
    std::int32_t b0 = 0, edge = 0, step = 0;
    switch (side) {
    case 0: b0 = m - 1; edge = 0; step = -1; break;
    case 1: b0 = w - m; edge = w - 1; step = 1; break;
    case 2: b0 = d - m; edge = d - 1; step = 1; break;
    default: b0 = m - 1; edge = 0; step = -1; break;
    }
    // Lets the loops below work in "along" and "across" terms; for sides 1 and 3 the two are
    // exchanged into x and y.
    const auto set = [&](std::int32_t a, std::int32_t b, std::uint8_t v) {
        if (alongX) grid.Set(a, b, v);
        else grid.Set(b, a, v);
    };
    for (std::int32_t a = first; a <= last; ++a) {
        set(a, b0, BuildingCellGrid::kBlocked);
        for (std::int32_t b = b0 + step; step < 0 ? b >= edge : b <= edge; b += step) set(a, b, strip);
    }
    // Closes the two end cells of the outermost row. With no strip beyond the wall row there is
    // nothing to close.
    if (closed && b0 != edge) {
        set(first, edge, BuildingCellGrid::kBlocked);
        set(last, edge, BuildingCellGrid::kBlocked);
    }
    for (const BuildingExit& exit : s.exits) {
        // The exit's own cell is floor as well, so a mover can stand in it.
        grid.Set(exit.cellX, exit.cellY, BuildingCellGrid::kFloor);
        // Opens the cell just outside as well. It lies in the row blocked above, which would
        // otherwise cut the exit off from the strip.
        grid.Set(exit.cellX + kOutward[side][0], exit.cellY + kOutward[side][1], BuildingCellGrid::kFloor);
    }
}

// Lists the cells of a side that belong to its openings, by the first case that applies: the
// balcony strip, the row inside the edge at roof level, or the cells behind windows and holes.
// MarkSideCells must have filled the grid before, since the balcony case searches for its strip
// value. Both lists are appended to, not cleared.
void Building::CollectOpeningCells(BuildingCellGrid& grid, std::int32_t storey, std::int32_t side, bool roofLevel) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || side < 0 || side > 3) return;
    BuildingSide& s = storeys[static_cast<std::size_t>(storey)].sides[side];
    const auto ref = [](std::int32_t x, std::int32_t y) {
        return BuildingCellRef{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)};
    };
    if (s.balcony != 0) {
        const std::uint8_t strip = static_cast<std::uint8_t>(BuildingCellGrid::kFirstStrip + side);
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            for (std::int32_t y = 0; y < grid.Depth(); ++y) {
                if (grid.At(x, y) == strip) s.openingCells.push_back(ref(x, y));
            }
        }
        return;
    }
    if (roofLevel) {
        std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // t = 0 and t = 1 are the two ends of the side, so the walk covers the full row one cell
        // inside the edge.
        SideCell(side, true, 0.0f, x0, y0);
        SideCell(side, true, 1.0f, x1, y1);
        LineStepper walk;
        if (walk.Start(x0, y0, x1, y1, false, false)) {
            int x = 0, y = 0;
            while (walk.Next(x, y)) {
                if (grid.Contains(x, y)) s.openingCells.push_back(ref(x, y));
            }
        }
        return;
    }
    if (!IsWallLayout(s.layout)) return;
    // The set keeps one entry when two parts fall on the same cell.
    std::set<std::pair<std::int32_t, std::int32_t>> openings;
    std::vector<std::pair<std::int32_t, std::int32_t>> beside;
    for (const WallLayoutPart& part : kWallLayouts[s.layout].parts) {
        const WallPartRow* p = PartRow(part.part);
        if (p == nullptr) continue;
        const bool window = p->openingKind == 1;
        // Real doors are left out here; of opening kind 2 only the parts without a door count.
        const bool hole = p->openingKind == 2 && p->realDoor == 0;
        if (!window && !hole) continue;
        std::int32_t x = 0, y = 0;
        SideCell(side, true, part.gridPosition, x, y);
        if (!grid.Contains(x, y)) continue;
        grid.Set(x, y, BuildingCellGrid::kOpening);
        openings.insert({x, y});
        // Five neighbours are looked at: the two along the wall and the three in the next row
        // inward. For an opening at (5, 3) on side 0 these are (4, 3), (6, 3), (4, 4), (5, 4) and
        // (6, 4).
        std::vector<std::pair<std::int32_t, std::int32_t>> candidates;
        if (side == 1 || side == 3) {
            const std::int32_t in = side == 1 ? x - 1 : x + 1;
            candidates = {{x, y - 1}, {x, y + 1}, {in, y - 1}, {in, y}, {in, y + 1}};
        } else {
            const std::int32_t in = side == 0 ? y + 1 : y - 1;
            candidates = {{x - 1, y}, {x + 1, y}, {x - 1, in}, {x, in}, {x + 1, in}};
        }
        for (const auto& c : candidates) {
            if (grid.IsWalkable(c.first, c.second)) beside.push_back(c);
        }
    }
    for (const auto& c : openings) s.openingCells.push_back(ref(c.first, c.second));
    // This filter waits until all openings are known, because a neighbour gathered early may turn
    // out to be the opening of a later part. Such a cell stays an opening cell and is not listed
    // as a firing cell too.
    for (const auto& c : beside) {
        const bool known = std::any_of(s.openingCells.begin(), s.openingCells.end(), [&](const BuildingCellRef& r) {
            return r.x == c.first && r.y == c.second;
        });
        if (!known) s.firingCells.push_back(ref(c.first, c.second));
    }
}

// Finds out where each exit of a side leads by probing outward from its cell, then enters the foot
// link. Ground exits lead to the map location outside; exits on any storey can lead into another
// building at the same floor height. Exits that reach nothing are removed, so they have to be
// placed again before they can be linked later.
void Building::LinkSideExits(std::int32_t storey, std::int32_t side) {
    if (gBattleMap == nullptr || storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || side < 0 ||
        side > 3) {
        return;
    }
    BattleMap& map = *gBattleMap;
    const std::int32_t own = firstLocation + storey;
    BuildingSide& s = storeys[static_cast<std::size_t>(storey)].sides[side];
    for (std::size_t e = 0; e < s.exits.size(); ++e) {
        BuildingExit& exit = s.exits[e];
        // A blocked exit keeps the location it was given, for the time when OpenExit opens it.
        if (exit.kind == BuildingExit::kBlockedExit) continue;
        exit.location = -1;
        const std::int32_t x = exit.cellX;
        const std::int32_t y = exit.cellY;
        // The outward direction is that of the nearest grid edge, with y winning a tie. In a grid
        // of 14 by 14 the exit (7, 2) is 6 cells from an x edge and 2 from a y edge, so it points
        // to octant 6, towards -y.
        const std::int32_t acrossX = std::min(x, gridWidth - x - 1);
        const std::int32_t acrossY = std::min(y, gridDepth - y - 1);
        std::int32_t direction = x < gridWidth - x - 1 ? 4 : 0;
        if (acrossY <= acrossX) direction = y < gridDepth - y - 1 ? 6 : 2;
        // The direction is in grid coordinates; a diagonal type needs it turned by one octant
        // before localToWorld is applied.
        if (IsDiagonal(type)) direction = NextOctantCounterClockwise(direction);
        const OctantDirection& step = kOctantDirections[direction];
        for (const float distance : kExitProbes) {
            const Vector3 local{static_cast<float>(x) + static_cast<float>(step.dx) * distance,
                                static_cast<float>(y) + static_cast<float>(step.dy) * distance, 0.0f};
            const Vector3 world = localToWorld.TransformPoint(local);
            // Written as a negated comparison so that NaN is skipped along with negative
            // positions; the upper bound below keeps the conversion to an integer in range.
            if (!(world.x + 0.5f >= 0.0f) || !(world.y + 0.5f >= 0.0f)) continue;
            const std::int32_t mx = static_cast<std::int32_t>(std::min(world.x + 0.5f, 1.0e6f));
            const std::int32_t my = static_cast<std::int32_t>(std::min(world.y + 0.5f, 1.0e6f));
            const MapCell* cell = map.CellAt(mx, my);
            if (cell == nullptr) continue;
            if (!IsBuildingTerrain(cell->terrain)) {
                // An upper storey cannot lead to open ground, so the probe goes on in search of a
                // building further out.
                if (storey != 0) continue;
                if (IsTerrainType(cell->terrain) && kTerrainMoveCosts[cell->terrain][0] < kProhibitiveCost) {
                    const MapLocation* outside = map.locationGrid.At(mx, my);
                    if (outside != nullptr) {
                        exit.location = static_cast<std::int32_t>(outside->index);
                        map.SetFootLink(static_cast<std::uint32_t>(own), outside->index, kGroundExitCost);
                    }
                }
                // The first cell outside building terrain settles a ground exit. If it is too
                // costly to cross or has no location, the exit stays at -1 and is dropped below;
                // nothing behind that cell is tried.
                break;
            }
            if (gBattleQueries == nullptr) continue;
            const Vector3 point{world.x, world.y, map.HeightAt(world.x, world.y)};
            Building* other = gBattleQueries->BuildingAt(point, true);
            // The near probes often still lie on this building. Excluding it also matters further
            // down: AddExitTo appends to the other building's exits, and appending to this side's
            // list could invalidate the reference held here.
            if (other == nullptr || other == this) continue;
            // Storeys are matched by height, not by number, as the buildings may stand on
            // different ground. With a base of 2, a storey height of 3 and storey 1, the other
            // building is asked for its storey at height 5.
            const float floor = Base() + static_cast<float>(storey) * storeyHeight;
            const std::int32_t s2 = other->StoreyAtHeight(floor, false);
            if (s2 < 0 || s2 >= static_cast<std::int32_t>(other->storeys.size())) continue;
            const std::int32_t theirs = other->firstLocation + s2;
            exit.location = theirs;
            map.SetFootLink(static_cast<std::uint32_t>(own), static_cast<std::uint32_t>(theirs), kAdjoiningCost);
            std::int32_t ignoredStorey = 0, otherSide = 0;
            other->NearestSide(point, ignoredStorey, otherSide);
            // Gives the other building a matching hole back to this storey. AddExitTo ignores the
            // request if that side already has an exit into this building.
            other->AddExitTo(BuildingExit::kHole, point, s2, otherSide, *this, storey);
            break;
        }
    }
    // Drops exits that found no location. Blocked ones stay even without one.
    s.exits.erase(std::remove_if(s.exits.begin(), s.exits.end(),
                                 [](const BuildingExit& exit) {
                                     return exit.location == -1 && exit.kind != BuildingExit::kBlockedExit;
                                 }),
                  s.exits.end());
}

// Links every side of every storey, except while the phase stage is 2. Without a queries object it
// still runs, but then only ground exits to the outside can be tied.
void Building::LinkAllExits() {
    if (gBattleQueries != nullptr && gBattleQueries->PhaseStage() == 2) return;
    for (std::int32_t level = 0; level < static_cast<std::int32_t>(storeys.size()); ++level) {
        for (std::int32_t side = 0; side < 4; ++side) LinkSideExits(level, side);
    }
}

// Storey n is location firstLocation + n, so each storey is linked to the one below. With
// firstLocation 40 and three storeys the links are 41 to 40 and 42 to 41; a single storey gets
// none.
void Building::LinkStoreys() {
    if (gBattleMap == nullptr) return;
    for (std::int32_t level = 1; level < static_cast<std::int32_t>(storeys.size()); ++level) {
        gBattleMap->SetFootLink(static_cast<std::uint32_t>(firstLocation + level),
                                static_cast<std::uint32_t>(firstLocation + level - 1), kStairsCost);
    }
}

void Building::ExitMapCells(std::vector<std::pair<std::int32_t, std::int32_t>>& out) const {
    if (storeys.empty()) return;
    for (const BuildingSide& side : storeys[0].sides) {
        for (const BuildingExit& exit : side.exits) {
            // Relies on the exit kinds from kDoor to kHole being one unbroken range of numbers; a
            // new kind numbered between them would be reported too.
            if (exit.kind < BuildingExit::kDoor || exit.kind > BuildingExit::kHole) continue;
            std::int32_t x = 0, y = 0;
            CellToMapCell(exit.cellX, exit.cellY, x, y);
            out.emplace_back(x, y);
        }
    }
}

// Minima are rounded up and maxima down, so the bounds take in whole cells between the corners: in
// cell units 10.2 to 14.8 gives 11 to 14. Mind the parameter order, in which maxY comes before
// minY.
void Building::FootprintCellBounds(std::int32_t& minX, std::int32_t& maxX, std::int32_t& maxY,
                                   std::int32_t& minY) const {
    minX = minY = 0x7fffffff;
    maxX = maxY = -0x7fffffff;
    for (const Vector3& c : corners) {
        minX = std::min(minX, static_cast<std::int32_t>(c.x / kCellSize + 0.999999f));
        maxX = std::max(maxX, static_cast<std::int32_t>(c.x / kCellSize));
        minY = std::min(minY, static_cast<std::int32_t>(c.y / kCellSize + 0.999999f));
        maxY = std::max(maxY, static_cast<std::int32_t>(c.y / kCellSize));
    }
}

void Building::AddExitTo(std::int32_t kind, const Vector3& point, std::int32_t storey, std::int32_t side,
                         const Building& other, std::int32_t otherStorey) {
    if (storey < 0 || storey >= static_cast<std::int32_t>(storeys.size()) || side < 0 || side > 3) return;
    BuildingSide& s = storeys[static_cast<std::size_t>(storey)].sides[side];
    const std::int32_t otherFirst = other.firstLocation;
    const std::int32_t otherLast = other.firstLocation + static_cast<std::int32_t>(other.storeys.size());
    // One exit per side is enough for each neighbouring building, whichever of its storeys it
    // leads to. This keeps repeated linking from either building from piling up exits.
    for (const BuildingExit& exit : s.exits) {
        if (exit.location >= otherFirst && exit.location < otherLast) return;
    }
    const Vector3 local = worldToLocal.TransformPoint(point);
    BuildingExit exit;
    exit.kind = kind;
    // The point may lie in the other building, so its rounded cell is clamped to this building's
    // footprint, inside the margin.
    exit.cellX = static_cast<std::uint8_t>(
        std::clamp(static_cast<std::int32_t>(std::max(local.x + 0.5f, 0.0f)), gridMargin, gridWidth - gridMargin - 1));
    exit.cellY = static_cast<std::uint8_t>(
        std::clamp(static_cast<std::int32_t>(std::max(local.y + 0.5f, 0.0f)), gridMargin, gridDepth - gridMargin - 1));
    exit.location = otherFirst + otherStorey;
    // Only a hole opens its cell in the grid; the blocked and door kinds added by LinkAdjoining
    // leave the cell as it is. The grid may not exist yet.
    if (kind == BuildingExit::kHole) {
        BuildingCellGrid* grid = storeys[static_cast<std::size_t>(storey)].cells.get();
        if (grid != nullptr) grid->Set(exit.cellX, exit.cellY, BuildingCellGrid::kFloor);
    }
    s.exits.push_back(exit);
}

// Looks for a wall shared by the two buildings and ties their storeys of matching height there.
// With a door on both sides the storeys get a foot link and an exit each; otherwise each gets a
// blocked exit.
void Building::LinkAdjoining(Building& other) {
    if (&other == this || gBattleMap == nullptr) return;
    const auto sideSegment = [](const Building& b, std::int32_t i) {
        const Vector3 a = b.corners[i];
        const Vector3 c = b.corners[(i + 1) % 4];
        const Vector3 d = c - a;
        // Only the middle 80 percent of each side is compared, from 0.1 to 0.9 of its length, so
        // buildings that merely touch at a corner do not count as adjoining.
        return Segment(a + d * 0.1f, d * 0.8f);
    };
    const float parallel = std::cos(5.0f * 3.14159265f / 180.0f);
    for (std::int32_t i = 0; i < 4; ++i) {
        const Segment mine = sideSegment(*this, i);
        for (std::int32_t j = 0; j < 4; ++j) {
            const Segment theirs = sideSegment(other, j);
            if (mine.DistanceToSegment(theirs) >= 0.01f) continue;
            const float lengths = mine.delta.Length() * theirs.delta.Length();
            // Sides less than 5 degrees from parallel qualify. The absolute value admits sides
            // running in opposite directions, and the length test avoids a division by zero.
            if (!(lengths > 0.0f) || std::fabs(mine.delta.Dot(theirs.delta)) / lengths <= parallel) continue;
            for (std::int32_t t = 0; t < static_cast<std::int32_t>(storeys.size()); ++t) {
                const std::int32_t s2 = other.StoreyAtHeight(Base() + static_cast<float>(t) * storeyHeight, false);
                if (s2 < 0 || s2 >= static_cast<std::int32_t>(other.storeys.size())) continue;
                const std::uint32_t here = static_cast<std::uint32_t>(firstLocation + t);
                const std::uint32_t there = static_cast<std::uint32_t>(other.firstLocation + s2);
                // Storeys already linked are passed over, so calling this from the other building
                // as well adds nothing to them.
                if (here >= gBattleMap->locationGrid.locations.size() ||
                    gBattleMap->locationGrid.locations[here].LinkTo(there) != nullptr) {
                    continue;
                }
                std::int32_t myPart = 0, theirPart = 0;
                const bool doors = LayoutHasDoor(storeys[static_cast<std::size_t>(t)].sides[i].layout, myPart) &&
                                   LayoutHasDoor(other.storeys[static_cast<std::size_t>(s2)].sides[j].layout, theirPart);
                std::int32_t kind = BuildingExit::kBlockedExit;
                const std::int32_t layout = storeys[static_cast<std::size_t>(t)].sides[i].layout;
                // The exit stands at this building's door, or at the layout's first slot when
                // there is none; without a valid layout it goes to the middle of the side.
                const float at = IsWallLayout(layout) ? kWallLayouts[layout].parts[myPart].gridPosition : 0.5f;
                std::int32_t cx = 0, cy = 0;
                SideCell(i, false, at, cx, cy);
                float wx = 0.0f, wy = 0.0f;
                CellToWorld(cx, cy, wx, wy);
                const Vector3 point{wx, wy, Base()};
                if (doors) {
                    gBattleMap->SetFootLink(here, there, kAdjoiningCost);
                    kind = BuildingExit::kDoorSetting1;
                }
                // A blocked exit already records the storey it would lead to, so OpenExit has only
                // its kind to change.
                AddExitTo(kind, point, t, i, other, s2);
                other.AddExitTo(kind, point, s2, j, *this, t);
            }
            // The first shared pair of sides ends the search; two buildings are joined along one
            // wall at most.
            return;
        }
    }
}

// Only the kind changes, and only for a blocked exit. The foot link and the grid cell are not
// touched here.
void Building::OpenExit(BuildingExit& exit) {
    if (exit.kind == BuildingExit::kBlockedExit) exit.kind = BuildingExit::kHole;
}

bool Building::HasOpenExitTo(std::int32_t storey, std::int32_t location) const {
    if (IsRubble() || storey < 0 || storey >= static_cast<std::int32_t>(storeys.size())) return false;
    for (const BuildingSide& side : storeys[static_cast<std::size_t>(storey)].sides) {
        for (const BuildingExit& exit : side.exits) {
            if (exit.location == location && exit.kind != BuildingExit::kBlockedExit) return true;
        }
    }
    return false;
}
