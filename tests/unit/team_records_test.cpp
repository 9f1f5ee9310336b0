// The teams' and squads' saved and state records: the lists written, read
// into a fresh battle under the stored ids and filed by their active flags,
// their links fixed up and written again to the same bytes; state records
// applied only to a unit that exists; damaged records refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "battle/BattlePhases.h"
#include "platform/MemoryStream.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/RecordBytes.h"
#include "support/RecordDoubles.h"
#include "turns/BattleObjectLists.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/SquadTypes.h"
#include "unit/Team.h"
#include "unit/TeamTypes.h"
#include "vehicle/Vehicle.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The version handed to the readers for records that the present writers made.
constexpr std::int32_t kVersion = 52;

// Wraps the bytes in a stream that ends where they end, so reading past them fails. The capacity
// is one more than the size, so it is 1 and not 0 for the empty prefix the cut loops begin with.
std::unique_ptr<MemoryStream> Exactly(const Bytes& bytes) {
    auto s = std::make_unique<MemoryStream>(static_cast<std::uint32_t>(bytes.size() + 1));
    FillExactly(*s, bytes);
    return s;
}

// Writes just the part that squads and teams share. Its length is where a team's own fields begin
// in a full record, and the tests below build their offsets on it.
Bytes UnitPart(const Unit& unit) {
    MemoryStream s;
    unit.WriteUnitRecord(s);
    s.CutAndRewind();
    return Bytes(s.Data(), s.Data() + s.Size());
}

