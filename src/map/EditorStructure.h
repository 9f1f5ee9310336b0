#pragma once
// A building placed on a stored map, as the map section and the editor hold
// it (EditorStructure), and the placement a building is made from when a
// battle starts (MapStructure).
//
// On file (15 bytes and 8 per storey): i8 construction class (ignored when
// read: every structure is class 2), i16 x and y of the south-west corner in
// 4 m units (absolute in the 500 x 500 tile grid), i8 rotation (quarter
// turns), i8 building type (for odd rotations the turned type), i8 flag
// (one level only, read as 0 or 1), i8 roof type, i8 facade style, i8
// variant, u32 storey count and per storey four (layout, balcony) pairs, one
// per side.
#include <cstdint>
#include <vector>

#include "gfx/OrientedBox.h"
#include "map/BuildingTables.h"

class Stream;

// One side of one storey: two bytes on file, each read sign-extended.
struct BuildingSideSpec {
    std::int8_t layout = 0;   // a wall layout
    std::int8_t balcony = 0;  // a balcony type

    // False when the stream ran short (nothing changed then).
    bool Read(Stream& stream);
    void Write(Stream& stream) const;
};

struct StructureStorey {
    static constexpr std::uint32_t kRecordBytes = 8;
    BuildingSideSpec sides[4];  // side order 0..3
};

// What a building is made from.
struct MapStructure {
    std::int32_t id = 0;
    std::int32_t buildingType = 0;
    std::int32_t x = 0;  // 4 m units
    std::int32_t y = 0;
    std::uint8_t startsAsRubble = 0;
    std::int32_t storeyCount = 0;
    std::int32_t roofType = 0;
    std::int32_t facadeStyle = 0;
    std::int32_t variant = 0;
    std::int32_t orientation = 0;  // octant 0..7
    std::int32_t entry = 1;        // door setting; maps always give 1
    std::int32_t constructionClass = 2;
    std::vector<StructureStorey> storeys;
};

class EditorStructure {
public:
    static constexpr std::uint32_t kFixedBytes = 15;
    static constexpr std::int8_t kConstructionClass = 2;

    std::int8_t constructionClass = kConstructionClass;
    std::int16_t x = 0;  // 4 m units
    std::int16_t y = 0;
    std::int8_t rotation = 0;
    std::int8_t buildingType = 1;
    std::uint8_t flag = 0;
    std::int8_t roofType = 0;
    std::int8_t facadeStyle = -1;  // out of range: drawn when the building is made
    std::int8_t variant = -1;
    std::vector<StructureStorey> storeys;
    OrientedBox box;

    EditorStructure() = default;
    // A new structure with the default walls of its type: for an odd
    // rotation the turned type is stored; one uniform draw chooses the back
    // wall of the ground storey. rotation must be 0 to 3 and the type 1 to 13.
    EditorStructure(std::int32_t x, std::int32_t y, std::int32_t rotation, std::int32_t buildingType, bool flag,
                    std::int32_t storeyCount);

    // False when the stream ran short or the storey count passes the bytes
    // left (the structure is then unchanged). Rows are not checked here.
    bool Read(Stream& stream);
    void Write(Stream& stream) const;

    // The building type, roof type and rotation name rows that exist.
    bool NamesKnownRows() const;
    // The placement, moved by (-dx, -dy) 4 m units.
    MapStructure ToMapStructure(std::int32_t dx, std::int32_t dy, std::int32_t id) const;
    // The box of the footprint (a type that names no row leaves it alone).
    void UpdateBox();
    // The footprint's four corners on the ground, in metres.
    void FootprintCorners(float xs[4], float ys[4]) const;
};

// A u32 count and the storeys; false when the count passes the bytes left.
bool ReadStructureStoreys(Stream& stream, std::vector<StructureStorey>& out);
void WriteStructureStoreys(Stream& stream, const std::vector<StructureStorey>& list);
// A u32 count and the structure records.
void WriteEditorStructures(Stream& stream, const std::vector<EditorStructure>& list);
