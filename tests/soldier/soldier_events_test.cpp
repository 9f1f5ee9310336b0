// The soldier's own events: the angle byte and the map position group as the
// wire holds them (clamped, quantised, the height taken above the ground at
// the decoded point, old streams' plain floats), each kind's record read
// back and applied, hostile records refused whole, records naming no
// soldier doing nothing, the pooled kinds' records coming from and going
// back to their pools, and a soldier leaving play logged while the battle
// records.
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
#include "soldier/EventEncodings.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "turns/EventPool.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::int32_t kVersion = 52;
// The map position group's steps: x and y, and the height.
constexpr float kPlaceStep = 4001.0f / 262143.0f;
constexpr float kHeightStep = 31.0f / 4095.0f;

Bytes Written(GameEvent& event) {
    MemoryStream s;
    event.Write(s);
    return Bytes(s.Data(), s.Data() + s.Position());
}

// A list of the records, read into the log at a format version.
bool ReadList(const std::vector<Bytes>& records, std::int32_t version = kVersion) {
    MemoryStream s;
    s.WriteU32(static_cast<std::uint32_t>(records.size()));
    for (const Bytes& r : records) s.Write(r.data(), static_cast<std::uint32_t>(r.size()));
    s.CutAndRewind();
    return ReadEventList(s, true, version);
}

// A header of the type byte and the time 70,000 ms, then the u16 id.
Bytes Header(std::uint8_t type, std::uint16_t id) {
    return {type, 0x01, 0x70, 0x11, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
}

// A 32 x 32 m map whose ground rises 0.5 m per metre eastward, two soldiers
// and a battle in a phase that records.
class SoldierEventsTest : public ::testing::Test {
protected:
    SoldierEventsTest() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        environment->SetGameTime(70000);
        ClearIdRegistries();
        RegisterSoldierEventKinds();
        InitEventPools();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        map = std::make_unique<BattleMap>(2, 2, nullptr);
        for (std::int32_t j = 0; j < map->samplesY; ++j) {
            for (std::int32_t i = 0; i < map->samplesX; ++i) map->grid.Set(i, j, 0.5f * static_cast<float>(i));
        }
        gBattleMap = map.get();
        for (Soldier*& s : soldiers) {
            s = new Soldier;
            s->SetActive(true);
        }
    }
    ~SoldierEventsTest() override {
        ClearEventLog();
        gBattleMap = nullptr;
        map.reset();
        battle.reset();
        gBattle = nullptr;
        ResetEventPools();
        ForgetEventReaders();
        ForgetEventPosters();
        ClearIdRegistries();
        environment.reset();
    }
    GameEvent* OnlyLogged() { return gEventLog.Size() == 1 ? gEventLog[0] : nullptr; }

    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<BattleMap> map;
    Soldier* soldiers[2] = {};
};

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
        EXPECT_NEAR(read.z - map->HeightAt(read.x, read.y), c.aboveGround, kHeightStep);
    }
}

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
        EXPECT_FLOAT_EQ(ReadAngleByte(source), c.read);
    }
    MemoryStream old;
    old.WriteFloat(1.25f);
    old.CutAndRewind();
    EventSource source{old, kFirstPackedMotionVersion - 1};
    EXPECT_FLOAT_EQ(ReadAngleByte(source), 1.25f);
    EXPECT_TRUE(source.ok);
}