// Builds a small battle, writes it to bytes and reads it back. Formation nodes, squads and teams
// go through the program's own records; soldiers and vehicles do not, so a test that needs them
// must make them again itself.
struct TeamRecordsTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        UseOnlyProgramRecords<&BattleRecords::formationNodes, &BattleRecords::squads, &BattleRecords::teams>();
    }
    void TearDown() override {
        BattleTest::TearDown();
        // The choice of records is shared between tests, so the program's full set is put back.
        UseProgramRecords();
    }
    // What the units name that the lists do not store (their records join
    // later), made alike in every battle: soldiers 1 and 2 and vehicle 1.
    void AddNamedObjects() {
        first = AddActiveSoldier(1, {10.0f, 10.0f, 0.0f});
        second = AddActiveSoldier(1, {12.0f, 10.0f, 0.0f});
        vehicle = AddBattleVehicle(*battle, 0, {50.0f, 50.0f, 0.0f});
    }
    // Gives the shared unit fields distinct values, so that a field lost or swapped in a record
    // shows. The squad and the lead team are both filled by it.
    static void FillUnit(Unit& unit, Vehicle* target, FormationNode* formation) {
        unit.identity = UnitIdentity{1, 2, 3, 0, 2};
        unit.customName = "Able";
        unit.number = 2;
        unit.state = 4;
        unit.stateTime = 9000;
        unit.currentOrder = Order(5, 321, 1.0f);
        unit.currentOrder.issuer = 7;
        unit.pendingOrder.kind = 20;
        unit.morale = 3;
        unit.hideToggle = true;
        unit.crewsExposed = true;
        unit.pause = 5000;
        unit.timeStamp = 1234;
        unit.formationNode = formation;
        unit.firstFormationNode = formation;
        unit.vehicle = target;
        unit.fireOrder.type = FireOrder::kTargetVehicle;
        // The order holds the vehicle and its id together; the id is what can be matched again in
        // a new battle.
        unit.fireOrder.TargetVehicle(target, target->Id());
        unit.commandLink = CommandLinkState{2, 1, 5, true};
        Waypoint toLocation;
        toLocation.kind = 3;
        // One waypoint leads to a location and the other to a vehicle, so both forms of
        // destination are written and read.
        toLocation.SetLocationDestination(40);
        toLocation.pause = 2000;
        Waypoint toVehicle;
        toVehicle.kind = 4;
        toVehicle.SetVehicleDestination(target, target->Id());
        unit.waypoints = {toLocation, toVehicle};
    }
    // A squad of two teams, a waiting team and a removed one.
    void Populate() {
        AddNamedObjects();
        node = new FormationNode();
        squad = new Squad();
        squad->SetActive(true);
        FillUnit(*squad, vehicle, node);
        squad->squadType = 3;
        lead = AddActiveTeam(1);
        FillUnit(*lead, vehicle, node);
        lead->teamType = 3;
        lead->routeJob.status = 2;
        lead->leaveReason = 3;
        lead->setUpWeaponWhenIdle = false;
        lead->stress = 40;
        lead->moraleStressA = -2;
        lead->moraleStressB = 9;
        lead->routeLength = 120.5f;
        lead->endFacing = 0.75f;
        lead->route = {5, 6, 7};
        lead->memberSpots = {TeamSpot{10, 11, 3, -1, 0}, TeamSpot{12, 13, 4, 2, 1}};
        lead->reserved = 0;
        lead->suppressionWindow.Add(12.0f, 800);
        lead->members = {first};
        // The sighted vehicle and the remembered soldier are not stored in the lists, so both
        // links depend on the named objects being there again.
        lead->sighted.insert(vehicle);
        lead->knownContacts.insert(second, ContactMemory{{1.0f, 2.0f, 3.0f}, 4000});
        cover = AddActiveTeam(1);
        cover->teamType = 4;
        cover->members = {second};
        lead->target.kind = TargetRef::kUnit;
        // The lead team comes before its target in the lists, so its record names a team whose own
        // record is still to come.
        lead->target.unit = cover;
        squad->teams = {lead, cover};
        squad->boundList = {cover};
        lead->squad = squad;
        lead->originSquad = squad;
        cover->squad = squad;
        // Waiting units stand in the waiting list alone, flagged active.
        late = new Team;
        late->identity.reinforcementGroup = 2;
        // The flag is set directly, since activating the team in the usual way would file it among
        // the teams in play.
        late->active = true;
        battle->lists.waitingTeams.Append(late);
        gone = AddActiveTeam(0);
        // Activated first and then taken out, which puts it in the removed list.
        gone->SetActive(false);
    }
    // Writes the whole battle. The tests compare two such writings byte by byte.
    Bytes Lists() {
        MemoryStream s;
        WriteBattleObjectLists(*battle, s);
        s.CutAndRewind();
        return Bytes(s.Data(), s.Data() + s.Size());
    }
    // The order matters: the old battle goes first, then the ids are cleared so that the stored
    // ones are free again, and the named objects are made before the records are read. Afterwards
    // the soldiers and the vehicle are the new ones, but the squad, team and node pointers of this
    // fixture still hold addresses from the old battle and must not be used.
    bool ReadInto(const Bytes& bytes) {
        battle.reset();
        ClearIdRegistries();
        battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        AddNamedObjects();
        return ReadBattleObjectLists(*battle, *Exactly(bytes), kVersion);
    }
    // Squads and teams share one register of ids, so an id may belong to a squad; that gives null
    // here, as an unknown id does.
    Team* TeamById(std::int32_t id) {
        Unit* unit = FindUnitById(id);
        return unit != nullptr ? unit->AsTeam() : nullptr;
    }

    // Set by Populate; the first three are set anew whenever the named objects are made.
    Soldier* first = nullptr;
    Soldier* second = nullptr;
    Vehicle* vehicle = nullptr;
    FormationNode* node = nullptr;
    Squad* squad = nullptr;
    Team* lead = nullptr;
    Team* cover = nullptr;
    Team* late = nullptr;
    Team* gone = nullptr;
};

