// Grid routes over a made 97 x 97 cell map with ground of few distinct prices
// (ties everywhere), water, cliffs with gaps, a walled pocket, building walls
// and storeys whose tiles do or do not let the fallback through, alternate
// locations, cover, obstacle distances and other movers' cells: every route
// of many start/goal pairs, for every movement class, neighbourhood and the
// options the search takes (noise, clearance, goal facing, start headings,
// estimate weights, windows cut to the map or shutting the goal out, slices
// with the ground changed between them and a restart), is folded into one
// digest with the nodes expanded and the generator's state. The digests were
// recorded from the straightforward search (every cell cost found as a move
// needs it, the hashed key map); any change of a route, a cost, the order of
// equal nodes, the nodes expanded or the draws changes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "map/GridStepModel.h"
#include "platform/Random.h"
#include "support/FakeClock.h"

namespace {

constexpr std::uint8_t kDirt = 20;       // 15 / 10 / 10
constexpr std::uint8_t kPavement = 30;   // 17 / 10 / 10
constexpr std::uint8_t kGrassTall = 28;  // 15 / 10 / 10
constexpr std::uint8_t kRough = 9;       // 10 / 205 / 105
constexpr std::uint8_t kFootOnly = 11;   // 38 / impassable / impassable
constexpr std::uint8_t kWall = 12;       // impassable, location fallback
constexpr std::uint8_t kStorey = 17;     // 9999 / impassable / impassable, location fallback
constexpr std::uint8_t kWater = 54;
constexpr std::uint8_t kCliff = 44;      // impassable, no fallback

std::int32_t Key(std::int32_t x, std::int32_t y) { return (x << 15) | y; }

struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    void Add(std::int64_t v) {
        for (int i = 0; i < 8; ++i) {
            value ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xFFu;
            value *= 1099511628211ull;
        }
    }
};

// How a case's windows are made.
enum WindowMode : std::int32_t {
    kWholeMap,     // the map's cells
    kBeyondMap,    // reaching past every side of the map (cut to it)
    kMargin,       // start and goal widened by `margin`, as the map's route wrapper does
};

// How a case's start headings are made.
enum StartHeading : std::int32_t { kFree, kKnown, kTurned };

struct Case {
    std::int32_t movementClass;
    std::int32_t neighbourhood;
    std::int32_t noise;
    std::int32_t clearance;
    bool avoid;
    bool goalFacing;
    StartHeading startHeading;
    std::int32_t weight;
    WindowMode window;
    std::int32_t margin;
    bool keepCosts;
    bool sliced;
    bool straightFilter;
    std::uint64_t digest;
};

class GridRouteDigest : public ::testing::Test {
protected:
    GridRouteDigest() : map(6, 6, nullptr) {
        BuildTerrainMoveCosts();
        map.locationGrid.MakeTileLocations();
        Make();
        ResetRandom();
    }
    ~GridRouteDigest() override {
        GridStepModel::KeepSliceCosts(true);
        GridStepModel::SetMostWholeWindowCells(std::int64_t(1) << 21);
        ResetRandom();
    }

    std::int32_t Width() const { return map.cellGrid.width; }
    std::int32_t Height() const { return map.cellGrid.height; }
    MapCell& Cell(std::int32_t x, std::int32_t y) { return *map.CellAt(x, y); }
    void Paint(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t type) {
        for (std::int32_t y = std::max(0, y0); y <= std::min(Height() - 1, y1); ++y) {
            for (std::int32_t x = std::max(0, x0); x <= std::min(Width() - 1, x1); ++x) Cell(x, y).terrain = type;
        }
    }

