// The battle map's everyday questions: where a point lies.
#include <algorithm>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/CellIndex.h"

namespace {
constexpr float kEdgeMargin = 0.001f;
}  // namespace

MapLocation* BattleMap::LocationAt(const Vector3& point) {
    Vector3 p = point;
    p.x = HoldIn(p.x, kEdgeMargin, std::max(kEdgeMargin, width - kEdgeMargin));
    p.y = HoldIn(p.y, kEdgeMargin, std::max(kEdgeMargin, height - kEdgeMargin));
    if (gBattleQueries != nullptr) {
        if (const Building* building = gBattleQueries->BuildingAt(p, true)) {
            if (MapLocation* storey = building->LocationAtHeight(p.z)) return storey;
        }
    }
    return locationGrid.At(CellOf(p.x), CellOf(p.y));
}
