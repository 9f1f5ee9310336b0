/*
 * Reads, checks and writes the map section, and derives the height grid and the build seed from a
 * map in memory. Reading follows the file order into a local MapData and hands it over only after
 * the last record. In memory props are relative to the window's origin, while structures are kept
 * both absolute and relative; writing adds the origin back to the props and takes the absolute
 * structures. Tiles are stored in the window's own size but held in its even size, so loops over
 * stored tiles must use width and height.
 */
#include "map/MapSection.h"

#include <algorithm>
#include <utility>

#include "map/HeightGridBuild.h"
#include "platform/Crc32.h"
#include "platform/MemoryStream.h"
#include "platform/Stream.h"

namespace {

constexpr std::int32_t kFirstReservedVersion = 48;
constexpr std::uint32_t kMostReservedEntries =
    static_cast<std::uint32_t>(ElevationGrid::kSide) * static_cast<std::uint32_t>(ElevationGrid::kSide);
// A lower bound: a tile with a label takes more bytes than its bit group.
constexpr std::uint32_t kSmallestTileBytes = MapTile::kBitBytes;
constexpr float kTileMetres = 8.0f;
// Rounding slack for footprints that end exactly on the window's edge.
constexpr float kEdgeSlack = 0.01f;

bool FootprintInside(const EditorStructure& s, const MapData& d) {
    float xs[4], ys[4];
    s.FootprintCorners(xs, ys);
    // The even sizes count here, so a structure may stand on the padding column or row of an odd
    // window. With originX 10 and evenWidth 6, x may run from 79.99 to 128.01.
    const float x0 = kTileMetres * d.originX - kEdgeSlack;
    const float y0 = kTileMetres * d.originY - kEdgeSlack;
    const float x1 = kTileMetres * (d.originX + d.evenWidth) + kEdgeSlack;
    const float y1 = kTileMetres * (d.originY + d.evenHeight) + kEdgeSlack;
    for (int i = 0; i < 4; ++i) {
        // Written as a negated "inside" test so that a NaN corner, which fails every comparison,
        // is refused too.
        if (!(xs[i] >= x0 && xs[i] <= x1 && ys[i] >= y0 && ys[i] <= y1)) return false;
    }
    return true;
}

}  // namespace

bool ReadFourVectors(Stream& stream, Vector3 out[4]) {
    // Read into a local array first, so that a short stream leaves out as it was.
    Vector3 v[4];
    for (Vector3& p : v) {
        if (!stream.ReadFloat(p.x) || !stream.ReadFloat(p.y) || !stream.ReadFloat(p.z)) return false;
    }
    for (int i = 0; i < 4; ++i) out[i] = v[i];
    return true;
}

void WriteFourVectors(Stream& stream, const Vector3 vectors[4]) {
    for (int i = 0; i < 4; ++i) {
        stream.WriteFloat(vectors[i].x);
        stream.WriteFloat(vectors[i].y);
        stream.WriteFloat(vectors[i].z);
    }
}

void WriteReservedMapRecords(Stream& stream, std::uint32_t count) { stream.WriteU32(count); }

void MapData::SetWindow(std::int32_t x0, std::int32_t y0, std::int32_t w, std::int32_t h) {
    originX = x0;
    originY = y0;
    width = w;
    height = h;
    // Rounds up to the next even number: 5 becomes 6, 4 stays 4.
    evenWidth = (w + 1) / 2 * 2;
    evenHeight = (h + 1) / 2 * 2;
}

void MapData::ResetTiles() {
    // A negative size must become 0 before the cast, or it would turn into a huge unsigned count.
    // Tiles already held are replaced.
    tiles.assign(static_cast<std::size_t>(std::max(evenWidth, 0)) * static_cast<std::size_t>(std::max(evenHeight, 0)),
                 MapTile{});
}

bool MapData::BuildHeightGrid(HeightGrid& out) const {
    if (!elevations) return false;
    return BuildHeightGridFromElevations(*elevations, EvenWindow(), out);
}

std::uint32_t MapData::BuildSeed() const {
    MemoryStream section;
    // The seed covers the current layout, whatever version the section was read from, so a change
    // to what WriteMapSection writes also changes the map built from a given section.
    WriteMapSection(section, *this);
    return Crc32Bytes(section.Data(), section.Size());
}

