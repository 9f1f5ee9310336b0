// The map's field walls and hedges: built from the tiles' feature pieces,
// linked end to end, drawn through the wall batches.
#include <cstdint>

#include "gfx/ShadowRenderer.h"
#include "map/BattleMap.h"
#include "map/LinearFeatures.h"
#include "map/WallDrawing.h"
#include "map/WallSegment.h"
#include "map/WallSpots.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"

namespace {

constexpr std::int32_t kSubCells = 3;
constexpr float kTileMetres = 8.0f;

}  // namespace

// Appends one segment for each filled sub-cell of a tile's feature piece. The list is not cleared
// first, and joining the new segments to their neighbours is left to LinkWalls.
void BattleMap::BuildWallsFromTiles(const std::vector<MapTile>& tiles) {
    for (const MapTile& tile : tiles) {
        if (tile.featurePiece == 0 || !IsLinearFeature(tile.featurePiece)) continue;
        const LinearFeatureRow& piece = kLinearFeatures[tile.featurePiece];
        if (piece.wallType == 0) continue;
        for (std::int32_t r = 0; r < kSubCells; ++r) {
            for (std::int32_t c = 0; c < kSubCells; ++c) {
                std::int32_t x = 0;
                std::int32_t y = 0;
                tile.PieceCell(kSubCells, c, r, true, x, y);
                const std::uint8_t* entry = piece.wallCells[kSubCells * y + x];
                if (entry[0] == 0) continue;
                // This return ends the whole build, not just the current tile: once the limit is
                // reached, the tiles that follow get no walls.
                if (walls.size() >= static_cast<std::size_t>(WallSegment::kMostWalls)) return;
                // The added half puts the wall in the middle of its sub-cell: column 2 with c = 1
                // gives (2 + 1.5 / 3) x 8 - 0.5 = 19.5.
                Vector3 at((static_cast<float>(tile.column) + (static_cast<float>(c) + 0.5f) / kSubCells) * kTileMetres -
                               0.5f,
                           (static_cast<float>(tile.row) + (static_cast<float>(r) + 0.5f) / kSubCells) * kTileMetres -
                               0.5f,
                           0.0f);
                PlaceOnGround(at);
                // The mask keeps the entry's turn plus the tile's rotation within 0 to 3, so 3 + 2
                // = 5 wraps to 1.
                walls.push_back(new WallSegment(static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(r),
                                                piece.wallType, entry[0], tile.mirrored, (entry[1] + tile.rotation) & 3,
                                                at, this));
            }
        }
    }
}

void BattleMap::LinkWalls() {
    // The lookup is made once from the complete list, so a wall added after this call is unknown
    // to it until LinkWalls runs again.
    const WallSpots spots(walls);
    for (WallSegment* wall : walls) {
        if (wall != nullptr) wall->LinkNeighbours(spots, cell);
    }
}

void BattleMap::DeleteWalls() {
    for (auto it = walls.rbegin(); it != walls.rend(); ++it) delete *it;
    walls.clear();
    InvalidateWallBatches();
}

void BattleMap::DrawWalls() {
    const bool depthPass = gEnvironment != nullptr && gEnvironment->Shadows().PassMode() == 1;
    DrawWallList(walls, depthPass, WorldObject::ActiveCamera());
}

WallSegment* BattleMap::WallByIndex(std::int32_t index) const {
    // A negative index gives null like one past the end, so the -1 that WallIndex answers for an
    // unknown wall can be passed in directly.
    if (index < 0 || static_cast<std::size_t>(index) >= walls.size()) return nullptr;
    return walls[static_cast<std::size_t>(index)];
}

std::int32_t BattleMap::WallIndex(const WallSegment* wall) const {
    for (std::size_t i = 0; i < walls.size(); ++i) {
        if (walls[i] == wall) return static_cast<std::int32_t>(i);
    }
    return -1;
}
