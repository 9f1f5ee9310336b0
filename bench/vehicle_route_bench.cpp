// Twenty vehicles on the made battalion map (4 x 4 km: hills, fields,
// woods, streams in their marsh, hedged and walled field edges and villages;
// tests/support/MadeBattalionMap.h) each plan a route of about 2 km to a
// waypoint east of them, in the battle's job scheduler's slices of 10 ms, as
// frames would hand them out: the straight attempt, the location search,
// then the grid legs one by one, each leg's cells joining the vehicle's route
// points as it is found.
//
// Counters (milliseconds of real time, the search's own clock): "first_leg"
// the mean time from the requests until a vehicle holds its first route
// points and "first_leg_worst" the longest such wait, "total" until every job
// is done, "worst_overrun" the most a slice ran past its 10 ms, "slices" the
// slices used, and "found" the vehicles whose route reaches their waypoint's
// location.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/OrderKinds.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/MapFile.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "support/MadeBattalionMap.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kVehicles = 20;
constexpr std::int32_t kSliceMs = 10;
constexpr std::int32_t kMostSlices = 100000;
constexpr float kRouteLength = 2000.0f;
constexpr std::int32_t kQuickMode = 5;
constexpr std::int32_t kTrackedClass = 2;

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

struct RouteWorld {
    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    BattleMap* map = nullptr;
    std::vector<Vehicle*> vehicles;
    std::vector<Team*> teams;
    bool ready = false;

    RouteWorld() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetWorldMode(2);
        SeedRandom(4711);
        BuildTerrainMoveCosts();
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
        MapData data;
        if (!made_battalion_map::Read(data)) return;
        MapBuildOptions options;
        options.startingBattle = true;
        map = BattleMap::FromMapData(data, options).release();  // the battle's
        if (map == nullptr || battle->map != map) return;
        // A column of vehicles 1 km in from the western edge, about 150 m apart,
        // each with its own crew team.
        for (std::int32_t i = 0; i < kVehicles; ++i) {
            auto* vehicle = new Vehicle;
            vehicle->identity.side = 0;
            battle->AddVehicle(vehicle);
            auto* team = new Team;
            team->identity.side = 0;
            team->SetActive(true);
            vehicle->commandingUnit = team;
            vehicles.push_back(vehicle);
            teams.push_back(team);
        }
        ready = true;
    }
    ~RouteWorld() {
        battle.reset();
        gBattleMap = nullptr;
    }

    bool Enterable(const Vector3& point) const {
        const MapLocation* location = map->LocationAt(point);
        return location != nullptr && IsTerrainType(location->type) &&
               kTerrainMoveCosts[location->type][kTrackedClass] < kProhibitiveCost;
    }

    // Every vehicle back at its start with a fresh order 2 km east.
    void Order() {
        for (std::int32_t i = 0; i < kVehicles; ++i) {
            Vehicle* vehicle = vehicles[static_cast<std::size_t>(i)];
            Team* team = teams[static_cast<std::size_t>(i)];
            vehicle->CancelRoute();
            vehicle->blockedTime = 0;
            Vector3 start(1000.0f, 550.0f + 150.0f * static_cast<float>(i), 0.0f);
            // Not on a house or in a pond: the next 8 m north that a
            // tracked hull can enter, for the start and the goal alike.
            while (!Enterable(start)) start.y += 8.0f;
            vehicle->PlaceAt(start, 0.0f, true);
            Vector3 goal(start.x + kRouteLength, start.y, 0.0f);
            while (!Enterable(goal)) goal.y += 8.0f;
            Waypoint waypoint;
            waypoint.kind = FindOrderKind(kQuickMode, false);
            waypoint.SetLocationDestination(static_cast<std::int32_t>(map->LocationAt(goal)->index));
            team->waypoints.assign(1, waypoint);
        }
    }
};

RouteWorld& World() {
    static auto* world = new RouteWorld();  // one map for the run
    return *world;
}

void BM_TwentyVehicleRoutes(benchmark::State& state) {
    RouteWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("the battalion map did not build");
        return;
    }
    double firstLegSum = 0, firstLegWorst = 0, totalSum = 0, overrunWorst = 0;
    std::int64_t slicesSum = 0, foundSum = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Order();
        state.ResumeTiming();
        const auto start = Clock::now();
        for (Vehicle* vehicle : world.vehicles) vehicle->RequestRoute();
        std::vector<double> firstLeg(world.vehicles.size(), -1.0);
        std::int32_t slices = 0;
        while (world.battle->jobScheduler.JobCount() > 0 && slices < kMostSlices) {
            const auto before = Clock::now();
            world.battle->jobScheduler.Run(kSliceMs);
            const auto after = Clock::now();
            ++slices;
            overrunWorst = std::max(overrunWorst, MsBetween(before, after) - kSliceMs);
            for (std::size_t i = 0; i < world.vehicles.size(); ++i) {
                if (firstLeg[i] < 0.0 && !world.vehicles[i]->routePoints.empty()) firstLeg[i] = MsBetween(start, after);
            }
        }
        const auto end = Clock::now();
        totalSum += MsBetween(start, end);
        slicesSum += slices;
        for (std::size_t i = 0; i < world.vehicles.size(); ++i) {
            const double t = firstLeg[i] < 0.0 ? MsBetween(start, end) : firstLeg[i];
            firstLegSum += t;
            firstLegWorst = std::max(firstLegWorst, t);
            const Vehicle* vehicle = world.vehicles[i];
            if (vehicle->status == 2 && !vehicle->routePoints.empty()) {
                const MapLocation* at = world.map->LocationAt(vehicle->routePoints.back());
                if (at != nullptr && static_cast<std::int32_t>(at->index) == vehicle->targetLocation) ++foundSum;
            }
        }
        ++runs;
    }
    if (runs == 0) return;
    const double n = static_cast<double>(runs);
    state.counters["first_leg"] = firstLegSum / (n * kVehicles);
    state.counters["first_leg_worst"] = firstLegWorst;
    state.counters["total"] = totalSum / n;
    state.counters["worst_overrun"] = overrunWorst;
    state.counters["slices"] = static_cast<double>(slicesSum) / n;
    state.counters["found"] = static_cast<double>(foundSum) / n;
}

}  // namespace

BENCHMARK(BM_TwentyVehicleRoutes)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