    void Make() {
        std::mt19937 rng(20261230u);
        auto draw = [&rng](std::uint32_t n) { return static_cast<std::int32_t>(rng() % n); };
        Paint(0, 0, Width() - 1, Height() - 1, kDirt);
        // Ground that costs vehicles what dirt does, and costly ground.
        const std::uint8_t patches[] = {kPavement, kGrassTall, kGrassTall, kRough, kRough, kFootOnly};
        for (std::int32_t i = 0; i < 70; ++i) {
            const std::int32_t x = draw(std::uint32_t(Width()));
            const std::int32_t y = draw(std::uint32_t(Height()));
            Paint(x, y, x + draw(9), y + draw(9), patches[draw(6)]);
        }
        // Ponds, and cliff lines with gaps of 1 to 3 cells.
        for (std::int32_t i = 0; i < 12; ++i) {
            const std::int32_t x = draw(std::uint32_t(Width()));
            const std::int32_t y = draw(std::uint32_t(Height()));
            Paint(x, y, x + 1 + draw(5), y + 1 + draw(5), kWater);
        }
        for (std::int32_t i = 0; i < 10; ++i) {
            const std::int32_t x = draw(std::uint32_t(Width()));
            const std::int32_t y = draw(std::uint32_t(Height()));
            const std::int32_t length = 10 + draw(25);
            const std::int32_t gap = draw(std::uint32_t(length));
            const std::int32_t gapWidth = 1 + draw(3);
            for (std::int32_t k = 0; k < length; ++k) {
                if (k >= gap && k < gap + gapWidth) continue;
                if (i % 2 == 0) {
                    Paint(x + k, y, x + k, y, kCliff);
                } else {
                    Paint(x, y + k, x, y + k, kCliff);
                }
            }
        }
        // Buildings: walls round storey cells on whole tiles, every other
        // tile's location passable (the fallback opens its walls at 9999).
        for (std::int32_t i = 0; i < 10; ++i) {
            const std::int32_t tx = draw(std::uint32_t(map.locationGrid.tilesPerRow));
            const std::int32_t ty = draw(std::uint32_t(map.locationGrid.tilesPerColumn));
            const std::int32_t x0 = tx * 8 + 1;
            const std::int32_t y0 = ty * 8 + 1;
            Paint(x0, y0, x0 + 5, y0 + 5, kWall);
            Paint(x0 + 1, y0 + 1, x0 + 4, y0 + 4, kStorey);
            Paint(x0 + 2 + draw(2), y0, x0 + 2 + draw(2), y0, kStorey);  // a door
            MapLocation* tile = map.locationGrid.At(x0, y0);
            if (tile != nullptr) tile->type = i % 2 == 0 ? kDirt : kWater;
        }
        // Alternate parts of some tiles, of the other kind of location.
        for (std::int32_t i = 0; i < 6; ++i) {
            const std::int32_t tx = draw(std::uint32_t(map.locationGrid.tilesPerRow));
            const std::int32_t ty = draw(std::uint32_t(map.locationGrid.tilesPerColumn));
            MapLocation* tile = map.locationGrid.At(tx * 8, ty * 8);
            if (tile == nullptr || tile->partner >= 0) continue;
            MapLocation alternate;
            alternate.index = static_cast<std::uint32_t>(map.locationGrid.locations.size());
            alternate.blockX = tile->blockX;
            alternate.blockY = tile->blockY;
            alternate.type = tile->type == kWater ? kDirt : kWater;
            alternate.partner = static_cast<std::int32_t>(tile->index);
            tile->partner = static_cast<std::int32_t>(alternate.index);
            map.locationGrid.locations.push_back(alternate);
            for (std::int32_t y = ty * 8; y < ty * 8 + 8; y += 2) {
                for (std::int32_t x = tx * 8; x < tx * 8 + 8; ++x) {
                    Cell(x, y).SetAlternate(true);
                    if (x % 3 == 0) Cell(x, y).terrain = kWall;
                }
            }
        }
        // A pocket shut in by cliffs: searches to it try their whole window.
        Paint(70, 20, 78, 28, kCliff);
        Paint(72, 22, 76, 26, kDirt);
        // Cover classes and obstacle distances sprinkled over the map.
        for (std::int32_t y = 0; y < Height(); ++y) {
            for (std::int32_t x = 0; x < Width(); ++x) {
                MapCell& cell = Cell(x, y);
                const std::int32_t c = draw(40);
                cell.SetCoverClass(c < 30 ? 0 : c < 35 ? 1 : c < 37 ? 2 : c - 34);
                if (draw(4) == 0) cell.SetObstacleDistance(draw(8));
            }
        }
        for (std::int32_t i = 0; i < 120; ++i) {
            movers.insert(Key(draw(std::uint32_t(Width())), draw(std::uint32_t(Height()))));
        }
        // Cells that change between slices, painted back after each search.
        for (std::int32_t i = 0; i < 12; ++i) {
            changing.push_back({draw(std::uint32_t(Width())), draw(std::uint32_t(Height()))});
        }
    }

