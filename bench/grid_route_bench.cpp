// The grid route search on a 2048 x 2048 m map beside a plain textbook A*
// (std::priority_queue with lazy deletion, std::unordered_map of best costs)
// over the same cells, step costs and estimate, in the same run.
//
// The map is set from a fixed seed: open ground, woods, rough ground, ponds,
// building footprints with the obstacle distances around them, and a few
// roads. Routes: long (about 1.5 km), short (50 m) and to a goal walled off
// by water (inside a 600 m window), on foot and for a vehicle class, without
// noise and with the heading free, so that both searches price the same
// moves and must find the same cost.
//
// Counters: "cost" is the route's cost, "expanded" the nodes expanded per
// route, "found" 1 when a route was found. The two searches' costs are held
// against each other: the search that runs second (the textbook one, unless
// a filter leaves it out) fails the run when they differ, computing the
// grid search's route once itself when that search did not run. With both in
// the run the textbook search also reports "time_ratio", the grid search's
// time per route over its own (the goal for the long routes: at most 0.7).
//
// MoverRoutes runs the routes the battle's movers ask for, as the map's
// route wrapper asks them: 0 soldiers (16 moves, noise 11, the heading they
// face, the window round start and goal widened by 12 cells), 300 routes of
// 20 to 150 m; 1 vehicles (32 moves, clearance 3, windows widened by 52
// cells), 60 routes of 50 to 300 m. Start and goal pairs come from a fixed
// seed, and the generator is seeded before every run. Counters: "routes",
// "found", "expanded" (nodes per run) and "ns_per_node".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <functional>
#include <iterator>
#include <queue>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

#include "map/GridCostTables.h"
#include "map/GridPathfinder.h"
#include "map/GridStepModel.h"
#include "map/MapCell.h"
#include "platform/Random.h"

namespace {

constexpr std::int32_t kSide = 2048;

std::int32_t Key(std::int32_t x, std::int32_t y) { return (x << 15) | y; }

// Terrain types used by the map.
constexpr std::uint8_t kGrass = 26;
constexpr std::uint8_t kPavement = 30;
constexpr std::uint8_t kRough = 10;
constexpr std::uint8_t kWoods = 9;
constexpr std::uint8_t kWater = 54;
constexpr std::uint8_t kBuilding = 12;

struct BenchMap {
    std::vector<MapCell> cells;

