// The battle's soldiers, units, vehicles and map as the result measures
// them, and the result sent from a network host to the joiner.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/MessageFraming.h"
#include "app/NetworkMessageKinds.h"
#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "turns/BattleResult.h"
#include "turns/MissionParameters.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// Stands at the battle's sending end and keeps what a test needs afterwards: the kinds in sending
// order, and a copy of the latest payload only. Reporting success each time lets the battle carry
// on as if the message had gone out.
struct RecordingSender : MessageSender {
    bool SendMessage(int kind, MemoryStream* payload, bool /*immediate*/) override {
        kinds.push_back(kind);
        // The bytes are copied because the payload belongs to the caller and the test reads them
        // after the call returns. The rewind lets a reader start at the first byte.
        last = std::make_unique<MemoryStream>(payload->Size());
        last->Write(payload->Data(), payload->Size());
        last->Seek(0, 0);
        return true;
    }
    std::vector<int> kinds;
    std::unique_ptr<MemoryStream> last;
};

struct BattleTalliesTest : BattleTest {
    void SetUp() override {
        // The mission parameters are global, so they are cleared before the battle is set up and
        // again after it is torn down; otherwise one test's objectives or points would count in
        // the next.
        gMissionParameters = MissionParameters();
        BattleTest::SetUp();
    }
    void TearDown() override {
        BattleTest::TearDown();
        gMissionParameters = MissionParameters();
        ResetBattleResultLevel();
    }
    // Group 0 means present from the start. A nonzero group is moved out of the active lists once
    // SetAsideWaitingReinforcements runs. Side and group are set before activation.
    Team* NewTeam(std::int32_t side, std::int32_t group = 0) {
        Team* team = new Team;
        team->identity.side = side;
        team->identity.reinforcementGroup = group;
        team->SetActive(true);
        return team;
    }
    // Side and group are copied from the team here, so changing the team afterwards does not reach
    // soldiers already made.
    Soldier* NewSoldier(Team* team, float x, float y) {
        Soldier* soldier = new Soldier;
        soldier->side = team->identity.side;
        soldier->team = team;
        soldier->reinforcementGroup = team->identity.reinforcementGroup;
        soldier->position = {x, y, 0.0f};
        soldier->SetActive(true);
        team->members.push_back(soldier);
        return soldier;
    }
    Vehicle* NewVehicle(std::int32_t side, std::int32_t targetClass, std::int32_t group = 0) {
        Vehicle* vehicle = new Vehicle;
        vehicle->identity.side = side;
        vehicle->targetClass = targetClass;
        vehicle->identity.reinforcementGroup = group;
        battle->AddVehicle(vehicle);
        return vehicle;
    }
};

TEST_F(BattleTalliesTest, AllSoldiersAndVehiclesComeInListOrderWithTheWaitingLast) {
    Team* present = NewTeam(0);
    Soldier* first = NewSoldier(present, 0, 0);
    Soldier* removed = NewSoldier(present, 0, 0);
    Soldier* second = NewSoldier(present, 0, 0);
    // Deactivated between its neighbours, this soldier is expected third although it was made
    // second: the active ones come first, then the removed, then the waiting.
    removed->SetActive(false);
    Soldier* waiting = NewSoldier(NewTeam(0, 1), 0, 0);
    Vehicle* arrived = NewVehicle(0, 3);
    Vehicle* later = NewVehicle(0, 3, 1);
    battle->SetAsideWaitingReinforcements();
    std::vector<Soldier*> soldiers;
    battle->CollectAllSoldiers(soldiers);
    EXPECT_EQ(soldiers, (std::vector<Soldier*>{first, second, removed, waiting}));
    std::vector<Vehicle*> vehicles;
    battle->CollectAllVehicles(vehicles);
    EXPECT_EQ(vehicles, (std::vector<Vehicle*>{arrived, later}));
}

