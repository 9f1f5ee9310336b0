// The map layers of a saved battle: after the terrain section, the cells'
// terrain types and class bytes, the edge words, the tile counts, the
// location graph, the walls, trees, craters, zones and labels, all
// little-endian (BattleMap::Write has the order).
//
// Saved battles, turn files and the network offer carry these layers, so
// they are outside input: every count is checked against the bytes left
// before anything is allocated, every table row, cell and tile against its
// table or the map, and a damaged layer refuses the whole map. The map read
// is attached to the battle only once all of it was read, so a refusal
// leaves the battle's map as it was.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/CoverClasses.h"
#include "map/IntPairSet.h"
#include "map/LoadProgress.h"
#include "map/MapLocation.h"
#include "map/MapObjectMaker.h"
#include "map/MapObjectQuadTree.h"
#include "map/WallSegment.h"
#include "platform/Stream.h"

namespace {

// The fewest bytes a record of each list can take.
constexpr std::uint64_t kTreeBytes = 15;
constexpr std::uint64_t kCraterBytes = 12;
constexpr std::uint64_t kZoneBytes = 1 + 4 + 4;
constexpr std::uint64_t kLabelBytes = 12 + 2;

bool Fits(Stream& stream, std::uint64_t count, std::uint64_t bytesEach) {
    return count * bytesEach <= stream.Remaining();
}

// The cells' layers pass through a buffer of this many cells at a time.
constexpr std::size_t kCellPiece = 65536;

MapLayersResult ReadCells(Stream& stream, BattleMap& map) {
    const std::uint64_t count = map.cells.size();
    if (!Fits(stream, count, 1 + 1 + 4)) return MapLayersResult::kShort;
    // Three layers of count values each, read a piece at a time.
    std::vector<std::uint8_t> piece(4 * std::min<std::size_t>(std::max(map.cells.size(), map.edges.size()), kCellPiece));
    for (std::size_t done = 0; done < map.cells.size();) {
        const auto n = static_cast<std::uint32_t>(std::min(map.cells.size() - done, kCellPiece));
        if (stream.Read(piece.data(), n) != n) return MapLayersResult::kShort;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (!IsTerrainType(piece[i])) return MapLayersResult::kBadCell;
            map.cells[done + i].terrain = piece[i];
        }
        done += n;
    }
    for (std::size_t done = 0; done < map.cells.size();) {
        const auto n = static_cast<std::uint32_t>(std::min(map.cells.size() - done, kCellPiece));
        if (stream.Read(piece.data(), n) != n) return MapLayersResult::kShort;
        for (std::uint32_t i = 0; i < n; ++i) {
            MapCell& cell = map.cells[done + i];
            cell.classBits = ClassBitsOfSavedByte(piece[i]);
            if (!IsCoverClass(cell.CoverClass())) return MapLayersResult::kBadCell;
        }
        done += n;
    }
    for (std::size_t done = 0; done < map.edges.size();) {
        const auto n = static_cast<std::uint32_t>(std::min(map.edges.size() - done, kCellPiece));
        if (stream.Read(piece.data(), 4 * n) != 4 * n) return MapLayersResult::kShort;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint8_t* b = &piece[4 * static_cast<std::size_t>(i)];
            map.edges[done + i] = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                  std::uint32_t{b[3]} << 24;
        }
        done += n;
    }
    return MapLayersResult::kRead;
}

MapLayersResult ReadTrees(Stream& stream, BattleMap& map, MapObjectMaker* maker) {
    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return MapLayersResult::kShort;
    if (!Fits(stream, count, kTreeBytes)) return MapLayersResult::kBadCount;
    if (count > 0 && maker == nullptr) return MapLayersResult::kNoObjectMaker;
    map.trees.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        Tree* tree = maker->ReadTree(stream, map);
        if (tree == nullptr) return MapLayersResult::kBadTree;
        map.trees.push_back(tree);
    }
    return MapLayersResult::kRead;
}

