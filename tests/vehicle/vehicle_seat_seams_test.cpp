// What a vehicle answers its boarding and seated soldiers: free seats by
// the hatches its positions are boarded by, taking a man in standing in
// his hatch, the action and pose of his position from the hatch to his seat
// and out again, whether his figure shows, and his weapons let go.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "soldier/Soldier.h"
#include "soldier/SoldierRoles.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"
#include "vehicle/SeatPoseRecord.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Puts one soldier beside a vehicle commanded by his own team and follows him through its hatches
// into a seat and out again. Seats are named by hatch index while positions have an index of their
// own, and BoardingHatch turns the second into the first. SeatSoldier makes him the occupant of a
// position; after that, repeated SeatAction calls read and advance the position's state and fill
// in the pose he should take. Tests that link soldier, seat and vehicle by hand undo those links
// before they end.
struct VehicleSeatSeamsTest : BattleTest {
    Vehicle* vehicle = nullptr;
    Team* team = nullptr;
    Soldier* soldier = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        vehicle = AddTypedVehicle(0, 2, Vector3(40.5f, 40.5f, 0.0f));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use
        // positions and hatches without checking again.
        ASSERT_NE(vehicle, nullptr);
        ASSERT_GE(vehicle->positions.size(), 2u);
        ASSERT_FALSE(vehicle->hatches.empty());
        team = AddActiveTeam(0);
        soldier = AddActiveSoldier(0, Vector3(30.0f, 40.5f, 0.0f), team);
        // His team commands it: every position is open to him.
        vehicle->commandingUnit = team;
    }
    // Gives a position index, not a hatch, so it has to pass through BoardingHatch before it is
    // compared with a seat; -1 when each position is held.
    std::int32_t FirstFree() const {
        for (std::size_t i = 0; i < vehicle->positions.size(); ++i) {
            if (vehicle->positions[i].occupant == nullptr) return static_cast<std::int32_t>(i);
        }
        return -1;
    }
};

TEST_F(VehicleSeatSeamsTest, AFreeSeatIsTheBoardingHatchOfAFreePositionNobodyHasTaken) {
    const std::int32_t first = FirstFree();
    const std::int32_t hatch = vehicle->BoardingHatch(first);
    ASSERT_GE(hatch, 0);
    ASSERT_LT(static_cast<std::size_t>(hatch), vehicle->hatches.size());
    // The second argument holds the hatches already promised to others; empty means that none are.
    EXPECT_EQ(vehicle->FindFreeSeat(*soldier, {}), hatch);
    EXPECT_TRUE(vehicle->CanEnterSeat(hatch));
    EXPECT_FALSE(vehicle->CanEnterSeat(-1));
    EXPECT_FALSE(vehicle->CanEnterSeat(static_cast<std::int32_t>(vehicle->hatches.size())));

    // A taken seat is passed over for a free position boarded by another
    // hatch (or none is left).
    const std::int32_t other = vehicle->FindFreeSeat(*soldier, {hatch});
    // Several positions may share one hatch, so the answer can also be -1; it just must not be the
    // hatch already taken.
    EXPECT_NE(other, hatch);

    // Every position held: no seat, nothing to enter.
    for (VehiclePosition& seat : vehicle->positions) seat.occupant = soldier;
    EXPECT_EQ(vehicle->FindFreeSeat(*soldier, {}), -1);
    EXPECT_FALSE(vehicle->CanEnterSeat(hatch));
    // 0 is also among the answers accepted for a successful boarding further down, so this number
    // alone does not tell whether a man got in.
    EXPECT_EQ(vehicle->SeatSoldier(*soldier), 0) << "nobody seated";
    // Frees the positions again, so that the foreign-unit check below depends only on who may sit
    // where.
    for (VehiclePosition& seat : vehicle->positions) seat.occupant = nullptr;
    EXPECT_EQ(vehicle->BoardingHatch(-1), -1);

    // A man of a foreign unit gets no crew position of a vehicle with its
    // own crew: his seat is the hatch of its first passenger place.
    vehicle->commandingUnit = nullptr;
    // Together with the missing commanding unit this makes him a stranger to a vehicle that keeps
    // its crew positions for its own men.
    vehicle->dedicatedCrew = true;
    std::int32_t expected = -1;
    // Works out the answer independently: the first position that is open or whose role has crew
    // class 0, taken by its hatch. If there is none, expected stays -1 and FindFreeSeat has to
    // agree.
    for (std::size_t i = 0; i < vehicle->positions.size() && expected < 0; ++i) {
        const VehiclePositionDef& def = vehicle->type->positions[vehicle->positions[i].definition];
        if (def.open || kSoldierRoles[static_cast<std::size_t>(def.ref.role)].crewClass == 0) {
            expected = vehicle->BoardingHatch(static_cast<std::int32_t>(i));
        }
    }
    EXPECT_EQ(vehicle->FindFreeSeat(*soldier, {}), expected);
    EXPECT_EQ(vehicle->BoardingHatch(static_cast<std::int32_t>(vehicle->positions.size())), -1);
}

