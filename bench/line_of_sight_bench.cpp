// Line of sight on a 4 x 4 km battle map beside a plain ray march over the
// same map, in the same run.
//
// The map is made from a fixed seed: rolling hills, patches of tall grass,
// brush and crops on the tiles, 300 houses of one to three storeys (blank
// walls or windows) and 1,000 trees in woods and tree lines. The pairs are
// 2,000 random points in the open, 50 to 1,200 m apart.
//
// - Uncached: each question on an emptied cache (the whole chain runs).
// - Cached: the same questions again on a cache that has seen them.
// - Reference: a ray march in fixed 0.25 m steps testing the same ground
//   samples and tile vegetation at each step, every tree and every building
//   against the whole segment, without a cache.
// Each runs at one eye level for both ends (the argument). Counters:
// "visible" the share of pairs seen; on the reference, "agree" the share of
// pairs on which it and the cached test give the same verdict.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchHills.h"
#include "battle/Battle.h"
#include "gfx/Capsule.h"
#include "gfx/Segment.h"
#include "gfx/Sphere.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/CellIndex.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "map/TerrainTypes.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"

namespace {

// Changing this resizes the map only in part. The hill extent of 4000, the 990 position draws for
// houses, the 3,800 m span for woods and the 3,990 m span for sight points are all written out for
// 250 blocks.
constexpr std::int32_t kBlocks = 250;  // 4,000 m
constexpr std::int32_t kPairs = 2000;
// The longest pair, 1,200 m, takes 4,800 of these steps.
constexpr float kMarchStep = 0.25f;

float Uniform() { return BenchUniform(); }

struct Pair {
    Vector3 a, b;
};

struct World {
    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<BattleMap> map;
    std::vector<std::unique_ptr<Tree>> trees;
    std::vector<Pair> pairs;

    // The order matters. Vegetation is written into the locations that BuildTileLocations makes,
    // houses read the raised ground for their base, trees ask the battle which ground the houses
    // cover, and sight points need both ground and houses. The seed comes before every draw, so an
    // extra draw in one step shifts all the later ones and gives a different map.
    World() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        battle = std::make_unique<Battle>(0);
        environment->SetGameTime(1000);
        SeedRandom(4711);
        BuildTerrainMoveCosts();
        map = std::make_unique<BattleMap>(kBlocks, kBlocks, nullptr);
        gBattleMap = map.get();
        RaiseHills();
        map->BuildTileLocations({});
        PaintVegetation();
        map->ComputeTileHeights();
        PlaceHouses();
        PlantTrees();
        ChoosePairs();
    }
    // Trees were handed the map's pointer, so they go before it, and the global is cleared before
    // anything it leads to is destroyed. The world made by TheWorld is never deleted, so this runs
    // only for a World that someone else owns.
    ~World() {
        gBattleMap = nullptr;
        trees.clear();
        battle.reset();
        map.reset();
        environment.reset();
    }

    void RaiseHills() { RaiseBenchHills(map->grid, map->samplesX, 4000.0f, 260); }

    void PaintVegetation() {
        LocationGrid& grid = map->locationGrid;
        const std::uint8_t kinds[4] = {1, 15, 16, 28};
        for (int patch = 0; patch < 900; ++patch) {
            const std::int32_t cx = RandomDraw() % grid.tilesPerRow;
            const std::int32_t cy = RandomDraw() % grid.tilesPerColumn;
            // A radius of 1 to 6 gives a square 3 to 13 tiles wide, cut off at the map edge: cx =
            // 2 with r = 5 paints columns 0 to 7. Patches may overlap, and the later one wins.
            const std::int32_t r = 1 + RandomDraw() % 6;
            const std::uint8_t type = kinds[RandomDraw() % 4];
            for (std::int32_t y = std::max(0, cy - r); y <= std::min(grid.tilesPerColumn - 1, cy + r); ++y) {
                for (std::int32_t x = std::max(0, cx - r); x <= std::min(grid.tilesPerRow - 1, cx + r); ++x) {
                    grid.locations[std::size_t(x + y * grid.tilesPerRow)].type = type;
                }
            }
        }
    }