TEST_F(BattleTalliesTest, MeasuresReadTheSoldiersUnitsAndVehicles) {
    Team* team = NewTeam(0);
    team->morale = 2;
    team->exertion = 5;
    team->suppression = 100;
    Soldier* soldier = NewSoldier(team, 4.0f, 4.0f);
    soldier->woundLevel = 1;
    soldier->initialAmmoTotal = 10;
    // Five rounds against an initial total of ten give the 0.5 expected of SideMeasure3.
    soldier->AddAmmo(3, 5);
    EXPECT_NEAR(battle->SideMeasure2(0, 2), 0.28f, 1e-6f);
    EXPECT_NEAR(battle->SideMeasure3(0, 2), 0.5f, 1e-6f);
    // A lost vehicle still waiting counts for the losses but not for the casualty count.
    Vehicle* lost = NewVehicle(0, 3, 1);
    // The loss is added only after measures 2 and 3 are checked, and its group 1 sends it to the
    // waiting list in the next call but one.
    lost->status = 3;
    lost->unitSymbolClass = 2;
    battle->SetAsideWaitingReinforcements();
    EXPECT_NEAR(battle->SideMeasure1(0, 2, false), 4.0f / 5.0f, 1e-6f);
    CasualtyTally tallies[2];
    battle->TallyCasualties(tallies);
    EXPECT_EQ(tallies[0].counts[CasualtyTally::kVehiclesClass2], 0);
    EXPECT_EQ(tallies[0].counts[CasualtyTally::kOtherSoldiers], 1);
}

TEST_F(BattleTalliesTest, HiddenEnemyNeitherContestsAHoldAreaAndSpottedCarriersCount) {
    TerrainObjective& hold = gMissionParameters.terrainObjectives[0][0];
    hold.kind = 0;
    hold.area.insert({0, 0});
    NewSoldier(NewTeam(0), 4.0f, 4.0f);
    Soldier* enemy = NewSoldier(NewTeam(1), 5.0f, 5.0f);
    EXPECT_EQ(battle->TerrainObjectiveState(0, 0, 2), 0);
    // Nothing else changes between the two checks, so the move from state 0 to 2 comes from the
    // hide mark alone.
    enemy->hideMark = 1;
    EXPECT_EQ(battle->TerrainObjectiveState(0, 0, 2), 2);

    gMissionParameters.unitObjectives[1][0].kind = 2;
    enemy->objectiveTag = 1;
    Vehicle* carrier = NewVehicle(1, 3);
    enemy->vehicle = carrier;
    float factor = 0.0f;
    EXPECT_EQ(battle->UnitObjectiveState(1, 0, 2, factor), 0);
    // The spotting is set on the carrier, while the soldier inside keeps its hide mark; the
    // objective still goes from 0 to 2.
    carrier->spottedLevel = 2;
    EXPECT_EQ(battle->UnitObjectiveState(1, 0, 2, factor), 2);
    EXPECT_EQ(factor, 1.0f);
}

TEST_F(BattleTalliesTest, NetworkHostSendsTheResultToTheJoiner) {
    RecordingSender sender;
    battle->SetMessageSender(&sender);
    gMissionParameters.parameterPoints[0][6] = 90;
    BattleResult results[2];
    host.playMode = 2;
    host.networkHost = true;
    EXPECT_EQ(battle->ComputeBattleResult(results), 8);
    EXPECT_TRUE(sender.kinds.empty());
    // Being network host is not enough: play mode 2 computed the same level 8 and sent nothing,
    // while mode 4 sends exactly one message.
    host.playMode = 4;
    battle->endRequests[1] = 1;
    EXPECT_EQ(battle->ComputeBattleResult(results), 8);
    ASSERT_EQ(sender.kinds, std::vector<int>{kMsgEndOfBattle});
    // Computing already set the global level, so it is reset to show that reading the message sets
    // it to 8 again.
    ResetBattleResultLevel();
    BattleResultMessage read;
    ASSERT_TRUE(ReadBattleResultMessage(*sender.last, read));
    EXPECT_EQ(read.level, 8);
    EXPECT_EQ(gBattleResultLevel, 8);
    EXPECT_EQ(read.endRequests[1], 1);
    EXPECT_EQ(read.results[0].totalPoints, 90);
    EXPECT_EQ(read.results[0].totalMax, 90);
    // The sender is a local of this test and the battle lives until TearDown, so the pointer is
    // taken back first.
    battle->SetMessageSender(nullptr);
}

}  // namespace
