// A vehicle's occupants: the position state byte, seating and what a seat
// answers, matching soldiers to positions and seating a crew.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/PhaseRows.h"
#include "support/TestWeapon.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehiclePositionState.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// Roles of the soldier table.
constexpr std::int32_t kRifleman = 1;
constexpr std::int32_t kLeader = 2;
constexpr std::int32_t kCommander = 18;
constexpr std::int32_t kGunner = 20;
constexpr std::int32_t kDriver = 24;
constexpr std::int32_t kExtra = 27;

// Gives the row of the first soldier kind with the role, so where several kinds share a role the
// earliest one stands for it. A role the table lacks gives -1, which TeamOf would store unchecked
// as the soldier's kind; the roles used here must therefore exist in the table.
std::int32_t KindOfRole(std::int32_t role) {
    for (std::int32_t i = 0; i < kSoldierKindCount; ++i) {
        if (kSoldierKinds[static_cast<std::size_t>(i)].role == role) return i;
    }
    return -1;
}

// Checks the code in both directions: the loop proves that no byte value is lost in a round trip,
// and the table pins what particular bytes mean, since a round trip alone would also pass with two
// kinds swapped.
TEST(PositionStateTest, EveryByteDecodesToTheStateThatEncodesIt) {
    // The counter is wider than the byte it stands for; an eight-bit one could never exceed 127,
    // so the loop would not end.
    for (std::int32_t byte = -128; byte <= 127; ++byte) {
        EXPECT_EQ(PositionState::Decode(byte).Encode(), byte) << byte;
    }
    struct Case {
        std::int32_t byte;
        PositionState state;
    };
    // The cases sit at the borders of the ranges. Seated is -128 alone, Outside(i) is -127 + i up
    // to -108, MovingTo(i) counts down as -1 - i, so position 2 gives -3 and position 106 gives
    // -107. ClimbingOut(i) is i, InHatch(i) is 20 + i and ClimbingIn(i) is 40 + i.
    const Case cases[] = {
        {-128, PositionState::Seated()},       {-127, PositionState::Outside(0)},
        {-108, PositionState::Outside(19)},    {-107, PositionState::MovingTo(106)},
        {-1, PositionState::MovingTo(0)},      {-3, PositionState::MovingTo(2)},
        {0, PositionState::ClimbingOut(0)},    {19, PositionState::ClimbingOut(19)},
        {20, PositionState::InHatch(0)},       {39, PositionState::InHatch(19)},
        {40, PositionState::ClimbingIn(0)},    {45, PositionState::ClimbingIn(5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionState::Decode(c.byte), c.state) << c.byte;
        EXPECT_EQ(c.state.Encode(), c.byte) << c.byte;
    }
    // An index its kind cannot name stays within the kind.
    EXPECT_EQ(PositionState::Outside(25).Encode(), -108);
    // A negative index is held to 0, giving 20 + 0; without the limit it would give 16, which is
    // the byte of ClimbingOut(16).
    EXPECT_EQ(PositionState::InHatch(-4).Encode(), 20);
    // A value below the byte range decodes as the lowest byte does, as seated.
    EXPECT_EQ(PositionState::Decode(-300), PositionState::Seated());
}

// A vehicle of a fixture type: driver, gunner, commander, two riflemen's
// places and an extra man's place; a dedicated crew unless a test says not.
struct VehicleOccupantsTest : BattleTest {
    // The fixture owns the type and the vehicle only points to it, so tests change a definition
    // here and the vehicle sees the change at once.
    std::unique_ptr<VehicleType> vehicleType = std::make_unique<VehicleType>();
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        battle->SetPhaseRow(FindActionRow());
        vehicle = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 0.0f));
        vehicle->type = vehicleType.get();
        vehicle->dedicatedCrew = true;
        // Room for the largest vehicle is taken beforehand, so that adding positions does not move
        // the earlier ones and references such as the one Position returns stay valid.
        vehicle->positions.reserve(kMaxVehiclePositions);
        // The order fixes the indices the tests use throughout: 0 driver, 1 gunner, 2 commander, 3
        // and 4 riflemen, 5 the extra man.
        for (std::int32_t role : {kDriver, kGunner, kCommander, kRifleman, kRifleman, kExtra}) Position(role);
    }
    // Adds a position to the type and to the vehicle under the same index. The index also serves
    // as the number in the reference, which keeps the two riflemen's places apart: they are {1, 3}
    // and {1, 4}.
    VehiclePosition& Position(std::int32_t role) {
        const auto index = static_cast<std::int32_t>(vehicle->positions.size());
        vehicleType->positions[index].ref = {role, index};
        vehicle->positions.emplace_back();
        vehicle->positions.back().definition = index;
        return vehicle->positions.back();
    }
    // Makes a team on side 0 whose members stand in the order of the roles, so members[i] has
    // roles[i]; the expected places in the tests are written in that order. The men start outside,
    // ten units from the vehicle.
    Team* TeamOf(const std::vector<std::int32_t>& roles) {
        Team* team = AddActiveTeam(0);
        for (std::int32_t role : roles) {
            Soldier* s = AddActiveSoldier(0, Vector3(40.0f, 50.0f, 0.0f), team);
            s->kind = KindOfRole(role);
        }
        return team;
    }
};

// Which position (index) each of the team's men got, -1 none.
std::vector<std::int32_t> PlacesOf(const Team& team, const std::vector<Vehicle::SeatAssignment>& pairs) {
    std::vector<std::int32_t> out;
    // Goes by the team's order and not by that of the pairs, so a test need not know in which
    // order the matching handed out the places.
    for (const Soldier* member : team.members) {
        std::int32_t place = -1;
        for (const Vehicle::SeatAssignment& pair : pairs) {
            if (pair.soldier == member) place = pair.position;
        }
        out.push_back(place);
    }
    return out;
}

