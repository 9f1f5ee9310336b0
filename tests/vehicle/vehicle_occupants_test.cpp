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

std::int32_t KindOfRole(std::int32_t role) {
    for (std::int32_t i = 0; i < kSoldierKindCount; ++i) {
        if (kSoldierKinds[static_cast<std::size_t>(i)].role == role) return i;
    }
    return -1;
}

TEST(PositionStateTest, EveryByteDecodesToTheStateThatEncodesIt) {
    for (std::int32_t byte = -128; byte <= 127; ++byte) {
        EXPECT_EQ(PositionState::Decode(byte).Encode(), byte) << byte;
    }
    struct Case {
        std::int32_t byte;
        PositionState state;
    };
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
    EXPECT_EQ(PositionState::InHatch(-4).Encode(), 20);
    EXPECT_EQ(PositionState::Decode(-300), PositionState::Seated());
}

// A vehicle of a fixture type: driver, gunner, commander, two riflemen's
// places and an extra man's place; a dedicated crew unless a test says not.
struct VehicleOccupantsTest : BattleTest {
    std::unique_ptr<VehicleType> vehicleType = std::make_unique<VehicleType>();
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        battle->SetPhaseRow(FindActionRow());
        vehicle = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 0.0f));
        vehicle->type = vehicleType.get();
        vehicle->dedicatedCrew = true;
        vehicle->positions.reserve(kMaxVehiclePositions);
        for (std::int32_t role : {kDriver, kGunner, kCommander, kRifleman, kRifleman, kExtra}) Position(role);
    }
    VehiclePosition& Position(std::int32_t role) {
        const auto index = static_cast<std::int32_t>(vehicle->positions.size());
        vehicleType->positions[index].ref = {role, index};
        vehicle->positions.emplace_back();
        vehicle->positions.back().definition = index;
        return vehicle->positions.back();
    }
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
    for (const Soldier* member : team.members) {
        std::int32_t place = -1;
        for (const Vehicle::SeatAssignment& pair : pairs) {
            if (pair.soldier == member) place = pair.position;
        }
        out.push_back(place);
    }
    return out;
}

TEST_F(VehicleOccupantsTest, SoldiersAreMatchedToPositionsByRoleAndByWhoseVehicleItIs) {
    struct Case {
        std::string name;
        std::vector<std::int32_t> roles;
        bool ownCrew;
        bool dedicatedCrew;
        std::set<std::int32_t> excluded;
        bool fits;
        std::vector<std::int32_t> places;
    };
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
        const bool fits = vehicle->MatchSeatsForUnit(*team, c.excluded.empty() ? nullptr : &c.excluded, pairs);
        std::vector<std::int32_t> places = PlacesOf(*team, pairs);
        EXPECT_EQ(fits, c.fits);
        EXPECT_EQ(places, c.places);
    }
}

TEST_F(VehicleOccupantsTest, CasualtiesAndMenAlreadyCarriedAreNotMatched) {
    Team* team = TeamOf({kDriver, kGunner, kRifleman});
    vehicle->crewTeam = team;
    team->members[0]->casualty = true;
    Vehicle other;
    team->members[1]->vehicle = &other;
    std::vector<Vehicle::SeatAssignment> pairs;
    EXPECT_TRUE(vehicle->MatchSeatsForUnit(*team, nullptr, pairs));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].soldier, team->members[2]);
    team->members[1]->vehicle = nullptr;

    // Nobody left to match: true with no pairs; one man alone as one of his team.
    EXPECT_TRUE(vehicle->MatchSeats({team->members[0]}, team, nullptr, pairs));
    EXPECT_TRUE(pairs.empty());
    Vehicle::SeatAssignment pair;
    EXPECT_TRUE(vehicle->MatchSeatForSoldier(*team->members[1], nullptr, pair));
    EXPECT_EQ(pair.position, 1) << "the gunner's place";
}

TEST_F(VehicleOccupantsTest, AssignCrewSeatsWhoFitsOnlyWhenForcedOrWhenAllFit) {
    const std::vector<std::int32_t> seven(7, kRifleman);
    Team* team = TeamOf(seven);
    vehicle->crewTeam = team;
    vehicle->status = 1;
    EXPECT_FALSE(vehicle->AssignCrew(team, false));
    for (const VehiclePosition& p : vehicle->positions) EXPECT_EQ(p.occupant, nullptr);
    for (const Soldier* s : team->members) EXPECT_EQ(s->vehicle, nullptr);
    EXPECT_EQ(vehicle->commandingUnit, nullptr);
    EXPECT_EQ(vehicle->status, 1);

    EXPECT_TRUE(vehicle->AssignCrew(team, true));
    for (std::size_t i = 0; i < vehicle->positions.size(); ++i) {
        const VehiclePosition& p = vehicle->positions[i];
        EXPECT_EQ(p.occupant, team->members[i]);
        EXPECT_EQ(p.state, PositionState::kSeatedByte);
        EXPECT_EQ(p.exposure, 0);
        EXPECT_EQ(team->members[i]->vehicle, vehicle);
        EXPECT_EQ(team->members[i]->state, 51);
    }
    EXPECT_EQ(team->members[6]->vehicle, nullptr) << "the man who found no place stays outside";
    EXPECT_EQ(vehicle->commandingUnit, team);
    EXPECT_EQ(vehicle->status, 0);

    // A second team finds the vehicle commanded: it keeps its commander.
    Team* second = TeamOf({kRifleman});
    for (VehiclePosition& p : vehicle->positions) p.occupant = nullptr;
    EXPECT_TRUE(vehicle->AssignCrew(second, false));
    EXPECT_EQ(vehicle->commandingUnit, team);
}

