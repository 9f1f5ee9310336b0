// A vehicle's unload order: who gets out and who stays, the teams ordered
// out in battle and set down at once in set-up, and who commands the
// vehicle after an occupant leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "support/RecordingSender.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

// A vehicle in play whose crew team commands it and a passenger team, two
// men each, all seated; everyone halted.
struct VehicleUnloadingTest : BattleTest {
    Vehicle* vehicle = nullptr;
    Team* crew = nullptr;
    Team* riders = nullptr;

    void SetUp() override {
        BattleTest::SetUp();
        // Stage 0 is the battle, where units are ordered out over time; the set-up test below
        // switches to stage 1.
        battle->SetPhaseRow(FindStageRow(0));
        vehicle = new Vehicle;
        battle->AddVehicle(vehicle);
        vehicle->position = Vector3(40.0f, 30.0f, 0.0f);
        // The vehicle gets a route so that a test can see Unload drop it.
        vehicle->routePoints.assign(1, Vector3(60.0f, 30.0f, 0.0f));
        crew = MakeTeam();
        riders = MakeTeam();
        // The crew team fills two roles: it commands the vehicle now, and it is the team the
        // vehicle regards as its crew. The hand-over changes the first.
        vehicle->commandingUnit = crew;
        vehicle->crewTeam = crew;
    }
    // Seats are added in the order the teams are made, so the crew sits in positions 0 and 1 and
    // the riders in 2 and 3.
    Team* MakeTeam() {
        auto* team = new Team;
        team->SetActive(true);
        team->state = Team::kHalted;
        for (int i = 0; i < 2; ++i) {
            auto* soldier = new Soldier;
            soldier->SetActive(true);
            soldier->JoinTeam(team, true);
            // Being aboard is recorded on both sides, in the soldier's vehicle and in the
            // position's occupant, and both must agree.
            soldier->vehicle = vehicle;
            vehicle->positions.push_back(VehiclePosition{});
            vehicle->positions.back().occupant = soldier;
        }
        return team;
    }
};

