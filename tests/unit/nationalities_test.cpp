// The nation table as identities read it: whether a nation's branch splits
// its squads, the speech variant of its soldiers, and the empty record for
// a nation or branch outside the tables.
#include "unit/Nationalities.h"

#include <gtest/gtest.h>

namespace {

class NationalitiesTest : public ::testing::Test {
protected:
    void TearDown() override { ResetNations(); }
};

TEST_F(NationalitiesTest, SquadsSplitWhereTheServiceRecordSaysSo) {
    kNations[4].services[2].squadsSplit = 1;
    kNations[1].services[1].squadsSplit = 0;
    const struct {
        std::int32_t nation, branch;
        bool splits;
    } cases[] = {
        {4, 2, true}, {1, 1, false}, {4, 1, kNations[4].services[1].squadsSplit != 0},
        {-1, 1, false}, {5, 1, false}, {63, 1, false}, {1, 16, false}, {1, -1, false},
    };
    for (const auto& c : cases) {
        UnitIdentity identity;
        identity.nation = c.nation;
        identity.serviceBranch = c.branch;
        EXPECT_EQ(identity.CanSplitSquads(), c.splits) << c.nation << "/" << c.branch;
    }
}

TEST_F(NationalitiesTest, AnOutsideNationOrBranchHasTheEmptyRecord) {
    kNations[0].services[0].fitnessProfile = 2;  // even the empty branch's record is the row's
    EXPECT_EQ(NationServiceRecord(0, 0).fitnessProfile, 2);
    for (const auto& [nation, branch] : {std::pair{-1, 1}, std::pair{5, 1}, std::pair{0, 16}, std::pair{0, -1}}) {
        const ServiceRecord& record = NationServiceRecord(nation, branch);
        EXPECT_EQ(record.availability, 0);
        EXPECT_EQ(record.fitnessProfile, 0);
        EXPECT_EQ(record.squadsSplit, 0);
    }
}

TEST_F(NationalitiesTest, SoldiersSpeakInTheirNationalitysVariant) {
    kNations[2].nationality = 4;
    EXPECT_EQ(NationSpeechVariant(2), 4);
    EXPECT_EQ(NationSpeechVariant(-1), 0);
    EXPECT_EQ(NationSpeechVariant(kNationalityCount), 0);
}

}  // namespace
