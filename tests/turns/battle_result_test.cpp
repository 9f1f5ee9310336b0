// Scoring a finished battle: entry points, category states, the nine result
// levels, the parameter objectives judged by the side measures, and the
// end-of-battle message with its refusal of hostile records.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "turns/BattleResult.h"
#include "turns/ForceTallies.h"
#include "turns/MissionParameters.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A case holds each side's total and its maximum, then the level expected. R is (t0 + 10) / (t1 +
// 10) with each sum kept at 1 or more, and F is a side's total over its own maximum. So 30 against
// 40 gives 40 / 50 = 0.8, which already belongs to level 3, while 1.25 exactly already belongs to
// level 5. The last row gives 1 / 10, and level 3 because side 1 has no share to lift it further.
TEST(BattleResultLevel, FirstRuleThatHoldsGivesTheLevel) {
    struct Case {
        std::int32_t t0, m0, t1, m1, level;
    } cases[] = {
        {0, 0, 0, 0, 4},      // R = 1: a draw
        {90, 100, 0, 0, 8},   // R = 10, F0 = 0.9
        {0, 0, 90, 100, 0},   // R = 0.1, F1 = 0.9
        {30, 100, 40, 100, 3},  // R = 40 / 50 = 0.8 exactly
        {40, 100, 30, 100, 5},  // R = 1.25 exactly
        {29, 100, 30, 100, 4},  // just above 0.8 and below 1.25
        {0, 0, 60, 100, 1},   // R = 1/7, F1 = 0.6
        {0, 0, 90, 200, 2},   // R = 0.1, F1 = 0.45
        {60, 100, 0, 0, 7},   // R = 7, F0 = 0.6
        {90, 200, 0, 0, 6},   // R = 10, F0 = 0.45
        {90, 1000, 0, 0, 5},  // R = 10, F0 = 0.09
        {-500, 0, 0, 0, 3},   // the +10 and the floor of 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleResultLevel(c.t0, c.m0, c.t1, c.m1), c.level) << c.t0 << " " << c.m0 << " " << c.t1 << " " << c.m1;
    }
}

// State 1 earns half the points, cut to a whole number (25 / 2 = 12), state 2 earns them in full,
// and 0 and 4 earn none. A category without a maximum is state 4; otherwise two thirds and nine
// tenths are the lower bounds of states 1 and 2, both inclusive.
TEST(BattleResultLevel, EntryPointsAndCategoryStates) {
    EXPECT_EQ(ObjectiveEntryPoints(1, 25), 12);
    EXPECT_EQ(ObjectiveEntryPoints(2, 25), 25);
    EXPECT_EQ(ObjectiveEntryPoints(0, 25), 0);
    EXPECT_EQ(ObjectiveEntryPoints(4, 25), 0);
    EXPECT_EQ(CategoryState(5, 0), 4);
    EXPECT_EQ(CategoryState(65, 100), 0);
    EXPECT_EQ(CategoryState(2, 3), 1);  // two thirds exactly
    EXPECT_EQ(CategoryState(89, 100), 1);
    EXPECT_EQ(CategoryState(90, 100), 2);
    // Each row is the two sides' end requests and then the expected code, so the row itself can be
    // passed as the request array. The code names the side that alone asked with 2; nobody asking,
    // both asking, or mere requests of 1 give 2.
    const std::int32_t requests[][3] = {{0, 0, 2}, {2, 0, 0}, {0, 2, 1}, {2, 2, 2}, {1, 1, 2}};
    for (const auto& r : requests) EXPECT_EQ(SurrenderCode(r), r[2]) << r[0] << r[1];
}

// A mission and tallies to score.
struct ResultFixture : ::testing::Test {
    // The level is a global that a computation leaves behind. Without the reset, the damaged
    // payload test, which expects to find 4, would depend on which tests ran before it.
    void TearDown() override {
        ResetBattleResultLevel();
        ResetRandom();
    }
    std::int32_t Compute() { return ComputeBattleResult(tallies, mission, endRequests, results); }

    // The mission has to stay declared above the tallies: members are constructed in declaration
    // order, and the tallies take the mission in their constructor.
    MissionParameters mission;
    ForceTallies tallies{mission};
    std::int32_t endRequests[2] = {0, 0};
    BattleResult results[2];
};