// Runs the matching alone, without seating anyone. The cases share one vehicle and empty nothing
// between them, so they also rely on matching leaving the positions as they were.
TEST_F(VehicleOccupantsTest, SoldiersAreMatchedToPositionsByRoleAndByWhoseVehicleItIs) {
    struct Case {
        std::string name;
        std::vector<std::int32_t> roles;
        // True makes the team the vehicle's own crew team; false gives the vehicle a fresh, empty
        // crew team, which makes the tested team a foreign one.
        bool ownCrew;
        bool dedicatedCrew;
        std::set<std::int32_t> excluded;
        // True only if every man got a place. The pairs found are still returned when it is false,
        // as the foreign unit shows: three men get 3, 4 and 5 and the fourth gets -1.
        bool fits;
        std::vector<std::int32_t> places;
    };
    // In the second case the first two riflemen take the driver's and gunner's places, 0 and 1,
    // while the leader gets 2 because of his command role. Only then do the last two go to 3 and
    // 4. In the foreign case even the driver is sent to place 3, for the vehicle's own driving
    // place is not open to him.
    const std::vector<Case> cases = {
        // Exact roles, then the commander's place by a command role.
        {"own crew by role", {kLeader, kGunner, kDriver}, true, true, {}, true, {2, 1, 0}},
        // Crew places first in any order (the commander's by command role),
        // the passenger places only once they are full.
        {"own unit fills crew places first",
         {kRifleman, kRifleman, kLeader, kRifleman, kRifleman},
         true,
         true,
         {},
         true,
         {0, 1, 2, 3, 4}},
        {"own unit's sixth man takes the extra place",
         {kRifleman, kRifleman, kRifleman, kRifleman, kRifleman, kRifleman},
         true,
         true,
         {},
         true,
         {0, 1, 2, 3, 4, 5}},
        // A foreign unit gets only the passenger places, plain soldiers'
        // before the extra man's.
        {"foreign unit never crews", {kDriver, kRifleman, kRifleman, kGunner}, false, true, {}, false, {3, 4, 5, -1}},
        // Without a dedicated crew anyone takes any place.
        {"no dedicated crew", {kDriver, kRifleman}, false, false, {}, true, {0, 1}},
        // The driver's place excluded: he takes the commander's.
        {"excluded positions are passed over", {kDriver, kGunner}, true, true, {0}, true, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Team* team = TeamOf(c.roles);
        Team* crew = c.ownCrew ? team : AddActiveTeam(0);
        vehicle->crewTeam = crew;
        vehicle->dedicatedCrew = c.dedicatedCrew;
        std::vector<Vehicle::SeatAssignment> pairs;
        // A null set stands for no exclusions, so the cases without any also cover that way of
        // calling.
        const bool fits = vehicle->MatchSeatsForUnit(*team, c.excluded.empty() ? nullptr : &c.excluded, pairs);
        std::vector<std::int32_t> places = PlacesOf(*team, pairs);
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(places, c.places);
    }
}

// Men who cannot board are left out of the count as well as out of the pairs: the result is true
// though two of the three got nothing.
TEST_F(VehicleOccupantsTest, CasualtiesAndMenAlreadyCarriedAreNotMatched) {
    Team* team = TeamOf({kDriver, kGunner, kRifleman});
    vehicle->crewTeam = team;
    team->members[0]->casualty = true;
    Vehicle other;
    // Any other vehicle will do here; the link alone marks the gunner as carried.
    team->members[1]->vehicle = &other;
    std::vector<Vehicle::SeatAssignment> pairs;
    EXPECT_TRUE(vehicle->MatchSeatsForUnit(*team, nullptr, pairs));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].soldier, team->members[2]);
    // Frees the gunner for the single match below and removes the link to a vehicle that lives
    // only as long as this test body.
    team->members[1]->vehicle = nullptr;

    // Nobody left to match: true with no pairs; one man alone as one of his team.
    EXPECT_TRUE(vehicle->MatchSeats({team->members[0]}, team, nullptr, pairs));
    // The vector still held the rifleman's pair from the call before, so its being empty shows
    // that matching clears the output first.
    EXPECT_TRUE(pairs.empty());
    Vehicle::SeatAssignment pair;
    // The gunner is matched as a member of his team, which is the crew team; that is why he gets
    // the crew place 1 and not a passenger's.
    EXPECT_TRUE(vehicle->MatchSeatForSoldier(*team->members[1], nullptr, pair));
    EXPECT_EQ(pair.position, 1) << "the gunner's place";
}

// Covers the all-or-nothing rule: seven men for six positions change nothing unless the call is
// forced, and a forced call seats as many as fit.
TEST_F(VehicleOccupantsTest, AssignCrewSeatsWhoFitsOnlyWhenForcedOrWhenAllFit) {
    const std::vector<std::int32_t> seven(7, kRifleman);
    Team* team = TeamOf(seven);
    vehicle->crewTeam = team;
    // Set to a value other than the one a successful seating leaves, so that the refusal (still 1)
    // and the success (0) can be told apart.
    vehicle->status = 1;
    EXPECT_FALSE(vehicle->AssignCrew(team, false));
    // A refused call must leave no trace on either side, neither an occupant in a position nor a
    // vehicle on a man; a half-seated team would count as aboard in one place and outside in the
    // other.
    for (const VehiclePosition& p : vehicle->positions) EXPECT_EQ(p.occupant, nullptr);
    for (const Soldier* s : team->members) EXPECT_EQ(s->vehicle, nullptr);
    EXPECT_EQ(vehicle->commandingUnit, nullptr);
    EXPECT_EQ(vehicle->status, 1);

    EXPECT_TRUE(vehicle->AssignCrew(team, true));
    // All seven are riflemen of the crew team, so they fill the places in member order, crew
    // places included, and member i sits in position i. The seventh has no position left.
    for (std::size_t i = 0; i < vehicle->positions.size(); ++i) {
        const VehiclePosition& p = vehicle->positions[i];
        EXPECT_EQ(p.occupant, team->members[i]);
        EXPECT_EQ(p.state, PositionState::kSeatedByte);
        EXPECT_EQ(p.exposure, 0);
        // Seating has to set both ends of the link, the position's occupant and the man's vehicle.
        EXPECT_EQ(team->members[i]->vehicle, vehicle);
        EXPECT_EQ(team->members[i]->state, 51);
    }
    EXPECT_EQ(team->members[6]->vehicle, nullptr) << "the man who found no place stays outside";
    EXPECT_EQ(vehicle->commandingUnit, team);
    EXPECT_EQ(vehicle->status, 0);

    // A second team finds the vehicle commanded: it keeps its commander.
    Team* second = TeamOf({kRifleman});
    for (VehiclePosition& p : vehicle->positions) p.occupant = nullptr;
    // The places were emptied by hand, so the new man fits without force. Boarding makes a team
    // the commander only where there is none yet.
    EXPECT_TRUE(vehicle->AssignCrew(second, false));
    EXPECT_EQ(vehicle->commandingUnit, team);
}

// The result is 0 when the position has both a fire arc and an exposure that may fire, otherwise 2
// for a crew role and 1 for a passenger's. The steps below add one condition at a time and then
// take the arc away again.
TEST_F(VehicleOccupantsTest, TheStowingOfAPositionFollowsItsFireArcAndRole) {
    EXPECT_EQ(vehicle->StowingModeOf(0), 2) << "a crew role";
    EXPECT_EQ(vehicle->StowingModeOf(3), 1) << "a passenger's";
    vehicleType->positions[3].fireArcHalfWidth = 30.0f;
    EXPECT_EQ(vehicle->StowingModeOf(3), 1) << "an arc, but no exposure to fire from";
    vehicleType->positions[3].exposures[1].mayFire = true;
    EXPECT_EQ(vehicle->StowingModeOf(3), 0);
    // The exposure may still fire here, which shows that the permission without an arc is not
    // enough either.
    vehicleType->positions[3].fireArcHalfWidth = 0.0f;
    EXPECT_EQ(vehicle->StowingModeOf(3), 1);
}

