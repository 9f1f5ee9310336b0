// The pieces of the map build that need no GL: the ground-cover sets'
// running sums, the zone cell sets of the saved layers, and the set-up
// zones a starting battle prepares.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "map/BattleMap.h"
#include "map/GroundCover.h"
#include "map/GroundCoverSetFlags.h"
#include "map/IntPairSet.h"
#include "platform/MemoryStream.h"

namespace {

// Tables and sets are driven through their build steps and compared with small hand-worked
// results. The ground-cover sums are global state, so their test resets them before and after
// itself and prepares them in between. The cell sets go through a MemoryStream and must be rewound
// before each read. The zone cases run through PreparedZones, which builds a map, prepares it and
// hands the zones back as a plain table.
TEST(GroundCoverSets, RunningSumsAreMadeOnceAndPickTheKinds) {
    ResetGroundCoverSets();
    EXPECT_FLOAT_EQ(GroundCoverTotal(1), 0.0f);
    PrepareGroundCoverSets();
    PrepareGroundCoverSets();  // a second attach must not sum the sums again
    EXPECT_NEAR(GroundCoverTotal(1), 0.509f, 1e-6f);
    EXPECT_NEAR(GroundCoverTotal(10), 0.043f, 1e-6f);
    EXPECT_FLOAT_EQ(GroundCoverTotal(0), 0.0f);
    EXPECT_FLOAT_EQ(GroundCoverTotal(99), 0.0f);
    struct Case {
        std::int32_t set;
        float u;
        std::int32_t kind;
    };
    // u is a position along the set's running sums and picks the kind whose stretch it falls in.
    // In set 1, 0.4999 is still kind 1 while 0.502 is kind 10; u stays below the set's total of
    // 0.509.
    const Case cases[] = {
        {1, 0.0f, 1},    {1, 0.4999f, 1}, {1, 0.502f, 10}, {1, 0.5055f, 7}, {1, 0.507f, 8},
        {10, 0.02f, 15}, {10, 0.035f, 16}, {9, 0.1f, 14},  {16, 0.05f, 19},
    };
    for (const Case& c : cases) EXPECT_EQ(GroundCoverKindFor(c.set, c.u), c.kind) << c.set << " " << c.u;
    // The flagged sets are the ones the cliff rule knows.
    for (std::int32_t s = 0; s < kGroundCoverSetCount; ++s) {
        EXPECT_EQ(kGroundCoverSets[s].flagged != 0, GroundCoverSetFlagged(s)) << s;
    }
    ResetGroundCoverSets();
}

TEST(IntPairSets, ReadBackAndRefuseCellsOffTheMapOrCountsPastTheBytes) {
    const IntPairSet written{{0, 0}, {3, 1}, {7, 7}};
    MemoryStream s;
    WriteIntPairSet(s, written);
    s.Seek(0, 0);
    // Filled beforehand to show that a successful read replaces the old content instead of adding
    // to it.
    IntPairSet read{{5, 5}};
    ASSERT_TRUE(ReadIntPairSet(s, 8, 8, read));
    EXPECT_EQ(read, written);

    s.Seek(0, 0);
    IntPairSet untouched{{5, 5}};
    EXPECT_FALSE(ReadIntPairSet(s, 7, 8, untouched));  // (7, 7) is off a 7-wide map
    EXPECT_EQ(untouched, (IntPairSet{{5, 5}}));

    MemoryStream huge;
    // At 8 bytes a pair this count needs 0x200000000 bytes, which is 0 in 32 bits, so a size check
    // has to hold without wrapping. Only one pair follows.
    huge.WriteU32(0x40000000u);
    huge.WriteI32(1);
    huge.WriteI32(1);
    huge.Seek(0, 0);
    EXPECT_FALSE(ReadIntPairSet(huge, 8, 8, untouched));

    IntPairSet into{{1, 1}};
    MergeIntPairSet(into, written);
    EXPECT_EQ(into.size(), 4u);
}

// Zones as codes -> tiles; the map is prepared and answers code -> tiles.
using ZoneTable = std::map<std::int32_t, IntPairSet>;

ZoneTable PreparedZones(const ZoneTable& zones, bool swapped) {
    BattleMap map(1, 1, nullptr);
    for (const auto& [code, tiles] : zones) {
        map.zones[code].code = code;
        map.zones[code].tiles = tiles;
    }
    map.PrepareSetupZones(swapped);
    ZoneTable out;
    for (const auto& [key, zone] : map.zones) {
        // The helper returns a value, so only a non-fatal check can stand here; ASSERT needs a
        // void function.
        EXPECT_EQ(zone.code, key) << "a zone's key and code stay the same";
        out[key] = zone.tiles;
    }
    return out;
}

TEST(SetupZones, MissingZonesAreMadeAndTheOthersOfASideMergeIntoItsFirst) {
    struct Case {
        const char* what;
        ZoneTable zones;
        bool swapped;
        ZoneTable expected;
    };
    // Expected tables are compared whole, so merged codes such as 2 or 5 must be gone, and a tile
    // found in both 5 and 6 appears once. The last case fixes the order: 2 joins 1 and 6 joins 4
    // first, then 1 and 4 trade tiles. Swapping first would leave (0, 1) in zone 1.
    const Case cases[] = {
        {"no zones at all", {}, false, {{1, {}}, {4, {}}}},
        {"no zone 4", {{1, {{0, 0}}}}, false, {{1, {{0, 0}}}, {4, {}}}},
        {"zones 5 and 6 go into 4",
         {{1, {{0, 0}}}, {5, {{1, 1}}}, {6, {{1, 0}, {1, 1}}}},
         false,
         {{1, {{0, 0}}}, {4, {{1, 0}, {1, 1}}}}},
        {"zones 2 and 3 go into 1, other codes stay",
         {{2, {{0, 1}}}, {3, {{1, 1}}}, {4, {{1, 0}}}, {7, {{0, 0}}}},
         false,
         {{1, {{0, 1}, {1, 1}}}, {4, {{1, 0}}}, {7, {{0, 0}}}}},
        {"swapped after merging",
         {{1, {{0, 0}}}, {2, {{0, 1}}}, {6, {{1, 1}}}},
         true,
         {{1, {{1, 1}}}, {4, {{0, 0}, {0, 1}}}}},
    };
    for (const Case& c : cases) EXPECT_EQ(PreparedZones(c.zones, c.swapped), c.expected) << c.what;
}

}  // namespace
