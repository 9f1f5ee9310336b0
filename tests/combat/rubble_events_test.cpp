// The rubble piles' events: their records byte by byte (cut or damaged ones
// refused with the list), their posting (a new pile, a removed one, every
// pile at a turn's start), and what applying them makes
// of the battle's piles, as a replay from the turn's start does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/RubbleEvents.h"
#include "map/BattleMap.h"
#include "combat/RubblePile.h"
#include "platform/MemoryStream.h"
#include "support/BattleTest.h"
#include "support/EventRecords.h"
#include "support/PhaseRows.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"

namespace {

using event_records::Bytes;
using event_records::RecordOf;

// A list of the one record, cut to n bytes.
bool ReadsBack(const Bytes& record, std::size_t n) {
    return event_records::ReadAsEventList({Bytes(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n))});
}

// Each pile's id, heading and place.
struct Pile {
    std::int32_t id;
    float yaw;
    Vector3 position;
    bool operator==(const Pile& o) const {
        return id == o.id && yaw == o.yaw && position.x == o.position.x && position.y == o.position.y &&
               position.z == o.position.z;
    }
};
std::vector<Pile> Piles(Battle& battle) {
    std::vector<Pile> piles;
    for (RubblePile* p : battle.lists.rubble) piles.push_back({p->Id(), p->yaw, p->position});
    return piles;
}

struct RubbleEventsTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        ClearEventLog();
        RegisterRubbleEventKinds();
    }
    void TearDown() override {
        ClearEventLog();
        ForgetEventReaders();
        BattleTest::TearDown();
    }
};

TEST_F(RubbleEventsTest, TheRecordsHoldTheirFieldsInWireOrderAndDamagedOnesAreRefused) {
    RubbleAddEvent added(70000, true, 12, 1.5f, Vector3{3.0f, 4.0f, 5.0f});
    RubbleRemoveEvent removed(70000, 12);
    const Bytes a = RecordOf(added);
    const Bytes r = RecordOf(removed);
    ASSERT_EQ(a.size(), 4u + 19u);
    ASSERT_EQ(r.size(), 4u + 2u);
    EXPECT_EQ(a[0], 71);
    EXPECT_EQ(a[4], 1);                  // the settle flag first
    EXPECT_EQ(Bytes(a.begin() + 5, a.begin() + 7), (Bytes{12, 0}));  // then the id
    EXPECT_EQ(Bytes(r.begin() + 4, r.end()), (Bytes{12, 0}));
    for (const Bytes* record : {&a, &r}) {
        for (std::size_t n = 1; n < record->size(); ++n) EXPECT_FALSE(ReadsBack(*record, n)) << n;
        ASSERT_TRUE(ReadsBack(*record, record->size()));
        ASSERT_EQ(gEventLog.Size(), 1u);
        EXPECT_EQ(RecordOf(*gEventLog[0]), *record);
        ClearEventLog();
    }
    // A heading or a place that is no number is refused.
    for (const float bad : {NAN, INFINITY}) {
        EXPECT_FALSE(ReadsBack(RecordOf(*std::make_unique<RubbleAddEvent>(1, false, 3, bad, Vector3{})), 23u));
        EXPECT_FALSE(
            ReadsBack(RecordOf(*std::make_unique<RubbleAddEvent>(1, false, 3, 0.0f, Vector3{1.0f, bad, 0.0f})), 23u));
    }
}

TEST_F(RubbleEventsTest, PilesArePostedAsMadeAsRemovedAndAsTheyStandAtTheTurnsStart) {
    battle->SetPhaseRow(FindActionRow());
    environment.SetGameTime(61000);
    const float heading = 0.75f;
    RubblePile* pile = battle->AddRubble(Vector3{3.0f, 4.0f, 0.5f}, false, nullptr, &heading);
    ASSERT_EQ(gEventLog.Size(), 1u);
    auto* made = dynamic_cast<RubbleAddEvent*>(gEventLog[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->time, 61000u);
    EXPECT_EQ(made->id, pile->Id());
    EXPECT_EQ(made->heading, 0.75f);
    EXPECT_EQ(made->position.y, 4.0f);
    EXPECT_FALSE(made->settle);

    PostRubbleAddEvent(pile->Id(), 62000);
    ASSERT_EQ(gEventLog.Size(), 2u);
    // The same record but for the time header.
    const Bytes first = RecordOf(*gEventLog[0]);
    const Bytes standing = RecordOf(*gEventLog[1]);
    EXPECT_EQ(Bytes(standing.begin() + 4, standing.end()), Bytes(first.begin() + 4, first.end()));

    const std::int32_t id = pile->Id();
    battle->RemoveRubble(pile);
    ASSERT_EQ(gEventLog.Size(), 3u);
    auto* gone = dynamic_cast<RubbleRemoveEvent*>(gEventLog[2]);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->id, id);
    // A pile that is gone has nothing to post at the turn's start.
    PostRubbleAddEvent(id, 63000);
    EXPECT_EQ(gEventLog.Size(), 3u);
}

TEST_F(RubbleEventsTest, ReplayingTheLogFromTheTurnsStartMakesThePilesTheComputationLeft) {
    BattleMap map(4, 4, nullptr);
    map.grid.Set(10, 10, -0.5f);
    gBattleMap = &map;
    battle->SetPhaseRow(FindActionRow());
    RubblePile* a = battle->AddRubble(Vector3{10.0f, 10.0f, 3.0f}, true, nullptr, nullptr);
    RubblePile* b = battle->AddRubble(Vector3{20.0f, 10.0f, 3.0f}, false, nullptr, nullptr);
    battle->AddRubble(Vector3{30.0f, 10.0f, 3.0f}, false, nullptr, nullptr);
    battle->RemoveRubble(b);
    (void)a;
    const std::vector<Pile> computed = Piles(*battle);
    ASSERT_EQ(computed.size(), 2u);
    EXPECT_LT(computed[0].position.z, 0.0f) << "settled on the ground";

    // The replay row clears the piles, then plays the log (twice over: a
    // pile whose id stands already is not made again).
    battle->SetPhaseRow(FindReplayRow());
    battle->lists.rubble.DeleteAll();
    for (int pass = 0; pass < 2; ++pass) {
        for (GameEvent* e : gEventLog) e->Apply();
        EXPECT_EQ(Piles(*battle), computed) << pass;
    }
    EXPECT_EQ(gEventLog.Size(), 4u) << "applying logs nothing";
    // A removal of a pile nobody has does nothing.
    RubbleRemoveEvent(1, 999).Apply();
    EXPECT_EQ(Piles(*battle), computed);
    gBattleMap = nullptr;
}

}  // namespace
