// The map section of stored scenarios: the smallest map byte for byte, odd
// windows, the version branches, the structure and tile records, and every
// refusal of a damaged section.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "map/BuildingTypes.h"
#include "map/MapSectionBuilder.h"
#include "map/TerrainTypes.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The stream is changed by this call, so take the bytes last. The returned vector is a copy and
// outlives the stream.
Bytes BytesOf(MemoryStream& s) {
    s.CutAndRewind();
    return Bytes(s.Data(), s.Data() + s.Size());
}

Bytes Written(MapSectionBuilder& b) {
    MemoryStream s;
    b.Write(s);
    return BytesOf(s);
}

Bytes Rewritten(const MapData& d) {
    MemoryStream s;
    WriteMapSection(s, d);
    return BytesOf(s);
}

// Reads from an exact-size heap copy, so that a read past the end shows.
MapSectionResult Load(const Bytes& bytes, MapData& out, std::int32_t version = 52) {
    MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.Seek(0, 0);
    return LoadMapSection(s, version, out);
}

// Writes the low byte first, so PutU32(x, 8, 1000) leaves E8 03 00 00 at bytes 8 to 11. Nothing
// checks the range: b must already hold at + 4 bytes.
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Tests that seed the shared random generator, or construct structures that draw from it, use this
// fixture. TearDown also runs after a failed assertion, so a seed set here does not carry over
// into the next test.
class MapSectionTest : public ::testing::Test {
protected:
    void TearDown() override { ResetRandom(); }
};

TEST_F(MapSectionTest, TheSmallestMapReadsAndRewritesByteForByte) {
    MapSectionBuilder b(10, 20, 2, 2);
    b.Zone(0, 0, 1).Zone(1, 1, 4);
    const Bytes bytes = Written(b);
    // The window takes 8 bytes, the structure, reserved and flavor counts 4 each, and the four
    // textless tiles 5 each. That makes 40; the other 68 hold the elevations and views.
    ASSERT_EQ(bytes.size(), 108u);
    MapData d;
    ASSERT_EQ(Load(bytes, d), MapSectionResult::kRead);
    EXPECT_EQ(d.originX, 10);
    EXPECT_EQ(d.originY, 20);
    EXPECT_EQ(d.evenWidth, 2);
    EXPECT_EQ(d.TileAt(0, 0).zone, 1);
    EXPECT_EQ(d.TileAt(1, 1).zone, 4);
    EXPECT_EQ(d.TileAt(1, 0).zone, 0);
    EXPECT_EQ(d.TileAt(0, 0).TerrainType(), kNewCellTerrainType);
    EXPECT_EQ(Rewritten(d), bytes);
    HeightGrid heights;
    ASSERT_TRUE(d.BuildHeightGrid(heights));
    // Eight height steps per tile and one closing sample: 8 * 2 + 1 = 17.
    EXPECT_EQ(heights.width, 17);
    // Elevations are whole tenths of a metre and the grid is in metres, so the default 200 becomes
    // 20.0.
    for (float v : heights.samples) ASSERT_FLOAT_EQ(v, 20.0f);
}

