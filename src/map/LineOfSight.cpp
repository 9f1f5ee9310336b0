/*
 * Decides whether two map points see each other by running a chain of blocking tests along a
 * segment and keeping the outcomes per pair of ends. The entry points work out two ground or floor
 * points; TestCached adds eye heights, puts the ends in key order and finds or makes the pair's
 * record. TestPair then walks the record through GroupSettler, which runs a test only when the
 * stored thresholds are stale or leave the level open. Tests that need gBattleMap or
 * gBattleQueries pass while that global is null.
 */
#include "map/LineOfSight.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/CellIndex.h"
#include "map/MapLocation.h"

namespace {

constexpr float kEdgeMargin = 0.001f;
constexpr std::uint32_t kLargestGridCoordinate = 16383;  // 14 bits
constexpr std::int32_t kStoreyKeyShift = 28;
constexpr std::uint32_t kStoreyKeyMask = 15;
// Smoke answers are trusted for 5 s of game time.
constexpr std::uint32_t kSmokeLifeMs = 5000;
// Sight does not cross floors inside buildings steeper than this (35 degrees).
constexpr float kSteepestFloorAngle = 0.61087f;
constexpr float kFullTransmission = 65535.0f;

// The largest power of two not above trunc(16383 / size).
float GridScaleFor(float size) {
    // The negated comparison also catches NaN, which would otherwise reach the loop.
    if (!(size > 0.0f)) return 1.0f;
    // A 3000 m side gives trunc(5.46) = 5 steps, so the scale stops at 4; doubling again to 8
    // would push coordinates past 14 bits.
    const float steps = std::trunc(static_cast<float>(kLargestGridCoordinate) / size);
    float scale = 1.0f;
    while (scale * 2.0f <= steps) scale *= 2.0f;
    return scale;
}

std::uint32_t GridCoordinate(float v, float scale) {
    const float q = v * scale + 0.5f;
    // Negative values and NaN end here, because converting them to an unsigned integer is
    // undefined.
    if (!(q >= 0.0f)) return 0;
    // Held to 14 bits so that an oversized y cannot spill into the x bits of the key.
    if (q >= static_cast<float>(kLargestGridCoordinate)) return kLargestGridCoordinate;
    return static_cast<std::uint32_t>(q);
}

// True guarantees a non-null building, which the callers dereference without a further check.
bool IsStoreyEnd(const MapLocation* location) {
    return location != nullptr && location->IsStorey() && location->building != nullptr;
}

// The test of an end's own building: the level line from the other end
// meets a plain wall of the end's storey; with the floor rule, sight between
// two storeys below the roofs also fails when it runs steeper than 35
// degrees.
bool OwnBuildingPasses(const MapLocation* own, const Vector3& ownPoint, const MapLocation* other,
                       const Vector3& otherPoint, const Segment& segment, bool floorRule) {
    if (!IsStoreyEnd(own)) return true;
    const Building& building = *own->building;
    Vector3 entry;
    // The box test comes first to spare the storey test for segments that miss the building; the
    // entry point it yields is not used.
    if (building.cullBox.SegmentEntry(segment, entry) &&
        building.StoreyBlocksSegment(otherPoint, own->StoreyIndex(), ownPoint, nullptr, nullptr) == kSurfaceSolid) {
        return false;
    }
    // Only the first end's test passes floorRule as true, so the angle is checked once per pair. A
    // roof at either end lifts the rule.
    if (floorRule && !own->IsOnRoof() && IsStoreyEnd(other) && !other->IsOnRoof()) {
        if (std::fabs((ownPoint - otherPoint).Elevation()) > kSteepestFloorAngle) return false;
    }
    return true;
}

}  // namespace

LineOfSight::LineOfSight(float width, float height)
    : gridScaleX(GridScaleFor(width)), gridScaleY(GridScaleFor(height)), mapWidth(width), mapHeight(height) {}

std::uint16_t LineOfSight::QuantiseFraction(float f) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 32768, and 1.0 becomes 65535.5, which truncates to
    // 65535 and still fits 16 bits.
    const float q = HoldIn(f, 0.0f, 1.0f) * kFullTransmission + 0.5f;
    return static_cast<std::uint16_t>(q);
}

