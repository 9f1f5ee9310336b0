#pragma once
// The map location of a moving object's position, kept with the position and
// map it was worked out for: looked up again only when either changed.
// Soldiers and vehicles keep one.
#include "platform/Vector3.h"

class BattleMap;
struct MapLocation;

class CachedMapLocation {
public:
    // The location of the position on the map (null without a map).
    MapLocation* At(BattleMap* map, const Vector3& position);

private:
    MapLocation* location_ = nullptr;
    const BattleMap* map_ = nullptr;
    Vector3 point_{-1.0e9f, -1.0e9f, -1.0e9f};
};