TEST_F(TeamRecordsTest, UnitsComeBackUnderTheirIdsWithTheirLinksAndWriteTheSameBytes) {
    Populate();
    // The ids are copied now because the objects themselves are gone once the bytes are read.
    const std::int32_t squadId = squad->Id(), leadId = lead->Id(), coverId = cover->Id();
    const std::int32_t lateId = late->Id(), goneId = gone->Id();
    const Bytes saved = Lists();
    ASSERT_TRUE(ReadInto(saved));
    // Reading leaves the links between units as ids; this second pass turns them into pointers
    // once every record is there.
    FixUpBattleObjectLists(*battle);

    // Filed by their active flags: the waiting team is in play until the
    // reinforcements take it out again, the removed one stays removed.
    ASSERT_EQ(battle->lists.squads.Size(), 1u);
    // The lead, the covering and the late team; the one taken out of play is counted in the
    // removed list.
    ASSERT_EQ(battle->lists.teams.Size(), 3u);
    ASSERT_EQ(battle->lists.removedTeams.Size(), 1u);
    EXPECT_EQ(battle->lists.removedTeams[0], TeamById(goneId));
    EXPECT_TRUE(battle->lists.removedOrderTakers.Contains(TeamById(goneId)));
    EXPECT_EQ(battle->lists.teams[2], TeamById(lateId));
    EXPECT_EQ(TeamById(lateId)->identity.reinforcementGroup, 2);

    Squad& readSquad = *battle->lists.squads[0];
    Team& readLead = *TeamById(leadId);
    Team& readCover = *TeamById(coverId);
    EXPECT_EQ(readSquad.Id(), squadId);
    EXPECT_EQ(readSquad.squadType, 3);
    EXPECT_EQ(readSquad.teams, (std::vector<Team*>{&readLead, &readCover}));
    EXPECT_EQ(readSquad.boundList, std::vector<Team*>{&readCover});
    EXPECT_EQ(readSquad.customName, "Able");
    EXPECT_EQ(readSquad.identity, (UnitIdentity{1, 2, 3, 0, 2}));
    ASSERT_EQ(battle->lists.formationNodes.Size(), 1u);
    EXPECT_EQ(readSquad.formationNode, battle->lists.formationNodes[0]);
    EXPECT_EQ(readSquad.firstFormationNode, battle->lists.formationNodes[0]);
    // The vehicle is the one made again by ReadInto, so a match means the stored id was resolved
    // in the new battle.
    EXPECT_EQ(readSquad.vehicle, vehicle);
    EXPECT_EQ(readSquad.fireOrder.vehicle, vehicle);
    ASSERT_EQ(readSquad.waypoints.size(), 2u);
    EXPECT_EQ(readSquad.waypoints[1].vehicle, vehicle);
    EXPECT_EQ(readSquad.currentOrder.kind, 5);
    EXPECT_EQ(readSquad.pendingOrder.kind, 20);
    EXPECT_EQ(readSquad.morale, 3);
    EXPECT_TRUE(readSquad.hideToggle);
    EXPECT_EQ(readSquad.timeStamp, 1234u);

    EXPECT_EQ(readLead.squad, &readSquad);
    EXPECT_EQ(readLead.originSquad, &readSquad);
    EXPECT_EQ(readLead.members, std::vector<Soldier*>{first});
    EXPECT_EQ(readCover.members, std::vector<Soldier*>{second});
    EXPECT_EQ(readLead.target.unit, &readCover);
    EXPECT_TRUE(readLead.sighted.contains(vehicle));
    // Checked before the next line follows the pointer, which would otherwise be null for a lost
    // contact.
    ASSERT_NE(readLead.knownContacts.find(second), nullptr);
    EXPECT_EQ(readLead.knownContacts.find(second)->time, 4000u);
    EXPECT_EQ(readLead.route, (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_EQ(readLead.memberSpots.size(), 2u);
    EXPECT_EQ(readLead.memberSpots[1].storey, 1);
    EXPECT_EQ(readLead.teamType, 3);
    EXPECT_EQ(readLead.leaveReason, 3);
    EXPECT_FALSE(readLead.setUpWeaponWhenIdle);
    EXPECT_EQ(readLead.routeJob.status, 2);
    EXPECT_FLOAT_EQ(readLead.routeLength, 120.5f);

    // Writing again covers the fields not compared one by one above. The late team stood in the
    // waiting list the first time and among the teams now, so the bytes must not depend on which
    // of the two holds it.
    EXPECT_EQ(Lists(), saved);
}

// An id that leads nowhere does not make the reading fail. The fix-up removes such entries from
// lists and sets single links to null.
TEST_F(TeamRecordsTest, IdsThatNameNothingAreDroppedAtTheFixUp) {
    Populate();
    const std::int32_t leadId = lead->Id();
    const Bytes saved = Lists();
    // These are the steps of ReadInto without making the named objects, which is the point of the
    // test.
    battle.reset();
    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kLoadedPhase);
    ASSERT_TRUE(ReadBattleObjectLists(*battle, *Exactly(saved), kVersion));  // no soldiers, no vehicle
    FixUpBattleObjectLists(*battle);
    Team& readLead = *TeamById(leadId);
    EXPECT_TRUE(readLead.members.empty());
    EXPECT_TRUE(readLead.sighted.empty());
    EXPECT_TRUE(readLead.knownContacts.empty());
    EXPECT_EQ(readLead.vehicle, nullptr);
    // A waypoint to a vehicle that is gone leads to location 1.
    ASSERT_EQ(readLead.waypoints.size(), 2u);
    EXPECT_TRUE(readLead.waypoints[1].destinationIsLocation);
    EXPECT_EQ(readLead.waypoints[1].destination, 1);
}

// Makes an old record by cutting the newer fields out of a present one, then expects those fields
// to read as zero.
TEST_F(TeamRecordsTest, OlderFilesReadWithoutTheFieldsTheyLack) {
    AddNamedObjects();
    Team* team = AddActiveTeam(1);
    // Neither value is zero, so a zero after reading cannot have come from this team.
    team->timeStamp = 77;
    team->reserved = 5;
    const Bytes current = WrittenBytes(*team);
    // Version 17: no time stamp, no contact weapon lists, no reserved word,
    // no mount id (4 + 2 + 2 + 4 + 2 bytes fewer).
    const Bytes unit = UnitPart(*team);
    // The time stamp is the last four bytes of the shared part, and leaving them off gives the
    // older layout.
    Bytes old(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(unit.size() - 4));
    const std::size_t rest = unit.size();
    const std::size_t setAt = rest + 55;  // job .. members count, then the sighted set
    // Copies the team's own fields up to and including the members count. The offset of 55 holds
    // because the lists before it are empty in this team.
    old.insert(old.end(), current.begin() + static_cast<std::ptrdiff_t>(rest), current.begin() + static_cast<std::ptrdiff_t>(setAt));
    old.insert(old.end(), {0, 0, 0, 0, 0, 0, 0, 0});  // two lists each, empty
    // The target kind is 37 bytes into the team's own part, which begins four bytes earlier here
    // for want of the time stamp.
    old[rest - 4 + 37] = 7;  // no target, as the kinds were numbered then
    const std::int32_t id = team->Id();
    // Deactivating files the team in both removed lists, so it must be taken out of them before
    // the delete or they would keep a dangling pointer. Deleting it frees its id, which the reader
    // needs, as it refuses an id in use.
    team->SetActive(false);
    battle->lists.removedTeams.Remove(team);
    battle->lists.removedOrderTakers.Remove(team);
    delete team;
    Team* read = Team::ReadSaved(*Exactly(old), 17);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Id(), id);
    EXPECT_EQ(read->timeStamp, 0u);
    EXPECT_EQ(read->reserved, 0);
}

