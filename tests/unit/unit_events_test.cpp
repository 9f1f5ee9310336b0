// The unit events: each kind's record byte for byte (written from values,
// read back, written again), what applying one does to the teams and
// squads, what it does for ids that find nothing, and the hostile records
// that refuse the list.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/EventRecords.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/TurnTestWorld.h"
#include "turns/BattleObjectLists.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/EventPosting.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/UnitEvents.h"

namespace {

using namespace event_records;
using turn_test::StateSquad;
using turn_test::StateTeam;

// The units and soldiers are made directly, with no battle around them, and events find them
// through the id registries. TearDown empties the log while the objects still exist, because
// events can hold pointers to them, and clears the registries only after the objects are gone.
// UseProgramRecords there undoes the record doubles that some tests install.
struct UnitEventsTest : ::testing::Test {
    void SetUp() override {
        ClearIdRegistries();
        // Readers are forgotten before the unit kinds are registered, so a record can be read back
        // only through what RegisterUnitEventKinds sets up.
        ForgetEventReaders();
        ClearEventLog();
        RegisterUnitEventKinds();
        squad = std::make_unique<StateSquad>();
        teams[0] = std::make_unique<StateTeam>();
        teams[1] = std::make_unique<StateTeam>();
        for (auto& soldier : soldiers) soldier = std::make_unique<Soldier>();
    }
    void TearDown() override {
        ClearEventLog();
        ForgetEventReaders();
        UseProgramRecords();
        soldiers[0].reset();
        soldiers[1].reset();
        teams[0].reset();
        teams[1].reset();
        squad.reset();
        ClearIdRegistries();
    }
    // Units and soldiers are named in a record by a 16-bit id; 0 stands for none, as the records
    // without a squad or node show.
    Bytes Id(const Unit& unit) const { return U16(static_cast<std::uint32_t>(unit.Id())); }
    Bytes Id(const Soldier& soldier) const { return U16(static_cast<std::uint32_t>(soldier.Id())); }
    StateTeam& team() { return *teams[0]; }

