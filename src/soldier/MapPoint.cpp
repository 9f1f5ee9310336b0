/*
 * Stores a path point and restores it in two steps: Read keeps the building's index, and
 * ResolveBuilding later turns it into a pointer.
 */
#include "soldier/MapPoint.h"

#include <cmath>

#include "battle/Battle.h"
#include "map/Building.h"
#include "platform/Stream.h"

void MapPoint::Write(Stream& stream) const {
    stream.WriteFloat(point.x);
    stream.WriteFloat(point.y);
    stream.WriteFloat(point.z);
    // The pointer wins; the index covers a point saved before it was resolved.
    stream.WriteI16(building != nullptr ? static_cast<std::int16_t>(building->index) : buildingIndex);
}

bool MapPoint::Read(Stream& stream) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::int16_t index = 0;
    if (!stream.ReadFloat(x) || !stream.ReadFloat(y) || !stream.ReadFloat(z) || !stream.ReadI16(index)) return false;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
    point = Vector3(x, y, z);
    building = nullptr;
    buildingIndex = index < 0 ? -1 : index;
    exactHeight = 0;
    return true;
}

void MapPoint::ResolveBuilding() {
    building = buildingIndex >= 0 && gBattle != nullptr ? gBattle->BuildingByIndex(buildingIndex) : nullptr;
    // A failed lookup drops the index, so a later Write stores -1.
    if (building == nullptr) buildingIndex = -1;
}