// Each damaged record must give null, add nothing to the team list and leave its id unregistered.
TEST_F(TeamRecordsTest, DamagedRecordsAreRefusedWithNothingMadeOrRegistered) {
    AddNamedObjects();
    // Stays alive throughout so that its id is taken when a record claims it.
    Team* holder = AddActiveTeam(1);
    Team* model = AddActiveTeam(1);
    model->waitTimer.period = 0;
    const Bytes good = WrittenBytes(*model);
    const std::size_t u = UnitPart(*model).size();
    const std::int32_t modelId = model->Id();
    model->SetActive(false);
    battle->lists.removedTeams.Remove(model);
    battle->lists.removedOrderTakers.Remove(model);
    delete model;
    // Counted after the model is gone, so any team left behind by a refused record would raise it.
    const std::size_t teams = battle->lists.teams.Size();
    const auto holderId = static_cast<std::uint8_t>(holder->Id());
    // Bytes to put at an offset of a good record. With orBits set they are merged into what is
    // there, which leaves the other values packed into the same bytes as they were.
    struct Case {
        const char* what;
        std::size_t at;
        Bytes bytes;
        bool orBits = false;
    };
    // Offsets below u lie in the shared part, those from u on in the team's own. They hold because
    // the model's lists are empty: with no waypoints, their count is the four bytes before the
    // closing time stamp, at u - 8. Numbers are stored low byte first, so FF FF FF 0F is a count
    // of 268435455, far beyond the bytes that follow.
    const Case cases[] = {
        {"an order kind past the table", 7, {30}},
        {"a status past the team's statuses", 1, {17, 0}},
        {"a negative status", 1, {0xFF, 0xFF}},
        {"side 2", 9, {0x80}},
        {"the squad bit in a team's record", 13, {0x80}, true},
        {"a morale state past the table", 13, {0x03, 0x80}, true},
        {"an id another unit holds", 15, {holderId, 0}},
        {"a waypoint count past the end", u - 8, {0xFF, 0xFF, 0xFF, 0x0F}},
        {"a target kind past the table", u + 37, {12}},
        {"a suppression count past the end", u + 46, {0xFF, 0xFF}},
        {"a route count past the end", u + 48, {0xFF, 0xFF}},
        {"a spot count past the end", u + 50, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"a member count past the end", u + 54, {0xFF}},
        {"a contact count past the end", u + 55, {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the good bytes again, so one damage at a time is tested.
        Bytes bytes = good;
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            bytes[c.at + i] = c.orBits ? static_cast<std::uint8_t>(bytes[c.at + i] | c.bytes[i]) : c.bytes[i];
        }
        EXPECT_EQ(Team::ReadSaved(*Exactly(bytes), kVersion), nullptr);
        EXPECT_EQ(battle->lists.teams.Size(), teams);
        EXPECT_EQ(FindUnitById(modelId), nullptr);
    }
    // Tries every shorter length from nothing up to one byte less than the whole, so the record
    // may end inside any field.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_EQ(Team::ReadSaved(*Exactly(Prefix(good, cut)), kVersion), nullptr) << cut;
    }
    EXPECT_EQ(battle->lists.teams.Size(), teams);
    EXPECT_EQ(FindUnitById(modelId), nullptr);
    // The uncut record is still accepted after all the refusals, which shows that none of them had
    // kept the id.
    EXPECT_NE(Team::ReadSaved(*Exactly(good), kVersion), nullptr);
    EXPECT_NE(FindUnitById(modelId), nullptr);

    // A squad's record refuses the same way, and a team's record read as a
    // squad's is refused by its squad bit.
    Squad* squadModel = new Squad();
    squadModel->SetActive(true);
    const Bytes squadGood = WrittenBytes(*squadModel);
    for (std::size_t cut = 0; cut < squadGood.size(); ++cut) {
        EXPECT_EQ(Squad::ReadSaved(*Exactly(Prefix(squadGood, cut)), kVersion), nullptr) << cut;
    }
    // The bytes are a complete and valid team record, so it is the kind of unit that is refused
    // here and not its length.
    EXPECT_EQ(Squad::ReadSaved(*Exactly(good), kVersion), nullptr);
}