    BenchMap() : cells(std::size_t(kSide) * kSide) {
        SeedRandom(4242);
        for (MapCell& c : cells) c.terrain = kGrass;
        auto at = [&](std::int32_t x, std::int32_t y) -> MapCell& { return cells[std::size_t(x) + std::size_t(y) * kSide]; };
        auto blob = [&](std::uint8_t type, std::int32_t count, std::int32_t smallest, std::int32_t largest) {
            for (std::int32_t n = 0; n < count; ++n) {
                const std::int32_t cx = RandomDraw() % kSide;
                const std::int32_t cy = RandomDraw() % kSide;
                const std::int32_t r = smallest + RandomDraw() % (largest - smallest + 1);
                for (std::int32_t y = std::max(0, cy - r); y < std::min(kSide, cy + r); ++y) {
                    for (std::int32_t x = std::max(0, cx - r); x < std::min(kSide, cx + r); ++x) {
                        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) at(x, y).terrain = type;
                    }
                }
            }
        };
        blob(kWoods, 90, 15, 70);
        blob(kRough, 120, 10, 50);
        blob(kWater, 40, 8, 35);
        // Roads: a grid of straight pavement every 256 m.
        for (std::int32_t k = 128; k < kSide; k += 256) {
            for (std::int32_t i = 0; i < kSide; ++i) {
                for (std::int32_t w = 0; w < 6; ++w) {
                    at(i, k + w).terrain = kPavement;
                    at(k + w, i).terrain = kPavement;
                }
            }
        }
        // Building footprints, 8 to 17 m a side, in villages along the roads.
        for (std::int32_t n = 0; n < 600; ++n) {
            const std::int32_t x0 = 10 + RandomDraw() % (kSide - 40);
            const std::int32_t y0 = 10 + RandomDraw() % (kSide - 40);
            const std::int32_t w = 8 + RandomDraw() % 10;
            const std::int32_t h = 8 + RandomDraw() % 10;
            for (std::int32_t y = y0; y < y0 + h; ++y) {
                for (std::int32_t x = x0; x < x0 + w; ++x) at(x, y).terrain = kBuilding;
            }
        }
        // A pond ring around the unreachable goal.
        for (std::int32_t y = 1480; y <= 1520; ++y) {
            for (std::int32_t x = 480; x <= 520; ++x) {
                const std::int32_t d = std::max(std::abs(x - 500), std::abs(y - 1500));
                at(x, y).terrain = d >= 15 ? kWater : kGrass;
            }
        }
        // Obstacle distances: 1 to 7 m (Chebyshev) to the nearest cell a
        // vehicle cannot enter.
        std::vector<std::uint8_t> distance(cells.size(), 0);
        for (std::int32_t y = 0; y < kSide; ++y) {
            for (std::int32_t x = 0; x < kSide; ++x) {
                if (kTerrainMoveCosts[at(x, y).terrain][1] != kImpassableCost) continue;
                for (std::int32_t dy = -7; dy <= 7; ++dy) {
                    for (std::int32_t dx = -7; dx <= 7; ++dx) {
                        const std::int32_t nx = x + dx;
                        const std::int32_t ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide || (dx == 0 && dy == 0)) continue;
                        const std::uint8_t d = std::uint8_t(std::max(std::abs(dx), std::abs(dy)));
                        std::uint8_t& e = distance[std::size_t(nx) + std::size_t(ny) * kSide];
                        if (e == 0 || d < e) e = d;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (kTerrainMoveCosts[cells[i].terrain][1] != kImpassableCost) cells[i].SetObstacleDistance(distance[i]);
        }
        ResetRandom();
    }

    GridSearchData Data() const { return GridSearchData{cells.data(), kSide, kSide, nullptr}; }
};

const BenchMap& Map() {
    static const BenchMap* map = [] {
        BuildTerrainMoveCosts();
        return new BenchMap();
    }();
    return *map;
}

struct Route {
    std::int32_t sx, sy, gx, gy;
    std::int32_t movementClass;
    std::int32_t windowMargin;  // -1 the whole map
};

GridSearchParams ParamsFor(const Route& r) {
    GridSearchParams p;
    if (r.windowMargin < 0) {
        p.x0 = 0;
        p.y0 = 0;
        p.x1 = kSide;
        p.y1 = kSide;
    } else {
        p.x0 = std::max(0, std::min(r.sx, r.gx) - r.windowMargin);
        p.y0 = std::max(0, std::min(r.sy, r.gy) - r.windowMargin);
        p.x1 = std::min(kSide, std::max(r.sx, r.gx) + r.windowMargin);
        p.y1 = std::min(kSide, std::max(r.sy, r.gy) + r.windowMargin);
    }
    p.noise = 0;
    p.goalHeading = -1;
    p.goalKey = Key(r.gx, r.gy);
    p.movementClass = r.movementClass;
    p.neighbourhood = kMovementClasses[r.movementClass].neighbourhood;
    p.clearance = r.movementClass == 0 ? 0 : 3;
    p.heuristicWeight = 10;
    return p;
}

constexpr std::uint16_t kFreeHeading = HeadingWordOf(0, kHeadingFree, 255);

// The textbook search: every move priced on its own from the cells it
// reaches and crosses (the same cell costs, the dearest cell times the
// move's length; with the heading free and no goal facing or noise there is
// nothing else), a priority queue with stale entries skipped, and the best
// cost and parent of every key in hash maps.
std::int32_t ReferenceRoute(const Route& r, std::int64_t& expanded) {
    GridStepModel model;
    const GridSearchParams params = ParamsFor(r);
    model.Set(Map().Data(), params, params.goalKey);
    const GridNeighbourhood& kind = kGridNeighbourhoods[params.neighbourhood];
    const std::int32_t start = Key(r.sx, r.sy);
    const std::int32_t goal = params.goalKey;
    struct Entry {
        std::int32_t f, g, key;
        bool operator>(const Entry& o) const { return f > o.f; }
    };
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    std::unordered_map<std::int32_t, std::int32_t> best;
    std::unordered_map<std::int32_t, std::int32_t> parent;
    best[start] = 0;
    open.push({model.Heuristic(start, goal), 0, start});
    while (!open.empty()) {
        const Entry e = open.top();
        open.pop();
        if (e.g > best[e.key]) continue;  // a stale entry
        if (e.key == goal) return e.g;
        ++expanded;
        const std::int32_t x = e.key >> 15;
        const std::int32_t y = e.key & 0x7fff;
        for (std::int32_t m = 0; m < kind.moves; ++m) {
            const GridMove& move = kGridMoves[m];
            std::int32_t dearest = model.CellCost(x + move.target.dx, y + move.target.dy);
            for (std::int32_t c = 0; c < move.crossedCount && dearest < kImpassableCost; ++c) {
                dearest = std::max(dearest, model.CellCost(x + move.crossed[c].dx, y + move.crossed[c].dy));
            }
            if (dearest >= kImpassableCost) continue;
            const std::int32_t next = Key(x + move.target.dx, y + move.target.dy);
            const std::int32_t g = e.g + dearest * move.length;
            const auto it = best.find(next);
            if (it != best.end() && it->second <= g) continue;
            best[next] = g;
            parent[next] = e.key;
            open.push({g + (next == goal ? 0 : model.Heuristic(next, goal)), g, next});
        }
    }
    return RouteSearch::kNoRouteCost;
}

const Route kRoutes[] = {
    {150, 300, 1450, 860, 0, -1},    // long, on foot
    {150, 300, 1450, 860, 1, -1},    // long, vehicle
    {1000, 1000, 1040, 1030, 0, -1}, // short, on foot
    {1000, 1000, 1040, 1030, 1, -1}, // short, vehicle
    {300, 1400, 500, 1500, 0, 250},  // unreachable, on foot
    {300, 1400, 500, 1500, 1, 250},  // unreachable, vehicle
};

std::int32_t GridRoute(GridPathfinder& search, const Route& r, RouteResult& result) {
    const GridSearchParams params = ParamsFor(r);
    std::vector<std::int32_t> waypoints;
    std::int32_t cost = 0;
    result = search.Start(Map().Data(), Key(r.sx, r.sy), params.goalKey, params, RouteWaypointForm{},
                          RouteOutputs{&waypoints, &cost, nullptr}, kFreeHeading);
    benchmark::DoNotOptimize(waypoints.data());
    return cost;
}

// What the grid search found for each route in this run, and its time.
struct GridOutcome {
    bool known = false;
    std::int32_t cost = 0;
    double msPerRoute = 0.0;
};
GridOutcome gGridOutcomes[std::size(kRoutes)];

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GridSearch(benchmark::State& state) {
    const Route& r = kRoutes[state.range(0)];
    GridPathfinder search;
    std::int32_t cost = 0;
    RouteResult result = kRouteNone;
    const std::uint64_t before = search.ExpandedNodes();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) cost = GridRoute(search, r, result);
    const double ms = MsSince(start);
    state.counters["cost"] = cost;
    state.counters["found"] = result == kRouteFound;
    state.counters["expanded"] =
        benchmark::Counter(double(search.ExpandedNodes() - before), benchmark::Counter::kAvgIterations);
    gGridOutcomes[state.range(0)] = {true, cost, ms / double(state.iterations())};
}

void TextbookSearch(benchmark::State& state) {
    const Route& r = kRoutes[state.range(0)];
    std::int32_t cost = 0;
    std::int64_t expanded = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        cost = ReferenceRoute(r, expanded);
        benchmark::DoNotOptimize(cost);
    }
    const double ms = MsSince(start) / double(state.iterations());
    state.counters["cost"] = cost;
    state.counters["found"] = cost != RouteSearch::kNoRouteCost;
    state.counters["expanded"] = benchmark::Counter(double(expanded), benchmark::Counter::kAvgIterations);

