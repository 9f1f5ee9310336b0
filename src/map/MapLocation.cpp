/*
 * Answers questions about one node of the location graph and edits its links. A storey with a
 * building passes most questions to that building, while open ground is judged from the terrain
 * tables, the trees and gBattleMap, with fixed fallbacks when no map is set. A storey read from a
 * record has no building until ResolveBuilding succeeds, and until then StoreyIndex gives 0 and
 * GroundPoint treats it as open ground. The link edits change other locations in the grid's array
 * as well as this one.
 */
#include "map/MapLocation.h"

#include <algorithm>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/ConcealmentClasses.h"
#include "map/CrewWeapon.h"
#include "map/DirectionOctants.h"
#include "map/LocationGrid.h"
#include "map/LocationTree.h"
#include "platform/Random.h"

namespace {

// What every building storey counts as on the ground.
constexpr std::int32_t kStoreyGroundRow = 18;
// Guns lighter than this are carried up into buildings (slowly).
constexpr float kLightGunCalibreMm = 16.0f;

const TerrainTypeRow& RowOfType(std::uint8_t type) {
    // A type beyond the table reads row 0 instead of memory past its end.
    return kTerrainTypes[type < kTerrainTypeCount ? type : 0];
}

// A concealment class's value: the larger of its general and its second
// unit class's value.
float ClassValue(std::int32_t c) {
    const ConcealmentClassRow& row = kConcealmentClasses[IsConcealmentClass(c) ? c : 0];
    return std::max(row.general, row.perUnitClass[1]);
}

}  // namespace

std::int32_t MapLocation::StoreyIndex() const {
    if (!IsStorey() || building == nullptr) return 0;
    // A building's storeys sit in a row in the location array: with firstLocation 120, index 122
    // is level 2, which IsOnRoof calls the roof when storeyCount is 2.
    return static_cast<std::int32_t>(index) - building->firstLocation;
}

bool MapLocation::IsOnRoof() const {
    return IsStorey() && building != nullptr && StoreyIndex() >= building->storeyCount;
}

void MapLocation::GroundPoint(Vector3& out, const Vector3* toward) const {
    if (IsStorey() && building != nullptr) {
        building->StoreyPoint(StoreyIndex(), out, toward, false);
        return;
    }
    out.x = static_cast<float>(pointX);
    out.y = static_cast<float>(pointY);
    out.z = gBattleMap != nullptr ? gBattleMap->HeightAt(out.x, out.y) : 0.0f;
}

const TerrainTypeRow& MapLocation::GroundTypeRecord(const MapCell** cell) const {
    // Cleared before any return, so the caller sees null for a storey or a point off the map.
    if (cell != nullptr) *cell = nullptr;
    if (IsStorey()) return kTerrainTypes[kStoreyGroundRow];
    const MapCell* at = gBattleMap != nullptr ? gBattleMap->CellAt(pointX, pointY) : nullptr;
    if (at == nullptr) return RowOfType(type);
    if (cell != nullptr) *cell = at;
    return RowOfType(at->terrain);
}

float MapLocation::Concealment() const {
    if (IsStorey() && building != nullptr) return building->Concealment();
    const TerrainTypeRow& row = RowOfType(type);
    const float a = ClassValue(row.concealment);
    const float b = ClassValue(row.secondConcealment);
    // A stronger second class counts only by half: 0.2 and 0.6 give 0.4, while 0.6 and 0.2 stay
    // 0.6.
    float c = a >= b ? a : (a + b) * 0.5f;
    const std::int32_t count = std::min<std::int32_t>(treeCount, kMostTrees);
    for (std::int32_t i = count - 1; i >= 0; --i) {
        // Each tree hides a share of what is still open: at 0.4, a tree of 0.5 adds 0.5 * 0.6 and
        // gives 0.7.
        if (trees[i] != nullptr) c += trees[i]->CoverValue() * (1.0f - c);
    }
    return std::min(c, 1.0f);
}

bool MapLocation::IsWalledToward(float heading) const {
    if (IsStorey() || gBattleMap == nullptr) return false;
    const std::int32_t d = OppositeOctant(OctantOfAngle(heading));
    // Of two partners the higher index is the alternate location, which
    // owns the flagged cells.
    const bool split = HasPartner();
    const bool alternate = split && partner < static_cast<std::int32_t>(index);
    const std::int32_t x0 = static_cast<std::int32_t>(blockX) * 8;
    const std::int32_t y0 = static_cast<std::int32_t>(blockY) * 8;
    int walled = 0;
    for (std::int32_t x = x0; x < x0 + 8; ++x) {
        for (std::int32_t y = y0; y < y0 + 8; ++y) {
            const MapCell* cell = gBattleMap->CellAt(x, y);
            if (cell == nullptr) continue;
            // On a split tile each partner counts its own cells only, so the two can answer
            // differently for one heading.
            if (split && cell->IsAlternate() != alternate) continue;
            const std::int32_t code = gBattleMap->EdgeCode(x, y, d);
            // The count rises only after both class tests pass, and the search ends at the third
            // such cell.
            if (IsConcealmentClass(code) && kConcealmentClasses[code].blocking != 0 && ++walled >= 3) return true;
        }
    }
    return false;
}