TEST_F(ResultFixture, ObjectivesEarnTheirPointsIntoTheirCategories) {
    // Side 0 spares an area that was lightly hit: half of 25.
    TerrainObjective& spare = mission.terrainObjectives[0][0];
    spare.kind = 1;
    spare.points = 25;
    spare.area.insert({0, 0});
    for (std::int32_t i = 0; i < 10; ++i) tallies.damage.trees.push_back({{2.0f, 2.0f, 0.0f}, 0.1f});
    // A negative objective counts nothing and earns nothing.
    mission.terrainObjectives[0][1].kind = 3;
    mission.terrainObjectives[0][1].points = -40;
    mission.terrainObjectives[0][1].area.insert({1, 1});
    mission.terrainObjectives[0][1].reached = 1;
    // Side 1's spot objective half seen gives side 0 3 of 7.
    mission.unitObjectives[1][0].kind = 2;
    mission.unitObjectives[1][0].points = 7;
    mission.unitObjectives[1][0].name = "the column";
    // The tag is one more than the objective's index, so tag 1 means unitObjectives[1][0]. One
    // soldier seen at level 2 and one not seen make it half reached: 7 / 2 = 3 after truncation.
    for (const std::int32_t spotted : {2, 0}) {
        TallySoldier soldier;
        soldier.side = 1;
        soldier.objectiveTag = 1;
        soldier.spottedLevel = spotted;
        tallies.soldiers.push_back(soldier);
    }
    // A bonus of 5 for side 1, a negative one for side 0 as stored.
    mission.parameterPoints[1][6] = 5;
    mission.parameterPoints[0][6] = -3;
    Compute();
    const BattleResult& side0 = results[0];
    EXPECT_EQ(side0.terrainEntries[0].state, 1);
    EXPECT_EQ(side0.terrainEntries[0].points, 12);
    EXPECT_EQ(side0.terrainEntries[1].state, 2);
    EXPECT_EQ(side0.terrainEntries[1].points, 0);
    EXPECT_EQ(side0.terrainEntries[2].state, 4);
    EXPECT_EQ(side0.categories[0].points, 12);
    EXPECT_EQ(side0.categories[0].maxPoints, 25);
    // 12 of 25 is 0.48, below two thirds, so the category as a whole is state 0 although its one
    // counted objective is in state 1.
    EXPECT_EQ(side0.categories[0].state, 0);
    // The objective is stored under side 1, whose soldiers it concerns, but is scored in the
    // entries of side 0, the side that does the spotting.
    EXPECT_EQ(side0.unitEntries[0].points, 3);
    EXPECT_EQ(side0.unitEntries[0].name, "the column");
    EXPECT_EQ(side0.categories[1].points, 3);
    EXPECT_EQ(side0.categories[1].maxPoints, 7);
    EXPECT_EQ(side0.parameterEntries[6].state, 4);
    EXPECT_EQ(side0.categories[2].points, -3);
    EXPECT_EQ(side0.categories[2].state, 4);
    // 12 for terrain, 3 for units and the stored -3 make 12. The negative bonus lowers the maximum
    // too, 25 + 7 - 3 = 29, while its own entry and category stay in state 4.
    EXPECT_EQ(side0.totalPoints, 12);
    EXPECT_EQ(side0.totalMax, 29);
    EXPECT_EQ(results[1].parameterEntries[6].state, 2);
    EXPECT_EQ(results[1].totalPoints, 5);
    EXPECT_EQ(results[1].categories[2].state, 2);
    // R = 22 / 15: above 1.25, and F0 = 12 / 29 reaches 0.3 but R not 1.75.
    EXPECT_EQ(gBattleResultLevel, 5);
    EXPECT_EQ(results[1].tally.counts[CasualtyTally::kOtherSoldiers], 2);
}

// Side 0 lost 3 of 20 soldiers: a losses measure of 15.
TEST_F(ResultFixture, LossesMeasureIsJudgedAgainstBothSidesThresholds) {
    for (std::int32_t i = 0; i < 20; ++i) {
        TallySoldier soldier;
        soldier.casualty = i < 3;
        tallies.soldiers.push_back(soldier);
    }
    // With a measure of 15, side 0's own objective holds under a threshold of 20 but not at 15, so
    // equality fails there. Side 1's objective on the same losses is reached at 15 and missed at
    // 20, so equality is enough for it.
    struct Case {
        std::int32_t ownThreshold, otherThreshold;
        std::int32_t ownState, otherState;
    } cases[] = {{20, 15, 2, 2}, {15, 20, 0, 0}};
    mission.parameterPoints[0][3] = 10;
    mission.parameterPoints[1][0] = 10;
    for (const Case& c : cases) {
        mission.parameterThresholds[0][3] = c.ownThreshold;
        mission.parameterThresholds[1][0] = c.otherThreshold;
        Compute();
        EXPECT_EQ(results[0].parameterEntries[3].state, c.ownState) << c.ownThreshold;
        EXPECT_EQ(results[1].parameterEntries[0].state, c.otherState) << c.otherThreshold;
        // The same results are filled again on the second pass. A maximum of 10 both times shows
        // that a computation starts afresh instead of adding to what it finds, which would give
        // 20.
        EXPECT_EQ(results[0].categories[2].maxPoints, 10);
        EXPECT_EQ(results[0].categories[2].points, c.ownState == 2 ? 10 : 0);
        EXPECT_EQ(results[1].categories[2].maxPoints, 10);
    }
    // An objective without points is not counted.
    EXPECT_EQ(results[0].parameterEntries[4].state, 4);
}

