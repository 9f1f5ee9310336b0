// What the battle answers for sight lines and route searches: its sight
// cache, the objects of its lists that a line meets, and the current route
// search.
#include <memory>

#include "battle/Battle.h"
#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "map/WallSegment.h"

namespace {

const Building* StoreyBuilding(const MapLocation* location) {
    return location != nullptr && location->IsStorey() ? location->building : nullptr;
}

// The walls of the end's storey stop the level line from the other end.
bool StoreyWallsBlock(const Building& building, const MapLocation& own, const Vector3& ownPoint,
                      const Vector3& otherPoint) {
    return building.StoreyBlocksSegment(otherPoint, own.StoreyIndex(), ownPoint, nullptr, nullptr) == kSurfaceSolid;
}

}  // namespace

void Battle::ResetLosCache() {
    losCache = std::make_unique<LineOfSight>(map != nullptr ? map->width : 0.0f, map != nullptr ? map->height : 0.0f);
}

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
        if (segment.DistanceSquaredTo(bounds.centre) > bounds.radius * bounds.radius) continue;
        if (building->cullBox.SegmentEntry(segment, entry)) return true;
    }
    return false;
}

float Battle::WallSightFactor(const Segment& segment) {
    if (map == nullptr) return 1.0f;
    float factor = 1.0f;
    Vector3 entry;
    for (const WallSegment* wall : map->walls) {
        if (wall == nullptr || wall->destroyed || !wall->blocksSight) continue;
        const Sphere& bounds = wall->bounds;
        if (segment.DistanceSquaredTo(bounds.centre) > bounds.radius * bounds.radius) continue;
        if (!wall->collisionBox.SegmentEntry(segment, entry)) continue;
        factor *= wall->SightTransmission();
        if (factor <= kOpaqueTransmission) return 0.0f;
    }
    return factor;
}
