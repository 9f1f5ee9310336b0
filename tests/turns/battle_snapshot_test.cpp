// The start-of-turn snapshot: its groups in their order with i16 counts over
// both lists, the vehicles' change marks cleared as each is written, the
// stream cut only after writing, and reading it back: objects return to
// their state (a deactivated soldier and a spent IED included), the bytes
// written again are the stored ones, and a damaged snapshot is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/TurnTestWorld.h"
#include "turns/BattleObjectLists.h"

namespace {

using namespace turn_test;

// Copies the stream's whole contents, so a saved result stays as it was when the stream is later
// rewritten. An empty stream gives an empty vector, which the "empty" damage case relies on.
std::vector<std::uint8_t> Bytes(MemoryStream& stream) {
    const std::uint8_t* data = stream.Data();
    return std::vector<std::uint8_t>(data, data + stream.Size());
}

// Little-endian pieces of an expected snapshot.
struct ByteWriter {
    std::vector<std::uint8_t> bytes;
    void U8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    // Low byte first: 375 (0x0177) becomes 77 01, and -1 becomes ff ff.
    void I16(std::int32_t v) {
        U8(v & 0xff);
        U8((v >> 8) & 0xff);
    }
    void I32(std::int32_t v) {
        // The cast to unsigned comes before the shift, so a negative value yields its two's
        // complement bytes: -5 is written as fb ff ff ff.
        for (int i = 0; i < 4; ++i) U8((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
    }
    // One record takes 8 bytes: id 2, marker 1, value 4, active flag 1. The damage cases compute
    // their offsets from this layout.
    void Record(std::int32_t id, Marker marker, std::int32_t value, bool active) {
        I16(id);
        U8(marker);
        I32(value);
        U8(active ? 1 : 0);
    }
};

// The raw pointers own nothing here. SetUp takes them from the world, and they must not be used
// once TearDown has reset the world and the battle.
struct BattleSnapshotTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<SnapshotWorld> world;
    StateSoldier *soldier1 = nullptr, *soldier2 = nullptr, *soldier3 = nullptr;
    StateTeam* team = nullptr;
    StateSquad* squad = nullptr;
    StateVehicle *vehicle1 = nullptr, *vehicle2 = nullptr;
    StateMount *mount1 = nullptr, *mount2 = nullptr;
    StateIed* ied = nullptr;

    void SetUp() override {
        ClearIdRegistries();
        // The empty doubles go in first and the state hooks on top. In the other order the hooks
        // would be replaced and the groups would come out empty, as
        // KindsWithoutStateRecordsWriteEmptyGroups shows.
        UseEmptyRecordDoubles();
        InstallStateHooks();
        gWorldCalls.clear();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        // The world is built on the battle, so the battle must exist first, and TearDown resets
        // the two in the opposite order.
        world = std::make_unique<SnapshotWorld>(*battle);
        soldier1 = world->soldiers[0];
        soldier2 = world->soldiers[1];
        soldier3 = world->soldiers[2];
        squad = world->squad;
        team = world->team;
        vehicle1 = world->vehicles[0];
        vehicle2 = world->vehicles[1];
        mount1 = world->mounts[0].get();
        mount2 = world->mounts[1].get();
        ied = world->ied;
    }
    void TearDown() override {
        world.reset();
        battle.reset();
        UseProgramRecords();
        ClearIdRegistries();
        // The battle is gone by now, so the global pointer is cleared rather than left pointing at
        // a destroyed object.
        gBattle = nullptr;
    }

    // The snapshot of the fixture, as the groups are laid out.
    std::vector<std::uint8_t> ExpectedSnapshot() const {
        // Ids come from the live objects, but values and active flags are literals for the
        // untouched fixture, so later changes to an object's value do not alter the result. The
        // total is 98 bytes.
        ByteWriter w;
        w.I32(0);  // no smoke or dust effects
        w.I16(0);  // no buildings
        // The count of 3 includes the inactive third soldier, whose record differs only in its
        // last byte being 0. The second gun is counted the same way.
        w.I16(3);
        w.Record(soldier1->Id(), kSoldier, 11, true);
        w.Record(soldier2->Id(), kSoldier, 12, true);
        w.Record(soldier3->Id(), kSoldier, 13, false);
        w.I16(1);
        w.Record(ied->Id(), kIed, 51, true);
        w.I16(2);
        w.Record(world->guns[0]->Id(), kMount, 41, true);
        w.Record(world->guns[1]->Id(), kMount, 42, false);
        w.I16(1);
        w.Record(squad->Id(), kSquad, 21, true);
        w.I16(1);
        w.Record(team->Id(), kTeam, 22, true);
        w.I16(2);
        w.Record(vehicle1->Id(), kVehicle, 31, true);
        w.Record(vehicle2->Id(), kVehicle, 32, true);
        return w.bytes;
    }
};

TEST_F(BattleSnapshotTest, TheGroupsComeInTheirOrderWithCountsOverBothLists) {
    battle->WriteSnapshot();
    EXPECT_EQ(Bytes(battle->snapshotStream), ExpectedSnapshot());
    EXPECT_EQ(battle->snapshotStream.Position(), 0u) << "cut and rewound, ready to be read";
}

TEST_F(BattleSnapshotTest, EachVehiclesChangeMarksAreClearedRightAfterItIsWritten) {
    battle->WriteSnapshot();
    const std::vector<std::string> expected = {
        "write vehicle " + std::to_string(vehicle1->Id()), "clear marks " + std::to_string(vehicle1->Id()),
        "write vehicle " + std::to_string(vehicle2->Id()), "clear marks " + std::to_string(vehicle2->Id())};
    // The exact comparison fixes the interleaving: writing both vehicles first and clearing both
    // afterwards would fail, as would any extra logged call.
    EXPECT_EQ(gWorldCalls, expected);
}

TEST_F(BattleSnapshotTest, KindsWithoutStateRecordsWriteEmptyGroups) {
    UseEmptyRecordDoubles();
    battle->WriteSnapshot();
    ByteWriter w;
    // The world still holds its objects, yet the result is just 18 bytes: the 4-byte effects count
    // and seven 2-byte zero counts.
    w.I32(0);
    for (int group = 0; group < 7; ++group) w.I16(0);
    EXPECT_EQ(Bytes(battle->snapshotStream), w.bytes);
    // Zero counts make a valid snapshot. A stream with no bytes at all is refused, because even
    // the counts are absent.
    EXPECT_TRUE(battle->RestoreSnapshot());
}

TEST_F(BattleSnapshotTest, RestoringBringsBackTheTurnStartIncludingDeactivationsAndSpentIeds) {
    battle->WriteSnapshot();
    const std::vector<std::uint8_t> stored = Bytes(battle->snapshotStream);
    // The changes cover both kinds of state: plain values, and the list an object belongs to.
    // Restoring has to move objects back between lists as well as reset numbers.
    soldier1->value = 99;
    soldier2->SetActive(false);
    ied->SetArmed(false);
    mount1->SetActive(false);
    vehicle2->value = -5;
    team->value = 7;

    ASSERT_TRUE(battle->RestoreSnapshot());
    EXPECT_EQ(soldier1->value, 11);
    EXPECT_TRUE(soldier2->active);
    EXPECT_TRUE(battle->lists.armedIeds.Contains(ied));
    EXPECT_TRUE(battle->lists.activeMounts.Contains(mount1));
    EXPECT_EQ(vehicle2->value, 32);
    EXPECT_EQ(team->value, 22);
    EXPECT_EQ(Bytes(battle->snapshotStream), stored) << "reading leaves the stream whole";

    // Written again over the stored one, it is the same snapshot.
    battle->snapshotStream.Seek(0, 0);
    // The old bytes are still in the stream and are overwritten from the start, since the test
    // rewinds without truncating.
    battle->WriteSnapshot();
    EXPECT_EQ(Bytes(battle->snapshotStream), stored);
    EXPECT_TRUE(battle->RestoreSnapshot()) << "and it can be read any number of times";
}

TEST_F(BattleSnapshotTest, ADamagedSnapshotIsRefusedAndStaysWholeForTheNextRead) {
    const std::vector<std::uint8_t> good = ExpectedSnapshot();
    // Offsets in the good snapshot: effects (4), buildings (2), soldier count.
    const std::size_t soldierCount = 6;
    // This is offset 8. The first soldier's id fills bytes 8 and 9, its marker byte 10, its value
    // bytes 11 to 14 and its active flag byte 15.
    const std::size_t firstSoldier = soldierCount + 2;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Patches a fresh copy, so each case carries just its own damage. The patch must fit inside
    // the good bytes, because the index is not checked.
    auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
        std::vector<std::uint8_t> bytes = good;
        for (std::size_t i = 0; i < patch.size(); ++i) bytes[at + i] = patch[i];
        return bytes;
    };
    auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + size); };
    // The patches replace the count 3 with -1 or 4, the first id with 375, and the first marker
    // with a team's. The first cut keeps one soldier record of the three announced; the second
    // ends right after the team's record, so the vehicle count itself is absent.
    const Case cases[] = {
        {"negative soldier count", with(soldierCount, {0xff, 0xff})},
        {"more soldiers than the battle has", with(soldierCount, {4, 0})},
        {"a soldier id of nobody", with(firstSoldier, {0x77, 0x01})},
        {"a team's record in the soldiers' group", with(firstSoldier + 2, {kTeam})},
        {"effects past the bytes left", with(0, {0xff, 0xff, 0xff, 0xff})},
        {"effects without a reader", with(0, {1, 0, 0, 0})},
        {"a count past the bytes left", cut(firstSoldier + kRecordBytes)},
        {"the vehicles' group missing", cut(good.size() - 2 - 2 * kRecordBytes)},
        {"the last record cut short", cut(good.size() - 1)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream& stream = battle->snapshotStream;
        // The same stream serves each case, so the previous bytes are dropped first. Without the
        // truncation a shorter case would keep the tail of a longer one.
        stream.Seek(0, 0);
        stream.Truncate();
        // An empty vector may return a null data pointer, so the write is skipped and the stream
        // stays at zero length.
        if (!c.bytes.empty()) stream.Write(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        stream.Seek(0, 0);
        EXPECT_FALSE(battle->RestoreSnapshot());
        // A refusal must leave the stream as it was given, with the position back at 0 even when
        // reading failed midway.
        EXPECT_EQ(Bytes(stream), c.bytes);
        EXPECT_EQ(stream.Position(), 0u);
    }
}

}  // namespace
