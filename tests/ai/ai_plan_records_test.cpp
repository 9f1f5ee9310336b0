// The computer's plan records: their stored form laid out field by field,
// the tables an order's posture and speed and a support target's kind choose
// rows of, with their row accessors, which hold a value outside a table to
// its nearest row, and clearing a support plan.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "ai/AiOrder.h"
#include "ai/AiPlanRecords.h"
#include "platform/MemoryStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A little-endian encoder of the stored form, written from its layout.
struct Encoder {
    // Both methods append here and return the encoder, so calls chain in the order of the stored
    // fields.
    Bytes bytes;
    // Puts the lowest byte first: 260 in four bytes becomes 4, 1, 0, 0. Negative values are
    // widened to 64 bits with their sign, so -1 fills any size with 0xFF bytes.
    Encoder& Int(std::int64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    // Stores the count, then x and y of each tile in the order given. It does not sort, so the
    // caller must list tiles in set order.
    Encoder& Area(std::initializer_list<std::pair<std::int32_t, std::int32_t>> tiles) {
        Int(static_cast<std::int64_t>(tiles.size()), 4);
        for (const auto& [x, y] : tiles) Int(x, 4).Int(y, 4);
        return *this;
    }
};

Bytes Written(const ScenarioAiPlans& plans) {
    MemoryStream s;
    WriteAiPlans(s, plans);
    return Bytes(s.Data(), s.Data() + s.Size());
}

// True only if the reader accepts the bytes and uses them all; a reader that stops early fails
// here even when its values look right.
bool ReadBack(const Bytes& bytes, std::int32_t version, ScenarioAiPlans& plans) {
    MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
    s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    s.Seek(0, 0);
    return ReadAiPlans(s, version, plans) && s.Remaining() == 0;
}

// The sum is 14 bytes down to the order count, 31 for the order with its one tile (19 of fields, 4
// of count, 8 of tile), 4 for side 1 and 5 for each of the two support plans.
TEST(AiPlanStoredForm, TheSmallestPlanIsFiftyNineBytesInTheFieldOrder) {
    ScenarioAiPlans plans;
    AiPlanSet set;
    set.weightClass = 3;
    AiOrder order;
    order.tag = -7;
    // 260 does not fit in one byte and -1 is negative, so a coordinate stored too narrow or
    // without its sign would show.
    order.area = {{260, -1}};
    order.speed = 4;
    order.buildingOccupation = 3;
    order.posture = 6;
    order.dismount = true;
    order.earliestAdvance = 90;
    order.endTime = 0x01020304;
    set.plans.push_back(AiPlan{{order}});
    plans.sides[0] = {set};
    plans.support[1].side = 1;
    Encoder e;
    e.Int(1, 4).Int(3, 2).Int(1, 4).Int(1, 4);  // one set of class 3, one plan, one order
    e.Int(1, 1).Int(4, 2).Int(3, 2).Int(6, 2).Int(90, 4).Int(0x01020304, 4).Int(-7, 4).Area({{260, -1}});
    e.Int(0, 4);            // side 1: no sets
    e.Int(0, 1).Int(0, 4);  // support plans: side, no targets
    e.Int(1, 1).Int(0, 4);
    ASSERT_EQ(e.bytes.size(), 59u);
    EXPECT_EQ(Written(plans), e.bytes);
    ScenarioAiPlans read;
    ASSERT_TRUE(ReadBack(e.bytes, 2, read));
    // Stops the test before the index below could reach into an empty vector; the at calls after
    // it throw instead.
    ASSERT_EQ(read.sides[0].size(), 1u);
    const AiOrder& back = read.sides[0][0].plans.at(0).orders.at(0);
    EXPECT_EQ(back.tag, -7);
    EXPECT_EQ(back.speed, 4);
    EXPECT_EQ(back.buildingOccupation, 3);
    EXPECT_EQ(back.posture, 6);
    EXPECT_TRUE(back.dismount);
    EXPECT_EQ(back.earliestAdvance, 90);
    EXPECT_EQ(back.endTime, 0x01020304);
    EXPECT_EQ(back.area, (TileArea{{260, -1}}));
    EXPECT_EQ(read.support[1].side, 1);
}

TEST(AiPlanStoredForm, SupportTargetsAreKindValueAndArea) {
    ScenarioAiPlans plans;
    AiSupportTarget target;
    target.kind = 3;
    target.value = -2;
    // Listed out of order on purpose of the comparison: the expected bytes below begin with tile
    // 0, 5.
    target.area = {{1, 2}, {0, 5}};  // stored in set order: x, then y
    target.weight = 9.0f;            // not stored
    plans.support[0].side = -1;
    plans.support[0].targets = {target};
    Encoder e;
    e.Int(0, 4).Int(0, 4);
    // The side takes one byte and may be negative, the kind takes one and the value four.
    e.Int(-1, 1).Int(1, 4).Int(3, 1).Int(-2, 4).Area({{0, 5}, {1, 2}});
    e.Int(0, 1).Int(0, 4);
    EXPECT_EQ(Written(plans), e.bytes);
    ScenarioAiPlans read;
    ASSERT_TRUE(ReadBack(e.bytes, 2, read));
    EXPECT_EQ(read.support[0].side, -1);
    ASSERT_EQ(read.support[0].targets.size(), 1u);
    EXPECT_EQ(read.support[0].targets[0].kind, 3);
    EXPECT_EQ(read.support[0].targets[0].value, -2);
    EXPECT_EQ(read.support[0].targets[0].area, target.area);
    // The 9 set above must not come back: a target that was read has weight 0.
    EXPECT_EQ(read.support[0].targets[0].weight, 0.0f);
}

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
    // The next test depends on this, as it tells by the id which row an accessor returned.
    for (std::int32_t i = 0; i < kAiSpeedCount; ++i) EXPECT_EQ(kAiSpeeds[i].id, i);
    for (std::int32_t i = 0; i < kAiSupportTargetKindCount; ++i) EXPECT_EQ(kAiSupportTargetKinds[i].id, i);
}

// The three tables end at different rows, 8, 4 and 3, so one value is held to a different row in
// each: 9 gives posture 8, speed 4 and kind 3. The value 2 lies inside all of them and must come
// back unchanged.
TEST(AiPlanTables, ValuesOutsideATableTakeItsNearestRow) {
    const struct {
        std::int32_t value, posture, speed, kind;
    } cases[] = {
        {-1, 0, 0, 0}, {-32768, 0, 0, 0}, {9, 8, 4, 3}, {127, 8, 4, 3}, {2, 2, 2, 2},
    };
    for (const auto& c : cases) {
        // Names the value in a failure message, since the checks below do not stop the loop.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(AiPostureRow(c.value).id, c.posture);
        EXPECT_EQ(AiSpeedRow(c.value).id, c.speed);
        EXPECT_EQ(AiSupportTargetKindRow(c.value).id, c.kind);
    }
}

TEST(AiSupportPlanClear, EmptiesTheTargetsAndKeepsTheSide) {
    AiSupportPlan plan;
    // Side 1 differs from the 0 that a fresh plan stores, so a clear that reset the whole plan
    // would fail.
    plan.side = 1;
    plan.targets.resize(3);
    ClearAiSupportPlan(plan);
    EXPECT_TRUE(plan.targets.empty());
    EXPECT_EQ(plan.side, 1);
}

}  // namespace
