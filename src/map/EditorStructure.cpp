/*
 * Builds, stores and converts the buildings placed in the editor, each a corner in 4 m units, a
 * type, a number of quarter turns and a list of storeys with four sides. The constructor makes
 * default storeys, Read fills the same fields from a stream, and both finish with UpdateBox, whose
 * box FootprintCorners then reads. ToMapStructure hands the fields to the map's form without
 * checking row numbers, which NamesKnownRows does separately.
 */
#include "map/EditorStructure.h"

#include <cmath>

#include "map/BuildingTypes.h"
#include "platform/Random.h"
#include "platform/Stream.h"

namespace {

constexpr float kUnit = 4.0f;  // metres per structure unit
constexpr float kRootHalf = 0.70710678f;
constexpr float kRootTwo = 1.41421356f;

// Wall layouts of the default storeys.
constexpr std::int8_t kWideFront = 28, kNarrowFront = 5;
constexpr std::int8_t kWideBack[2] = {22, 23}, kNarrowBack[2] = {13, 9};
constexpr std::int8_t kDeepSide = 18, kShallowSide = 16;
constexpr std::int8_t kUpperWideFront = 29, kUpperWideBack = 27, kUpperNarrow = 18;

}  // namespace

EditorStructure::EditorStructure(std::int32_t cornerX, std::int32_t cornerY, std::int32_t turns,
                                 std::int32_t type, bool oneLevel, std::int32_t storeyCount) {
    x = static_cast<std::int16_t>(cornerX);
    y = static_cast<std::int16_t>(cornerY);
    rotation = static_cast<std::int8_t>(turns);
    // An odd number of turns is stored as the turned type, so UpdateBox can take width and depth
    // straight from the row and never looks at rotation.
    if (IsBuildingType(type) && (turns & 1) != 0) type = kBuildingTypes[type].turned;
    buildingType = static_cast<std::int8_t>(type);
    flag = oneLevel ? 1 : 0;
    constructionClass = kConstructionClass;
    roofType = 0;
    facadeStyle = -1;
    variant = -1;
    // An unknown type borrows the empty row 0, which keeps the lookup in range.
    const BuildingTypeRow& row = kBuildingTypes[IsBuildingType(type) ? type : 0];
    // Diagonal types count as wide or deep from 3 units, straight ones from 4.
    const bool wide = row.diagonal ? row.width > 2 : row.width > 3;
    const bool deep = row.diagonal ? row.depth >= 3 : row.depth >= 4;
    const std::int8_t side = deep ? kDeepSide : kShallowSide;
    storeys.resize(storeyCount > 0 ? static_cast<std::size_t>(storeyCount) : 0);
    for (std::size_t s = 0; s < storeys.size(); ++s) {
        BuildingSideSpec made[4];
        if (s == 0) {
            // One draw per building picks the back's layout; upper storeys draw nothing. The
            // random value must stay below 1 for the index to be 0 or 1.
            const std::int32_t choice = static_cast<std::int32_t>(RandomUniform() * 2.0f);
            made[0].layout = wide ? kWideFront : kNarrowFront;
            made[2].layout = wide ? kWideBack[choice] : kNarrowBack[choice];
        } else {
            made[0].layout = wide ? kUpperWideFront : kUpperNarrow;
            made[2].layout = wide ? kUpperWideBack : kUpperNarrow;
        }
        made[1].layout = side;
        made[3].layout = side;
        // Turns the sides with the building: at one turn made[0] becomes side 1 and made[3]
        // becomes side 0. The mask brings negative turns into 0 to 3, so -1 acts as 3.
        for (std::int32_t k = 0; k < 4; ++k) storeys[s].sides[(k + (turns & 3)) % 4] = made[k];
    }
    UpdateBox();
}

bool EditorStructure::Read(Stream& stream) {
    EditorStructure s;
    // The class byte keeps its place in the record, but its value is dropped in favour of
    // kConstructionClass.
    std::int8_t ignoredClass = 0;
    std::int8_t flagByte = 0;
    if (!stream.ReadI8(ignoredClass) || !stream.ReadI16(s.x) || !stream.ReadI16(s.y) || !stream.ReadI8(s.rotation) ||
        !stream.ReadI8(s.buildingType) || !stream.ReadI8(flagByte) || !stream.ReadI8(s.roofType) ||
        !stream.ReadI8(s.facadeStyle) || !stream.ReadI8(s.variant) || !ReadStructureStoreys(stream, s.storeys)) {
        return false;
    }
    s.constructionClass = kConstructionClass;
    s.flag = flagByte != 0 ? 1 : 0;
    s.UpdateBox();
    *this = std::move(s);
    return true;
}

void EditorStructure::Write(Stream& stream) const {
    stream.WriteI8(constructionClass);
    stream.WriteI16(x);
    stream.WriteI16(y);
    stream.WriteI8(rotation);
    stream.WriteI8(buildingType);
    stream.WriteI8(static_cast<std::int8_t>(flag));
    stream.WriteI8(roofType);
    stream.WriteI8(facadeStyle);
    stream.WriteI8(variant);
    WriteStructureStoreys(stream, storeys);
}

