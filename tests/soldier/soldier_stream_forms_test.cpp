// The stream forms of a soldier's lists: what each writes, that it reads
// back as it was, and that a count past the bytes left, a cut record or a
// point that is no number is refused with the list left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "battle/MapPoint.h"
#include "platform/MemoryStream.h"
#include "soldier/SoldierGear.h"
#include "soldier/SoldierStreamForms.h"
#include "support/RecordBytes.h"

namespace {

TEST(SoldierStreamFormsTest, ListsRoundTripWithTheirCountWidths) {
    MemoryStream s;
    const std::vector<std::int32_t> values{7, -3, 123456};
    // 200 does not fit a signed byte, so a reader that took the bytes as signed would return -56
    // and fail the comparison.
    const std::vector<std::int32_t> bytes{1, 200, 0};
    // The flag selects the width of the count: false writes two bytes, true writes four. The
    // values themselves take four bytes each either way.
    WriteIntVector(s, false, values);
    WriteIntVector(s, true, values);
    WriteByteVector(s, false, bytes);
    std::vector<MapPoint> path{MapPoint{Vector3(1.0f, 2.0f, 3.0f)}, MapPoint{Vector3(4.0f, 5.0f, 6.0f)}};
    // Only the second point gets a building. The first keeps its default of -1, which must survive
    // the two-byte field and come back negative.
    path[1].buildingIndex = 3;
    WriteMapPointVector(s, path);
    std::deque<ShotMemory> memory(2);
    memory[1] = ShotMemory{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, 0.5f};
    WriteAimMemory(s, memory);
    // Each bracket is a count plus its items. A path point takes 14 bytes, three floats and a
    // two-byte building index; a shot memory takes 28, seven floats. The total is 14 + 16 + 5 + 32
    // + 60 = 127.
    EXPECT_EQ(s.Size(), (2 + 12) + (4 + 12) + (2 + 3) + (4 + 2 * 14) + (4 + 2 * 28));

    // The reads must follow the order of the writes with the same flags, because each list starts
    // where the last one ended. A wrong width would shift everything after it, and the final check
    // for no bytes left would catch a remainder.
    s.Seek(0, 0);
    std::vector<std::int32_t> narrow, wide, readBytes;
    std::vector<MapPoint> readPath;
    std::deque<ShotMemory> readMemory;
    ASSERT_TRUE(ReadIntVector(s, false, narrow));
    ASSERT_TRUE(ReadIntVector(s, true, wide));
    ASSERT_TRUE(ReadByteVector(s, false, readBytes));
    ASSERT_TRUE(ReadMapPointVector(s, readPath));
    ASSERT_TRUE(ReadAimMemory(s, readMemory));
    EXPECT_EQ(narrow, values);
    EXPECT_EQ(wide, values);
    EXPECT_EQ(readBytes, bytes);
    ASSERT_EQ(readPath.size(), 2u);
    EXPECT_EQ(readPath[1].point, Vector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(readPath[1].buildingIndex, 3);
    EXPECT_EQ(readPath[0].buildingIndex, -1);
    EXPECT_EQ(readMemory, memory);
    EXPECT_EQ(s.Remaining(), 0u);
}

TEST(SoldierStreamFormsTest, HostileListsAreRefusedAndLeaveTheListAlone) {
    // The bytes of a NaN go into two cases: the first coordinate of a path point and the last
    // float of a shot memory. Both records are otherwise full length, so the value alone must
    // cause the refusal.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::uint8_t nanBytes[4];
    std::memcpy(nanBytes, &nan, 4);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Returns true when something went wrong: the reader accepted the bytes or, where the case
        // looks at it, the list or gear no longer holds what it held before. The loop therefore
        // expects false.
        bool (*read)(Stream&);
    } cases[] = {
        {"u16 count past the bytes", {0x02, 0x00, 1, 0, 0, 0},
         [](Stream& s) { std::vector<std::int32_t> v{9}; return ReadIntVector(s, false, v) || v != std::vector<std::int32_t>{9}; }},
        {"huge u32 count", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4},
         [](Stream& s) { std::vector<std::int32_t> v{9}; return ReadIntVector(s, true, v) || v.size() != 1; }},
        {"cut count", {0x01},
         [](Stream& s) { std::vector<std::int32_t> v; return ReadByteVector(s, false, v); }},
        {"byte list past the bytes", {0x03, 0x00, 1, 2},
         [](Stream& s) { std::vector<std::int32_t> v; return ReadByteVector(s, false, v); }},
        {"path count past the bytes", {0x01, 0x00, 0x00, 0x00, 0, 0, 0, 0},
         [](Stream& s) { std::vector<MapPoint> v(1); return ReadMapPointVector(s, v) || v.size() != 1; }},
        {"path point that is no number",
         {0x01, 0, 0, 0, nanBytes[0], nanBytes[1], nanBytes[2], nanBytes[3], 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF},
         [](Stream& s) { std::vector<MapPoint> v; return ReadMapPointVector(s, v) || !v.empty(); }},
        {"aim memory past what a soldier keeps",
         [] {
             // All 26 entries of 28 bytes are present, so the record is not cut and the refusal
             // has to come from the limit on the count.
             std::vector<std::uint8_t> b{26, 0, 0, 0};
             b.resize(4 + 26 * 28);
             return b;
         }(),
         [](Stream& s) { std::deque<ShotMemory> v; return ReadAimMemory(s, v); }},
        {"aim memory factor that is no number",
         [&] {
             // The 24 zero bytes fill the six position floats of one entry, which puts the NaN in
             // the seventh, the factor.
             std::vector<std::uint8_t> b{1, 0, 0, 0};
             b.resize(4 + 24);
             b.insert(b.end(), nanBytes, nanBytes + 4);
             return b;
         }(),
         [](Stream& s) { std::deque<ShotMemory> v; return ReadAimMemory(s, v); }},
        {"aim memory cut", {0x01, 0, 0, 0, 0, 0, 0, 0},
         [](Stream& s) { std::deque<ShotMemory> v; return ReadAimMemory(s, v); }},
        {"gear cut before its count", {0xF8},
         [](Stream& s) { SoldierGear g; g.genericGrenades = 4; return g.Read(s) || g.genericGrenades != 4; }},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<MemoryStream> s = ExactStream(c.bytes);
        EXPECT_FALSE(c.read(*s)) << c.name;
    }
}

// Flags fill a byte from the top bit down. {0,1,0,1} gives 0101 0000, or 0x50. In the gear byte
// five flags 11000 are followed by the value in the low three bits, 001, giving 1100 0001, or
// 0xC1; the grenade count follows as a byte of its own.
TEST(SoldierStreamFormsTest, GearBitsSitMostSignificantFirst) {
    MemoryStream s;
    SoldierGearFlags flags;
    flags.flags = {false, true, false, true};
    flags.Write(s);
    SoldierGear gear;
    gear.flags = {true, true, false, false, false};
    gear.value = 1;
    gear.genericGrenades = 4;
    gear.Write(s);
    EXPECT_EQ(ContentOf(s), (std::vector<std::uint8_t>{0x50, 0xC1, 0x04}));
    s.Seek(0, 0);
    SoldierGearFlags readFlags;
    SoldierGear readGear;
    ASSERT_TRUE(readFlags.Read(s));
    ASSERT_TRUE(readGear.Read(s));
    EXPECT_EQ(readFlags, flags);
    EXPECT_EQ(readGear, gear);
}

}  // namespace