    const GridOutcome& grid = gGridOutcomes[state.range(0)];
    std::int32_t gridCost = grid.cost;
    if (grid.known) {
        state.counters["time_ratio"] = grid.msPerRoute / ms;
    } else {
        GridPathfinder search;
        RouteResult result = kRouteNone;
        gridCost = GridRoute(search, r, result);
    }
    if (gridCost != cost) {
        state.SkipWithError(("the grid search's route costs " + std::to_string(gridCost) + ", the textbook's " +
                             std::to_string(cost))
                                .c_str());
    }
}

struct MoverRoute {
    std::int32_t start, goal;
    std::uint16_t heading;
};

// The fixed pairs of MoverRoutes/kind: open ground at both ends, lengths
// between `shortest` and `longest` metres.
std::vector<MoverRoute> MoverPairs(std::int32_t kind) {
    const std::int32_t count = kind == 0 ? 300 : 60;
    const double shortest = kind == 0 ? 20.0 : 50.0;
    const double longest = kind == 0 ? 150.0 : 300.0;
    const std::int32_t movementClass = kind == 0 ? 0 : 1;
    std::mt19937 rng(kind == 0 ? 1061u : 1062u);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<MoverRoute> pairs;
    GridStepModel model;
    GridSearchParams all;
    all.x1 = kSide;
    all.y1 = kSide;
    all.movementClass = movementClass;
    model.Set(Map().Data(), all, 0);
    while (std::int32_t(pairs.size()) < count) {
        const std::int32_t sx = 200 + std::int32_t(unit(rng) * (kSide - 400));
        const std::int32_t sy = 200 + std::int32_t(unit(rng) * (kSide - 400));
        const double length = shortest + unit(rng) * (longest - shortest);
        const double angle = unit(rng) * 6.283185307179586;
        const std::int32_t gx = sx + std::int32_t(length * std::cos(angle));
        const std::int32_t gy = sy + std::int32_t(length * std::sin(angle));
        const std::int32_t heading = std::int32_t(unit(rng) * 32.0) & 31;
        if (model.CellCost(sx, sy) >= kImpassableCost || model.CellCost(gx, gy) >= kImpassableCost) continue;
        pairs.push_back({Key(sx, sy), Key(gx, gy), HeadingWordOf(heading, kHeadingKnown, 0)});
    }
    return pairs;
}