MapSectionResult LoadMapSection(Stream& stream, std::int32_t version, MapData& out) {
    MapData d;
    std::int16_t ox = 0, oy = 0, w = 0, h = 0;
    if (!stream.ReadI16(ox) || !stream.ReadI16(oy) || !stream.ReadI16(w) || !stream.ReadI16(h)) {
        return MapSectionResult::kShort;
    }
    if (!IsElevationWindow({ox, oy, w, h})) return MapSectionResult::kBadWindow;
    d.SetWindow(ox, oy, w, h);

    std::uint32_t count = 0;
    if (!stream.ReadU32(count)) return MapSectionResult::kShort;
    // Multiplied in 64 bits, since a large count would wrap in 32 and pass; tested before the
    // resize, so that a false count cannot ask for a huge allocation.
    if (std::uint64_t(count) * EditorStructure::kFixedBytes > stream.Remaining()) return MapSectionResult::kBadCount;
    d.editorStructures.resize(count);
    for (EditorStructure& s : d.editorStructures) {
        // A storey count past the bytes left is the count's fault.
        const std::uint32_t before = stream.Remaining();
        if (!s.Read(stream)) {
            return before >= EditorStructure::kFixedBytes ? MapSectionResult::kBadCount : MapSectionResult::kShort;
        }
        if (!s.NamesKnownRows()) return MapSectionResult::kUnknownRow;
        if (!FootprintInside(s, d)) return MapSectionResult::kOutsideWindow;
        // Structures are placed in 4 m units, two to a tile: a window starting at tile 10 moves
        // them by 20.
        d.structures.push_back(s.ToMapStructure(2 * d.originX, 2 * d.originY, 0));
    }

    // Sections of earlier versions have no such count; theirs stays 0, and 0 is written when they
    // are saved in the current layout.
    if (version >= kFirstReservedVersion) {
        if (!stream.ReadU32(d.reservedCount)) return MapSectionResult::kShort;
        // The entries store nothing and nothing is made for them; a count
        // past the most tiles a map holds is no list any writer made. (The
        // bound is the map's, not the bytes that follow: those change when
        // the section is written again inside another file, and the
        // program must read what it writes.)
        if (d.reservedCount > kMostReservedEntries) return MapSectionResult::kBadCount;
    }

    if (!stream.ReadU32(count)) return MapSectionResult::kShort;
    if (std::uint64_t(count) * FlavorPlacement::kRecordBytes > stream.Remaining()) return MapSectionResult::kBadCount;
    d.flavors.resize(count);
    for (FlavorPlacement& p : d.flavors) {
        if (!p.Read(stream)) return MapSectionResult::kShort;
        if (p.kind >= kFlavorTypeCount) return MapSectionResult::kUnknownRow;
        // Props are placed in metres, eight to a tile: with originX 100 a stored x of 850 becomes
        // 50, and WriteMapSection turns it back into 850.
        p.x = static_cast<std::int16_t>(p.x - 8 * d.originX);
        p.y = static_cast<std::int16_t>(p.y - 8 * d.originY);
    }

    // Checks the least the tiles can take before ResetTiles allocates them; a 500 x 500 window
    // needs at least 1,250,000 bytes.
    if (std::uint64_t(w) * std::uint64_t(h) * kSmallestTileBytes > stream.Remaining()) return MapSectionResult::kShort;
    d.ResetTiles();
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            // TileAt strides by evenWidth: in a window 5 wide, tile (0, 1) is at index 6, and
            // index 5 keeps its default tile.
            MapTile& t = d.TileAt(x, y);
            if (!t.Read(stream, version)) return MapSectionResult::kShort;
            if (!t.NamesKnownRows()) return MapSectionResult::kUnknownRow;
        }
    }

    d.elevations = std::make_unique<ElevationGrid>();
    if (!d.elevations->Read(stream, {d.originX, d.originY, w, h}, version)) return MapSectionResult::kShort;
    // These versions hold control points instead of elevation records, so the elevations must be
    // interpolated before they can be used.
    if (version < ElevationGrid::kFirstRecordVersion) d.elevations->RebuildAll(d.EvenWindow());

    if (!ReadFourVectors(stream, d.viewpoints)) return MapSectionResult::kShort;
    out = std::move(d);
    return MapSectionResult::kRead;
}

void WriteMapSection(Stream& stream, const MapData& d) {
    stream.WriteI16(static_cast<std::int16_t>(d.originX));
    stream.WriteI16(static_cast<std::int16_t>(d.originY));
    stream.WriteI16(static_cast<std::int16_t>(d.width));
    stream.WriteI16(static_cast<std::int16_t>(d.height));
    WriteEditorStructures(stream, d.editorStructures);
    WriteReservedMapRecords(stream, d.reservedCount);
    stream.WriteU32(static_cast<std::uint32_t>(d.flavors.size()));
    // Each prop is copied, so that adding the origin does not change the map being written.
    for (FlavorPlacement p : d.flavors) {
        p.x = static_cast<std::int16_t>(p.x + 8 * d.originX);
        p.y = static_cast<std::int16_t>(p.y + 8 * d.originY);
        p.Write(stream);
    }
    for (std::int32_t y = 0; y < d.height; ++y) {
        for (std::int32_t x = 0; x < d.width; ++x) d.TileAt(x, y).Write(stream);
    }
    if (d.elevations) {
        d.elevations->Write(stream, {d.originX, d.originY, d.width, d.height});
    } else {
        // The layout has no flag for absent elevations, so a default grid fills their place and
        // the viewpoints stay where the reader expects them.
        const auto flat = std::make_unique<ElevationGrid>();
        flat->Write(stream, {d.originX, d.originY, d.width, d.height});
    }
    WriteFourVectors(stream, d.viewpoints);
}
