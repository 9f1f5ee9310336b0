// The cost of one penetration answer: every round of the program's tables
// against a plate of each armour kind at a few obliquities, without draws (as
// the shot rating and the hit location ask it) and with them (as a hit
// does). items_per_second counts single calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "combat/ArmourKinds.h"
#include "combat/PenetrationModel.h"
#include "platform/Random.h"
#include "vehicle/AmmoTypes.h"

namespace {

std::vector<const AmmoType*> KnownRounds() {
    std::vector<const AmmoType*> rounds;
    for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
        if (IsKnownAmmoType(row)) rounds.push_back(&kAmmoTypes[row]);
    }
    return rounds;
}

void BM_ComputePenetration(benchmark::State& state) {
    const bool random = state.range(0) != 0;
    const std::vector<const AmmoType*> rounds = KnownRounds();
    SeedRandom(7);
    std::int64_t calls = 0;
    for (auto _ : state) {
        for (const AmmoType* round : rounds) {
            for (std::int32_t kind = 0; kind < kArmourKindCount; ++kind) {
                for (const float obliquity : {0.0f, 0.6f, 1.1f}) {
                    benchmark::DoNotOptimize(
                        ComputePenetration(random, obliquity, 45.0f, kind, 320, *round, 820.0f, 350.0f, false));
                    ++calls;
                }
            }
        }
    }
    state.SetItemsProcessed(calls);
}
BENCHMARK(BM_ComputePenetration)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
