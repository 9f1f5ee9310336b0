// Teams made from their type: the men of the type's slots, an empty
// inactive team for a size factor of 0, the same team from the same seed,
// its timers started (also when read from a file) and its route job leaving
// the scheduler with it; the type table and its start-up check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <memory>
#include <vector>

#include "battle/JobScheduler.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "support/BattleTest.h"
#include "support/RecordBytes.h"
#include "unit/SquadTypes.h"
#include "unit/Team.h"
#include "unit/TeamTypes.h"
#include "unit/UnitNames.h"
#include "unit/UnitTableCheck.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both tests that read a record back hand this number to ReadSaved, while Write takes no version,
// so it has to name the layout Write produces or the round trips fail.
constexpr std::int32_t kVersion = 52;

// Side 0 with a custom name. The name is there for the test that checks it arrives in
// team->customName; the other fields keep their defaults.
UnitSpawnParams BlueParams() {
    UnitSpawnParams params;
    params.soldiers.identity.side = 0;
    params.customName = "Able";
    return params;
}

UnitSpawnParams RedParams() {
    UnitSpawnParams params;
    params.soldiers.identity.side = 1;
    params.soldiers.identity.nation = 1;
    return params;
}

// CutAndRewind has to come before Data and Size are read. The bytes are copied out because the
// stream is local, so a record outlives both the stream and the team it was taken from.
Bytes Record(const Team& team) {
    MemoryStream s;
    team.Write(s);
    s.CutAndRewind();
    return Bytes(s.Data(), s.Data() + s.Size());
}

struct TeamCreationTest : BattleTest {};

// The kinds stand in slot order, and their number is also the expected member count and full
// strength. The red flag picks the spawn parameters and with them the expected side, 1 instead of
// 0.
struct SlotCase {
    std::int32_t type;
    bool red;
    std::vector<std::int32_t> kinds;
};

TEST_F(TeamCreationTest, TheTypesKindsFillTheSlotsInOrder) {
    const SlotCase cases[] = {
        {22, false, {2, 3}},
        {23, false, {4, 3}},
        {18, false, {1, 3, 4, 5}},
        {26, false, {10, 11, 12}},
        {409, true, {560, 550, 551, 561}},
        {456, true, {560, 562}},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.type);
        // The constructor enters the team in the battle's lists by itself. For type 22 it must
        // make two men: members[0] of kind 2 with number 0 and members[1] of kind 3 with number 1.
        auto* team = new Team(c.type, 2, 1.0f, c.red ? RedParams() : BlueParams());
        EXPECT_TRUE(team->active);
        EXPECT_TRUE(battle->lists.teams.Contains(team));
        EXPECT_EQ(team->number, 2);
        EXPECT_EQ(team->state, 1);
        EXPECT_EQ(team->teamType, c.type);
        // An assertion rather than an expectation, because the loop below indexes members by the
        // length of kinds and would read past the end of a shorter list.
        ASSERT_EQ(team->members.size(), c.kinds.size());
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            const Soldier& s = *team->members[i];
            EXPECT_EQ(s.kind, c.kinds[i]);
            EXPECT_EQ(s.number, static_cast<std::int32_t>(i));
            EXPECT_EQ(s.team, team);
            EXPECT_EQ(s.firstTeam, team);
            EXPECT_EQ(s.side, c.red ? 1 : 0);
        }
        EXPECT_EQ(team->GetFullStrength(), static_cast<std::int32_t>(c.kinds.size()));
        EXPECT_EQ(team->iconSymbol, kTeamTypes[static_cast<std::size_t>(c.type)].symbol);
    }
}

TEST_F(TeamCreationTest, ASizeFactorOfZeroMakesAnInactiveEmptyTeam) {
    // Type 18 has four filled slots in the test above, so the empty team here comes from the size
    // factor alone and not from a row without soldiers.
    auto* team = new Team(18, 1, 0.0f, BlueParams());
    EXPECT_FALSE(team->active);
    EXPECT_TRUE(team->members.empty());
    // The empty team is still kept track of: it is entered among the removed teams instead of the
    // active ones.
    EXPECT_TRUE(battle->lists.removedTeams.Contains(team));
    EXPECT_FALSE(battle->lists.teams.Contains(team));
}

