// 10,000 rounds of a mixed fire (rifle, 12.7 mm, full-calibre kinetic,
// shaped charge, high explosive) strike the data maker's tank and carrier
// from random directions, each as the collision pass delivers it: the
// round's 40 m path through Vehicle::ShapeIntersects (the part hits of the
// hit level, hatches closed and as they are), then Vehicle::OnContact (the
// walk through parts and plates, with what the hits do to components and
// crew). A wrecked vehicle is built anew every 500 rounds so that the walk
// meets working vehicles.
//
// Counters (microseconds of real time per round that met a vehicle):
// "collect_us" the part-hit collection, "walk_us" the contact's walk;
// "hits" the rounds that met one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/PenetrationModel.h"
#include "combat/Projectile.h"
#include "gfx/Segment.h"
#include "os/OsFakeBackend.h"
#include "os/OsFiles.h"
#include "platform/Environment.h"
#include "platform/FilePath.h"
#include "platform/Random.h"
#include "support/AmmoRows.h"
#include "turns/EventLog.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/WarheadTypes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 10000;
constexpr int kRebuildEvery = 500;
constexpr float kStandOff = 30.0f;
constexpr float kPathLength = 40.0f;
constexpr std::int32_t kTankRow = 1;
constexpr std::int32_t kCarrierRow = 2;

// A round kind: its row and the speed it strikes at (m/s).
struct RoundKind {
    std::int32_t row;
    float speed;
};

std::vector<RoundKind> MixedRounds() {
    std::vector<RoundKind> kinds;
    const auto add = [&kinds](std::int32_t row, float speed) {
        if (row > 0) kinds.push_back({row, speed});
    };
    add(RowWhere([](const AmmoType& a, const WarheadType&, std::int32_t size) {
            return size == 1 && a.fillerMass == 0.0f && a.calibre < 10.0f;
        }),
        800.0f);
    add(RowWhere([](const AmmoType& a, const WarheadType&, std::int32_t) {
            return a.fillerMass == 0.0f && std::fabs(a.calibre - 12.7f) < 0.5f;
        }),
        850.0f);
    add(RowWhere([](const AmmoType& a, const WarheadType& w, std::int32_t size) {
            return size == 6 && a.fillerMass == 0.0f && w.WarheadClass() != 3 && w.WarheadClass() != 4;
        }),
        1500.0f);
    add(RowWhere([](const AmmoType&, const WarheadType& w, std::int32_t) { return w.WarheadClass() == 3; }), 300.0f);
    add(RowWhere([](const AmmoType& a, const WarheadType& w, std::int32_t) {
            return w.WarheadClass() == 1 && a.fillerMass > 0.5f;
        }),
        600.0f);
    return kinds;
}

float Uniform() { return static_cast<float>(RandomDraw()) / 32768.0f; }

struct HitWorld {
    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    Vehicle* vehicles[2] = {nullptr, nullptr};
    std::vector<RoundKind> kinds;

    HitWorld() {
        environment = std::make_unique<Environment>(nullptr);
        environment->SetFilesBaseFolder(FilePath(OsToProgramPath(WARGAME_BINARY_DIR "/game"), true));
        environment->Resources().BuildIndex();
        RegisterVehicleStateEventKinds();
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        // A computed turn's silent action: its events are recorded, nothing
        // is shown.
        for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
            const BattlePhase& row = kBattlePhases[i];
            if (row.isActionPhase != 0 && row.replayKind == 0 && row.silent != 0) {
                battle->SetPhaseRow(i);
                break;
            }
        }
        battle->quiet = true;
        environment->SetGameTime(1);
        SeedRandom(4711);
        kinds = MixedRounds();
        Rebuild(0);
        Rebuild(1);
    }
    ~HitWorld() {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
    }
    void Rebuild(int which) {
        // The battle owns what it was handed; the old wreck stays in its
        // list, out of the way.
        if (vehicles[which] != nullptr) vehicles[which]->position.z = -1000.0f;
        UnitSpawnParams spawn;
        spawn.soldiers.identity.side = 1;
        auto* vehicle = new Vehicle(which == 0 ? kTankRow : kCarrierRow, 0, 0, 3, false, spawn, nullptr, false);
        vehicle->position = Vector3(100.0f + 50.0f * static_cast<float>(which), 100.0f, 0.0f);
        vehicle->UpdateBounds();
        vehicles[which] = vehicle;
    }
};

void BM_RoundsStrikeVehicles(benchmark::State& state) {
    HitWorld world;
    if (world.vehicles[0]->lodModels.empty() || world.kinds.size() < 5) {
        state.SkipWithError("the data folder was not made (build the data maker's output first)");
        return;
    }
    double collectUs = 0.0;
    double walkUs = 0.0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        for (int n = 0; n < kRounds; ++n) {
            if (n % kRebuildEvery == 0 && n > 0) {
                world.Rebuild(0);
                world.Rebuild(1);
                ClearEventLog();
            }
            Vehicle& vehicle = *world.vehicles[n % 2];
            const RoundKind& kind = world.kinds[static_cast<std::size_t>(n) % world.kinds.size()];
            // Toward a point of the hull's box from a random direction above
            // the ground.
            const float heading = Uniform() * 6.2831855f;
            const float climb = Uniform() * 0.8f;
            const Vector3 toward(std::cos(heading) * std::cos(climb), std::sin(heading) * std::cos(climb),
                                 -std::sin(climb));
            const Vector3& h = vehicle.hullHalfSize;
            const Vector3 aim = vehicle.bounds.centre + Vector3((Uniform() - 0.5f) * 2.0f * h.x,
                                                                (Uniform() - 0.5f) * 2.0f * h.y,
                                                                (Uniform() - 0.5f) * 2.0f * h.z);
            Projectile round;
            round.ammunition = kind.row;
            round.calibreMm = AmmoTypeAt(kind.row).calibre;
            round.origin = aim - toward * kStandOff;
            round.position = round.origin;
            round.velocity = toward * kind.speed;
            const Segment path(round.position, toward * kPathLength);
            vehicle.ClearPosedFlags();

            const Clock::time_point t0 = Clock::now();
            const bool met = vehicle.ShapeIntersects(&path, &path);
            const Clock::time_point t1 = Clock::now();
            if (!met) continue;
            std::int32_t fliesOn = 0;
            vehicle.OnContact(round, 0, false, &fliesOn);
            const Clock::time_point t2 = Clock::now();
            benchmark::DoNotOptimize(fliesOn);
            collectUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
            walkUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
            ++hits;
        }
    }
    const double perHit = hits > 0 ? 1.0 / static_cast<double>(hits) : 0.0;
    state.counters["collect_us"] = collectUs * perHit;
    state.counters["walk_us"] = walkUs * perHit;
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoundsStrikeVehicles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
