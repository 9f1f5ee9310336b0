// Building the firing curves of every weapon and ammunition pair the tables
// author: each gun and launcher entry (its row's maximum range held to 300 ..
// 6000 m; launchers with their rounds' motors) and each mortar entry (its
// greatest range and the mortar's top elevation). Rounds that fly straight
// get a flat curve, which integrates nothing, and are left out.
//
// - Pair/<family>/<type row>/<ammunition row>: one curve, built anew each
//   iteration. The goal is every curve inside one 16 ms frame slice on one
//   core: the loading screen builds at most one curve of each family a
//   frame.
// - All: every curve once per iteration; counter "curves".
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/FiringCurve.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/GunTypes.h"
#include "vehicle/LauncherTypes.h"
#include "vehicle/MortarTypes.h"
#include "vehicle/RoundClasses.h"

namespace {

struct Pair {
    std::string name;
    bool mortar = false;
    std::int32_t ammo = 0;
    float speed = 0.0f;  // the muzzle speed, or the mortar round's greatest range
    float range = 0.0f;
    float topElevation = 0.0f;
    bool motor = false;
};

bool FliesStraight(std::int32_t ammoRow) { return EffectOfAmmo(ammoRow).Flag(4); }

void AddEntries(std::vector<Pair>& pairs, const char* family, std::int32_t row, const WeaponAmmoEntry* entries,
                float maxRange, bool motor) {
    for (int i = 0; i < kWeaponAmmoEntries && entries[i].row != 0; ++i) {
        if (FliesStraight(entries[i].row)) continue;
        Pair pair;
        pair.name = std::string("Pair/") + family + "/" + std::to_string(row) + "/" + std::to_string(entries[i].row);
        pair.ammo = entries[i].row;
        pair.speed = entries[i].speed;
        pair.range = std::clamp(maxRange, 300.0f, 6000.0f);
        pair.motor = motor;
        pairs.push_back(pair);
    }
}

std::vector<Pair> AuthoredPairs() {
    std::vector<Pair> pairs;
    for (const GunType& gun : kGunTypes) AddEntries(pairs, "gun", gun.index, gun.ammo, gun.maxRange, false);
    for (const LauncherType& launcher : kLauncherTypes) {
        AddEntries(pairs, "launcher", launcher.index, launcher.ammo, launcher.maxRange, true);
    }
    for (const MortarType& mortar : kMortarTypes) {
        for (int i = 0; i < kWeaponAmmoEntries && mortar.ammo[i].row != 0; ++i) {
            Pair pair;
            pair.name = "Pair/mortar/" + std::to_string(mortar.index) + "/" + std::to_string(mortar.ammo[i].row);
            pair.mortar = true;
            pair.ammo = mortar.ammo[i].row;
            pair.speed = mortar.ammo[i].speed;
            pair.topElevation = mortar.maxElevation;
            pairs.push_back(pair);
        }
    }
    return pairs;
}

void Build(const Pair& pair) {
    const AmmoType& round = AmmoTypeAt(pair.ammo);
    if (pair.mortar) {
        MortarCurve curve;
        BuildMortarCurve(round.DragDiameter(), round.projectileMass, round.dragClass, round.DragModifier(),
                         pair.speed, pair.topElevation, curve);
        benchmark::DoNotOptimize(curve.charges[0].trajectories[0].data());
        return;
    }
    DirectFireCurve curve;
    BuildDirectFireCurve(pair.speed, round.DragDiameter(), round.projectileMass, round.dragClass,
                         round.DragModifier(), pair.motor ? round.motorThrust : 0.0f,
                         pair.motor ? round.motorStartStep : 0, pair.motor ? round.motorEndStep : 0, pair.range,
                         curve);
    benchmark::DoNotOptimize(curve.trajectories[0].data());
}

void BM_AllCurves(benchmark::State& state) {
    const std::vector<Pair> pairs = AuthoredPairs();
    for (auto _ : state) {
        for (const Pair& pair : pairs) Build(pair);
    }
    state.counters["curves"] = static_cast<double>(pairs.size());
}

// Registered from main: the tables are other files' statics.
void RegisterPairs() {
    for (const Pair& pair : AuthoredPairs()) {
        benchmark::RegisterBenchmark(pair.name.c_str(), [pair](benchmark::State& state) {
            for (auto _ : state) Build(pair);
        })->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("All", BM_AllCurves)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterPairs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
