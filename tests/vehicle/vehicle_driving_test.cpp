// The driving step: a tank and a truck drive a route with a corner and stop
// at its end; the cases of the step (emplacements, a dead engine, no driver,
// a driver who cannot drive, ground nothing crosses, the steering rates);
// the engine's thrust; a standing hull pushed clear; the running gear and
// the bending of the tracks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/OrderKinds.h"
#include "combat/Projectile.h"
#include "combat/ProjectileLaunch.h"
#include "map/BattleMap.h"
#include "map/CellMoveCost.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/EventRecords.h"
#include "support/FlatMap.h"
#include "support/PhaseRows.h"
#include "support/TestWeapon.h"
#include "turns/EventLog.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/VehicleDriving.h"
#include "vehicle/VehicleParts.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr std::int32_t kTankRow = 1;
constexpr std::int32_t kTruckRow = 25;
constexpr std::int32_t kEmplacementRow = 28;
constexpr std::int32_t kQuickMode = 5;
// The length of one drive step. Rates per second are scaled by 0.05 and rates per millisecond by
// 50 in the expected values below.
constexpr std::uint32_t kStepMs = 50;
// A terrain value whose move cost for the tank comes out at 9999 or more, which the drive treats
// as ground nothing crosses.
constexpr std::uint8_t kImpassable = 3;

struct VehicleDrivingTest : BattleTest {
    // The fixture holds the map and the battle only points to it, so TearDown has to unlink it.
    BattleMap map{40, 40, nullptr};
    Vehicle* vehicle = nullptr;
    Team* team = nullptr;
    Soldier* driver = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        PrepareFlatMap(map);
        LinkFlatMapTiles(map);
        battle->map = &map;
        battle->SetWorldMode(2);
        environment.SetGameTime(100000);
        team = AddActiveTeam(0);
    }
    // Both pointers to the map are cleared before the base takes the battle down, so that nothing
    // done there works on a map the battle does not hold.
    void TearDown() override {
        battle->map = nullptr;
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    // A vehicle of the row at the point facing east, commanded by the team,
    // with a driver seated inside in its first position.
    void Make(std::int32_t row, const Vector3& at) {
        // Puts a new vehicle and driver in the fixture's pointers and leaves earlier ones in the
        // battle. The team is shared by them all, so a test that calls this repeatedly must clear
        // the team's waypoints itself.
        vehicle = AddTypedVehicle(0, row, at);
        battle->AddVehicle(vehicle);
        vehicle->commandingUnit = team;
        vehicle->orientation = Quaternion::Identity();
        vehicle->UpdateBounds();
        driver = AddActiveSoldier(0, at, team);
        driver->vehicle = vehicle;
        // A failed ASSERT leaves only the function it stands in, and that function must return
        // void; the calling test carries on.
        ASSERT_FALSE(vehicle->positions.empty());
        vehicle->positions[0].occupant = driver;
        // At exposure 0 the man counts as a driver; at 2 he does not, as one of the step's cases
        // shows.
        vehicle->positions[0].exposure = 0;
    }
    void AddWaypoint(float x, float y) {
        Waypoint waypoint;
        waypoint.kind = FindOrderKind(kQuickMode, false);
        waypoint.SetLocationDestination(static_cast<std::int32_t>(map.LocationAt(Vector3(x, y, 0.0f))->index));
        // The location index alone names a piece of the map, not a spot. The explicit point gives
        // the exact end, which the arrival check within 0.9 m depends on.
        waypoint.hasExplicitPoint = true;
        waypoint.explicitX = x;
        waypoint.explicitY = y;
        team->waypoints.push_back(waypoint);
    }
    // One simulation step: the route job's slice, the clock, the drive.
    void Step(Soldier* at = nullptr, bool withDriver = true) {
        // The jobs run first, so a route they finish can be followed in the same step. The clock
        // then advances by the same time the drive is given, which keeps timers and motion in
        // agreement. Passing withDriver as false hands the drive a null driver.
        battle->jobScheduler.Run(10);
        environment.SetGameTime(environment.GameTime() + kStepMs);
        vehicle->DriveStep(withDriver ? (at != nullptr ? at : driver) : nullptr, kStepMs);
    }
};

struct RouteCase {
    std::string name;
    std::int32_t row;
    // The y of the first leg. The vehicles get lanes 130 m apart, so the tank standing at the end
    // of its route at y = 120 is out of the truck's way at 150.
    float lane;
};