TEST_F(VehicleOccupantsTest, TheStowingOfAPositionFollowsItsFireArcAndRole) {
    EXPECT_EQ(vehicle->StowingModeOf(0), 2) << "a crew role";
    EXPECT_EQ(vehicle->StowingModeOf(3), 1) << "a passenger's";
    vehicleType->positions[3].fireArcHalfWidth = 30.0f;
    EXPECT_EQ(vehicle->StowingModeOf(3), 1) << "an arc, but no exposure to fire from";
    vehicleType->positions[3].exposures[1].mayFire = true;
    EXPECT_EQ(vehicle->StowingModeOf(3), 0);
    vehicleType->positions[3].fireArcHalfWidth = 0.0f;
    EXPECT_EQ(vehicle->StowingModeOf(3), 1);
}

TEST_F(VehicleOccupantsTest, ASeatTellsWhereItsOccupantSitsAndWhetherHeIsInside) {
    Team* team = TeamOf({kRifleman});
    Soldier* s = team->members[0];
    VehiclePosition& p = vehicle->positions[3];
    for (std::int32_t e = 0; e < 3; ++e) {
        p.seats[static_cast<std::size_t>(e)].point = Vector3(static_cast<float>(e), 0.0f, 1.0f);
        p.seats[static_cast<std::size_t>(e)].heading = 0.5f * static_cast<float>(e);
    }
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
    p.timer->Start(400);
    environment.SetGameTime(10200);
    Vector3 point;
    float heading = 0.0f;
    p.SeatPoint(point, heading);
    EXPECT_FLOAT_EQ(point.x, 1.0f);
    EXPECT_FLOAT_EQ(heading, 0.5f);
    environment.SetGameTime(11000);
    p.SeatPoint(point, heading);
    EXPECT_FLOAT_EQ(point.x, 2.0f) << "the share is held to 1";

    struct Case {
        std::int32_t exposure;
        bool changing;
        bool strict;
        bool inside;
    };
    const Case cases[] = {
        {0, false, true, true}, {0, true, true, false},  {1, false, true, false},
        {1, false, false, true}, {2, false, false, false}, {0, true, false, true},
    };
    for (const Case& c : cases) {
        p.exposure = c.exposure;
        p.hasTask = c.changing;
        EXPECT_EQ(p.IsInside(c.strict), c.inside) << c.exposure << c.changing << c.strict;
    }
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
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(vehicle->positions.size()); ++i) {
            vehicleType->positions[i].exitHatch = kNoVehicleHatch;
            vehicleType->positions[i].ownHatch = kNoVehicleHatch;
        }
    }
    // A hatch of the kind (0 unusable, 1 usable and fixed, 3 with moving
    // leaves) serving the position of the definition index (-1 none, 99 one
    // the vehicle lacks).
    std::int32_t Hatch(std::int32_t kind, std::int32_t servedPosition) {
        const auto index = static_cast<std::int32_t>(vehicle->hatches.size());
        vehicleType->hatches[index].kind = kind;
        if (servedPosition >= kMaxVehiclePositions) {
            // A position the vehicle lacks.
            vehicleType->hatches[index].role = 25;
            vehicleType->hatches[index].positionNumber = 9;
        } else if (servedPosition >= 0) {
            vehicleType->hatches[index].role = vehicleType->positions[servedPosition].ref.role;
            vehicleType->hatches[index].positionNumber = vehicleType->positions[servedPosition].ref.number;
        }
        VehicleHatch hatch;
        hatch.kind = kind;
        hatch.definition = index;
        vehicle->hatches.push_back(hatch);
        return index;
    }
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
    Soldier* a = Seated(3, 78, 1);
    Soldier* b = Seated(4, 78);
    VehiclePosition& p3 = vehicle->positions[3];
    VehiclePosition& p4 = vehicle->positions[4];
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
    EXPECT_EQ(b->state, 51) << "the other man is told";
}