TEST_F(MapSectionTest, AFullMapRoundTripsEveryRecord) {
    // Constructing a structure draws random wall layouts, so a fixed seed gives the same bytes on
    // each run.
    SeedRandom(99);
    MapSectionBuilder b(100, 200, 6, 4);
    b.Ground(0, 0, 1).Ground(1, 0, 6, 2).Feature(2, 1, 3, 1, true).Feature(3, 1, 5, 2).Label(4, 2, "Hill 112");
    b.Tile(5, 3).treeGroup = 36;
    b.Tile(5, 2).craterSet = 9;
    // Structures are given in absolute half-tile units, hence twice the origin plus an offset. The
    // offsets 1 and, for the next structure's y, 2 are what must remain after loading.
    b.Structure(EditorStructure(2 * 100 + 1, 2 * 200 + 1, 1, 4, false, 2));
    b.Structure(EditorStructure(2 * 100 + 6, 2 * 200 + 2, 0, 10, true, 1));
    b.Flavor({1, 3, 27, 2, 8 * 2 + 3, 8 * 1 + 5});
    b.ControlPoint(1, 1, 400).ControlPoint(4, 2, 650);
    b.Viewpoint(0, {1, 2, 3}, {0, 1, 0}).Viewpoint(1, {40, 30, 20}, {-1, 0, 0});
    b.data.reservedCount = 2;
    const Bytes bytes = Written(b);
    MapData d;
    ASSERT_EQ(Load(bytes, d), MapSectionResult::kRead);
    EXPECT_EQ(Rewritten(d), bytes);
    EXPECT_EQ(d.TileAt(4, 2).text, "Hill 112");
    EXPECT_TRUE(d.TileAt(2, 1).mirrored);
    EXPECT_EQ(d.TileAt(5, 3).treeGroup, 36);
    EXPECT_EQ(d.TileAt(5, 2).craterSet, 9);
    EXPECT_EQ(d.reservedCount, 2u);
    // Props and placements are held in window coordinates (the file holds
    // them absolute); the views are not moved.
    ASSERT_EQ(d.flavors.size(), 1u);
    EXPECT_EQ(d.flavors[0].x, 8 * 2 + 3);
    EXPECT_EQ(d.flavors[0].kind, 27);
    ASSERT_EQ(d.structures.size(), 2u);
    EXPECT_EQ(d.structures[0].x, 1);
    EXPECT_EQ(d.structures[1].y, 2);
    // Each view fills two consecutive vectors, so view 1 starts at index 2 with the first vector
    // given to it.
    EXPECT_EQ(d.viewpoints[2].x, 40.0f);
    // Elevations keep absolute tile coordinates, unlike structures and props: the control point at
    // window (1, 1) is found at origin (100, 200) plus (1, 1).
    EXPECT_EQ(d.elevations->At(101, 201)->elevation, 400);
}

TEST_F(MapSectionTest, AnOddWindowGetsADefaultColumnAndRowAtTwentyMetres) {
    MapSectionBuilder b(50, 60, 25, 13);
    // With a single control point the interpolated elevation is the same all over the stored
    // window, so any stored tile must read 900 and a tile that was not stored stands out.
    b.Ground(24, 12, 1).ControlPoint(3, 3, 900);
    const Bytes bytes = Written(b);
    MapData d;
    ASSERT_EQ(Load(bytes, d), MapSectionResult::kRead);
    EXPECT_EQ(d.evenWidth, 26);
    EXPECT_EQ(d.evenHeight, 14);
    EXPECT_EQ(d.tiles.size(), 26u * 14u);
    EXPECT_EQ(d.TileAt(24, 12).groundType, 1);
    for (int y = 0; y < 14; ++y) EXPECT_EQ(d.TileAt(25, y).groundType, 0);
    for (int x = 0; x < 26; ++x) EXPECT_EQ(d.TileAt(x, 13).groundType, 0);
    // The file holds no elevation for the extra column: it keeps 200.
    EXPECT_EQ(d.elevations->At(50 + 24, 60 + 5)->elevation, 900);
    EXPECT_EQ(d.elevations->At(50 + 25, 60 + 5)->elevation, 200);
    EXPECT_EQ(d.elevations->At(50 + 5, 60 + 13)->elevation, 200);
    HeightGrid heights;
    ASSERT_TRUE(d.BuildHeightGrid(heights));
    EXPECT_EQ(heights.width, 8 * 26 + 1);
    EXPECT_EQ(heights.height, 8 * 14 + 1);
    // Writing must use the stored 25 x 13 size, not the even 26 x 14 one. Otherwise the added
    // column and row would end up in the section and the bytes would differ.
    EXPECT_EQ(Rewritten(d), bytes);
}

