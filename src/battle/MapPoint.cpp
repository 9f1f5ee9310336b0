/*
 * Stores a path point with its building as a list index, and works out the height to use for it.
 * After Read the building pointer is null, so ResolveBuilding must run once the battle's buildings
 * exist and before GroundHeight is asked.
 */
#include "battle/MapPoint.h"

#include <cmath>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "platform/Stream.h"

void MapPoint::Write(Stream& stream) const {
    stream.WriteFloat(point.x);
    stream.WriteFloat(point.y);
    stream.WriteFloat(point.z);
    stream.WriteI16(buildingIndex);
}

bool MapPoint::Read(Stream& stream) {
    MapPoint read;
    if (!stream.ReadFloat(read.point.x) || !stream.ReadFloat(read.point.y) || !stream.ReadFloat(read.point.z) ||
        !stream.ReadI16(read.buildingIndex)) {
        return false;
    }
    if (std::isnan(read.point.x) || std::isnan(read.point.y) || std::isnan(read.point.z)) return false;
    *this = read;
    return true;
}

void MapPoint::SetBuilding(Building* inBuilding, std::int32_t index) {
    building = inBuilding;
    // Without a building the index passed in is ignored and -1 kept, so pointer and index agree.
    buildingIndex = static_cast<std::int16_t>(inBuilding != nullptr ? index : -1);
}

void MapPoint::ResolveBuilding() {
    building = nullptr;
    if (gBattle == nullptr || buildingIndex < 0) return;
    const auto index = static_cast<std::size_t>(buildingIndex);
    if (index < gBattle->lists.buildings.size()) building = gBattle->lists.buildings[index];
}

Vector3 MapPoint::GroundHeight() const {
    Vector3 ground = point;
    // Until the building is resolved, an indoor point would get the terrain height here instead of
    // its own.
    if (building == nullptr && !exactHeight) ground.z = gBattleMap != nullptr ? gBattleMap->HeightAt(point.x, point.y) : 0.0f;
    return ground;
}
