// The peer's side state at the end of a network set-up: every record read
// and checked before any is applied, only the sender's own objects, and
// one bad record refusing the whole message and its phase change.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>

#include "platform/MemoryStream.h"
#include "support/BattleTest.h"
#include "support/RecordDoubles.h"
#include "turns/BattleObjectLists.h"

namespace {

// Stand-in state records for one kind (the minefields' group, the
// eleventh): an i16 id and an i32 value, applied to the table below.
struct Stored {
    std::int32_t side;
    std::int32_t value;
};
std::map<std::int16_t, Stored> gObjects;

std::int32_t RecordSide(Stream& stream) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return -1;
    stream.Seek(-2, 1);
    const auto found = gObjects.find(id);
    return found != gObjects.end() ? found->second.side : -1;
}

bool ReadRecord(Stream& stream, bool apply) {
    std::int16_t id = 0;
    std::int32_t value = 0;
    if (!stream.ReadI16(id) || !stream.ReadI32(value) || gObjects.count(id) == 0) return false;
    if (apply) gObjects[id].value = value;
    return true;
}

constexpr std::int32_t kSender = 1;

struct SideStateTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        gObjects = {{1, {kSender, 0}}, {2, {kSender, 0}}, {3, {0, 0}}};
        UseEmptyRecordDoubles();
        gRecordDoubles.minefields.readState = &ReadRecord;
        gRecordDoubles.minefields.recordSide = &RecordSide;
        gRecordDoubles.minefields.minRecordBytes = 6;
        battle->SetPhaseRow(41);
    }
    void TearDown() override {
        UseProgramRecords();
        BattleTest::TearDown();
    }
    // The compressed state with the records in the minefields' group.
    // count kAsListed writes the number of records.
    static constexpr std::int32_t kAsListed = 1 << 20;
    MemoryStream& State(const std::vector<std::pair<std::int16_t, std::int32_t>>& records,
                        std::int32_t count = kAsListed) {
        MemoryStream state(256);
        for (int group = 0; group < 13; ++group) {
            if (group != 10) {
                state.WriteI16(0);
                continue;
            }
            state.WriteI16(static_cast<std::int16_t>(count != kAsListed ? count : static_cast<std::int32_t>(records.size())));
            for (const auto& [id, value] : records) {
                state.WriteI16(id);
                state.WriteI32(value);
            }
        }
        state.CutAndRewind();
        packed.Seek(0, 0);
        packed.Truncate();
        EXPECT_TRUE(packed.WriteCompressed(state));
        packed.Seek(0, 0);
        return packed;
    }
    MemoryStream packed{256};
};

TEST_F(SideStateTest, TheSendersRecordsAreAppliedAndTheRowJumps) {
    ASSERT_TRUE(battle->OnSideState(&State({{1, 10}, {2, 20}}), kSender));
    EXPECT_EQ(gObjects[1].value, 10);
    EXPECT_EQ(gObjects[2].value, 20);
    EXPECT_EQ(battle->Phase(), 44);
}

TEST_F(SideStateTest, OneBadRecordRefusesTheWholeState) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::int16_t, std::int32_t>> records;
        std::int32_t count;
    };
    const Case cases[] = {
        {"the receiver's own object last", {{1, 10}, {3, 30}}, SideStateTest::kAsListed},
        {"an unknown id", {{2, 20}, {9, 90}}, SideStateTest::kAsListed},
        {"a count beyond the records", {{1, 10}}, 2},
        {"a negative count", {}, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(battle->OnSideState(&State(c.records, c.count), kSender));
        EXPECT_EQ(gObjects[1].value, 0);
        EXPECT_EQ(gObjects[2].value, 0);
        EXPECT_EQ(gObjects[3].value, 0);
        EXPECT_EQ(battle->Phase(), 41);
    }
}

TEST_F(SideStateTest, AStateOutsideTheNetworkSetUpIsRefused) {
    battle->SetPhaseRow(50);
    EXPECT_FALSE(battle->OnSideState(&State({{1, 10}}), kSender));
    EXPECT_EQ(gObjects[1].value, 0);
    EXPECT_EQ(battle->Phase(), 50);
}

}  // namespace