GridSearchParams MoverParams(std::int32_t kind, const MoverRoute& r) {
    const std::int32_t movementClass = kind == 0 ? 0 : 1;
    const MovementClass& row = kMovementClasses[movementClass];
    const std::int32_t margin = (row.windowMargin + 1) * 8 + 4;
    const std::int32_t sx = r.start >> 15, sy = r.start & 32767;
    const std::int32_t gx = r.goal >> 15, gy = r.goal & 32767;
    GridSearchParams p;
    p.x0 = std::max(0, std::min(sx, gx) - margin);
    p.x1 = std::min(kSide - 1, std::max(sx, gx) + margin);
    p.y0 = std::max(0, std::min(sy, gy) - margin);
    p.y1 = std::min(kSide - 1, std::max(sy, gy) + margin);
    p.noise = row.vehicle != 0 ? 0 : 11;
    p.goalKey = r.goal;
    p.movementClass = movementClass;
    p.neighbourhood = row.neighbourhood;
    p.clearance = row.vehicle != 0 ? 3 : 0;
    p.heuristicWeight = 10;
    return p;
}

void MoverRoutes(benchmark::State& state) {
    const std::int32_t kind = std::int32_t(state.range(0));
    const std::vector<MoverRoute> pairs = MoverPairs(kind);
    GridPathfinder search;
    RouteWaypointForm form;
    form.straightRunFilter = true;
    std::vector<std::int32_t> waypoints;
    std::int32_t found = 0;
    const std::uint64_t before = search.ExpandedNodes();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        SeedRandom(1);
        found = 0;
        for (const MoverRoute& r : pairs) {
            const GridSearchParams params = MoverParams(kind, r);
            std::int32_t cost = 0;
            const RouteResult result = search.Start(Map().Data(), r.start, r.goal, params, form,
                                                    RouteOutputs{&waypoints, &cost, nullptr}, r.heading);
            found += result == kRouteFound ? 1 : 0;
            benchmark::DoNotOptimize(cost);
        }
    }
    const double ms = MsSince(start);
    const double expanded = double(search.ExpandedNodes() - before);
    ResetRandom();
    state.counters["routes"] = double(pairs.size());
    state.counters["found"] = found;
    state.counters["expanded"] = benchmark::Counter(expanded, benchmark::Counter::kAvgIterations);
    state.counters["ns_per_node"] = expanded > 0 ? ms * 1.0e6 / expanded : 0.0;
}

// 0, 1 long; 2, 3 short; 4, 5 unreachable; even on foot, odd vehicle.
BENCHMARK(GridSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(TextbookSearch)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
// 0 soldiers, 1 vehicles.
BENCHMARK(MoverRoutes)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
