#pragma once
// The linear feature pieces a map tile may carry (8 bits of the tile record,
// 0 none): roads, walls and hedges drawn over the tile's ground, as 8 x 8
// patterns in the tile's own frame that the tile's mirror flag and quarter
// turns place on the map. The rows are the project's own set; the README's
// data section lists them.
#include <cstdint>

struct LinearFeatureRow {
    // The feature family and the piece: a piece drawn as a ground mark
    // takes the texture named by the two together ("paved road 1" "a").
    const char* name;
    const char* pieceName;
    // Ground texture row of its cells, or kNoFeatureTexture (drawn as a decal
    // or as walls instead).
    std::uint8_t groundTextureRow;
    std::uint8_t wallType;  // a row of kWallTypes (map/WallTypes.h); 0: no walls
    // Wall sub-cells of the tile's 3 x 3 grid, entry (x, y) at 3y + x:
    // {shape (0 none), orientation in quarter turns}.
    std::uint8_t wallCells[9][2];
    std::uint8_t representativeCell[2];  // x, y inside the tile
    std::uint8_t locationType;           // kTileOwnType: the tile's own cell type
    std::uint8_t alternate;              // the tile gets an alternate location
    std::uint8_t alternateCell[2];
    std::uint8_t alternateMask[64];  // cells of the alternate location, row x 8 + column
    // Terrain type of each cell (kKeepCell leaves the cell), row x 8 + column.
    std::uint8_t cellTypes[64];
    float blend[64];  // weight of the feature's ground texture per cell
};

constexpr std::uint8_t kNoFeatureTexture = 79;
constexpr std::uint8_t kKeepCell = 60;
constexpr std::uint8_t kTileOwnType = 60;

constexpr std::int32_t kLinearFeatureCount = 7;
extern const LinearFeatureRow kLinearFeatures[kLinearFeatureCount];

constexpr bool IsLinearFeature(std::int32_t piece) { return piece >= 0 && piece < kLinearFeatureCount; }