std::int32_t MapLocation::CrewWeaponAccess(const CrewWeapon& weapon) const {
    if (!weapon.IsCrewServed()) return 0;
    if (!IsStorey() || building == nullptr) return 1;
    // A weapon not allowed on the roof still goes on to the light gun test below, so a light gun
    // gets 2 there.
    if (IsOnRoof() && weapon.AllowedOnRoof()) return 1;
    if (weapon.Family() != CrewWeapon::kGun) return 0;
    return weapon.DefaultCalibreMm() < kLightGunCalibreMm ? 2 : 0;
}

bool MapLocation::GroundCoverStops(float z, bool easyPass, std::int32_t* code) const {
    const TerrainTypeRow& row = RowOfType(type);
    // Bare ground returns before any draw, as does a height above the cover, so neither advances
    // the random sequence.
    if (row.vegetationHeight == 0.0f) return false;
    float ground = 0.0f;
    if (gBattleMap != nullptr) {
        const LocationGrid& grid = gBattleMap->locationGrid;
        const std::size_t at = static_cast<std::size_t>(blockY) * static_cast<std::size_t>(std::max(grid.tilesPerRow, 0)) +
                               blockX;
        // The column test is needed besides the size test: a blockX past the row's end would
        // otherwise read a tile of the next row.
        if (blockX < grid.tilesPerRow && at < grid.tileHeights.size()) ground = grid.tileHeights[at];
    }
    if (z > row.vegetationHeight + ground) return false;
    float pass = row.passChance;
    // Closes a quarter of the gap to certain passage: 0.6 becomes 0.7, and 1 stays 1.
    if (easyPass) pass += (1.0f - pass) * 0.25f;
    const float u = RandomUniform();
    if (!(u < 1.0f - pass)) return false;
    // Drawn even when code is null, so the number of draws does not depend on what the caller asks
    // for.
    const float u2 = RandomUniform();
    // Four equal shares pick the code: 0.6 * 4 is 2.4, entry 2. The cap keeps a draw of exactly 1
    // inside the array.
    if (code != nullptr) *code = row.effectCodes[std::min(static_cast<std::int32_t>(u2 * 4.0f), 3)];
    return true;
}

void MapLocation::Neighbours(std::vector<std::int32_t>& out) const {
    out.clear();
    for (std::int32_t i = std::min<std::int32_t>(linkCount, kMostLinks) - 1; i >= 0; --i) {
        out.push_back(static_cast<std::int32_t>(links[i].target));
    }
}

bool MapLocation::ResolveBuilding() {
    if (storedBuilding == 0) return true;
    Building* found = gBattleQueries != nullptr ? gBattleQueries->BuildingByIndex(storedBuilding - 1) : nullptr;
    // storedBuilding is kept on failure, so the call can be repeated once the building exists.
    if (found == nullptr) return false;
    building = found;
    storedBuilding = 0;
    return true;
}

namespace {

// Removes every link to target from a location's list, the last link
// taking a removed one's place.
void RemoveLinksTo(MapLocation& from, std::uint32_t target) {
    std::int32_t count = std::min<std::int32_t>(from.linkCount, MapLocation::kMostLinks);
    for (std::int32_t i = 0; i < count;) {
        if (from.links[i].target == target) {
            // The link moved in has not been tested yet, so i stays where it is.
            from.links[i] = from.links[count - 1];
            --count;
        } else {
            ++i;
        }
    }
    from.linkCount = static_cast<std::uint8_t>(count);
}

}  // namespace

void MapLocation::Unlink(LocationGrid& grid) {
    const std::int32_t count = std::min<std::int32_t>(linkCount, kMostLinks);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t target = links[i].target;
        // The location recognises itself by address, so Unlink must run on the element inside
        // grid.locations, not on a copy.
        if (target < grid.locations.size() && &grid.locations[target] != this) {
            // Only locations named in this list are visited; a one-way link pointing here, such as
            // KeepOnlyLinkBelow leaves, stays in the other's list.
            RemoveLinksTo(grid.locations[target], index);
        }
    }
    linkCount = 0;
}

void MapLocation::UnlinkWithPartner(LocationGrid& grid) {
    Unlink(grid);
    if (HasPartner() && static_cast<std::size_t>(partner) < grid.locations.size()) {
        // Only links go; both locations keep their partner index.
        grid.locations[static_cast<std::size_t>(partner)].Unlink(grid);
    }
}

void MapLocation::KeepOnlyLinkBelow(LocationGrid& grid) {
    bool found = false;
    LocationLink below;
    const std::int32_t count = std::min<std::int32_t>(linkCount, kMostLinks);
    // Location 0 has nothing below it, and index - 1 would wrap round to the largest unsigned
    // value.
    for (std::int32_t i = 0; i < count && index > 0; ++i) {
        if (links[i].target == index - 1) {
            below = links[i];
            found = true;
            break;
        }
    }
    // The link had to be copied first because this empties the list. It also removes the lower
    // storey's link back, which is what makes the restored link one-way.
    Unlink(grid);
    if (found) {
        links[0] = below;
        linkCount = 1;
    }
}