// Type 0 fails here; the layouts and balconies of the storeys are not looked at.
bool EditorStructure::NamesKnownRows() const {
    return IsBuildingType(buildingType) && roofType >= 0 && roofType < kRoofTypeCount && rotation >= 0 &&
           rotation <= 3;
}

MapStructure EditorStructure::ToMapStructure(std::int32_t dx, std::int32_t dy, std::int32_t id) const {
    MapStructure m;
    m.id = id;
    m.buildingType = buildingType;
    m.x = x - dx;
    m.y = y - dy;
    m.startsAsRubble = flag;
    m.storeyCount = static_cast<std::int32_t>(storeys.size());
    m.roofType = roofType;
    m.facadeStyle = facadeStyle;
    m.variant = variant;
    const bool diagonal = IsBuildingType(buildingType) && kBuildingTypes[buildingType].diagonal != 0;
    const std::int32_t turns = rotation & 3;
    // Straight buildings get the even orientations 2, 4, 6, 0 for rotations 0 to 3, diagonal ones
    // the odd 1, 3, 5, 7.
    m.orientation = diagonal ? (2 * turns + 1) % 8 : (2 * turns + 2) % 8;
    m.entry = 1;
    m.constructionClass = constructionClass;
    m.storeys = storeys;
    return m;
}

void EditorStructure::UpdateBox() {
    // With an unknown type the box stays as it was.
    if (!IsBuildingType(buildingType)) return;
    const BuildingTypeRow& row = kBuildingTypes[buildingType];
    const float w = static_cast<float>(row.width);
    const float d = static_cast<float>(row.depth);
    const float cx = kUnit * x;
    const float cy = kUnit * y;
    const Vector3 up(0.0f, 0.0f, 1.0f);
    if (row.diagonal != 0) {
        // The axes are turned 45 degrees while (x, y) stays the leftmost corner. For 3 by 2 units
        // the centre lies at (10, 2) m from it; going back half the width, (6, 6), and on by half
        // the depth, (-4, 4), returns to the corner.
        box.Set(Vector3(cx + 2.0f * (w + d), cy + 2.0f * (w - d), 0.0f), Vector3(kRootHalf, kRootHalf, 0.0f),
                Vector3(-kRootHalf, kRootHalf, 0.0f), up, kUnit * w * kRootTwo, kUnit * d * kRootTwo, 1.0f);
    } else {
        box.Set(Vector3(cx + 2.0f * w, cy + 2.0f * d, 0.0f), Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f),
                up, kUnit * w, kUnit * d, 1.0f);
    }
}

void EditorStructure::FootprintCorners(float xs[4], float ys[4]) const {
    const Vector3 c = box.Centre();
    const Vector3& a0 = box.Axis(0);
    const Vector3& a1 = box.Axis(1);
    const float h0 = box.sides[0] * 0.5f;
    const float h1 = box.sides[1] * 0.5f;
    // Counter-clockwise from the low end of both axes; for a diagonal building (x, y) is entry 3,
    // not 0.
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        xs[i] = c.x + signs[i][0] * h0 * a0.x + signs[i][1] * h1 * a1.x;
        ys[i] = c.y + signs[i][0] * h0 * a0.y + signs[i][1] * h1 * a1.y;
    }
}

bool BuildingSideSpec::Read(Stream& stream) {
    std::int8_t l = 0, b = 0;
    if (!stream.ReadI8(l) || !stream.ReadI8(b)) return false;
    layout = l;
    balcony = b;
    return true;
}

void BuildingSideSpec::Write(Stream& stream) const {
    stream.WriteI8(layout);
    stream.WriteI8(balcony);
}

bool ReadStructureStoreys(Stream& stream, std::vector<StructureStorey>& out) {
    std::uint32_t count = 0;
    // Multiplied in 64 bits and tested before anything is allocated: at 8 bytes a storey, a count
    // of 536870912 would wrap to 0 in 32 bits and pass.
    if (!stream.ReadU32(count) || std::uint64_t(count) * StructureStorey::kRecordBytes > stream.Remaining()) {
        return false;
    }
    std::vector<StructureStorey> list(count);
    for (StructureStorey& storey : list) {
        for (BuildingSideSpec& side : storey.sides) {
            if (!side.Read(stream)) return false;
        }
    }
    out = std::move(list);
    return true;
}

void WriteStructureStoreys(Stream& stream, const std::vector<StructureStorey>& list) {
    stream.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const StructureStorey& storey : list) {
        for (const BuildingSideSpec& side : storey.sides) {
            side.Write(stream);
        }
    }
}

// An empty list still writes its count of 0.
void WriteEditorStructures(Stream& stream, const std::vector<EditorStructure>& list) {
    stream.WriteU32(static_cast<std::uint32_t>(list.size()));
    for (const EditorStructure& s : list) s.Write(stream);
}
