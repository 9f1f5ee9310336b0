// Location routes over a made 40 x 40 tile graph with many equal prices
// (ties everywhere), alternate parts of tiles, a three-storey building,
// minefields, held locations and links the graph no longer has: every route
// of many start/goal pairs, for every movement class and minefield mode, is
// folded into one digest. The digest was recorded from the straightforward
// search (a hashed key map, steps read straight off the locations); any
// change of the nodes, their order, the tie-breaking or a cost changes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "combat/Minefield.h"
#include "map/Building.h"
#include "map/LocationGrid.h"
#include "map/LocationPathfinder.h"

namespace {

constexpr std::int32_t kSide = 40;

struct MadeGraph {
    LocationGrid grid;
    Building house;
    Minefield marked;
    Minefield active;
    Minefield cleared;
    std::set<std::int32_t> held;

    MadeGraph() {
        std::mt19937 rng(20261230u);
        auto draw = [&rng](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
        // Few distinct prices, so that many routes cost the same.
        auto price = [&draw]() -> std::uint8_t {
            static constexpr std::uint8_t kPrices[] = {10, 10, 10, 14, 14, 20, 255};
            return kPrices[draw(7)];
        };
        for (std::int32_t y = 0; y < kSide; ++y) {
            for (std::int32_t x = 0; x < kSide; ++x) Add(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
        }
        for (std::int32_t y = 0; y < kSide; ++y) {
            for (std::int32_t x = 0; x < kSide; ++x) {
                const std::int32_t here = y * kSide + x;
                const std::int32_t right = x + 1 < kSide ? here + 1 : -1;
                const std::int32_t down = y + 1 < kSide ? here + kSide : -1;
                const std::int32_t diagonal = right >= 0 && down >= 0 ? here + kSide + 1 : -1;
                const std::int32_t anti = x > 0 && down >= 0 ? here + kSide - 1 : -1;
                for (const std::int32_t to : {right, down, diagonal, anti}) {
                    if (to < 0 || draw(10) == 0) continue;  // some ways are missing
                    Link(here, to, price(), price(), price());
                }
            }
        }
        // Alternate parts of some tiles, linked to their tile and a neighbour.
        for (std::int32_t i = 0; i < 60; ++i) {
            const std::int32_t tile = static_cast<std::int32_t>(draw(kSide * kSide));
            if (grid.locations[static_cast<std::size_t>(tile)].partner >= 0) continue;
            const MapLocation& t = grid.locations[static_cast<std::size_t>(tile)];
            const std::int32_t alt = Add(t.blockX, t.blockY);
            grid.locations[static_cast<std::size_t>(tile)].partner = alt;
            grid.locations[static_cast<std::size_t>(alt)].partner = tile;
            Link(tile, alt, 6, 6, 6);
            const std::int32_t other = static_cast<std::int32_t>(draw(kSide * kSide));
            Link(alt, other, price(), price(), price());
        }
        // A three-storey house on tile (20, 20), its stairs from the ground.
        EXPECT_TRUE(house.LayOutFootprint(1, 0, 0));
        EXPECT_TRUE(house.MakeLevels(3, 0, false));
        house.firstLocation = static_cast<std::int32_t>(grid.locations.size());
        for (std::int32_t s = 0; s < house.levelCount; ++s) {
            const std::int32_t i = Add(20, 20);
            grid.locations[static_cast<std::size_t>(i)].type = kStoreyTerrainType;
            grid.locations[static_cast<std::size_t>(i)].building = &house;
            if (s > 0) Link(i - 1, i, 8, 255, 255);
        }
        Link(20 * kSide + 20, house.firstLocation, 5, 255, 255);
        Link(20 * kSide + 21, house.firstLocation + house.levelCount - 1, 30, 255, 255);  // a ladder
        // Minefields: one side's marked, the other's active, a cleared one
        // known to both.
        marked.identity.side = 0;
        marked.state = Minefield::kMarked;
        active.identity.side = 1;
        active.state = Minefield::kActive;
        cleared.identity.side = 1;
        cleared.known = true;
        cleared.state = Minefield::kCleared;
        Minefield* fields[] = {&marked, &active, &cleared};
        for (std::int32_t i = 0; i < 90; ++i) {
            grid.locations[draw(kSide * kSide)].minefield = fields[i % 3];
        }
        for (std::int32_t i = 0; i < 40; ++i) held.insert(static_cast<std::int32_t>(draw(kSide * kSide)));
        // Cut-off tiles: every way into them is closed, so a search for one
        // walks all it can reach.
        for (std::int32_t i = 0; i < 80; ++i) {
            MapLocation& l = grid.locations[draw(kSide * kSide)];
            for (std::int32_t k = 0; k < l.linkCount; ++k) {
                MapLocation& other = grid.locations[l.links[k].target];
                LocationLink* back = other.LinkTo(l.index);
                for (std::int32_t c = 0; c < 3; ++c) {
                    l.links[k].cost[c] = MapLocation::kNotPassable;
                    if (back != nullptr) back->cost[c] = MapLocation::kNotPassable;
                }
            }
        }
        // Links to locations a rebuilt graph no longer has.
        for (std::int32_t i = 0; i < 20; ++i) {
            MapLocation& l = grid.locations[draw(kSide * kSide)];
            if (l.linkCount >= MapLocation::kMostLinks) continue;
            LocationLink& gone = l.links[l.linkCount++];
            gone.target = 100000u + static_cast<std::uint32_t>(i);
            gone.cost[0] = gone.cost[1] = gone.cost[2] = 1;
        }
    }

    std::int32_t Add(std::uint16_t bx, std::uint16_t by) {
        MapLocation l;
        l.index = static_cast<std::uint32_t>(grid.locations.size());
        l.blockX = bx;
        l.blockY = by;
        grid.locations.push_back(l);
        return static_cast<std::int32_t>(l.index);
    }
    void Link(std::int32_t a, std::int32_t b, std::uint8_t foot, std::uint8_t wheels, std::uint8_t tracks) {
        if (a == b) return;
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            MapLocation& l = grid.locations[static_cast<std::size_t>(from)];
            if (l.linkCount >= MapLocation::kMostLinks || l.LinkTo(static_cast<std::uint32_t>(to)) != nullptr) return;
        }
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            MapLocation& l = grid.locations[static_cast<std::size_t>(from)];
            LocationLink& link = l.links[l.linkCount++];
            link.target = static_cast<std::uint32_t>(to);
            link.cost[0] = foot;
            link.cost[1] = wheels;
            link.cost[2] = tracks;
        }
    }
};

struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    void Add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            value ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFFu;
            value *= 1099511628211ull;
        }
    }
};

