// Turning a vehicle's mounts and hull: bearings along the chain, turn
// times cut to their limit, which mount covers a bearing, the hull-turn
// delay behind a slow turret, the main gun bearing, the wait for the hull's
// turn, and how far off target the crew fires, turns again or chooses
// again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/FireOrder.h"
#include "battle/TargetRef.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// Radians in one degree. Bearings and azimuths here are in radians, while the arc half widths in
// the type row are in degrees.
constexpr float kDeg = 3.14159265f / 180.0f;

// Builds a turn about the z axis from the half angle, w first. The minus sign makes a positive h
// read back as a positive bearing: h = 1.0 gives about (0.878, 0, 0, -0.479).
void SetHeading(Vehicle& v, float h) { v.orientation = Quaternion(std::cos(h / 2.0f), 0.0f, 0.0f, -std::sin(h / 2.0f)); }

// A hull, a turret on it (arc about its front) and a gun mount on the
// turret; an engine, so that the hull can move unless the type is an
// emplacement.
struct ChainType {
    // Value-initialised, so whatever the constructor leaves out is zero. A vehicle keeps a pointer
    // to this row, so the ChainType must live as long as the vehicle is used, and a later edit of
    // the row takes effect at once.
    VehicleType row{};
    // The half arc is in degrees to either side of the front; the tests pass 180.1 for a turret
    // with no blocked bearing.
    explicit ChainType(float turretHalfArc, float turretRate = 30.0f) {
        row.topSpeed = 10.0f;
        row.turningRadius = 5.0f;
        row.fullTurnSpeed = 5.0f;
        row.lowSpeedTurnFactor = 0.5f;
        // The hull is the root of the chain and gets no parent; the turret names it as parent, and
        // the gun mount names the turret.
        row.mounts[0].part = {MountPartKind::kHull, 0};
        row.mounts[1].part = {MountPartKind::kTurret, 0};
        row.mounts[1].parent = {MountPartKind::kHull, 0};
        row.mounts[1].yawHalfWidth = turretHalfArc;
        row.mounts[1].yawRate = turretRate;
        row.mounts[2].part = {MountPartKind::kMount, 0};
        row.mounts[2].parent = {MountPartKind::kTurret, 0};
        row.mounts[2].yawHalfWidth = 5.0f;
        row.mounts[2].yawRate = 10.0f;
        row.components[0].ref = {kEngineComponentCode, 0};
        row.components[1].ref = {2, 0};
        // Component 1 sits on the gun mount, so its bearing is that of mount 2.
        row.components[1].part = {MountPartKind::kMount, 0};
    }
};

struct VehicleAimingTest : BattleTest {
    Vehicle* vehicle = nullptr;
    // Swaps in the given row and sizes the state lists by hand to fit it: three mounts, two
    // components, one position. Another call points vehicle at a new one, which gives a loop a
    // fresh state for each case.
    void Use(const VehicleType& row) {
        vehicle = AddBattleVehicle(*battle, 0, Vector3{100.0f, 100.0f, 0.0f});
        vehicle->type = &row;
        vehicle->mountStates.resize(3);
        vehicle->components.resize(2);
        vehicle->positions.resize(1);
    }
};

TEST_F(VehicleAimingTest, BearingsAddUpAlongTheChainAndPendingTurnsCountWhenAsked) {
    ChainType t(180.1f);
    Use(t.row);
    SetHeading(*vehicle, 0.5f);
    vehicle->mountStates[1].azimuth = 1.0f;
    vehicle->mountStates[1].remainingYaw = 0.25f;
    vehicle->mountStates[2].azimuth = -0.5f;
    // Heading 0.5, turret 1.0 and gun -0.5 add up to 1.0. The first flag adds the turret's pending
    // 0.25, giving 1.25; the second leaves out the hull's heading, giving 0.5.
    EXPECT_NEAR(vehicle->MountBearing(2, false, false), 1.0f, 1e-5f);
    EXPECT_NEAR(vehicle->MountBearing(2, true, false), 1.25f, 1e-5f);
    EXPECT_NEAR(vehicle->MountBearing(2, false, true), 0.5f, 1e-5f);
    EXPECT_NEAR(vehicle->ComponentBearing(1, false), 1.0f, 1e-5f);
    EXPECT_NEAR(vehicle->MountBearing(0, false, false), 0.5f, 1e-5f);
    EXPECT_EQ(vehicle->MountArcCentre(0, false), 0.0f);
}