std::uint32_t LineOfSight::KeyOf(float x, float y, const MapLocation* location) const {
    // At 4 steps a metre, (100, 50) gives 400 << 14 | 200 = 6553800. The storey number goes into
    // the four bits above these 28.
    std::uint32_t key = (GridCoordinate(x, gridScaleX) << 14) | GridCoordinate(y, gridScaleY);
    if (location != nullptr && location->IsStorey()) {
        key |= (static_cast<std::uint32_t>(location->StoreyIndex()) & kStoreyKeyMask) << kStoreyKeyShift;
    }
    return key;
}

const SightPairRecord* LineOfSight::FindPair(std::uint32_t first, std::uint32_t second) const {
    // Looks up with find, so that asking never adds an empty inner map as operator[] would.
    const auto outer = cache.find(first);
    if (outer == cache.end()) return nullptr;
    const auto inner = outer->second.find(second);
    return inner == outer->second.end() ? nullptr : &inner->second;
}

bool LineOfSight::TestPoints(const Vector3& pointA, std::int32_t levelA, const MapLocation* locationA,
                             const Vector3& pointB, std::int32_t levelB, const MapLocation* locationB,
                             bool ignoreTargetBuilding, std::int32_t smokeMode, float* fraction) {
    SightRequest request;
    const Vector3* points[2] = {&pointA, &pointB};
    const MapLocation* given[2] = {locationA, locationB};
    Vector3 ends[2];
    const MapLocation* locations[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        Vector3 p = *points[i];
        // The inner max keeps the upper limit from dropping below the lower one on a map of almost
        // no width.
        p.x = HoldIn(p.x, kEdgeMargin, std::max(kEdgeMargin, mapWidth - kEdgeMargin));
        p.y = HoldIn(p.y, kEdgeMargin, std::max(kEdgeMargin, mapHeight - kEdgeMargin));
        // Snapping makes all points within one grid step test from the same spot, so a cached
        // answer does not depend on which of them asked first. At 4 steps a metre, 10.3 becomes
        // 10.25.
        p.x = std::floor(p.x * gridScaleX + 0.5f) / gridScaleX;
        p.y = std::floor(p.y * gridScaleY + 0.5f) / gridScaleY;
        const MapLocation* location = given[i];
        // Looked up after snapping, so that the location belongs to the point really tested.
        if (location == nullptr && gBattleMap != nullptr) location = gBattleMap->LocationAt(p);
        if (IsStoreyEnd(location)) {
            const Building& b = *location->building;
            // Storey 2 of a building with 3 m storeys and its base at 10 m stands at 16 m. An end
            // that is no storey takes the ground height, or keeps the caller's z when there is no
            // battle map.
            p.z = static_cast<float>(location->StoreyIndex()) * b.storeyHeight + b.Base();
        } else if (gBattleMap != nullptr) {
            p.z = gBattleMap->HeightAt(p.x, p.y);
        }
        ends[i] = p;
        locations[i] = location;
    }
    request.firstPoint = ends[0];
    request.secondPoint = ends[1];
    return TestCached(request.Ask(locations[0], levelA, locations[1], levelB, ignoreTargetBuilding, smokeMode,
                                  fraction));
}

// Returns the request itself, so a caller can fill it and hand it to TestCached in one expression.
SightRequest& SightRequest::Ask(const MapLocation* a, std::int32_t levelA, const MapLocation* b,
                                std::int32_t levelB, bool ignoreTarget, std::int32_t smoke, float* out) {
    firstLocation = a;
    firstLevel = levelA;
    secondLocation = b;
    secondLevel = levelB;
    ignoreTargetBuilding = ignoreTarget;
    smokeMode = smoke;
    fraction = out;
    return *this;
}