TEST_F(TeamCreationTest, ANewTeamStartsItsTimersAndIsEmptyOfContactsAndFire) {
    auto* team = new Team(22, 1, 1.0f, BlueParams());
    EXPECT_EQ(team->customName, "Able");
    EXPECT_EQ(team->contactTimer.period, Team::kContactMs);
    EXPECT_EQ(team->contactShareTimer.period, Team::kContactShareMs);
    EXPECT_EQ(team->moraleTimer.period, Team::kMoraleMs);
    EXPECT_EQ(team->targetTimer.period, Team::kTargetMs);
    EXPECT_EQ(team->suppressionTimer.period, Team::kSuppressionMs);
    EXPECT_EQ(team->suppressionEventTimer.period, Team::kSuppressionEventMs);
    EXPECT_EQ(team->rejoinTimer.period, 12000);  // hot-seat play
    host.playMode = 4;
    // RejoinPeriodMs is static and reads the play mode when it is called, so changing the mode
    // after the team was made moves the answer from 12000 to 16000.
    EXPECT_EQ(Team::RejoinPeriodMs(), 16000);
    EXPECT_EQ(team->target.kind, TargetRef::kNone);
    EXPECT_TRUE(team->suppressionWindow.entries.empty());
    EXPECT_EQ(team->suppressionWindow.lengthMs, 15000);
    EXPECT_TRUE(team->setUpWeaponWhenIdle);
    EXPECT_FLOAT_EQ(team->routeLength, -1.0f);
    EXPECT_EQ(team->routeJob.status, 0);
    // The team's members see one another.
    for (Soldier* member : team->members) EXPECT_TRUE(team->sighted.contains(member));
}

TEST_F(TeamCreationTest, OneSeedMakesTheSameTeamTwice) {
    // Builds the whole setting anew for each run. The old battle goes before the id registries are
    // emptied, and the new one is made only once ids, random state and unit sequence are back at
    // their start; a counter left running would make the two records differ.
    const auto make = [this](std::vector<std::string>& names) {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
        ResetRandom();
        ResetUnitSequence();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        // Seeding comes after the battle is built, so random numbers drawn while building it
        // cannot shift the ones the team gets.
        SeedRandom(4321);
        auto* team = new Team(409, 1, 1.0f, RedParams());
        names.clear();
        // The names are copied as strings, since the next call destroys the battle in which these
        // soldiers were made.
        for (const Soldier* s : team->members) names.push_back(s->name);
        return Record(*team);
    };
    std::vector<std::string> firstNames, secondNames;
    const Bytes first = make(firstNames);
    const Bytes second = make(secondNames);
    EXPECT_EQ(firstNames, secondNames);
    ASSERT_EQ(first.size(), second.size());
    // Comparing byte by byte reports the offset of each difference, which helps to find the field
    // that varies.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(TeamCreationTest, ATeamReadFromAFileStartsItsTimers) {
    auto* team = new Team(23, 1, 1.0f, BlueParams());
    const std::int32_t id = team->Id();
    const Bytes saved = Record(*team);
    battle.reset();
    // The registries are emptied so that the team read back can take the id it was saved with,
    // which is checked below.
    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kLoadedPhase);
    MemoryStream s(static_cast<std::uint32_t>(saved.size()));
    FillExactly(s, saved);
    Team* read = Team::ReadSaved(s, kVersion);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Id(), id);
    EXPECT_EQ(read->teamType, 23);
    const std::uint32_t now = GameTimeNow();
    for (const GameTimer* timer : {&read->contactTimer, &read->contactShareTimer, &read->moraleTimer,
                                   &read->targetTimer, &read->suppressionTimer, &read->suppressionEventTimer,
                                   &read->rejoinTimer}) {
        EXPECT_TRUE(timer->enabled);
        EXPECT_GT(timer->period, 0);
        // The subtraction is unsigned and then read as signed, so it holds when the clock wraps:
        // due 5 and now 0xFFFFFFFB give 10. A timer already due gives a negative number and
        // passes; only one set further ahead than its period fails.
        EXPECT_LE(static_cast<std::int32_t>(timer->due - now), timer->period);
    }
}

TEST_F(TeamCreationTest, TheRouteJobsQueuedBitTravelsWithTheRecordAndLeavesWithTheTeam) {
    auto* team = new Team(22, 1, 1.0f, BlueParams());
    team->routeJob.status = 1;
    gJobScheduler->Add(&team->routeJob);
    const Bytes saved = Record(*team);
    // The team leaves both lists before it is deleted, so neither holds a pointer to freed memory
    // when the battle is reset.
    battle->lists.teams.Remove(team);
    battle->lists.activeOrderTakers.Remove(team);
    delete team;
    // The job is a member of the team, so a scheduler that kept its address after the delete would
    // point into freed memory.
    EXPECT_EQ(gJobScheduler->JobCount(), 0u);
    battle.reset();

    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kLoadedPhase);
    MemoryStream s(static_cast<std::uint32_t>(saved.size()));
    FillExactly(s, saved);
    Team* read = Team::ReadSaved(s, kVersion);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->routeJob.status, 1);
    EXPECT_TRUE(gJobScheduler->Contains(&read->routeJob));
    // Written again after the unit part: queued, status 1 (its members and
    // contacts wait for the fix-up here).
    const Bytes again = Record(*read);
    MemoryStream unitPart;
    read->WriteUnitRecord(unitPart);
    unitPart.CutAndRewind();
    // The unit part is written first in a record, so its length is the offset of the byte that
    // follows it, the one holding the route job's status.
    const std::size_t at = unitPart.Size();
    ASSERT_LT(at, again.size());
    // The high bit 0x80 says the job was queued and the low bits hold the status: 0x80 + 1 = 0x81.
    EXPECT_EQ(saved[at], 0x81);
    EXPECT_EQ(again[at], 0x81);
}