TEST_F(VehicleOccupantsTest, ASeatTellsWhereItsOccupantSitsAndWhetherHeIsInside) {
    Team* team = TeamOf({kRifleman});
    Soldier* s = team->members[0];
    VehiclePosition& p = vehicle->positions[3];
    // Gives the three exposures seats that differ by a known step: exposure e lies at x = e with
    // heading 0.5 * e. A point between two exposures can then be read off directly.
    for (std::int32_t e = 0; e < 3; ++e) {
        p.seats[static_cast<std::size_t>(e)].point = Vector3(static_cast<float>(e), 0.0f, 1.0f);
        p.seats[static_cast<std::size_t>(e)].heading = 0.5f * static_cast<float>(e);
    }
    // The 7 is held to exposure 2, so the figure takes the heading of seat 2, which is 0.5 * 2 =
    // 1.0. The heading and its target are set together, leaving no turn to be made after sitting
    // down.
    p.Seat(s, *vehicle, 7);
    EXPECT_EQ(p.exposure, 2) << "held to 0..2";
    EXPECT_FLOAT_EQ(p.figureHeading, 1.0f);
    EXPECT_FLOAT_EQ(p.figureHeadingTarget, 1.0f);
    p.SetExposure(-3);
    EXPECT_EQ(p.exposure, 0);

    // An exposure change from 0 to 2 half way through its timer.
    environment.SetGameTime(10000);
    p.hasTask = true;
    p.task.kind = VehiclePosition::kExposureChangeTask;
    p.task.requestedExposure = 2;
    // The timer runs from 10000 to 10400. At 10200 half the time has gone, so the point lies half
    // way between seats 0 and 2: x = 1.0 and heading 0.5.
    p.timer->Start(400);
    environment.SetGameTime(10200);
    Vector3 point;
    float heading = 0.0f;
    p.SeatPoint(point, heading);
    EXPECT_FLOAT_EQ(point.x, 1.0f);
    EXPECT_FLOAT_EQ(heading, 0.5f);
    // At 11000 the elapsed share would be 1000 / 400 = 2.5, which without a limit would carry the
    // man to x = 5, far past his seat.
    environment.SetGameTime(11000);
    p.SeatPoint(point, heading);
    EXPECT_FLOAT_EQ(point.x, 2.0f) << "the share is held to 1";

    struct Case {
        std::int32_t exposure;
        bool changing;
        bool strict;
        bool inside;
    };
    // Strictly inside means exposure 0 with no change under way. In the loose sense exposures 0
    // and 1 both count and a change from 0 does not matter, while exposure 2 is outside either
    // way.
    const Case cases[] = {
        {0, false, true, true}, {0, true, true, false},  {1, false, true, false},
        {1, false, false, true}, {2, false, false, false}, {0, true, false, true},
    };
    for (const Case& c : cases) {
        p.exposure = c.exposure;
        // The task kind is still the exposure change set above, so this flag alone switches the
        // change on and off.
        p.hasTask = c.changing;
        EXPECT_EQ(p.IsInside(c.strict), c.inside) << c.exposure << c.changing << c.strict;
    }
    // Seating nobody empties the position. The last case left a task running, so the check below
    // shows that the task goes with the occupant.
    p.Seat(nullptr, *vehicle, 0);
    EXPECT_FALSE(p.IsInside(false)) << "empty";
    EXPECT_FALSE(p.hasTask);
}

// Moves inside the vehicle and the ways out: every position of the fixture
// has no exit hatch, no own hatch and no via position unless a test gives
// it one.
struct VehicleOccupantMovesTest : VehicleOccupantsTest {
    void SetUp() override {
        VehicleOccupantsTest::SetUp();
        environment.SetGameTime(20000);
        vehicle->hatches.reserve(kMaxVehicleHatches);
        // Index 0 is a real hatch, so having none needs its own value; the tests that want a way
        // out then set just the hatch they mean.
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(vehicle->positions.size()); ++i) {
            vehicleType->positions[i].exitHatch = kNoVehicleHatch;
            vehicleType->positions[i].ownHatch = kNoVehicleHatch;
        }
    }
    // A hatch of the kind (0 unusable, 1 usable and fixed, 3 with moving
    // leaves) serving the position of the definition index (-1 none, 99 one
    // the vehicle lacks).
    std::int32_t Hatch(std::int32_t kind, std::int32_t servedPosition) {
        // The new hatch takes the next free index, and the type's definition is filled at that
        // same index. Hatches therefore count from 0 in the order of the calls, which the tests
        // rely on when they name a hatch by number.
        const auto index = static_cast<std::int32_t>(vehicle->hatches.size());
        vehicleType->hatches[index].kind = kind;
        if (servedPosition >= kMaxVehiclePositions) {
            // A position the vehicle lacks.
            vehicleType->hatches[index].role = 25;
            // No position of the fixture has this role and number, so a lookup by reference finds
            // nothing.
            vehicleType->hatches[index].positionNumber = 9;
        } else if (servedPosition >= 0) {
            // The hatch names its position by role and number, not by index, so the reference is
            // copied from the position's definition. With -1 neither branch runs and the
            // definition keeps whatever reference it had.
            vehicleType->hatches[index].role = vehicleType->positions[servedPosition].ref.role;
            vehicleType->hatches[index].positionNumber = vehicleType->positions[servedPosition].ref.number;
        }
        VehicleHatch hatch;
        // The kind is set on the vehicle's hatch as well as on its definition, so the two agree
        // whichever of them is read.
        hatch.kind = kind;
        hatch.definition = index;
        vehicle->hatches.push_back(hatch);
        return index;
    }
    // Puts a rifleman of a new one-man team into the position. The link is made from both ends, by
    // Seat on the position and by hand on the man, and the action is set last so that it is the
    // one the tested step starts from.
    Soldier* Seated(std::int32_t position, std::int32_t action, std::int32_t exposure = 0) {
        Team* team = TeamOf({kRifleman});
        Soldier* s = team->members[0];
        vehicle->positions[static_cast<std::size_t>(position)].Seat(s, *vehicle, exposure);
        s->vehicle = vehicle;
        s->SetActionQuietly(action);
        return s;
    }
};

TEST_F(VehicleOccupantMovesTest, TwoMenSwappingEndSeatedInEachOthersPositions) {
    // The first man starts at exposure 1, so the zeros checked at the end show that a completed
    // move resets the exposure.
    Soldier* a = Seated(3, 78, 1);
    Soldier* b = Seated(4, 78);
    VehiclePosition& p3 = vehicle->positions[3];
    VehiclePosition& p4 = vehicle->positions[4];
    // Each position's state names the other as its target, as bytes -5 and -4. That mutual aim is
    // what makes the step an exchange, although position 4 is occupied when the first man arrives.
    p3.state = PositionState::MovingTo(4).Encode();
    p4.state = PositionState::MovingTo(3).Encode();
    // Both seats at one point: he is there at once.
    EXPECT_EQ(vehicle->MoveOccupantStep(3, 10), 51);
    EXPECT_EQ(p3.occupant, b);
    EXPECT_EQ(p4.occupant, a);
    EXPECT_EQ(p3.state, -128);
    EXPECT_EQ(p4.state, -128);
    EXPECT_EQ(p3.exposure, 0);
    EXPECT_EQ(p4.exposure, 0);
    // The step returns the action of the man who was moved; the other has no step of his own in
    // this call, so his action must have been set on him directly.
    EXPECT_EQ(b->state, 51) << "the other man is told";
}