TEST_F(VehicleAimingTest, ATurnLongerThanItsLimitIsCutAndDoesNotComplete) {
    struct Case {
        float remaining;
        float rate;
        std::int32_t maxMs;
        std::int32_t ms;
        bool completes;
        float left;
    };
    // The time is the angle over the rate, whatever its sign. 2.0 at 1.0 per second needs 2000 ms,
    // so a limit of 1000 ms cuts the turn to 1.0. -3.0 at 1.5 also needs 2000 ms, and 500 ms of it
    // leaves -0.75.
    const Case cases[] = {
        {0.5f, 1.0f, 1000, 500, true, 0.5f},
        {-0.5f, 1.0f, 1000, 500, true, -0.5f},
        {2.0f, 1.0f, 1000, 1000, false, 1.0f},
        {-3.0f, 1.5f, 500, 500, false, -0.75f},
    };
    for (const Case& c : cases) {
        VehicleMountState m;
        m.remainingYaw = c.remaining;
        bool completes = false;
        EXPECT_EQ(Vehicle::MountTurnTime(m, c.rate, c.maxMs, completes), c.ms) << c.remaining;
        EXPECT_EQ(completes, c.completes) << c.remaining;
        EXPECT_NEAR(m.remainingYaw, c.left, 1e-5f) << c.remaining;
    }
}

TEST_F(VehicleAimingTest, AHullTurnOfATenthOfADegreeOrLessIsNotStarted) {
    ChainType t(30.0f);
    Use(t.row);
    SetHeading(*vehicle, 1.0f);
    // A value no turn is expected to set, so that finding 99 afterwards shows the action was left
    // alone.
    std::int32_t action = 99;
    bool completes = false;
    float bearing = 1.0f + 0.09f * kDeg;
    // 0.09 degree is under the threshold: the turn counts as complete in 0 ms, and no position
    // takes control of the hull, which stays at -1.
    EXPECT_EQ(vehicle->TurnHull(0, bearing, 2000, action, completes), 0);
    EXPECT_TRUE(completes);
    EXPECT_EQ(action, 99);
    EXPECT_EQ(vehicle->mountStates[0].controllingPosition, -1);

    bearing = 1.0f + 20.0f * kDeg;
    // The limit is far longer than the turn needs, so the full 20 degrees stay pending and ms is
    // the uncut time, which the short turn below halves.
    const std::int32_t ms = vehicle->TurnHull(0, bearing, 100000, action, completes);
    EXPECT_EQ(action, 54);
    EXPECT_TRUE(completes);
    EXPECT_GT(ms, 0);
    EXPECT_NEAR(vehicle->mountStates[0].remainingYaw, 20.0f * kDeg, 1e-4f);
    EXPECT_EQ(vehicle->mountStates[0].controllingPosition, 0);

    // A short limit: the turn and the bearing it ends at are cut.
    bearing = 1.0f + 20.0f * kDeg;
    // The bearing goes in at 20 degrees off the heading and is rewritten to about 10, since half
    // the time covers half the turn. The tolerance of 0.01 radian is nearly 0.6 degree.
    vehicle->TurnHull(0, bearing, ms / 2, action, completes);
    EXPECT_FALSE(completes);
    EXPECT_NEAR(bearing, 1.0f + 10.0f * kDeg, 0.01f);
}

