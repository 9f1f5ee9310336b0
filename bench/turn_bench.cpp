// A computed minute and its replay: 200 soldiers in 20 teams and 20 vehicles
// (the test world's objects, each with one value of state and its state
// record), whose teams change their soldiers' and vehicles' values and log
// each change as a pooled event, about 100,000 in the minute. A soldier whose
// value changes also steps 0.3 m on and turns a little, which the soldiers'
// own replication step records (with their real event kinds) within its
// intervals; the replay step carries their figures on between records.
// Measured:
// computing the minute (1,201 steps of 50 ms with the turn's snapshot),
// replaying it in 50 ms frames at the clock's pace, a seek back by 30 s from
// the turn end (a snapshot restore and a forward seek from the turn start)
// and a forward seek over the whole minute.
//
// Counters: `events` logged in the minute; `allocs_per_minute` (heap
// allocations while computing a minute, once the pools have grown),
// `allocs_quiet_minute` (the same for a minute in which the teams change
// nothing) and `allocs_per_event` (the difference per event of the teams);
// and `goal_ms` (the seeks' targets: 50 ms back, 100 ms forward, on one
// core: the CPU column).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/SoldierEvents.h"
#include "soldier/SoldierItemEvents.h"
#include "support/TurnTestWorld.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"

// Every heap allocation of the program is counted.
namespace {
std::atomic<std::uint64_t> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace turn_test;

constexpr std::uint32_t kStart = 60000;
constexpr std::uint32_t kEnd = 120000;
constexpr int kTeams = 20;
constexpr int kSoldiersPerTeam = 10;
constexpr int kVehicles = 20;

// The type bytes of the two value kinds: pooled ones of kinds that this
// bench does not register (the soldiers' own kinds are).
constexpr int kSoldierValueType = 64;
constexpr int kVehicleValueType = 65;

// A soldier's or a vehicle's new value, from the pool of its type byte.
template <int Type>
class BenchValueEvent final : public GameEvent {
public:
    static constexpr int kType = Type;
    BenchValueEvent(std::uint32_t time, std::int32_t id, std::int32_t value)
        : GameEvent(time), id(static_cast<std::uint16_t>(id)), value(value) {}
    explicit BenchValueEvent(EventSource& source) : GameEvent(source) {
        ReadEventField(source, id);
        ReadEventField(source, value);
    }
    void Write(Stream& stream) override {
        stream.WriteU8(kType);
        GameEvent::Write(stream);
        stream.WriteU16(id);
        stream.WriteI32(value);
    }
    bool Release() override { return ReleasePooledEvent(this); }
    void Apply() override {
        if constexpr (Type == kSoldierValueType) {
            if (auto* soldier = static_cast<StateSoldier*>(FindSoldierById(id))) soldier->value = value;
        } else {
            if (auto* vehicle = static_cast<StateVehicle*>(FindVehicleById(id))) vehicle->value = value;
        }
    }
    std::uint16_t id = 0;
    std::int32_t value = 0;
};
using SoldierValueEvent = BenchValueEvent<kSoldierValueType>;
using VehicleValueEvent = BenchValueEvent<kVehicleValueType>;

// Set: the teams change nothing (the minute's own allocations).
bool quietMinute = false;

// Each step, five soldiers in twelve change (by turns) and every fourth
// step its vehicle does.
struct ChangingTeam : StateTeam {
    StateSoldier* soldiers[kSoldiersPerTeam] = {};
    StateVehicle* vehicle = nullptr;
    std::uint32_t steps = 0;
    void Tick(std::uint32_t /*ms*/) override {
        if (!Battle::RecordsEvents() || quietMinute) return;
        const std::uint32_t now = GameTimeNow();
        const std::uint32_t step = steps++;
        for (int i = 0; i < kSoldiersPerTeam; ++i) {
            if ((step + static_cast<std::uint32_t>(i)) % 12 >= 5) continue;
            StateSoldier* s = soldiers[i];
            s->value += RandomDraw() % 7 + 1;
            PostEvent(NewPooledEvent<SoldierValueEvent>(now, s->Id(), s->value));
            s->position = s->position + Vector3{0.3f, 0.1f, 0.0f};
            s->SetHeading(0.01f * static_cast<float>(s->value % 600));
        }
        if (step % 4 == 0) {
            vehicle->value += 1;
            PostEvent(NewPooledEvent<VehicleValueEvent>(now, vehicle->Id(), vehicle->value));
        }
    }
};

std::int32_t FirstRow(bool action, std::int32_t replayKind) {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if ((kBattlePhases[i].isActionPhase != 0) == action && kBattlePhases[i].replayKind == replayKind) return i;
    }
    return -1;
}

