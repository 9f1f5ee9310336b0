// The battle section: written, read into a fresh battle and written again to
// the same bytes over the cases that change its shape, and hostile sections
// refused whole with the mission, game clock and event log as they were.
#include "turns/BattleSection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/AiGroup.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "map/LoadProgress.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/RecordDoubles.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventLog.h"
#include "turns/MissionParameters.h"
#include "unit/Squad.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Content(MemoryStream& s) { return Bytes(s.Data(), s.Data() + s.Size()); }

// Gives the first row of a world mode that is no action phase, or -1 if there is none. The search
// starts at 2 because a stored phase 1 is not taken on loading, so a battle in that row would not
// come back in its own phase.
std::int32_t FindRow(std::int32_t worldMode) {
    for (std::int32_t i = 2; i < kBattlePhaseCount; ++i) {
        if (kBattlePhases[i].worldMode == worldMode && kBattlePhases[i].isActionPhase == 0) return i;
    }
    return -1;
}

// A squad double whose record is its tag, active flag and reinforcement group.
class TaggedSquad : public Squad {
public:
    std::int32_t tag = 0;
};

void InstallSquadRecords() {
    ObjectRecords<Squad>& hooks = gRecordDoubles.squads;
    // The size of what the write hook puts down: four bytes of tag, one of the active flag and one
    // of the group. A change to the hooks has to change this number too.
    hooks.minRecordBytes = 6;
    hooks.write = [](Stream& s, Squad& squad) {
        // The cast is unchecked and holds only while every squad the tests list is a TaggedSquad.
        s.WriteI32(static_cast<TaggedSquad&>(squad).tag);
        s.WriteU8(squad.active ? 1 : 0);
        s.WriteI8(static_cast<std::int8_t>(squad.identity.reinforcementGroup));
    };
    hooks.read = [](Stream& s) -> Squad* {
        std::int32_t tag = 0;
        std::uint8_t activeByte = 0;
        std::int8_t group = 0;
        // All fields are read before the squad is made, so a record cut short leaves no
        // half-filled squad behind.
        if (!s.ReadI32(tag) || !s.ReadU8(activeByte) || !s.ReadI8(group)) return nullptr;
        auto* squad = new TaggedSquad;
        squad->tag = tag;
        squad->identity.reinforcementGroup = group;
        squad->SetActive(activeByte == 1);
        return squad;
    };
    hooks.fromOrderTaker = [](OrderTaker* o) { return static_cast<Squad*>(o); };
}

struct BattleSectionTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;

    void SetUp() override {
        ClearIdRegistries();
        UseEmptyRecordDoubles();
        host.playMode = 2;
        NewBattle(FindRow(2));
    }
    void TearDown() override {
        // The battle goes first, while the record doubles and the registries it was used with are
        // still in place.
        battle.reset();
        ClearEventLog();
        UseProgramRecords();
        gMissionParameters = MissionParameters();
        ClearIdRegistries();
    }
    // A battle on a map of 2 x 2 blocks.
    Battle& NewBattle(std::int32_t phase) {
        // Assigning alone would build the new battle before destroying the old one, so two would
        // exist for a moment.
        battle.reset();
        battle = std::make_unique<Battle>(phase);
        auto* map = new BattleMap(2, 2, nullptr);
        // The map attaches itself to the battle, so the battle has to be there first; PhaseOffset
        // later reaches the map through battle->map.
        map->AttachToBattle(false);
        map->BuildTileLocations({});
        map->FinishLocations({}, false);
        return *battle;
    }
    Bytes Section() {
        MemoryStream s;
        battle->WriteSection(s);
        return Content(s);
    }
    // Reads into a fresh battle of the loader's phase, from an exact-size
    // copy so that a read past the end shows.
    bool ReadInto(const Bytes& bytes, std::int32_t loaderPhase, std::int32_t version = 52,
                  std::uint32_t clockBefore = 0) {
        // The battle that wrote the bytes is destroyed here, so whatever a test checks afterwards
        // comes from the section or from the constructor. Offsets that need the old map must be
        // taken before this call.
        battle.reset();
        battle = std::make_unique<Battle>(loaderPhase);
        // Set after the battle is built and before the read, so a test can tell whether a refused
        // section moved the clock. A value of 0 means the clock is left as it is.
        if (clockBefore != 0) gEnvironment->SetGameTime(clockBefore);
        MemoryStream s(static_cast<std::uint32_t>(bytes.size()));
        s.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        s.Seek(0, 0);
        return battle->ReadSection(s, version);
    }
    // Where the map begins: after the reserve, the end requests and the
    // mission.
    std::size_t MapOffset() const {
        // The mission is written out to measure it, because its length varies with its contents,
        // such as the objective areas. The global must therefore hold the same mission as when the
        // section is written.
        MemoryStream mission;
        gMissionParameters.Write(mission);
        return 1024 + 2 + mission.Size();
    }
    // Where the fields after the map begin: the map, then the computer's
    // records (24 bytes).
    std::size_t PhaseOffset() const {
        // The last two of the 24 bytes are the number of computer groups, and the groups' records
        // follow them. The result is thus the phase's place only for a battle without groups.
        MemoryStream map;
        battle->map->Write(map);
        return MapOffset() + map.Size() + 24;
    }
};