TEST_F(ResultFixture, ConditionAndAmmunitionObjectivesAreReachedFromAbove) {
    TallySoldier soldier;
    soldier.hasUnit = true;
    soldier.initialAmmo = 10;
    soldier.ammo = 5;
    tallies.soldiers.push_back(soldier);  // condition 100, ammunition 50
    mission.parameterPoints[0][4] = 4;
    mission.parameterThresholds[0][4] = 100;
    mission.parameterPoints[0][5] = 4;
    mission.parameterThresholds[0][5] = 51;
    mission.parameterPoints[1][2] = 6;
    mission.parameterThresholds[1][2] = 51;
    // A measure equal to its threshold counts as reached, as condition 100 against 100 does.
    // Ammunition of 50 misses side 0's 51, and the same shortfall reaches side 1's objective,
    // which wants it under 51.
    Compute();
    EXPECT_EQ(results[0].parameterEntries[4].state, 2);
    EXPECT_EQ(results[0].parameterEntries[5].state, 0);
    EXPECT_EQ(results[1].parameterEntries[2].state, 2);
    EXPECT_EQ(results[1].categories[2].points, 6);
}

TEST_F(ResultFixture, SurrenderGivesTheOtherSideEverything) {
    mission.terrainObjectives[1][0].kind = 0;
    mission.terrainObjectives[1][0].points = 50;
    mission.terrainObjectives[1][0].area.insert({3, 3});
    // Request 2 from side 0 alone is the surrender that SurrenderCode answers with 0. The tallies
    // are left empty, so no casualty or damage record feeds the 50 points expected for side 1.
    endRequests[0] = 2;
    EXPECT_EQ(Compute(), 0);
    EXPECT_EQ(results[1].terrainEntries[0].state, 2);
    EXPECT_EQ(results[1].totalPoints, 50);
}

// ---- the end-of-battle message ----

BattleResultMessage SampleMessage() {
    BattleResultMessage message;
    message.level = 7;
    message.endRequests[0] = 1;
    message.endRequests[1] = 2;
    // The values differ by side and by index, so swapped sides or shifted fields show up in the
    // comparison.
    for (std::int32_t s = 0; s < 2; ++s) {
        BattleResult& r = message.results[s];
        // State 3 is skipped, because the reader refuses it; the states used here are 0, 1 and 4.
        for (std::int32_t c = 0; c < 3; ++c) r.categories[c] = {c == 2 ? 4 : c, 10 * c + s, 20 * c + 1};
        r.totalPoints = 30 + s;
        r.totalMax = 63;
        for (std::int32_t i = 0; i < CasualtyTally::kCounters; ++i) r.tally.counts[i] = i + 10 * s;
        // One entry is filled in each list, at a middle, last and first place. The others keep
        // their default state 4 and empty name, which the byte offsets of the hostile cases rely
        // on.
        r.terrainEntries[1] = {2, "hill", 25};
        r.unitEntries[6] = {1, "Objective 7", 3};
        r.parameterEntries[0] = {0, "casualties", 0};
    }
    return message;
}

Bytes Record(const BattleResultMessage& message) {
    MemoryStream s;
    WriteBattleResultRecord(s, message);
    return Bytes(s.Data(), s.Data() + s.Size());
}

// Reads from an exact-size copy, so that a read past the end shows.
bool ReadRecord(const Bytes& bytes, BattleResultMessage& out) {
    MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
    // An empty vector may give a null data pointer, so the write is left out for the cut of zero
    // bytes.
    if (!bytes.empty()) s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    s.Seek(0, 0);
    return ReadBattleResultRecord(s, out);
}

void ExpectSameResult(const BattleResult& a, const BattleResult& b) {
    EXPECT_EQ(a.totalPoints, b.totalPoints);
    EXPECT_EQ(a.totalMax, b.totalMax);
    for (std::int32_t c = 0; c < 3; ++c) {
        EXPECT_EQ(a.categories[c].state, b.categories[c].state);
        EXPECT_EQ(a.categories[c].points, b.categories[c].points);
        EXPECT_EQ(a.categories[c].maxPoints, b.categories[c].maxPoints);
    }
    for (std::int32_t i = 0; i < CasualtyTally::kCounters; ++i) EXPECT_EQ(a.tally.counts[i], b.tally.counts[i]);
    auto same = [](const ResultEntry& x, const ResultEntry& y) {
        EXPECT_EQ(x.state, y.state);
        EXPECT_EQ(x.points, y.points);
        EXPECT_EQ(x.name, y.name);
    };
    for (std::int32_t i = 0; i < 8; ++i) same(a.terrainEntries[i], b.terrainEntries[i]);
    for (std::int32_t i = 0; i < 7; ++i) same(a.unitEntries[i], b.unitEntries[i]);
    for (std::int32_t i = 0; i < 7; ++i) same(a.parameterEntries[i], b.parameterEntries[i]);
}

