#pragma once
// Building footprints in map tiles and in 1 m cells. A building's footprint
// is a list of pieces, each a tile and the part of that tile the building
// covers (a piece code, a row of kFootprintPieceCells); the map marks its
// building cells from them and the editor draws footprints with them.
//
// Piece codes: 0 nothing, 1 the whole tile; 2 to 5 the east, north, west and
// south halves; 6 to 9 the north-east, north-west, south-west and south-east
// triangles cut by a diagonal; 10 to 13 the east, north, west and south
// quarter triangles (between the tile's centre and that edge; the east one
// is x >= max(y, 7 - y)); 14 to 17 the north-east, north-west, south-west
// and south-east quarter squares.
#include <cstdint>
#include <vector>

struct FootprintPiece {
    std::int32_t code = 0;  // row of kFootprintPieceCells
    std::int32_t tileX = 0;
    std::int32_t tileY = 0;
    bool operator==(const FootprintPiece&) const = default;
};

constexpr std::int32_t kFootprintPieceCodeCount = 18;
// For each piece code, the 8 x 8 cells of its tile that it covers (0 or 1),
// stored with the northernmost cell row first: cells[code][7 - y][x].
struct FootprintPieceMasks {
    std::uint8_t cells[kFootprintPieceCodeCount][8][8];
};
extern const FootprintPieceMasks kFootprintPieceCells;

// The piece codes of the 45-degree building types (10 to 13) for an even and
// an odd x: a 4 x 4 grid, rows from the top down, columns west to east, and
// the tile offset of row 0 above the corner's tile row.
struct DiagonalFootprint {
    std::int32_t yOffset;
    std::int8_t codes[4][4];
};
constexpr std::int32_t kFirstDiagonalBuildingType = 10;
// [type - 10][x parity]
extern const DiagonalFootprint kDiagonalFootprints[4][2];

// The pieces of a building of the given type whose corner stands at (x, y)
// in 4 m units; the list is emptied first, and stays empty for a type that
// names no building.
void BuildingLayoutPieces(std::int32_t buildingType, std::int32_t x, std::int32_t y, std::vector<FootprintPiece>& out);
// Whether the piece covers tile cell (x, y), 0 to 7 each; false for a code
// or cell outside the table.
bool FootprintPieceCoversCell(std::int32_t code, std::int32_t x, std::int32_t y);
