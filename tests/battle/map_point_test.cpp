// The path point record and its building.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/MapPoint.h"
#include "platform/MemoryStream.h"
#include "support/BattleTest.h"
#include "support/RecordBytes.h"

namespace {

using MapPointTest = BattleTest;

// The record is 14 bytes: three floats fill bytes 0 to 11 and the building index follows as a
// little-endian 16-bit value, so 7 appears as 7, 0.
TEST_F(MapPointTest, RoundTripsWithItsBuildingIndex) {
    MapPoint point;
    point.point = {10.0f, 20.0f, 3.5f};
    point.exactHeight = true;
    point.buildingIndex = 7;
    const std::vector<std::uint8_t> bytes = WrittenBytes(point);
    ASSERT_EQ(bytes.size(), 14u);
    EXPECT_EQ(bytes[12], 7);
    EXPECT_EQ(bytes[13], 0);

    MemoryStream in(16);
    FillExactly(in, bytes);
    MapPoint read;
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(WrittenBytes(read), bytes);
    // The exact-height flag was set before writing but has no place in the record, so a point that
    // was read starts without it.
    EXPECT_FALSE(read.exactHeight);
    // No battle building has index 7: no building, and the index is kept.
    read.ResolveBuilding();
    EXPECT_EQ(read.building, nullptr);
    EXPECT_EQ(WrittenBytes(read), bytes);
    // Outdoors, without a map, the ground is at 0; an exact height stays.
    EXPECT_FLOAT_EQ(read.GroundHeight().z, 0.0f);
    read.exactHeight = true;
    EXPECT_FLOAT_EQ(read.GroundHeight().z, 3.5f);
}

TEST_F(MapPointTest, CutOrNotANumberIsRefusedWithNothingChanged) {
    MapPoint point;
    point.point = {1.0f, 2.0f, 3.0f};
    std::vector<std::uint8_t> bytes = WrittenBytes(point);
    // Cuts run from 0 to 13 bytes, so even a record lacking only the last byte of its index must
    // leave the old index 4 alone.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        MemoryStream in(16);
        FillExactly(in, Prefix(bytes, cut));
        MapPoint target;
        target.buildingIndex = 4;
        EXPECT_FALSE(target.Read(in)) << cut;
        EXPECT_EQ(target.buildingIndex, 4);
    }
    // Bytes 4 to 7 hold the second float, 2.0. With these two bytes it becomes 0x7fc00000, a quiet
    // NaN, in a record of full length, so only the value can cause the refusal.
    bytes[7] = 0x7f;
    bytes[6] = 0xc0;
    MemoryStream in(16);
    FillExactly(in, bytes);
    MapPoint target;
    EXPECT_FALSE(target.Read(in));
}

}  // namespace