TEST_F(BattleSectionTest, ASectionReadBackWritesTheSameBytes) {
    const std::int32_t underWay = FindRow(2);
    const std::int32_t setUp = FindRow(1);
    ASSERT_GE(underWay, 0);
    ASSERT_GE(setUp, 0);
    struct Case {
        const char* what;
        std::int32_t phase;
        std::function<void(Battle&)> prepare;
        std::int32_t loaderPhase;
        std::function<void(Battle&, const Bytes&, std::size_t phaseAt)> check;
    };
    const Case cases[] = {
        {"overview camera active", underWay, [](Battle& b) { b.camera = &b.overviewCamera1; }, 6,
         [](Battle& b, const Bytes&, std::size_t) { EXPECT_EQ(b.camera, &b.overviewCamera1); }},
        {"main camera active", underWay, [](Battle&) {}, 6,
         [](Battle& b, const Bytes&, std::size_t) { EXPECT_EQ(b.camera, &b.mainCamera1); }},
        {"set-up stores no clock and loads 1 ms", setUp, [](Battle&) { gEnvironment->SetGameTime(5000); }, 6,
         [](Battle&, const Bytes& bytes, std::size_t at) {
             // Starting at -1 means the 0 can come only from the bytes. The clock follows the
             // one-byte phase, at an offset that need not be aligned, hence the memcpy.
             std::int32_t stored = -1;
             std::memcpy(&stored, &bytes[at + 1], 4);
             EXPECT_EQ(stored, 0);
             EXPECT_EQ(gEnvironment->GameTime(), 1u);
         }},
        {"under way keeps the clock", underWay, [](Battle&) { gEnvironment->SetGameTime(61234); }, 6,
         [](Battle&, const Bytes&, std::size_t) { EXPECT_EQ(gEnvironment->GameTime(), 61234u); }},
        {"stored phase 1 keeps the loader's", 1, [](Battle&) {}, 13,
         [](Battle& b, const Bytes&, std::size_t) { EXPECT_EQ(b.Phase(), 13); }},
        {"another stored phase is taken", underWay, [](Battle&) {}, 13,
         [underWay](Battle& b, const Bytes&, std::size_t) { EXPECT_EQ(b.Phase(), underWay); }},
        {"turn, replay, end requests and mission", underWay,
         [](Battle& b) {
             // The turn is exactly 60000 ms long, the longest that is accepted; the hostile case
             // of 60001 ms is refused.
             b.turnStart = 120001;
             b.turnEnd = 180001;
             b.replayCursor = 150000;
             b.endRequests[0] = 4;
             b.endRequests[1] = 2;
             gMissionParameters.weather = 11;
             gMissionParameters.terrainObjectives[1][2].area = {{3, 4}};
         },
         6,
         [](Battle& b, const Bytes&, std::size_t) {
             EXPECT_EQ(b.turnStart, 120001);
             EXPECT_EQ(b.turnEnd, 180001);
             EXPECT_EQ(b.replayCursor, 150000);
             EXPECT_EQ(b.endRequests[0], 4);
             EXPECT_EQ(b.endRequests[1], 2);
             EXPECT_EQ(gMissionParameters.weather, 11);
         }},
        {"no followed unit stores 0", underWay, [](Battle& b) { b.followedUnit = nullptr; }, 6,
         [](Battle& b, const Bytes& bytes, std::size_t at) {
             // The followed unit lies after the phase byte, the four bytes of the clock and one
             // more byte: 1 + 4 + 1 = 6.
             std::int32_t stored = -1;
             std::memcpy(&stored, &bytes[at + 6], 4);
             EXPECT_EQ(stored, 0);
             EXPECT_EQ(b.followedUnit, nullptr);
         }},
        {"waiting reinforcements go back to the waiting lists", underWay,
         [](Battle& b) {
             InstallSquadRecords();
             auto* present = new TaggedSquad;
             present->tag = 1;
             present->SetActive(true);
             auto* late = new TaggedSquad;
             late->tag = 2;
             late->identity.reinforcementGroup = 3;
             late->SetActive(true);
             // Both squads are active, but the late one has group 3, so this moves it from the
             // present list to the waiting one. After loading it has to be there again and not
             // among the active order takers, although its record says active.
             b.SetAsideWaitingReinforcements();
             ASSERT_EQ(b.lists.waitingSquads.Size(), 1u);
         },
         6,
         [](Battle& b, const Bytes&, std::size_t) {
             ASSERT_EQ(b.lists.squads.Size(), 1u);
             EXPECT_EQ(static_cast<TaggedSquad*>(b.lists.squads[0])->tag, 1);
             ASSERT_EQ(b.lists.waitingSquads.Size(), 1u);
             EXPECT_EQ(static_cast<TaggedSquad*>(b.lists.waitingSquads[0])->tag, 2);
             EXPECT_FALSE(b.lists.activeOrderTakers.Contains(b.lists.waitingSquads[0]));
         }},
        {"snapshot kept whole", underWay,
         [](Battle& b) {
             b.WriteSnapshot();
             ASSERT_GT(b.snapshotStream.Size(), 0u);
         },
         6,
         [](Battle& b, const Bytes&, std::size_t) {
             // A battle without objects gives an 18-byte snapshot: four bytes for no effects and
             // seven two-byte fields. The position must be 0 so that playback can read it from the
             // start.
             EXPECT_EQ(b.snapshotStream.Size(), 4u + 7u * 2u);
             EXPECT_EQ(b.snapshotStream.Position(), 0u);
         }},
        {"computer groups in key order", underWay,
         [](Battle& b) {
             // Side 1 is added before side 0, so insertion order and key order differ. The stamps
             // follow from the key: group 2 of side 0 gets 1000 * 2 + 0 = 2000, and group 0 of
             // side 1 gets 1.
             for (const auto& [side, group] : {std::pair{1, 0}, std::pair{0, 2}}) {
                 auto made = std::make_unique<AiGroup>(side, group);
                 made->ordersStamp = 1000 * group + side;
                 made->currentOrder.area = {{group, 7}};
                 // The map's pointer type has its own deleter, so the group is released from the
                 // plain unique_ptr and wrapped again.
                 b.aiGroups.emplace(AiGroupKey{side, group}, AiGroupPtr(made.release(), &DestroyListed<AiGroup>));
             }
         },
         6,
         [](Battle& b, const Bytes&, std::size_t) {
             ASSERT_EQ(b.aiGroups.size(), 2u);
             const AiGroup& first = *b.aiGroups.begin()->second;
             EXPECT_EQ(first.side, 0);
             EXPECT_EQ(first.group, 2);
             EXPECT_EQ(first.ordersStamp, 2000);
             EXPECT_EQ(b.aiGroups.at(AiGroupKey{1, 0})->ordersStamp, 1);
             EXPECT_EQ(b.aiGroups.at(AiGroupKey{1, 0})->currentOrder.area.count({0, 7}), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the squad hooks that an earlier case may have installed, so that the cases do
        // not depend on their order.
        UseEmptyRecordDoubles();
        gMissionParameters = MissionParameters();
        NewBattle(c.phase);
        c.prepare(*battle);
        // Measured after prepare, which may lengthen the mission, and before ReadInto, which
        // destroys the battle and its map.
        const std::size_t phaseAt = PhaseOffset();
        const Bytes first = Section();
        ASSERT_TRUE(ReadInto(first, c.loaderPhase));
        c.check(*battle, first, phaseAt);
        // The loaded battle writes the same section (the loader's phase
        // aside, and the clock of a set-up phase).
        if (c.phase != 1) {
            EXPECT_EQ(Section(), first);
        }
    }
}

TEST_F(BattleSectionTest, OnlyASecondPlayerSavesPlayerTwosBlock) {
    // Indexed by the play mode itself, which works because the modes tried are 0, 1 and 2.
    std::size_t sizes[3] = {};
    for (const std::int32_t mode : {0, 1, 2}) {
        host.playMode = mode;
        NewBattle(FindRow(2));
        battle->viewSettings.languageCode = 0x4400;
        battle->mainCamera2.SetEye(10.0f, 20.0f, 30.0f);
        const Bytes bytes = Section();
        sizes[mode] = bytes.size();
        ASSERT_TRUE(ReadInto(bytes, 6));
        // ReadInto builds a fresh battle, so these values can have come only from the saved block.
        if (mode == 2) {
            EXPECT_EQ(battle->viewSettings.languageCode, 0x4400);
            EXPECT_FLOAT_EQ(battle->mainCamera2.eye.y, 20.0f);
        }
    }
    EXPECT_EQ(sizes[0], sizes[1]);
    // Player two's block has to add more than 172 bytes to the section.
    EXPECT_GT(sizes[2], sizes[0] + 2 * 86);
}

TEST_F(BattleSectionTest, OfTwoGroupsStoredUnderOneKeyTheFirstIsKept) {
    // The two-byte group count sits just before the phase, and the records are inserted right
    // after it.
    const std::size_t groupsAt = PhaseOffset() - 2;
    Bytes bytes = Section();
    MemoryStream groups;
    // The battle's own map cannot hold two groups under one key, so the records are written by
    // hand, told apart by their stamps.
    for (const std::int32_t stamp : {111, 222}) {
        AiGroup group(1, 4);
        group.advanceStamp = stamp;
        group.Write(groups);
    }
    // The count was 0, and setting its low byte makes it 2.
    bytes[groupsAt] = 2;
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(groupsAt) + 2, groups.Data(),
                 groups.Data() + groups.Size());
    ASSERT_TRUE(ReadInto(bytes, 6));
    ASSERT_EQ(battle->aiGroups.size(), 1u);
    EXPECT_EQ(battle->aiGroups.at(AiGroupKey{1, 4})->advanceStamp, 111);
}

TEST_F(BattleSectionTest, ReadingStepsTheLoadProgressWithinItsCategory) {
    struct Steps : LoadProgressSink {
        void Step() override { ++steps; }
        int steps = 0;
    } view;
    const Bytes bytes = Section();
    LoadProgressSink* before = SetLoadProgressSink(&view);
    const bool read = ReadInto(bytes, 6);
    // The former sink is put back before the ASSERT, which returns from the test on failure and
    // would leave the global pointing at a dead local.
    SetLoadProgressSink(before);
    ASSERT_TRUE(read);
    // The map, the object lists and the event log each end with a step,
    // besides the map's own; all within the category's 22.
    EXPECT_GE(view.steps, 3);
    EXPECT_LE(view.steps, 22);
}

TEST_F(BattleSectionTest, TheEmptyObjectCountIsReadFromVersion48On) {
    battle->emptyMapObjectCount = 3;
    const Bytes current = Section();
    ASSERT_TRUE(ReadInto(current, 6, 48));
    EXPECT_EQ(battle->emptyMapObjectCount, 3);
    // Before it the count is not there: projectiles, charges, the snapshot
    // length and the event count follow the weapon objects.
    Bytes older = current;
    // The last 16 bytes are four 32-bit values: projectiles, charges, snapshot length and event
    // count. The empty object count is the four bytes before them.
    older.erase(older.end() - 20, older.end() - 16);
    ASSERT_TRUE(ReadInto(older, 6, 47));
    EXPECT_EQ(battle->emptyMapObjectCount, 0);
    // Read as version 48, the same bytes are four short: each later value is taken for the one
    // before it and the last is missing.
    EXPECT_FALSE(ReadInto(older, 6, 48));
}

// Real time never begins a turn, and a joined machine's live playback takes
// the cursor on to the host's time: what it saves, it reads.
TEST_F(BattleSectionTest, AJoinedMachinesBattleAfterLivePlaybackReadsBack) {
    host.playMode = 4;
    host.networkJoiner = true;
    constexpr std::int32_t kJoinerRealTimeRow = 51;
    // The row is given by number, so this stops the test if the phase table is rearranged.
    ASSERT_EQ(kBattlePhases[kJoinerRealTimeRow].replayKind, 2);
    NewBattle(kJoinerRealTimeRow);
    gEnvironment->SetGameTime(75000);
    battle->PlayBackEventsTo(75000, false);
    ASSERT_EQ(battle->replayCursor, 75000u);
    // The cursor has passed the end of the turn, so the reader cannot demand that it lie within
    // the turn, or this machine's own save would be refused.
    ASSERT_GT(battle->replayCursor, battle->turnEnd);
    const Bytes saved = Section();
    ASSERT_TRUE(ReadInto(saved, Battle::kLoadedPhase));
    EXPECT_EQ(battle->replayCursor, 75000u);
    EXPECT_EQ(Section(), saved);
}

TEST_F(BattleSectionTest, HostileSectionsAreRefusedWhole) {
    host.playMode = 0;  // no player 2 block
    NewBattle(FindRow(2));
    gEnvironment->SetGameTime(9000);
    // The turn lasts exactly 60000 ms, so one millisecond more at its end makes it too long, and a
    // start of 60002 lies after its end.
    battle->turnStart = 1;
    battle->turnEnd = 60001;
    battle->replayCursor = 30000;
    const std::size_t mapAt = MapOffset();
    const std::size_t phaseAt = PhaseOffset();
    // Skips the phase byte, the clock, one byte and the followed unit. The turn's start, end and
    // replay cursor follow as three 32-bit values.
    const std::size_t turnAt = phaseAt + 1 + 4 + 1 + 4;
    const std::size_t launchAt = turnAt + 12 + 8 + 2 * 86 + 1;
    const Bytes good = Section();
    // Checks that the offset lands on a zero byte, as the count of no launches must be. The next
    // two counts, for reinforcement groups and the first object list, follow at 4 and 8 bytes from
    // it.
    ASSERT_EQ(good[launchAt], 0);

    auto put8 = [](Bytes& b, std::size_t at, std::int8_t v) { b[at] = static_cast<std::uint8_t>(v); };
    auto put32 = [](Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(&b[at], &v, 4); };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
    };
    const Case cases[] = {
        {"phase past the table", [&](Bytes& b) { put8(b, phaseAt, 53); }},
        {"negative phase", [&](Bytes& b) { put8(b, phaseAt, -1); }},
        {"end request 5", [&](Bytes& b) { put8(b, 1024, 5); }},
        {"negative end request", [&](Bytes& b) { put8(b, 1025, -1); }},
        {"turn start after its end", [&](Bytes& b) { put32(b, turnAt, 60002); }},
        {"a turn longer than a minute", [&](Bytes& b) { put32(b, turnAt + 4, 60002); }},
        {"negative launch count", [&](Bytes& b) { put32(b, launchAt, -1); }},
        {"launch count past the bytes", [&](Bytes& b) { put32(b, launchAt, 1 << 20); }},
        {"reinforcement groups without their records", [&](Bytes& b) { put32(b, launchAt + 4, 2); }},
        {"object list count past the bytes", [&](Bytes& b) { put32(b, launchAt + 8, 1 << 24); }},
        {"snapshot longer than what remains", [&](Bytes& b) { put32(b, b.size() - 8, 9); }},
        {"damaged event list", [&](Bytes& b) { put32(b, b.size() - 4, 0x7FFFFFFF); }},
        {"a snapshot that names no object",
         [&](Bytes& b) {
             // Four bytes of no effects and one building of index 0, which
             // the loaded battle does not have, in place of the empty
             // snapshot.
             const std::uint8_t snapshot[] = {0, 0, 0, 0, 1, 0, 0, 0};
             // The length is set before the insertion, while it still lies eight bytes from the
             // end. The snapshot then goes between the length and the event count.
             put32(b, b.size() - 8, sizeof snapshot);
             b.insert(b.end() - 4, std::begin(snapshot), std::end(snapshot));
         }},
        {"computer groups without their records", [&](Bytes& b) { b[phaseAt - 2] = 3; }},
        {"a computer group of side 2",
         [&](Bytes& b) {
             MemoryStream group;
             AiGroup(0, 0).Write(group);
             // The side is the second byte of a group's record. The count is set to 1 and the
             // record is otherwise whole, so only the side can be the reason for the refusal.
             group.Data()[1] = 2;
             b[phaseAt - 2] = 1;
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(phaseAt), group.Data(), group.Data() + group.Size());
         }},
        {"a map too large for its cells",
         [&](Bytes& b) {
             // The terrain's cell size, after its layer count and three i32.
             const float huge = 1.0e6f;
             std::memcpy(&b[mapAt + 13], &huge, 4);
         }},
    };
    // Set after the good section was written, so a reader that took over the mission before
    // finding the damage would replace the 4.
    gMissionParameters.weather = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        c.spoil(bad);
        EXPECT_FALSE(ReadInto(bad, 6, 52, 777)) << c.what;
        EXPECT_EQ(gEnvironment->GameTime(), 777u);
        EXPECT_EQ(gMissionParameters.weather, 4);
    }
    // Every cut (a stride through the long map section).
    for (std::size_t n = 0; n < good.size(); n += n < 1100 ? 37 : 1) {
        if (n > 1100 && n < good.size() - 600) n += 97;
        EXPECT_FALSE(ReadInto(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), 6)) << n;
    }
    // The undamaged section still loads after all the refusals, so neither the offsets nor a
    // leftover of a failed read caused them.
    ASSERT_TRUE(ReadInto(good, 6));
}

}  // namespace