TEST_F(MapSectionTest, FilesBeforeVersion48HaveNoReservedCount) {
    MapSectionBuilder b(0, 0, 2, 2);
    b.Feature(0, 0, 4, 0);
    b.data.reservedCount = 3;
    const Bytes current = Written(b);
    MapData d48;
    ASSERT_EQ(Load(current, d48, 48), MapSectionResult::kRead);
    EXPECT_EQ(d48.reservedCount, 3u);
    // The same section without the count field (bytes 12 to 15).
    Bytes old = current;
    // The range is half open, so exactly four bytes go. Offset 12 is right only because the map
    // has no structures: their records would come between the structure count and this field.
    old.erase(old.begin() + 12, old.begin() + 16);
    MapData d47;
    ASSERT_EQ(Load(old, d47, 47), MapSectionResult::kRead);
    EXPECT_EQ(d47.reservedCount, 0u);
    EXPECT_EQ(d47.TileAt(0, 0).featurePiece, 4);
    // Read as version 48, the flavor count is taken for the reserved count and the first tile's
    // bytes for the flavor count, so everything after is four bytes out of step.
    EXPECT_NE(Load(old, d47, 48), MapSectionResult::kRead);
}

// The reserved count is bounded by the map, not by the bytes after it: a
// count the bytes that follow could not "hold" reads, and writes back to a
// section that reads again (the program reads what it writes); one past the
// most tiles a map has is refused.
TEST_F(MapSectionTest, TheReservedCountIsBoundedByTheMapNotByTheBytesThatFollow) {
    MapSectionBuilder b(0, 0, 2, 2);
    // Below the limit of 500 * 500 = 250000, yet larger than the whole section in bytes, as the
    // assertion below confirms.
    b.data.reservedCount = 100000;
    const Bytes bytes = Written(b);
    ASSERT_LT(bytes.size(), 100000u);
    MapData d;
    ASSERT_EQ(Load(bytes, d), MapSectionResult::kRead);
    EXPECT_EQ(d.reservedCount, 100000u);
    const Bytes again = Rewritten(d);
    EXPECT_EQ(again, bytes);
    MapData e;
    EXPECT_EQ(Load(again, e), MapSectionResult::kRead);
    b.data.reservedCount = 500u * 500u + 1u;
    EXPECT_EQ(Load(Written(b), d), MapSectionResult::kBadCount);
}

// Before version 48 a stored piece above 36 is raised by 9 on reading: 37 becomes 46 and 40
// becomes 49, while 36 stays. 255 becomes 264, so the field in memory must be wider than the byte
// it came from.
TEST(MapTileRecord, OldFilesNumberedTheLaterPiecesNineLower) {
    const struct {
        int stored, version, read;
    } cases[] = {{40, 47, 49}, {40, 48, 40}, {36, 47, 36}, {37, 34, 46}, {255, 47, 264}};
    for (const auto& k : cases) {
        MapTile t;
        t.featurePiece = k.stored;
        MemoryStream s;
        // Write stores the number as it stands and takes no version. The renumbering belongs to
        // Read alone, so one written record can serve for any version.
        t.Write(s);
        s.Seek(0, 0);
        MapTile r;
        ASSERT_TRUE(r.Read(s, k.version));
        EXPECT_EQ(r.featurePiece, k.read) << k.stored << " in version " << k.version;
    }
}

