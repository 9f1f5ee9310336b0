// The attribute rolls: each draws from the weight row its nation's service
// record names, every value of the row's range can come up in proportion
// to its weight, rows of one value always give it, and the same seed rolls
// the same attributes.
#include "unit/AttributeRolls.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/Random.h"
#include "unit/Nationalities.h"

namespace {

// The tests write into the shared nation table and draw from the shared random generator. The
// generator is reset both before and after a test, the table only after it, so a row set in one
// test never reaches the next.
class AttributeRollsTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kNation = 1;
    static constexpr std::int32_t kBranch = 3;
    void SetUp() override { ResetRandom(); }
    void TearDown() override {
        ResetNations();
        ResetRandom();
    }
    // Returns a reference into the table itself: a row written through it is the one the rolls
    // read for kNation and kBranch.
    static ServiceRecord& Record() { return kNations[kNation].services[kBranch]; }
};

using Roll = std::function<std::int32_t(std::int32_t, std::int32_t)>;

// How often each value came up in n rolls.
std::map<std::int32_t, int> Counts(const Roll& roll, int n, std::int32_t nation, std::int32_t branch) {
    // A value gets an entry only when it first comes up, so one that was never rolled is missing
    // from the map instead of standing at 0.
    std::map<std::int32_t, int> counts;
    for (int i = 0; i < n; ++i) ++counts[roll(nation, branch)];
    return counts;
}

TEST_F(AttributeRollsTest, EachRollFollowsTheWeightsOfTheRowItsRecordNames) {
    struct Case {
        const char* what;
        // The member pointer names the profile field that takes the row, which lets a single loop
        // drive all five rolls.
        std::int32_t ServiceRecord::*profile;
        std::int32_t row;
        Roll roll;
        std::map<std::int32_t, double> shares;  // expected share of each value
    };
    const Case cases[] = {
        {"fitness row 2", &ServiceRecord::fitnessProfile, 2, RollFitness, {{2, 1.0}}},
        {"fitness row 0", &ServiceRecord::fitnessProfile, 0, RollFitness, {{0, 0.65}, {1, 0.30}, {2, 0.05}}},
        {"experience row 0", &ServiceRecord::experienceProfile, 0, RollExperience, {{0, 0.85}, {1, 0.15}}},
        {"experience row 5", &ServiceRecord::experienceProfile, 5, RollExperience, {{4, 0.25}, {5, 0.75}}},
        {"motivation row 3", &ServiceRecord::motivationProfile, 3, RollMotivation,
         {{2, 0.30}, {3, 0.40}, {4, 0.25}, {5, 0.05}}},
        {"leadership row 0 from -2", &ServiceRecord::leadershipProfile, 0, RollLeadership,
         {{-2, 0.20}, {-1, 0.40}, {0, 0.30}, {1, 0.08}, {2, 0.02}}},
        {"supply row 4", &ServiceRecord::supplyProfile, 4, RollSupply, {{4, 1.0}}},
        {"supply row 2", &ServiceRecord::supplyProfile, 2, RollSupply, {{1, 0.10}, {2, 0.80}, {3, 0.10}}},
    };
    // With 6000 rolls a share of 0.40 has a standard deviation of about 0.006, so the tolerance of
    // 0.025 is nearly four of them. Fewer rolls would need a wider tolerance.
    constexpr int kRolls = 6000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetNations();
        Record().*c.profile = c.row;
        const std::map<std::int32_t, int> counts = Counts(c.roll, kRolls, kNation, kBranch);
        for (const auto& [value, count] : counts) {
            ASSERT_EQ(c.shares.count(value), 1u) << "value " << value << " has no weight";
        }
        // Walks the expected values, not the counted ones, so that a value that never came up is
        // compared as a share of 0 and not passed over.
        for (const auto& [value, share] : c.shares) {
            const auto at = counts.find(value);
            const double got = at != counts.end() ? at->second / static_cast<double>(kRolls) : 0.0;
            EXPECT_NEAR(got, share, 0.025) << "value " << value;
        }
    }
}

TEST_F(AttributeRollsTest, TheSameSeedRollsTheSameAttributes) {
    const auto rollAll = [] {
        std::vector<std::int32_t> out;
        for (std::int32_t nation = 0; nation < kNationalityCount; ++nation) {
            for (std::int32_t branch = 0; branch < 16; ++branch) {
                out.push_back(RollExperience(nation, branch));
                out.push_back(RollMotivation(nation, branch));
                out.push_back(RollFitness(nation, branch));
                out.push_back(RollLeadership(nation, branch));
                out.push_back(RollSupply(nation, branch));
            }
        }
        return out;
    };
    SeedRandom(424242);
    const std::vector<std::int32_t> first = rollAll();
    // The state after the rolls is compared as well: equal attributes alone would not show that
    // both runs took the same draws from the generator.
    const std::uint32_t after = RandomState();
    SeedRandom(424242);
    EXPECT_EQ(rollAll(), first);
    EXPECT_EQ(RandomState(), after);
    SeedRandom(424243);
    EXPECT_NE(rollAll(), first) << "another seed rolls otherwise";
}

TEST_F(AttributeRollsTest, ANationOrBranchOutsideTheTablesRollsFromTheFirstRow) {
    for (const auto& [nation, branch] : {std::pair{-1, 1}, std::pair{5, 1}, std::pair{1, 16}, std::pair{1, -1}}) {
        SCOPED_TRACE(nation * 100 + branch);
        const std::map<std::int32_t, int> counts = Counts(RollFitness, 400, nation, branch);
        // The first row of the fitness weights gives 0, 1 and 2 with shares 0.65, 0.30 and 0.05,
        // so 400 rolls should give about 260 zeros against 120 ones.
        EXPECT_GT(counts.at(0), counts.count(1) != 0 ? counts.at(1) : 0);
        EXPECT_LE(counts.size(), 3u);
    }
}

}  // namespace
