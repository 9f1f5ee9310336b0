// The message that a terrain objective was reached: the soldier's formation
// and its parent, the line of the string table and the objective's name;
// named in the style of their nation unless they carry a name of their
// own; shown for the local side's soldiers only and not while the world runs
// quietly; nothing for a soldier in no formation or an objective number
// outside the side's eight.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "hud/GameView.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierObjectiveEvent.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"
#include "turns/MissionParameters.h"
#include "unit/FormationNode.h"
#include "unit/Team.h"

namespace {

// Exercises the objective message by direct calls to ShowObjectiveMessage and along two wider
// paths, the battle's timed objective check and the applying of a SoldierObjectiveEvent. Tests
// start from one soldier whose team belongs to a platoon under a company and who stands on the
// tile of objective 2; the outcome is read back from the view's player message. The last test
// covers reading such an event from a stream instead. The battle, mission parameters, id
// registries and event log are global state, so the fixture or the test itself has to clear them.
struct ObjectiveMessageTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    std::unique_ptr<GameView> view;
    FormationNode* platoon = nullptr;
    Soldier* soldier = nullptr;

    void SetUp() override {
        ClearIdRegistries();
        StringTableWriter writer;
        writer.BeginEntry("gamescreenplayermessages");
        for (int line = 0; line < 17; ++line) writer.AddLine("-");
        writer.AddLine("has reached");
        writer.BeginEntry("name");
        // Only four lines carry a word. A formation name built from any other line would come out
        // blank and fail the comparison.
        for (int line = 0; line <= 681; ++line) {
            writer.AddLine(line == 121 ? "Battalion" : line == 177 ? "Company" : line == 600 ? "Rifle"
                           : line == 681 ? "Stryker" : "");
        }
        writer.BeginEntry("ordinalnumbers");
        for (const char* ordinal : {"1st", "2nd", "3rd"}) writer.AddLine(ordinal);
        environment.Strings().LoadText(writer.Text().data(), writer.Text().size());
        gMissionParameters = MissionParameters{};
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(FirstRealTimeRow());
        view = std::make_unique<GameView>(nullptr, 0, 0, 100, 100);
        // The battle gets a plain pointer; the fixture's unique_ptr keeps ownership of the view.
        battle->gameView = view.get();

        auto* company = new FormationNode;
        company->customName = "A Company";
        platoon = new FormationNode;
        platoon->customName = "1st Platoon";
        platoon->parent = company;
        auto* team = new Team;
        team->SetActive(true);
        team->formationNode = platoon;
        soldier = new Soldier;
        soldier->SetActive(true);
        team->AddSoldier(soldier);
        // Both sides get the same objective in slot 2, so a test can change the soldier's side
        // without moving him.
        for (std::int32_t side = 0; side < 2; ++side) {
            TerrainObjective& objective = gMissionParameters.terrainObjectives[side][2];
            objective.kind = TerrainObjective::kReachKind;
            objective.area = {{3, 4}};
            objective.name = "the bridge";
        }
        soldier->position = {28.0f, 36.0f, 0.0f};  // tile (3, 4)
        environment.SetGameTime(1000);
        environment.SetClockRunning(true);
        battle->objectiveTimer.Start(10000);
    }
    void TearDown() override {
        view.reset();
        battle.reset();
        gBattle = nullptr;
        gMissionParameters = MissionParameters{};
        ClearIdRegistries();
    }
    // Searches the phase table for the first row with worldMode 2 and replayKind 0 instead of
    // fixing a row number, so reordering the table does not break the fixture. With no match it
    // returns row 0.
    static std::int32_t FirstRealTimeRow() {
        for (std::int32_t row = 0; row < kBattlePhaseCount; ++row) {
            if (BattlePhaseRow(row).worldMode == 2 && BattlePhaseRow(row).replayKind == 0) return row;
        }
        return 0;
    }
};

TEST_F(ObjectiveMessageTest, TheMessageNamesTheFormationItsParentAndTheObjective) {
    battle->ShowObjectiveMessage(soldier, 2);
    EXPECT_EQ(view->PlayerMessage(), "1st Platoon, A Company has reached the bridge");
    // Without a parent the comma goes too, not just the second name.
    platoon->parent = nullptr;
    battle->ShowObjectiveMessage(soldier, 2);
    EXPECT_EQ(view->PlayerMessage(), "1st Platoon has reached the bridge");
}

TEST_F(ObjectiveMessageTest, FormationsWithoutANameOfTheirOwnAreNamedInTheirNationsStyle) {
    // Type 5 is a rifle company, type 1 a battalion; the American infantry
    // letters its companies and writes ordinal words.
    FormationNode* company = platoon->parent;
    // With customName empty the name is put together from type, number and identity: number 2
    // gives the letter B for the company, number 3 the ordinal "3rd" for the battalion.
    platoon->customName.clear();
    platoon->formationType = 5;
    platoon->number = 2;
    platoon->identity = UnitIdentity{0, 1, 1};
    company->customName.clear();
    company->formationType = 1;
    company->number = 3;
    company->identity = UnitIdentity{0, 1, 1};
    battle->ShowObjectiveMessage(soldier, 2);
    EXPECT_EQ(view->PlayerMessage(), "B Company, 3rd Battalion has reached the bridge");
    company->number = 0;
    battle->ShowObjectiveMessage(soldier, 2);
    EXPECT_EQ(view->PlayerMessage(), "B Company, Stryker Battalion has reached the bridge");
}