// A state record changes a unit already in the battle and does not make one. What it holds depends
// on the play mode, so the whole round is run for both.
TEST_F(TeamRecordsTest, StateRecordsApplyOnlyToAUnitThatExists) {
    Populate();
    for (std::int32_t mode : {PhasePlayMode::kHotSeat, PhasePlayMode::kNetwork}) {
        SCOPED_TRACE(mode);
        host.playMode = mode;
        MemoryStream state;
        lead->WriteState(state);
        state.CutAndRewind();
        const Bytes record(state.Data(), state.Data() + state.Size());
        // The fields are changed after writing, so that applying the record has a visible effect.
        lead->morale = 5;
        lead->members = {second};
        lead->sighted.clear();
        lead->waypoints.clear();
        lead->hideToggle = false;
        auto readState = ProgramBattleRecords().teams.readState;
        // The second argument says whether to apply the record; with false it is read and judged
        // but nothing is changed.
        EXPECT_TRUE(readState(*Exactly(record), false));
        EXPECT_EQ(lead->morale, 5);  // only checked
        for (std::size_t cut = 0; cut < record.size(); ++cut) {
            // These calls do ask for the change. That morale is still 5 after them shows a record
            // is read to its end before the first field is set.
            EXPECT_FALSE(readState(*Exactly(Prefix(record, cut)), true)) << cut;
        }
        EXPECT_EQ(lead->morale, 5);
        EXPECT_TRUE(readState(*Exactly(record), true));
        EXPECT_EQ(lead->morale, 3);
        EXPECT_EQ(lead->members, std::vector<Soldier*>{first});
        EXPECT_TRUE(lead->sighted.contains(vehicle));
        EXPECT_EQ(lead->fireOrder.vehicle, vehicle);
        // The toggles and the route travel in network play only.
        EXPECT_EQ(lead->hideToggle, mode == PhasePlayMode::kNetwork);
        EXPECT_EQ(lead->waypoints.size(), mode == PhasePlayMode::kNetwork ? 2u : 0u);
        // In network play the window becomes the sender's sum.
        if (mode == PhasePlayMode::kNetwork) EXPECT_FLOAT_EQ(lead->suppressionWindow.Sum(0), 12.0f);
        // The hot seat record did not bring these two back, so they are restored by hand for the
        // network round to write. The squad's waypoints serve because both units were filled
        // alike.
        lead->hideToggle = true;
        lead->waypoints = squad->waypoints;

        Bytes unknown = record;
        // The record opens with the unit's id, low byte first, so changing this byte sends it to
        // another unit.
        unknown[0] = 0x7F;  // no unit 127
        EXPECT_FALSE(readState(*Exactly(unknown), true));
        Bytes squadId = record;
        squadId[0] = static_cast<std::uint8_t>(squad->Id());
        EXPECT_FALSE(readState(*Exactly(squadId), true));  // a squad is not a team
        if (mode == PhasePlayMode::kNetwork) {
            // The peer's suppression, the record's last field, must be a number.
            Bytes notANumber = record;
            const float nan = std::numeric_limits<float>::quiet_NaN();
            // Copied over the last four bytes, the size of a float; the length stays right, so the
            // value itself must be what is refused.
            std::memcpy(&notANumber[notANumber.size() - sizeof nan], &nan, sizeof nan);
            EXPECT_FALSE(readState(*Exactly(notANumber), true));
        }
    }
}

// The list of teams is replaced as a whole and in the record's order: one team before, the lead
// and the covering team after.
TEST_F(TeamRecordsTest, TheSquadsStateRecordReplacesItsTeams) {
    Populate();
    MemoryStream state;
    squad->WriteState(state);
    state.CutAndRewind();
    const Bytes record(state.Data(), state.Data() + state.Size());
    // Reduced to one team so that the lead team can come back only through the record.
    squad->teams = {cover};
    squad->morale = 6;
    auto readState = ProgramBattleRecords().squads.readState;
    EXPECT_TRUE(readState(*Exactly(record), true));
    EXPECT_EQ(squad->teams, (std::vector<Team*>{lead, cover}));
    EXPECT_EQ(squad->morale, 3);
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        // Tried after the full record was applied; a cut one is refused although it names a squad
        // that exists.
        EXPECT_FALSE(readState(*Exactly(Prefix(record, cut)), true)) << cut;
    }
    Bytes teamId = record;
    // The id belongs to a unit in play, but to a team, so the squads' reader refuses it.
    teamId[0] = static_cast<std::uint8_t>(lead->Id());
    EXPECT_FALSE(readState(*Exactly(teamId), true));
}

}  // namespace
