#include "map/LinearFeatures.h"

namespace {

// A piece of the given cells: those for which covered(column, row) holds
// take the type, weighted by weight(column, row).
template <typename Covered, typename Weight>
constexpr LinearFeatureRow MakePiece(const char* name, const char* pieceName, std::uint8_t textureRow, std::uint8_t type,
                                     std::uint8_t locationType, Covered covered, Weight weight) {
    LinearFeatureRow row{};
    row.name = name;
    row.pieceName = pieceName;
    row.groundTextureRow = textureRow;
    row.locationType = locationType;
    row.representativeCell[0] = 1;
    row.representativeCell[1] = 1;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const bool on = covered(c, r);
            row.cellTypes[r * 8 + c] = on ? type : kKeepCell;
            row.blend[r * 8 + c] = on ? weight(c, r) : 0.0f;
        }
    }
    return row;
}

// A wall along the tile's centre line from south to north.
constexpr LinearFeatureRow WithWall(LinearFeatureRow row, std::uint8_t wallType) {
    row.wallType = wallType;
    for (int r = 0; r < 3; ++r) {
        row.wallCells[3 * r + 1][0] = 1;
        row.wallCells[3 * r + 1][1] = 1;
    }
    return row;
}

// The wall splits its tile: the cells east of the centre line belong to the
// tile's alternate location, so the graph links each side on its own.
constexpr LinearFeatureRow WithSidesApart(LinearFeatureRow row) {
    row.alternate = 1;
    row.alternateCell[0] = 6;
    row.alternateCell[1] = 1;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) row.alternateMask[r * 8 + c] = c >= 4 ? 1 : 0;
    }
    return row;
}

constexpr bool StraightRoad(int c, int) { return c >= 2 && c <= 5; }
constexpr bool CornerRoad(int c, int r) { return (c >= 2 && c <= 5 && r <= 5) || (r >= 2 && r <= 5 && c >= 2); }
// The road's outer cells blend half into the ground beside them.
constexpr float RoadWeight(int c, int) { return c == 2 || c == 5 ? 0.5f : 1.0f; }
constexpr bool WallLine(int c, int) { return c == 3 || c == 4; }
constexpr bool DitchLine(int c, int) { return c == 4; }
constexpr float FullWeight(int, int) { return 1.0f; }
constexpr float NoWeight(int, int) { return 0.0f; }
constexpr bool Nothing(int, int) { return false; }

}  // namespace

// Cell types: dirt roads are dirt-lot ground (5), paved roads pavement (30),
// a stone wall's cells wall ground (11), a hedge's hedge ground (14) and a
// ditch's one line of cells ditch ground (9, cut 0.75 m into the ground),
// painted like the dirt road.
const LinearFeatureRow kLinearFeatures[kLinearFeatureCount] = {
    MakePiece("", "", kNoFeatureTexture, kKeepCell, kTileOwnType, Nothing, NoWeight),
    MakePiece("dirt road 1", "a", 8, 5, kTileOwnType, StraightRoad, RoadWeight),
    MakePiece("dirt road 1", "b", 8, 5, kTileOwnType, CornerRoad, RoadWeight),
    MakePiece("paved road 1", "a", kNoFeatureTexture, 30, 30, StraightRoad, NoWeight),
    WithSidesApart(WithWall(MakePiece("stone wall ", "a", kNoFeatureTexture, 11, kTileOwnType, WallLine, NoWeight), 1)),
    WithSidesApart(WithWall(MakePiece("bocage ", "a", kNoFeatureTexture, 14, kTileOwnType, WallLine, NoWeight), 6)),
    MakePiece("ditch 1", "a", 8, 9, kTileOwnType, DitchLine, FullWeight),
};
