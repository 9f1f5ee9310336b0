// Map labels: made from the tiles' texts at the tile centre above the
// ground, and their record in a saved battle's map layers.
#include "combat/MapLabel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "map/BattleMap.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace {

// The random generator and the terrain's detail factor are shared by the whole process, so they
// are put back after each test to keep one test from changing the next.
class MapLabelTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
};

TEST_F(MapLabelTest, ALabelStandsAtItsTileCentreFourMetresUp) {
    HeightGrid g;
    // A 2 x 1 map takes 2 x 16 + 1 by 16 + 1 height points, the extra one closing the far edge.
    g.Allocate(33, 17, false);
    for (std::int32_t y = 0; y < 17; ++y) {
        // The ground rises only with x, by 0.5 m per metre, so the height at the tile's centre, x
        // = 12, is 6 m.
        for (std::int32_t x = 0; x < 33; ++x) g.Set(x, y, 0.5f * static_cast<float>(x));
    }
    BattleMap map(2, 1, &g);
    std::vector<MapTile> tiles(8);
    // The tiles must know their coordinates before labels are placed. With four tiles to a row,
    // index 5 is tile (1, 1), whose centre is 8 + 4 = 12 m along both axes.
    map.AssignTileCoordinates(tiles);
    tiles[5].text = "Hill 112";
    tiles[5].hasText = true;
    map.PlaceMapLabels(tiles);
    ASSERT_EQ(map.labels.size(), 1u);
    const MapLabel& label = *map.labels[0];
    EXPECT_EQ(label.text, "Hill 112");
    EXPECT_FLOAT_EQ(label.position.x, 12.0f);  // tile (1, 1)
    EXPECT_FLOAT_EQ(label.position.y, 12.0f);
    EXPECT_FLOAT_EQ(label.position.z, 6.0f + 4.0f);
    EXPECT_FLOAT_EQ(label.bounds.radius, MapLabel::kRadius);
}

TEST_F(MapLabelTest, TheRecordReadsBackAndRefusesDamage) {
    MapLabel label({10.5f, -3.0f, 7.25f}, "Crossroads");
    MemoryStream out;
    label.Write(out);
    // Trims the stream to what was written and goes back to its start, so that Size() is the
    // record's length and FromStream reads from the first byte.
    out.CutAndRewind();
    const std::vector<std::uint8_t> bytes(out.Data(), out.Data() + out.Size());
    // Three floats, a two-byte length and the ten letters. The radius is not stored, so reading
    // has to set it again.
    ASSERT_EQ(bytes.size(), 12u + 2u + 10u);
    std::unique_ptr<MapLabel> back(MapLabel::FromStream(out));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text, "Crossroads");
    EXPECT_EQ(back->position.y, -3.0f);
    EXPECT_FLOAT_EQ(back->bounds.radius, MapLabel::kRadius);
    MemoryStream again;
    back->Write(again);
    again.CutAndRewind();
    EXPECT_EQ(std::vector<std::uint8_t>(again.Data(), again.Data() + again.Size()), bytes);
    // Cut inside the point or the text, or a coordinate that is no number.
    for (const std::size_t keep : {std::size_t{5}, std::size_t{13}, bytes.size() - 1}) {
        MemoryStream in;
        in.Write(bytes.data(), static_cast<std::uint32_t>(keep));
        in.Seek(0, 0);
        EXPECT_EQ(MapLabel::FromStream(in), nullptr) << keep;
    }
    std::vector<std::uint8_t> nan = bytes;
    const float q = NAN;
    // Offset 4 is the y coordinate, so a check of x alone would not be enough.
    std::memcpy(nan.data() + 4, &q, 4);
    MemoryStream in;
    in.Write(nan.data(), static_cast<std::uint32_t>(nan.size()));
    in.Seek(0, 0);
    EXPECT_EQ(MapLabel::FromStream(in), nullptr);
}

}  // namespace