TEST_F(VehicleDrivingTest, ATankAndATruckDriveARouteWithACornerAndStopAtItsEnd) {
    for (const RouteCase& c : std::vector<RouteCase>{{"tank", kTankRow, 20.0f}, {"truck", kTruckRow, 150.0f}}) {
        SCOPED_TRACE(c.name);
        team->waypoints.clear();
        // 200 m east, then 100 m north, each in its own lane (a vehicle
        // stopped at the end of the route would be given way to).
        const float y = c.lane;
        // The route ends 100 m north of the lane, and the map must reach 10 m beyond that: the
        // truck needs a height above 260.
        ASSERT_GT(map.height, static_cast<std::int32_t>(y) + 110);
        Make(c.row, Vector3(20.0f, y, 0.0f));
        AddWaypoint(220.0f, y);
        AddWaypoint(220.0f, y + 100.0f);
        const Vector3 end(220.0f, y + 100.0f, 0.0f);
        bool moved = false;
        bool turnedNorth = false;
        float fastest = 0.0f;
        std::int32_t steps = 0;
        // At 50 ms a step this allows 200 s for 300 m of route, and it keeps a vehicle that never
        // stops from hanging the test.
        for (; steps < 4000; ++steps) {
            Step();
            moved = moved || vehicle->moving;
            fastest = std::max(fastest, vehicle->velocity.Length());
            if (vehicle->position.y > y + 40.0f) turnedNorth = true;
            // All three conditions are needed. At the start the hull stands still and may have no
            // route points yet, but its waypoints are still there; later the lists can be empty
            // while it is still rolling.
            if (team->waypoints.empty() && vehicle->routePoints.empty() && vehicle->velocity.Length() == 0.0f) break;
        }
        EXPECT_LT(steps, 4000) << "it never came to rest";
        EXPECT_TRUE(moved);
        EXPECT_TRUE(turnedNorth);
        EXPECT_GT(fastest, 5.0f) << "it got up to speed on the straight";
        EXPECT_LE(fastest, vehicle->type->topSpeed + 1e-3f);
        EXPECT_LT(std::hypot(vehicle->position.x - end.x, vehicle->position.y - end.y), 0.9f);
        EXPECT_TRUE(team->waypoints.empty());
        EXPECT_EQ(vehicle->velocity, Vector3(0.0f, 0.0f, 0.0f));
        // The step that brought it to rest may itself have moved it, so the moving flag is read
        // after one further step.
        Step();
        EXPECT_FALSE(vehicle->moving) << "standing still at the end";
        EXPECT_EQ(vehicle->throttle, 0.0f);
        // Takes this vehicle's route job out of the scheduler, so later calls of Step work only
        // for the next vehicle.
        battle->jobScheduler.Remove(vehicle);
    }
}

// The position that controls the hull mount lays the main gun on a bearing.
void AimMainGun(VehicleDrivingTest& t, float bearing) {
    ASSERT_FALSE(t.vehicle->mountStates.empty());
    // Position 0 is where Make seated the driver, so one man both drives and lays the gun. Make
    // must have run first, and the bearing is in radians in the sense of Heading.
    t.vehicle->mountStates[0].controllingPosition = 0;
    VehiclePosition& gunner = t.vehicle->positions[0];
    gunner.hasTask = true;
    gunner.task.kind = 0;
    gunner.task.mount = 0;
    gunner.task.bearing = bearing;
}

struct StepCase {
    // Not only a label: the test looks for the words "without a driver" in it to decide whether
    // the steps get a driver.
    std::string name;
    std::int32_t row;
    // Runs after Make and before the first step, so it can change the new vehicle; check runs
    // after the last step.
    std::function<void(VehicleDrivingTest&)> arrange;
    std::int32_t steps;
    std::function<void(VehicleDrivingTest&)> check;
};

