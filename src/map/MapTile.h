#pragma once
// One 8 m tile of a stored map: its ground, linear feature piece, terrain
// variant, tree group, crater set, zone and optional label text.
//
// On file a tile is a 5-byte bit group (most significant bit first) and,
// when its text flag is set, the text as a string:
//   1 hasText, 1 mirrored, 6 groundType, 8 featurePiece, 3 terrainVariant,
//   7 treeGroup, 4 craterSet, 2 rotation, 3 zone, 5 zero padding.
// Files before version 48 numbered the feature pieces above 36 nine lower.
#include <cstdint>
#include <string>

class Stream;

// Tables that tiles name beside their own: the tree groups the map places
// (row 0 none) and the crater sets blown at a battle's start (row 0 none).
constexpr std::int32_t kTreeGroupCount = 37;
constexpr std::int32_t kCraterSetCount = 10;

// A building footprint piece recorded on a tile while the map is built
// (never stored with the tile).
struct RecordedStructurePiece {
    std::int32_t code = 0;   // the footprint piece code
    bool destroyed = false;  // its building stands as rubble
};

struct MapTile {
    static constexpr std::uint32_t kBitBytes = 5;
    static constexpr std::int32_t kMostRecordedPieces = 4;
    static constexpr std::int32_t kFirstRenumberedVersion = 48;

    bool hasText = false;
    bool mirrored = false;
    std::int32_t groundType = 0;    // row of kGroundTypes
    std::int32_t featurePiece = 0;  // row of kLinearFeatures, 0 none
    std::int32_t terrainVariant = 0;  // 0 the ground's own type, 1..7 a variant
    std::int32_t treeGroup = 0;     // row of the tree groups
    std::int32_t craterSet = 0;     // row of the crater sets
    std::int32_t rotation = 0;      // quarter turns of the feature piece
    std::int32_t zone = 0;          // zone code 0..7, 0 none
    std::string text;
    // Filled by the map build from the structure placements; a tile takes at
    // most kMostRecordedPieces.
    RecordedStructurePiece recordedPieces[kMostRecordedPieces];
    std::int32_t recordedPieceCount = 0;
    // Set by the map build, never stored: the tile's column and row.
    std::int32_t column = 0;
    std::int32_t row = 0;

    // False when the stream ran short (the tile is then unchanged).
    bool Read(Stream& stream, std::int32_t version);
    void Write(Stream& stream) const;

    // Every row the tile names exists (ground type, feature piece, tree group
    // and crater set); the other fields cannot leave their ranges.
    bool NamesKnownRows() const;
    // The cell terrain type of its 64 cells: the ground type's, or variant
    // terrainVariant of it; a value above 58 reads as 0.
    std::int32_t TerrainType() const;
    // The ground type's terrain type differs from the first variant byte of
    // its row.
    bool HasTerrainVariants() const;
    // A recorded structure piece carries the destroyed flag.
    bool HasDestroyedPiece() const;

    // The cell (x, y) of an n x n feature pattern that tile-local cell
    // (column c, row r) shows under the tile's mirror flag and quarter turns.
    // flipRows counts rows from the other edge (the wall sub-cells).
    void PieceCell(std::int32_t n, std::int32_t c, std::int32_t r, bool flipRows, std::int32_t& x,
                   std::int32_t& y) const;
};