TEST_F(SoldierEventsTest, EachKindReadBackSetsWhatItCarries) {
    Soldier& s = *soldiers[0];
    const std::int32_t id = s.Id();
    SoldierMoveEvent move(70000, id, {12.0f, 9.0f, 6.0f + 0.5f});
    SoldierHeadingEvent heading(70000, id, kHalfPi);
    SoldierPostureEvent posture(70000, id, 2);
    SoldierWoundEvent wound(70000, id, 2, 65000);
    SoldierExertionEvent exertion(70000, id, 4);
    SoldierDeactivateEvent deactivate(70000, id);
    SoldierActionEvent walk(70000, id, 13);
    s.laterSample = {60000, {1.0f, 2.0f, 3.0f}};
    s.actionBlocks = true;
    ASSERT_TRUE(ReadList({Written(move), Written(heading), Written(posture), Written(wound), Written(exertion),
                          Written(walk), Written(deactivate)}));
    ASSERT_EQ(gEventLog.Size(), 7u);
    for (GameEvent* e : gEventLog) e->Apply();

    EXPECT_NEAR(s.position.x, 12.0f, kPlaceStep);
    EXPECT_NEAR(s.position.z - map->HeightAt(s.position.x, s.position.y), 0.5f, kHeightStep);
    EXPECT_EQ(s.earlierSample.time, 60000u) << "the later sample became the earlier";
    EXPECT_EQ(s.earlierSample.position, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(s.laterSample.time, 70000u);
    EXPECT_EQ(s.laterSample.position, s.position);
    const float h = 63.0f / 255.0f * kTwoPi;  // a quarter turn writes 63
    EXPECT_FLOAT_EQ(s.orientation.w, std::cos(h / 2));
    EXPECT_FLOAT_EQ(s.orientation.z, -std::sin(h / 2));
    EXPECT_EQ(s.orientation.x, 0.0f);
    EXPECT_EQ(s.orientation.y, 0.0f);
    EXPECT_EQ(s.posture, 2);
    EXPECT_EQ(s.woundLevel, 2);
    EXPECT_EQ(s.casualtyTime, 65000u);
    EXPECT_EQ(s.exertion, 4);
    EXPECT_EQ(s.action, 13);
    EXPECT_TRUE(s.moving) << "walking the path moves him";
    EXPECT_FALSE(s.actionBlocks) << "and blocks nobody";
    EXPECT_FALSE(s.active);
    EXPECT_TRUE(battle->lists.removedSoldiers.Contains(&s));
    EXPECT_FALSE(soldiers[1]->position == s.position) << "only the named soldier";
}

TEST_F(SoldierEventsTest, AnOldWoundRecordWithoutATimeKeepsTheSoldiersCasualtyTime) {
    Soldier& s = *soldiers[0];
    s.casualtyTime = 42000;
    // Version 4: an i32 time header, then the id and the level alone.
    const Bytes record = {24, 0x70, 0x11, 0x01, 0x00, static_cast<std::uint8_t>(s.Id()), 0, 3};
    ASSERT_TRUE(ReadList({record}, 4));
    OnlyLogged()->Apply();
    EXPECT_EQ(s.woundLevel, 3);
    EXPECT_EQ(s.casualtyTime, 42000u);
}

TEST_F(SoldierEventsTest, HostileRecordsAreRefusedWhole) {
    const std::uint16_t id = static_cast<std::uint16_t>(soldiers[0]->Id());
    const auto with = [&](std::uint8_t type, Bytes tail) {
        Bytes r = Header(type, id);
        r.insert(r.end(), tail.begin(), tail.end());
        return r;
    };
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes good = with(23, {1});
        EXPECT_FALSE(ReadList({good, c.record}, c.version));
        EXPECT_EQ(gEventLog.Size(), 0u) << "nothing of the list is kept";
        ClearEventLog();
    }
}

TEST_F(SoldierEventsTest, RecordsNamingNoSoldierDoNothing) {
    const Vector3 before = soldiers[0]->position;
    SoldierMoveEvent(70000, 999, {5.0f, 5.0f, 5.0f}).Apply();
    SoldierHeadingEvent(70000, 999, 1.0f).Apply();
    SoldierPostureEvent(70000, 999, 1).Apply();
    SoldierWoundEvent(70000, 999, 3, 1).Apply();
    SoldierExertionEvent(70000, 999, 3).Apply();
    SoldierActionEvent(70000, 999, 13).Apply();
    SoldierDeactivateEvent(70000, 0).Apply();
    EXPECT_EQ(soldiers[0]->position, before);
    EXPECT_EQ(soldiers[0]->woundLevel, 0);
    EXPECT_EQ(soldiers[0]->action, 0);
    EXPECT_TRUE(soldiers[0]->active);
    EXPECT_TRUE(soldiers[1]->active);
}

TEST_F(SoldierEventsTest, PooledKindsAreReadIntoTheirPoolsAndGoBackToThem) {
    const std::int32_t id = soldiers[0]->Id();
    SoldierMoveEvent move(70000, id, {3.0f, 3.0f, 2.0f});
    SoldierHeadingEvent heading(70000, id, 1.0f);
    SoldierPostureEvent posture(70000, id, 1);
    SoldierActionEvent action(70000, id, kIdleAction);
    for (GameEvent* written : std::vector<GameEvent*>{&move, &heading, &posture, &action}) {
        const Bytes record = Written(*written);
        SCOPED_TRACE(static_cast<int>(record[0]));
        ASSERT_TRUE(ReadList({record}));
        GameEvent* read = OnlyLogged();
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Written(*read), record);
        ClearEventLog();
        EXPECT_EQ(EventPoolOf(record[0])->FreeHead(), static_cast<void*>(read)) << "back at its pool's head";
    }
}

TEST_F(SoldierEventsTest, ASoldierLeavingPlayIsLoggedWhileTheBattleRecords) {
    soldiers[0]->SetActive(false);
    EXPECT_EQ(gEventLog.Size(), 0u) << "this phase records nothing";
    soldiers[0]->SetActive(true);
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].isActionPhase != 0) {
            battle->SetPhaseRow(i);
            break;
        }
    }
    ASSERT_TRUE(Battle::RecordsEvents());
    environment->SetGameTime(70000);
    soldiers[1]->SetActive(false);
    soldiers[1]->SetActive(false);
    ASSERT_NE(OnlyLogged(), nullptr) << "once, when he leaves";
    EXPECT_EQ(Written(*OnlyLogged()), (Header(19, static_cast<std::uint16_t>(soldiers[1]->Id()))));
    EXPECT_EQ(OnlyLogged()->time, 70000u);
}

}  // namespace
