/*
 * Turns packed map positions into points, testing for the interior form first; an interior cell
 * goes through the transform of its building, which the battle's queries look up.
 */
#include "map/MapPosition.h"

#include "map/BattleQueries.h"
#include "map/Building.h"

bool UnpackMapPosition(std::uint32_t packed, Vector3& out) {
    if (IsInteriorPosition(packed)) {
        DecodeInteriorPosition(packed, out);
        return true;
    }
    // 98309 is 3 * 32768 + 5, which gives x 3 and y 5.
    out.x = static_cast<float>(packed >> 15);
    out.y = static_cast<float>(packed & 0x7fffu);
    return false;
}

bool DecodeInteriorPosition(std::uint32_t packed, Vector3& out) {
    const std::int32_t index = InteriorBuildingIndex(packed);
    const Building* building = gBattleQueries != nullptr ? gBattleQueries->BuildingByIndex(index) : nullptr;
    if (building == nullptr) return false;
    // Column and row enter building space unscaled; only the storey is multiplied, by the storey
    // height.
    const Vector3 local{static_cast<float>(InteriorColumn(packed)), static_cast<float>(InteriorRow(packed)),
                        static_cast<float>(InteriorStorey(packed)) * building->storeyHeight};
    out = building->localToWorld.TransformPoint(local);
    return true;
}