bool LineOfSight::TestLocations(const MapLocation& locationA, std::int32_t levelA, const MapLocation& locationB,
                                std::int32_t levelB, bool ignoreTargetBuilding, std::int32_t smokeMode,
                                float* fraction) {
    SightRequest request;
    // Each storey point depends on the other end, so the first point is taken provisionally
    // without a facing, the second is faced towards it, and the first is then taken again facing
    // the second.
    locationA.GroundPoint(request.firstPoint, nullptr);
    locationB.GroundPoint(request.secondPoint, locationB.IsStorey() ? &request.firstPoint : nullptr);
    if (locationA.IsStorey()) locationA.GroundPoint(request.firstPoint, &request.secondPoint);
    return TestCached(
        request.Ask(&locationA, levelA, &locationB, levelB, ignoreTargetBuilding, smokeMode, fraction));
}

float LineOfSight::VisibleFraction(const Vector3& pointA, std::int32_t levelA, const Vector3& pointB,
                                   std::int32_t levelB, bool ignoreTargetBuilding, std::int32_t smokeMode) {
    float fraction = 0.0f;
    if (!TestPoints(pointA, levelA, nullptr, pointB, levelB, nullptr, ignoreTargetBuilding, smokeMode, &fraction)) {
        return 0.0f;
    }
    return fraction;
}

bool LineOfSight::TestCached(SightRequest& request) {
    // The null check matters: two ends without a location are not in the same place and must still
    // be tested.
    if (request.firstLocation != nullptr && request.firstLocation == request.secondLocation) {
        if (request.fraction != nullptr) *request.fraction = 1.0f;
        return true;
    }
    // The levels index kEyeHeights and the record's entries, so they are clamped before either is
    // read.
    request.firstLevel = std::clamp(request.firstLevel, 0, kEyeLevels - 1);
    request.secondLevel = std::clamp(request.secondLevel, 0, kEyeLevels - 1);
    // The eye heights are added to the request in place, so passing the same request in twice
    // would raise both ends twice.
    request.firstPoint.z += kEyeHeights[request.firstLevel];
    request.secondPoint.z += kEyeHeights[request.secondLevel];

    std::uint32_t firstKey = KeyOf(request.firstPoint.x, request.firstPoint.y, request.firstLocation);
    std::uint32_t secondKey = KeyOf(request.secondPoint.x, request.secondPoint.y, request.secondLocation);
    const bool swapped = firstKey > secondKey;
    // Points, locations and levels must change places together, because the record's entries are
    // indexed by the level of the lower-key end. A question asked from B to A thus finds the
    // record made for A to B.
    if (swapped) {
        std::swap(firstKey, secondKey);
        std::swap(request.firstPoint, request.secondPoint);
        std::swap(request.firstLocation, request.secondLocation);
        std::swap(request.firstLevel, request.secondLevel);
    }
    // The skipped building is always the one of the caller's second end.
    request.skipBuilding = request.ignoreTargetBuilding ? (swapped ? 1 : 2) : 0;

    // operator[] makes the inner map for a first key not met before; pairCount rises only when the
    // pair itself is new.
    auto& seconds = cache[firstKey];
    auto found = seconds.find(secondKey);
    if (found == seconds.end()) {
        found = seconds.emplace(secondKey, SightPairRecord{}).first;
        ++pairCount;
    }
    // Built after the swap and the eye heights, so its direction follows the key order and not the
    // caller's order.
    request.segment = Segment(request.firstPoint, request.secondPoint - request.firstPoint);
    request.sight = this;
    return TestPair(found->second, request);
}

namespace {

// Settles one group's entry for levels (s, t), testing when the entry is
// stale or leaves t undecided. A test's outcome is also written into the
// entries it settles by monotony (a pass for higher first-end levels, a
// failure for lower ones); an entry written so that was stale itself starts
// from no knowledge, so that no older threshold survives under a new stamp.
class GroupSettler {
public:
    GroupSettler(SightPairRecord& pair, const LineOfSight& sight, std::uint32_t now)
        : pair_(pair), sight_(sight), now_(now) {}

