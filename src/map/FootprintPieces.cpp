/*
 * Splits a building's footprint into coded tile pieces and tells which of a tile's 8 x 8 cells a
 * piece covers. Positions and sizes arrive in half tiles: diagonal types take their codes from a
 * fixed table chosen by type and the parity of x, while other types combine a row part and a
 * column part into a code. The coverage masks are computed once from geometric rules and then
 * looked up.
 */
#include "map/FootprintPieces.h"

#include <algorithm>

#include "map/BuildingTypes.h"

namespace {

// Whether piece `code` covers tile cell (x, y), x east and y north, 0 to 7.
constexpr bool Covers(std::int32_t code, std::int32_t x, std::int32_t y) {
    // Codes 2 to 5 are halves, 6 to 9 triangles, 10 to 13 wedges from one side to the centre, 14
    // to 17 quarters. Triangles and wedges include their diagonal cells, so 7 and 9 cover 36 cells
    // each and share 8.
    switch (code) {
        case 1: return true;
        case 2: return x >= 4;
        case 3: return y >= 4;
        case 4: return x <= 3;
        case 5: return y <= 3;
        case 6: return x >= 7 - y;
        case 7: return x <= y;
        case 8: return x <= 7 - y;
        case 9: return x >= y;
        case 10: return x >= std::max(y, 7 - y);
        case 11: return y >= std::max(x, 7 - x);
        case 12: return x <= std::min(y, 7 - y);
        case 13: return y <= std::min(x, 7 - x);
        case 14: return x >= 4 && y >= 4;
        case 15: return x <= 3 && y >= 4;
        case 16: return x <= 3 && y <= 3;
        case 17: return x >= 4 && y <= 3;
        default: return false;
    }
}

constexpr FootprintPieceMasks MakeMasks() {
    FootprintPieceMasks m{};
    for (std::int32_t code = 0; code < kFootprintPieceCodeCount; ++code) {
        for (std::int32_t y = 0; y < 8; ++y) {
            // Row 0 of a mask is the north edge, hence 7 - y; lookups have to flip y the same way.
            for (std::int32_t x = 0; x < 8; ++x) m.cells[code][7 - y][x] = Covers(code, x, y) ? 1 : 0;
        }
    }
    return m;
}

// One run of half tiles along an axis: the first tile may be half (the far
// half of its tile), pairs give whole tiles, a last single gives the near
// half. Answers the part of each tile: 0 the first half, 1 whole, 2 last half.
void HalfTileRun(std::int32_t start, std::int32_t halves, std::vector<std::int32_t>& parts) {
    parts.clear();
    std::int32_t left = halves;
    if ((start & 1) != 0 && left > 0) {
        parts.push_back(0);
        --left;
    }
    for (; left >= 2; left -= 2) parts.push_back(1);
    if (left == 1) parts.push_back(2);
}

}  // namespace

#define ROW(a, b, c, d) {a, b, c, d}
// Row 0 is the northernmost. The first type at even x joins four triangles into a diamond around a
// tile corner; at odd x four wedges around a whole tile form the same diamond, centred on that
// tile.
const DiagonalFootprint kDiagonalFootprints[4][2] = {
    {{0, {ROW(9, 8, 0, 0), ROW(6, 7, 0, 0), ROW(0, 0, 0, 0), ROW(0, 0, 0, 0)}},
     {1, {ROW(0, 13, 0, 0), ROW(10, 1, 12, 0), ROW(0, 11, 0, 0), ROW(0, 0, 0, 0)}}},
    {{1, {ROW(0, 13, 0, 0), ROW(9, 1, 12, 0), ROW(6, 7, 0, 0), ROW(0, 0, 0, 0)}},
     {1, {ROW(0, 9, 8, 0), ROW(10, 1, 7, 0), ROW(0, 11, 0, 0), ROW(0, 0, 0, 0)}}},
    {{0, {ROW(9, 8, 0, 0), ROW(6, 1, 12, 0), ROW(0, 11, 0, 0), ROW(0, 0, 0, 0)}},
     {1, {ROW(0, 13, 0, 0), ROW(10, 1, 8, 0), ROW(0, 6, 7, 0), ROW(0, 0, 0, 0)}}},
    {{1, {ROW(0, 13, 0, 0), ROW(9, 1, 8, 0), ROW(6, 1, 7, 0), ROW(0, 11, 0, 0)}},
     {1, {ROW(0, 9, 8, 0), ROW(10, 1, 1, 12), ROW(0, 6, 7, 0), ROW(0, 0, 0, 0)}}},
};
#undef ROW

const FootprintPieceMasks kFootprintPieceCells = MakeMasks();

bool FootprintPieceCoversCell(std::int32_t code, std::int32_t x, std::int32_t y) {
    if (code < 0 || code >= kFootprintPieceCodeCount || x < 0 || x > 7 || y < 0 || y > 7) return false;
    return kFootprintPieceCells.cells[code][7 - y][x] != 0;
}

void BuildingLayoutPieces(std::int32_t buildingType, std::int32_t x, std::int32_t y, std::vector<FootprintPiece>& out) {
    out.clear();
    if (!IsBuildingType(buildingType)) return;
    const BuildingTypeRow& row = kBuildingTypes[buildingType];
    const std::int32_t tileX = x / 2;
    const std::int32_t tileY = y / 2;
    if (row.diagonal != 0) {
        const std::int32_t t = buildingType - kFirstDiagonalBuildingType;
        if (t < 0 || t > 3) return;
        const DiagonalFootprint& grid = kDiagonalFootprints[t][x & 1];
        for (std::int32_t r = 0; r < 4; ++r) {
            for (std::int32_t c = 0; c < 4; ++c) {
                const std::int32_t code = grid.codes[r][c];
                // yOffset places the grid's first row at or above tileY, and each further row goes
                // one tile south.
                if (code != 0) out.push_back({code, tileX + c, tileY + grid.yOffset - r});
            }
        }
        return;
    }
    // Codes by the row's part (north half, whole, south half) and the
    // column's part (east half, whole, west half).
    static constexpr std::int32_t kCodes[3][3] = {{14, 3, 15}, {2, 1, 4}, {17, 5, 16}};
    std::vector<std::int32_t> rows;
    std::vector<std::int32_t> columns;
    // With x = 3, y = 2, width 4 and depth 2 the columns are 0, 1, 2 and the single row is 1,
    // giving codes 2, 1, 4 at tile x 1 to 3, tile y 1.
    HalfTileRun(y, row.depth, rows);
    HalfTileRun(x, row.width, columns);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            out.push_back({kCodes[rows[r]][columns[c]], tileX + static_cast<std::int32_t>(c),
                           tileY + static_cast<std::int32_t>(r)});
        }
    }
}