struct Totals {
    std::uint64_t digest = 0;
    std::int32_t found = 0;
    std::int32_t none = 0;
};

// Every pair searched by one pathfinder (so its buffers are reused from
// search to search) under `params`.
Totals SearchPairs(const MadeGraph& g, const LocationSearchParams& params, bool includeStart) {
    LocationPathfinder search(64);
    std::mt19937 rng(7u);
    const auto count = static_cast<std::uint32_t>(g.grid.locations.size());
    Digest digest;
    Totals totals;
    RouteWaypointForm form;
    form.includeStart = includeStart;
    for (std::int32_t i = 0; i < 150; ++i) {
        const auto start = static_cast<std::int32_t>(rng() % count);
        const auto goal = static_cast<std::int32_t>(rng() % count);
        std::vector<std::int32_t> path;
        std::int32_t cost = -1;
        const RouteResult result = search.Start(g.grid, start, goal, params, form, RouteOutputs{&path, &cost, nullptr});
        digest.Add(result);
        digest.Add(cost);
        digest.Add(static_cast<std::int64_t>(path.size()));
        for (const std::int32_t key : path) digest.Add(key);
        (result == kRouteFound ? totals.found : totals.none) += 1;
    }
    totals.digest = digest.value;
    return totals;
}

TEST(LocationRouteDigest, RoutesOfManyPairsMatchTheRecordedOnes) {
    const MadeGraph g;
    const struct {
        std::int32_t movementClass;
        std::int32_t side;
        std::int32_t minefieldMode;
        bool avoid;
        bool includeStart;
        std::uint64_t digest;
    } cases[] = {
        {0, 0, 0, false, true, 0xb1a4287b8be4c6fbull},
        {0, 0, 1, true, true, 0x47601330a5b056c2ull},
        {0, 1, 2, true, false, 0xe95281fe8835f349ull},
        {1, 0, 1, false, true, 0x13abab88a4002595ull},
        {1, 1, 2, true, true, 0x6c20cff1b8d83b17ull},
        {2, 0, 2, false, false, 0x8b250c0bc58cad84ull},
        {2, 1, 1, true, true, 0x1564b3bd8afe5dd4ull},
    };
    for (const auto& c : cases) {
        LocationSearchParams params;
        params.movementClass = c.movementClass;
        params.side = c.side;
        params.minefieldMode = c.minefieldMode;
        params.avoid = c.avoid ? &g.held : nullptr;
        const Totals t = SearchPairs(g, params, c.includeStart);
        // Both kinds of answer occur, so the digest covers whole searches
        // of the reachable part as well as found routes.
        EXPECT_GT(t.found, 0) << c.movementClass;
        EXPECT_GT(t.none, 0) << c.movementClass;
        EXPECT_EQ(t.digest, c.digest) << "class " << c.movementClass << " side " << c.side << " mode "
                                      << c.minefieldMode << " found " << t.found << " 0x" << std::hex << t.digest;
    }
}

}  // namespace
