// The battle map's labels from the tiles' texts, and their drawing. Map
// operations on combat objects, so they live with them.
#include <vector>

#include "combat/MapLabel.h"
#include "gfx/Camera.h"
#include "map/BattleMap.h"

namespace {
constexpr float kTileSize = 8.0f;
constexpr float kAboveGround = 4.0f;

void FreeLabel(MapLabel* label) { delete label; }

// Every label its active camera sees.
void DrawLabels(BattleMap& map, std::int32_t) {
    for (MapLabel* label : map.labels) {
        Camera* camera = WorldObject::ActiveCamera();
        if (camera != nullptr && MapObjectShown(*label, *camera)) label->Draw(1.0f);
    }
}
}  // namespace

void BattleMap::PlaceMapLabels(const std::vector<MapTile>& tiles) {
    SetLabelDeleter(FreeLabel);
    SetLabelDrawer(DrawLabels);
    for (const MapTile& tile : tiles) {
        if (tile.text.empty()) continue;
        const float x = (static_cast<float>(tile.column) + 0.5f) * kTileSize;
        const float y = (static_cast<float>(tile.row) + 0.5f) * kTileSize;
        labels.push_back(new MapLabel({x, y, HeightAt(x, y) + kAboveGround}, tile.text));
    }
}
