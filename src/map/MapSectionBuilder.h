#pragma once
// Makes stored maps with the program's own writers: a window, its tiles'
// ground, features, zones and labels, structures, props, control points of
// the elevations and the starting views. Tests and the data tools use it.
#include <cstdint>
#include <string>

#include "map/MapSection.h"

class MapSectionBuilder {
public:
    // A window of width x height tiles at (originX, originY), default tiles,
    // elevations 200 (20 m) and no structures.
    MapSectionBuilder(std::int32_t originX, std::int32_t originY, std::int32_t width, std::int32_t height);

    // Tiles by window coordinates (0 .. width - 1, 0 .. height - 1).
    MapTile& Tile(std::int32_t x, std::int32_t y) { return data.TileAt(x, y); }
    MapSectionBuilder& Ground(std::int32_t x, std::int32_t y, std::int32_t groundType, std::int32_t variant = 0);
    MapSectionBuilder& Feature(std::int32_t x, std::int32_t y, std::int32_t piece, std::int32_t rotation,
                               bool mirrored = false);
    MapSectionBuilder& Zone(std::int32_t x, std::int32_t y, std::int32_t zone);
    MapSectionBuilder& Label(std::int32_t x, std::int32_t y, const std::string& text);
    // A structure in absolute 4 m units, as the editor places one.
    MapSectionBuilder& Structure(const EditorStructure& structure);
    // A prop at window metres.
    MapSectionBuilder& Flavor(FlavorPlacement placement);
    // A control point at window tile (x, y), elevation in 0.1 m.
    MapSectionBuilder& ControlPoint(std::int32_t x, std::int32_t y, std::int32_t decimetres);
    MapSectionBuilder& Viewpoint(std::int32_t side, const Vector3& eye, const Vector3& direction);

    // Interpolates the window's elevations from the control points and
    // writes the section.
    void Write(Stream& stream);

    MapData data;
};
