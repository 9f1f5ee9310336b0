// Reinforcement groups: when they arrive by play mode, the one message for
// the local side's arrivals, the lists the arriving objects join, and the
// end of the set-up phase.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/AiGroup.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "hud/GameView.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr std::int32_t kRealTimeRow = 6;

// The override only counts and does not call the base, so the test sees how often the battle asks
// a vehicle to settle without needing a map to settle it on.
struct SettlingVehicle : Vehicle {
    void SettleOnMap() override { ++settled; }
    int settled = 0;
};

// Counts the calls in the same way, in place of the real digging in.
struct DiggingSoldier : Soldier {
    void DigIn() override { ++dug; }
    int dug = 0;
};

// Tests put objects in the battle's waiting lists, set the game time and the list of
// reinforcements, then run the check and look at which lists the objects ended up in. The play
// mode and the local side come from the host, which a test may change after the battle is made.
struct ReinforcementTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    // Made before the battle, so that no battle list owns it.
    Weapon weapon{true};
    std::unique_ptr<Battle> battle;

    void SetUp() override {
        ClearIdRegistries();
        // The arrival message is built from these two entries: the heading, and the label for a
        // group without a name, to which the group's number is added.
        const std::string text =
            "reinforcements\r\n<E>Reinforcements have arrived:\r\n<E>Group #\r\n";
        ASSERT_EQ(environment.Strings().LoadText(text.data(), text.size()), 0);
        host.playMode = PhasePlayMode::kRealTime;
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->SetPhaseRow(kRealTimeRow);
        // The arrival message is read back from this view through PlayerMessage().
        battle->gameView = new GameView(nullptr, 0, 0, 100, 100);
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
    }

    // A soldier of the side and group waiting off the map.
    Soldier* WaitingSoldier(std::int32_t side, std::int32_t group) {
        // The soldier is put only in the waiting list here, so finding it in the active lists
        // later shows that its group was brought in.
        auto* soldier = new Soldier;
        soldier->side = side;
        soldier->reinforcementGroup = group;
        battle->lists.waitingSoldiers.Append(soldier);
        return soldier;
    }
};

// Arrival times are in seconds and the game clock in milliseconds. A group set for 120 is due at
// 120000 in real time and at 120000 - 50000 = 70000 in turn play; each case checks the last
// millisecond before and the moment itself.
TEST_F(ReinforcementTest, GroupsArriveAtTheirTimeInRealTimeAndFiftySecondsEarlyInTurnPlay) {
    struct Case {
        std::int32_t playMode;
        std::uint32_t notYet;
        std::uint32_t arrives;
    };
    for (const Case& c : {Case{PhasePlayMode::kRealTime, 119999, 120000}, Case{PhasePlayMode::kTurnFiles, 69999, 70000}}) {
        host.playMode = c.playMode;
        // The values are the arrival time, the side, the group and the name. The list is filled
        // anew for each case because an arrival removes its entry, and the second case also sets
        // the clock back, from 120000 to 69999.
        battle->reinforcements = {{120, 0, 1, "Second Platoon"}};
        Soldier* soldier = WaitingSoldier(0, 1);
        environment.SetGameTime(c.notYet);
        battle->CheckReinforcements();
        EXPECT_EQ(battle->reinforcements.size(), 1u) << c.playMode;
        EXPECT_TRUE(battle->lists.waitingSoldiers.Contains(soldier));
        environment.SetGameTime(c.arrives);
        battle->CheckReinforcements();
        EXPECT_TRUE(battle->reinforcements.empty()) << c.playMode;
        EXPECT_FALSE(battle->lists.waitingSoldiers.Contains(soldier));
        EXPECT_TRUE(battle->lists.soldiers.Contains(soldier));
        EXPECT_TRUE(battle->lists.activeOrderTakers.Contains(soldier));
        // The group number is cleared on arrival, so the soldier no longer counts as part of a
        // waiting group.
        EXPECT_EQ(soldier->reinforcementGroup, 0);
    }
}

// The group is due at 3000, but the check runs only when its timer fires, at 1000 + 5000 = 6000.
// At 5999 the soldier is therefore overdue and still waiting. The other timers are started so that
// they end at 11000, 16000 and 61000, beyond the two frames tested.
TEST_F(ReinforcementTest, TheFrameUpdateChecksOnTheTimerInRealTime) {
    environment.SetGameTime(1000);
    battle->reinforcementTimer.Start(5000);
    battle->objectiveTimer.Start(10000);
    battle->formationTimer.Start(15000);
    battle->losTimer.Start(60000);
    battle->reinforcements = {{3, 0, 1, ""}};
    Soldier* soldier = WaitingSoldier(0, 1);
    environment.SetGameTime(5999);
    battle->FrameUpdate(false);
    EXPECT_TRUE(battle->lists.waitingSoldiers.Contains(soldier));
    environment.SetGameTime(6000);
    battle->FrameUpdate(false);
    EXPECT_TRUE(battle->lists.soldiers.Contains(soldier));
}