TEST_F(VehicleDrivingTest, TheStepsCases) {
    const Vector3 at(40.0f, 40.0f, 0.0f);
    const auto rolling = [](VehicleDrivingTest& t) {
        // Rolls east while the only route point lies 40 m due north, so any attempt to follow the
        // route shows at once as a change in y.
        t.vehicle->velocity = Vector3(5.0f, 0.0f, 0.0f);
        t.vehicle->routePoints = {Vector3(40.0f, 80.0f, 0.0f)};
    };
    const auto engine = [](VehicleDrivingTest& t) -> VehicleComponent& {
        // The vehicle's components run parallel to the definitions of its type, so an index found
        // in the type picks the vehicle's own component. The type must have an engine.
        return t.vehicle->components[static_cast<std::size_t>(
            t.vehicle->type->FindComponentDef(kEngineComponentCode, 0, false))];
    };
    const std::vector<StepCase> cases = {
        {"an emplacement never moves and answers 3", kEmplacementRow,
         [&](VehicleDrivingTest& t) {
             // With a speed and a destroyed component it has reasons both to roll and to report
             // damage; the answer 3 and the unchanged position must win over both.
             t.vehicle->velocity = Vector3(3.0f, 0.0f, 0.0f);
             t.vehicle->components[0].damage = 1.0f;
         },
         20,
         [&](VehicleDrivingTest& t) {
             EXPECT_EQ(t.vehicle->MobilityStatus(), 3);
             EXPECT_EQ(t.vehicle->position, at);
             EXPECT_FALSE(t.vehicle->moving);
         }},
        {"a destroyed engine answers 2 and drops the route and waypoints", kTankRow,
         [&](VehicleDrivingTest& t) {
             // A waypoint and a route point are both set, so the check proves that each list is
             // emptied and was not merely empty from the start.
             t.AddWaypoint(100.0f, 40.0f);
             t.vehicle->routePoints = {Vector3(100.0f, 40.0f, 0.0f)};
             engine(t).damage = 1.0f;
         },
         1,
         [&](VehicleDrivingTest& t) {
             EXPECT_EQ(t.vehicle->MobilityStatus(), 2);
             EXPECT_TRUE(t.vehicle->routePoints.empty());
             EXPECT_TRUE(t.team->waypoints.empty());
             EXPECT_EQ(t.vehicle->position, at);
         }},
        {"without a driver it rolls on, braking, but does not follow", kTankRow,
         [&](VehicleDrivingTest& t) {
             rolling(t);
             t.vehicle->steering = 0.5f;
         },
         10,
         [&](VehicleDrivingTest& t) {
             // Ten steps are half a second: unbraked it would cover 2.5 m, so more than 0.5 m
             // shows it rolled on and did not stop dead.
             EXPECT_GT(t.vehicle->position.x, at.x + 0.5f) << "it rolled on";
             EXPECT_LT(t.vehicle->velocity.Length(), 5.0f) << "it brakes";
             EXPECT_NEAR(t.vehicle->position.y, at.y, 1e-3f) << "it did not turn toward the point";
             EXPECT_EQ(t.vehicle->routePoints.size(), 1u);
             EXPECT_FLOAT_EQ(t.vehicle->steering, 0.5f) << "no one steers";
             EXPECT_LT(t.vehicle->throttle, 0.0f);
         }},
        {"a driver at exposure 2 does not count but steers toward 0", kTankRow,
         [&](VehicleDrivingTest& t) {
             rolling(t);
             t.vehicle->steering = 1.0f;
             t.vehicle->positions[0].exposure = 2;
         },
         2,
         [&](VehicleDrivingTest& t) {
             // Two steps of 50 ms at 0.004 per ms take 0.4 off, leaving 0.6. It is the tracked
             // rate, which needs 500 ms to go from 1 to -1.
             EXPECT_NEAR(t.vehicle->steering, 1.0f - 2.0f * 0.004f * kStepMs, 1e-5f);
             EXPECT_NEAR(t.vehicle->position.y, at.y, 1e-3f);
             EXPECT_EQ(t.vehicle->routePoints.size(), 1u);
         }},
        {"standing exactly still it turns its hull toward its main gun", kTankRow,
         [&](VehicleDrivingTest& t) { AimMainGun(t, 1.0f); },
         1,
         [&](VehicleDrivingTest& t) {
             // The whole radian is turned within a single step, and the hull turns on the spot.
             EXPECT_NEAR(t.vehicle->Heading(false), 1.0f, 1e-4f);
             EXPECT_EQ(t.vehicle->position, at);
         }},
        {"rolling it leaves its hull to the route", kTankRow,
         [&](VehicleDrivingTest& t) {
             // Half a metre per second is enough to keep the hull from being turned to the gun;
             // with no route either, the heading stays at 0.
             t.vehicle->velocity = Vector3(0.5f, 0.0f, 0.0f);
             AimMainGun(t, 1.0f);
         },
         1, [&](VehicleDrivingTest& t) { EXPECT_NEAR(t.vehicle->Heading(false), 0.0f, 1e-4f); }},
        {"a cell nothing crosses stops a hull that does not want to move", kTankRow,
         [&](VehicleDrivingTest& t) {
             t.vehicle->velocity = Vector3(5.0f, 0.0f, 0.0f);
             // The cell under the hull itself, as it stands at (40, 40). There is no route, so the
             // hull wants no speed and is stopped at once instead of being slowed.
             t.map.CellAt(40, 40)->terrain = kImpassable;
         },
         1,
         [&](VehicleDrivingTest& t) { EXPECT_EQ(t.vehicle->velocity.Length(), 0.0f); }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The team outlives each case, and a waypoint left over would give the next vehicle a
        // route.
        team->waypoints.clear();
        Make(c.row, at);
        c.arrange(*this);
        const bool withDriver = c.name.find("without a driver") == std::string::npos;
        for (std::int32_t i = 0; i < c.steps; ++i) Step(nullptr, withDriver);
        c.check(*this);
        // The map is shared by the cases too, so the cell is made passable again before the next
        // vehicle is put on it.
        map.CellAt(40, 40)->terrain = 0;
        battle->jobScheduler.Remove(vehicle);
    }
}

TEST_F(VehicleDrivingTest, ACellNothingCrossesSlowsAMovingHullAsIfItCost600) {
    // The tank (18.64 m/s top, 63 t) at 8 m/s wanting 1 m/s: ground of cost
    // 600 allows 10 / 600 of its top speed, and the drag over 50 ms takes
    // 0.5 x (8 - 0.3107) m/s; then it brakes by 0.05 x 2.7.
    Make(kTankRow, Vector3(40.0f, 40.0f, 0.0f));
    map.CellAt(40, 40)->terrain = kImpassable;
    ASSERT_GE(TileMoveCost(*map.CellAt(40, 40), 2), 9999);
    vehicle->velocity = Vector3(8.0f, 0.0f, 0.0f);
    // The third argument is the wanted speed. As it is not zero, the hull is dragged down toward
    // the allowed speed and not stopped.
    vehicle->UpdateSpeed(kStepMs, 0.0f, 1.0f, false);
    const float allowed = 10.0f / 600.0f * 18.64f;
    // In numbers: the allowed speed is 0.3107, the drag takes 3.845 and the brake 0.135, which
    // leaves about 4.02 m/s.
    EXPECT_NEAR(vehicle->velocity.Length(), 8.0f - 0.5f * (8.0f - allowed) - 0.05f * 2.7f, 1e-3f);
    EXPECT_LT(vehicle->throttle, 0.0f);
    // Wanting nothing, it stops dead there.
    vehicle->UpdateSpeed(kStepMs, 0.0f, 0.0f, false);
    EXPECT_EQ(vehicle->velocity, Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(VehicleDrivingTest, FullLeftToFullRightTakesHalfASecondOnTracksAndLongerOnWheels) {
    struct Case {
        std::string name;
        std::int32_t row;
        std::uint32_t ms;
    };
    // The whole swing is 2. Tracks cover it at 0.004 per ms in 500 ms; 1112 ms on wheels fits
    // 0.0018 per ms, where 2 / 0.0018 = 1111.1 is rounded up to whole calls.
    for (const Case& c : std::vector<Case>{{"tracked", kTankRow, 500}, {"wheeled", kTruckRow, 1112}}) {
        SCOPED_TRACE(c.name);
        Make(c.row, Vector3(40.0f, 40.0f, 0.0f));
        vehicle->steering = 1.0f;
        std::uint32_t ms = 0;
        // Steering moves 1 ms at a time, so the number of calls is the time taken. The limit ends
        // the loop if full right is never reached, and the tolerance of 2 below allows for
        // rounding summed over the calls.
        while (vehicle->steering > -1.0f && ms < 3000) {
            vehicle->Steer(-1.0f, 1, false);
            ++ms;
        }
        EXPECT_NEAR(static_cast<float>(ms), static_cast<float>(c.ms), 2.0f);
        // Reversing steers the other way; a small turn steers part way.
        vehicle->Steer(-1.0f, 10000, true);
        EXPECT_FLOAT_EQ(vehicle->steering, 1.0f);
        // A turn of 0.6632251 asks for full steering, so half of it asks for 0.5. The turns of -1
        // above lie beyond that and are held at full.
        vehicle->Steer(0.6632251f / 2.0f, 10000, false);
        EXPECT_NEAR(vehicle->steering, 0.5f, 1e-5f);
    }
}

TEST_F(VehicleDrivingTest, TheEngineGivesFullThrustFromRestAndNoneAtTopSpeed) {
    // A row made for the test, so its round figures do not depend on the type table: 1000 / 50 is
    // 20 per tonne, and 0.0145 x 20 = 0.29 is the factor in the expected gains. At rest this gives
    // 6 x 0.29 = 1.74.
    auto row = std::make_unique<VehicleType>();
    row->topSpeed = 20.0f;
    row->enginePower = 1000.0f;
    row->weightTonnes = 50.0f;
    row->components[0].ref = VehicleComponentRef{kEngineComponentCode, 0};
    row->componentCount = 1;
    Vehicle* v = AddBattleVehicle(*battle, 0, Vector3(40.0f, 40.0f, 0.0f));
    v->type = row.get();
    // One component to match the one definition in the row, so the engine's index 0 is valid here
    // as well.
    v->components.resize(1);
    struct Case {
        float speed;
        float engineDamage;
        // With this false, the engine's damage is left out: the last two rows share a damage of
        // 0.5 and differ only in this flag.
        bool withDamage;
        float gain;
    };
    // 6 x 0.0145 x power / weight per second at rest; the curve gives
    // 1.5563904 of 6 at half speed and next to nothing at top speed; half
    // engine damage leaves 0.55.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, false, 1.74f},
        {10.0f, 0.0f, false, 1.5563904f * 0.29f},
        {20.0f, 0.0f, false, 0.00046602f * 0.29f},
        {25.0f, 0.0f, false, 0.0f},
        {0.0f, 0.5f, true, 1.74f * 0.55f},
        {0.0f, 0.5f, false, 1.74f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        v->components[0].damage = c.engineDamage;
        EXPECT_NEAR(v->EngineAcceleration(c.speed, 1.0f, c.withDamage), c.gain, 1e-4f);
        // The gain is proportional to the second argument: at half of it, half the thrust at any
        // of these speeds and dampings by damage.
        EXPECT_NEAR(v->EngineAcceleration(c.speed, 0.5f, c.withDamage), c.gain * 0.5f, 1e-4f);
    }
    // The row is freed when the test body ends, while the vehicle lives on in the battle until
    // TearDown, so it must not keep pointing to the row.
    v->type = nullptr;
}

TEST_F(VehicleDrivingTest, AStandingHullOffItsGroundIsPushedClearByTheNearestRadius) {
    // Off the map's west edge nothing scores; the first point that scores
    // lies along the heading, east of it.
    struct Case {
        float x;
        float pushed;
    };
    // The tries go out by 2.5, 5 and 7.5 m, and the first three hulls each end at x = 0.5. From
    // -4.5 the first try reaches only -2, still off the map, so the second is taken. From -10 even
    // 7.5 m ends at -2.5, and the hull stays where it is.
    for (const Case& c : std::vector<Case>{{-2.0f, 2.5f}, {-4.5f, 5.0f}, {-7.0f, 7.5f}, {-10.0f, 0.0f}}) {
        SCOPED_TRACE(c.x);
        Make(kTankRow, Vector3(c.x, 40.0f, 0.0f));
        Step();
        EXPECT_NEAR(vehicle->position.x, c.x + c.pushed, 1e-4f);
        EXPECT_NEAR(vehicle->position.y, 40.0f, 1e-4f);
        EXPECT_FALSE(vehicle->moving);
    }
    // The score to beat and its point are passed by reference. A spot scoring 0 changes neither;
    // one scoring more than 5 puts its own point in place of the old one.
    std::int32_t best = 5;
    Vector3 bestPoint(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(ScoreStandingSpot(Vector3(-2.0f, 10.0f, 0.0f), best, bestPoint), 0);
    EXPECT_EQ(best, 5);
    EXPECT_GT(ScoreStandingSpot(Vector3(10.0f, 10.0f, 0.0f), best, bestPoint), 5);
    EXPECT_EQ(bestPoint, Vector3(10.0f, 10.0f, 0.0f));
}

TEST_F(VehicleDrivingTest, OnlyAMissileItsGunnerMustStillSteerHoldsTheVehicleStill) {
    Make(kTankRow, Vector3(100.0f, 100.0f, 0.0f));
    Soldier* gunner = AddActiveSoldier(0, vehicle->position, team);
    // The driver sits in position 0, so the gunner takes the next one; this needs a type with at
    // least two positions.
    vehicle->positions[1].occupant = gunner;
    // Rounds of each kind: one whose effect class leaves the steering to
    // the gunner (flag byte 7 clear), one that flies on alone.
    std::int32_t steered = -1;
    std::int32_t alone = -1;
    // Keeps the last row found of each kind. Both start at -1, so the checks after the loop catch
    // a table that lacks one of them.
    for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
        (EffectOfAmmo(row).Flag(7) ? alone : steered) = row;
    }
    ASSERT_GT(steered, 0);
    ASSERT_GT(alone, 0);
    // The battle's item list frees it.
    auto* launcher = new TestWeapon;
    launcher->speed = 200.0f;
    struct Case {
        std::string name;
        std::int32_t ammunition;
        bool guided;
        bool finished;
        bool casualty;
        bool holds;
    };
    // The first row is the one that holds the vehicle; each of the others changes one thing about
    // it and must set the vehicle free.
    const std::vector<Case> cases = {
        {"a missile he steers", steered, true, false, false, true},
        {"a missile that flies on alone", alone, true, false, false, false},
        {"an unguided round", steered, false, false, false, false},
        {"a missile that has struck", steered, true, true, false, false},
        {"a gunner who fell", steered, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectileLaunch shot;
        shot.origin = vehicle->position + Vector3(0.0f, 0.0f, 2.0f);
        shot.targetPoint = shot.origin + Vector3(500.0f, 0.0f, 0.0f);
        shot.aimPoint = shot.targetPoint;
        shot.weapon = launcher;
        shot.model = new ModelNode;
        Projectile* missile = battle->SpawnProjectile(shot);
        ASSERT_NE(missile, nullptr);
        // Set after the launch, so the case decides these values whatever the launch filled in.
        // The owner is what ties the missile to the gunner.
        missile->owner = gunner;
        missile->guided = c.guided;
        missile->finished = c.finished;
        missile->ammunition = c.ammunition;
        gunner->casualty = c.casualty;
        EXPECT_EQ(gunner->HoldsGuidedMissile(), c.holds);
        // The vehicle is asked as well as the man. The driver has no missile, so its answer rests
        // on the gunner alone.
        EXPECT_EQ(vehicle->OccupantGuidingMissile(), c.holds);
        // The missile stays in the battle after its case. Unless marked as finished, it would
        // still hold the vehicle in the cases that expect it to be free.
        missile->finished = true;
        gunner->casualty = false;
    }
}

// ---- running gear ----

struct RunningGearTest : BattleTest {
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        vehicle = AddBattleVehicle(*battle, 0, Vector3(10.0f, 10.0f, 0.0f));
        VehicleModelState model;
        model.leftWheels.push_back(VehicleWheel{nullptr, 1.0f, 0.0f, 0.0f, false});
        // Half the radius of the left wheel, so the same distance must turn it through twice the
        // angle. A mix-up of the sides or a forgotten radius shows in the results.
        model.rightWheels.push_back(VehicleWheel{nullptr, 0.5f, 0.0f, 0.0f, false});
        vehicle->lodModels.push_back(std::move(model));
        battle->SetPhaseRow(FindActionRow());
        environment.SetGameTime(61000);
        ClearEventLog();
    }
    // Both getters return metres run, the angle times the radius. The left radius is 1, so its
    // angle already is the distance.
    float Left() const { return vehicle->lodModels[0].leftWheels[0].turnAngle; }
    float Right() const { return vehicle->lodModels[0].rightWheels[0].turnAngle * 0.5f; }
    // Counts only the records that begin with 32, so other events in the log do not disturb the
    // result.
    std::size_t GearEvents() const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < gEventLog.Size(); ++i) {
            if (event_records::RecordOf(*gEventLog[i])[0] == 32) ++n;
        }
        return n;
    }
};

TEST_F(RunningGearTest, ATrackedPivotRunsBothTracksAndSlowsTheInnerOne) {
    struct Case {
        std::string name;
        float speed;
        float steering;
        std::int32_t status;
        bool reversing;
        float left;
        float right;
    };
    // Positive steering is to the left, which makes the left track the inner one. In a pivot the
    // outer track runs 0.9 m in the second and the inner one a fifth of that, 0.18 m. In the
    // gentle turn the outer track keeps the hull's 4 m and only the inner one loses 0.65 m.
    const std::vector<Case> cases = {
        {"pivot to the left", 0.0f, 1.0f, 0, false, 0.18f, 0.9f},
        {"pivot to the right", 0.0f, -1.0f, 0, false, 0.9f, 0.18f},
        {"straight ahead", 4.0f, 0.0f, 0, false, 4.0f, 4.0f},
        {"a gentle left turn at speed", 4.0f, 0.5f, 0, false, 4.0f - 0.65f, 4.0f},
        {"backward", 4.0f, 0.0f, 0, true, -4.0f, -4.0f},
        {"out of action it does not answer the steering", 0.0f, 1.0f, 2, false, 0.0f, 0.0f},
        {"standing still", 0.0f, 0.0f, 0, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The angles add up from call to call, so they go back to 0 for each case.
        vehicle->lodModels[0].leftWheels[0].turnAngle = 0.0f;
        vehicle->lodModels[0].rightWheels[0].turnAngle = 0.0f;
        vehicle->velocity = Vector3(c.speed, 0.0f, 0.0f);
        vehicle->steering = c.steering;
        vehicle->status = c.status;
        ClearEventLog();
        // A full second, so the metres run equal the speed in metres per second.
        vehicle->AnimateRunningGear(1000, c.reversing);
        EXPECT_NEAR(Left(), c.left, 1e-5f);
        EXPECT_NEAR(Right(), c.right, 1e-5f);
        // One event when a track has run, whichever way, and none when both stand; two tracks do
        // not make two events.
        EXPECT_EQ(GearEvents(), c.left == 0.0f && c.right == 0.0f ? 0u : 1u);
    }
}

// ---- track bending ----

VertexGroup TrackRun(float x, float y, float z, std::vector<std::uint32_t> members) {
    VertexGroup group;
    // The group keeps its values as 32-bit words, and the direction is stored as the bit patterns
    // of floats. An ordinary conversion would cut 0.995 down to 0.
    group.values[0] = std::bit_cast<std::uint32_t>(x);
    group.values[1] = std::bit_cast<std::uint32_t>(y);
    group.values[2] = std::bit_cast<std::uint32_t>(z);
    group.members = std::move(members);
    return group;
}

// A tank whose only level is a hull carrying one left track: a bottom
// pair of vertices (0, 1), a top pair (2, 3) and a side vertex (4) in
// neither run; flat ground at 0 (no map), 0.2 m of suspension travel.
struct TrackBendingTest : BattleTest {
    // Overrides the travel of the tank's own type, so the limits in the cases are round numbers.
    static constexpr float kTravel = 0.2f;
    static constexpr float kTop = 0.9f;
    static constexpr float kSide = 0.5f;
    Vehicle* vehicle = nullptr;
    RigidMesh mesh;
    ModelNode* track = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        vehicle = AddTypedVehicle(0, kTankRow, Vector3(10.0f, 10.0f, 0.0f));
        battle->AddVehicle(vehicle);
        ASSERT_GT(vehicle->type->topSpeed, 0.0f);
        // Three floats a vertex, x, y and z in turn; the last three are the side vertex.
        mesh.positions = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, kTop, 1.0f, 0.0f, kTop, 0.5f, 0.0f, kSide};
        vehicle->lodModels.clear();
        VehicleModelState model;
        model.root = std::make_unique<ModelNode>();
        track = model.root->AddChildForMesh(&mesh);
        model.leftTracks.push_back(track);
        vehicle->lodModels.push_back(std::move(model));
        // No draw chooses a level in these tests, so the only one there is must be made the
        // current one by hand.
        vehicle->levelOfDetail = 0;
        vehicle->suspensionTravel = kTravel;
    }
    void TearDown() override {
        // The node tree goes before the mesh it draws.
        vehicle->lodModels.clear();
        BattleTest::TearDown();
    }
    // The hull stands this high above the ground.
    void RaiseHull(float height) {
        AffineMatrix lift;
        lift.SetTranslation(0.0f, 0.0f, height);
        ModelNode& root = *vehicle->lodModels[0].root;
        // Drops the transform of the case before, so the height is absolute; otherwise a lift
        // would be applied on top of the last one.
        root.hasLocalTransform = false;
        root.ApplyTransform(lift);
    }
    void Drive(float shareOfTopSpeed) {
        // The lift of the upper run goes by the share of the type's top speed, so the cases hold
        // whatever that speed is.
        vehicle->velocity = Vector3(shareOfTopSpeed * vehicle->type->topSpeed, 0.0f, 0.0f);
    }
    float Z(std::size_t vertex) const { return mesh.positions[3 * vertex + 2]; }
};

