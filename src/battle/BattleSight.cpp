// What the battle answers for sight lines and route searches: its sight
// cache, the objects of its lists that a line meets, and the current route
// search.
#include <algorithm>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/WallSightGrid.h"
#include "gfx/AxisBox.h"
#include "gfx/Sphere.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "map/WallSegment.h"
#include "model/PuffSprite.h"

namespace {

// Smoke: puffs smaller than this do not count; below the full radius a
// puff's opacity counts by radius / full.
constexpr float kSmokeMinRadius = 1.5f;
constexpr float kSmokeFullRadius = 4.0f;

// Null for an end that is not on a storey. Null matches no listed building, so SegmentHitsBuilding
// then tests every one as an ordinary obstacle.
const Building* StoreyBuilding(const MapLocation* location) {
    return location != nullptr && location->IsStorey() ? location->building : nullptr;
}

// The walls of the end's storey stop the level line from the other end.
bool StoreyWallsBlock(const Building& building, const MapLocation& own, const Vector3& ownPoint,
                      const Vector3& otherPoint) {
    // Only a solid surface blocks; any other result lets the line through.
    return building.StoreyBlocksSegment(otherPoint, own.StoreyIndex(), ownPoint, nullptr, nullptr) == kSurfaceSolid;
}

}  // namespace

void Battle::ResetLosCache() {
    losCache = std::make_unique<LineOfSight>(map != nullptr ? map->width : 0.0f, map != nullptr ? map->height : 0.0f);
}

// The battle owns its map and deletes the one it replaces. The pointer is switched before the
// delete, so a ForgetMap call for the old map during its destruction finds no match and leaves the
// new one in place. Attaching the same map again deletes nothing but still renews the sight cache.
void Battle::AttachMap(BattleMap* attached) {
    if (map != attached) {
        BattleMap* old = map;
        map = attached;
        delete old;
    }
    ResetLosCache();
}

void Battle::ForgetMap(const BattleMap* deleted) {
    if (map == deleted) map = nullptr;
}

// A building that holds an end of the line is judged by that storey's walls and never by its box,
// which a line starting inside would meet at once. With its test flag false, that building does
// not block at all.
bool Battle::SegmentHitsBuilding(const Segment& segment, const MapLocation* first, bool testFirst,
                                 const MapLocation* second, bool testSecond) {
    const Building* firstBuilding = StoreyBuilding(first);
    const Building* secondBuilding = StoreyBuilding(second);
    const Vector3 start = segment.start;
    const Vector3 end = segment.End();
    Vector3 entry;
    for (const Building* building : lists.standingBuildings) {
        if (building == firstBuilding || building == secondBuilding) {
            if (building == firstBuilding && testFirst && StoreyWallsBlock(*building, *first, start, end)) return true;
            if (building == secondBuilding && testSecond && StoreyWallsBlock(*building, *second, end, start)) {
                return true;
            }
            continue;
        }
        const Sphere& bounds = building->bounds;
        // Cheap rejection by bounding sphere, compared in squares to avoid a root.
        if (segment.DistanceSquaredTo(bounds.centre) > bounds.radius * bounds.radius) continue;
        if (building->cullBox.SegmentEntry(segment, entry)) return true;
    }
    return false;
}

float Battle::WallSightFactor(const Segment& segment) {
    if (map == nullptr) return 1.0f;
    float factor = 1.0f;
    Vector3 entry;
    // Each wall the line meets, in list order; false once sight is gone.
    const auto pass = [&](const WallSegment* wall) {
        if (wall == nullptr || wall->destroyed || !wall->blocksSight) return true;
        const Sphere& bounds = wall->bounds;
        if (segment.DistanceSquaredTo(bounds.centre) > bounds.radius * bounds.radius) return true;
        if (!wall->collisionBox.SegmentEntry(segment, entry)) return true;
        factor *= wall->SightTransmission();
        // Transmissions multiply, so two walls of 0.5 leave 0.25. Once the product is down to the
        // opaque limit the search stops, and the caller returns exactly 0 rather than the small
        // remainder.
        return !(factor <= kOpaqueTransmission);
    };
    // Within the step only the walls whose squares the line crosses.
    const WallSightGrid* grid = wallSightGrid.get();
    thread_local std::vector<std::uint32_t> near;
    // The grid yields indices into map->walls, so it must have been built for that very list.
    // Otherwise the full scan below applies the same test to each wall.
    if (grid != nullptr && grid->Open() && grid->Serves(map->walls) && grid->Candidates(segment, near)) {
        for (std::uint32_t i : near) {
            if (!pass(map->walls[i])) return 0.0f;
        }
        return factor;
    }
    for (const WallSegment* wall : map->walls) {
        if (!pass(wall)) return 0.0f;
    }
    return factor;
}

// True means that the transmission fell below the threshold. The search stops there, so the value
// then leaves out any later puffs.
bool Battle::SmokeAlongSegment(const Segment& segment, float& transmission, float threshold, int kind) {
    transmission = 1.0f;
    if (kind == 0) return false;
    const std::uint32_t now = GameTimeNow();
    const Vector3 start = segment.start;
    const Vector3 end = segment.End();
    AxisBox line;
    const Vector3 ends[2] = {start, end};
    line.EnclosePoints(ends, 2);
    Vector3 entry;
    for (const PuffSprite* puff : lists.smokeEffects) {
        if (!puff->ObscuresSightAt(now, kind)) continue;
        const Sphere& sphere = puff->bounds;
        const float r = sphere.radius;
        // Written as a negated test, so that a NaN radius is skipped too.
        if (!(r >= kSmokeMinRadius)) continue;
        const Vector3& c = sphere.centre;
        if (c.x + r < line.xmin || c.x - r > line.xmax || c.y + r < line.ymin || c.y - r > line.ymax ||
            c.z + r < line.zmin || c.z - r > line.zmax) {
            continue;
        }
        if (!sphere.SegmentEntry(segment, entry)) continue;
        float density = puff->opacityFactor;
        // With radius 2 and opacity 0.8 the density is 0.8 * 2 / 4 = 0.4, leaving 0.6. A second
        // such puff leaves 0.36, which ends the search for a threshold of 0.5. How deep the line
        // cuts into the puff does not matter.
        if (r < kSmokeFullRadius) density *= r / kSmokeFullRadius;
        // Keeps each factor between 0 and 1, so a puff can neither raise the transmission nor turn
        // it negative.
        density = std::clamp(density, 0.0f, 1.0f);
        transmission *= 1.0f - density;
        if (transmission < threshold) return true;
    }
    return false;
}