MapLayersResult ReadCraters(Stream& stream, BattleMap& map) {
    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return MapLayersResult::kShort;
    if (!Fits(stream, count, kCraterBytes)) return MapLayersResult::kBadCount;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t x = 0, y = 0;
        float depth = 0.0f;
        if (!stream.ReadI32(x) || !stream.ReadI32(y) || !stream.ReadFloat(depth)) return MapLayersResult::kShort;
        if (x < 0 || y < 0 || x >= map.samplesX || y >= map.samplesY || !std::isfinite(depth)) {
            return MapLayersResult::kBadCrater;
        }
        map.craters[{x, y}] = depth;
    }
    return MapLayersResult::kRead;
}

MapLayersResult ReadZones(Stream& stream, BattleMap& map) {
    std::int16_t count = 0;
    if (!stream.ReadI16(count)) return MapLayersResult::kShort;
    if (count < 0 || !Fits(stream, static_cast<std::uint64_t>(count), kZoneBytes)) return MapLayersResult::kBadCount;
    for (std::int16_t i = 0; i < count; ++i) {
        std::int8_t key = 0;
        std::int32_t code = 0;
        if (!stream.ReadI8(key) || !stream.ReadI32(code)) return MapLayersResult::kShort;
        MapZone zone;
        zone.code = code;
        if (!ReadIntPairSet(stream, map.locationGrid.tilesPerRow, map.locationGrid.tilesPerColumn, zone.tiles)) {
            return MapLayersResult::kBadZone;
        }
        if (!map.zones.emplace(key, std::move(zone)).second) return MapLayersResult::kBadZone;
    }
    return MapLayersResult::kRead;
}

MapLayersResult ReadLabels(Stream& stream, BattleMap& map, MapObjectMaker* maker) {
    std::int16_t count = 0;
    if (!stream.ReadI16(count)) return MapLayersResult::kShort;
    if (count < 0 || !Fits(stream, static_cast<std::uint64_t>(count), kLabelBytes)) return MapLayersResult::kBadCount;
    if (count > 0 && maker == nullptr) return MapLayersResult::kNoObjectMaker;
    for (std::int16_t i = 0; i < count; ++i) {
        MapLabel* label = maker->ReadLabel(stream);
        if (label == nullptr) return MapLayersResult::kBadLabel;
        map.labels.push_back(label);
    }
    return MapLayersResult::kRead;
}

MapLayersResult ReadWallList(Stream& stream, BattleMap& map) {
    std::vector<std::unique_ptr<WallSegment>> read;
    if (ReadWalls(stream, &map, read) != WallRecordResult::kRead) return MapLayersResult::kBadWall;
    map.walls.reserve(read.size());
    for (auto& wall : read) map.walls.push_back(wall.release());
    map.LinkWalls();
    return MapLayersResult::kRead;
}

}  // namespace

MapLayersResult BattleMap::ReadFromStream(Stream& stream, std::int32_t version, std::unique_ptr<BattleMap>& out,
                                          std::uint64_t mostSamples) {
    MapObjectMaker* maker = GetMapObjectMaker();
    // The map is made once its terrain section was read: making one fills
    // its ground-cover table from the generator, which a refused section
    // must leave as it was (and which costs more than reading most sections).
    TerrainSectionRecord section;
    if (Terrain::ReadSection(stream, version, mostSamples, section) != TerrainSectionResult::kRead) {
        return MapLayersResult::kBadTerrain;
    }
    auto map = std::make_unique<BattleMap>(1, 1, nullptr);
    map->ApplySection(std::move(section));
    // The map keeps arrays of 1 m cells over its whole extent: a stored cell
    // size that makes it larger than the samples allowed is refused before
    // they are made.
    if (static_cast<double>(map->width) * static_cast<double>(map->height) > static_cast<double>(mostSamples)) {
        return MapLayersResult::kBadTerrain;
    }
    map->MakeAttachedArrays(true);
    LoadProgressStep();

    MapLayersResult result = ReadCells(stream, *map);
    if (result != MapLayersResult::kRead) return result;
    LoadProgressStep();

    std::uint32_t tilesPerRow = 0, tilesPerColumn = 0;
    if (!stream.ReadU32(tilesPerRow) || !stream.ReadU32(tilesPerColumn)) return MapLayersResult::kShort;
    if (tilesPerRow != static_cast<std::uint32_t>(map->locationGrid.tilesPerRow) ||
        tilesPerColumn != static_cast<std::uint32_t>(map->locationGrid.tilesPerColumn)) {
        return MapLayersResult::kBadTiles;
    }
    std::vector<MapLocation> locations;
    if (!ReadLocations(stream, version, locations)) return MapLayersResult::kBadLocations;
    // Every cell finds its tile location by the tile's index.
    if (locations.size() < static_cast<std::size_t>(tilesPerRow) * tilesPerColumn) {
        return MapLayersResult::kBadLocations;
    }
    map->locationGrid.locations.swap(locations);
    map->ComputeTileHeights();

    result = ReadWallList(stream, *map);
    if (result != MapLayersResult::kRead) return result;
    result = ReadTrees(stream, *map, maker);
    if (result != MapLayersResult::kRead) return result;
    result = ReadCraters(stream, *map);
    if (result != MapLayersResult::kRead) return result;
    result = ReadZones(stream, *map);
    if (result != MapLayersResult::kRead) return result;
    result = ReadLabels(stream, *map, maker);
    if (result != MapLayersResult::kRead) return result;

    if (maker != nullptr) maker->BuildTreeIndex(*map);
    map->BuildGroundTexture();
    map->ChooseAllLocationPoints();
    map->BecomeBattleMap();
    out = std::move(map);
    return MapLayersResult::kRead;
}