TEST_F(ReinforcementTest, TheLocalSidesArrivalsShareOneMessage) {
    environment.SetGameTime(60000);
    // At 60000 the first four groups are due and the one set for 90 is not. Group 2 belongs to the
    // other side, group 3 has no name and so appears by its number, and group 4 has no soldier
    // waiting.
    battle->reinforcements = {{30, 0, 1, "Second Platoon"},
                              {40, 1, 2, "Enemy Company"},
                              {50, 0, 3, ""},
                              {55, 0, 4, "Nobody Left"},
                              {90, 0, 5, "Later"}};
    WaitingSoldier(0, 1);
    WaitingSoldier(1, 2);
    WaitingSoldier(0, 3);
    battle->CheckReinforcements();
    // The opponent's group and the empty group leave the list unannounced.
    EXPECT_EQ(battle->gameView->PlayerMessage(), "Reinforcements have arrived: Second Platoon, Group #3");
    ASSERT_EQ(battle->reinforcements.size(), 1u);
    EXPECT_EQ(battle->reinforcements[0].group, 5);
    // Groups 1, 2 and 3 bring one soldier each: the opponent's group arrives like the others and
    // is only left out of the message.
    EXPECT_EQ(battle->lists.soldiers.Size(), 3u);
}

TEST_F(ReinforcementTest, AnOpponentOrEmptyGroupAloneShowsNoMessage) {
    environment.SetGameTime(60000);
    // One entry for each reason to stay silent: a group of the other side that does arrive, and a
    // group of the local side with nobody in it. Both still leave the list, or they would be
    // looked at again on each check.
    battle->reinforcements = {{30, 1, 2, "Enemy Company"}, {30, 0, 4, "Nobody Left"}};
    WaitingSoldier(1, 2);
    battle->CheckReinforcements();
    EXPECT_TRUE(battle->reinforcements.empty());
    EXPECT_EQ(battle->gameView->PlayerMessage(), "");
}

TEST_F(ReinforcementTest, WithoutTheComputerTheOtherSidesGroupsWaitForTheirOwnMachine) {
    host.playMode = PhasePlayMode::kHotSeat;
    environment.SetGameTime(600000);
    // The group is 570 seconds overdue, so it is the side that holds it back and not the time. It
    // stays in the list instead of being dropped.
    battle->reinforcements = {{30, 1, 2, ""}};
    WaitingSoldier(1, 2);
    battle->CheckReinforcements();
    EXPECT_EQ(battle->reinforcements.size(), 1u);
}

