// The battle map's flavor props: made from the map data's placements and
// marked into the cells they cover, and the map's drawing of them. These map
// operations make and draw combat objects, so they live with them.
#include <memory>
#include <vector>

#include "combat/FlavorObject.h"
#include "combat/FlavorTypes.h"
#include "gfx/Camera.h"
#include "map/BattleMap.h"
#include "map/FlavorPlacement.h"

namespace {
// Every prop of the map its active camera sees.
void DrawProps(BattleMap& map, std::int32_t) {
    Camera* camera = WorldObject::ActiveCamera();
    if (camera == nullptr) return;
    for (FlavorObject* prop : map.flavorObjects) {
        if (MapObjectShown(*prop, *camera)) prop->Draw(1.0f);
    }
}
}  // namespace

void BattleMap::PlaceFlavorObjects(std::vector<FlavorPlacement>& placements,
                                   std::vector<std::unique_ptr<FlavorObject>>& made) {
    SetFlavorDrawer(DrawProps);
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