void BattleMap::Write(Stream& stream) const {
    Terrain::Write(stream);
    // The cells' layers, a piece at a time: terrain bytes, class bytes, then
    // the edge words little-endian.
    std::vector<std::uint8_t> piece(4 * std::min<std::size_t>(std::max(cells.size(), edges.size()), kCellPiece));
    for (std::size_t done = 0; done < cells.size();) {
        const std::size_t n = std::min(cells.size() - done, kCellPiece);
        for (std::size_t i = 0; i < n; ++i) piece[i] = cells[done + i].terrain;
        stream.Write(piece.data(), static_cast<std::uint32_t>(n));
        done += n;
    }
    for (std::size_t done = 0; done < cells.size();) {
        const std::size_t n = std::min(cells.size() - done, kCellPiece);
        for (std::size_t i = 0; i < n; ++i) piece[i] = SavedClassByte(cells[done + i].classBits);
        stream.Write(piece.data(), static_cast<std::uint32_t>(n));
        done += n;
    }
    for (std::size_t done = 0; done < edges.size();) {
        const std::size_t n = std::min(edges.size() - done, kCellPiece);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t word = edges[done + i];
            std::uint8_t* b = &piece[4 * i];
            b[0] = static_cast<std::uint8_t>(word);
            b[1] = static_cast<std::uint8_t>(word >> 8);
            b[2] = static_cast<std::uint8_t>(word >> 16);
            b[3] = static_cast<std::uint8_t>(word >> 24);
        }
        stream.Write(piece.data(), static_cast<std::uint32_t>(4 * n));
        done += n;
    }
    stream.WriteU32(static_cast<std::uint32_t>(locationGrid.tilesPerRow));
    stream.WriteU32(static_cast<std::uint32_t>(locationGrid.tilesPerColumn));
    WriteLocations(stream, locationGrid.locations);
    WriteWalls(stream, walls);
    MapObjectMaker* maker = GetMapObjectMaker();
    // Without the maker nothing could have made trees or labels.
    stream.WriteU32(maker != nullptr ? static_cast<std::uint32_t>(trees.size()) : 0u);
    if (maker != nullptr) {
        for (const Tree* tree : trees) maker->WriteTree(stream, *tree);
    }
    stream.WriteU32(static_cast<std::uint32_t>(craters.size()));
    for (const auto& [cell, depth] : craters) {
        stream.WriteI32(cell.first);
        stream.WriteI32(cell.second);
        stream.WriteFloat(depth);
    }
    stream.WriteI16(static_cast<std::int16_t>(zones.size()));
    for (const auto& [key, zone] : zones) {
        stream.WriteI8(static_cast<std::int8_t>(key));
        stream.WriteI32(zone.code);
        WriteIntPairSet(stream, zone.tiles);
    }
    const std::size_t labelCount = maker != nullptr ? labels.size() : 0u;
    stream.WriteI16(static_cast<std::int16_t>(labelCount));
    for (std::size_t i = 0; i < labelCount; ++i) maker->WriteLabel(stream, *labels[i]);
}