    GridSearchParams ParamsFor(const Case& c, std::int32_t start, std::int32_t goal, std::mt19937& rng) const {
        GridSearchParams p;
        const std::int32_t sx = start >> 15, sy = start & 0x7fff;
        const std::int32_t gx = goal >> 15, gy = goal & 0x7fff;
        switch (c.window) {
            case kWholeMap:
                p.x1 = Width();
                p.y1 = Height();
                break;
            case kBeyondMap:
                p.x0 = -7;
                p.y0 = -3;
                p.x1 = Width() + 5;
                p.y1 = Height() + 9;
                break;
            case kMargin:
                p.x0 = std::max(0, std::min(sx, gx) - c.margin);
                p.x1 = std::min(Width() - 1, std::max(sx, gx) + c.margin);
                p.y0 = std::max(0, std::min(sy, gy) - c.margin);
                p.y1 = std::min(Height() - 1, std::max(sy, gy) + c.margin);
                break;
        }
        p.noise = c.noise;
        p.goalHeading = c.goalFacing ? static_cast<std::int32_t>(rng() % 32) : -1;
        p.goalKey = goal;
        p.movementClass = c.movementClass;
        p.neighbourhood = c.neighbourhood;
        p.clearance = c.clearance;
        p.heuristicWeight = c.weight;
        p.avoid = c.avoid ? &movers : nullptr;
        return p;
    }

    static std::uint16_t StartWord(StartHeading mode, std::mt19937& rng) {
        const std::int32_t heading = static_cast<std::int32_t>(rng() % 32);
        switch (mode) {
            case kFree:
                return HeadingWordOf(0, kHeadingFree, 255);
            case kKnown:
                return HeadingWordOf(heading, kHeadingKnown, 0);
            case kTurned:
                break;
        }
        // Either sense, a run from none to past the longest one read back.
        const std::int32_t runs[] = {0, 1, 3, 8, 250};
        return HeadingWordOf(heading, static_cast<std::int32_t>(rng() % 2), runs[rng() % 5]);
    }

    // A search cut into slices of a clock that moves 1 ms per reading: the
    // ground changes between slices and the third slice restarts the search.
    RouteResult Sliced(GridPathfinder& search, const GridSearchData& data, std::int32_t start, std::int32_t goal,
                       const GridSearchParams& p, const RouteWaypointForm& form, std::vector<std::int32_t>& path,
                       std::int32_t& cost, std::uint16_t word, Digest& digest) {
        FakeClock clock;
        clock.msPerCounterRead = 1;
        std::vector<std::uint8_t> before;
        for (const auto& [x, y] : changing) before.push_back(Cell(x, y).terrain);
        std::int32_t budget = 30;
        RouteResult result = search.Start(data, start, goal, p, form, RouteOutputs{&path, &cost, &budget}, word);
        std::int32_t slices = 1;
        while (result == kRouteOutOfTime && slices < 5000) {
            const auto& [x, y] = changing[std::size_t(slices) % changing.size()];
            MapCell& cell = Cell(x, y);
            cell.terrain = cell.terrain == kCliff ? kDirt : kCliff;
            if (slices == 3) search.Restart();
            budget = 30;
            result = search.Resume(RouteOutputs{&path, &cost, &budget});
            ++slices;
        }
        digest.Add(slices);
        for (std::size_t i = 0; i < changing.size(); ++i) {
            Cell(changing[i].first, changing[i].second).terrain = before[i];
        }
        return result;
    }

    struct Totals {
        std::uint64_t digest = 0;
        std::int32_t found = 0;
        std::int32_t none = 0;
    };

    // Every pair searched by one pathfinder, so that its buffers are reused
    // from search to search; some goals lie in the pocket, on water or
    // walls, outside the window, or at the start.
    Totals SearchPairs(const Case& c) {
        GridStepModel::KeepSliceCosts(c.keepCosts);
        SeedRandom(77);
        GridPathfinder search;
        const GridSearchData data{map.cells.data(), Width(), Height(), &map.locationGrid};
        std::mt19937 rng(7u);
        Digest digest;
        Totals totals;
        RouteWaypointForm form;
        form.includeStart = true;
        form.straightRunFilter = c.straightFilter;
        for (std::int32_t i = 0; i < 50; ++i) {
            const std::int32_t start = Key(static_cast<std::int32_t>(rng() % std::uint32_t(Width())),
                                           static_cast<std::int32_t>(rng() % std::uint32_t(Height())));
            std::int32_t goal = Key(static_cast<std::int32_t>(rng() % std::uint32_t(Width())),
                                    static_cast<std::int32_t>(rng() % std::uint32_t(Height())));
            if (i % 17 == 5) goal = Key(74, 24);
            if (i % 23 == 7) goal = start;
            const GridSearchParams p = ParamsFor(c, start, goal, rng);
            const std::uint16_t word = StartWord(c.startHeading, rng);
            std::vector<std::int32_t> path;
            std::int32_t cost = -1;
            const RouteResult result =
                c.sliced ? Sliced(search, data, start, goal, p, form, path, cost, word, digest)
                         : search.Start(data, start, goal, p, form, RouteOutputs{&path, &cost, nullptr}, word);
            digest.Add(result);
            digest.Add(cost);
            digest.Add(static_cast<std::int64_t>(path.size()));
            for (const std::int32_t key : path) digest.Add(key);
            (result == kRouteFound ? totals.found : totals.none) += 1;
        }
        digest.Add(static_cast<std::int64_t>(search.ExpandedNodes()));
        digest.Add(RandomState());
        GridStepModel::KeepSliceCosts(true);
        totals.digest = digest.value;
        return totals;
    }

