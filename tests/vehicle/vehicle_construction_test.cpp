// Building a vehicle for a battle from its type row: the row's figures, the
// sway spring from the weight, the initial conditions with their crews, the
// id, the bounds, and what destruction leaves behind.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Segment.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "unit/VehicleNodeState.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The vehicle crew team type (commander, gunner, driver).
constexpr std::int32_t kCrewTeamType = 26;
constexpr std::int32_t kCarrierRow = 2;
// Both rows are indices into kVehicleTypes, handed to the constructor as they are.
constexpr std::int32_t kTankRow = 1;

// Sets the row's weight for the test's length.
class ScopedRowWeight {
public:
    // Changes the shared table itself, so vehicles built while this object lives read the new
    // weight.
    ScopedRowWeight(std::int32_t row, float tonnes)
        : row_(VehicleTypesForPreparation()[static_cast<std::size_t>(row)]), saved_(row_.weightTonnes) {
        row_.weightTonnes = tonnes;
    }
    // Runs on leaving the scope, even when a failed assertion returns early, so later tests find
    // the row's own weight.
    ~ScopedRowWeight() { row_.weightTonnes = saved_; }

private:
    // Must stay declared before saved_: members are initialised in this order, and saved_ reads
    // its value through row_.
    VehicleType& row_;
    float saved_;
};

struct VehicleConstructionTest : BattleTest {
    // Shared by every Build of a test; fields have to be set before the call, as the constructor
    // reads them.
    UnitSpawnParams spawn;

    // The constructor enters the vehicle in the battle's list itself, so callers do not add it. A
    // crew of 0 builds no crew team. A state is both read and written: the new vehicle's id is put
    // into it.
    Vehicle* Build(std::int32_t row, std::int32_t crew, std::int32_t condition, VehicleNodeState* state = nullptr,
                   bool keepEngine = false) {
        return new Vehicle(row, crew, 1, condition, false, spawn, state, keepEngine);
    }
    // A component definition and the vehicle's own component share an index, so the place found in
    // the type serves for the damage. The row must list an engine.
    static float EngineDamage(const Vehicle& v) {
        const std::int32_t engine = v.type->FindComponentDef(kEngineComponentCode, 0, false);
        return v.components[static_cast<std::size_t>(engine)].damage;
    }
};

TEST_F(VehicleConstructionTest, TheRowGivesTheFiguresAndTheSpawnParametersTheIdentity) {
    spawn.soldiers.identity.side = 1;
    spawn.soldiers.identity.nation = 3;
    spawn.soldiers.combatantLevel = 5;
    spawn.customName = "Iron duke";
    Vehicle* v = Build(kTankRow, 0, 3);
    const VehicleType& row = kVehicleTypes[kTankRow];
    // Compares addresses: the vehicle points at the table's row and holds no copy of it.
    EXPECT_EQ(v->type, &row);
    EXPECT_FLOAT_EQ(v->weight, row.weightTonnes);
    EXPECT_FLOAT_EQ(v->crewCasualtyFactor, row.crewCasualtyFactor);
    // Found in two steps: the row names a mobility class, and that class's own table holds the
    // factor.
    EXPECT_FLOAT_EQ(v->mobilityDamageFactor, kVehicleMobilityClasses[row.mobilityClass].damageFactor);
    EXPECT_EQ(v->IsArmoured(), row.IsArmoured());
    EXPECT_FLOAT_EQ(v->hullHalfSize.x, row.hullLength * 0.5f);
    EXPECT_FLOAT_EQ(v->hullHalfSize.y, row.width * 0.5f);
    EXPECT_EQ(v->HasDedicatedCrew(), row.dedicatedCrew != 0);
    EXPECT_EQ(v->idleLoopSound, row.idleSound);
    EXPECT_EQ(v->movingLoopSound, row.movingSound);
    EXPECT_EQ(v->identity.side, 1);
    EXPECT_EQ(v->identity.nation, 3);
    EXPECT_EQ(v->levelA, 5);
    EXPECT_EQ(v->customName, "Iron duke");
    EXPECT_EQ(v->MobilityStatus(), 0);
    // Mounts, positions and hatches each get one state for every definition in the row, so a
    // definition's index also finds its state.
    EXPECT_EQ(v->mountStates.size(), static_cast<std::size_t>(row.MountDefCount()));
    EXPECT_EQ(v->positions.size(), static_cast<std::size_t>(row.PositionDefCount()));
    EXPECT_EQ(v->hatches.size(), static_cast<std::size_t>(row.HatchDefCount()));
    EXPECT_TRUE(battle->lists.vehicles.Contains(v));
    EXPECT_EQ(v->crewTeam, nullptr);

    // Built in the same condition 3 as the tank, yet with mobility status 3 instead of 0: the
    // status depends on the row as well as on the condition.
    Vehicle* bunker = Build(28, 0, 3);
    EXPECT_EQ(bunker->MobilityStatus(), 3);
}

