// The event of a soldier's status icon: posted when the icon is asked for
// while the battle records, its soldier resolved when read, replayed as the
// icon again without logging a second event, and kinds other than casualty
// and rout refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierStatusIconEvent.h"
#include "support/EventRecords.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/PhaseRows.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"

namespace {

using event_records::Bytes;
using event_records::ReadAsEventList;
using event_records::RecordOf;

// A battle computing a turn (it records), a soldier of the local side (seen).
class SoldierStatusIconEventTest : public ::testing::Test {
protected:
    // The kind is registered before any record is read back, and the assertion on RecordsEvents
    // stops a test early if the battle would not log, since the event counts below depend on it.
    void SetUp() override {
        ClearIdRegistries();
        RegisterSoldierStatusIconEventKind();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        // 5000 is 0x1388, which appears in the records below as the bytes 0x88, 0x13, low byte
        // first.
        environment.SetGameTime(5000);
        ASSERT_TRUE(Battle::RecordsEvents());
        soldier = new Soldier;
        soldier->side = 0;
        soldier->SetActive(true);
    }
    // The log is emptied while the battle still exists, and the global pointer is nulled so that
    // it cannot go on naming the destroyed battle.
    void TearDown() override {
        ClearEventLog();
        battle.reset();
        gBattle = nullptr;
        ForgetEventReaders();
        ClearIdRegistries();
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    Soldier* soldier = nullptr;
};

TEST_F(SoldierStatusIconEventTest, TheIconIsLoggedAndItsReplayShowsItAgainWithoutLoggingTwice) {
    battle->ShowSoldierStatusIcon(soldier, 1);
    ASSERT_EQ(gEventLog.Size(), 1u);
    ASSERT_EQ(battle->statusIcons.Size(), 1u);
    const Bytes record = RecordOf(*gEventLog[0]);
    // The qualified call picks the id of that one base; the record has two bytes for it, so it is
    // narrowed to 16 bits and split low byte first: 300 would give 0x2C, 0x01.
    const std::uint16_t id = static_cast<std::uint16_t>(soldier->SoldierIdEntry::Id());
    EXPECT_EQ(record, (Bytes{79, 0x00, 0x88, 0x13, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), 1}));

    // With the log empty again, entry 0 can only be the event read back from the bytes.
    ClearEventLog();
    ASSERT_TRUE(ReadAsEventList({record}));
    auto* read = static_cast<SoldierStatusIconEvent*>(gEventLog[0]);
    EXPECT_EQ(read->soldier, soldier) << "resolved when read";
    EXPECT_EQ(read->kind, 1);
    read->Apply();
    // One icon comes from the direct call and one from Apply. The log still holds just the event
    // that was read; a second posting would make it two.
    EXPECT_EQ(battle->statusIcons.Size(), 2u) << "shown again";
    EXPECT_EQ(gEventLog.Size(), 1u) << "the applied event is the change: nothing more logged";
}

TEST_F(SoldierStatusIconEventTest, KindsOtherThanCasualtyAndRoutAreRefusedAndNoSoldierShowsNothing) {
    const std::uint16_t id = static_cast<std::uint16_t>(soldier->SoldierIdEntry::Id());
    const auto record = [&](std::uint16_t who, std::uint8_t kind) {
        return Bytes{79, 0x00, 0x88, 0x13, static_cast<std::uint8_t>(who), static_cast<std::uint8_t>(who >> 8), kind};
    };
    EXPECT_FALSE(ReadAsEventList({record(id, 2)}));
    EXPECT_FALSE(ReadAsEventList({record(id, 0xff)}));
    // This record stops after the id, so the kind byte is absent.
    EXPECT_FALSE(ReadAsEventList({Bytes{79, 0x00, 0x88, 0x13, static_cast<std::uint8_t>(id)}}));
    EXPECT_EQ(gEventLog.Size(), 0u);

    // Kind 0 is accepted, so only the soldier is at issue: an id that finds nobody does not fail
    // the read, it leaves a null pointer that Apply has to tolerate.
    ASSERT_TRUE(ReadAsEventList({record(999, 0)}));
    EXPECT_EQ(static_cast<SoldierStatusIconEvent*>(gEventLog[0])->soldier, nullptr);
    gEventLog[0]->Apply();
    EXPECT_TRUE(battle->statusIcons.Empty());
}

}  // namespace
