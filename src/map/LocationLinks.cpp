// The links of the location graph and what they cost: each link is priced by
// grid route searches between the two locations' points, one per movement
// class, scaled for the slope between them and packed into a byte per class.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/CellMoveCost.h"
#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "map/LocationGrid.h"
#include "map/MapLocation.h"
#include "map/PricedLinks.h"

namespace {

// Grid cost points per cost byte: trunc(250 x 56 / 255) on foot and
// trunc(1000 x 56 / 255) for vehicles.
constexpr std::int32_t kFootCostUnit = 54;
constexpr std::int32_t kVehicleCostUnit = 219;
constexpr std::int32_t kMostCostByte = 254;
// Slopes steeper than 30 degrees count as 30 degrees.
constexpr float kSteepestSlope = 0.577f;
// The clearance each class keeps from obstacles on a link.
constexpr std::int32_t kLinkClearance[kMovementClassCount] = {0, 3, 4};
constexpr std::int32_t kLinkHeuristicWeight = 20;

// The index is taken as 64 bits so that both unsigned link targets and signed partner numbers can
// be passed unchanged; a negative partner counts as no location.
bool IsLocation(const LocationGrid& grid, std::int64_t index) {
    return index >= 0 && static_cast<std::uint64_t>(index) < grid.locations.size();
}

// Points are in cells, so they are scaled by the cell size before the height lookup. A grid
// without a map reads as flat, which leaves link costs unscaled.
float GroundHeightOf(const LocationGrid& grid, const MapLocation& l) {
    if (grid.map == nullptr) return 0.0f;
    return grid.map->HeightAt(static_cast<float>(l.pointX) * grid.map->cell,
                              static_cast<float>(l.pointY) * grid.map->cell);
}

// Dividing by the slope factor raises the cost, and the division by the unit rounds up, so a cost
// of 1 or more never becomes a free link. On foot, 100 on the flat gives (100 + 53) / 54 = 2; with
// factor 0.5016 it is 199 and gives 4. Large costs saturate at kMostCostByte.
std::uint8_t CostByte(std::int32_t cost, float factor, std::int32_t unit) {
    // Tested before scaling: the impassable value would otherwise be clamped like a long route and
    // the link would look usable.
    if (cost >= kImpassableCost) return MapLocation::kNotPassable;
    const std::int64_t scaled = static_cast<std::int64_t>(static_cast<float>(cost) / factor);
    const std::int64_t units = (scaled + unit - 1) / unit;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(units, 0, kMostCostByte));
}

// Drops `from`'s entry for `target` (the last entry takes its place).
void DropLinkTo(MapLocation& from, std::uint32_t target) {
    for (std::int32_t i = 0; i < from.linkCount; ++i) {
        if (from.links[i].target != target) continue;
        from.links[i] = from.links[from.linkCount - 1];
        // The list stays dense because every reader stops at linkCount. The order of entries is
        // not kept, so a pointer to an entry may name another location after a drop.
        from.links[from.linkCount - 1] = LocationLink{};
        --from.linkCount;
        return;
    }
}

// A free entry of a's list for a new link: the next one, or the last one
// when the list is full, whose location then loses its link back to a.
LocationLink& FreeLinkEntry(LocationGrid& grid, std::uint32_t a) {
    MapLocation& la = grid.locations[a];
    // The entry is counted at once, before it names a target, so the caller has to fill it before
    // anything else walks the list.
    if (la.linkCount < MapLocation::kMostLinks) return la.links[la.linkCount++];
    LocationLink& last = la.links[MapLocation::kMostLinks - 1];
    // Without this the evicted neighbour would keep a one-sided link, which SetLink refuses to
    // reprice. The returned entry still holds its old target and costs until the caller overwrites
    // them.
    if (IsLocation(grid, last.target)) DropLinkTo(grid.locations[last.target], a);
    return last;
}

}  // namespace

LocationLink* MapLocation::LinkTo(std::uint32_t target) {
    for (std::int32_t i = 0; i < linkCount && i < kMostLinks; ++i) {
        if (links[i].target == target) return &links[i];
    }
    return nullptr;
}

const LocationLink* MapLocation::LinkTo(std::uint32_t target) const {
    return const_cast<MapLocation*>(this)->LinkTo(target);
}

