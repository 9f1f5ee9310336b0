// The battle map's ground events: their records byte by byte and refused
// when cut short, what applying each does to the battle's map (records from
// other machines included), and the recorder's gates: events while the
// battle records them, before-states outside network play only, stamped
// with the turn's start.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/WallSegment.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/EventRecords.h"
#include "support/FakeBattleHost.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPool.h"
#include "turns/MapEvents.h"
#include "turns/MissionParameters.h"

namespace {

constexpr std::int32_t kActionPhase = 12;
constexpr std::int32_t kReplayPhase = 13;
constexpr std::int32_t kNetworkWorldPhase = 50;
constexpr std::int32_t kNetworkPlay = 4;

std::vector<std::uint8_t> BytesOf(MemoryStream& stream) {
    return std::vector<std::uint8_t>(stream.Data(), stream.Data() + stream.StoredBytes());
}

std::vector<std::uint8_t> Written(GameEvent& event) {
    MemoryStream s;
    event.Write(s);
    return BytesOf(s);
}

// A list of one record, cut to n bytes of it.
bool ReadsBack(const std::vector<std::uint8_t>& record, std::size_t n) {
    return event_records::ReadAsEventList(
        {std::vector<std::uint8_t>(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n))});
}

std::vector<std::uint8_t> LogBytes() {
    MemoryStream s;
    WriteEventLog(s);
    return BytesOf(s);
}