    void PlaceHouses() {
        std::vector<Building*> made;
        // Rejected tries do not count, so the loop runs until 300 houses stand, however many draws
        // that takes.
        while (made.size() < 300) {
            const std::int32_t ux = 4 + RandomDraw() % 990;
            const std::int32_t uy = 4 + RandomDraw() % 990;
            auto* b = new Building;
            // Storeys and layout are drawn before the placement is tested, so a try takes the same
            // four draws in this loop whether the house is kept or not.
            const std::int32_t storeys = 1 + RandomDraw() % 3;
            const std::int32_t layout = RandomDraw() % 2 == 0 ? 1 : 18;
            // MakeLevels runs only when the footprint could be laid out. Until the house is handed
            // to the battle it belongs to this loop, so both ways of rejecting it delete it.
            if (!b->LayOutFootprint(1, ux, uy) || !b->MakeLevels(storeys, 0, false)) {
                delete b;
                continue;
            }
            b->RefreshBounds();
            bool overlaps = false;
            for (const Building* other : made) {
                if ((other->position - b->position).Length() < 20.0f) overlaps = true;
            }
            if (overlaps) {
                delete b;
                continue;
            }
            const float base = map->HeightAt(b->position.x, b->position.y);
            b->SetBaseHeight(base);
            for (BuildingStorey& s : b->storeys) {
                for (BuildingSide& side : s.sides) {
                    // Roof levels keep their own layout. Every other side gets the one drawn for
                    // the house, so a house is of one kind throughout.
                    if (side.layout != kRoofLevelLayout) side.layout = layout;
                }
            }
            battle->AddBuilding(b);
            made.push_back(b);
        }
        // Done once for the whole list, when each house has its base height and its final side
        // layouts.
        map->BuildStoreyLocations(made, true);
    }

    void PlantTrees() {
        while (trees.size() < 1000) {
            // Woods of 5 to 30 trees around a centre, or a straight line.
            const float cx = 100.0f + Uniform() * 3800.0f;
            const float cy = 100.0f + Uniform() * 3800.0f;
            const bool line = RandomDraw() % 3 == 0;
            const float heading = Uniform() * 6.2831853f;
            // This is the number of tries, not of trees: a spot that is off the map, full or built
            // over is skipped, and the outer loop starts further groups until 1,000 trees stand.
            const std::int32_t count = 5 + RandomDraw() % 26;
            for (std::int32_t i = 0; i < count && trees.size() < 1000; ++i) {
                float x = 0.0f, y = 0.0f;
                if (line) {
                    // Trees in a line stand 9 m apart, so the thirtieth is 261 m from the first.
                    // Starting at x = 3,900 such a line can run past the 4,000 m edge, which the
                    // null test on the location catches.
                    x = cx + std::cos(heading) * 9.0f * static_cast<float>(i);
                    y = cy + std::sin(heading) * 9.0f * static_cast<float>(i);
                } else {
                    x = cx + (Uniform() - 0.5f) * 60.0f;
                    y = cy + (Uniform() - 0.5f) * 60.0f;
                }
                MapLocation* l = map->locationGrid.At(CellOf(x), CellOf(y));
                // The location's tree array has a fixed size, so the count must be checked before
                // the write at the end of the loop.
                if (l == nullptr || l->treeCount >= MapLocation::kMostTrees) continue;
                if (gBattleQueries->BuildingAtGroundPoint(x, y, true) != nullptr) continue;
                const std::int32_t species = RandomDraw() % 6;
                Tree& tree = *trees.emplace_back(std::make_unique<Tree>(x, y, 0, map.get(), kTreeSpecies[species]));
                tree.ShapeForHeight(8.0f + Uniform() * 8.0f);
                // The location keeps a plain pointer. It stays valid while the vector grows,
                // because each Tree is its own heap object and only the owning pointers move.
                l->trees[l->treeCount++] = &tree;
            }
        }
    }

    // A point in the open on the sight grid (4 steps a metre here).
    Vector3 OpenPoint() {
        for (;;) {
            // Coordinates are rounded down to quarter metres between 5 m and 3,995 m. A draw of
            // 0.50001 gives 7,980.16 quarters, cut to 7,980, so 1,995 + 5 = 2,000 m.
            Vector3 p{std::floor(Uniform() * 3990.0f * 4.0f) / 4.0f + 5.0f,
                      std::floor(Uniform() * 3990.0f * 4.0f) / 4.0f + 5.0f, 0.0f};
            // The height goes in before the building test, which is given the whole point.
            p.z = map->HeightAt(p.x, p.y);
            if (gBattleQueries->BuildingAt(p, true) == nullptr) return p;
        }
    }

    void ChoosePairs() {
        while (pairs.size() < kPairs) {
            const Vector3 a = OpenPoint();
            const Vector3 b = OpenPoint();
            const float d = std::hypot(b.x - a.x, b.y - a.y);
            // The distance is measured on the ground plan, without height. A pair out of range is
            // dropped whole and both ends are drawn again.
            if (d < 50.0f || d > 1200.0f) continue;
            pairs.push_back({a, b});
        }
    }

