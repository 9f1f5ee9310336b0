// Crewed vehicles driving on the data maker's first map: a minute of the
// battle's step (every kind of object, the scheduler's route slices) with a
// company's 15 or a battalion's 60 crewed tanks, each sent along a route of
// two waypoints about 300 m long, west side facing east and east side facing
// west. Reported with the time: the metres driven, the events the minute
// logged and the bytes of the written log (what moving vehicles add to a
// turn file), and the vehicle steps that ended with a route search queued.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchBattle.h"
#include "FirstMapData.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/OrderKinds.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/MapLocation.h"
#include "os/OsFakeBackend.h"
#include "os/OsFiles.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "unit/Team.h"
#include "unit/Unit.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"

namespace {

constexpr std::uint32_t kStepMs = 50;
constexpr std::int32_t kStepsPerMinute = 1200;
constexpr std::int32_t kCrewTeam = 26;
constexpr std::int32_t kTankRow = 1;
constexpr std::int32_t kQuickMode = 5;

struct DrivingField : BenchBattle {
    BattleMap* map = nullptr;
    std::vector<Vehicle*> vehicles;
    std::vector<Vector3> starts;
    bool ready = false;

    // A computed turn's silent action phase.
    explicit DrivingField(std::int32_t count) : BenchBattle(false) {
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
        MapData data;
        if (!ReadFirstMap(data)) return;
        MapBuildOptions options;
        options.startingBattle = true;
        map = BattleMap::FromMapData(data, options).release();  // the battle's
        if (map == nullptr || battle->map != map) return;
        environment->SetGameTime(60000);
        // Rows of tanks 40 m apart, 700 m from the map's middle, driving
        // 250 m toward it and 50 m aside.
        const float middle = map->width * 0.5f;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int32_t side = i % 2;
            const float toward = side == 0 ? 1.0f : -1.0f;
            const float x = middle - toward * 700.0f;
            const float y = middle + (static_cast<float>(i / 2) - static_cast<float>(count / 4)) * 40.0f;
            UnitSpawnParams spawn;
            spawn.soldiers.identity.side = side;
            spawn.soldiers.supply = 4;
            auto* tank = new Vehicle(kTankRow, kCrewTeam, side + 1, 3, false, spawn, nullptr, false);
            tank->position = Vector3(x, y, map->HeightAt(x, y));
            const float h = side == 0 ? 0.0f : 3.14159265f;
            tank->orientation = Quaternion(std::cos(h * 0.5f), 0.0f, 0.0f, -std::sin(h * 0.5f));
            tank->UpdateBounds();
            if (tank->commandingUnit == nullptr) tank->commandingUnit = tank->crewTeam;
            if (tank->commandingUnit == nullptr) return;
            const Vector3 route[2] = {Vector3(x + toward * 250.0f, y, 0.0f),
                                      Vector3(x + toward * 250.0f, y + 50.0f, 0.0f)};
            for (const Vector3& p : route) {
                const MapLocation* location = map->LocationAt(p);
                if (location == nullptr) return;
                Waypoint waypoint;
                waypoint.kind = FindOrderKind(kQuickMode, false);
                waypoint.SetLocationDestination(static_cast<std::int32_t>(location->index));
                waypoint.hasExplicitPoint = true;
                waypoint.explicitX = p.x;
                waypoint.explicitY = p.y;
                tank->commandingUnit->waypoints.push_back(waypoint);
            }
            vehicles.push_back(tank);
            starts.push_back(tank->position);
        }
        battle->quiet = true;
        environment->SetClockRunning(true);
        ClearEventLog();
        ready = true;
    }
    void RunMinute() {
        searchSteps = 0;
        for (std::int32_t step = 0; step < kStepsPerMinute; ++step) {
            environment->RestartFrameClock(kStepMs);
            environment->SetGameTime(environment->GameTime() + kStepMs);
            battle->SimulationStep(kStepMs);
            battle->jobScheduler.Run(10);
            for (const Vehicle* vehicle : vehicles) searchSteps += vehicle->IsQueued() ? 1 : 0;
        }
    }
    // Vehicle steps that ended with the vehicle's route search still queued.
    std::int64_t searchSteps = 0;
};

void RunDriving(benchmark::State& state, std::int32_t count) {
    double driven = 0.0;
    std::size_t events = 0;
    std::size_t bytes = 0;
    std::int32_t moved = 0;
    std::int64_t searching = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<DrivingField>(count);
        if (!field->ready) {
            state.SkipWithError("no first map: build the data folder first");
            return;
        }
        state.ResumeTiming();
        field->RunMinute();
        state.PauseTiming();
        driven = 0.0;
        moved = 0;
        for (std::size_t i = 0; i < field->vehicles.size(); ++i) {
            const Vector3 d = field->vehicles[i]->position - field->starts[i];
            const double metres = std::hypot(d.x, d.y);
            driven += metres;
            moved += metres > 50.0 ? 1 : 0;
        }
        events = gEventLog.Size();
        searching = field->searchSteps;
        MemoryStream log;
        WriteEventLog(log);
        bytes = log.Size();
        field.reset();
        state.ResumeTiming();
    }
    state.counters["vehicles"] = static_cast<double>(count);
    state.counters["vehicles_moved"] = static_cast<double>(moved);
    state.counters["metres_driven"] = driven;
    state.counters["events"] = static_cast<double>(events);
    state.counters["log_bytes"] = static_cast<double>(bytes);
    state.counters["searching_vehicle_steps"] = static_cast<double>(searching);
}

void BM_CompanyVehiclesDrivingMinute(benchmark::State& state) { RunDriving(state, 15); }
void BM_BattalionVehiclesDrivingMinute(benchmark::State& state) { RunDriving(state, 60); }

}  // namespace

BENCHMARK(BM_CompanyVehiclesDrivingMinute)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BattalionVehiclesDrivingMinute)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