TEST(MapTileRecord, TheFieldsKeepTheirBitsAndTheTextFollows) {
    MapTile t;
    t.hasText = true;
    t.mirrored = true;
    t.groundType = 63;
    t.featurePiece = 255;
    t.terrainVariant = 7;
    t.treeGroup = 127;
    t.craterSet = 15;
    t.rotation = 3;
    t.zone = 7;
    t.text = "crossroads";
    MemoryStream s;
    t.Write(s);
    // The flags and numbers need 1 + 1 + 6 + 8 + 3 + 7 + 4 + 2 + 3 = 35 bits, which fit in five
    // bytes. A two-byte length and the ten characters follow.
    EXPECT_EQ(s.Size(), 5u + 2 + 10);
    s.Seek(0, 0);
    EXPECT_EQ(s.ReadU8(), 0xFF);
    EXPECT_EQ(s.ReadU8(), 0xFF);
    s.Seek(0, 0);
    MapTile r;
    ASSERT_TRUE(r.Read(s, 52));
    EXPECT_EQ(r.groundType, 63);
    EXPECT_EQ(r.treeGroup, 127);
    EXPECT_EQ(r.craterSet, 15);
    EXPECT_EQ(r.zone, 7);
    EXPECT_EQ(r.text, "crossroads");
    // Read accepts any value that fits its bits, even one with no table row, such as ground type
    // 63. Checking the rows is a separate step, and the section loader answers kUnknownRow for
    // such tiles.
    EXPECT_FALSE(r.NamesKnownRows());
    // A text flag with its text cut off leaves the tile as it was.
    MemoryStream cut;
    t.Write(cut);
    // Origin 2 counts from the end, so 14 of the 17 bytes remain: the length still promises ten
    // characters but seven follow.
    cut.Seek(-3, 2);
    cut.Truncate();
    cut.Seek(0, 0);
    MapTile unchanged;
    EXPECT_FALSE(unchanged.Read(cut, 52));
    // The cut record holds ground type 63 in full, so a 0 here shows that Read assigns nothing to
    // the tile until the text has been read too.
    EXPECT_EQ(unchanged.groundType, 0);
}

TEST(MapTileRecord, TerrainTypesComeFromTheGroundAndItsVariants) {
    MapTile t;  // ground 0 paints the new-cell type
    EXPECT_EQ(t.TerrainType(), 20);
    t.terrainVariant = 1;
    // Variant numbers start at 1 and index the row with one subtracted; variant 0 means the
    // ground's own type.
    EXPECT_EQ(t.TerrainType(), kTerrainTypes[20].variants[0]);
    t.terrainVariant = 3;  // an empty variant slot is type 0
    // An empty slot does not fall back to the ground's own type 20.
    EXPECT_EQ(t.TerrainType(), 0);
    EXPECT_TRUE(t.HasTerrainVariants());
    t.groundType = 7;  // pavement: its first variant is itself
    t.terrainVariant = 0;
    EXPECT_EQ(t.TerrainType(), 30);
    EXPECT_FALSE(t.HasTerrainVariants());
}

TEST_F(MapSectionTest, StructuresReadAsConstructionClassTwoAndPlaceByOctant) {
    EditorStructure s(30, 40, 0, 4, false, 1);
    s.constructionClass = 7;
    MemoryStream m;
    s.Write(m);
    // The 15 fixed bytes end with the four-byte storey count at offset 11; the single storey adds
    // 8.
    EXPECT_EQ(m.Size(), 15u + 8);
    m.Seek(0, 0);
    EXPECT_EQ(m.ReadU8(), 7);
    m.Seek(0, 0);
    EditorStructure r;
    ASSERT_TRUE(r.Read(m));
    // Write keeps the 7 but Read replaces it with 2, so a structure of another class does not
    // survive a round trip unchanged.
    EXPECT_EQ(r.constructionClass, 2);

    const struct {
        int type, rotation, octant;
    } cases[] = {{4, 0, 2}, {4, 1, 4}, {4, 3, 0}, {10, 0, 1}, {10, 2, 5}, {13, 3, 7}};
    // Each quarter turn adds two octants, modulo 8. Type 4 starts at octant 2, so three turns give
    // 2 + 6 = 8, which is 0. The diagonal types 10 and 13 start at octant 1 and stay odd: 1 + 2 *
    // 3 = 7.
    for (const auto& k : cases) {
        EditorStructure e(30, 40, k.rotation, k.type, true, 2);
        // The first two arguments are the window's origin in half-tile units and are subtracted:
        // 30 - 20 = 10 and 40 - 10 = 30. The third becomes the id.
        const MapStructure p = e.ToMapStructure(20, 10, 5);
        EXPECT_EQ(p.orientation, k.octant) << k.type << " turned " << k.rotation;
        EXPECT_EQ(p.x, 10);
        EXPECT_EQ(p.y, 30);
        EXPECT_EQ(p.id, 5);
        EXPECT_EQ(p.startsAsRubble, 1);
        EXPECT_EQ(p.entry, 1);
        EXPECT_EQ(p.constructionClass, 2);
        EXPECT_EQ(p.storeys.size(), 2u);
    }
}

