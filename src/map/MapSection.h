#pragma once
// The map section of a stored scenario: a window of the 500 x 500 grid of
// 8 m tiles with its structures, props, tiles, elevations and each side's
// starting view. Scenarios, saved battles, turn files and the network offer
// all carry one, so every section is outside input.
//
// Layout (little-endian): i16 originX, originY, width, height (tiles); u32
// structure count and the structure records; from version 48 a u32 count of
// a reserved list whose entries store nothing; u32 prop count and the 8-byte
// placements; height x width tile records row by row; width x height
// elevation records column by column (before version 35 the old list of
// control points); four vectors of three f32 (side 0 eye and view direction,
// side 1 eye and view direction).
//
// The reader refuses the whole section, changing nothing, when the window
// leaves the grid (a negative origin, a size below 1, origin + size past
// 500), a count passes what the bytes left can hold, a structure's footprint
// leaves the window, or a record names a row its table does not have; see
// MapSectionResult.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Vector3.h"
#include "map/EditorStructure.h"
#include "map/ElevationGrid.h"
#include "map/FlavorPlacement.h"
#include "map/HeightGrid.h"
#include "map/MapTile.h"

class Stream;

enum class MapSectionResult {
    kRead,
    kShort,            // the bytes ran out inside a record
    kBadWindow,        // origin or size outside the grid
    kBadCount,         // a count passes the bytes left
    kOutsideWindow,    // a structure's footprint leaves the window
    kUnknownRow,       // a ground type, feature piece, tree group, crater set, building or roof type, rotation or prop kind
};

// The map of a scenario as it is stored, with the window rounded up to even
// sizes (the map is built from 16 m blocks of two tiles).
struct MapData {
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t width = 0;   // as stored
    std::int32_t height = 0;
    std::int32_t evenWidth = 0;
    std::int32_t evenHeight = 0;
    // evenWidth x evenHeight, row stride evenWidth; the extra column or row
    // of an odd window holds default tiles.
    std::vector<MapTile> tiles;
    // The structures as stored (absolute), and their placements moved by
    // the origin (-2 originX, -2 originY in 4 m units).
    std::vector<EditorStructure> editorStructures;
    std::vector<MapStructure> structures;
    std::uint32_t reservedCount = 0;
    // Props moved by the origin (-8 originX, -8 originY metres).
    std::vector<FlavorPlacement> flavors;
    std::unique_ptr<ElevationGrid> elevations;
    // Side 0 eye and view direction, side 1 eye and view direction; not
    // moved by the origin.
    Vector3 viewpoints[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

    MapTile& TileAt(std::int32_t x, std::int32_t y) { return tiles[static_cast<std::size_t>(x + y * evenWidth)]; }
    const MapTile& TileAt(std::int32_t x, std::int32_t y) const {
        return tiles[static_cast<std::size_t>(x + y * evenWidth)];
    }
    // The stored window and its even sizes.
    void SetWindow(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h);
    // evenWidth x evenHeight default tiles.
    void ResetTiles();
    // The even window in absolute tiles.
    TileWindow EvenWindow() const { return {originX, originY, evenWidth, evenHeight}; }
    // The map's 1 m height grid from the elevations of the even window.
    bool BuildHeightGrid(HeightGrid& out) const;
    // The seed of the random sequence the map is built from: the CRC-32 of
    // the section as written, so that every machine that reads the same
    // section builds the same map.
    std::uint32_t BuildSeed() const;
};

// Reads the section of a file of the given format version into out (only
// when the whole section was read and checked).
MapSectionResult LoadMapSection(Stream& stream, std::int32_t version, MapData& out);
// The section in the current layout; rewrites a section read from a current
// file byte for byte.
void WriteMapSection(Stream& stream, const MapData& data);

// The count of the reserved list (its entries store nothing).
void WriteReservedMapRecords(Stream& stream, std::uint32_t count);
// Four vectors of three f32; false when short.
bool ReadFourVectors(Stream& stream, Vector3 out[4]);
void WriteFourVectors(Stream& stream, const Vector3 vectors[4]);