TEST_F(VehicleAimingTest, ABearingOffTheTurretsArcFallsToTheHullOnlyWhenItCanMove) {
    ChainType t(30.0f);
    Use(t.row);
    // The walk starts at the given mount and goes up through the parents until one covers the
    // bearing. 20 degrees is inside the turret's 30; 90 is not, so the hull takes it.
    EXPECT_EQ(vehicle->MountCovering(1, 20.0f * kDeg, -1), 1);
    EXPECT_EQ(vehicle->MountCovering(1, 90.0f * kDeg, -1), 0);
    EXPECT_EQ(vehicle->MountCovering(1, 90.0f * kDeg, 1), -1) << "the stop mount ends the walk";
    // The gun mount reaches 5 degrees to each side: 3 degrees is its own, while 20 passes up to
    // the turret.
    EXPECT_EQ(vehicle->MountCovering(2, 3.0f * kDeg, -1), 2);
    EXPECT_EQ(vehicle->MountCovering(2, 20.0f * kDeg, -1), 1);
    // A point straight along +y lies at 90 degrees from a hull facing +x, so this is the hull case
    // again, given as a point.
    EXPECT_EQ(vehicle->MountCoveringPoint(1, vehicle->position + Vector3(0.0f, 50.0f, 0.0f)), 0);
    t.row.topSpeed = 0.0f;  // an emplacement
    EXPECT_EQ(vehicle->MountCovering(1, 90.0f * kDeg, -1), -1);
    // The speed is put back first, so that only the lost engine can account for the last -1.
    t.row.topSpeed = 10.0f;
    vehicle->components[0].damage = 1.0f;  // the engine is gone
    EXPECT_EQ(vehicle->MountCovering(1, 90.0f * kDeg, -1), -1);
}

TEST_F(VehicleAimingTest, ASlowTurretLengthensTheHullTurnDelay) {
    struct Case {
        float rate;
        std::int32_t ms;
    };
    // The delay behaves as 1250 ms times 15 over the rate, held between 1250 and 2500. A rate of
    // 10 gives 1875; 30 would give 625 and is raised to 1250; 2 would give 9375 and is cut to
    // 2500. A rate of 0, a turret that does not turn, gets the shortest delay.
    for (const Case c : {Case{0.0f, 1250}, Case{30.0f, 1250}, Case{15.0f, 1250}, Case{10.0f, 1875},
                         Case{7.5f, 2500}, Case{2.0f, 2500}}) {
        ChainType t(30.0f, c.rate);
        Use(t.row);
        EXPECT_EQ(vehicle->HullTurnDelay(), c.ms) << c.rate;
    }
}

TEST_F(VehicleAimingTest, TheMainGunBearingIsTheHullControllersTaskBearing) {
    ChainType t(30.0f);
    Use(t.row);
    float bearing = 0.0f;
    EXPECT_FALSE(vehicle->MainGunBearing(bearing)) << "no commanding unit";
    // Supplies what the call above lacked, a commanding unit along with the hull task and its
    // bearing.
    SetMainGunBearing(*vehicle, true, 2.0f);
    ASSERT_TRUE(vehicle->MainGunBearing(bearing));
    EXPECT_EQ(bearing, 2.0f);
    // Standing, a pending hull bearing is the main gun's.
    EXPECT_NEAR(vehicle->MountBearing(0, true, false), 2.0f, 1e-6f);
    // Without pending turns the hull still reports where it faces now, not the 2.0 it is to turn
    // to.
    EXPECT_NEAR(vehicle->MountBearing(0, false, false), vehicle->Heading(false), 1e-6f);
    vehicle->positions[0].task.kind = 3;
    EXPECT_FALSE(vehicle->MainGunBearing(bearing)) << "a fire task does not turn the hull";
    // The task kind is restored, so the status alone makes the last call fail.
    vehicle->positions[0].task.kind = 0;
    vehicle->status = 1;
    EXPECT_FALSE(vehicle->MainGunBearing(bearing));
}

TEST_F(VehicleAimingTest, NearTheTargetTheMountTurnsAgainAndFarOffTheCrewChoosesAgain) {
    // With a turret free to turn all round, the arc cannot be why the -100 degree case is refused.
    ChainType t(180.1f);
    Use(t.row);
    Vehicle* target = AddBattleVehicle(*battle, 1, Vector3{0.0f, 0.0f, 0.0f});
    VehiclePosition& p = vehicle->positions[0];
    p.hasTask = true;
    p.task.mount = 1;
    p.task.weaponComponent = 1;
    p.task.target = TargetRef::ForCombatant(target, TargetRef::kVehicle);
    struct Case {
        float offDegrees;
        std::int32_t action;
        bool turns;
    };
    // 10 and -14 degrees are near enough to turn the mount again, with action 59. At 30 and -100
    // the action goes to 51 with no turn set, and so it does at 1 degree, where the mount is
    // already nearly on target.
    for (const Case c : {Case{10.0f, 59, true}, Case{-14.0f, 59, true}, Case{30.0f, 51, false},
                         Case{-100.0f, 51, false}, Case{1.0f, 51, false}}) {
        const float b = c.offDegrees * kDeg;
        // Puts the target 100 m away at bearing b. The hull and mounts all stand at 0, so the turn
        // still needed is b itself.
        target->position = vehicle->position + Vector3(100.0f * std::cos(b), 100.0f * std::sin(b), 0.0f);
        // Clears the turn the case before may have left, which would otherwise pass for this
        // one's.
        vehicle->mountStates[1] = VehicleMountState{};
        std::int32_t action = 0;
        vehicle->CheckAlignment(0, action);
        EXPECT_EQ(action, c.action) << c.offDegrees;
        EXPECT_NEAR(vehicle->mountStates[1].remainingYaw, c.turns ? b : 0.0f, 1e-3f) << c.offDegrees;
    }
}