TEST_F(VehicleOccupantMovesTest, AMoveOfOneMetreTakesHalfASecondAndOneOfNoDistanceNone) {
    Soldier* s = Seated(3, 79);
    VehiclePosition& from = vehicle->positions[3];
    // Position 3 keeps its seat at the vehicle's origin, so the way is exactly one metre along x.
    // At 500 ms for a metre, a step of 250 ms makes 250 / 500 = 0.5.
    vehicle->positions[4].seats[0].point = Vector3(1.0f, 0.0f, 0.0f);
    from.state = PositionState::MovingTo(4).Encode();
    // The action he already has comes back while he is under way, so he goes on moving with the
    // next step.
    EXPECT_EQ(vehicle->MoveOccupantStep(3, 250), 79) << "half way";
    EXPECT_FLOAT_EQ(from.moveProgress, 0.5f);
    Vector3 point;
    float heading = 0.0f;
    ASSERT_TRUE(vehicle->OccupantWorldPoint(*s, point, heading));
    // His point on the way lies between the two seats: from x = 0 to x = 1 at progress 0.5 gives
    // 0.5, added to the vehicle's position.
    EXPECT_NEAR((point - (vehicle->position + Vector3(0.5f, 0.0f, 0.0f))).Length(), 0.0f, 1e-4f);
    // The second 250 ms brings the progress to 1. Only now does the man change positions: the new
    // one has him as occupant and the old one is empty.
    EXPECT_EQ(vehicle->MoveOccupantStep(3, 250), 51) << "arrived";
    EXPECT_EQ(vehicle->positions[4].occupant, s);
    EXPECT_EQ(from.occupant, nullptr);
    EXPECT_EQ(vehicle->positions[4].state, -128);

    // Back to a seat at the same point as his: at once, whatever the step.
    vehicle->positions[5].seats[0].point = Vector3(1.0f, 0.0f, 0.0f);
    // The target seat coincides with his own, so a step of 0 ms is enough. Arrival cannot depend
    // on time passing here, or he would stay under way for good.
    vehicle->positions[4].state = PositionState::MovingTo(5).Encode();
    s->SetActionQuietly(79);
    EXPECT_EQ(vehicle->MoveOccupantStep(4, 0), 51);
    EXPECT_EQ(vehicle->positions[5].occupant, s);

    // A progress beyond the end still places him at the end.
    vehicle->positions[5].state = PositionState::MovingTo(3).Encode();
    // From the seat at x = 1 to the one at x = 0 a progress of 4 would, without a limit, place him
    // at 1 - 4 = -3, outside the way. Held to 1, it gives the target seat at the vehicle's origin.
    vehicle->positions[5].moveProgress = 4.0f;
    ASSERT_TRUE(vehicle->OccupantWorldPoint(*s, point, heading));
    EXPECT_NEAR((point - vehicle->position).Length(), 0.0f, 1e-4f);
}