TEST_F(MapSectionTest, TheBoxTakesItsValuesAsSideLengths) {
    EditorStructure straight(10, 20, 0, 4, false, 1);  // 4 x 2 units
    // One structure unit is 4 world units, so (10, 20) puts the low corner at (40, 80). Sides of
    // 16 and 8 then put the centre at (40 + 8, 80 + 4).
    const Vector3 c = straight.box.Centre();
    EXPECT_NEAR(c.x, 48.0f, 1e-4f);
    EXPECT_NEAR(c.y, 84.0f, 1e-4f);
    EXPECT_FLOAT_EQ(straight.box.sides[0], 16.0f);
    EXPECT_FLOAT_EQ(straight.box.sides[1], 8.0f);
    EXPECT_FLOAT_EQ(straight.box.sides[2], 1.0f);
    float xs[4], ys[4];
    straight.FootprintCorners(xs, ys);
    // Corner 0 is the anchor and corner 2 the one diagonally opposite: 40 + 16 and 80 + 8.
    EXPECT_NEAR(xs[0], 40.0f, 1e-4f);
    EXPECT_NEAR(ys[0], 80.0f, 1e-4f);
    EXPECT_NEAR(xs[2], 56.0f, 1e-4f);
    EXPECT_NEAR(ys[2], 88.0f, 1e-4f);
    EditorStructure diagonal(10, 20, 0, 10, false, 1);  // 2 x 2 units turned 45 degrees
    EXPECT_NEAR(diagonal.box.sides[0], 8.0f * 1.41421356f, 1e-4f);
    // Here the anchor is the west corner, not the low one. A square with sides 8 * sqrt(2) turned
    // 45 degrees reaches 8 from its centre along each axis, so the centre lies 8 east of (40, 80)
    // at the same y.
    EXPECT_NEAR(diagonal.box.Centre().x, 40.0f + 8.0f, 1e-4f);
    EXPECT_NEAR(diagonal.box.Centre().y, 80.0f, 1e-4f);
}

TEST_F(MapSectionTest, DefaultWallsFollowTheStoredTypeAndTurnWithTheStructure) {
    // Type 4 is 4 x 2 (wide); turned once the turned type 5 (2 x 4: narrow
    // and deep) is stored.
    SeedRandom(7);
    // Predicts the constructor's choice by making the same draw from the same seed. The seed is
    // then set again, because this draw has used up the first number. An extra draw in the
    // constructor before its wall choice would break the match.
    const std::int32_t choice = static_cast<std::int32_t>(RandomUniform() * 2.0f);
    SeedRandom(7);
    EditorStructure narrow(0, 0, 1, 4, false, 2);
    EXPECT_EQ(narrow.buildingType, 5);
    EXPECT_EQ(narrow.facadeStyle, -1);
    EXPECT_EQ(narrow.variant, -1);
    // Made for sides 0..3 and stored at side + 1.
    const int narrowGround[4] = {18, 5, 18, choice == 0 ? 13 : 9};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(narrow.storeys[0].sides[s].layout, narrowGround[s]) << s;
        EXPECT_EQ(narrow.storeys[1].sides[s].layout, 18) << s;
        EXPECT_EQ(narrow.storeys[0].sides[s].balcony, 0);
    }
    // The first structure has advanced the generator, so it is seeded again to keep the choice
    // worked out above valid for this one.
    SeedRandom(7);
    EditorStructure wide(0, 0, 1, 5, false, 2);
    // The turn swaps the pair both ways: 4 is stored as 5, and 5 as 4.
    EXPECT_EQ(wide.buildingType, 4);
    const int wideGround[4] = {16, 28, 16, choice == 0 ? 22 : 23};
    const int wideUpper[4] = {16, 29, 16, 27};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(wide.storeys[0].sides[s].layout, wideGround[s]) << s;
        EXPECT_EQ(wide.storeys[1].sides[s].layout, wideUpper[s]) << s;
    }
}

