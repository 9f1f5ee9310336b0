#include "map/MapPosition.h"

#include "map/BattleQueries.h"
#include "map/Building.h"

bool UnpackMapPosition(std::uint32_t packed, Vector3& out) {
    if (IsInteriorPosition(packed)) {
        DecodeInteriorPosition(packed, out);
        return true;
    }
    out.x = static_cast<float>(packed >> 15);
    out.y = static_cast<float>(packed & 0x7fffu);
    return false;
}

bool DecodeInteriorPosition(std::uint32_t packed, Vector3& out) {
    const auto index = static_cast<std::int32_t>((packed >> 18) & 0xfffu);
    const Building* building = gBattleQueries != nullptr ? gBattleQueries->BuildingByIndex(index) : nullptr;
    if (building == nullptr) return false;
    const Vector3 local{static_cast<float>((packed >> 12) & 0x3fu), static_cast<float>((packed >> 6) & 0x3fu),
                        static_cast<float>(packed & 0x3fu) * building->storeyHeight};
    out = building->localToWorld.TransformPoint(local);
    return true;
}