TEST_F(VehicleSeatSeamsTest, ASeatedManStandsInHisHatchClimbsInSitsAndClimbsOutWhenTheRidersMayLeave) {
    SeatPoseRecord pose;
    soldier->SetActionQuietly(82);
    EXPECT_EQ(vehicle->SeatAction(*soldier, pose), 1) << "no position for him: on foot";
    EXPECT_EQ(pose.poseType, 12);

    const std::int32_t index = FirstFree();
    const std::int32_t hatch = vehicle->BoardingHatch(index);
    // He asks for his place by hatch, not by position, which is why the hatch goes in here.
    soldier->seatIndex = hatch;
    const std::int32_t answer = vehicle->SeatSoldier(*soldier);
    // The answer only has to be one of the known codes; the occupant checked below is the proof
    // that he was taken in.
    EXPECT_TRUE(answer == 0 || answer == 1 || answer == 2);
    VehiclePosition& seat = vehicle->positions[static_cast<std::size_t>(index)];
    ASSERT_EQ(seat.occupant, soldier);
    // The state carries both the phase and the hatch. For hatch 3 it is 23 while he climbs into
    // the hatch, 43 once that move has ended, -128 when seated and -124 on the way out.
    EXPECT_EQ(seat.state, 20 + hatch) << "standing in his hatch";
    EXPECT_EQ(seat.exposure, 2);
    soldier->vehicle = vehicle;

    const std::int32_t inHatch = vehicle->type->hatches[hatch].poseInHatch;
    const std::int32_t first = vehicle->SeatAction(*soldier, pose);
    // Only these two poses have an entry move that he performs himself. Other hatches skip that
    // phase, so the first call already takes him inside.
    if (inHatch == 8 || inHatch == 9) {
        EXPECT_EQ(first, 82) << "his climb into the hatch is his own";
        EXPECT_EQ(pose.poseType, inHatch);
        EXPECT_TRUE(pose.started);
        EXPECT_EQ(vehicle->SeatAction(*soldier, pose), 82);
        // The started flag is set only on the call that begins a pose; repeating it would restart
        // his move each time he asks.
        EXPECT_FALSE(pose.started) << "the same pose goes on";
        EXPECT_NE(vehicle->hatches[static_cast<std::size_t>(hatch)].state, VehicleHatch::kClosed);
        // His climb ended: climbing in from the hatch, then seated.
        seat.state += 20;
        EXPECT_EQ(vehicle->SeatAction(*soldier, pose), 51);
    } else {
        EXPECT_EQ(first, 51) << "a hatch without an entry move takes him in at once";
    }
    EXPECT_EQ(seat.state, -128);
    EXPECT_EQ(seat.exposure, 2);
    // He now performs the action he was given, which lets the next call go on to the seated one.
    soldier->SetActionQuietly(51);
    EXPECT_EQ(vehicle->SeatAction(*soldier, pose), 52) << "seated, waiting";
    // The pose comes from the position's own table, at the entry for his current exposure, which
    // is 2.
    EXPECT_EQ(pose.poseType, vehicle->type->positions[seat.definition].exposures[2].pose);
    EXPECT_EQ(pose.postureSelector, 2);

    // Riders whose team holds its route climb out once the load state lets
    // them; before that they stay.
    team->state = Team::kDismounting;
    // The rest depends on his counting as a rider of this team, so the test stops here if he does
    // not.
    ASSERT_TRUE(soldier->IsRidingWithTeam());
    vehicle->loadState = 2;
    // Load state 2 is still too early even though the team is dismounting; only 3 lets him go.
    EXPECT_EQ(vehicle->SeatAction(*soldier, pose), 52);
    vehicle->loadState = 3;
    soldier->SetActionQuietly(52);
    EXPECT_EQ(vehicle->SeatAction(*soldier, pose), 81);
    EXPECT_EQ(seat.state, hatch - 127) << "outside at his hatch";
    EXPECT_EQ(pose.poseType, vehicle->type->hatches[hatch].poseOutside);
    EXPECT_TRUE(pose.started);
    // A loose bound: it shows that the exit point was set near the vehicle, not exactly where it
    // lies.
    EXPECT_LT(std::hypot(pose.point.x - vehicle->position.x, pose.point.y - vehicle->position.y), 20.0f);
    EXPECT_EQ(vehicle->SeatAction(*soldier, pose), 81);
    EXPECT_FALSE(pose.started) << "his exit move goes on";
    soldier->vehicle = nullptr;
    seat.occupant = nullptr;
}

