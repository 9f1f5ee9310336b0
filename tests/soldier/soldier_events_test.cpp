// The soldier's own events: the angle byte and the map position group as the
// wire holds them (clamped, quantised, the height taken above the ground at
// the decoded point, old streams' plain floats), each kind's record read
// back and applied, hostile records refused whole, records naming no
// soldier doing nothing, the pooled kinds' records coming from and going
// back to their pools, a soldier leaving play logged while the battle
// records, and his motion: commands logged as they are carried out (a
// millisecond late when bumped, in network play no more often than the peer
// needs), a replayed command starting from rest, the figure and slope events
// read back and applied.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/NumericHelpers.h"
#include "support/EventRecords.h"
#include "support/FakeBattleHost.h"
#include "support/PhaseRows.h"
#include "support/SlopedMap.h"
#include "soldier/EventEncodings.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "turns/EventPool.h"

namespace {

using event_records::Bytes;
using event_records::ReadAsEventList;
using event_records::RecordOf;
// The stream version most records here are read at. Tests of older layouts pass their own number,
// such as 4 or 8, and the expected bytes depend on it.
constexpr std::int32_t kVersion = 52;
// The map position group's steps: x and y, and the height.
constexpr float kPlaceStep = 4001.0f / 262143.0f;
// The height covers 31 m, from 1 m below the ground to 30 m above it, in 12 bits, or about 7.6 mm
// a step. With 18 bits each for x and y the group takes 48 bits, which are the 6 bytes the
// position test expects.
constexpr float kHeightStep = 31.0f / 4095.0f;

// A header of the type byte and the time 70,000 ms, then the u16 id.
Bytes Header(std::uint8_t type, std::uint16_t id) {
    // The time is its high byte followed by the low 16 bits, low byte first: 0x01 and 0x1170 make
    // 0x11170, which is 70,000. The id follows low byte first as well.
    return {type, 0x01, 0x70, 0x11, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
}

// What first and second mean depends on the type; a turn, for instance, carries its angle in
// second as the bits of a float.
SoldierMotionCommand Command(std::int32_t type, std::int32_t first, std::int32_t posture, std::int32_t second) {
    SoldierMotionCommand c;
    c.type = type;
    c.first = first;
    c.posture = posture;
    c.second = second;
    return c;
}

// The eastward slope map, two soldiers and a battle in a phase that records.
class SoldierEventsTest : public ::testing::Test {
protected:
    // The registries are emptied before the soldiers are made, so that ids left from another test
    // cannot mix with theirs. The event kinds and pools must be ready before a record is read. The
    // battle starts in the loaded phase, which records nothing, so a test that wants events logged
    // has to change the phase itself.
    SoldierEventsTest() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        environment->SetGameTime(70000);
        ClearIdRegistries();
        RegisterSoldierEventKinds();
        InitEventPools();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        map = MakeEastwardSlopeMap();
        gBattleMap = map.get();
        for (Soldier*& s : soldiers) {
            s = new Soldier;
            s->SetActive(true);
        }
    }
    // The order matters. The log is cleared while the pools still exist, because pooled events go
    // back to them, and the global map pointer is dropped before the map it points to. The
    // knowledge query is static and would otherwise carry over into the next test.
    ~SoldierEventsTest() override {
        Soldier::SetOpponentKnowledgeQuery(nullptr);
        ClearEventLog();
        gBattleMap = nullptr;
        map.reset();
        battle.reset();
        gBattle = nullptr;
        ResetEventPools();
        ForgetEventReaders();
        ClearIdRegistries();
        environment.reset();
    }
    // The first soldier, standing at (10, 10, 5).
    Soldier* Placed() {
        soldiers[0]->position = Vector3{10.0f, 10.0f, 5.0f};
        return soldiers[0];
    }
    // Gives nullptr for an empty log and also for one with several events, so a single null check
    // covers both the count and the event.
    GameEvent* OnlyLogged() { return gEventLog.Size() == 1 ? gEventLog[0] : nullptr; }
    // A phase that records, at 70,000 ms.
    void Record() {
        battle->SetPhaseRow(FindActionRow());
        environment->SetGameTime(70000);
        ASSERT_TRUE(Battle::RecordsEvents());
    }
    // The record read back as the only event of the log.
    GameEvent* ReadBack(GameEvent& event) {
        // The bytes are copied out before the log is cleared, because the event passed in may
        // belong to that log. After the call such an event is gone, and the caller has to use the
        // returned one instead.
        const Bytes record = RecordOf(event);
        ClearEventLog();
        return ReadAsEventList({record}) ? OnlyLogged() : nullptr;
    }

    OsFakeBackend fake;
    FakeBattleHost host;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<BattleMap> map;
    Soldier* soldiers[2] = {};
};

// The ground rises half a metre for each metre of x, so it is at 5 m where x is 10. The row with x
// at -3 shows why the decoded point counts: x is held to 0, where the ground is at 0, so a z of 2
// is stored as 2 m above it.
TEST_F(SoldierEventsTest, PositionsAreHeldToTheMapAndTheirHeightIsTakenAboveTheGroundAtTheDecodedPoint) {
    const struct {
        const char* name;
        Vector3 written;
        float x, y, aboveGround;
    } cases[] = {
        {"inside", {10.0f, 20.0f, 5.0f + 1.5f}, 10.0f, 20.0f, 1.5f},
        {"x below 0", {-3.0f, 8.0f, 2.0f}, 0.0f, 8.0f, 2.0f},
        {"y below 0", {6.0f, -0.5f, 3.0f + 1.0f}, 6.0f, 0.0f, 1.0f},
        {"31 m above the ground", {4.0f, 4.0f, 2.0f + 31.0f}, 4.0f, 4.0f, 30.0f},
        {"2 m below the ground", {4.0f, 4.0f, 2.0f - 2.0f}, 4.0f, 4.0f, -1.0f},
        {"not a number", {NAN, NAN, NAN}, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream s;
        WriteMapPositionGroup(s, c.written);
        ASSERT_EQ(s.Position(), 6u);
        s.CutAndRewind();
        EventSource source{s, kVersion};
        const Vector3 read = ReadMapPositionGroup(source);
        ASSERT_TRUE(source.ok);
        EXPECT_NEAR(read.x, c.x, kPlaceStep);
        EXPECT_NEAR(read.y, c.y, kPlaceStep);
        // The height is compared with the ground under the point that was read, not the one
        // written, because x may have moved by a step and the ground moves with it.
        EXPECT_NEAR(read.z - map->HeightAt(read.x, read.y), c.aboveGround, kHeightStep);
    }
}

// The byte is the angle's share of a turn times 255, cut down to a whole number: a half turn gives
// 127.5 and is stored as 127, and -90 degrees wraps to three quarters of a turn, 191.25, stored as
// 191.
TEST_F(SoldierEventsTest, AnglesTakeOneByteAndOldStreamsPlainFloats) {
    const struct {
        const char* name;
        float written;
        std::uint8_t stored;
        float read;
    } cases[] = {
        {"a whole turn wraps to 0", kTwoPi, 0, 0.0f},
        {"just below a whole turn", std::nextafter(kTwoPi, 0.0f), 255, kTwoPi},
        {"a half turn", kPi, 127, 127.0f / 255.0f * kTwoPi},
        {"below 0 wraps", -kHalfPi, 191, 191.0f / 255.0f * kTwoPi},
        {"not a number", NAN, 0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream s;
        WriteAngleByte(s, c.written);
        ASSERT_EQ(s.Position(), 1u);
        EXPECT_EQ(s.Data()[0], c.stored);
        s.CutAndRewind();
        EventSource source{s, kVersion};
        const float read = ReadAngleByte(source);
        EXPECT_FLOAT_EQ(read, c.read);
        // What was read writes its byte again.
        MemoryStream again;
        // Writing again must not lose a step each time an event is passed on. Byte 255 is the
        // delicate one: an exact whole turn would write 0, so the value read for it has to lie a
        // hair below kTwoPi, which EXPECT_FLOAT_EQ lets through.
        WriteAngleByte(again, read);
        EXPECT_EQ(again.Data()[0], c.stored);
    }
    MemoryStream old;
    old.WriteFloat(1.25f);
    old.CutAndRewind();
    // One version below the first packed one, the angle is a plain float. It comes back as 1.25,
    // without being rounded to a step of about 0.025.
    EventSource source{old, kFirstPackedMotionVersion - 1};
    EXPECT_FLOAT_EQ(ReadAngleByte(source), 1.25f);
    EXPECT_TRUE(source.ok);
}

TEST_F(SoldierEventsTest, EachKindReadBackSetsWhatItCarries) {
    Soldier& s = *soldiers[0];
    const std::int32_t id = s.Id();
    // At x = 12 the ground is at 6 m, so this z puts him half a metre above it. The checks further
    // down expect that half metre again after reading.
    SoldierMoveEvent move(70000, id, {12.0f, 9.0f, 6.0f + 0.5f});
    SoldierHeadingEvent heading(70000, id, kHalfPi);
    SoldierPostureEvent posture(70000, id, 2);
    SoldierWoundEvent wound(70000, id, 2, 65000);
    SoldierExertionEvent exertion(70000, id, 4);
    SoldierDeactivateEvent deactivate(70000, id);
    SoldierActionEvent walk(70000, id, 13);
    // The samples and actionBlocks get values that the events must change. Without them, the
    // checks that the latest sample moved to the previous one and that blocking was cleared could
    // pass on defaults.
    s.latestSampleTime = 60000;
    s.latestSample = {1.0f, 2.0f, 3.0f};
    s.actionBlocks = true;
    ASSERT_TRUE(ReadAsEventList({RecordOf(move), RecordOf(heading), RecordOf(posture), RecordOf(wound), RecordOf(exertion),
                          RecordOf(walk), RecordOf(deactivate)}));
    ASSERT_EQ(gEventLog.Size(), 7u);
    // The loop walks the log while the events are applied. The loaded phase records nothing, so
    // applying them, the deactivation included, adds no entry to the list being walked.
    for (GameEvent* e : gEventLog) e->Apply();

    EXPECT_NEAR(s.position.x, 12.0f, kPlaceStep);
    EXPECT_NEAR(s.position.z - map->HeightAt(s.position.x, s.position.y), 0.5f, kHeightStep);
    EXPECT_EQ(s.previousSampleTime, 60000) << "the latest sample became the previous";
    EXPECT_EQ(s.previousSample, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(s.latestSampleTime, 70000);
    EXPECT_EQ(s.latestSample, s.position);
    const float h = 63.0f / 255.0f * kTwoPi;  // a quarter turn writes 63
    // A quaternion holds half the angle, and a positive heading gives a negative z. The stored
    // byte 63 reads as about 1.552 radians, so w is about 0.714 and z about -0.701, slightly off
    // the values for an exact quarter turn.
    EXPECT_FLOAT_EQ(s.orientation.w, std::cos(h / 2));
    EXPECT_FLOAT_EQ(s.orientation.z, -std::sin(h / 2));
    EXPECT_EQ(s.orientation.x, 0.0f);
    EXPECT_EQ(s.orientation.y, 0.0f);
    EXPECT_EQ(s.posture, 2);
    EXPECT_EQ(s.woundLevel, 2);
    // The casualty time is the one carried by the wound event, 65,000, and not the 70,000 at which
    // the event itself is stamped.
    EXPECT_EQ(s.casualtyTime, 65000u);
    EXPECT_EQ(s.exertion, 4);
    EXPECT_EQ(s.state, 13);
    EXPECT_TRUE(s.moving) << "walking the path moves him";
    EXPECT_FALSE(s.actionBlocks) << "and blocks nobody";
    EXPECT_FALSE(s.active);
    EXPECT_TRUE(battle->lists.removedSoldiers.Contains(&s));
    EXPECT_FALSE(soldiers[1]->position == s.position) << "only the named soldier";
}

TEST_F(SoldierEventsTest, AnOldWoundRecordWithoutATimeKeepsTheSoldiersCasualtyTime) {
    Soldier& s = *soldiers[0];
    // A value that differs from both 0 and the record's own time of 70,000, so overwriting it with
    // either would show.
    s.casualtyTime = 42000;
    // Version 4: an i32 time header, then the id and the level alone.
    const Bytes record = {24, 0x70, 0x11, 0x01, 0x00, static_cast<std::uint8_t>(s.Id()), 0, 3};
    ASSERT_TRUE(ReadAsEventList({record}, 4));
    OnlyLogged()->Apply();
    EXPECT_EQ(s.woundLevel, 3);
    EXPECT_EQ(s.casualtyTime, 42000u);
}

TEST_F(SoldierEventsTest, HostileRecordsAreRefusedWhole) {
    const std::uint16_t id = static_cast<std::uint16_t>(soldiers[0]->Id());
    // Builds a record in the current layout: the header for the type and the first soldier's id,
    // then the given payload. The two version 8 rows are spelled out in full because their time is
    // a plain i32.
    const auto with = [&](std::uint8_t type, Bytes tail) {
        Bytes r = Header(type, id);
        r.insert(r.end(), tail.begin(), tail.end());
        return r;
    };
    // Some bytes need decoding. 0, 0, 0xc0, 0x7f is a float that is not a number, and 0, 0, 0x80,
    // 0x7f is infinity. A 0xff level and a 0xff, 0xff action are -1. In the last byte of a figure
    // record, 0xa0 holds 5 in its top three bits, the motion mode.
    const struct {
        const char* name;
        Bytes record;
        std::int32_t version;
    } cases[] = {
        {"posture 4", with(23, {4}), kVersion},
        {"posture -1", with(23, {0xff}), kVersion},
        {"wound level 4", with(24, {4, 0, 0, 0, 0}), kVersion},
        {"wound level -1", with(24, {0xff, 0, 0, 0, 0}), kVersion},
        {"a position cut short", with(14, {1, 2, 3, 4, 5}), kVersion},
        {"a wound without its time", with(24, {1, 0, 0}), kVersion},
        {"an old heading that is no number", {15, 0x70, 0x11, 0x01, 0x00, 1, 0, 0, 0, 0xc0, 0x7f}, 8},
        {"an old position out of range", {14, 0x70, 0x11, 0x01, 0x00, 1, 0, 0, 0, 0x80, 0x7f, 0, 0, 0, 0, 0, 0, 0, 0},
         8},
        {"an exertion cut short", with(90, {1, 0}), kVersion},
        {"action 90", with(22, {90, 0}), kVersion},
        {"action -1", with(22, {0xff, 0xff}), kVersion},
        {"an action cut short", with(22, {1}), kVersion},
        {"a motion in posture 4", with(16, {4, 2, 1}), kVersion},
        {"a motion command cut short", with(16, {0, 3, 0x80, 0, 0}), kVersion},
        {"a figure heading that is no number", with(17, {0, 0, 0xc0, 0x7f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         kVersion},
        {"a figure in motion mode 5", with(17, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xa0}), kVersion},
        {"a figure without its motion", with(17, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), kVersion},
        {"a slope cut short", with(18, {1, 0x58, 0x02}), kVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At kVersion this valid posture record is read before the bad one is met. The log must
        // still end up empty, so a list is taken whole or not at all.
        const Bytes good = with(23, {1});
        EXPECT_FALSE(ReadAsEventList({good, c.record}, c.version));
        EXPECT_EQ(gEventLog.Size(), 0u) << "nothing of the list is kept";
        ClearEventLog();
    }
}

TEST_F(SoldierEventsTest, RecordsNamingNoSoldierDoNothing) {
    const Vector3 before = soldiers[0]->position;
    // The id 999 belongs to no soldier, and neither does the 0 used for the deactivation. Each
    // Apply has to return without effect when its lookup finds nobody, and the checks look at both
    // soldiers for a stray change.
    SoldierMoveEvent(70000, 999, {5.0f, 5.0f, 5.0f}).Apply();
    SoldierHeadingEvent(70000, 999, 1.0f).Apply();
    SoldierPostureEvent(70000, 999, 1).Apply();
    SoldierWoundEvent(70000, 999, 3, 1).Apply();
    SoldierExertionEvent(70000, 999, 3).Apply();
    SoldierActionEvent(70000, 999, 13).Apply();
    SoldierDeactivateEvent(70000, 0).Apply();
    EXPECT_EQ(soldiers[0]->position, before);
    EXPECT_EQ(soldiers[0]->woundLevel, 0);
    EXPECT_EQ(soldiers[0]->state, 0);
    EXPECT_TRUE(soldiers[0]->active);
    EXPECT_TRUE(soldiers[1]->active);
}

TEST_F(SoldierEventsTest, PooledKindsAreReadIntoTheirPoolsAndGoBackToThem) {
    const std::int32_t id = soldiers[0]->Id();
    SoldierMoveEvent move(70000, id, {3.0f, 3.0f, 2.0f});
    SoldierHeadingEvent heading(70000, id, 1.0f);
    SoldierPostureEvent posture(70000, id, 1);
    SoldierActionEvent action(70000, id, kIdleAction);
    // The four originals live on the stack and serve just to produce bytes. The event that matters
    // is the one the reader makes from them, which comes from the pool of its kind.
    for (GameEvent* written : std::vector<GameEvent*>{&move, &heading, &posture, &action}) {
        const Bytes record = RecordOf(*written);
        SCOPED_TRACE(static_cast<int>(record[0]));
        ASSERT_TRUE(ReadAsEventList({record}));
        GameEvent* read = OnlyLogged();
        ASSERT_NE(read, nullptr);
        // Writing the read event gives the same bytes again, so values already rounded by the wire
        // format do not drift when a record is passed on.
        EXPECT_EQ(RecordOf(*read), record);
        ClearEventLog();
        // The first byte of a record is its type, which picks the pool. After the clear, read is
        // compared as an address and must not be dereferenced.
        EXPECT_EQ(EventPoolOf(record[0])->FreeHead(), static_cast<void*>(read)) << "back at its pool's head";
    }
}

TEST_F(SoldierEventsTest, ASoldierLeavingPlayIsLoggedWhileTheBattleRecords) {
    soldiers[0]->SetActive(false);
    EXPECT_EQ(gEventLog.Size(), 0u) << "this phase records nothing";
    soldiers[0]->SetActive(true);
    // Takes the first phase row marked as an action phase; the assertion after the loop fails if
    // none was found.
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].isActionPhase != 0) {
            battle->SetPhaseRow(i);
            break;
        }
    }
    ASSERT_TRUE(Battle::RecordsEvents());
    environment->SetGameTime(70000);
    soldiers[1]->SetActive(false);
    // The second call finds him already out of play. Since the event marks the change from active
    // to inactive, nothing more is logged.
    soldiers[1]->SetActive(false);
    ASSERT_NE(OnlyLogged(), nullptr) << "once, when he leaves";
    EXPECT_EQ(RecordOf(*OnlyLogged()), (Header(19, static_cast<std::uint16_t>(soldiers[1]->Id()))));
    EXPECT_EQ(OnlyLogged()->time, 70000u);
}

TEST_F(SoldierEventsTest, ACommandIsLoggedAsItIsCarriedOutAMillisecondLateWhenBumpedOffAWholeMinute) {
    Soldier* soldier = Placed();
    soldier->ExecuteMotionCommand(false, false, false);
    EXPECT_EQ(gEventLog.Size(), 0u) << "this phase records nothing";
    Record();
    soldier->posture = 1;
    soldier->motionCommand = Command(7, 16, 1, 250);
    // Bumping adds 1 ms, so 70,050 is stamped 70,051. A time that is a multiple of 60,000, such as
    // 120,000, keeps its value even when bumped.
    const struct {
        std::uint32_t now;
        bool bump;
        std::uint32_t stamped;
    } cases[] = {{70000, false, 70000}, {70050, true, 70051}, {120000, true, 120000}};
    for (const auto& c : cases) {
        ClearEventLog();
        environment->SetGameTime(c.now);
        soldier->ExecuteMotionCommand(false, false, c.bump);
        ASSERT_EQ(gEventLog.Size(), 1u);
        auto* logged = static_cast<SoldierMotionEvent*>(gEventLog[0]);
        EXPECT_EQ(logged->time, c.stamped) << c.now;
        EXPECT_EQ(logged->posture, 1);
        EXPECT_EQ(logged->command, soldier->motionCommand);
    }
}

TEST_F(SoldierEventsTest, InNetworkPlayCommandsAreThrottledByWhoTheSoldierIsToThePeer) {
    Soldier* soldier = Placed();
    Record();
    host.playMode = PhasePlayMode::kNetwork;
    // The query is a plain function pointer, made with the + in front of the lambda. Such a lambda
    // cannot capture, so the answer has to sit in a static variable.
    static bool known = false;
    // The interval is 200 ms for the other side, 750 ms for a local soldier the opponent knows and
    // 7000 ms for one he does not. Without a query a local soldier is treated as known.
    const struct {
        const char* name;
        std::int32_t side;
        bool withQuery, knownToOpponent;
        std::uint32_t least;  // ms after the first that the next is logged
    } cases[] = {
        {"a soldier of the other side", 1, true, false, 200},
        {"a local soldier the opponent knows", 0, true, true, 750},
        {"a local soldier unknown to the opponent", 0, true, false, 7000},
        {"a local soldier without the query", 0, false, false, 750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        known = c.knownToOpponent;
        Soldier::SetOpponentKnowledgeQuery(c.withQuery ? +[](const Soldier&) { return known; } : nullptr);
        soldier->side = c.side;
        // With the last event at 0 and the clock at 80,000, even the longest interval has passed,
        // so the first command of each case is logged.
        soldier->lastMotionEventTime = 0;
        ClearEventLog();
        environment->SetGameTime(80000);
        soldier->ExecuteMotionCommand(false, false, false);
        environment->SetGameTime(80000 + c.least - 1);
        soldier->ExecuteMotionCommand(false, false, false);
        EXPECT_EQ(gEventLog.Size(), 1u) << "too soon";
        soldier->ExecuteMotionCommand(false, true, false);
        EXPECT_EQ(gEventLog.Size(), 2u) << "forced";
        // A forced event restarts the wait. In the 200 ms case the first is logged at 80,000, the
        // forced one at 80,199 and the next at 80,399, a full interval after the forced one.
        environment->SetGameTime(80000 + c.least - 1 + c.least);
        soldier->ExecuteMotionCommand(false, false, false);
        EXPECT_EQ(gEventLog.Size(), 3u) << "due again after the forced one";
    }
}

TEST_F(SoldierEventsTest, AReplayedCommandBecomesHisAndStartsFromRestWithoutLoggingAgain) {
    Soldier* soldier = Placed();
    Record();
    // The second argument is an integer field, so the turn of 0.5 travels as the bits of the float
    // and not as a rounded number.
    const SoldierMotionCommand turn = Command(1, 0, 2, SoldierMotionCommand::FloatBits(0.5f));
    SoldierMotionEvent event(70000, soldier->Id(), 2, turn);
    GameEvent* read = ReadBack(event);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(RecordOf(*read), RecordOf(event));
    read->Apply();
    EXPECT_EQ(soldier->motionCommand, turn);
    EXPECT_EQ(soldier->posture, 2);
    // The phase records here, so carrying out the command in the ordinary way would add an entry.
    // Applying a read event must not, or a replayed log would grow by itself.
    EXPECT_EQ(gEventLog.Size(), 1u) << "the applied event is the change";

    battle->SetPhaseRow(FindReplayRow());
    ASSERT_TRUE(battle->IsReplayPhase());
    // A turn is put in progress so that the reset shows. In a replay the figure must be idle
    // before the command takes over, whatever motion was left from before.
    soldier->motion.mode = FigureMotion::kTurn;
    read->Apply();
    EXPECT_EQ(soldier->motion.mode, FigureMotion::kIdle) << "a replay resets the figure's motion first";
    ClearEventLog();
    EXPECT_EQ(EventPoolOf(SoldierMotionEvent::kType)->FreeHead(), static_cast<void*>(read)) << "back to its pool";
}

TEST_F(SoldierEventsTest, TheFigureEventPlacesAndTurnsHimAndSetsHisFiguresMotion) {
    Soldier* soldier = Placed();
    Record();
    // A heading of 1.2 becomes half angles of 0.6 with a negative z, which is how the posted event
    // gets 1.2 back from him.
    soldier->orientation = Quaternion(std::cos(0.6f), 0.0f, 0.0f, -std::sin(0.6f));
    soldier->motion.mode = FigureMotion::kTurn;
    soldier->motion.startHeading = 0.25f;
    soldier->motion.turnAngle = 1.0f;
    PostSoldierFigureEvent(soldier->Id(), 70000);
    ASSERT_EQ(gEventLog.Size(), 1u);
    auto* posted = static_cast<SoldierFigureEvent*>(gEventLog[0]);
    EXPECT_NEAR(posted->heading, 1.2f, 1e-5f);
    // Taken after the event was posted, not before, because the comparison below is exact and has
    // to use the orientation he is left with once the heading has been worked out.
    const Quaternion ended = soldier->orientation;
    GameEvent* read = ReadBack(*posted);
    ASSERT_NE(read, nullptr);

    // Place, facing and motion are wiped so that whatever returns must come from the event. The
    // saved pose is filled in instead, since the event must leave that part of the motion alone.
    soldier->position = Vector3{0.0f, 0.0f, 0.0f};
    soldier->orientation = Quaternion::Identity();
    soldier->motion = FigureMotion();
    soldier->motion.poseSaved = true;
    soldier->motion.savedPosition = Vector3{1.0f, 1.0f, 1.0f};
    read->Apply();
    // This comparison is exact, unlike the one for a move event: the figure event does not round
    // the position to the steps of the map position group.
    EXPECT_EQ(soldier->position, (Vector3{10.0f, 10.0f, 5.0f}));
    EXPECT_EQ(soldier->orientation, ended) << "the computed soldier ends turned as the event turns him";
    EXPECT_EQ(soldier->motion.mode, FigureMotion::kTurn);
    EXPECT_EQ(soldier->motion.startHeading, 0.25f);
    EXPECT_EQ(soldier->motion.turnAngle, 1.0f);
    EXPECT_TRUE(soldier->motion.poseSaved) << "his own saved pose is kept";
    EXPECT_EQ(soldier->motion.savedPosition, (Vector3{1.0f, 1.0f, 1.0f}));
}

TEST_F(SoldierEventsTest, TheBodyBlendsOntoTheSlopeAndBackAndItsReplayRepeatsTheBlend) {
    Soldier* soldier = Placed();
    Record();
    soldier->BlendBodyToGround(true, 600);
    ASSERT_EQ(gEventLog.Size(), 1u);
    EXPECT_EQ(RecordOf(*gEventLog[0]),
              (Bytes{18, 0x01, 0x70, 0x11, static_cast<std::uint8_t>(soldier->Id()), 0, 1, 0x58, 0x02, 0, 0}));
    // The blend ends at the current time plus the duration, 70,000 + 600. The record carries the
    // 600 as an i32, the bytes 0x58, 0x02, 0, 0, and the 1 before them means onto the slope.
    EXPECT_EQ(soldier->motion.tiltEndTime, 70600);
    EXPECT_EQ(soldier->motion.bodyLength, Soldier::kProneBodyLength);
    const float slopeTilt = soldier->motion.tiltTo;
    EXPECT_NE(slopeTilt, 0.0f) << "the ground rises under him";

    // Clearing the motion first means the tilt and the end time checked below can come from the
    // event alone. The tilt is not in the record, so Apply works it out again from the ground
    // under him.
    soldier->motion = FigureMotion();
    GameEvent* read = ReadBack(*gEventLog[0]);
    ASSERT_NE(read, nullptr);
    read->Apply();
    EXPECT_EQ(soldier->motion.tiltTo, slopeTilt);
    EXPECT_EQ(soldier->motion.tiltEndTime, 70600);
    EXPECT_EQ(gEventLog.Size(), 1u) << "the replay logs nothing more";

    // Here the flag is false, so the target tilt is 0. The duration of -50 counts as 0, which
    // gives an end time of 70,000 and not 69,950.
    SoldierSlopeEvent up(70000, soldier->Id(), false, -50);
    up.Apply();
    EXPECT_EQ(soldier->motion.tiltTo, 0.0f);
    EXPECT_EQ(soldier->motion.tiltEndTime, 70000) << "a negative time blends at once";
}

}  // namespace