TEST_F(ReinforcementTest, ArrivingObjectsJoinTheirActiveLists) {
    host.localSide = 1;  // the computer plays side 0, whose units join its groups
    auto* activeSquad = new Squad;
    activeSquad->active = true;
    auto* inactiveSquad = new Squad;
    auto* team = new Team;
    auto* vehicle = new Vehicle;
    auto* battery = new ArtilleryBattery;
    auto* plane = new Aircraft;
    auto* otherGroupTeam = new Team;
    otherGroupTeam->identity.reinforcementGroup = 2;
    // The team of group 2 gets the same computer group as the rest, so its absence there later can
    // only come from its reinforcement group.
    for (Unit* unit : std::vector<Unit*>{activeSquad, inactiveSquad, team, otherGroupTeam}) {
        if (unit != otherGroupTeam) unit->identity.reinforcementGroup = 1;
        unit->identity.aiGroup = 3;
    }
    battle->lists.waitingSquads.Append(activeSquad);
    battle->lists.waitingSquads.Append(inactiveSquad);
    battle->lists.waitingTeams.Append(team);
    battle->lists.waitingTeams.Append(otherGroupTeam);
    vehicle->identity.reinforcementGroup = 1;
    battle->lists.waitingVehicles.Append(vehicle, &DestroyListed<Vehicle>);
    // Taken out of the active list first, as the aircraft is below, so that finding it there
    // afterwards proves the arrival.
    battle->lists.batteries.Remove(battery);
    battery->identity.reinforcementGroup = 1;
    battle->lists.waitingBatteries.Append(battery);
    battle->lists.aircraft.Remove(plane);
    plane->identity.reinforcementGroup = 1;
    battle->lists.waitingAircraft.Append(plane);
    // The mount comes from the fixture's weapon, which is declared before the battle and so
    // outlives the lists that point to the mount.
    WeaponMount* mount = weapon.GetMount();
    ASSERT_NE(mount, nullptr);
    mount->reinforcementGroup = 1;
    mount->active = true;
    battle->lists.waitingMounts.Append(mount);

    // The group is brought in directly, without the check of time and play mode that
    // CheckReinforcements makes.
    EXPECT_TRUE(battle->BringInReinforcementGroup({0, 0, 1, ""}));
    EXPECT_TRUE(battle->lists.squads.Contains(activeSquad));
    EXPECT_TRUE(battle->lists.activeOrderTakers.Contains(activeSquad));
    // A squad that is not active arrives too, but goes to the lists of removed units instead of
    // the active ones.
    EXPECT_TRUE(battle->lists.removedSquads.Contains(inactiveSquad));
    EXPECT_TRUE(battle->lists.removedOrderTakers.Contains(inactiveSquad));
    EXPECT_TRUE(battle->lists.teams.Contains(team));
    EXPECT_TRUE(battle->lists.activeOrderTakers.Contains(team));
    EXPECT_TRUE(battle->lists.vehicles.Contains(vehicle));
    EXPECT_TRUE(battle->lists.batteries.Contains(battery));
    EXPECT_TRUE(battle->lists.aircraft.Contains(plane));
    EXPECT_TRUE(battle->lists.activeMounts.Contains(mount));
    EXPECT_TRUE(battle->lists.waitingTeams.Contains(otherGroupTeam));
    // The waiting teams are left out of the sum because the team of group 2 is still among them.
    EXPECT_EQ(battle->lists.waitingSquads.Size() + battle->lists.waitingVehicles.Size() +
                  battle->lists.waitingBatteries.Size() + battle->lists.waitingAircraft.Size() +
                  battle->lists.waitingMounts.Size(),
              0u);
    // The squads and the team joined computer group (0, 3), in that order.
    const auto group = battle->aiGroups.find(AiGroupKey{0, 3});
    ASSERT_NE(group, battle->aiGroups.end());
    // The inactive squad counts here as well, which makes three units: the active squad at 0, the
    // inactive one at 1 and the team at 2.
    ASSERT_EQ(group->second->units.size(), 3u);
    EXPECT_EQ(group->second->units[0].unit, activeSquad);
    EXPECT_EQ(group->second->units[2].unit, team);
    // Units alone are no arrival.
    auto* lateTeam = new Team;
    lateTeam->identity.reinforcementGroup = 4;
    battle->lists.waitingTeams.Append(lateTeam);
    // The result says whether there is an arrival to report, not whether anything moved: the team
    // joins the active list although the call returns false.
    EXPECT_FALSE(battle->BringInReinforcementGroup({0, 0, 4, ""}));
    EXPECT_TRUE(battle->lists.teams.Contains(lateTeam));
}

// The battle type decides who digs in: side 0 for types 0 and 1, side 1 for type 6, and nobody for
// -1 and 3. Vehicles settle in each case.
TEST_F(ReinforcementTest, EndingTheSetUpSettlesVehiclesAndDigsInTheDefenders) {
    struct Case {
        std::int32_t battleType;
        int side0Dug;
        int side1Dug;
    };
    for (const Case& c : {Case{-1, 0, 0}, Case{0, 1, 0}, Case{1, 1, 0}, Case{3, 0, 0}, Case{6, 0, 1}}) {
        host.battleType = c.battleType;
        // New objects for each case start their counters at 0, so the expected numbers are those
        // of a single EndDeployment.
        auto* vehicle = new SettlingVehicle;
        battle->AddVehicle(vehicle);
        auto* blue = new DiggingSoldier;
        auto* red = new DiggingSoldier;
        red->side = 1;
        blue->SetActive(true);
        red->SetActive(true);
        battle->EndDeployment();
        EXPECT_EQ(vehicle->settled, 1);
        EXPECT_EQ(blue->dug, c.side0Dug) << c.battleType;
        EXPECT_EQ(red->dug, c.side1Dug) << c.battleType;
        blue->SetActive(false);
        red->SetActive(false);
        // The vehicle leaves the list before it is deleted, so the next case's EndDeployment does
        // not reach a dead object.
        battle->lists.vehicles.Remove(vehicle);
        delete vehicle;
    }
}

}  // namespace