TEST_F(ObjectiveMessageTest, NothingForABadObjectiveNumberOrASoldierInNoFormation) {
    // Valid numbers are 0 to 7, so -1 and 8 are the nearest bad ones. The last value is the
    // smallest 32-bit integer, written as a subtraction because 2147483648 does not fit an int.
    for (const std::int32_t objective : {-1, 8, 99, -2147483647 - 1}) {
        battle->ShowObjectiveMessage(soldier, objective);
        EXPECT_EQ(view->PlayerMessage(), "") << objective;
    }
    battle->ShowObjectiveMessage(nullptr, 2);
    EXPECT_EQ(view->PlayerMessage(), "");
    // The soldier keeps his team here; only the team's link to a formation is missing.
    soldier->team->formationNode = nullptr;
    battle->ShowObjectiveMessage(soldier, 2);
    EXPECT_EQ(view->PlayerMessage(), "");
}

TEST_F(ObjectiveMessageTest, TheObjectiveCheckShowsOnlyTheLocalSidesReachesAndNothingWhileQuiet) {
    struct Case {
        std::int32_t soldierSide;
        std::int32_t localSide;
        bool quiet;
        bool shown;
    };
    // In order: own side 0, own side 1, the other side's soldier, and an own soldier while quiet.
    const Case cases[] = {{0, 0, false, true}, {1, 1, false, true}, {1, 0, false, false}, {0, 0, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldierSide * 100 + c.localSide * 10 + (c.quiet ? 1 : 0));
        // Side 0 comes up in two cases, so without this reset the later one would start with the
        // objective already reached.
        gMissionParameters.terrainObjectives[c.soldierSide][2].reached = 0;
        soldier->side = c.soldierSide;
        host.localSide = c.localSide;
        battle->quiet = c.quiet;
        // Wipes the previous case's text, which would otherwise still match in a case that should
        // show nothing.
        view->ShowPlayerMessage("");
        battle->objectiveTimer.Start(10000);
        // The timer was just restarted for 10000 ms, so moving game time on by the same amount
        // makes the check due in the next FrameUpdate. Time adds up over the cases: 11000, 21000
        // and so on.
        environment.SetGameTime(environment.GameTime() + 10000);
        battle->FrameUpdate(false);
        EXPECT_EQ(gMissionParameters.terrainObjectives[c.soldierSide][2].reached, 1) << "reached either way";
        EXPECT_EQ(view->PlayerMessage() == "1st Platoon, A Company has reached the bridge", c.shown);
    }
}

TEST_F(ObjectiveMessageTest, AReplayedReachShowsTheMessageForTheLocalSideOnly) {
    const struct {
        std::int32_t soldierSide, localSide;
        bool shown;
    } cases[] = {{0, 0, true}, {1, 1, true}, {1, 0, false}, {0, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soldierSide * 10 + c.localSide);
        soldier->side = c.soldierSide;
        host.localSide = c.localSide;
        view->ShowPlayerMessage("");
        // The event holds the soldier's id, not a pointer, so Apply has to look him up. No
        // FrameUpdate runs here; the message comes from Apply alone.
        SoldierObjectiveEvent(1000, soldier->Id(), 2).Apply();
        EXPECT_EQ(view->PlayerMessage() == "1st Platoon, A Company has reached the bridge", c.shown);
    }
    view->ShowPlayerMessage("");
    SoldierObjectiveEvent(1000, 999, 2).Apply();
    EXPECT_EQ(view->PlayerMessage(), "") << "no soldier of the id";
}

TEST_F(ObjectiveMessageTest, AReachRecordOfAnIndexOutsideTheEightIsRefused) {
    RegisterSoldierObjectiveEventKind();
    // Both ends of the valid range, the first index past it, and the largest value a byte can
    // hold.
    for (const std::uint8_t index : {std::uint8_t{0}, std::uint8_t{7}, std::uint8_t{8}, std::uint8_t{0xff}}) {
        SCOPED_TRACE(static_cast<int>(index));
        MemoryStream s;
        s.WriteU32(1);
        SoldierObjectiveEvent(1000, soldier->Id(), 0).Write(s);
        // The stream starts with the 4-byte event count, and the objective index is byte 6 of the
        // record after it. The event is written with index 0 and patched here, so the bad values
        // reach the reader as raw bytes.
        s.Data()[4 + 6] = index;
        s.CutAndRewind();
        EXPECT_EQ(ReadEventList(s, true, 52), index < 8);
        if (index < 8) {
            // This must be an ASSERT, since the next line reads element 0 of the log.
            ASSERT_EQ(gEventLog.Size(), 1u);
            EXPECT_EQ(static_cast<SoldierObjectiveEvent*>(gEventLog[0])->objective, index);
        }
        // The log is global; without clearing it, the size check for index 7 would count the event
        // read for index 0 as well.
        ClearEventLog();
    }
    ForgetEventReaders();
}

}  // namespace