// A 32 x 32 m map of dirt as the battle's, a game clock at 70,000 ms and
// the program's map kinds and recorder.
class MapEventsTest : public ::testing::Test {
protected:
    MapEventsTest() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        environment->SetGameTime(70000);
        RegisterMapEventKinds();
        InitEventPools();
        map = std::make_unique<BattleMap>(2, 2, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
        SetMapEventSink(&TheMapEventRecorder());
    }
    ~MapEventsTest() override {
        SetMapEventSink(nullptr);
        gBattleMap = nullptr;
        map.reset();
        battle.reset();
        ResetEventPools();
        ForgetEventReaders();
        gMissionParameters = MissionParameters();
        environment.reset();
        ResetRandom();
    }
    void StartBattle(std::int32_t phase) {
        battle = std::make_unique<Battle>(phase);
        battle->turnStart = 60000;
        environment->SetGameTime(70000);
    }
    // A new battle of that phase and play with a new map.
    void RestartAs(std::int32_t phase, std::int32_t playMode, bool networkHost) {
        host.playMode = playMode;
        host.networkHost = networkHost;
        map.reset();
        battle.reset();
        StartBattle(phase);
        map = std::make_unique<BattleMap>(2, 2, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
    }
    std::vector<int> LoggedTypes() const {
        std::vector<int> types;
        MemoryStream s;
        for (GameEvent* e : gEventLog) {
            s.Seek(0, 0);
            e->Write(s);
            types.push_back(s.Data()[0]);
        }
        return types;
    }

    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<BattleMap> map;
};

TEST_F(MapEventsTest, EachRecordHoldsItsFieldsInWireOrderAndACutOneIsRefused) {
    CraterEvent crater(70000, {1.0f, 2.0f, 3.0f}, 4.0f);
    MapCellBefore before{7, 9, 1.5f, 0.25f, 8};
    MapCellRestoreEvent restore(60000, before);
    TreeFallEvent tree(70000, 5.0f, 6.0f, 0.35f);
    GroundTypeEvent ground(70000, 11, 2, 15);
    struct Case {
        GameEvent* event;
        std::size_t fields;
    };
    const Case cases[] = {{&crater, 16}, {&restore, 18}, {&tree, 12}, {&ground, 6}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> record = Written(*c.event);
        ASSERT_EQ(record.size(), 4 + c.fields);
        // Every cut refuses the list; the whole record reads and writes back
        // to the same bytes.
        for (std::size_t n = 1; n < record.size(); ++n) EXPECT_FALSE(ReadsBack(record, n)) << int(record[0]) << " " << n;
        ASSERT_TRUE(ReadsBack(record, record.size())) << int(record[0]);
        std::vector<std::uint8_t> expected = {1, 0, 0, 0};
        expected.insert(expected.end(), record.begin(), record.end());
        EXPECT_EQ(LogBytes(), expected);
        ClearEventLog();
    }
    // The crater's size comes first, then its centre; the restore record's
    // ground type first and its cell last.
    MemoryStream s;
    crater.Write(s);
    s.Seek(4, 0);
    EXPECT_EQ(s.ReadFloat(), 4.0f);
    EXPECT_EQ(s.ReadFloat(), 1.0f);
    MemoryStream r;
    restore.Write(r);
    r.Seek(4, 0);
    EXPECT_EQ(r.ReadI16(), 8);
    EXPECT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_EQ(r.ReadFloat(), 0.25f);
    EXPECT_EQ(r.ReadI32(), 7);
    EXPECT_EQ(r.ReadI32(), 9);
}

TEST_F(MapEventsTest, ApplyingTheRecordsChangesTheBattlesMap) {
    CraterEvent(70000, {10.0f, 10.0f, 0.0f}, 1.0f).Apply();
    ASSERT_EQ(map->craters.count({10, 10}), 1u);
    // A restore with crater depth 0 removes the entry, 0.3 makes it again;
    // only the ground type's low byte counts.
    MapCellRestoreEvent(60000, {10, 10, 0.0f, 0.0f, 0x0114}).Apply();
    EXPECT_EQ(map->craters.count({10, 10}), 0u);
    EXPECT_EQ(map->CellAt(10, 10)->terrain, 20);
    MapCellRestoreEvent(60000, {10, 10, -0.1f, 0.3f, 8}).Apply();
    EXPECT_EQ(map->craters.at({10, 10}), 0.3f);
    EXPECT_EQ(map->grid.At(10, 10), -0.1f);
    GroundTypeEvent(70000, 3, 4, 15).Apply();
    EXPECT_EQ(map->CellAt(3, 4)->terrain, 15);
    // Records naming cells off the map or rows that are none do nothing.
    const std::vector<std::uint8_t> untouched(reinterpret_cast<const std::uint8_t*>(map->cells.data()),
                                              reinterpret_cast<const std::uint8_t*>(map->cells.data() + map->cells.size()));
    GroundTypeEvent(70000, -1, 4, 15).Apply();
    GroundTypeEvent(70000, 3, 4000, 15).Apply();
    GroundTypeEvent(70000, 3, 4, 59).Apply();
    GroundTypeEvent(70000, 3, 4, -5).Apply();
    MapCellRestoreEvent(60000, {-7, 3, 1.0f, 0.3f, 8}).Apply();
    MapCellRestoreEvent(60000, {3, 3, 1.0f, 0.3f, 200}).Apply();
    TreeFallEvent(70000, 3.0f, 3.0f, 1.0f).Apply();  // a map without trees
    const std::vector<std::uint8_t> after(reinterpret_cast<const std::uint8_t*>(map->cells.data()),
                                          reinterpret_cast<const std::uint8_t*>(map->cells.data() + map->cells.size()));
    EXPECT_EQ(after, untouched);
    EXPECT_EQ(map->craters.size(), 1u);
    // Without a battle map nothing is applied.
    gBattleMap = nullptr;
    CraterEvent(70000, {20.0f, 20.0f, 0.0f}, 1.0f).Apply();
    EXPECT_EQ(map->craters.size(), 1u);
}

TEST_F(MapEventsTest, TheRecorderPostsWhileTheBattleRecordsAndBeforeStatesOutsideNetworkPlay) {
    struct Case {
        std::int32_t phase;
        std::int32_t playMode;
        bool networkHost;
        bool events;
        bool beforeStates;
    };
    const Case cases[] = {
        {kActionPhase, 1, false, true, true},
        {kActionPhase, kNetworkPlay, true, true, false},
        {kNetworkWorldPhase, kNetworkPlay, true, true, false},
        {kNetworkWorldPhase, 1, false, false, false},
        {kReplayPhase, 1, false, false, false},
    };
    for (const Case& c : cases) {
        RestartAs(c.phase, c.playMode, c.networkHost);
        ClearEventLog();
        map->AddCrater({10.0f, 10.0f, 0.0f}, 3.0f);
        const std::vector<int> types = LoggedTypes();
        // The restore records go before the turn's events.
        std::vector<int> expected;
        if (c.beforeStates) expected.insert(expected.end(), 9, MapCellRestoreEvent::kType);
        if (c.events) expected.push_back(CraterEvent::kType);
        EXPECT_EQ(types, expected) << c.phase << " " << c.playMode;
        for (GameEvent* e : gEventLog) EXPECT_EQ(e->time, e == gEventLog.Back() ? 70000u : 60000u);
        // The replay phase digs from the log alone: heights, no marks.
        EXPECT_LT(map->grid.At(10, 10), 0.0f);

        // A tree's fall: now, and its start stamped with the turn's start.
        ClearEventLog();
        map->RecordTreeFall(0, 4.0f, 5.0f, 0.04f, 0.06f);
        std::vector<std::uint32_t> times;
        for (GameEvent* e : gEventLog) {
            ASSERT_EQ(dynamic_cast<TreeFallEvent*>(e) != nullptr, true);
            times.push_back(e->time);
        }
        std::vector<std::uint32_t> expectedTimes;
        if (c.beforeStates) expectedTimes.push_back(60000u);
        if (c.events) expectedTimes.push_back(70000u);
        EXPECT_EQ(times, expectedTimes) << c.phase << " " << c.playMode;
        ClearEventLog();
    }
    ClearEventLog();
}

TEST_F(MapEventsTest, AWallStateIsATwoByteBitGroupAndNamesOnlyPiecesOfTheList) {
    const std::vector<std::uint8_t> record = Written(*std::make_unique<WallStateEvent>(70000, 5, true));
    ASSERT_EQ(record.size(), 6u);
    EXPECT_EQ(record[0], WallStateEvent::kType);
    EXPECT_EQ(record[4], 0x80);
    EXPECT_EQ(record[5], 0x05);
    for (std::size_t n = 1; n < record.size(); ++n) EXPECT_FALSE(ReadsBack(record, n)) << n;
    ClearEventLog();
    // Read back from 0x80 0x05 (wall 5 falls) and 0x00 0x05 (it stands).
    for (std::int32_t i = 0; i < 7; ++i) {
        map->walls.push_back(new WallSegment(0, 0, 1, 1, false, 0, Vector3(4.0f + 2.6667f * float(i), 4.0f, 0.0f),
                                             map.get()));
    }
    for (const std::uint8_t flag : {0x80, 0x00}) {
        std::vector<std::uint8_t> bytes(record.begin(), record.end());
        bytes[4] = flag;
        ASSERT_TRUE(event_records::ReadAsEventList({bytes}));
        for (GameEvent* e : gEventLog) e->Apply();
        ClearEventLog();
        EXPECT_EQ(map->walls[5]->destroyed, flag == 0x80);
        EXPECT_EQ(map->walls[5]->blocksSight, flag != 0x80);
        EXPECT_FALSE(map->walls[4]->destroyed);
    }
    // An index beyond the list does nothing.
    WallStateEvent(70000, 7, true).Apply();
    WallStateEvent(70000, 32767, true).Apply();
    for (const WallSegment* w : map->walls) EXPECT_FALSE(w->destroyed);
}

TEST_F(MapEventsTest, AFallenWallIsRecordedOnceWithItsStandingStateWhereTheTurnIsReplayedFromItsStart) {
    struct Case {
        std::int32_t phase;
        std::int32_t playMode;
        bool networkHost;
        std::vector<std::uint32_t> times;  // standing at the turn start 60,000, the fall at 70,000
    };
    const Case cases[] = {
        {kActionPhase, 0, false, {70000}},
        {kActionPhase, 1, false, {60000, 70000}},
        {kActionPhase, kNetworkPlay, true, {70000}},
        {kReplayPhase, 1, false, {}},
    };
    for (const Case& c : cases) {
        RestartAs(c.phase, c.playMode, c.networkHost);
        map->walls.push_back(new WallSegment(0, 0, 1, 1, false, 0, Vector3(4.0f, 4.0f, 0.0f), map.get()));
        map->walls.push_back(new WallSegment(0, 0, 1, 1, false, 0, Vector3(6.6667f, 4.0f, 0.0f), map.get()));
        ClearEventLog();
        map->walls[1]->Destroy();
        map->walls[1]->Destroy();
        std::vector<std::uint32_t> times;
        for (GameEvent* e : gEventLog) {
            times.push_back(e->time);
            auto* wall = dynamic_cast<WallStateEvent*>(e);
            ASSERT_NE(wall, nullptr);
            EXPECT_EQ(wall->wall, 1);
            EXPECT_EQ(wall->destroyed, e->time == 70000u);
        }
        EXPECT_EQ(times, c.times) << c.phase << " " << c.playMode;
        ClearEventLog();
    }
}

TEST_F(MapEventsTest, CellsOffTheBattlesMapRefuseTheListWhenRead) {
    const std::int32_t w = map->cellGrid.width;
    const std::int32_t h = map->cellGrid.height;
    struct Case {
        std::int32_t x, y;
        bool read;
    };
    const Case cases[] = {{0, 0, true},      {w - 1, h - 1, true}, {w, 0, false},  {0, h, false},
                          {-1, 5, false},    {5, -1, false},       {0x7fff, 0x7fff, false}};
    for (const Case& c : cases) {
        MapCellRestoreEvent restore(60000, {c.x, c.y, 0.0f, 0.0f, 8});
        GroundTypeEvent ground(70000, static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), 8);
        for (GameEvent* e : {static_cast<GameEvent*>(&restore), static_cast<GameEvent*>(&ground)}) {
            const std::vector<std::uint8_t> record = Written(*e);
            EXPECT_EQ(ReadsBack(record, record.size()), c.read) << int(record[0]) << " " << c.x << " " << c.y;
            EXPECT_EQ(gEventLog.Size(), c.read ? 1u : 0u);
            ClearEventLog();
        }
    }
    // Without a map (a list read before any battle) there is nothing to
    // reach outside of: the record is read, and applying it does nothing.
    gBattleMap = nullptr;
    const std::vector<std::uint8_t> far = Written(*std::make_unique<GroundTypeEvent>(70000, 5000, 5000, 8));
    EXPECT_TRUE(ReadsBack(far, far.size()));
    gEventLog[0]->Apply();
    ClearEventLog();
}