TEST_F(VehicleUnloadingTest, InBattleTheTeamsAreOrderedOut) {
    struct Case {
        const char* what;
        bool all;
        bool dedicatedCrew;
        bool crewOut;
    };
    const Case cases[] = {
        {"its own crew stays aboard", false, true, false},
        {"a vehicle without its own crew empties", false, false, true},
        {"all of them", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unload of the case before left its marks on the same objects, so team states, load
        // state and route are set again.
        crew->state = riders->state = Team::kHalted;
        vehicle->loadState = 0;
        vehicle->routePoints.assign(1, Vector3(60.0f, 30.0f, 0.0f));
        vehicle->dedicatedCrew = c.dedicatedCrew;
        std::vector<Unit*> out;
        vehicle->Unload(c.all, &out);
        EXPECT_EQ(vehicle->loadState, 2);
        EXPECT_FALSE(vehicle->HasRoute());
        EXPECT_EQ(riders->state, Team::kDismounting);
        EXPECT_EQ(crew->state, c.crewOut ? Team::kDismounting : Team::kHalted);
        // The crew leaves when the order is for all or when the vehicle has no dedicated crew; in
        // the list it comes before the riders.
        const std::vector<Unit*> expected =
            c.crewOut ? std::vector<Unit*>{crew, riders} : std::vector<Unit*>{riders};
        EXPECT_EQ(out, expected);
    }
}

TEST_F(VehicleUnloadingTest, ASquadIsOrderedOutAsOneAndCasualtiesStayAboard) {
    auto* squad = new Squad;
    squad->SetActive(true);
    riders->JoinSquad(squad, false);
    for (Soldier* soldier : crew->members) soldier->casualty = true;
    // State 3 is the one in which occupants climb out. A new order must not put the vehicle back
    // to 2.
    vehicle->loadState = 3;
    std::vector<Unit*> out;
    vehicle->Unload(true, &out);
    // The squad stands in the list in place of its team, yet the team below it is ordered to
    // dismount as well.
    EXPECT_EQ(out, (std::vector<Unit*>{squad}));
    EXPECT_EQ(squad->state, Squad::kDismounting);
    EXPECT_EQ(riders->state, Team::kDismounting);
    EXPECT_EQ(crew->state, Team::kHalted) << "nobody fit: the team is not ordered";
    EXPECT_EQ(vehicle->loadState, 3) << "a state unloading never leaves";
}

TEST_F(VehicleUnloadingTest, InSetUpTheUnitsStandBesideItAtOnce) {
    // In this stage Unload takes the men off within the call, with no waiting and no dismounting
    // state.
    battle->SetPhaseRow(FindStageRow(1));
    vehicle->dedicatedCrew = true;
    std::vector<Unit*> out;
    vehicle->Unload(false, &out);
    EXPECT_EQ(out, (std::vector<Unit*>{riders}));
    for (const Soldier* soldier : riders->members) {
        EXPECT_EQ(soldier->vehicle, nullptr);
        EXPECT_EQ(soldier->position, vehicle->position);
    }
    EXPECT_EQ(riders->state, 1);
    for (const Soldier* soldier : crew->members) EXPECT_EQ(soldier->vehicle, vehicle);
    std::int32_t seated = 0;
    for (const VehiclePosition& seat : vehicle->positions) seated += seat.occupant != nullptr ? 1 : 0;
    // Four were seated and the two riders left, so the crew's two seats stay taken.
    EXPECT_EQ(seated, 2);
    EXPECT_EQ(vehicle->loadState, 0) << "nothing unloads over time in set-up";
}

TEST_F(VehicleUnloadingTest, TheLastCommanderOutHandsTheVehicleOn) {
    struct Case {
        const char* what;
        bool dedicatedCrew;
        std::int32_t status;
        bool ridersRideWithTeam;
        bool ridersTakeOver;
    };
    const Case cases[] = {
        {"to the riders' unit", false, 0, false, true},
        {"not with a crew of its own", true, 0, false, false},
        {"not when out of action", false, 2, false, false},
        {"not to a team waiting aboard", false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a vehicle with everyone aboard again. SetUp builds a new battle and
        // points vehicle, crew and riders at the new objects, so nothing fetched before this line
        // may be used after it.
        battle.reset();
        SetUp();
        vehicle->dedicatedCrew = c.dedicatedCrew;
        vehicle->status = c.status;
        // A dismounting team's route waits.
        riders->state = c.ridersRideWithTeam ? Team::kDismounting : Team::kReadyStatus;
        // Null means that the vehicle is left without a commanding unit; it does not stay with the
        // crew once the last of them is out.
        Unit* expected = c.ridersTakeOver ? riders : nullptr;
        crew->members[0]->LeaveVehicle();
        EXPECT_EQ(vehicle->commandingUnit, crew) << "one of its men is still aboard";
        crew->members[1]->LeaveVehicle();
        EXPECT_EQ(vehicle->commandingUnit, expected);
        // Position 1 was the seat of the crew's second man.
        EXPECT_EQ(vehicle->positions[1].occupant, nullptr);
        EXPECT_EQ(crew->members[1]->vehicle, nullptr);
    }
}

TEST_F(VehicleUnloadingTest, AJoinerSendsTheUnloadToTheHost) {
    RecordingSender sender;
    battle->SetMessageSender(&sender);
    // With this set the order goes out as a message.
    host.forwardsOrders = true;
    // The caller may pass null when it does not want the list of units.
    vehicle->Unload(true, nullptr);
    ASSERT_FALSE(sender.messages.empty());
    EXPECT_EQ(sender.messages[0].kind, 27);
    // The vehicle's id goes out in two bytes, the low one first, followed by 1 for an order to
    // all. An id of 300 would be sent as 44, 1, 1.
    EXPECT_EQ(sender.messages[0].bytes, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(vehicle->Id() & 0xff),
                                                                    static_cast<std::uint8_t>(vehicle->Id() >> 8), 1}));
    // The sender is a local object and the battle lives on after this function, so the battle must
    // let go of it first.
    battle->SetMessageSender(nullptr);
}

}  // namespace
