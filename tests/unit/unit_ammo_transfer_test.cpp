// The lots in which rounds pass from one unit to another: 2.5 lb of them at
// a time to the receiver's least-loaded man.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "unit/Team.h"
#include "vehicle/AmmoTypes.h"

namespace {

constexpr std::int32_t kRow = 7;

struct AmmoLotTest : BattleTest {
    Team* team = nullptr;
    // The row's own mass, kept because the tests write into the ammunition table itself, which
    // outlives the fixture.
    float keptMass = 0.0f;

    void SetUp() override {
        BattleTest::SetUp();
        keptMass = AmmoTypesForPreparation()[kRow].projectileMass;
        team = new Team;
        team->SetActive(true);
        auto* soldier = new Soldier;
        soldier->SetActive(true);
        soldier->JoinTeam(team, true);
    }
    void TearDown() override {
        // Put back before the base tear-down, so that later tests read the table's real mass.
        AmmoTypesForPreparation()[kRow].projectileMass = keptMass;
        BattleTest::TearDown();
    }
};

TEST_F(AmmoLotTest, ALotIsTwoAndAHalfPoundsOfRoundsWithinOneAndTheWantedCount) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float kg;
        std::int32_t wanted;
        std::int32_t lot;
    };
    // 2.5 lb is 1.13398 kg. At 0.0118 kg a round that gives 96.1, cut to 96; at 3.2 kg it gives
    // 0.35, raised to 1 so that heavy rounds can still be passed on. A mass of zero, infinity or
    // NaN sets no limit, so the wanted count is the lot. In the last row the quotient is about
    // 1e30, far beyond 32 bits, so the limit must be applied before any conversion to an integer.
    const Case cases[] = {
        {"rifle rounds: 1.13398 / 0.0118", 0.0118f, 500, 96},
        {"fewer wanted than a lot", 0.0118f, 40, 40},
        {"exactly 2.5 lb a round", 1.13398f, 10, 1},
        {"a round heavier than a lot", 3.2f, 10, 1},
        {"a weightless round", 0.0f, 25, 25},
        {"a weight that is not finite", kInf, 25, 25},
        {"a weight that is not a number", kNaN, 25, 25},
        {"a weight too small to count", 1e-30f, 2000000000, 2000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AmmoTypesForPreparation()[kRow].projectileMass = c.kg;
        // Cleared for each row, so the check shows that this call named the receiver.
        Soldier* receiver = nullptr;
        EXPECT_EQ(team->AmmoLotFor(kRow, c.wanted, &receiver), c.lot);
        EXPECT_EQ(receiver, team->members[0]);
    }
}

TEST_F(AmmoLotTest, NobodyTakesALotWhoCannotCarryMore) {
    AmmoTypesForPreparation()[kRow].projectileMass = 0.0118f;
    // The team's only man is a casualty, which leaves nobody to receive and a lot of 0.
    team->members[0]->casualty = true;
    EXPECT_EQ(team->AmmoLotFor(kRow, 100), 0);
    team->members.clear();
    Soldier* receiver = team->members.empty() ? nullptr : team->members[0];
    // An empty team must also give 0, and the receiver passed in stays null.
    EXPECT_EQ(team->AmmoLotFor(kRow, 100, &receiver), 0);
    EXPECT_EQ(receiver, nullptr);
}

}  // namespace