TEST(TeamTypesTest, CodesFindTheirRowsAndEveryKnownSquadTypeNamesFilledTypes) {
    for (const std::int32_t row : {1, 3, 18, 19, 22, 23, 24, 25, 26, 409, 410, 411, 412, 413, 456}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(FindTeamTypeByCode(TeamTypeCode(row)), row);
        EXPECT_GE(TeamTypeHeadcount(row), 2);
        for (std::int32_t i = 0; i < TeamTypeHeadcount(row); ++i) {
            // Role 0 marks an empty row of the soldier kinds, so each man a type asks for must
            // have a filled row.
            EXPECT_NE(kSoldierKinds[static_cast<std::size_t>(kTeamTypes[row].soldierKinds[i])].role, 0);
        }
    }
    EXPECT_EQ(FindTeamTypeByCode(472), 1);
    for (const SquadType& squad : kSquadTypes) {
        // Code 0 marks an unused squad row. Likewise a team type of 0 below is an unfilled place
        // in the squad and is passed over.
        if (squad.code == 0) continue;
        for (const std::int32_t type : squad.teamTypes) {
            if (type != 0) EXPECT_NE(kTeamTypes[static_cast<std::size_t>(type)].code, 0) << type;
        }
    }
}

TEST(TeamTypesTest, OnlyTheMortarTeamCarriesACrewServedWeapon) {
    EXPECT_EQ(TeamTypeCrewWeaponCount(24, 0), 1);
    EXPECT_EQ(TeamTypeCrewWeaponCount(22, 0), 0);
    // Row 0 must be answered with no weapon, not treated as an error.
    EXPECT_EQ(TeamTypeCrewWeaponCount(0, 0), 0);
}

TEST(TeamTypesTest, TheNamesComeFromTheTypesNameLines) {
    std::string text;
    BuildTeamName(24, text, 0, 2, std::string(), false, 0, 1);
    EXPECT_FALSE(text.empty());
    const std::vector<std::int32_t> lines = UsedNameLines();
    for (const std::int32_t line : {kMachineGunNameLine, kAntitankNameLine, kMortarNameLine}) {
        EXPECT_TRUE(std::find(lines.begin(), lines.end(), line) != lines.end()) << line;
    }
}

struct TypeFaultCase {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; the row to spoil
    // comes in as the argument.
    void (*spoil)(TeamType&);
    const char* text;
};

TEST(TeamTypesTest, TheStartUpCheckRefusesABadTypeRow) {
    // The built-in tables must pass first, or a fault found below could come from them and not
    // from the spoilt row.
    EXPECT_FALSE(CheckUnitTables().has_value());
    const TypeFaultCase cases[] = {
        {"code used twice", [](TeamType& t) { t.code = 18; }, "kTeamTypes row 19: code 18 also in row 18"},
        {"code past the range", [](TeamType& t) { t.code = 474; }, "kTeamTypes row 19: code 474"},
        {"unknown symbol", [](TeamType& t) { t.symbol = 3; }, "kTeamTypes row 19: symbol 3"},
        {"unknown long name", [](TeamType& t) { t.name.longName = 725; }, "kTeamTypes row 19: designation 725"},
        {"no soldiers", [](TeamType& t) { t.soldierKinds[0] = 0; }, "kTeamTypes row 19: no soldiers"},
        {"a kind without a role", [](TeamType& t) { t.soldierKinds[1] = 13; }, "kSoldierKinds row 13 is empty"},
        {"a kind past the table", [](TeamType& t) { t.soldierKinds[1] = 600; }, "kSoldierKinds row 600 is missing"},
    };
    for (const TypeFaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh copy, so faults do not pile up and kTeamTypes stays as it is.
        // Only the team types are replaced; the other tables keep the defaults of UnitTables.
        std::vector<TeamType> types(kTeamTypes.begin(), kTeamTypes.end());
        c.spoil(types[19]);
        UnitTables tables;
        tables.teamTypes = types;
        const std::optional<TableFault> fault = CheckUnitTables(tables);
        // The fault is dereferenced on the next line, so a check that found nothing has to stop
        // the test here.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->Text(), c.text);
    }
}

}  // namespace
