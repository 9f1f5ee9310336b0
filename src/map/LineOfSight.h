#pragma once
// The battle's cached sight tester: whether an end at one point of the map
// can see an end at another, and how much of the view survives (0 to 1).
//
// An end has an eye level (a height class): 0 prone 0.35 m, 1 kneeling
// 1.25 m, 2 standing 1.6 m, 3 and 4 taller vehicles at 2.1 and 2.55 m, 5 a
// vantage 25 m above its ground or storey floor point; other levels are
// clamped into 0 .. 5.
//
// The answer comes from a fixed chain of tests along the segment between the
// two eye points: the ground (and the vegetation it carries), the walls of
// the first and of the second end's own building, every other building,
// walls and hedges, trees, floors of one building, and two kinds of smoke.
// Each test is cached per pair of ends and per pair of eye levels, so that a
// change of one kind marks only the tests of that kind stale:
//
//   cache: first-end key -> second-end key -> SightPairRecord
//   key:   (x q) << 14 | (y q), with storeyIndex << 28 for a storey end
//
// (x, y quantised by gridScaleX, gridScaleY steps a metre into 14 bits.) The
// pair is stored once, lower key first. A record holds eight groups of six
// entries, entry s of a group for first-end level s; an entry knows the
// lowest second-end level that passes (clearFrom) and the highest that
// fails (blockedUpTo). Since a higher eye at either end never sees less, a
// pass at (s, t) also settles (s + 1 .. 5, t) and a failure (0 .. s - 1, t).
//
// Nothing is evicted: entries go stale through the change times (set by the
// code that damages buildings, destroys walls or changes the ground) and the
// 5 s age limit of smoke, and are tested again in place. The battle
// recreates the whole cache when it grows too large (its pair count x 384
// bytes) and when a map is attached.
#include <cstdint>
#include <unordered_map>

#include "gfx/Segment.h"
#include "platform/Vector3.h"

struct MapLocation;
class LineOfSight;

constexpr std::int32_t kEyeLevels = 6;
// A share of sight at or below this is no sight.
constexpr float kOpaqueTransmission = 0.1f;
// The eye height of each level over its ground or storey floor point, in
// metres: every aim and sight height of an eye level is read from here.
inline constexpr float kEyeHeights[kEyeLevels] = {0.35f, 1.25f, 1.6f, 2.1f, 2.55f, 25.0f};

// One cached test result for one first-end eye level.
struct SightCacheEntry {
    std::uint32_t stamp = 0;      // game time of the last test that wrote it; 0 never
    std::int8_t clearFrom = 6;    // lowest second-end level known to pass (6 none)
    std::int8_t blockedUpTo = -1;  // highest second-end level known to fail (-1 none)
    std::uint16_t transmission = 0;  // share of sight passing, x 65535
};
static_assert(sizeof(SightCacheEntry) == 8);

// The test groups of a pair record, in their order.
enum SightGroup : std::int32_t {
    kSightGround = 0,
    kSightWalls = 1,
    kSightFirstBuilding = 2,
    kSightSecondBuilding = 3,
    kSightOtherBuildings = 4,
    kSightTrees = 5,
    kSightSmoke1 = 6,
    kSightSmoke2 = 7,
    kSightGroups = 8,
};

struct SightPairRecord {
    SightCacheEntry entries[kSightGroups * kEyeLevels];
    SightCacheEntry& At(std::int32_t group, std::int32_t level) { return entries[group * kEyeLevels + level]; }
};
static_assert(sizeof(SightPairRecord) == 384);

// One sight question as the cached test hands it on.
struct SightRequest {
    Vector3 firstPoint;
    const MapLocation* firstLocation = nullptr;
    std::int32_t firstLevel = 0;
    Vector3 secondPoint;
    const MapLocation* secondLocation = nullptr;
    std::int32_t secondLevel = 0;
    // From the first eye point to the second.
    Segment segment;
    bool ignoreTargetBuilding = false;
    std::int32_t smokeMode = 0;
    float* fraction = nullptr;
    // Which end's building test is skipped: 0 none, 1 the first's, 2 the
    // second's (set by the cached test).
    std::int32_t skipBuilding = 0;
    const LineOfSight* sight = nullptr;

    // The ends' locations and levels and the caller's choices (the points
    // are set apart).
    SightRequest& Ask(const MapLocation* a, std::int32_t levelA, const MapLocation* b, std::int32_t levelB,
                      bool ignoreTarget, std::int32_t smoke, float* out);
};

class LineOfSight {
public:
    // An empty cache for a map of the given size in metres: the sight grid
    // has the largest power of two steps a metre that keeps the map within
    // 14 bits (4 on a 4,000 m map, 8 on 2,000 m; 1 for a size that is not
    // positive).
    LineOfSight(float mapWidth, float mapHeight);

    // Sight between two world points (only x and y count: each is held
    // 0.001 m inside the map and snapped to the sight grid; z is the ground,
    // or the storey floor of a building-storey location). A location not
    // given is looked up on the map.
    bool TestPoints(const Vector3& pointA, std::int32_t levelA, const MapLocation* locationA, const Vector3& pointB,
                    std::int32_t levelB, const MapLocation* locationB, bool ignoreTargetBuilding,
                    std::int32_t smokeMode, float* fraction);
    // Sight between two locations' ground points (a storey's point facing
    // the other end).
    bool TestLocations(const MapLocation& locationA, std::int32_t levelA, const MapLocation& locationB,
                       std::int32_t levelB, bool ignoreTargetBuilding, std::int32_t smokeMode, float* fraction);
    // TestPoints without locations: only the fraction, 0 when blocked.
    float VisibleFraction(const Vector3& pointA, std::int32_t levelA, const Vector3& pointB, std::int32_t levelB,
                          bool ignoreTargetBuilding, std::int32_t smokeMode);

    // Both ends in one location see each other whole, without the cache;
    // otherwise the eye heights are added, the ends ordered by key and the
    // pair's record (made when missing) tested.
    bool TestCached(SightRequest& request);
    // The chain of tests over one pair record.
    bool TestPair(SightPairRecord& pair, SightRequest& request);

    // The cache key of an end at (x, y), at a storey location or not.
    std::uint32_t KeyOf(float x, float y, const MapLocation* location) const;
    // The record of a pair of keys (lower first), or null.
    const SightPairRecord* FindPair(std::uint32_t first, std::uint32_t second) const;

    // Quantises a fraction as entries hold it.
    static std::uint16_t QuantiseFraction(float f);

    // ---- fields, in order ----
    std::unordered_map<std::uint32_t, std::unordered_map<std::uint32_t, SightPairRecord>> cache;
    // Game times of the last changes that sight depends on (0: none yet;
    // the game clock never reads 0, so every stamped entry is newer).
    std::int32_t buildingsChangedAt = 0;
    std::int32_t wallsChangedAt = 0;
    std::int32_t groundChangedAt = 0;  // trees, ground cover, craters
    std::int32_t pairCount = 0;        // pair records made
    float gridScaleX = 1.0f;
    float gridScaleY = 1.0f;
    float mapWidth = 0.0f;
    float mapHeight = 0.0f;
};