    std::unique_ptr<StateSquad> squad;
    std::unique_ptr<StateTeam> teams[2];
    std::unique_ptr<Soldier> soldiers[2];
};

// The cut fixes the stream's size at what was written and the rewind puts it back at the start,
// ready to be read. The caller receives ownership and hands it on to the event.
std::unique_ptr<MemoryStream> StreamOf(const Bytes& bytes) {
    auto stream = std::make_unique<MemoryStream>();
    stream->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream->CutAndRewind();
    return stream;
}

TEST_F(UnitEventsTest, EachKindWritesItsRecordAndReadsItBackToTheSameBytes) {
    // The order's first byte is its type with the flag in the top bit: a unit target is 3, so with
    // the flag set it is written as 0x83, followed by the target's id and the value.
    FireOrder order;
    order.type = FireOrder::kTargetUnit;
    order.flag = true;
    order.TargetUnit(squad.get(), squad->Id());
    order.value = 7;
    // The four parts share one byte: the flag in the top bit, then two bits of sight, two of voice
    // and three of third. Here 1, 10, 01 and 101 make 0xcd.
    CommandLinkState link{2, 1, 5, true};
    // The window is written as its length, its last time, a 16-bit entry count and then an amount
    // and a time for each entry, so one entry adds eight bytes.
    SuppressionWindow window;
    window.lengthMs = 30000;
    window.lastTime = 61000;
    window.entries.push_back({1.5f, 61000});
    const struct {
        const char* name;
        std::unique_ptr<GameEvent> event;
        Bytes expected;
    } cases[] = {
        {"1 active", std::make_unique<UnitActiveEvent>(kTime, team().Id(), true), Record(1, Cat({Id(team()), {1}}))},
        {"2 morale", std::make_unique<UnitMoraleEvent>(kTime, team().Id(), 5), Record(2, Cat({Id(team()), {5}}))},
        {"3 fire at a unit", std::make_unique<UnitFireOrderEvent>(kTime, team().Id(), order),
         Record(3, Cat({Id(team()), {0x83}, Id(*squad), U32(7)}))},
        {"4 command links: flag, sight 2, voice 1, third 5",
         std::make_unique<UnitCommandLinkEvent>(kTime, team().Id(), link),
         Record(4, Cat({Id(team()), {0b1'10'01'101}}))},
        {"5 no formation node", std::make_unique<UnitFormationEvent>(kTime, team().Id(), -1),
         Record(5, Cat({Id(team()), U16(0)}))},
        {"6 pause", std::make_unique<UnitPauseEvent>(kTime, squad->Id(), 4000), Record(6, Cat({Id(*squad), U32(4000)}))},
        {"7 squad teams",
         std::make_unique<SquadTeamsEvent>(kTime, squad.get(), std::vector<Team*>{teams[1].get(), teams[0].get()}),
         Record(7, Cat({Id(*squad), {2}, Id(*teams[1]), Id(*teams[0])}))},
        {"8 squad state", std::make_unique<SquadStateEvent>(kTime, squad.get(), StreamOf({9, 8, 7})),
         Record(8, Cat({Id(*squad), U32(3), {9, 8, 7}}))},
        {"9 team's squad", std::make_unique<TeamSquadEvent>(kTime, team().Id(), squad.get()),
         Record(9, Cat({Id(team()), Id(*squad)}))},
        {"10 team members",
         std::make_unique<TeamMembersEvent>(kTime, team().Id(),
                                            std::vector<Soldier*>{soldiers[0].get(), soldiers[1].get()}),
         Record(10, Cat({Id(team()), {2}, Id(*soldiers[0]), Id(*soldiers[1])}))},
        {"13 team state", std::make_unique<UnitStateEvent>(kTime, team().Id(), StreamOf({1, 2, 3, 4})),
         Record(13, Cat({Id(team()), U32(4), {1, 2, 3, 4}}))},
        {"93 suppression", std::make_unique<TeamSuppressionEvent>(kTime, team().Id(), window),
         Record(93, Cat({Id(team()), U32(30000), U32(61000), U16(1), F32(1.5f), U32(61000)}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordOf(*c.event), c.expected);
        // Starting at 99 makes a reader that never reports the remaining bytes fail, as does one
        // that stops early. 52 is the list version the record is read as.
        std::uint32_t left = 99;
        EventPtr read = ReadRecord(c.expected, 52, &left);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(read->time, kTime);
        EXPECT_EQ(RecordOf(*read), c.expected);
    }
}

TEST_F(UnitEventsTest, ReadRecordsHoldTheirDecodedValues) {
    // The byte is 0x37: flag clear, sight 1, voice 2 and all three low bits set, which gives third
    // 7, the largest value that fits.
    EventPtr links = ReadRecord(Record(4, Cat({Id(team()), {0b0'01'10'111}})));
    auto* link = dynamic_cast<UnitCommandLinkEvent*>(links.get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->link, (CommandLinkState{1, 2, 7, false}));

    EventPtr fire = ReadRecord(Record(3, Cat({Id(team()), {0x03}, Id(*squad), U32(9)})));
    auto* order = dynamic_cast<UnitFireOrderEvent*>(fire.get());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->order.unit, squad.get()) << "the target is found while reading";
    EXPECT_EQ(order->order.value, 9);

    // Before version 33 a unit target has no value; before 38 counted fire
    // has no direction.
    EventPtr old = ReadRecord(Record(3, Cat({Id(team()), {0x03}, Id(*squad)})), 32);
    ASSERT_NE(old, nullptr);
    // The shorter old record is complete for its version: the absent value reads as 0, and the
    // absent direction of the counted order below as -1.
    EXPECT_EQ(dynamic_cast<UnitFireOrderEvent&>(*old).order.value, 0);
    EventPtr counted = ReadRecord(Record(3, Cat({Id(team()), {0x07}, U16(12)})), 37);
    ASSERT_NE(counted, nullptr);
    EXPECT_EQ(dynamic_cast<UnitFireOrderEvent&>(*counted).order.count, 12);
    EXPECT_EQ(dynamic_cast<UnitFireOrderEvent&>(*counted).order.direction, -1.0f);

    // Members and teams that find nothing are left out of the lists.
    EventPtr members = ReadRecord(Record(10, Cat({Id(team()), {3}, U16(999), Id(*soldiers[1]), U16(0)})));
    // All three ids are consumed, but only the one that finds a soldier is kept, so the list may
    // be shorter than the count in the record.
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(dynamic_cast<TeamMembersEvent&>(*members).members, std::vector<Soldier*>{soldiers[1].get()});
    // The first id does find a unit, but a squad, so the lookup has to check the kind as well as
    // the id.
    EventPtr listed = ReadRecord(Record(7, Cat({Id(*squad), {2}, Id(*squad), Id(*teams[1])})));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(dynamic_cast<SquadTeamsEvent&>(*listed).teams, std::vector<Team*>{teams[1].get()})
        << "a squad is no team";
}

TEST_F(UnitEventsTest, ListCountsAreUnsignedBytes) {
    // 200 soldier ids that find nothing: read signed, the count would be
    // negative and the ids would be read as the next records.
    Bytes fields = Cat({Id(team()), {200}});
    // Each id takes two bytes, so 400 bytes follow the count. Read as a signed byte, 200 would be
    // -56; with nothing left over and an empty list, every id was consumed and none was found.
    for (int i = 0; i < 200; ++i) fields = Cat({fields, U16(5000 + i)});
    std::uint32_t left = 99;
    EventPtr read = ReadRecord(Record(10, fields), 52, &left);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(left, 0u);
    EXPECT_TRUE(dynamic_cast<TeamMembersEvent&>(*read).members.empty());
}

// Values are given to the units directly and then overwritten by events, some built from values
// and some read from bytes, so that both routes end in the same Apply.
TEST_F(UnitEventsTest, AppliesWriteTheValuesBackIntoTheUnits) {
    team().squad = squad.get();
    TeamSquadEvent(kTime, team().Id(), nullptr).Apply();
    EXPECT_EQ(team().squad, nullptr) << "squad 0 clears the squad";
    TeamSquadEvent(kTime, team().Id(), squad.get()).Apply();
    EXPECT_EQ(team().squad, squad.get());

    // Both lists start filled, so the empty records below show that applying replaces a list whole
    // instead of adding to it. A count of 0 is a valid record, not a damaged one.
    squad->teams = {teams[0].get(), teams[1].get()};
    team().members = {soldiers[0].get()};
    ASSERT_NE(ReadRecord(Record(7, Cat({Id(*squad), {0}}))), nullptr);
    ReadRecord(Record(7, Cat({Id(*squad), {0}})))->Apply();
    ReadRecord(Record(10, Cat({Id(team()), {0}})))->Apply();
    EXPECT_TRUE(squad->teams.empty());
    EXPECT_TRUE(team().members.empty());

    // The old entry must vanish along with the old length and last time: the window is replaced,
    // not merged.
    team().suppressionWindow.entries.push_back({3.0f, 50000});
    ReadRecord(Record(93, Cat({Id(team()), U32(22000), U32(59000), U16(0)})))->Apply();
    EXPECT_TRUE(team().suppressionWindow.entries.empty());
    EXPECT_EQ(team().suppressionWindow.lengthMs, 22000);
    EXPECT_EQ(team().suppressionWindow.lastTime, 59000);

    // Morale, pause and command links are applied to the squad here; these kinds work on any unit,
    // while squad membership, members and suppression belong to teams alone.
    UnitMoraleEvent(kTime, squad->Id(), 4).Apply();
    UnitPauseEvent(kTime, squad->Id(), 2500).Apply();
    UnitCommandLinkEvent(kTime, squad->Id(), CommandLinkState{1, 1, 0, true}).Apply();
    EXPECT_EQ(squad->morale, 4);
    EXPECT_EQ(squad->pause, 2500);
    EXPECT_EQ(squad->commandLink, (CommandLinkState{1, 1, 0, true}));

    UnitActiveEvent(kTime, team().Id(), true).Apply();
    EXPECT_TRUE(team().active);
    UnitActiveEvent(kTime, team().Id(), false).Apply();
    EXPECT_FALSE(team().active);
}

TEST_F(UnitEventsTest, StateEventsApplyAgainAfterASeekAndKeepTheirWholeRecord) {
    // The doubles go in before the state hooks, and both tests that need them keep this order. The
    // hooks let a state event write and read a unit's value field.
    UseEmptyRecordDoubles();
    turn_test::InstallStateHooks();
    // Each row pairs the field the state carries with a way to build the event around a stream.
    // The hooks pointer only tells the loop which writer to use: set for a team, null for the
    // squad.
    const struct {
        const char* name;
        std::int32_t* value;
        std::function<EventPtr(std::unique_ptr<MemoryStream>)> make;
        const ObjectRecords<Team>* teamHooks;
    } cases[] = {
        {"13", &team().value,
         [&](std::unique_ptr<MemoryStream> s) { return EventPtr(new UnitStateEvent(kTime, team().Id(), std::move(s))); },
         &gRecordDoubles.teams},
        {"8", &squad->value,
         [&](std::unique_ptr<MemoryStream> s) { return EventPtr(new SquadStateEvent(kTime, squad.get(), std::move(s))); },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        *c.value = 41;
        auto state = std::make_unique<MemoryStream>();
        if (c.teamHooks != nullptr) {
            gRecordDoubles.teams.writeState(*state, team());
        } else {
            gRecordDoubles.squads.writeState(*state, *squad);
        }
        // Followed by bytes the state reader does not read.
        state->WriteU32(0xdeadbeef);
        state->CutAndRewind();
        // The size is taken now because the next line moves the stream into the event.
        const std::uint32_t size = state->Size();
        EventPtr event = c.make(std::move(state));
        // The record is taken before the first Apply, so the comparison after two rounds shows
        // that applying leaves the event's bytes whole, including the four the state reader does
        // not reach.
        const Bytes record = RecordOf(*event);
        // The field is spoiled before each round, so reaching 41 a second time means the stream
        // was read from its start again. Without a rewind the second Apply would begin where the
        // first one stopped.
        for (int round = 0; round < 2; ++round) {
            *c.value = 99;
            event->Apply();
            EXPECT_EQ(*c.value, 41) << "round " << round;
        }
        EXPECT_EQ(RecordOf(*event), record) << "the stream is rewound, never cut";
        // The event read from bytes holds a stream of its own, made by the reader, and must pass
        // the same two rounds.
        EventPtr read = ReadRecord(record);
        ASSERT_NE(read, nullptr);
        for (int round = 0; round < 2; ++round) {
            *c.value = 98;
            read->Apply();
            EXPECT_EQ(*c.value, 41) << "read, round " << round;
        }
        EXPECT_EQ(RecordOf(*read), record);
        // One byte of kind, three of time, two of id and four of length come before the state, so
        // the trailing bytes are counted in the size too.
        EXPECT_EQ(record.size(), 1u + 3u + 2u + 4u + size);
    }
}

TEST_F(UnitEventsTest, EventsNamingNoUnitOrTheOtherKindDoNothing) {
    // The fields are set to values a stray Apply would change: every record here that finds the
    // wrong unit would empty the list, clear the squad or overwrite the length.
    team().members = {soldiers[0].get()};
    team().squad = squad.get();
    team().suppressionWindow.lengthMs = 1234;
    squad->morale = 3;
    const Bytes none = U16(999);
    const Bytes aSquad = Id(*squad);
    // Id 999 belongs to no unit; the squad's id is used for the kinds that need a team. All of the
    // records are well formed, so they must be read without error and fail to act only when
    // applied.
    const Bytes records[] = {
        Record(1, Cat({none, {1}})),
        Record(2, Cat({none, {1}})),
        Record(6, Cat({none, U32(5)})),
        Record(9, Cat({aSquad, U16(0)})),
        Record(10, Cat({aSquad, {0}})),
        Record(93, Cat({aSquad, U32(1), U32(2), U16(0)})),
        Record(7, Cat({none, {0}})),
        Record(8, Cat({none, U32(0)})),
        Record(13, Cat({aSquad, U32(0)})),
    };
    UseEmptyRecordDoubles();
    turn_test::InstallStateHooks();
    for (const Bytes& record : records) {
        SCOPED_TRACE(static_cast<int>(record[0]));
        EventPtr event = ReadRecord(record);
        ASSERT_NE(event, nullptr);
        event->Apply();
    }
    EXPECT_EQ(team().members, std::vector<Soldier*>{soldiers[0].get()});
    EXPECT_EQ(team().squad, squad.get());
    EXPECT_EQ(team().suppressionWindow.lengthMs, 1234);
    EXPECT_EQ(squad->morale, 3);
    EXPECT_FALSE(squad->active);
}

TEST_F(UnitEventsTest, HostileRecordsAreRefused) {
    const Bytes t = Id(team());
    // The rows either end before a field is complete, claim more data than follows, or hold a
    // value out of range. Morale 7 is refused while 5 is read elsewhere in this file, and 0xff
    // stands for -1. A length such as 0x7fffffff has to be held against the bytes that remain
    // before it is used.
    const struct {
        const char* name;
        Bytes record;
    } cases[] = {
        {"active cut short", Record(1, t)},
        {"morale 7", Record(2, Cat({t, {7}}))},
        {"morale -1", Record(2, Cat({t, {0xff}}))},
        {"cover arc cut short", Record(3, Cat({t, {0x06}, F32(1.0f)}))},
        {"command link missing", Record(4, t)},
        {"pause cut short", Record(6, Cat({t, {1, 2}}))},
        {"teams past the end", Record(7, Cat({Id(*squad), {3}, t}))},
        {"squad state longer than the bytes", Record(8, Cat({Id(*squad), U32(1000), {1, 2, 3}}))},
        {"squad state length cut short", Record(8, Cat({Id(*squad), {1, 0}}))},
        {"members past the end", Record(10, Cat({t, {2}, Id(*soldiers[0])}))},
        {"team state longer than the bytes", Record(13, Cat({t, U32(0x7fffffff)}))},
        {"suppression entries past the end", Record(93, Cat({t, U32(1), U32(2), U16(5), F32(1.0f), U32(3)}))},
        {"suppression header cut short", Record(93, Cat({t, U32(1)}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadRecord(c.record), nullptr);
        // Within a list, the list is refused and the log stays as it was.
        MemoryStream list;
        // A list starts with its count, here one record.
        list.WriteU32(1);
        list.Write(c.record.data(), static_cast<std::uint32_t>(c.record.size()));
        list.CutAndRewind();
        EXPECT_FALSE(ReadEventList(list, false, 52));
        EXPECT_TRUE(gEventLog.Empty());
    }
}

TEST_F(UnitEventsTest, PostingFunctionsLogTheUnitsCurrentParts) {
    team().morale = 2;
    team().pause = 1500;
    team().fireOrder.type = FireOrder::kFace;
    team().fireOrder.heading = 0.5f;
    team().suppressionWindow.entries.push_back({2.0f, 60000});
    // The number passed to ReplicatedPart is the kind of the event that carries that part: 2 for
    // morale, 3 for the fire order and 6 for the pause.
    PostUnitMoraleEvent(team().Id(), 61000, team().ReplicatedPart(2));
    PostUnitFireOrderEvent(team().Id(), 61000, team().ReplicatedPart(3));
    PostUnitPauseEvent(team().Id(), 61000, team().ReplicatedPart(6));
    PostTeamSuppressionEvent(team().Id(), 61000);
    PostUnitStateEvent(team().Id(), 61000, StreamOf({5, 6}));
    PostSquadStateEvent(squad->Id(), 61000, StreamOf({7}));
    PostTeamSuppressionEvent(squad->Id(), 61000);  // a squad has no window
    // Seven calls leave six events, as the squad's suppression is dropped without a trace.
    ASSERT_EQ(gEventLog.Size(), 6u);
    // The three time bytes hold bits 16 to 23 first and then the lower 16 bits, low byte first:
    // 61000 is 0xee48, so they read 0, 0x48, 0xee. The window was never given a length or a last
    // time, so 15000 and 0 are its defaults.
    const Bytes expected[] = {
        Cat({{2, 0, 0x48, 0xee}, Id(team()), {2}}),
        Cat({{3, 0, 0x48, 0xee}, Id(team()), {0x02}, F32(0.5f)}),
        Cat({{6, 0, 0x48, 0xee}, Id(team()), U32(1500)}),
        Cat({{93, 0, 0x48, 0xee}, Id(team()), U32(15000), U32(0), U16(1), F32(2.0f), U32(60000)}),
        Cat({{13, 0, 0x48, 0xee}, Id(team()), U32(2), {5, 6}}),
        Cat({{8, 0, 0x48, 0xee}, Id(*squad), U32(1), {7}}),
    };
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(RecordOf(*gEventLog[i]), expected[i]) << i;
}

// The units' own operations post 1, 7, 9 and 10 while the battle records.
struct UnitPostingTest : ::testing::Test {
    // The compute row is set before the units are made, so the recording gate is open from the
    // start.
    void SetUp() override {
        ClearIdRegistries();
        ForgetEventReaders();
        ClearEventLog();
        RegisterUnitEventKinds();
        host.playMode = PhasePlayMode::kTurnFiles;
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        battle->SetPhaseRow(Battle::kTurnFileComputePhase);
        environment.SetGameTime(kTime);
        // The battle owns what is in play.
        squad = new Squad;
        squad->SetActive(true);
        team = new Team;
        team->SetActive(true);
        soldier = new Soldier;
        soldier->SetActive(true);
        // Bringing the units into play happens with the gate open, so the log is emptied once more
        // and a test sees only its own events.
        ClearEventLog();
    }
    // The battle goes first and takes the squad, team and soldier with it, so the raw pointers
    // here dangle from then on and must not be deleted. Events still in the log are only dropped
    // afterwards, never applied.
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        ClearEventLog();
        ForgetEventReaders();
        ClearIdRegistries();
    }
    // Events are turned into bytes so that whole records can be compared, order included.
    std::vector<Bytes> Logged() const {
        std::vector<Bytes> out;
        for (GameEvent* event : gEventLog) out.push_back(RecordOf(*event));
        return out;
    }
    Bytes Id(const Unit& unit) const { return U16(static_cast<std::uint32_t>(unit.Id())); }

    // Members are destroyed in reverse order, so the battle, declared after the backend, clock,
    // environment and host, would be gone before them even without TearDown.
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    Squad* squad = nullptr;
    Team* team = nullptr;
    Soldier* soldier = nullptr;
};

// Five calls are made, of which the second and fourth change nothing and so must add no record.
// The rest give seven: two for joining, one for the soldier and four for leaving play.
TEST_F(UnitPostingTest, JoiningLeavingAndActivationArePostedOncePerChange) {
    team->JoinSquad(squad, false);
    team->JoinSquad(squad, true);  // quiet: nothing of the team's own
    team->AddSoldier(soldier);
    team->AddSoldier(soldier);  // already a member
    // One call posts four records in a fixed order: the emptied squad goes inactive and lists no
    // teams, then the team gives up its squad and goes inactive last.
    team->Deactivate();
    const Bytes s = Id(*squad);
    const Bytes t = Id(*team);
    const std::vector<Bytes> expected = {
        Record(7, Cat({s, {1}, t})),        // the squad lists the team
        Record(9, Cat({t, s})),             // the team names the squad
        Record(10, Cat({t, {1}, U16(static_cast<std::uint32_t>(soldier->Id()))})),
        Record(1, Cat({s, {0}})),           // leaving play, it leaves the squad, which has no team left
        Record(7, Cat({s, {0}})),
        Record(9, Cat({t, U16(0)})),
        Record(1, Cat({t, {0}})),
    };
    EXPECT_EQ(Logged(), expected);

    // Replayed from the log, the team leaves play again.
    team->SetActive(true);
    team->squad = squad;
    // This row closes the gate, as the next line confirms.
    battle->SetPhaseRow(Battle::kTurnFileSide0Phase);
    ASSERT_FALSE(Battle::RecordsEvents());
    // The count is taken only now because SetActive above ran while the gate was still open and
    // may have logged an event of its own.
    const std::size_t logged = gEventLog.Size();
    // Entries 5 and 6 are the team's own last two records: no squad, then inactive.
    for (std::size_t i = 5; i < 7; ++i) gEventLog[i]->Apply();
    EXPECT_EQ(team->squad, nullptr);
    EXPECT_FALSE(team->active);
    EXPECT_TRUE(battle->lists.removedTeams.Contains(team));
    EXPECT_EQ(gEventLog.Size(), logged) << "applying posts nothing while the gate is closed";

    // Nor while it is open (a replay in a row that records): the log never
    // grows under the replay's feet.
    battle->SetPhaseRow(Battle::kTurnFileComputePhase);
    ASSERT_TRUE(Battle::RecordsEvents());
    // With the gate open again only Apply itself can keep the log still: the team changes state,
    // yet no event is posted for it.
    UnitActiveEvent(kTime, team->Id(), true).Apply();
    EXPECT_TRUE(team->active);
    EXPECT_EQ(gEventLog.Size(), logged);
}

}  // namespace
