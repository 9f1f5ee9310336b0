#include "combat/Cover.h"

#include <algorithm>
#include <cmath>

#include "gfx/Capsule.h"
#include "gfx/Segment.h"
#include "gfx/Sphere.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/ConcealmentClasses.h"
#include "map/LocationTree.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"

namespace {

constexpr float kLargerRoundAllowance = 0.1f;
// A cover of extent e reaches e whole cells each way, so as far as e x
// sqrt 2 metres along a diagonal.
constexpr float kDiagonalReach = 1.4142135f;
// How far above the ground a shot caught by a wall, hedge or bank strikes
// it, at most.
constexpr float kCoverStrikeHeight = 0.75f;

constexpr float kFoliageStep = 2.0f;  // metres
constexpr float kTreeChance = 0.65f;
constexpr float kLighterTreeChance = 0.5f;
constexpr std::int32_t kTreeEffectCode = 95;

std::int32_t EffectCodeOf(std::int32_t coverType) {
    return IsConcealmentClass(coverType) ? kConcealmentClasses[coverType].effectCode : 0;
}

}  // namespace

bool ShotBlockedByCover(bool largerRound, const Segment& flight, const Soldier& soldier, Vector3* outPoint,
                        std::int32_t* outCode) {
    const BattleMap* map = gBattleMap;
    const Vector3& at = soldier.position;
    // The horizontal direction in whole thousandths picks the octant; a
    // segment straight up or down has none and counts as octant (0, 0)'s.
    const float length = std::sqrt(flight.delta.x * flight.delta.x + flight.delta.y * flight.delta.y);
    const bool vertical = !(length > 0.0f);
    Vector3 back{0.0f, 0.0f, 0.0f};
    Vector3 direction{0.0f, 0.0f, 0.0f};
    if (!vertical) {
        direction = Vector3{flight.delta.x / length * 1000.0f, flight.delta.y / length * 1000.0f, 0.0f};
        back = Vector3{-flight.delta.x / length, -flight.delta.y / length, 0.0f};
    }
    bool inside = false;
    std::int32_t coverType = 0;
    float v = map != nullptr ? map->CoverFrom(direction, at, soldier.posture, &inside, &coverType) : 0.0f;
    if (largerRound) v -= kLargerRoundAllowance;
    const float u = RandomUniform();
    const bool stopped = u < v;
    if (!stopped || outPoint == nullptr) return stopped;
    if (outCode != nullptr) *outCode = EffectCodeOf(coverType);

    if (vertical) {
        static_cast<void>(RandomUniform());  // the draw a level shot's point takes
        *outPoint = Vector3{at.x, at.y, map->HeightAt(at.x, at.y)};
        return true;
    }
    // Back along the line to the cell of the cover that caught it.
    const float reach = IsConcealmentClass(coverType)
                            ? static_cast<float>(kConcealmentClasses[coverType].spreadRadius) * kDiagonalReach
                            : 0.0f;
    if (!inside && reach > 1.0f) {
        for (std::int32_t i = 1; static_cast<float>(i) < reach; ++i) {
            const float step = static_cast<float>(i);
            const Vector3 spot{at.x + back.x * step, at.y + back.y * step, 0.0f};
            if (map->CellCoverType(CellOf(spot.x), CellOf(spot.y)) != coverType) continue;
            const float rise = RandomUniform();
            *outPoint = Vector3{spot.x, spot.y, map->HeightAt(spot.x, spot.y) + kCoverStrikeHeight * rise};
            return true;
        }
    }
    const float shortBy = 1.0f + RandomUniform();
    const float x = at.x + back.x * shortBy;
    const float y = at.y + back.y * shortBy;
    *outPoint = Vector3{x, y, map->HeightAt(x, y)};
    return true;
}

bool FoliageStopsSegment(bool lighterChance, const Segment& segment, Vector3& outPoint, std::int32_t& outCode) {
    const BattleMap* map = gBattleMap;
    if (map == nullptr) return false;
    const float length = segment.delta.Length();
    if (!std::isfinite(length)) return false;
    // Every step but the first must lie on the map, so no walk is longer
    // than the map's diagonal, whatever the segment.
    const float steps = std::min(std::trunc(length / kFoliageStep + 1.0f), 1.0e7f);
    const auto count = static_cast<std::int64_t>(steps);
    const Vector3 step = length > 0.0f ? segment.delta * (kFoliageStep / length) : Vector3{0.0f, 0.0f, 0.0f};
    const float chance = lighterChance ? kLighterTreeChance : kTreeChance;

    Vector3 point = segment.start;
    const MapLocation* previous = nullptr;
    for (std::int64_t k = 0; k < count; ++k) {
        if (!(point.x >= 0.0f && point.y >= 0.0f && point.x < map->width && point.y < map->height)) return false;
        const MapLocation* location = map->locationGrid.At(CellOf(point.x), CellOf(point.y));
        if (location == nullptr) return false;
        if (location != previous) {
            for (std::int32_t i = std::min<std::int32_t>(location->treeCount, MapLocation::kMostTrees) - 1; i >= 0;
                 --i) {
                const LocationTree* tree = location->trees[i];
                if (tree == nullptr) continue;
                const float u = RandomUniform();
                if (!(u < chance)) continue;
                if (!(tree->FallProgress() < 1.0f)) continue;  // felled
                if (!tree->SightBounds().IntersectsSegment(segment)) continue;
                const Capsule& trunk = tree->TrunkCapsule();
                if (!trunk.TouchesSegment(segment)) continue;
                Vector3 entry = point;
                outPoint = trunk.SegmentEntry(segment, entry) ? entry : point;
                outCode = kTreeEffectCode;
                return true;
            }
            previous = location;
        }
        std::int32_t code = 0;
        if (location->GroundCoverStops(point.z, lighterChance, &code)) {
            outPoint = point;
            outCode = code;
            return true;
        }
        point += step;
    }
    return false;
}
