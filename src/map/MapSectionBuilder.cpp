/*
 * Fills a MapData through chained calls and writes it with the program's section writer. The
 * constructor fixes the window, and the setters may then come in any order, because elevations are
 * interpolated from the control points only in Write. Tile coordinates are not checked against the
 * window.
 */
#include "map/MapSectionBuilder.h"

MapSectionBuilder::MapSectionBuilder(std::int32_t originX, std::int32_t originY, std::int32_t width,
                                     std::int32_t height) {
    // The window comes first, since ResetTiles takes its size from it.
    data.SetWindow(originX, originY, width, height);
    data.ResetTiles();
    data.elevations = std::make_unique<ElevationGrid>();
}

MapSectionBuilder& MapSectionBuilder::Ground(std::int32_t x, std::int32_t y, std::int32_t groundType,
                                             std::int32_t variant) {
    Tile(x, y).groundType = groundType;
    Tile(x, y).terrainVariant = variant;
    return *this;
}

MapSectionBuilder& MapSectionBuilder::Feature(std::int32_t x, std::int32_t y, std::int32_t piece,
                                              std::int32_t rotation, bool mirrored) {
    MapTile& t = Tile(x, y);
    t.featurePiece = piece;
    t.rotation = rotation;
    t.mirrored = mirrored;
    return *this;
}

MapSectionBuilder& MapSectionBuilder::Zone(std::int32_t x, std::int32_t y, std::int32_t zone) {
    Tile(x, y).zone = zone;
    return *this;
}

MapSectionBuilder& MapSectionBuilder::Label(std::int32_t x, std::int32_t y, const std::string& text) {
    // An empty text clears the flag, so no string is written for the tile.
    Tile(x, y).hasText = !text.empty();
    Tile(x, y).text = text;
    return *this;
}

MapSectionBuilder& MapSectionBuilder::Structure(const EditorStructure& structure) {
    data.editorStructures.push_back(structure);
    // Kept in both forms, as LoadMapSection does; the writer stores only the absolute one.
    data.structures.push_back(structure.ToMapStructure(2 * data.originX, 2 * data.originY, 0));
    return *this;
}

MapSectionBuilder& MapSectionBuilder::Flavor(FlavorPlacement placement) {
    // The origin is left out here because WriteMapSection adds it.
    data.flavors.push_back(placement);
    return *this;
}

MapSectionBuilder& MapSectionBuilder::ControlPoint(std::int32_t x, std::int32_t y, std::int32_t decimetres) {
    // Control points are held by absolute tile. The elevation keeps its low 16 bits: -5 stays -5,
    // but 40000 becomes -25536.
    data.elevations->AddControlPoint(data.originX + x, data.originY + y,
                                     static_cast<std::int16_t>(static_cast<std::uint16_t>(decimetres)));
    return *this;
}

MapSectionBuilder& MapSectionBuilder::Viewpoint(std::int32_t side, const Vector3& eye, const Vector3& direction) {
    // Side 0 fills entries 0 and 1, side 1 entries 2 and 3; another side is ignored.
    if (side == 0 || side == 1) {
        data.viewpoints[2 * side] = eye;
        data.viewpoints[2 * side + 1] = direction;
    }
    return *this;
}

void MapSectionBuilder::Write(Stream& stream) {
    data.elevations->RebuildAll(data.EvenWindow());
    WriteMapSection(stream, data);
}