// Sends through a recording sender; the joiner's side reads the payload.
struct RecordingSender : MessageSender {
    bool SendMessage(int kind, MemoryStream* payload, bool /*immediate*/) override {
        kinds.push_back(kind);
        // The payload belongs to the caller and is read only after the send has returned, so its
        // bytes are copied and the copy rewound.
        last = std::make_unique<MemoryStream>(payload->Size());
        last->Write(payload->Data(), payload->Size());
        last->Seek(0, 0);
        return true;
    }
    std::vector<int> kinds;
    std::unique_ptr<MemoryStream> last;
};

TEST(BattleResultMessage, SentCompressedAndReadBackTheSame) {
    const BattleResultMessage sent = SampleMessage();
    RecordingSender sender;
    ASSERT_TRUE(SendBattleResultMessage(sender, sent));
    ASSERT_EQ(sender.kinds, std::vector<int>{kMsgEndOfBattle});
    BattleResultMessage read;
    ASSERT_TRUE(ReadBattleResultMessage(*sender.last, read));
    EXPECT_EQ(read.level, 7);
    // Reading the message also sets the global level, which reading the bare record in ReadRecord
    // is not asked to show.
    EXPECT_EQ(gBattleResultLevel, 7);
    EXPECT_EQ(read.endRequests[0], 1);
    EXPECT_EQ(read.endRequests[1], 2);
    ExpectSameResult(read.results[0], sent.results[0]);
    ExpectSameResult(read.results[1], sent.results[1]);
    // The global is now 7, and the damaged payload test expects 4.
    ResetBattleResultLevel();
}

TEST(BattleResultMessage, HostileRecordsAreRefusedWhole) {
    const Bytes good = Record(SampleMessage());
    // Offsets: level 0, end requests 1; side 0 from 5: total 5, category
    // states at 9, 18, 27; tally at 36; the first terrain entry at 58.
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    // Every case starts from its own copy of the good record and changes one byte, so a refusal
    // can be put down to that byte.
    auto with = [&](const char* name, std::size_t at, std::uint8_t value) {
        Bytes b = good;
        b[at] = value;
        cases.push_back({name, b});
    };
    // Levels run from 0 to 8, so 9 is the first one past the end; 255 would be -1 if taken as a
    // signed byte.
    with("level 9", 0, 9);
    with("level 255", 0, 255);
    with("category state 3", 18, 3);
    with("entry state 5", 58, 5);
    // The last entry's empty name claims one byte more than there is.
    with("last name past the end", good.size() - 2, 1);
    {
        Bytes b = good;
        b[63] = 0xff;
        b[64] = 0xff;
        cases.push_back({"name of 65535", b});
    }
    // The cuts fall before the level, inside the end requests, inside side 0's tally, half way,
    // and one byte short of the end.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{40}, good.size() / 2, good.size() - 1}) {
        cases.push_back({"cut short", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut))});
    }
    // These pin the layout the cases count on: the default state 4 of the first terrain entry,
    // then its four bytes of points, then the low byte of its name length. If a field is added
    // before them, the test is likely to stop here instead of spoiling some other byte.
    ASSERT_EQ(good[58], 4);
    ASSERT_EQ(good[63], 0);
    for (const Case& c : cases) {
        BattleResultMessage out;
        // The sample holds level 7 and a total of 30, so 2 and 77 survive only if the reader
        // leaves the output alone until the whole record has passed.
        out.level = 2;
        out.results[0].totalPoints = 77;
        EXPECT_FALSE(ReadRecord(c.bytes, out)) << c.name;
        EXPECT_EQ(out.level, 2) << c.name;
        EXPECT_EQ(out.results[0].totalPoints, 77) << c.name;
    }
    // The unchanged record must be accepted, or the refusals above would prove nothing.
    BattleResultMessage out;
    EXPECT_TRUE(ReadRecord(good, out));
}

TEST(BattleResultMessage, DamagedCompressedPayloadIsRefusedAndKeepsTheLevel) {
    const Bytes record = Record(SampleMessage());
    MemoryStream payload(64);
    payload.Write(record.data(), static_cast<std::uint32_t>(record.size()));  // not compressed
    payload.Seek(0, 0);
    BattleResultMessage out;
    EXPECT_FALSE(ReadBattleResultMessage(payload, out));
    // The record carries level 7, so finding 4 shows that the refused payload did not reach the
    // global.
    EXPECT_EQ(gBattleResultLevel, 4);
}

}  // namespace