// Creates or reprices the link in both directions with the same bytes; the slope is taken without
// sign, so uphill and downhill cost the same. It never removes a link: a class given an impassable
// cost is just marked so.
void MapLocation::SetLink(LocationGrid& grid, std::uint32_t a, std::uint32_t b, const std::int32_t costs[3]) {
    if (a == b || !IsLocation(grid, a) || !IsLocation(grid, b)) return;
    LocationLink* ab = grid.locations[a].LinkTo(b);
    LocationLink* ba = nullptr;
    if (ab != nullptr) {
        ba = grid.locations[b].LinkTo(a);
        if (ba == nullptr) return;  // one-sided: left for the code that made it
    } else {
        ab = &FreeLinkEntry(grid, a);
        ba = &FreeLinkEntry(grid, b);
        // Both entries are taken before either target is written. If a's new entry already named
        // b, making room in a full list of b that ends in a would drop it again.
        ab->target = b;
        ba->target = a;
    }

    const MapLocation& la = grid.locations[a];
    const MapLocation& lb = grid.locations[b];
    const float dx = static_cast<float>(la.pointX - lb.pointX);
    const float dy = static_cast<float>(la.pointY - lb.pointY);
    const float distance = std::sqrt(dx * dx + dy * dy);
    float s = 0.0f;
    // Two locations on the same point keep slope 0, which avoids a division by zero.
    if (distance > 0.0f) s = std::fabs(GroundHeightOf(grid, la) - GroundHeightOf(grid, lb)) / distance;
    // The cap also keeps the divisors positive: the vehicle factor is about 0.098 at 0.577 and
    // would reach 0 near a slope of 0.62.
    s = std::min(s, kSteepestSlope);
    // For points 8 cells apart with a height difference of 2, s is 0.25 and the factors are about
    // 0.849 on foot and 0.688 for vehicles. A cost of 400 then gives byte 9 instead of 8 on foot,
    // and 3 instead of 2 for vehicles.
    const float footFactor = 1.0f - 0.40657f * s - 0.79238f * s * s;
    const float vehicleFactor = 1.0f - 1.0067f * s - 0.96331f * s * s;

    for (std::int32_t k = 0; k < kMovementClassCount; ++k) {
        const bool vehicle = kMovementClasses[k].vehicle != 0;
        const std::uint8_t byte = CostByte(costs[k], vehicle ? vehicleFactor : footFactor,
                                           vehicle ? kVehicleCostUnit : kFootCostUnit);
        ab->cost[k] = byte;
        ba->cost[k] = byte;
    }
}

bool BattleMap::CellBlocksAllClasses(const MapCell& cell) {
    for (std::int32_t k = 0; k < kMovementClassCount; ++k) {
        if (TileMoveCost(cell, k) < kProhibitiveCost) return false;
    }
    return true;
}

