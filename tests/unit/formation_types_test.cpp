// Start-up reconciliation of the nationalities' service branches with the
// formation types that name them.
#include <gtest/gtest.h>

#include "unit/FormationTypes.h"
#include "unit/Nationalities.h"

namespace {

class BranchAvailability : public ::testing::Test {
protected:
    void SetUp() override {
        ResetNations();
        ResetFormationTypes();
    }
    void TearDown() override {
        ResetNations();
        ResetFormationTypes();
    }
    static void Type(int row, int nationality, int b0, int b1, int b2, int first, int second) {
        kFormationTypes[row] = FormationType{nationality, {b0, b1, b2}, static_cast<std::uint8_t>(first),
                                             static_cast<std::uint8_t>(second)};
    }
    static std::int32_t& Availability(int nationality, int branch) {
        return kNations[nationality].services[branch].availability;
    }
};

TEST_F(BranchAvailability, ResultsByTheFlagsOfTheTypesThatNameTheBranch) {
    Availability(1, 3) = 5;  // a type with its first flag: kept
    Availability(1, 4) = 5;  // only a type with its second flag: 1
    Availability(1, 5) = 5;  // only types without flags: 0
    Availability(1, 6) = 5;  // named only by another nationality's type: 0
    Availability(1, 7) = 0;  // unavailable stays so, even with a flagged type
    Availability(1, 8) = 5;  // second flag met first, then a first flag: kept
    Type(1, 1, 3, 0, 0, 1, 0);
    Type(2, 1, 0, 4, 0, 0, 1);
    Type(3, 1, 0, 0, 5, 0, 0);
    Type(4, 2, 6, 0, 0, 1, 1);
    Type(5, 1, 7, 0, 0, 1, 0);
    Type(6, 1, 8, 0, 0, 0, 1);
    Type(320, 1, 0, 0, 8, 1, 0);  // the last row counts
    ReconcileBranchAvailability();
    EXPECT_EQ(Availability(1, 3), 5);
    EXPECT_EQ(Availability(1, 4), 1);
    EXPECT_EQ(Availability(1, 5), 0);
    EXPECT_EQ(Availability(1, 6), 0);
    EXPECT_EQ(Availability(1, 7), 0);
    EXPECT_EQ(Availability(1, 8), 5);
}

TEST_F(BranchAvailability, RowZeroIsNotAFormationType) {
    Availability(0, 1) = 4;
    Type(0, 0, 1, 0, 0, 1, 0);
    ReconcileBranchAvailability();
    EXPECT_EQ(Availability(0, 1), 0);
}

}  // namespace
