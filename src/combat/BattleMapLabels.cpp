// The battle map's labels from the tiles' texts. A map operation that makes
// combat objects, so it lives with them.
#include <vector>

#include "combat/MapLabel.h"
#include "map/BattleMap.h"

namespace {
constexpr float kTileSize = 8.0f;
constexpr float kAboveGround = 4.0f;

void FreeLabel(MapLabel* label) { delete label; }
}  // namespace

void BattleMap::PlaceMapLabels(const std::vector<MapTile>& tiles) {
    SetLabelDeleter(FreeLabel);
    for (const MapTile& tile : tiles) {
        if (tile.text.empty()) continue;
        const float x = (static_cast<float>(tile.column) + 0.5f) * kTileSize;
        const float y = (static_cast<float>(tile.row) + 0.5f) * kTileSize;
        labels.push_back(new MapLabel({x, y, HeightAt(x, y) + kAboveGround}, tile.text));
    }
}