// Answers 2 when every class found a route, 1 when only some did and 0 when none did. The costs
// are set to impassable first, so they are defined on each early return too.
std::int32_t BattleMap::PriceLink(GridPathfinder& search, std::uint32_t a, std::uint32_t b,
                                  std::int32_t costs[3]) const {
    for (std::int32_t k = 0; k < kMovementClassCount; ++k) costs[k] = kImpassableCost;
    if (!IsLocation(locationGrid, a) || !IsLocation(locationGrid, b)) return 0;
    const MapLocation& la = locationGrid.locations[a];
    const MapLocation& lb = locationGrid.locations[b];
    const MapCell* ca = CellAt(la.pointX, la.pointY);
    const MapCell* cb = CellAt(lb.pointX, lb.pointY);
    // A point that no class can enter settles the answer without running a search; one class that
    // can enter both is enough to go on.
    if (ca == nullptr || cb == nullptr || CellBlocksAllClasses(*ca) || CellBlocksAllClasses(*cb)) return 0;

    // The rectangle of the two points with a margin; a short diagonal gets a
    // wider one than a long straight link.
    const std::int32_t dx = std::abs(la.pointX - lb.pointX);
    const std::int32_t dy = std::abs(la.pointY - lb.pointY);
    // The smaller offset decides: 8 by 0 gets a margin of 3, 8 by 1 gets 2, and 8 by 8 gets 1.
    const std::int32_t margin = std::max(1, 3 - std::min(dx, dy));
    GridSearchParams params;
    params.x0 = std::max(0, std::min(la.pointX, lb.pointX) - margin);
    // The upper bounds are one past the last cell. Points at x 4 and 12 with margin 3 give x0 = 1
    // and x1 = 16 on a wide enough map.
    params.x1 = std::min(cellGrid.width - 1, std::max(la.pointX, lb.pointX) + margin) + 1;
    params.y0 = std::max(0, std::min(la.pointY, lb.pointY) - margin);
    params.y1 = std::min(cellGrid.height - 1, std::max(la.pointY, lb.pointY) + margin) + 1;
    params.noise = 0;
    params.goalHeading = -1;
    params.neighbourhood = 1;
    params.heuristicWeight = kLinkHeuristicWeight;
    params.avoid = nullptr;
    // A cell key holds x above the low 15 bits and y in them, so y must stay below 32768; (12, 4)
    // becomes 393220.
    const std::int32_t start = (la.pointX << 15) | la.pointY;
    params.goalKey = (lb.pointX << 15) | lb.pointY;

    const GridSearchData data{cells.data(), cellGrid.width, cellGrid.height, &locationGrid};
    std::int32_t found = 0;
    for (std::int32_t k = 0; k < kMovementClassCount; ++k) {
        params.movementClass = k;
        params.clearance = kLinkClearance[k];
        std::int32_t cost = 0;
        // Passed by address like the cost, so both are set afresh for each class and nothing
        // carries over from the previous search.
        std::int32_t budget = 0;  // no limit
        const RouteResult result =
            search.Start(data, start, params.goalKey, params, RouteWaypointForm{},
                         RouteOutputs{nullptr, &cost, &budget}, HeadingWordOf(0, kHeadingFree, 0));
        if (result == kRouteFound) {
            costs[k] = cost;
            ++found;
        }
    }
    if (found == 0) return 0;
    return found == kMovementClassCount ? 2 : 1;
}

// While pairs are being recorded, the pair is only noted and the answer is 0, so callers make no
// link. Afterwards a stored price is used if there is one; any other pair is searched here, with a
// pathfinder created on first need and kept.
std::int32_t BattleMap::LinkCosts(std::uint32_t a, std::uint32_t b, std::int32_t costs[3]) {
    if (pricedLinks != nullptr) {
        if (pricedLinks->Recording()) {
            pricedLinks->Record(a, b);
            for (std::int32_t k = 0; k < kMovementClassCount; ++k) costs[k] = kImpassableCost;
            return 0;
        }
        PricedLinks::Price price;
        if (pricedLinks->Take(a, b, price)) {
            for (std::int32_t k = 0; k < kMovementClassCount; ++k) costs[k] = price.costs[k];
            return price.answer;
        }
    }
    if (gridSearch == nullptr) gridSearch = new GridPathfinder(GridPathfinder::kMapCapacity);
    return PriceLink(*gridSearch, a, b, costs);
}

void BattleMap::LinkLocations(std::uint32_t a, std::uint32_t b) {
    std::int32_t costs[3];
    // An answer of 0 leaves the graph as it is: an existing link between the two is neither
    // removed nor repriced.
    if (LinkCosts(a, b, costs) > 0) MapLocation::SetLink(locationGrid, a, b, costs);
}

// Links a to b and its alternate c. When those two are linked to each other, one link to the
// better of them is enough; otherwise a gets a link to each. The index b must be valid, which the
// callers check.
void BattleMap::LinkToBetterOf(std::uint32_t a, std::uint32_t b, std::int32_t c) {
    if (!IsLocation(locationGrid, c)) {
        LinkLocations(a, b);
        return;
    }
    const std::uint32_t alt = static_cast<std::uint32_t>(c);
    if (locationGrid.locations[b].LinkTo(alt) == nullptr) {
        LinkLocations(a, b);
        LinkLocations(a, alt);
        return;
    }
    std::int32_t viaB[3];
    std::int32_t viaC[3];
    // Both pairs are priced here just as in the branch above, so a recording pass notes the same
    // pairs whichever branch it takes.
    const std::int32_t answerB = LinkCosts(a, b, viaB);
    const std::int32_t answerC = LinkCosts(a, alt, viaC);
    // More passable classes win first, then the lower foot cost, with ties going to c. If c
    // answers 2 at foot cost 500 and b answers 1 at 300, c is taken.
    const bool takeC = answerC > answerB || (answerC == answerB && viaC[0] <= viaB[0]);
    // The costs just found are the ones LinkLocations would find again.
    if (takeC) {
        if (answerC > 0) MapLocation::SetLink(locationGrid, a, alt, viaC);
    } else if (answerB > 0) {
        MapLocation::SetLink(locationGrid, a, b, viaB);
    }
}