    BattleMap map;
    CellKeySet movers;
    std::vector<std::pair<std::int32_t, std::int32_t>> changing;
};

TEST_F(GridRouteDigest, RoutesOfManyPairsMatchTheRecordedOnes) {
    // class, neighbourhood, noise, clearance, avoid, goal facing, start
    // heading, weight, window, margin, keep costs, sliced, straight filter
    const Case cases[] = {
        // On foot as the map's wrapper asks: 16 moves, noise, margin 12.
        {0, 2, 11, 0, true, true, kKnown, 10, kMargin, 12, true, false, false, 0x23a3ae6c9bb1cd13ull},
        {0, 2, 0, 0, false, false, kFree, 10, kWholeMap, 0, true, false, false, 0x74931ca00c8bae96ull},
        {0, 1, 0, 0, true, false, kFree, 10, kBeyondMap, 0, true, false, true, 0x4a519189c193273bull},
        {0, 0, 0, 0, true, true, kTurned, 10, kMargin, 20, true, false, false, 0x3c6a7048e667bd2cull},
        {0, 3, 5, 2, true, true, kTurned, 10, kMargin, 12, true, false, false, 0x1e2d6296fa4bcce2ull},
        {0, 2, 11, 0, true, true, kKnown, 10, kMargin, 12, false, false, false, 0x23a3ae6c9bb1cd13ull},
        {0, 2, 11, 0, true, true, kKnown, 10, kMargin, 12, true, true, false, 0xde48de386ab7be5eull},
        // Vehicles: 32 moves, clearance, margin 52.
        {1, 3, 0, 3, true, true, kKnown, 10, kMargin, 52, true, false, false, 0x52423fcdf307cdc9ull},
        {2, 3, 0, 5, false, false, kTurned, 10, kWholeMap, 0, true, false, true, 0x144eb4998aeb3acbull},
        {1, 2, 0, 8, true, true, kTurned, 10, kMargin, 20, true, false, false, 0x531a659ceb5707b1ull},
        {2, 3, 0, 12, true, true, kKnown, 10, kBeyondMap, 0, true, false, false, 0x52f9f04049993d7full},
        {1, 3, 0, 3, true, true, kKnown, 10, kMargin, 52, false, false, false, 0x52423fcdf307cdc9ull},
        {1, 3, 0, 3, true, true, kTurned, 10, kMargin, 52, true, true, false, 0x19b528a34dad635ull},
        {2, 1, 0, 1, false, true, kTurned, 10, kMargin, 2, true, false, false, 0xe09f2221893e4945ull},
        // Estimates of other weights: none (every key in cost order) and
        // one above the cost, which settles for dearer routes.
        {0, 2, 0, 0, true, true, kKnown, 0, kMargin, 12, true, false, false, 0x2a792371ab7306d1ull},
        {1, 3, 0, 3, false, true, kKnown, 25, kWholeMap, 0, true, false, false, 0x34f20a40d3620e8cull},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Totals t = SearchPairs(c);
        // Both kinds of answer occur, so the digest covers whole searches of
        // the window as well as found routes.
        EXPECT_GT(t.found, 0) << "case " << i;
        EXPECT_GT(t.none, 0) << "case " << i;
        EXPECT_EQ(t.digest, c.digest) << "case " << i << " found " << t.found << " 0x" << std::hex << t.digest;
    }
    // Windows too large for a whole table of kept costs keep them in tiles
    // held where the search goes: the same routes.
    GridStepModel::SetMostWholeWindowCells(0);
    for (const std::size_t i : {0u, 2u, 6u, 7u, 12u, 15u}) {
        EXPECT_EQ(SearchPairs(cases[i]).digest, cases[i].digest) << "held tiles, case " << i;
    }
}

}  // namespace