struct TurnWorld {
    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    std::int32_t actionRow = FirstRow(true, 0);
    std::int32_t replayRow = FirstRow(false, 1);

    TurnWorld() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        ClearIdRegistries();
        RegisterPooledEventKind<SoldierValueEvent>();
        RegisterPooledEventKind<VehicleValueEvent>();
        RegisterSoldierEventKinds();
        RegisterSoldierItemEventKinds();
        InitEventPools();
        UseEmptyRecordDoubles();
        InstallStateHooks();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        for (int t = 0; t < kTeams; ++t) {
            auto* team = new ChangingTeam;
            team->SetActive(true);
            for (int i = 0; i < kSoldiersPerTeam; ++i) {
                auto* soldier = new StateSoldier;
                soldier->value = t * 100 + i;
                soldier->position = Vector3{10.0f + 2.0f * static_cast<float>(i), 10.0f + 3.0f * t, 0.0f};
                soldier->SetActive(true);
                team->soldiers[i] = soldier;
            }
            team->vehicle = new StateVehicle;
            battle->AddVehicle(team->vehicle);
        }
        SeedRandom(4711);
    }
    ~TurnWorld() {
        battle.reset();
        gBattle = nullptr;
        ResetEventPools();
        ForgetEventReaders();
        UseProgramRecords();
        ClearIdRegistries();
        ResetRandom();
    }
    // Computes the minute from kStart, the last one's log and snapshot gone.
    void Compute() {
        ClearEventLog();
        battle->snapshotStream.Seek(0, 0);
        battle->snapshotStream.Truncate();
        battle->SetPhaseRow(actionRow);
        environment->SetGameTime(kStart);
        battle->ComputeActionPhase();
        battle->SetPhaseRow(replayRow);
    }
};

// The heap allocations of computing a minute once the pools have grown.
std::uint64_t AllocationsOfAMinute(TurnWorld& world) {
    const std::uint64_t before = gAllocations.load();
    world.Compute();
    return gAllocations.load() - before;
}

void BM_ComputeMinute(benchmark::State& state) {
    TurnWorld world;
    quietMinute = true;
    world.Compute();
    const std::uint64_t quiet = AllocationsOfAMinute(world);
    const std::size_t quietEvents = gEventLog.Size();
    quietMinute = false;
    world.Compute();  // the pools grow to the minute's size
    std::uint64_t allocations = 0;
    std::uint64_t iterations = 0;
    for (auto _ : state) {
        allocations += AllocationsOfAMinute(world);
        ++iterations;
    }
    const double events = static_cast<double>(gEventLog.Size() - quietEvents);
    const double perMinute = iterations != 0 ? static_cast<double>(allocations) / iterations : 0.0;
    state.counters["events"] = static_cast<double>(gEventLog.Size());
    state.counters["allocs_quiet_minute"] = static_cast<double>(quiet);
    state.counters["allocs_per_minute"] = perMinute;
    state.counters["allocs_per_event"] = events > 0 ? (perMinute - static_cast<double>(quiet)) / events : 0.0;
}
BENCHMARK(BM_ComputeMinute)->Unit(benchmark::kMillisecond);

void BM_ReplayInFrames(benchmark::State& state) {
    TurnWorld world;
    world.Compute();
    for (auto _ : state) {
        world.battle->SeekToTurnStart();
        for (std::uint32_t t = kStart + 50; t <= kEnd; t += 50) {
            world.environment->SetGameTime(t);
            world.environment->RestartFrameClock(50);
            world.battle->ReplayStep();
        }
    }
    state.counters["events"] = static_cast<double>(gEventLog.Size());
}
BENCHMARK(BM_ReplayInFrames)->Unit(benchmark::kMillisecond);

// A seek from `from` to `to`, the way back to `from` not timed.
void Seek(benchmark::State& state, std::uint32_t from, std::uint32_t to, double goalMs) {
    TurnWorld world;
    world.Compute();
    for (auto _ : state) {
        state.PauseTiming();
        world.battle->SeekTo(from);
        state.ResumeTiming();
        world.battle->SeekTo(to);
    }
    state.counters["events"] = static_cast<double>(gEventLog.Size());
    state.counters["goal_ms"] = goalMs;
}

void BM_SeekBack30s(benchmark::State& state) { Seek(state, kEnd, kEnd - 30000, 50.0); }
BENCHMARK(BM_SeekBack30s)->Unit(benchmark::kMillisecond);

void BM_SeekForwardOverTheMinute(benchmark::State& state) { Seek(state, kStart, kEnd, 100.0); }
BENCHMARK(BM_SeekForwardOverTheMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