TEST_F(VehicleAimingTest, TheHullTurnWaitHoldsUntilTheHullFacesTheBearingAndNeedsItsControllerAndLoadState) {
    ChainType t(30.0f);
    struct Case {
        std::string name;
        // Applied after the common setup, so each case differs from a working hull turn in one
        // thing; null changes nothing.
        std::function<void(Vehicle&)> change;
        float offDegrees;  // the main gun bearing from the hull's heading
        std::int32_t action;
        std::int32_t result;
        bool turnCleared;
        bool facingDropped;
    };
    // 5 degrees off keeps the action it came with, 54, 55 or 56. 0.05 degree counts as turned and
    // gives 52. A broken condition gives 51, and of these only load state 2 also clears the
    // pending turn and drops the facing order.
    const std::vector<Case> cases = {
        {"still turning", nullptr, 5.0f, 54, 54, false, false},
        {"still turning, then aiming", nullptr, -5.0f, 55, 55, false, false},
        {"still turning, then laying", nullptr, 5.0f, 56, 56, false, false},
        {"turned: it waits", nullptr, 0.05f, 54, 52, false, false},
        {"turned, then aiming: the hull task it holds only waits", nullptr, -0.05f, 55, 52, false, false},
        {"no commanding unit", [](Vehicle& v) { v.commandingUnit = nullptr; }, 5.0f, 54, 51, false, false},
        {"loading: the hull stays", [](Vehicle& v) { v.loadState = 1; }, 5.0f, 54, 51, false, false},
        {"unloading: the tasks are suspended", [](Vehicle& v) { v.loadState = 2; }, 5.0f, 54, 51, true, true},
        {"another position works the hull", [](Vehicle& v) { v.mountStates[0].controllingPosition = 1; }, 5.0f,
         54, 51, false, false},
        {"no occupant", [](Vehicle& v) { v.positions[0].occupant = nullptr; }, 5.0f, 54, 51, false, false},
        {"the task was dropped", [](Vehicle& v) { v.positions[0].hasTask = false; }, 5.0f, 54, 51, false, false},
        {"a fire task turns no hull", [](Vehicle& v) { v.positions[0].task.kind = 3; }, 5.0f, 54, 51, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Use(t.row);
        // A second position, so that the case handing the hull to position 1 names one that
        // exists.
        vehicle->positions.resize(2);
        SetHeading(*vehicle, 1.0f);
        SetMainGunBearing(*vehicle, true, 1.0f + c.offDegrees * kDeg);
        // Never zero, even for 0.05 degree, so an exact zero afterwards means the call cleared it.
        vehicle->mountStates[0].remainingYaw = c.offDegrees * kDeg;
        // Taken before the change runs, because one case nulls commandingUnit and the order is
        // still read at the end.
        Unit* unit = vehicle->commandingUnit;
        unit->fireOrder.type = FireOrder::kFace;
        if (c.change) c.change(*vehicle);
        std::int32_t action = c.action;
        vehicle->WaitHullTurn(0, action);
        EXPECT_EQ(action, c.result);
        EXPECT_EQ(vehicle->mountStates[0].remainingYaw == 0.0f, c.turnCleared);
        EXPECT_EQ(unit->fireOrder.type != FireOrder::kFace, c.facingDropped);
    }
}

}  // namespace