    // ---- the reference: a plain ray march ----
    bool Reference(const Pair& pair, std::int32_t level) const {
        // Ground and vegetation are tested along the march, then trees and buildings against the
        // whole segment. Both ends must lie on the map, as their tiles are read below; OpenPoint
        // keeps them at least 5 m from the edge.
        const LocationGrid& grid = map->locationGrid;
        const MapLocation* la = grid.At(CellOf(pair.a.x), CellOf(pair.a.y));
        const MapLocation* lb = grid.At(CellOf(pair.b.x), CellOf(pair.b.y));
        if (la == lb) return true;
        const Vector3 p1{pair.a.x, pair.a.y, pair.a.z + kEyeHeights[level]};
        const Vector3 p2{pair.b.x, pair.b.y, pair.b.z + kEyeHeights[level]};
        const Segment segment(p1, p2 - p1);
        const std::int32_t c1x = CellOf(p1.x), c1y = CellOf(p1.y), c2x = CellOf(p2.x), c2y = CellOf(p2.y);
        const std::int32_t t1x = la->blockX, t1y = la->blockY, t2x = lb->blockX, t2y = lb->blockY;
        const float ex = static_cast<float>(std::abs(t2x - t1x));
        const float ey = static_cast<float>(std::abs(t2y - t1y));
        const float a = std::max(ex, ey), b = std::min(ex, ey);
        // The length of line per tile advanced on the longer axis. A span of 40 by 30 tiles gives
        // b / a = 0.75 and q = 1.25; a straight line gives 1. The zero test avoids a division by
        // zero when both ends share a tile.
        const float q = a > 0.0f ? std::sqrt((b / a) * (b / a) + 1.0f) : 1.0f;
        const bool alongX = ex >= ey;

        const float length = std::hypot(p2.x - p1.x, p2.y - p1.y);
        // Rounding up keeps each step at or below 0.25 m: 50.1 m gives 201 steps. The loop leaves
        // out both end points.
        const std::int32_t steps = static_cast<std::int32_t>(std::ceil(length / kMarchStep));
        float vegetation = 1.0f;
        std::int32_t lastMajorTile = alongX ? t1x : t1y;
        for (std::int32_t i = 1; i < steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            const Vector3 p = p1 + (p2 - p1) * t;
            const std::int32_t cx = CellOf(p.x), cy = CellOf(p.y);
            const bool endCell = (cx == c1x && cy == c1y) || (cx == c2x && cy == c2y);
            // The cells under the two ends are exempt, so the ground a viewer stands on cannot
            // hide him. Elsewhere a line that just touches the ground is blocked.
            if (!endCell && map->Sample(cx, cy) >= p.z) return false;
            const MapLocation* here = grid.At(cx, cy);
            if (here == nullptr) continue;
            const std::int32_t major = alongX ? here->blockX : here->blockY;
            // Vegetation counts once per tile advanced on the longer axis, at the first step
            // inside it. A tile entered sideways within the same column or row adds nothing;
            // without this, every 0.25 m step would dim the line again.
            if (major == lastMajorTile) continue;
            lastMajorTile = major;
            if ((here->blockX == t1x && here->blockY == t1y) || (here->blockX == t2x && here->blockY == t2y)) continue;
            const MapLocation& tile = grid.locations[std::size_t(here->blockX + here->blockY * grid.tilesPerRow)];
            const TerrainTypeRow& row = kTerrainTypes[tile.type < kTerrainTypeCount ? tile.type : 0];
            if (row.vegetationHeight == 0.0f) continue;
            const float reference = grid.tileHeights[std::size_t(here->blockX + here->blockY * grid.tilesPerRow)];
            if (p.z <= row.vegetationHeight + reference) {
                // With a transmission of 0.5 and q = 1.25 each tile lets 0.4 through: 0.4, then
                // 0.16, then 0.064, which is under the limit, so the third tile hides the target.
                vegetation *= row.vegetationTransmission / q;
                if (vegetation <= 0.1f) return false;
            }
        }

        float through = 1.0f;
        for (const auto& tree : trees) {
            if (tree->fallProgress >= 1.0f) continue;
            const MapLocation* at = grid.At(CellOf(tree->position.x), CellOf(tree->position.y));
            if (at == nullptr || (at->blockX == t1x && at->blockY == t1y) || (at->blockX == t2x && at->blockY == t2y)) {
                continue;
            }
            // The bounding sphere is a cheap first test that spares most of the work of the trunk
            // test.
            if (segment.DistanceSquaredTo(tree->bounds.centre) > tree->bounds.radius * tree->bounds.radius) continue;
            if (!tree->trunk.TouchesSegment(segment)) continue;
            // A standing tree passes its sightFactor, and falling moves that three quarters of the
            // way to 1. With a factor of 0.2, a half-fallen tree passes 0.2 + 0.8 * 0.75 * 0.5 =
            // 0.5.
            through *= tree->sightFactor + (1.0f - tree->sightFactor) * 0.75f * tree->fallProgress;
        }
        if (through <= 0.1f) return false;

        Vector3 entry;
        for (const Building* building : battle->lists.standingBuildings) {
            // Any entry into the box blocks the line, so windows are not looked through here. The
            // entry point itself is not used.
            if (building->cullBox.SegmentEntry(segment, entry)) return false;
        }
        // Vegetation and trees dim the line together: 0.3 through each passes both earlier tests,
        // yet 0.09 in all hides the target.
        return vegetation * through > 0.1f;
    }
};

