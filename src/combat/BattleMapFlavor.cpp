// The battle map's flavor props: made from the map data's placements and
// marked into the cells they cover. These map operations make combat
// objects, so they live with them.
#include <memory>
#include <vector>

#include "combat/FlavorObject.h"
#include "combat/FlavorTypes.h"
#include "map/BattleMap.h"
#include "map/FlavorPlacement.h"

void BattleMap::PlaceFlavorObjects(std::vector<FlavorPlacement>& placements,
                                   std::vector<std::unique_ptr<FlavorObject>>& made) {
    for (FlavorPlacement& p : placements) {
        if (FlavorObject* object = PlaceFlavorObject(p, p.x, p.y)) made.emplace_back(object);
    }
}

FlavorObject* BattleMap::PlaceFlavorObject(FlavorPlacement& placement, std::int32_t x, std::int32_t y) {
    if (x < 0) x = placement.x;
    if (y < 0) y = placement.y;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (fx < 0.0f || fy < 0.0f || !(fx < width) || !(fy < height)) return nullptr;
    auto* object = new FlavorObject(placement, fx, fy, this);
    placement.object = object;
    std::vector<MapCellKey> cells;
    object->CoveredCells(cells);
    MarkFlavorCells(cells, object->CoverClass(), FlavorTypeFeatureKind(object->type));
    return object;
}