    template <typename Test>
    const SightCacheEntry& Settle(std::int32_t group, std::int32_t s, std::int32_t t, Test&& test) {
        // With blockedUpTo 1 and clearFrom 4, levels 0, 1, 4 and 5 are answered from the entry,
        // while 2 and 3 are tested.
        SightCacheEntry& entry = pair_.At(group, s);
        const bool stale = ResetIfStale(group, entry);
        if (!stale && !(entry.blockedUpTo < t && t < entry.clearFrom)) return entry;
        // Tests that only pass or fail leave this at 1, which stores a full transmission.
        float fraction = 1.0f;
        const bool passed = test(fraction);
        entry.stamp = now_;
        if (passed) {
            entry.clearFrom = static_cast<std::int8_t>(t);
            entry.transmission = LineOfSight::QuantiseFraction(fraction);
            // A pass at s = 2, t = 3 is copied to first-end levels 3, 4 and 5 along with its
            // transmission, so higher eyes reuse the share measured from the lower one.
            for (std::int32_t level = s + 1; level < kEyeLevels; ++level) {
                SightCacheEntry& other = pair_.At(group, level);
                ResetIfStale(group, other);
                other.stamp = now_;
                other.clearFrom = entry.clearFrom;
                other.transmission = entry.transmission;
            }
        } else {
            // The transmission is left alone here: it belongs to the passing range, and TestPair
            // rejects any t below clearFrom whatever the share says.
            entry.blockedUpTo = static_cast<std::int8_t>(t);
            for (std::int32_t level = 0; level < s; ++level) {
                SightCacheEntry& other = pair_.At(group, level);
                ResetIfStale(group, other);
                other.stamp = now_;
                other.blockedUpTo = entry.blockedUpTo;
            }
        }
        return entry;
    }

private:
    // An entry stamped at the very time of a change counts as stale, since it may have been tested
    // before the change. The comparison is made in 64 bits because one side is unsigned and the
    // other signed.
    bool IsStale(std::int32_t group, std::uint32_t stamp) const {
        const auto notAfter = [stamp](std::int32_t changedAt) {
            return stamp == 0 || static_cast<std::int64_t>(stamp) <= static_cast<std::int64_t>(changedAt);
        };
        switch (group) {
            case kSightGround:
            case kSightTrees:
                // Trees have no change time of their own and go stale with the ground.
                return notAfter(sight_.groundChangedAt);
            case kSightWalls:
                return notAfter(sight_.wallsChangedAt);
            case kSightFirstBuilding:
            case kSightSecondBuilding:
            case kSightOtherBuildings:
                return notAfter(sight_.buildingsChangedAt);
            default:
                // Smoke goes by age alone: at 12000 ms, stamps up to 7000 are stale. During the
                // first 5000 ms the limit is 0, so only entries never written are.
                return stamp <= (now_ > kSmokeLifeMs ? now_ - kSmokeLifeMs : 0u);
        }
    }
    // The values 6 and -1 leave every level from 0 to 5 undecided. The stamp is not touched, so
    // Settle has to write it afterwards.
    bool ResetIfStale(std::int32_t group, SightCacheEntry& entry) const {
        if (!IsStale(group, entry.stamp)) return false;
        entry.clearFrom = kEyeLevels;
        entry.blockedUpTo = -1;
        return true;
    }

    SightPairRecord& pair_;
    const LineOfSight& sight_;
    // Read once per chain, so all entries written in one TestPair call carry the same time.
    std::uint32_t now_;
};

float TransmissionOf(const SightCacheEntry& entry) {
    return static_cast<float>(entry.transmission) / kFullTransmission;
}

}  // namespace

