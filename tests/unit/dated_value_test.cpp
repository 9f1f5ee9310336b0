// The dated values: the entry in force from its month and year on, the
// keyed entry for its key only, and never in force with a year of 0.
#include "unit/DatedValue.h"

#include <gtest/gtest.h>

#include "unit/FormationTypes.h"

namespace {

TEST(DatedValueTest, TheEntryInForceAtTheDate) {
    const DatedValue fromYearOne{{0, 1, 8}};
    const DatedValue keyed{{3, 2005, 4}, 7, {6, 2008, 9}};
    struct Case {
        const DatedValue* table;
        std::int32_t month, year, key;
        std::int32_t expected;
    };
    const Case cases[] = {
        {&fromYearOne, 0, 1, 0, 8},       {&fromYearOne, 11, 2008, 0, 8}, {&fromYearOne, 5, 0, 0, 0},
        {&fromYearOne, 0, 1, 3, 8},       // a key the table lacks: the first entry
        {&keyed, 2, 2005, 0, 0},          // a month before
        {&keyed, 3, 2005, 0, 4},          {&keyed, 0, 2006, 0, 4},        {&keyed, 11, 2004, 0, 0},
        {&keyed, 5, 2008, 7, 0},          // the keyed entry, before its month
        {&keyed, 6, 2008, 7, 9},          {&keyed, 6, 2008, 6, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DatedValueAt(*c.table, c.month, c.year, c.key), c.expected)
            << c.month << "/" << c.year << " key " << c.key;
    }
    const DatedValue never{{0, 0, 5}, 2, {0, 0, 6}};
    EXPECT_EQ(DatedValueAt(never, 0, 2008, 0), 0);
    EXPECT_EQ(DatedValueAt(never, 0, 2008, 2), 0);
}

TEST(DatedValueTest, TheFirstFormationTypeIsAvailableFromYearOne) {
    EXPECT_EQ(DatedValueAt(kFormationTypes[1].availability, 4, 2008, 0), 8);
    EXPECT_EQ(DatedValueAt(kFormationTypes[1].availability, 4, 0, 0), 0);
}

}  // namespace