TEST_F(MapEventsTest, AnEmailTurnHoldsAFallenWallsStandingRecordAtTheTurnStartBeforeItsFall) {
    constexpr std::int32_t kEmailPlay = 3;
    RestartAs(kActionPhase, kEmailPlay, false);
    battle->SetPhaseRow(kActionPhase);
    map->walls.push_back(new WallSegment(0, 0, 1, 1, false, 0, Vector3(4.0f, 4.0f, 0.0f), map.get()));
    ClearEventLog();
    map->walls[0]->Destroy();
    // The turn's end sorts its log by time; the saved list keeps the order.
    SortEventLog();
    MemoryStream saved;
    WriteEventLog(saved);
    saved.CutAndRewind();
    ClearEventLog();
    ASSERT_TRUE(ReadEventList(saved, true, 52));
    std::vector<std::pair<std::uint32_t, bool>> walls;
    for (GameEvent* e : gEventLog) {
        if (auto* w = dynamic_cast<WallStateEvent*>(e)) walls.push_back({w->time, w->destroyed});
    }
    EXPECT_EQ(walls, (std::vector<std::pair<std::uint32_t, bool>>{{60000, false}, {70000, true}}));
    // Played from the turn's start the wall stands first, then falls.
    std::vector<bool> seen;
    for (GameEvent* e : gEventLog) {
        e->Apply();
        if (dynamic_cast<WallStateEvent*>(e) != nullptr) seen.push_back(map->walls[0]->destroyed);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    ClearEventLog();
}

// A blast in the turn's first step changes the map at the turn's start
// time, the time of the restore records too: they must still come before
// the change, or a replay from the turn's start undoes what it repeats.
TEST_F(MapEventsTest, ChangesOfTheTurnsFirstStepOutlastTheirRestoreRecords) {
    RestartAs(kActionPhase, 1, false);
    battle->SetPhaseRow(kActionPhase);
    map->walls.push_back(new WallSegment(0, 0, 1, 1, false, 0, Vector3(4.0f, 4.0f, 0.0f), map.get()));
    ClearEventLog();
    // An event of the turn before (a final state) stays in front.
    PostEvent(new GroundTypeEvent(60000, 1, 1, map->CellAt(1, 1)->terrain));
    MarkTurnStartInLog();
    environment->SetGameTime(60000);
    map->AddCrater({10.0f, 10.0f, 0.0f}, 3.0f);
    map->walls[0]->Destroy();
    map->RecordTreeFall(0, 4.0f, 5.0f, 0.0f, 0.5f);
    SortEventLog();
    const float dug = map->grid.At(10, 10);
    ASSERT_LT(dug, 0.0f);
    std::vector<int> types = LoggedTypes();
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.front(), GroundTypeEvent::kType);

    // Played from the turn's start on the map as it ends.
    for (GameEvent* e : gEventLog) e->Apply();
    EXPECT_FLOAT_EQ(map->grid.At(10, 10), dug);
    EXPECT_TRUE(map->walls[0]->destroyed);
    std::vector<float> falls;
    for (GameEvent* e : gEventLog) {
        if (auto* tree = dynamic_cast<TreeFallEvent*>(e)) falls.push_back(tree->amount);
    }
    EXPECT_EQ(falls, (std::vector<float>{0.0f, 0.5f}));
    ClearEventLog();
}