TEST_F(VehicleConstructionTest, LighterVehiclesSwayMoreFreely) {
    // The figures fit a straight line between 30 t and 4 t, held level beyond both ends. 17 t lies
    // halfway: 2.9 + 13 / 26 * 0.4 = 3.1.
    const struct {
        float tonnes;
        float damping;
    } cases[] = {{63.0f, 2.9f}, {30.0f, 2.9f}, {17.0f, 3.1f}, {4.0f, 3.3f}, {2.0f, 3.3f}};
    for (const auto& c : cases) {
        // Must come before Build, because the spring is set up during construction. It ends with
        // each pass, so the next case starts from the row's own weight.
        const ScopedRowWeight weight(kCarrierRow, c.tonnes);
        Vehicle* v = Build(kCarrierRow, 0, 3);
        // The vehicle is compared with what Init makes of the same figures, not with the raw
        // damping. The first figure, 29, is the same for every weight.
        AngularSpring expected{};
        expected.Init(29.0f, c.damping);
        EXPECT_NEAR(v->bodySway.damping, expected.damping, 1e-6f) << c.tonnes << " t";
        EXPECT_FLOAT_EQ(v->bodySway.stiffness, expected.stiffness) << c.tonnes << " t";
    }
}

// For conditions 0 and 1 the team asked for is still created, but it has no members, is not active
// and does not command the vehicle.
TEST_F(VehicleConstructionTest, AWreckGetsAnEmptyCrewTeamAndNoCommander) {
    for (std::int32_t condition : {0, 1}) {
        Vehicle* v = Build(kCarrierRow, kCrewTeamType, condition);
        ASSERT_NE(v->crewTeam, nullptr) << condition;
        EXPECT_TRUE(v->crewTeam->members.empty()) << condition;
        EXPECT_FALSE(v->crewTeam->IsActive()) << condition;
        EXPECT_EQ(v->status, 3) << condition;
        EXPECT_TRUE(v->knockedOut) << condition;
        EXPECT_EQ(v->commandingUnit, nullptr) << condition;
        // Condition 0 sets it on fire, whose fires need a model with a crew
        // compartment (these fakes have none).
        if (condition == 1) EXPECT_FALSE(v->IsBurning());
    }
}

TEST_F(VehicleConstructionTest, AnIntactVehicleIsCrewedByAFullTeam) {
    Vehicle* v = Build(kCarrierRow, kCrewTeamType, 3);
    ASSERT_NE(v->crewTeam, nullptr);
    // Checked apart, since the loop over the members below would pass on an empty team.
    EXPECT_FALSE(v->crewTeam->members.empty());
    EXPECT_EQ(v->commandingUnit, v->crewTeam);
    EXPECT_EQ(v->status, 0);
    for (Soldier* soldier : v->crewTeam->members) EXPECT_EQ(soldier->vehicle, v);
}

