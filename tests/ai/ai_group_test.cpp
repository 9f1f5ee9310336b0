// A computer group's record in saved battles: written, read against the
// battle's map and resolved against its units to the same bytes, the older
// form without the analysis stamp, and damaged records refused whole.
#include "ai/AiGroup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/MemoryStream.h"
#include "support/BattleTest.h"
#include "unit/Team.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives each test a battle with a small map, whose locations a group can name as destinations, and
// three teams to serve as its units.
struct AiGroupRecordTest : BattleTest {
    std::vector<std::unique_ptr<Team>> teams;

    void SetUp() override {
        // The base class goes first, since the map is attached to the battle it sets up. The tile
        // locations are built before they are finished.
        BattleTest::SetUp();
        auto* map = new BattleMap(2, 2, nullptr);
        map->AttachToBattle(false);
        map->BuildTileLocations({});
        map->FinishLocations({}, false);
        for (int i = 0; i < 3; ++i) teams.push_back(std::make_unique<Team>());
    }
    void TearDown() override {
        // The teams go before the battle's own tear-down, the reverse of the order in SetUp.
        teams.clear();
        BattleTest::TearDown();
    }
    // Groups keep pointers into this vector, so a test must not change its size while a group is
    // in use.
    std::vector<MapLocation>& Locations() { return battle->map->locationGrid.locations; }

    // A placed group of side 1 with every stamp, an order and three units,
    // the first and last on their way to locations.
    std::unique_ptr<AiGroup> FullGroup() {
        // The stamps all differ, so a stamp read into the wrong field would change the bytes
        // written back.
        auto group = std::make_unique<AiGroup>(1, 3);
        group->planExhausted = true;
        group->reevaluateStamp = 1;
        group->advanceStamp = 15001;
        group->ordersStamp = 10002;
        group->ambushStamp = 4003;
        group->analysisStamp = 3004;
        group->currentOrder.area = {{2, 3}, {4, 5}};
        group->currentOrder.posture = 3;
        group->currentOrder.dismount = true;
        group->units = {{teams[0].get(), &Locations().back()},
                        {teams[1].get(), nullptr},
                        {teams[2].get(), &Locations().front()}};
        return group;
    }
    static Bytes Written(const AiGroup& group) {
        MemoryStream s;
        group.Write(s);
        return Bytes(s.Data(), s.Data() + s.Size());
    }
    // Reads from an exact-size copy so that a read past the end shows.
    std::unique_ptr<AiGroup> Read(const Bytes& bytes, std::int32_t version = 52) {
        // The stream is rewound after it is filled, because reading has to start at byte 0. An
        // empty record skips the write, as the data pointer of an empty vector may be null.
        MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
        if (!bytes.empty()) s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        s.Seek(0, 0);
        return AiGroup::Read(s, version, battle->map);
    }
};

TEST_F(AiGroupRecordTest, AGroupReadAndResolvedWritesTheSameBytes) {
    // With a single location front and back would be the same, and mixed-up destinations would go
    // unnoticed.
    ASSERT_GE(Locations().size(), 2u);
    const Bytes stored = Written(*FullGroup());
    std::unique_ptr<AiGroup> read = Read(stored);
    ASSERT_NE(read, nullptr);
    // The entries are compared with the teams only after this call, which ties the ids that were
    // read to living units.
    read->ResolveIds();
    EXPECT_EQ(Written(*read), stored);
    EXPECT_TRUE(read->planExhausted);
    EXPECT_EQ(read->side, 1);
    EXPECT_EQ(read->group, 3);
    ASSERT_EQ(read->units.size(), 3u);
    EXPECT_EQ(read->units[0].unit, teams[0].get());
    EXPECT_EQ(read->units[0].destination, &Locations().back());
    EXPECT_EQ(read->units[1].destination, nullptr);
    EXPECT_EQ(read->currentOrder.area.size(), 2u);
}

TEST_F(AiGroupRecordTest, AnEntryWhoseUnitIsGoneIsDropped) {
    const Bytes stored = Written(*FullGroup());
    // The team is destroyed after the record was written, so the middle entry names a unit that no
    // longer exists. The others keep their order, which moves the third team to index 1.
    teams[1].reset();
    std::unique_ptr<AiGroup> read = Read(stored);
    ASSERT_NE(read, nullptr);
    read->ResolveIds();
    ASSERT_EQ(read->units.size(), 2u);
    EXPECT_EQ(read->units[0].unit, teams[0].get());
    EXPECT_EQ(read->units[1].unit, teams[2].get());
    EXPECT_EQ(read->units[1].destination, &Locations().front());
}

TEST_F(AiGroupRecordTest, FilesBeforeVersion20HaveNoAnalysisStamp) {
    Bytes stored = Written(*FullGroup());
    // The analysis stamp is the last four bytes of a record, so cutting them off gives the older
    // form. Read as version 20, the same bytes are four too short and are refused.
    stored.resize(stored.size() - 4);
    std::unique_ptr<AiGroup> read = Read(stored, 19);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->analysisStamp, 0);
    EXPECT_EQ(read->ordersStamp, 10002);
    EXPECT_EQ(Read(stored, 20), nullptr);
}

TEST_F(AiGroupRecordTest, DamagedRecordsAreRefusedWhole) {
    const Bytes good = Written(*FullGroup());
    // The entries follow the flag, side, group, four stamps and the order.
    const std::size_t entriesAt = good.size() - 4 - 3 * 8 - 4;
    // Copies bytes instead of writing through an integer pointer, since offsets such as 40 are
    // positions in a byte vector that holds no integer objects.
    auto put32 = [](Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(&b[at], &v, 4); };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    // The order starts at byte 21: one flag byte, two bytes each for side and group, and four
    // stamps of four. Its area count lies 19 bytes further on. entriesAt is the entry count, so
    // the first unit id is at +4 and its location at +8. A count of 1 << 28 times 8 bytes is 2^31,
    // just past a signed 32-bit size, and the location case uses the first index beyond the end.
    const Case cases[] = {
        {"side 2", [](Bytes& b) { b[1] = 2; }},
        {"negative side", [](Bytes& b) { b[1] = 0xFF; b[2] = 0xFF; }},
        {"entry count past the bytes", [&](Bytes& b) { put32(b, entriesAt, 1 << 28); }},
        {"a location the map does not hold",
         [&](Bytes& b) { put32(b, entriesAt + 8, static_cast<std::int32_t>(Locations().size())); }},
        {"an order area past the bytes", [&](Bytes& b) { put32(b, 21 + 19, 1 << 28); }},
        {"an order posture past its table", [](Bytes& b) { b[21 + 5] = 9; }},
        {"an order speed below its table", [](Bytes& b) { b[21 + 1] = 0xFF; b[21 + 2] = 0xFF; }},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so a refusal comes from that one change.
        Bytes bad = good;
        c.spoil(bad);
        EXPECT_EQ(Read(bad), nullptr) << c.what;
    }
    // Tries each shorter length from 0 to one byte below the full record; none may give a partly
    // read group.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_EQ(Read(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n))), nullptr) << n;
    }
    // A location index of -1 is no destination, not a refusal.
    Bytes none = good;
    // The first entry was written with the last location as its destination, so a null after
    // reading comes from the -1.
    put32(none, entriesAt + 8, -1);
    std::unique_ptr<AiGroup> read = Read(none);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->units[0].destination, nullptr);
}

}  // namespace
