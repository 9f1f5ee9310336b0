// The reinforcement groups' records: read back as written, arrival times of
// 0 rolled from the editor's choices, hostile lists refused whole.
#include "battle/ReinforcementRecords.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/Battle.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sends reinforcement groups through the writer and the reader over a memory stream and compares
// fields, bytes and rolled times. One helper turns a list into bytes, another puts bytes into a
// fresh stream and reads them back, and a third fills a single entry. A stored arrival of 0 makes
// the reader draw from the shared random generator, so the tests seed it and the fixture's
// destructor resets it.
Bytes Written(const std::vector<ReinforcementEntry>& groups) {
    MemoryStream s;
    WriteReinforcementGroups(s, groups);
    return Bytes(s.Data(), s.Data() + s.Size());
}

bool ReadFrom(const Bytes& bytes, std::vector<ReinforcementEntry>& groups) {
    MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
    // The shortest cut in the refusal test is zero bytes long, and the data pointer of an empty
    // vector may be null.
    if (!bytes.empty()) s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // Writing leaves the position at the end, so the reader has to be taken back to the start.
    s.Seek(0, 0);
    return ReadReinforcementGroups(s, groups);
}

ReinforcementEntry Group(std::int32_t side, std::int32_t group, std::int32_t seconds, const char* name,
                         std::int32_t choice = 0, std::int32_t spread = 0) {
    ReinforcementEntry e;
    e.side = side;
    e.group = group;
    e.arrivalSeconds = seconds;
    e.name = name;
    e.arrivalChoice = choice;
    e.spreadChoice = spread;
    return e;
}

struct ReinforcementRecordsTest : ::testing::Test {
    ~ReinforcementRecordsTest() override { ResetRandom(); }
};

TEST_F(ReinforcementRecordsTest, StoredTimesAreKeptAndTheirListWritesTheSameBytes) {
    const std::vector<ReinforcementEntry> groups = {Group(0, 1, 1260, "Second platoon", 3, 2),
                                                    Group(1, 7, 45, "", 11, 0)};
    const Bytes bytes = Written(groups);
    std::vector<ReinforcementEntry> read;
    ASSERT_TRUE(ReadFrom(bytes, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].arrivalSeconds, 1260);
    EXPECT_EQ(read[0].name, "Second platoon");
    EXPECT_EQ(read[1].group, 7);
    EXPECT_EQ(read[1].arrivalChoice, 11);
    // Comparing bytes also covers stored fields that are not checked one by one above.
    EXPECT_EQ(Written(read), bytes);
}

TEST_F(ReinforcementRecordsTest, ATimeOfZeroIsRolledFromTheChoices) {
    const struct {
        std::int32_t choice, spread, lowest, highest;
    } cases[] = {
        {0, 0, 300, 330},      // 5 minutes, the least spread of 30 s
        {11, 1, 3600, 3900},   // 60 minutes, 5 minutes of spread
        {12, 0, 4500, 4530},   // 75 minutes
        {15, 4, 7200, 8400},   // 120 minutes, 20 of spread
    };
    for (const auto& c : cases) {
        // A single roll could land in the range by luck, so forty seeds are tried. The upper bound
        // is exclusive: choice 0 with spread 0 gives 300 to 329 seconds.
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            SeedRandom(seed);
            std::vector<ReinforcementEntry> read;
            ASSERT_TRUE(ReadFrom(Written({Group(0, 2, 0, "x", c.choice, c.spread)}), read));
            EXPECT_GE(read[0].arrivalSeconds, c.lowest) << c.choice;
            EXPECT_LT(read[0].arrivalSeconds, c.highest) << c.choice;
        }
    }
    // The roll is the reader's: a saved battle stores the rolled time.
    SeedRandom(3);
    std::vector<ReinforcementEntry> first;
    ASSERT_TRUE(ReadFrom(Written({Group(0, 2, 0, "x", 4, 3)}), first));
    std::vector<ReinforcementEntry> again;
    // The first read replaced the 0 with a rolled time, so the second finds a time that is set and
    // does not roll.
    ASSERT_TRUE(ReadFrom(Written(first), again));
    EXPECT_EQ(again[0].arrivalSeconds, first[0].arrivalSeconds);
}

TEST_F(ReinforcementRecordsTest, HostileListsAreRefusedWhole) {
    const Bytes bytes = Written({Group(0, 1, 60, "first"), Group(1, 2, 90, "second")});
    std::vector<ReinforcementEntry> kept = {Group(0, 3, 10, "kept")};
    // Each proper prefix must fail, from no bytes at all to one byte short, including a cut that
    // leaves the whole first group readable.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(ReadFrom(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)), kept)) << n;
    }
    Bytes huge = bytes;
    huge[3] = 0x10;
    EXPECT_FALSE(ReadFrom(huge, kept));
    // The caller's list comes through all the failures unchanged, so the reader may not clear or
    // fill it before the whole input has been accepted.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name, "kept");
}

}  // namespace