World& TheWorld() {
    // Built on the first call and shared by all the benchmarks, which call this before their timed
    // loops, so the map's construction is not measured.
    static World* world = new World;  // kept to the end of the run
    return *world;
}

void BM_Uncached(benchmark::State& state) {
    World& world = TheWorld();
    const std::int32_t level = static_cast<std::int32_t>(state.range(0));
    LineOfSight sight(world.map->width, world.map->height);
    std::size_t i = 0;
    std::int64_t seen = 0, asked = 0;
    for (auto _ : state) {
        const Pair& p = world.pairs[i++ % world.pairs.size()];
        // Emptying the cache is inside the timed loop, so its cost is part of the figure.
        sight.cache.clear();
        const bool visible = sight.TestPoints(p.a, level, nullptr, p.b, level, nullptr, false, 3, nullptr);
        benchmark::DoNotOptimize(visible);
        seen += visible ? 1 : 0;
        ++asked;
    }
    // The share is over questions asked, not distinct pairs. 5,000 iterations ask the first 1,000
    // pairs three times and the rest twice, and fewer than 2,000 leave some pairs out.
    state.counters["visible"] = static_cast<double>(seen) / static_cast<double>(std::max<std::int64_t>(asked, 1));
    state.SetItemsProcessed(state.iterations());
}

void BM_Cached(benchmark::State& state) {
    World& world = TheWorld();
    const std::int32_t level = static_cast<std::int32_t>(state.range(0));
    LineOfSight sight(world.map->width, world.map->height);
    // Fills the cache before timing, with the same arguments as the timed calls so that they ask
    // the same questions.
    for (const Pair& p : world.pairs) sight.TestPoints(p.a, level, nullptr, p.b, level, nullptr, false, 3, nullptr);
    world.environment->SetGameTime(2000);  // every answer is younger than the smoke limit
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = world.pairs[i++ % world.pairs.size()];
        benchmark::DoNotOptimize(sight.TestPoints(p.a, level, nullptr, p.b, level, nullptr, false, 3, nullptr));
    }
    // The clock belongs to the shared world, so it goes back to the value the constructor set, for
    // the next run.
    world.environment->SetGameTime(1000);
    state.SetItemsProcessed(state.iterations());
}

void BM_Reference(benchmark::State& state) {
    World& world = TheWorld();
    const std::int32_t level = static_cast<std::int32_t>(state.range(0));
    std::size_t i = 0;
    for (auto _ : state) {
        const Pair& p = world.pairs[i++ % world.pairs.size()];
        benchmark::DoNotOptimize(world.Reference(p, level));
    }
    // Outside the timing: the verdicts against the cache's.
    LineOfSight sight(world.map->width, world.map->height);
    std::int64_t agree = 0;
    for (const Pair& p : world.pairs) {
        const bool cached = sight.TestPoints(p.a, level, nullptr, p.b, level, nullptr, false, 3, nullptr);
        // Each pair is asked once of a cache that starts empty, and marched again for comparison.
        agree += cached == world.Reference(p, level) ? 1 : 0;
    }
    const double share = static_cast<double>(agree) / static_cast<double>(world.pairs.size());
    state.counters["agree"] = share;
    // With 2,000 pairs, 1,940 matching verdicts still pass and 1,939 report an error.
    if (share < 0.97) state.SkipWithError("the reference and the line of sight disagree on more than 3% of pairs");
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// The argument is the index into kEyeHeights, used for both ends of the line.
BENCHMARK(BM_Uncached)->DenseRange(0, 5);
BENCHMARK(BM_Cached)->DenseRange(0, 5);
BENCHMARK(BM_Reference)->DenseRange(0, 5);

BENCHMARK_MAIN();