TEST_F(TrackBendingTest, TheLowerRunFollowsTheGroundAndTheUpperRunLiftsWithSpeedFromTheLoadedShapeEveryTime) {
    struct Case {
        std::string name;
        float hullHeight;
        float share;
        float lower;
        float upper;
    };
    // The lower run moves by minus the hull's height, held within the travel of 0.2: 0.5 gives
    // -0.2 and -0.15 gives 0.15. The upper run moves by -0.1 + 0.3 x share, at most 0.1: half of
    // top speed gives 0.05, and 0.7 would give 0.11 and is held at 0.1.
    const std::vector<Case> cases = {
        {"at rest the upper run sags", 0.1f, 0.0f, -0.1f, kTop - 0.1f},
        {"a third of top speed holds it level", 0.1f, 1.0f / 3.0f, -0.1f, kTop},
        {"half of top speed lifts it halfway", 0.1f, 0.5f, -0.1f, kTop + 0.05f},
        {"from two thirds on it lifts fully", 0.1f, 0.7f, -0.1f, kTop + 0.1f},
        {"at top speed no more", 0.1f, 1.0f, -0.1f, kTop + 0.1f},
        {"a hull high above the ground drops the run by the travel only", 0.5f, 1.0f, -kTravel, kTop + 0.1f},
        {"a hull sunk into the ground lifts the run", -0.15f, 1.0f, 0.15f, kTop + 0.1f},
        {"a hull sunk deeper than the travel", -0.6f, 1.0f, kTravel, kTop + 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mesh.vertexGroups = {TrackRun(0.0f, 1.0f, 0.0f, {0, 1}), TrackRun(0.0f, 0.0f, 1.0f, {2, 3})};
        // With the kept rest shape gone, the next bend takes the positions set below as the loaded
        // ones.
        mesh.restPositions.clear();
        mesh.positions = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, kTop, 1.0f, 0.0f, kTop, 0.5f, 0.0f, kSide};
        RaiseHull(c.hullHeight);
        Drive(c.share);
        // Frames drawn or not, the bend never adds up.
        for (int call = 0; call < 3; ++call) {
            // Cleared each time, so the check below proves that this very call set it.
            mesh.verticesEdited = false;
            vehicle->BendTracks();
            EXPECT_NEAR(Z(0), c.lower, 1e-5f) << call;
            EXPECT_NEAR(Z(1), c.lower, 1e-5f) << call;
            EXPECT_NEAR(Z(2), c.upper, 1e-5f) << call;
            EXPECT_NEAR(Z(3), c.upper, 1e-5f) << call;
            EXPECT_FLOAT_EQ(Z(4), kSide) << call;
            EXPECT_TRUE(mesh.verticesEdited) << call;
        }
    }
}