TEST_F(MapEventsTest, TheGroundFactorComesFromTheGroundRowByTheTemperaturesColumn) {
    struct Case {
        std::int32_t ground, temperature;
        bool capA, capB;
        float factor;
    };
    const Case cases[] = {
        {0, 2, false, false, 0.5f},  {0, 4, false, false, 0.7f},  {0, 6, false, false, 1.0f},
        {4, 5, false, false, 0.07f}, {6, 6, false, false, 0.9f},  {6, 6, true, false, 0.1f},
        {6, 6, false, true, 0.7f},   {7, 6, true, true, 0.0f},    {7, 6, false, true, 0.3f},
        {99, 2, false, false, 0.5f}, {0, -1, false, false, 0.5f},
    };
    for (const Case& c : cases) {
        MissionParameters m;
        m.groundCondition = c.ground;
        m.temperature = c.temperature;
        EXPECT_FLOAT_EQ(m.GroundFactor(c.capA, c.capB), c.factor) << c.ground << " " << c.temperature;
    }
    // Wet ground (factor 1) digs shallower craters: 0.15 m a metre of radius.
    gMissionParameters.groundCondition = 0;
    gMissionParameters.temperature = 6;
    map->AddCrater({10.0f, 10.0f, 0.0f}, 2.0f);
    EXPECT_FLOAT_EQ(map->craters.at({10, 10}), 0.15f);
}

}  // namespace