TEST_F(MapSectionTest, DamagedSectionsAreRefusedWholeWithTheirReason) {
    using R = MapSectionResult;
    // Damage comes in at two points: shape alters the builder before writing, for values the
    // writer can store, and patch alters the finished bytes, for counts and cuts it would not
    // produce. Both are plain function pointers, so the lambdas in the table cannot capture
    // anything.
    struct Case {
        const char* what;
        R result;
        void (*shape)(MapSectionBuilder&);
        void (*patch)(Bytes&);
    };
    const auto none = [](Bytes&) {};
    const Case cases[] = {
        {"negative origin", R::kBadWindow, [](MapSectionBuilder& b) { b.data.originX = -1; }, none},
        {"width 0", R::kBadWindow, [](MapSectionBuilder& b) { b.data.width = 0; }, none},
        {"height -2", R::kBadWindow, [](MapSectionBuilder& b) { b.data.height = -2; }, none},
        {"past the east edge", R::kBadWindow, [](MapSectionBuilder& b) { b.data.originX = 499; }, none},
        {"past the north edge", R::kBadWindow, [](MapSectionBuilder& b) { b.data.originY = 600; }, none},
        {"structure count", R::kBadCount, [](MapSectionBuilder&) {}, [](Bytes& x) { PutU32(x, 8, 1000); }},
        {"storey count", R::kBadCount,
         [](MapSectionBuilder& b) { b.Structure(EditorStructure(5, 5, 0, 1, false, 1)); },
         [](Bytes& x) { PutU32(x, 12 + 11, 0x7FFFFFFF); }},
        {"reserved count", R::kBadCount, [](MapSectionBuilder&) {}, [](Bytes& x) { PutU32(x, 12, 0xFFFFFFFF); }},
        {"flavor count", R::kBadCount, [](MapSectionBuilder&) {}, [](Bytes& x) { PutU32(x, 16, 0x10000000); }},
        {"structure east of the window", R::kOutsideWindow,
         [](MapSectionBuilder& b) { b.Structure(EditorStructure(2 * 6 - 1, 4, 0, 1, false, 1)); }, none},
        {"structure south of the window", R::kOutsideWindow,
         [](MapSectionBuilder& b) { b.Structure(EditorStructure(4, 1, 0, 1, false, 1)); }, none},
        {"ground type", R::kUnknownRow, [](MapSectionBuilder& b) { b.Ground(1, 1, 11); }, none},
        {"feature piece", R::kUnknownRow, [](MapSectionBuilder& b) { b.Feature(1, 0, 7, 0); }, none},
        {"tree group", R::kUnknownRow, [](MapSectionBuilder& b) { b.Tile(0, 1).treeGroup = 37; }, none},
        {"crater set", R::kUnknownRow, [](MapSectionBuilder& b) { b.Tile(0, 1).craterSet = 10; }, none},
        {"building type 0", R::kUnknownRow,
         [](MapSectionBuilder& b) {
             // The constructor works out box and walls from the type, so it is given a valid one
             // and the field is spoiled afterwards. The roof and rotation cases below do the same.
             EditorStructure s(5, 5, 0, 1, false, 1);
             s.buildingType = 0;
             b.Structure(s);
         },
         none},
        {"building type 14", R::kUnknownRow,
         [](MapSectionBuilder& b) {
             EditorStructure s(5, 5, 0, 1, false, 1);
             s.buildingType = 14;
             b.Structure(s);
         },
         none},
        {"roof type", R::kUnknownRow,
         [](MapSectionBuilder& b) {
             EditorStructure s(5, 5, 0, 1, false, 1);
             s.roofType = 8;
             b.Structure(s);
         },
         none},
        {"rotation", R::kUnknownRow,
         [](MapSectionBuilder& b) {
             EditorStructure s(5, 5, 0, 1, false, 1);
             s.rotation = -1;
             b.Structure(s);
         },
         none},
        {"flavor kind", R::kUnknownRow, [](MapSectionBuilder& b) { b.Flavor({0, 0, 28, 0, 5, 5}); }, none},
        {"cut short", R::kShort, [](MapSectionBuilder&) {}, [](Bytes& x) { x.pop_back(); }},
        {"cut in the header", R::kShort, [](MapSectionBuilder&) {}, [](Bytes& x) { x.resize(6); }},
    };
    for (const Case& k : cases) {
        // The window covers half-tile units 4 to 11 across and 2 to 9 up. A house two units wide
        // at x = 11 therefore crosses the east edge, and one at y = 1 starts below the south edge.
        MapSectionBuilder b(2, 1, 4, 4);
        k.shape(b);
        Bytes bytes = Written(b);
        k.patch(bytes);
        MapData out;
        // A marker: if it is still 77 after the refusal, the loader has not touched the caller's
        // map, even where the damage comes late in the section.
        out.originX = 77;
        EXPECT_EQ(Load(bytes, out), k.result) << k.what;
        EXPECT_EQ(out.originX, 77) << k.what;
        EXPECT_TRUE(out.tiles.empty()) << k.what;
    }
    // The last structure that fits: a 2 x 2 unit house in the window's
    // north-east corner.
    MapSectionBuilder b(2, 1, 4, 4);
    // It covers units 10 and 11 across and 8 and 9 up, the last two each way; one step further
    // east is the refused case above.
    b.Structure(EditorStructure(2 * 6 - 2, 2 * 5 - 2, 0, 1, false, 1));
    MapData out;
    EXPECT_EQ(Load(Written(b), out), R::kRead);
}