void BattleMap::LinkWithAlternate(std::uint32_t a, std::uint32_t b) {
    if (!IsLocation(locationGrid, b)) return;
    LinkToBetterOf(a, b, locationGrid.locations[b].partner);
}

void BattleMap::LinkBothWithAlternates(std::uint32_t a, std::uint32_t b) {
    if (!IsLocation(locationGrid, a) || !IsLocation(locationGrid, b)) return;
    LinkToBetterOf(a, b, locationGrid.locations[b].partner);
    const std::int32_t altA = locationGrid.locations[a].partner;
    // The alternate of a makes its own choice, so the two halves of a may end up linked to
    // different halves of b.
    if (IsLocation(locationGrid, altA)) LinkToBetterOf(static_cast<std::uint32_t>(altA), b, locationGrid.locations[b].partner);
}

void BattleMap::LinkLocationPair(std::uint32_t a, std::uint32_t b) {
    if (!IsLocation(locationGrid, a) || !IsLocation(locationGrid, b)) return;
    const bool splitA = locationGrid.locations[a].HasPartner();
    const bool splitB = locationGrid.locations[b].HasPartner();
    if (!splitA && !splitB) {
        LinkLocations(a, b);
    } else if (!splitA) {
        LinkWithAlternate(a, b);
    } else if (splitB) {
        LinkBothWithAlternates(a, b);
    } else {
        // Only a is split here, so the arguments are swapped: LinkWithAlternate looks for the
        // partner on its second one.
        LinkWithAlternate(b, a);
    }
}

void BattleMap::LinkLocationWithPartner(std::uint32_t location) {
    if (!IsLocation(locationGrid, location)) return;
    const std::int32_t partner = locationGrid.locations[location].partner;
    // Storeys are left out; ApplyMapUpdate has their building link them instead.
    if (IsLocation(locationGrid, partner) && !locationGrid.locations[location].IsStorey()) {
        LinkLocations(location, static_cast<std::uint32_t>(partner));
    }
}

// Takes a cost in grid points, not a finished byte: SetLink still applies the slope and the unit,
// so 540 on the flat is stored as 10.
void BattleMap::SetFootLink(std::uint32_t a, std::uint32_t b, std::int32_t cost) {
    const std::int32_t costs[3] = {cost, kImpassableCost, kImpassableCost};
    MapLocation::SetLink(locationGrid, a, b, costs);
}

MapUpdate BattleMap::MakeMapUpdate(std::uint32_t location, std::vector<std::uint32_t> furtherLocations) const {
    MapUpdate update;
    update.location = location;
    if (IsLocation(locationGrid, location)) {
        const MapLocation& l = locationGrid.locations[location];
        update.isStorey = l.IsStorey();
        update.partner = l.partner;
    }
    update.furtherLocations = std::move(furtherLocations);
    return update;
}

void BattleMap::RelinkWithPartner(std::uint32_t location) { LinkLocationWithPartner(location); }

void BattleMap::ApplyMapUpdate(const MapUpdate& update) {
    if (!IsLocation(locationGrid, update.location)) return;
    // The location is read again here: the graph may have changed since the
    // update was queued.
    const std::uint32_t index = update.location;
    // Relinking leaves an old link standing when its new answer is 0, so this has to come before
    // the steps below.
    locationGrid.locations[index].UnlinkWithPartner(locationGrid);
    const MapLocation& l = locationGrid.locations[index];
    if (l.IsStorey()) {
        if (l.building != nullptr) {
            Building* building = l.building;
            building->LinkAllExits();
            building->LinkStoreys();
        }
    } else if (l.partner >= 0 && static_cast<std::uint32_t>(l.partner) > index) {
        // Only the lower index of a pair makes the partner link: with 40 and 1200, the update for
        // 40 does it and the one for 1200 does not.
        RelinkWithPartner(index);
    }
    // Comes after the partner link because LinkToBetterOf picks a single half only if the two
    // halves are already linked.
    for (const std::uint32_t further : update.furtherLocations) LinkLocationPair(index, further);
}