TEST_F(VehicleSeatSeamsTest, ARiderInOrOutsideAHatchIsPlacedByHisOwnMovesElseHeRidesWithIt) {
    vehicle->position = Vector3(41.0f, 42.0f, 1.0f);
    Vector3 point;
    float heading = 0.0f;
    EXPECT_FALSE(vehicle->OccupantWorldPoint(*soldier, point, heading)) << "he holds no position";
    VehiclePosition& seat = vehicle->positions.front();
    seat.occupant = soldier;
    struct Case {
        std::int32_t state;
        bool placed;
    };
    // The cases sit on the edges of the state ranges, each 20 hatches wide. 20 to 39 is the entry
    // move and -127 to -108 the exit move, where his own movement places him and the answer is
    // false. The neighbours 40 and -107, the seated -128 and a plain 5 are placed by the vehicle.
    for (const Case& c : {Case{-128, true}, Case{20, false}, Case{39, false}, Case{40, true}, Case{-127, false},
                          Case{-108, false}, Case{-107, true}, Case{5, true}}) {
        seat.state = c.state;
        // The origin is about 59 m from the vehicle, so a point left unwritten would fail the
        // distance check and an earlier result cannot pass for a new one.
        point = Vector3(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(vehicle->OccupantWorldPoint(*soldier, point, heading), c.placed) << c.state;
        if (c.placed) {
            // His seat, or his way along a move: on the vehicle.
            EXPECT_LT((point - vehicle->position).Length(), 5.0f) << c.state;
        }
    }
    seat.occupant = nullptr;
}

TEST_F(VehicleSeatSeamsTest, HisFigureShowsWithAPoseOrAnExposureChangeAndOnFootOrAsCasualtyAsTheRulesSay) {
    // The two methods of this name answer opposite questions here: the vehicle's is true when his
    // figure shows, the soldier's when he is hidden inside.
    EXPECT_TRUE(vehicle->IsPassenger(*soldier)) << "holding no position";
    VehiclePosition& seat = vehicle->positions.front();
    seat.occupant = soldier;
    soldier->vehicle = vehicle;
    // No pose and no task: nothing of him is to be seen.
    seat.lastPose = 0;
    EXPECT_FALSE(vehicle->IsPassenger(*soldier));
    EXPECT_TRUE(soldier->IsPassenger()) << "hidden inside";
    // A running exposure change shows him even though his last pose is still 0.
    seat.hasTask = true;
    seat.task.kind = 7;
    EXPECT_TRUE(vehicle->IsPassenger(*soldier)) << "changing his exposure";
    seat.hasTask = false;
    seat.lastPose = 14;
    EXPECT_TRUE(vehicle->IsPassenger(*soldier));
    EXPECT_FALSE(soldier->IsPassenger());
    // The pose that showed him a moment ago is still set, so being a casualty outweighs it.
    soldier->casualty = true;
    EXPECT_FALSE(vehicle->IsPassenger(*soldier));
    soldier->casualty = false;
    seat.occupant = nullptr;
    soldier->vehicle = nullptr;
    // With no vehicle set he cannot be hidden inside one.
    EXPECT_FALSE(soldier->IsPassenger()) << "on foot";
}

TEST_F(VehicleSeatSeamsTest, HisOwnWeaponsBoundToItsComponentsAreLetGo) {
    auto* own = new TestWeapon;
    auto* mounted = new TestWeapon;
    // This link marks the weapon as the vehicle's, although it sits in the soldier's slot like his
    // own.
    mounted->vehicle = vehicle;
    soldier->weapons[0] = own;
    soldier->weapons[1] = mounted;
    vehicle->components.resize(3);
    vehicle->components[0].boundWeaponId = own->Id();
    vehicle->components[1].boundWeaponId = mounted->Id();
    // An id that matches neither of his weapons, so this binding must be left as it is.
    vehicle->components[2].boundWeaponId = own->Id() + 1000;
    vehicle->UnbindSoldierWeapons(*soldier);
    // 0 means that no weapon is bound.
    EXPECT_EQ(vehicle->components[0].boundWeaponId, 0);
    EXPECT_EQ(vehicle->components[1].boundWeaponId, mounted->Id()) << "the vehicle's own weapon stays bound";
    EXPECT_EQ(vehicle->components[2].boundWeaponId, own->Id() + 1000);
    // Empties his slots and the weapon's link to the vehicle, so that these objects no longer
    // refer to each other at teardown.
    soldier->weapons[0] = nullptr;
    soldier->weapons[1] = nullptr;
    mounted->vehicle = nullptr;
}

}  // namespace