TEST_F(MapSectionTest, OldFilesListTheirControlPointsAndTheWindowIsInterpolated) {
    MemoryStream s;
    s.WriteI16(0);
    s.WriteI16(0);
    s.WriteI16(3);
    s.WriteI16(2);
    s.WriteU32(0);  // structures
    s.WriteU32(0);  // flavors (no reserved count before 48)
    // One record for each stored tile, 3 x 2, not for the even window of 4 x 2.
    for (int i = 0; i < 6; ++i) MapTile().Write(s);
    s.WriteU16(1);
    s.WriteBits(1, 12);
    s.WriteBits(1, 12);
    // The two 12-bit coordinates fill three bytes; the flush ends the bit run so that the
    // elevation starts on a byte of its own.
    s.FlushBits();
    s.WriteI16(700);
    for (int i = 0; i < 12; ++i) s.WriteFloat(0.0f);
    MapData d;
    ASSERT_EQ(Load(BytesOf(s), d, 34), MapSectionResult::kRead);
    EXPECT_TRUE(d.elevations->IsControlPoint(1, 1));
    // The even window (4 x 2) is computed afresh from the point.
    EXPECT_EQ(d.elevations->At(0, 0)->elevation, 700);
    // Column 3 is the one added to make the width even. Here it is interpolated with the rest,
    // whereas a current section leaves its added column at 200. Column 4 lies outside the even
    // window and keeps the default.
    EXPECT_EQ(d.elevations->At(3, 1)->elevation, 700);
    EXPECT_EQ(d.elevations->At(4, 1)->elevation, 200);
}

}  // namespace
