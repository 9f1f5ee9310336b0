// The tree groups: four rows per species in species order.
#include "map/TreeGroups.h"

#include <gtest/gtest.h>

namespace {

TEST(TreeGroupsTest, RowsComeInFoursPerSpecies) {
    struct Case {
        std::int32_t id, count, species, terrain, centre;
    };
    const Case cases[] = {
        {1, 1, 0, 13, 0},  {2, 2, 0, 13, 0},  {3, 3, 0, 13, 0},  {4, 1, 0, 13, 1},
        {21, 1, 5, 13, 0}, {24, 1, 5, 13, 1}, {25, 1, 6, 14, 0}, {27, 3, 6, 14, 0},
        {36, 1, 8, 14, 1},
    };
    for (const Case& c : cases) {
        // Ids count from 1 and index the table directly. The species is (id - 1) / 4, so 27 gives
        // 6; its remainder 2 means three trees. Remainder 3 is the single tree with centre set.
        const TreeGroupRow& row = kTreeGroups[c.id];
        EXPECT_EQ(row.id, c.id);
        EXPECT_EQ(row.count, c.count) << c.id;
        EXPECT_EQ(row.species, c.species) << c.id;
        EXPECT_EQ(row.terrainType, c.terrain) << c.id;
        EXPECT_EQ(row.centre, c.centre) << c.id;
    }
    // Row 0 only fills the index, so id 0 is no group.
    EXPECT_EQ(kTreeGroups[0].count, 0);
    EXPECT_FALSE(IsTreeGroup(0));
    EXPECT_TRUE(IsTreeGroup(36));
    EXPECT_FALSE(IsTreeGroup(37));
}

}  // namespace
