// The tables an order's posture and speed and a support target's kind
// choose rows of, and their row accessors, which hold a value outside a
// table to its nearest row.
#include <gtest/gtest.h>

#include "ai/AiOrder.h"
#include "ai/AiPlanRecords.h"

namespace {

TEST(AiPlanTables, RowsHoldTheirValues) {
    const AiPosture& ambush = AiPostureRow(3);
    EXPECT_EQ(ambush.id, 3);
    EXPECT_FLOAT_EQ(ambush.ambushRange, 1000.0f);
    EXPECT_EQ(ambush.hide, 0);
    EXPECT_FLOAT_EQ(ambush.fireFactorOnTheWay, 3.9f);
    EXPECT_FLOAT_EQ(ambush.fireFactorInPlace, 3.2f);
    const AiPosture& hide = AiPostureRow(8);
    EXPECT_EQ(hide.hide, 1);
    EXPECT_FLOAT_EQ(hide.ambushRange, 0.0f);

    const AiSpeed& fastest = AiSpeedRow(4);
    EXPECT_EQ(fastest.id, 4);
    EXPECT_FLOAT_EQ(fastest.firstWave, 1.0f);
    EXPECT_FLOAT_EQ(fastest.secondWave, 0.0f);

    const AiSupportTargetKind& kind = AiSupportTargetKindRow(3);
    EXPECT_EQ(kind.id, 3);
    EXPECT_FLOAT_EQ(kind.weightFactor, 0.65f);
    EXPECT_EQ(kind.requestClass, 4);

    // Every row's id is its place in its table.
    for (std::int32_t i = 0; i < kAiPostureCount; ++i) EXPECT_EQ(kAiPostures[i].id, i);
    for (std::int32_t i = 0; i < kAiSpeedCount; ++i) EXPECT_EQ(kAiSpeeds[i].id, i);
    for (std::int32_t i = 0; i < kAiSupportTargetKindCount; ++i) EXPECT_EQ(kAiSupportTargetKinds[i].id, i);
}

TEST(AiPlanTables, ValuesOutsideATableTakeItsNearestRow) {
    const struct {
        std::int32_t value, posture, speed, kind;
    } cases[] = {
        {-1, 0, 0, 0}, {-32768, 0, 0, 0}, {9, 8, 4, 3}, {127, 8, 4, 3}, {2, 2, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AiPostureRow(c.value).id, c.posture);
        EXPECT_EQ(AiSpeedRow(c.value).id, c.speed);
        EXPECT_EQ(AiSupportTargetKindRow(c.value).id, c.kind);
    }
}

TEST(AiSupportPlanClear, EmptiesTheTargetsAndKeepsTheSide) {
    AiSupportPlan plan;
    plan.side = 1;
    plan.targets.resize(3);
    ClearAiSupportPlan(plan);
    EXPECT_TRUE(plan.targets.empty());
    EXPECT_EQ(plan.side, 1);
}

}  // namespace