TEST_F(VehicleOccupantMovesTest, TheWayOutOfAPositionFollowsItsHatches) {
    struct Case {
        std::string name;
        // Hatches: exit hatch kind (-1 none) and whom it serves (-1 nobody,
        // 3 this position, 4 another); a hatch naming this position of a
        // kind (-1 none); own hatch; a via position; burning.
        std::int32_t exitKind, exitServes, namingKind;
        // When set, the position's own hatch is hatch 0, and a usable one is added if the case has
        // no other.
        bool ownHatch;
        bool via;
        bool burning;
        // What the step returns, the man's next action; the state beside it is what the step
        // leaves in the position. Both are needed, since 80 goes with climbing out, moving and
        // staying seated alike.
        std::int32_t action;
        PositionState state;
    };
    // The outcome depends on whom the exit hatch serves. If it is his own and fixed he is outside
    // at once, and if it has moving leaves he stays seated while it opens. A hatch serving nobody
    // is climbed to from where he sits, while one serving position 4 sends him to that position
    // first. Without a usable hatch the via position is next, and with none of these only a fire
    // keeps him in.
    const std::vector<Case> cases = {
        {"own hatch", -1, -1, -1, true, false, false, 81, PositionState::Outside(0)},
        {"exit hatch of his own, fixed", 1, 3, -1, false, false, false, 81, PositionState::Outside(0)},
        {"exit hatch of his own, opening", 3, 3, -1, false, false, false, 86, PositionState::Seated()},
        {"exit hatch of nobody: he climbs to it", 1, -1, -1, false, false, false, 80, PositionState::ClimbingOut(0)},
        {"exit hatch of another: he moves there", 1, 4, -1, false, false, false, 80, PositionState::MovingTo(4)},
        {"exit hatch of a position it lacks: he stays", 1, 99, -1, false, false, false, 80, PositionState::Seated()},
        {"unusable exit, his own hatch", 0, -1, 1, false, false, false, 81, PositionState::Outside(0)},
        {"no way but the via position", 0, -1, -1, false, true, false, 80, PositionState::MovingTo(5)},
        {"trapped in a burning vehicle", 0, -1, -1, false, false, true, 78, PositionState::Seated()},
        {"no way, not burning", 0, -1, -1, false, false, false, 81, PositionState::Outside(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vehicle->hatches.clear();
        // Hatch leaves the reference alone when nobody is served, so without this reset a
        // definition would still name the position served in an earlier case.
        vehicleType->hatches[0] = VehicleHatchDef{};
        vehicleType->hatches[1] = VehicleHatchDef{};
        VehiclePositionDef& def = vehicleType->positions[3];
        def.exitHatch = kNoVehicleHatch;
        def.ownHatch = kNoVehicleHatch;
        def.via = {};
        def.exitTimeMs = 300;
        def.viaTimeMs = 200;
        // The hatch naming the position comes first: the hatch list ends
        // at its first hatch of kind 0.
        if (c.namingKind >= 0) Hatch(c.namingKind, 3);
        // Hatch returns the index of the hatch it adds: 0 when it is the only one, 1 when the
        // naming hatch was added before it. In the case with the unusable exit, hatch 0 is thus
        // the usable one, hence Outside(0).
        if (c.exitKind >= 0) def.exitHatch = Hatch(c.exitKind, c.exitServes);
        if (c.ownHatch) {
            if (vehicle->hatches.empty()) Hatch(1, 3);
            def.ownHatch = 0;
        }
        if (c.via) def.via = vehicleType->positions[5].ref;
        // The fire decides between the last two cases, which otherwise have the same hatches: with
        // it the man is trapped and wounded, without it he gets out.
        if (c.burning) vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
        // The man of the case before is taken out by hand, since he may be in this position still.
        for (VehiclePosition& p : vehicle->positions) p.occupant = nullptr;
        Soldier* s = Seated(3, 78);
        EXPECT_EQ(vehicle->ClimbOutStep(3), c.action);
        EXPECT_EQ(PositionState::Decode(vehicle->positions[3].state), c.state);
        EXPECT_EQ(s->woundLevel >= 3 || s->casualty, c.burning) << "wounded only when trapped by fire";
        // Otherwise the fire of the trapped case would burn on in the case after it, which expects
        // a man who gets out unhurt.
        vehicle->PutOutFires();
    }
}

// Position 3 has no exit hatch itself, so the search goes from via position to via position until
// one has such a hatch, and must also stop when the chain leads back on itself.
TEST_F(VehicleOccupantMovesTest, TheExitHatchIsFoundThroughViaPositionsAndACycleOfThemEnds) {
    Hatch(1, -1);
    Hatch(1, -1);
    Hatch(1, -1);
    // The chain runs 3 to 4 to 5, and only position 5 has an exit hatch, number 2. Three hatches
    // exist, so finding 2 cannot be confused with the fallback to hatch 0.
    vehicleType->positions[3].via = vehicleType->positions[4].ref;
    vehicleType->positions[4].via = vehicleType->positions[5].ref;
    vehicleType->positions[5].exitHatch = 2;
    Seated(3, 81);
    EXPECT_EQ(vehicle->PlaceAtExitHatch(3), 81);
    EXPECT_EQ(PositionState::Decode(vehicle->positions[3].state), PositionState::Outside(2));
    // Asks for the index alone, and gets the same hatch although the man is now already outside.
    EXPECT_EQ(vehicle->ResolveExitHatch(3), 2);

    // Two positions naming each other: hatch 0.
    vehicleType->positions[5].exitHatch = kNoVehicleHatch;
    // Position 4 now leads back to 3, so no hatch can be reached. A search that did not bound its
    // steps would never return from here.
    vehicleType->positions[4].via = vehicleType->positions[3].ref;
    // The first half left the position at Outside(2); seated again, it shows that Outside(0) comes
    // from the second call.
    vehicle->positions[3].state = -128;
    EXPECT_EQ(vehicle->PlaceAtExitHatch(3), 81);
    EXPECT_EQ(PositionState::Decode(vehicle->positions[3].state), PositionState::Outside(0));
    EXPECT_EQ(vehicle->ResolveExitHatch(3), 0);
}

TEST_F(VehicleOccupantMovesTest, ASharedMachineGunGoesWithItsSoldierAndComesBackWhenHeBoards) {
    // The battle's weapon list takes them.
    auto* gun = new TestWeapon();
    // The type row is what ties a soldier's gun to a component: his has row 7 like this one, while
    // the other component's weapon has row 8.
    gun->typeRow = 7;
    gun->family = Weapon::kGun;
    auto* other = new TestWeapon();
    other->typeRow = 8;
    vehicle->components.resize(2);
    // The weapon that does not match comes first, so the search has to pass over a shared
    // component before it finds the right one.
    vehicle->components[0].item = other;
    vehicle->components[1].item = gun;
    vehicleType->components[0].sharedWeapon = true;
    vehicleType->components[1].sharedWeapon = true;
    auto* his = new TestWeapon();
    his->typeRow = 7;
    his->family = Weapon::kGun;
    Soldier* s = Seated(3, 51);
    s->weapons[0] = his;
    // Leaving empties the position and notes the id of his gun at the matching shared component,
    // which marks that gun as gone with him. An id of 0 means that nothing is lent.
    vehicle->RemoveOccupant(s);
    EXPECT_EQ(vehicle->positions[3].occupant, nullptr);
    EXPECT_EQ(vehicle->components[0].boundWeaponId, 0) << "another type row";
    EXPECT_EQ(vehicle->components[1].boundWeaponId, his->Id());
    // The way back when he boards again: components bound to a weapon of his are released.
    vehicle->UnbindSoldierWeapons(*s);
    EXPECT_EQ(vehicle->components[1].boundWeaponId, 0);

    // Not shared, or a casualty's: nothing goes.
    vehicleType->components[1].sharedWeapon = false;
    vehicle->positions[3].Seat(s, *vehicle, 0);
    vehicle->RemoveOccupant(s);
    EXPECT_EQ(vehicle->components[1].boundWeaponId, 0);
    vehicleType->components[1].sharedWeapon = true;
    s->casualty = true;
    s->casualtyTime = 100;
    vehicle->positions[3].Seat(s, *vehicle, 0);
    vehicle->RemoveOccupant(s);
    EXPECT_EQ(vehicle->components[1].boundWeaponId, 0);
    // The gun belongs to the battle's list, so his slot is only cleared and nothing is deleted
    // here.
    s->weapons[0] = nullptr;
}

TEST_F(VehicleOccupantsTest, AVehicleWeaponIsHeldByTheManWhoOperatesIt) {
    // The gun's operator sits in the gunner's place (1), its loader in a
    // rifleman's (3).
    auto* gun = new TestWeapon();
    vehicle->components.resize(1);
    vehicle->components[0].item = gun;
    // Crew slot 0 is the operator and slot 1 the loader. Both name their positions by reference,
    // and seating someone is what looks these up and sets the weapon's holder.
    vehicleType->components[0].crew[0].position = vehicleType->positions[1].ref;
    vehicleType->components[0].crew[1].position = vehicleType->positions[3].ref;
    Team* crew = TeamOf({kGunner, kRifleman});
    // The loader sits down first, while the gun has no holder, so an empty holder afterwards
    // proves that his slot does not count.
    vehicle->positions[3].Seat(crew->members[1], *vehicle, 0);
    EXPECT_EQ(gun->holder, nullptr) << "not the loader";
    vehicle->positions[1].Seat(crew->members[0], *vehicle, 0);
    EXPECT_EQ(gun->holder, crew->members[0]);
    vehicle->positions[3].Seat(nullptr, *vehicle, 0);
    EXPECT_EQ(gun->holder, crew->members[0]) << "the loader leaving takes nothing";
    // When the operator's place is emptied the holder goes too; otherwise the gun would still
    // point to a man who no longer works it.
    vehicle->positions[1].Seat(nullptr, *vehicle, 0);
    EXPECT_EQ(gun->holder, nullptr);
}

// The queries about who is aboard: a team of the fixture's vehicle seated
// by hand, each man at the wound level and action asked for.
struct VehicleOccupantQueriesTest : VehicleOccupantsTest {
    // Adds a man to the team and seats him at exposure 0. From wound level 2 on he is also made a
    // casualty, so level 1 gives a wounded man who still counts as fit.
    Soldier* SeatIn(std::int32_t position, Team* team, std::int32_t woundLevel = 0, std::int32_t action = 51) {
        Soldier* s = AddActiveSoldier(0, Vector3(40.0f, 50.0f, 0.0f), team);
        s->woundLevel = woundLevel;
        if (woundLevel >= 2) {
            s->casualty = true;
            s->casualtyTime = 500;
        }
        vehicle->positions[static_cast<std::size_t>(position)].Seat(s, *vehicle, 0);
        s->vehicle = vehicle;
        s->SetActionQuietly(action);
        return s;
    }
};

// The men are seated in the order 1, 4, 0, 5, so lists in position order cannot come out right by
// following the order of boarding.
TEST_F(VehicleOccupantQueriesTest, OccupantsAreListedInPositionOrderAndCountedByUnitAndWound) {
    Team* crew = AddActiveTeam(0);
    Team* riders = AddActiveTeam(0);
    vehicle->commandingUnit = crew;
    Soldier* gunner = SeatIn(1, crew, 1);
    Soldier* rider = SeatIn(4, riders, 2);
    Soldier* driver = SeatIn(0, crew, 0);
    Soldier* extra = SeatIn(5, riders, 0);

    std::vector<Soldier*> fit;
    vehicle->ListOccupants(fit, false);
    // The gunner with wound level 1 is listed and the rider with level 2 is not: this list leaves
    // out casualties, not the wounded.
    EXPECT_EQ(fit, (std::vector<Soldier*>{driver, gunner, extra}));
    std::vector<Soldier*> all;
    vehicle->ListOccupants(all, true);
    EXPECT_EQ(all, (std::vector<Soldier*>{driver, gunner, rider, extra}));

    // Members of the commander by wound 0, 1, 2+; empty crew places (the
    // commander's); the others by wound; empty passenger places (one
    // rifleman's).
    EXPECT_EQ(vehicle->CountOccupants(), (Vehicle::OccupantCounts{1, 1, 0, 1, 1, 0, 1, 1}));
    // Without a commander nobody counts as his, so driver and gunner move to the others: two
    // unhurt (driver and extra man), one at level 1 and one at level 2. The empty places are
    // counted by the kind of place and stay at 1 and 1.
    vehicle->commandingUnit = nullptr;
    EXPECT_EQ(vehicle->CountOccupants(), (Vehicle::OccupantCounts{0, 0, 0, 1, 2, 1, 1, 1}));

    // As combatants: everyone aboard in position order, or those whose
    // figure shows (a casualty's never does).
    vehicle->positions[5].lastPose = 3;
    // The casualty gets the same pose as the extra man, so his absence from the second list comes
    // from his being a casualty and not from his pose.
    vehicle->positions[4].lastPose = 3;
    std::vector<Combatant*> combatants;
    vehicle->OccupantCombatants(combatants, false);
    EXPECT_EQ(combatants, (std::vector<Combatant*>{driver, gunner, rider, extra}));
    combatants.clear();
    vehicle->OccupantCombatants(combatants, true);
    EXPECT_EQ(combatants, (std::vector<Combatant*>{extra}));

    EXPECT_EQ(vehicle->RoleOfOccupant(*gunner), kGunner);
    EXPECT_EQ(vehicle->RoleOfOccupant(*extra), kExtra);
    Soldier* walker = AddActiveSoldier(0, Vector3(40.0f, 50.0f, 0.0f), riders);
    // A role of 0 tells that the man holds no position in this vehicle, even though his team has
    // others aboard.
    EXPECT_EQ(vehicle->RoleOfOccupant(*walker), 0);
    EXPECT_FALSE(vehicle->IsOccupantInside(*walker, false));
    vehicle->positions[0].exposure = 1;
    // Exposure 1 counts as inside loosely but not strictly, the same rule as in the position's own
    // IsInside.
    EXPECT_TRUE(vehicle->IsOccupantInside(*driver, false));
    EXPECT_FALSE(vehicle->IsOccupantInside(*driver, true));
}

TEST_F(VehicleOccupantQueriesTest, OccupantsBesidesTheCrewAreThoseNotOfTheCommandingUnit) {
    const std::int32_t preview = FindStageRow(2);
    const std::int32_t inBattle = FindActionRow();
    // The row is used as an index into the phases, so a search that found none has to end the test
    // here.
    ASSERT_GE(preview, 0);
    struct Case {
        std::string name;
        bool dedicatedCrew;
        bool previewStage;
        bool crewCommands;  // the crew team is the commanding unit (else none)
        bool riderAboard;   // a fit man of another team, not riding with it
        bool riderRides;    // ... who rides with his team after all
        bool any;
        bool besides;
    };
    // Whoever is not of the commanding unit counts, unless he rides with his team; that is why a
    // vehicle without a commander counts its own crew. The any flag counts everyone aboard.
    // Without a dedicated crew the answer is true in battle even when the crew commands, but in
    // the preview stage the men are compared with the commander again.
    const std::vector<Case> cases = {
        {"crew alone", true, false, true, false, false, false, false},
        {"crew alone, any", true, false, true, false, false, true, true},
        {"a rider of another unit", true, false, true, true, false, false, true},
        {"a rider who rides with his team", true, false, true, true, true, false, false},
        {"no commander", true, false, false, false, false, false, true},
        {"no crew of its own", false, false, true, false, false, false, true},
        {"no crew of its own, in the preview", false, true, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle->SetPhaseRow(c.previewStage ? preview : inBattle);
        // Every case seats a new crew, so the places are emptied first; a rider left in position 3
        // would otherwise count in the cases after him.
        for (VehiclePosition& p : vehicle->positions) p.occupant = nullptr;
        Team* crew = AddActiveTeam(0);
        vehicle->dedicatedCrew = c.dedicatedCrew;
        vehicle->crewTeam = crew;
        vehicle->commandingUnit = c.crewCommands ? crew : nullptr;
        vehicleType->topSpeed = 10.0f;
        SeatIn(0, crew);
        SeatIn(1, crew);
        if (c.riderAboard) {
            Team* riders = AddActiveTeam(0);
            SeatIn(3, riders);
            if (c.riderRides) riders->SetState(Team::kDismounting);
            // Makes sure the state really puts the riders' route on hold, or does not, before the
            // result is judged; otherwise a wrong setup would look like a wrong answer.
            ASSERT_EQ(riders->RouteOnHold(), c.riderRides);
        }
        EXPECT_EQ(vehicle->HasOccupantsBesidesCrew(c.any), c.besides);
    }
}

// Breaks one condition after another and restores each before the next, so that every false has a
// single cause.
TEST_F(VehicleOccupantQueriesTest, ExposureVariesOnlyForAFitSeatedManInAPositionOfAVaryingKind) {
    // Kind 0 exposes alike buttoned up; kind 4 does not.
    Team* crew = AddActiveTeam(0);
    Soldier* s = SeatIn(3, crew);
    EXPECT_FALSE(vehicle->HasVaryingExposure());
    // Only the kind of the position changes between the two checks; the man and his seat stay the
    // same.
    vehicleType->positions[3].kind = 4;
    EXPECT_TRUE(vehicle->HasVaryingExposure());
    vehicle->positions[3].state = PositionState::InHatch(0).Encode();
    EXPECT_FALSE(vehicle->HasVaryingExposure()) << "not seated";
    vehicle->positions[3].state = PositionState::kSeatedByte;
    crew->SetState(Team::kDismounting);
    EXPECT_FALSE(vehicle->HasVaryingExposure()) << "rides with his team";
    crew->SetState(Team::kReadyStatus);
    s->casualty = true;
    s->casualtyTime = 10;
    EXPECT_FALSE(vehicle->HasVaryingExposure()) << "a casualty";
}

// A personal weapon with rounds to fire.
struct LoadedRifle : TestWeapon {
    // Ready to fire whether or not rounds are asked for, so the tests below turn on the position
    // and the unit alone.
    bool CanFire(bool /*needsRounds*/) const override { return true; }
    bool IsPersonalWeapon() const override { return true; }
};

// A man counts only if he is of the commanding unit, his position has a fire arc and his present
// exposure may fire. The steps supply these one by one, and the last takes the exposure away
// again.
TEST_F(VehicleOccupantQueriesTest, TheCommandersMenMayFireAndTheirUnitsAreSeenSelected) {
    battle->SetWorldMode(2);
    Team* crew = AddActiveTeam(0);
    Team* riders = AddActiveTeam(0);
    vehicle->commandingUnit = crew;
    Soldier* rider = SeatIn(3, riders);
    // The battle's weapon list takes the rifles.
    rider->weapons[0] = new LoadedRifle();
    VehiclePositionDef& port = vehicleType->positions[3];
    port.fireArcHalfWidth = 40.0f;
    port.exposures[0].mayFire = true;
    EXPECT_FALSE(vehicle->CommandingMemberCanFire()) << "only a rider of another unit may";
    Soldier* member = SeatIn(4, crew);
    member->weapons[0] = new LoadedRifle();
    EXPECT_FALSE(vehicle->CommandingMemberCanFire()) << "his position has no fire arc";
    // Copies the arc and the exposures along with the reference, so the next line gives position 4
    // its own reference back; two positions with the same one could not be told apart.
    vehicleType->positions[4] = port;
    vehicleType->positions[4].ref = {kRifleman, 4};
    EXPECT_TRUE(vehicle->CommandingMemberCanFire());
    // Only exposure 0 was allowed to fire, so the same man with the same rifle no longer can.
    vehicle->positions[4].exposure = 1;
    EXPECT_FALSE(vehicle->CommandingMemberCanFire()) << "not from his present exposure";

    EXPECT_FALSE(vehicle->AnyOccupantUnitSelected());
    Team* walkers = AddActiveTeam(0);
    // This team is selected but has nobody aboard, so a selection as such must not count. Adding
    // the riders to the list makes the answer true.
    host.further = {walkers};
    EXPECT_FALSE(vehicle->AnyOccupantUnitSelected());
    host.further = {walkers, riders};
    EXPECT_TRUE(vehicle->AnyOccupantUnitSelected());
    rider->weapons[0] = nullptr;
    member->weapons[0] = nullptr;
    host.further.clear();
}

TEST_F(VehicleOccupantQueriesTest, AComponentWorksWhileItAndWhatItRequiresAreIntactAndLentToNobody) {
    // A gun requiring component 1 and, past an empty link, component 2.
    vehicleType->components[0].ref = {1, 0};
    // Link 1 is left empty between links 0 and 2. The links are read up to the first empty one, so
    // component 2 never counts as required.
    vehicleType->components[0].dependsOn[0] = {46, 0};
    vehicleType->components[0].dependsOn[2] = {45, 0};
    vehicleType->components[1].ref = {46, 0};
    vehicleType->components[2].ref = {45, 0};
    struct Case {
        std::string name;
        std::int32_t component;
        std::int32_t damaged;  // -1 none
        std::int32_t lent;     // -1 none
        bool works;
    };
    // A component fails by its own damage or loan or by that of one it requires. With component 2
    // destroyed, component 0 still works, as its link there is not reached. An index outside the
    // list, such as 7, counts as working.
    const std::vector<Case> cases = {
        {"intact", 0, -1, -1, true},
        {"outside the list", 7, -1, -1, true},
        {"destroyed", 0, 0, -1, false},
        {"its weapon lent to a soldier", 0, -1, 0, false},
        {"a required component destroyed", 0, 1, -1, false},
        {"a required one lent", 0, -1, 1, false},
        {"a link past an empty one is not read", 0, 2, -1, true},
        {"the required one itself", 1, 1, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with three intact components lent to nobody, so damage from one case
        // does not reach the next.
        vehicle->components.assign(3, VehicleComponent{});
        if (c.damaged >= 0) vehicle->components[static_cast<std::size_t>(c.damaged)].damage = 1.0f;
        if (c.lent >= 0) vehicle->components[static_cast<std::size_t>(c.lent)].boundWeaponId = 12;
        EXPECT_EQ(vehicle->IsComponentWorking(c.component), c.works);
    }
    vehicle->components.assign(3, VehicleComponent{});
    // Damage counts as destruction only from 1.0 on; anything less leaves the component working.
    vehicle->components[0].damage = 0.99f;
    EXPECT_TRUE(vehicle->IsComponentWorking(0)) << "below full damage";
}

TEST_F(VehicleOccupantQueriesTest, TheViewDeviceFollowsExposureNightVisionAndAWeaponsVisionCompanion) {
    // Component 0 a gun whose vision companion is component 1 (class 14);
    // component 2 the night-vision set (class 9).
    vehicleType->components[0].ref = {1, 0};
    vehicleType->components[0].linked[1] = {46, 0};
    vehicleType->components[1].ref = {46, 0};
    vehicleType->components[2].ref = {45, 0};
    VehiclePositionDef& def = vehicleType->positions[1];
    // The first number is the device used by day or without the night set, the second the night
    // device. Exposure 0 gives 30 with a working night set and 10 without. Exposure 1 has no night
    // device and stays at 11 even with the set intact, and exposure 2 has neither.
    def.exposures[0] = {10, 30};
    def.exposures[1] = {11, 0};
    def.exposures[2] = {0, 0};
    Team* crew = AddActiveTeam(0);
    Soldier* s = SeatIn(1, crew);
    struct Case {
        std::string name;
        std::int32_t exposure;     // his present one
        // With the marker for the present exposure the position's own value is used; a number asks
        // about that exposure while the man stays as he is.
        std::int32_t asked;        // kPresentExposure or an exposure
        std::int32_t taskKind;     // 2 none
        std::int32_t crewSlot;
        bool nightSetDestroyed;
        bool companionDestroyed;
        bool companionLinked;
        std::int32_t device;
    };
    constexpr std::int32_t present = Vehicle::kPresentExposure;
    // The companion matters only to the loader, crew slot 1 of a weapon task of kind 4: with it
    // working he sees through 11, and with it destroyed or not linked he falls to 1. The operator
    // in slot 0 keeps 11 even when it is destroyed, and so does a man in slot 1 of a task of
    // another kind. An exposure without a device also gives 1, not 0.
    const std::vector<Case> cases = {
        {"inside, night vision ready", 0, present, 2, 0, false, false, true, 30},
        {"inside, night vision destroyed", 0, present, 2, 0, true, false, true, 10},
        {"partly exposed", 1, present, 2, 0, false, false, true, 11},
        {"the exposure asked for, not his", 0, 1, 2, 0, false, false, true, 11},
        {"no device is the least one", 2, present, 2, 0, false, false, true, 1},
        {"the gun's operator", 1, present, 4, 0, false, true, true, 11},
        {"its loader, companion working", 1, present, 4, 1, false, false, true, 11},
        {"its loader, companion destroyed", 1, present, 4, 1, false, true, true, 1},
        {"its loader, no companion", 1, present, 4, 1, false, false, false, 1},
        {"a task that is no weapon task", 1, present, 7, 1, false, true, true, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vehicle->components.assign(3, VehicleComponent{});
        vehicle->components[2].damage = c.nightSetDestroyed ? 1.0f : 0.0f;
        vehicle->components[1].damage = c.companionDestroyed ? 1.0f : 0.0f;
        vehicleType->components[0].linked[1] = c.companionLinked ? VehicleComponentRef{46, 0} : VehicleComponentRef{};
        VehiclePosition& p = vehicle->positions[1];
        p.exposure = c.exposure;
        // The flag is kept in step with the kind, so a case without a task has neither.
        p.hasTask = c.taskKind != PositionTask::kNoTask;
        p.task.kind = c.taskKind;
        p.task.crewSlot = c.crewSlot;
        p.task.weaponComponent = 0;
        EXPECT_EQ(vehicle->PositionVisionKind(*s, c.asked), c.device);
    }
    Soldier* walker = AddActiveSoldier(0, Vector3(40.0f, 50.0f, 0.0f), crew);
    EXPECT_EQ(vehicle->PositionVisionKind(*walker), 47) << "no position";
}

TEST_F(VehicleOccupantQueriesTest, AChangedFireOrderHurriesTheGunnerAndTheLoaderStandingBy) {
    // Position 1 is the gunner's; position 3 becomes a loader's.
    vehicleType->positions[3].ref = {23, 3};
    battle->SetWorldMode(2);
    environment.SetGameTime(30000);
    Team* crew = AddActiveTeam(0);
    constexpr std::int32_t kStandingBy = 52;
    constexpr std::int32_t kBusy = 51;
    SeatIn(1, crew, 0, kStandingBy);
    SeatIn(3, crew, 0, kStandingBy);
    Soldier* driver = SeatIn(0, crew, 0, kStandingBy);
    // Starts every position's timer at 5000 ms from the present game time. Called at 30000 it
    // makes them due at 35000, and called again at 31000 at 36000.
    const auto reset = [this] {
        for (VehiclePosition& p : vehicle->positions) p.timer->Start(5000);
    };
    reset();
    environment.SetGameTime(31000);
    // The crew's unit aboard its vehicle hands the order on.
    crew->RefreshMembersFireOrder();
    // The clock stands at 31000 and the timer was due at 35000, so being due already can only come
    // from the order.
    EXPECT_TRUE(vehicle->positions[1].timer->IsDue()) << "the gunner's at once";
    // The loader's time is counted from the present: 31000 + 250 = 31250, in place of the 35000 he
    // was waiting for.
    EXPECT_EQ(vehicle->positions[3].timer->due, 31250) << "the loader's in 250 ms";
    EXPECT_EQ(vehicle->positions[0].timer->due, 35000) << "the driver's as it was";

    // Busy men, and any man during deployment, do not react.
    reset();
    vehicle->positions[1].occupant->SetActionQuietly(kBusy);
    vehicle->positions[3].occupant->SetActionQuietly(kBusy);
    vehicle->OnFireOrderChanged();
    EXPECT_FALSE(vehicle->positions[1].timer->IsDue());
    // Untouched since the second reset: 31000 + 5000 = 36000.
    EXPECT_EQ(vehicle->positions[3].timer->due, 36000);
    // The gunner stands by again, so only the world mode is left to hold him back in the last
    // check.
    vehicle->positions[1].occupant->SetActionQuietly(kStandingBy);
    battle->SetWorldMode(1);
    vehicle->OnFireOrderChanged();
    EXPECT_FALSE(vehicle->positions[1].timer->IsDue());
    EXPECT_NE(driver, nullptr);
}

TEST_F(VehicleOccupantQueriesTest, FiguresFollowTheRecordWhereEventsAreFollowedAndOnANetworkClient) {
    // A position made on a network client shows its figure until told.
    host.playMode = 4;
    host.networkJoiner = true;
    // The starting value is chosen when the position is made, from the host's settings at that
    // moment, so each check makes a new position. It takes both network play and being the joining
    // side to get 2.
    EXPECT_EQ(VehiclePosition{}.replayedExposed, 2);
    host.networkJoiner = false;
    EXPECT_EQ(VehiclePosition{}.replayedExposed, 0) << "the host";
    host.playMode = 0;
    host.networkJoiner = true;
    EXPECT_EQ(VehiclePosition{}.replayedExposed, 0) << "not network play";
    host.networkJoiner = false;

    Team* crew = AddActiveTeam(0);
    Soldier* s = SeatIn(3, crew);
    // A pose that shows the figure in live play, so that the record, which says hidden,
    // contradicts it and the two sources can be told apart.
    vehicle->positions[3].lastPose = 4;
    Soldier* other = SeatIn(4, crew);
    vehicle->ApplyFigureShownEvent(3, false);
    // An index one past the end and one of -1 must be ignored, for an event carries its index from
    // outside the vehicle. The loop below checks that no other position was changed.
    vehicle->ApplyFigureShownEvent(static_cast<std::int32_t>(vehicle->positions.size()), true);
    vehicle->ApplyFigureShownEvent(-1, true);
    // The event replaces the occupant outright: position 4 already held the other man and now
    // names the one from position 3.
    vehicle->ApplyOccupantEvent(4, s);
    vehicle->ApplyOccupantEvent(static_cast<std::int32_t>(vehicle->positions.size()), other);
    EXPECT_EQ(vehicle->positions[4].occupant, s);
    for (std::size_t i = 0; i < vehicle->positions.size(); ++i) {
        // Position 3 alone carries a record: being told that its figure is hidden is stored as 1.
        EXPECT_EQ(vehicle->positions[i].replayedExposed, i == 3 ? 1 : 0) << i;
    }
    // Live the figure shows; every phase that replays or follows the
    // host's events shows the record.
    EXPECT_TRUE(vehicle->positions[3].FigureShown());
    for (std::int32_t row = 0; row < kBattlePhaseCount; ++row) {
        // Phases of replay kind 0 are passed over, since there the figure follows the live pose
        // and not the record.
        if (kBattlePhases[row].replayKind == 0) continue;
        battle->SetPhaseRow(row);
        EXPECT_FALSE(vehicle->positions[3].FigureShown()) << "phase " << row;
    }
}

}  // namespace