TEST_F(VehicleOccupantMovesTest, AMoveOfOneMetreTakesHalfASecondAndOneOfNoDistanceNone) {
    Soldier* s = Seated(3, 79);
    VehiclePosition& from = vehicle->positions[3];
    vehicle->positions[4].seats[0].point = Vector3(1.0f, 0.0f, 0.0f);
    from.state = PositionState::MovingTo(4).Encode();
    EXPECT_EQ(vehicle->MoveOccupantStep(3, 250), 79) << "half way";
    EXPECT_FLOAT_EQ(from.moveProgress, 0.5f);
    Vector3 point;
    float heading = 0.0f;
    ASSERT_TRUE(vehicle->OccupantWorldPoint(*s, point, heading));
    EXPECT_NEAR((point - (vehicle->position + Vector3(0.5f, 0.0f, 0.0f))).Length(), 0.0f, 1e-4f);
    EXPECT_EQ(vehicle->MoveOccupantStep(3, 250), 51) << "arrived";
    EXPECT_EQ(vehicle->positions[4].occupant, s);
    EXPECT_EQ(from.occupant, nullptr);
    EXPECT_EQ(vehicle->positions[4].state, -128);

    // Back to a seat at the same point as his: at once, whatever the step.
    vehicle->positions[5].seats[0].point = Vector3(1.0f, 0.0f, 0.0f);
    vehicle->positions[4].state = PositionState::MovingTo(5).Encode();
    s->SetActionQuietly(79);
    EXPECT_EQ(vehicle->MoveOccupantStep(4, 0), 51);
    EXPECT_EQ(vehicle->positions[5].occupant, s);

    // A progress beyond the end still places him at the end.
    vehicle->positions[5].state = PositionState::MovingTo(3).Encode();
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
        bool ownHatch;
        bool via;
        bool burning;
        std::int32_t action;
        PositionState state;
    };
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
        if (c.exitKind >= 0) def.exitHatch = Hatch(c.exitKind, c.exitServes);
        if (c.ownHatch) {
            if (vehicle->hatches.empty()) Hatch(1, 3);
            def.ownHatch = 0;
        }
        if (c.via) def.via = vehicleType->positions[5].ref;
        if (c.burning) vehicle->AddFire(0, Vector3(0.0f, 0.0f, 0.0f), 0.0f);
        for (VehiclePosition& p : vehicle->positions) p.occupant = nullptr;
        Soldier* s = Seated(3, 78);
        EXPECT_EQ(vehicle->ClimbOutStep(3), c.action);
        EXPECT_EQ(PositionState::Decode(vehicle->positions[3].state), c.state);
        EXPECT_EQ(s->woundLevel >= 3 || s->casualty, c.burning) << "wounded only when trapped by fire";
        vehicle->PutOutFires();
    }
}

TEST_F(VehicleOccupantMovesTest, TheExitHatchIsFoundThroughViaPositionsAndACycleOfThemEnds) {
    Hatch(1, -1);
    Hatch(1, -1);
    Hatch(1, -1);
    vehicleType->positions[3].via = vehicleType->positions[4].ref;
    vehicleType->positions[4].via = vehicleType->positions[5].ref;
    vehicleType->positions[5].exitHatch = 2;
    Seated(3, 81);
    EXPECT_EQ(vehicle->PlaceAtExitHatch(3), 81);
    EXPECT_EQ(PositionState::Decode(vehicle->positions[3].state), PositionState::Outside(2));
    EXPECT_EQ(vehicle->ResolveExitHatch(3), 2);

    // Two positions naming each other: hatch 0.
    vehicleType->positions[5].exitHatch = kNoVehicleHatch;
    vehicleType->positions[4].via = vehicleType->positions[3].ref;
    vehicle->positions[3].state = -128;
    EXPECT_EQ(vehicle->PlaceAtExitHatch(3), 81);
    EXPECT_EQ(PositionState::Decode(vehicle->positions[3].state), PositionState::Outside(0));
    EXPECT_EQ(vehicle->ResolveExitHatch(3), 0);
}

TEST_F(VehicleOccupantMovesTest, ASharedMachineGunGoesWithItsSoldierAndComesBackWhenHeBoards) {
    // The battle's weapon list takes them.
    auto* gun = new TestWeapon();
    gun->typeRow = 7;
    gun->family = Weapon::kGun;
    auto* other = new TestWeapon();
    other->typeRow = 8;
    vehicle->components.resize(2);
    vehicle->components[0].item = other;
    vehicle->components[1].item = gun;
    vehicleType->components[0].sharedWeapon = true;
    vehicleType->components[1].sharedWeapon = true;
    auto* his = new TestWeapon();
    his->typeRow = 7;
    his->family = Weapon::kGun;
    Soldier* s = Seated(3, 51);
    s->weapons[0] = his;
    vehicle->RemoveOccupant(s);
    EXPECT_EQ(vehicle->positions[3].occupant, nullptr);
    EXPECT_EQ(vehicle->components[0].boundWeaponId, 0) << "another type row";
    EXPECT_EQ(vehicle->components[1].boundWeaponId, his->Id());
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
    s->weapons[0] = nullptr;
}

}  // namespace
