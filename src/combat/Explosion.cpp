#include "combat/Explosion.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "combat/BlastLaw.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/CellIndex.h"
#include "map/TerrainTypes.h"
#include "turns/EventPosting.h"
#include "turns/MissionParameters.h"

namespace {
// The radii of every charge class met so far, by class key.
std::map<std::int32_t, BlastRadii>& RadiiCache() {
    static std::map<std::int32_t, BlastRadii> cache;
    return cache;
}
}  // namespace

std::int32_t BlastRadii::ClassOf(float charge) {
    if (!(charge > 0.0f)) return -999999;
    // Worked in double: in float the sum for 1.04 kg, 1000.999997, rounds
    // to 1001 and would put the charge in the next class.
    return static_cast<std::int32_t>(std::log(static_cast<double>(charge)) * 25.4967 + 1000.0);
}

BlastRadii BlastRadii::ForCharge(float charge) {
    std::map<std::int32_t, BlastRadii>& cache = RadiiCache();
    const std::int32_t key = ClassOf(charge);
    const auto found = cache.find(key);
    if (found != cache.end()) return found->second;
    BlastRadii radii;
    for (std::int32_t i = 0; i < kCount; ++i) radii.range[i] = BlastRange(charge, kPressures[i]);
    cache.emplace(key, radii);
    return radii;
}

void BlastRadii::ClearCache() { RadiiCache().clear(); }

float Explosion::FragmentFactor(float logCharge) {
    if (logCharge > -0.23572f) return 0.3767925f * std::pow(logCharge + 1.3873554f, -0.2994024f);
    if (logCharge > -3.85234f) return 1.029002f / (2.4371362f * std::exp(1.1502664f * logCharge) + 1.0f);
    return 1.0f;
}

Explosion::Explosion(const Vector3& at, float totalWeight, float chargeKg, bool groundContact, bool enclosedCharge,
                     std::int32_t kindCode, std::int32_t spared, std::int32_t breachFlag, std::uint32_t sourceValue)
    : point(at), charge(chargeKg), source(sourceValue), kind(kindCode), sparedSide(spared), breach(breachFlag) {
    // A weight that is no number counts as the least one too.
    if (!(totalWeight >= kLeastCharge)) totalWeight = kLeastCharge;
    if (!(charge >= kLeastCharge)) charge = kLeastCharge;

    const float ground = gBattleMap != nullptr ? gBattleMap->HeightAt(point.x, point.y) : 0.0f;
    if (point.z > ground + kGroundBurstHeight) {
        airBurst = true;
    } else {
        point.z = ground + kGroundBurstHeight;
    }
    building = gBattleQueries != nullptr ? gBattleQueries->BuildingAt(point, false) : nullptr;
    if (enclosedCharge) charge *= building != nullptr ? 2.0f : 0.75f;

    // Fragments: none without a casing (a munition no heavier than its
    // filler).
    const float m = std::min(totalWeight, charge);
    if (totalWeight >= 0.01f) {
        const float k = FragmentFactor(std::log(m));
        fragmentCount = k * (totalWeight - m) * 90.0f * std::pow(m / totalWeight, 0.2f);
        if (fragmentCount > 0.0f) fragmentReach = 30.0f * std::pow(m, -0.2f) * std::pow(totalWeight, 0.676f);
    }

    // The crater: none inside a building, off the map or where the ground
    // cannot be dug; shallower in hard ground and for a burst in the air.
    if (building == nullptr && gBattleMap != nullptr) {
        const MapCell* cell = gBattleMap->CellAt(CellOf(point.x), CellOf(point.y));
        const float size = 3.0f * std::pow(charge, 0.3334f) - 1.3f;
        if (cell != nullptr && IsTerrainType(cell->terrain) && kTerrainTypes[cell->terrain].diggable != 0 &&
            size > 0.0f) {
            crater = size * (1.43f - 1.08f * gMissionParameters.GroundFactor(false, false));
            if (airBurst) crater -= 2.0f * (point.z - ground);
            if (crater < 0.0f) crater = 0.0f;
        }
    }
    if (airBurst) {
        fragmentReach *= 1.15f;
    } else if (groundContact && building == nullptr) {
        fragmentReach *= 0.4f * gMissionParameters.GroundFactor(false, true) + 0.6f;
        crater *= 1.1f;
    }

    radii = BlastRadii::ForCharge(charge);
    effectRadius = radii[BlastRadii::k3];

    if (kind == kCraterOnly || gBattle == nullptr) {
        if (gBattleMap != nullptr && crater > 0.0f) gBattleMap->AddCrater(point, crater);
        return;
    }
    if (kind == 0) kind = building != nullptr ? kBuildingBurst : (airBurst ? kAirBurst : kGroundBurst);
    gBattle->ApplyExplosion(*this, sparedSide, breach != 0);
    // The event and the picture take the point as the creator gave it (a
    // ground burst's is not raised).
    if (Battle::RecordsEvents()) PostExplosion(at, effectRadius, crater, charge, kind, GameTimeNow());
    if (BattlePhaseRow(gBattle->Phase()).silent == 0) gBattle->ShowExplosion(at, effectRadius, crater, charge, kind);
}