// Condition 2 and the saved state disagree here: the state says full speed and an engine damaged
// by only 0.25. The last argument of Build decides which of them holds.
TEST_F(VehicleConstructionTest, AnImmobilisedVehicleKeepsItsEngineOnlyWithTheFlag) {
    VehicleNodeState state;
    state.holdsState = true;
    state.speedFactor = 1.0f;
    state.componentDamage.assign(20, 0.25f);

    // With the flag the condition wins: speed factor 0 and engine damage 1. The other components
    // still take their damage from the state, as component 0 shows with 0.25.
    Vehicle* kept = Build(kCarrierRow, kCrewTeamType, 2, &state, true);
    EXPECT_FLOAT_EQ(kept->speedFactor, 0.0f);
    EXPECT_FLOAT_EQ(EngineDamage(*kept), 1.0f);
    EXPECT_FLOAT_EQ(kept->components[0].damage, 0.25f);
    EXPECT_EQ(kept->MobilityStatus(), 2);
    EXPECT_EQ(state.vehicleId, kept->Id());

    // The same state is used again and still yields 0.25 for the engine, so the first build did
    // not write its destroyed engine back. Without the flag the state's figures replace the
    // immobilisation.
    Vehicle* taken = Build(kCarrierRow, kCrewTeamType, 2, &state, false);
    EXPECT_FLOAT_EQ(taken->speedFactor, 1.0f);
    EXPECT_FLOAT_EQ(EngineDamage(*taken), 0.25f);
    EXPECT_EQ(taken->MobilityStatus(), 0);
}

TEST_F(VehicleConstructionTest, VehiclesTakeConsecutiveIdsAndTheirOwnCosmeticSeeds) {
    Vehicle* a = Build(kCarrierRow, 0, 3);
    Vehicle* b = Build(kCarrierRow, 0, 3);
    // Holds only while nothing that takes a vehicle id is built between the two.
    EXPECT_EQ(b->Id(), a->Id() + 1);
    EXPECT_EQ(FindVehicleById(a->Id()), a);
    EXPECT_NE(a->cosmeticSeed, b->cosmeticSeed);
}

TEST_F(VehicleConstructionTest, WithoutAModelTheBoundsHoldTheHull) {
    Vehicle* v = AddTypedVehicle(0, kTankRow, Vector3(100.0f, 100.0f, 0.0f));
    // The radius is half the hull's diagonal with a tenth added.
    EXPECT_NEAR(v->bounds.radius, v->hullHalfSize.Length() * 1.1f, 1e-4f);
    // Keeps the segments below meaningful: they start 10 before the vehicle along x, so a hit has
    // to come from crossing the bounds, not from starting inside them.
    EXPECT_LT(v->bounds.radius, 10.0f);
    // The second vector is the segment's extent, not its end: this one runs from x 90 to 110
    // through the vehicle at 100. The next runs alongside, 50 away in y, and misses.
    EXPECT_TRUE(v->bounds.IntersectsSegment(Segment(Vector3(90.0f, 100.0f, 1.0f), Vector3(20.0f, 0.0f, 0.0f))));
    EXPECT_FALSE(v->bounds.IntersectsSegment(Segment(Vector3(90.0f, 150.0f, 1.0f), Vector3(20.0f, 0.0f, 0.0f))));
}

TEST_F(VehicleConstructionTest, DestructionLeavesTheCrewTeamAndFreesTheId) {
    Vehicle* v = Build(kCarrierRow, kCrewTeamType, 1);
    // The team and the id are taken while the vehicle still exists, as it cannot be asked after
    // the delete.
    Team* crew = v->crewTeam;
    const std::int32_t id = v->Id();
    // Taken out of the list before the delete, so the battle keeps no pointer to a dead vehicle
    // there. If it was not in the list, the test stops here and deletes nothing.
    ASSERT_TRUE(battle->lists.vehicles.Remove(v));
    delete v;
    EXPECT_EQ(FindVehicleById(id), nullptr);
    // The team outlives its vehicle and can still be found by its own id, even though a wreck's
    // team has no members.
    EXPECT_EQ(FindUnitById(crew->Id()), crew);
}

}  // namespace