TEST_F(TrackBendingTest, ARunIsTheFirstGroupAlongItsDirectionWithinAHundredth) {
    struct Case {
        std::string name;
        std::vector<VertexGroup> groups;
        float first;
        float second;
        float upper;
        bool edited;
    };
    // The limit holds for each part of the direction: 0.98 is 0.02 off and fails, as does a stray
    // 0.02 beside an exact 1, while 0.995 and -0.008 pass. With two lower runs only the first
    // moves, so vertex 1 stays at 0.
    const std::vector<Case> cases = {
        {"no runs: left as loaded and drawn from its compiled list", {}, 0.0f, 0.0f, kTop, false},
        {"directions off by more than a hundredth are no runs",
         {TrackRun(0.0f, 0.98f, 0.0f, {0, 1}), TrackRun(0.0f, 0.02f, 1.0f, {2, 3})}, 0.0f, 0.0f, kTop, false},
        {"within a hundredth they are",
         {TrackRun(0.005f, 0.995f, 0.0f, {0, 1}), TrackRun(0.0f, -0.008f, 1.0f, {2, 3})},
         -0.1f, -0.1f, kTop + 0.1f, true},
        {"the first lower run wins", {TrackRun(0.0f, 1.0f, 0.0f, {0}), TrackRun(0.0f, 1.0f, 0.0f, {1})}, -0.1f,
         0.0f, kTop, true},
        {"an upper run alone is still drawn from its edited arrays", {TrackRun(0.0f, 0.0f, 1.0f, {2, 3})}, 0.0f,
         0.0f, kTop + 0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mesh.vertexGroups = c.groups;
        mesh.restPositions.clear();
        mesh.positions = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, kTop, 1.0f, 0.0f, kTop, 0.5f, 0.0f, kSide};
        mesh.verticesEdited = false;
        // The same height and speed for all rows: a lower run that is recognised goes to -0.1 and
        // an upper one to 0.1 above its loaded height, so any other value means the group was
        // passed over.
        RaiseHull(0.1f);
        Drive(1.0f);
        vehicle->BendTracks();
        EXPECT_NEAR(Z(0), c.first, 1e-5f);
        EXPECT_NEAR(Z(1), c.second, 1e-5f);
        EXPECT_NEAR(Z(2), c.upper, 1e-5f);
        // The flag decides between the edited arrays and the compiled list, so it must stay clear
        // when no run was found and nothing was bent.
        EXPECT_EQ(mesh.verticesEdited, c.edited);
    }
}

}  // namespace