// Every step runs only while the view is still open, so a blocked chain leaves the later groups
// untouched until some question gets that far.
bool LineOfSight::TestPair(SightPairRecord& pair, SightRequest& request) {
    GroupSettler settler(pair, *this, Terrain::CurrentGameTime());
    const std::int32_t s = request.firstLevel;
    const std::int32_t t = request.secondLevel;
    const Segment& segment = request.segment;
    BattleQueries* battle = gBattleQueries;
    // Product of the ground, tree and smoke shares. Ground 0.5 and trees 0.15 each exceed the 0.1
    // limit, yet together they leave 0.075 and block the view.
    float r = 1.0f;
    bool visible = true;

    {
        const SightCacheEntry& e = settler.Settle(kSightGround, s, t, [&](float& f) {
            return gBattleMap == nullptr || gBattleMap->GroundClearsSegment(request, f);
        });
        r *= TransmissionOf(e);
        visible = t >= e.clearFrom && r > kOpaqueTransmission;
    }
    if (visible && request.skipBuilding != 1) {
        const SightCacheEntry& e = settler.Settle(kSightFirstBuilding, s, t, [&](float&) {
            return OwnBuildingPasses(request.firstLocation, request.firstPoint, request.secondLocation,
                                     request.secondPoint, segment, true);
        });
        visible = t >= e.clearFrom;
    }
    if (visible && request.skipBuilding != 2) {
        const SightCacheEntry& e = settler.Settle(kSightSecondBuilding, s, t, [&](float&) {
            return OwnBuildingPasses(request.secondLocation, request.secondPoint, request.firstLocation,
                                     request.firstPoint, segment, false);
        });
        visible = t >= e.clearFrom;
    }
    if (visible) {
        const SightCacheEntry& e = settler.Settle(kSightOtherBuildings, s, t, [&](float&) {
            return battle == nullptr ||
                   !battle->SegmentHitsBuilding(segment, request.firstLocation, false, request.secondLocation, false);
        });
        visible = t >= e.clearFrom;
    }
    if (visible) {
        // Only pass or fail counts; the share kept in the entry is not
        // multiplied into the view.
        const SightCacheEntry& e = settler.Settle(kSightWalls, s, t, [&](float& f) {
            // Any factor above 0 passes, however small.
            f = battle != nullptr ? battle->WallSightFactor(segment) : 1.0f;
            return f > 0.0f;
        });
        visible = t >= e.clearFrom;
    }
    if (visible) {
        const SightCacheEntry& e = settler.Settle(kSightTrees, s, t, [&](float& f) {
            return gBattleMap == nullptr || gBattleMap->TreesAlongSegment(request, f);
        });
        r *= TransmissionOf(e);
        visible = t >= e.clearFrom && r > kOpaqueTransmission;
    }
    if (visible && IsStoreyEnd(request.firstLocation) && IsStoreyEnd(request.secondLocation) &&
        request.firstLocation->building == request.secondLocation->building) {
        // Widened to signed 64 bits because the indices are unsigned: 7 minus 9 has to give -2,
        // not wrap. Neighbouring indices such as 7 and 8 still see each other. This check is not
        // cached.
        const std::int64_t apart = static_cast<std::int64_t>(request.firstLocation->index) -
                                   static_cast<std::int64_t>(request.secondLocation->index);
        if (apart >= 2 || apart <= -2) visible = false;
    }
    const std::int32_t smokeKinds[2][2] = {{kSightSmoke1, 1}, {kSightSmoke2, 2}};
    for (const auto& kind : smokeKinds) {
        const std::int32_t mode = kind[1];
        // Mode 0 asks for no smoke, 1 and 2 for that kind alone, and 3 for both, as it equals
        // neither 3 - 1 nor 3 - 2.
        const bool asked = request.smokeMode != 0 && request.smokeMode != 3 - mode;
        if (!visible || !asked) continue;
        const SightCacheEntry& e = settler.Settle(kind[0], s, t, [&](float& f) {
            if (battle == nullptr) return true;
            return !battle->SmokeAlongSegment(segment, f, kOpaqueTransmission, mode);
        });
        r *= TransmissionOf(e);
        visible = t >= e.clearFrom && r > kOpaqueTransmission;
    }

    // Stretches the visible range from 0.1 .. 1 to 0 .. 1, so that the fraction starts from 0 at
    // the opaque limit: r = 0.55 gives 0.5.
    if (request.fraction != nullptr) {
        *request.fraction = visible ? std::clamp(1.0f + (r - 1.0f) / 0.9f, 0.0f, 1.0f) : 0.0f;
    }
    return visible;
}
