// The vehicle's step: what it posts of its motion and at which intervals,
// the recoil queue, the turning of its mounts, the hatch rules, the load
// states with their command hand-overs, the knock-out's draws and the
// carried charge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/BoxVehicleModel.h"
#include "support/EventRecords.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleHatchKinds.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypes.h"

namespace {

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;
// Times are unsigned, so the clock starts well above 0 and a test can use moments before the
// start, such as kStart - 100.
constexpr std::uint32_t kStart = 5000;
// Rows of the soldiers' actions: seated in seat pose B (ready to climb
// out), and a seat action without it.
constexpr std::int32_t kSeatedPoseB = 82;
// In this action a rider is not ready, so an unloading vehicle goes on waiting for him.
constexpr std::int32_t kSeatPoseA = 53;
constexpr std::int32_t kNetworkPlay = 4;

// The first value of an event's record is its type number, which the tests count by.
std::int32_t TypeOf(GameEvent& e) { return event_records::RecordOf(e)[0]; }

// Counts over the whole global log, so a test clears the log before a step whose posts it wants to
// see alone.
std::int32_t Count(std::int32_t type) {
    std::int32_t n = 0;
    for (std::size_t i = 0; i < gEventLog.Size(); ++i) n += TypeOf(*gEventLog[i]) == type ? 1 : 0;
    return n;
}

struct VehicleUpdateTest : BattleTest {
    // Each test has a type of its own, which the helpers fill in as they go, so the shared type
    // table is not touched.
    std::unique_ptr<VehicleType> vehicleType = std::make_unique<VehicleType>();
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        // The motion and state event kinds are registered before the first step posts one.
        RegisterVehicleMotionEventKinds();
        RegisterVehicleStateEventKinds();
        battle->SetPhaseRow(FindActionRow());
        environment.SetGameTime(kStart);
        vehicleType->topSpeed = 10.0f;
        vehicle = AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 0.0f));
        vehicle->type = vehicleType.get();
        // The helpers below hand out references into these lists.
        vehicle->positions.reserve(kMaxVehiclePositions);
        // Without the reserved room, adding a second hatch could move the list and leave the
        // reference to the first one dangling. The positions and mounts have the same need.
        vehicle->hatches.reserve(kMaxVehicleHatches);
        vehicle->mountStates.reserve(kMaxVehicleMounts);
        // Drops what was posted while the battle was being built, so that counts start from zero.
        ClearEventLog();
    }
    void TearDown() override {
        ClearEventLog();
        // The query belongs to the class and not to one vehicle, so one set by a test would still
        // answer in the next.
        Vehicle::SetOpponentKnowledgeQuery(nullptr);
        BattleTest::TearDown();
    }
    // A mount of the type with its state.
    VehicleMountState& Mount(const VehicleMountDef& def) {
        // Entry 0 is reserved for the hull, so the first mount a test adds has index 1. The recoil
        // and turning tests count on that.
        if (vehicle->mountStates.empty()) vehicle->mountStates.emplace_back();  // the hull
        const auto index = static_cast<std::int32_t>(vehicle->mountStates.size());
        vehicleType->mounts[index] = def;
        VehicleMountState state;
        state.definition = index;
        // The mount starts at the centre of its arc. The definition is in degrees and the state in
        // radians.
        state.azimuth = def.yawCentre * kDegree;
        state.elevation = def.pitchCentre * kDegree;
        vehicle->mountStates.push_back(state);
        return vehicle->mountStates.back();
    }
    // A position of the type (role, number), and a hatch of the kind that
    // serves it (role 0: none).
    VehiclePosition& Position(std::int32_t role, std::int32_t number) {
        // Type and vehicle get the new entry at the same index, and the definition field ties the
        // two together.
        const auto index = static_cast<std::int32_t>(vehicle->positions.size());
        vehicleType->positions[index].ref = {role, number};
        vehicle->positions.emplace_back();
        vehicle->positions.back().definition = index;
        return vehicle->positions.back();
    }
    // Adds the hatch to the type and to the vehicle at the same index. Role and position number
    // say whom it serves and live in the type alone; the kind is kept in both.
    VehicleHatch& Hatch(std::int32_t kind, std::int32_t role, std::int32_t number) {
        const auto index = static_cast<std::int32_t>(vehicle->hatches.size());
        vehicleType->hatches[index].kind = kind;
        vehicleType->hatches[index].role = role;
        vehicleType->hatches[index].positionNumber = number;
        VehicleHatch hatch;
        hatch.kind = kind;
        hatch.definition = index;
        vehicle->hatches.push_back(hatch);
        return vehicle->hatches.back();
    }
    Soldier* Occupant(VehiclePosition& position, Team* team, std::int32_t action) {
        Soldier* s = AddActiveSoldier(0, vehicle->position, team);
        // Both directions of the link are set, as the vehicle looks for the occupant and the
        // soldier for his vehicle.
        s->vehicle = vehicle;
        s->state = action;
        position.occupant = s;
        return s;
    }
    // Clock and step length are separate. Post intervals and due recoils go by the clock, while
    // turning goes by the milliseconds, so Step(kStart, 100) turns a mount for 100 ms whatever
    // time passed since the last step.
    void Step(std::uint32_t at, std::uint32_t ms = 1) {
        environment.SetGameTime(at);
        vehicle->Update(ms);
    }
};

// Everything that a step could move is set up first, so that a step of 0 ms shows which parts
// depend on time.
TEST_F(VehicleUpdateTest, AStepOfNoTimeOnlyClearsItsFlags) {
    VehicleMountDef def;
    def.yawHalfWidth = 180.0f;
    def.yawRate = 30.0f;
    VehicleMountState& mount = Mount(def);
    mount.remainingYaw = 1.0f;
    mount.recoilFlag = true;
    // Already due, since its time lies before the clock. It still has to wait for a step that
    // takes time.
    vehicle->QueueRecoil(kStart - 100, 1, -2.0f);
    Hatch(9, 0, 0).state = VehicleHatch::kOpening;
    vehicle->loadState = 2;  // unloading, standing, nobody aboard
    vehicle->posedFlags.assign(2, 1);
    vehicle->drawn = true;
    vehicle->Update(0);
    EXPECT_EQ(gEventLog.Size(), 0u);
    EXPECT_EQ(vehicle->mountStates[1].azimuth, 0.0f);
    EXPECT_EQ(vehicle->mountStates[1].remainingYaw, 1.0f);
    EXPECT_EQ(vehicle->recoilQueue.size(), 1u);
    EXPECT_EQ(vehicle->hatches[0].angle, 0.0f);
    EXPECT_EQ(vehicle->loadState, 2);
    // The drawn mark and the posed flags are cleared even when no time passes. The flags go to 0
    // but the list keeps its length.
    EXPECT_FALSE(vehicle->drawn);
    EXPECT_EQ(vehicle->posedFlags, std::vector<std::uint8_t>(2, 0));
    // The same with time posts, turns and unloads.
    vehicle->Update(50);
    EXPECT_GT(gEventLog.Size(), 0u);
    EXPECT_NE(vehicle->mountStates[1].azimuth, 0.0f);
    EXPECT_TRUE(vehicle->recoilQueue.empty());
    // With nobody aboard and the vehicle standing, there is no one to wait for and unloading moves
    // on to state 3.
    EXPECT_EQ(vehicle->loadState, 3);
}

TEST_F(VehicleUpdateTest, EachQuantityIsPostedAtMostOncePerItsInterval) {
    // kHidden is network play in which the knowledge query answers false for the vehicle; kNetwork
    // is the same with an answer of true.
    enum Mode { kLocal, kNetwork, kHidden };
    struct Case {
        const char* name;
        Mode mode;
        std::int32_t event;
        // The shortest time between two posts of this quantity, in milliseconds.
        std::uint32_t interval;
        std::function<void(Vehicle&, int)> change;
    };
    const auto move = [](Vehicle& v, int i) { v.position.x = 50.0f + 0.01f * static_cast<float>(i); };
    const auto speed = [](Vehicle& v, int i) { v.velocity.x = 1.0f + 0.01f * static_cast<float>(i); };
    // Counting from i + 1 keeps the value off 0 even in the first step.
    const auto steer = [](Vehicle& v, int i) { v.throttle = 0.001f * static_cast<float>(i + 1); };
    const auto drive = [](Vehicle& v, int i) { v.driveLevel = 0.001f * static_cast<float>(i + 1); };
    const auto sway = [](Vehicle& v, int i) {
        v.bodySway.offset = AxisAngleQuaternion(Vector3(1.0f, 0.0f, 0.0f), 0.01f * static_cast<float>(i + 1));
        v.bodySway.velocity = Quaternion::Identity();
    };
    const auto turn = [](Vehicle& v, int i) {
        v.orientation = AxisAngleQuaternion(Vector3(0.0f, 0.0f, 1.0f), 0.01f * static_cast<float>(i + 1));
    };
    // Both angles are set, since pitch and roll are posted together and wait until the pitch has
    // been computed.
    const auto tilt = [](Vehicle& v, int i) {
        v.pitch = 0.01f * static_cast<float>(i);
        v.roll = 0.0f;
    };
    // The same event can have several intervals. Type 35 is posted for a change of velocity after
    // 33 ms and for a change of drive level after 50, and being hidden stretches them to 200 and
    // 500.
    const Case cases[] = {
        {"position", kLocal, 37, 17, move},
        {"position in network play", kNetwork, 37, 33, move},
        {"position hidden", kHidden, 37, 333, move},
        {"velocity", kLocal, 35, 33, speed},
        {"velocity hidden", kHidden, 35, 200, speed},
        {"steering", kLocal, 31, 75, steer},
        {"steering in network play", kNetwork, 31, 125, steer},
        {"drive level", kLocal, 35, 50, drive},
        {"drive level hidden", kHidden, 35, 500, drive},
        {"sway", kLocal, 89, 50, sway},
        {"sway in network play", kNetwork, 89, 500, sway},
        {"sway hidden", kHidden, 89, 1000, sway},
        {"orientation", kLocal, 38, 1, turn},
        {"orientation hidden", kHidden, 38, 250, turn},
        {"pitch and roll", kLocal, 36, 33, tilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new vehicle for each case, so no time of an earlier post carries over.
        Vehicle& v = *AddBattleVehicle(*battle, 0, Vector3(50.0f, 50.0f, 0.0f));
        host.playMode = c.mode == kLocal ? 0 : kNetworkPlay;
        host.localSide = 0;
        if (c.mode == kHidden) {
            Vehicle::SetOpponentKnowledgeQuery([](const Vehicle&) { return false; });
        } else {
            Vehicle::SetOpponentKnowledgeQuery([](const Vehicle&) { return true; });
        }
        // The first step posts what was never posted; then the value
        // changes every millisecond for three intervals.
        c.change(v, 0);
        environment.SetGameTime(kStart);
        v.Update(1);
        ClearEventLog();
        // The value differs at each millisecond, so the interval alone limits the posts. At 17 ms
        // the 51 steps give posts at 17, 34 and 51, which makes three.
        for (std::uint32_t t = 1; t <= 3 * c.interval; ++t) {
            c.change(v, static_cast<int>(t));
            environment.SetGameTime(kStart + t);
            v.Update(1);
        }
        EXPECT_EQ(Count(c.event), 3);
        if (c.event == 89) continue;  // the sway spring moves by itself
        // Unchanged: after one more interval (the position's replicated
        // sample catches up), nothing more.
        std::uint32_t t = kStart + 3 * c.interval;
        // The comma sets the clock first and then passes 1 as the step length, so clock and step
        // advance together.
        for (std::uint32_t i = 0; i < 2 * c.interval; ++i) v.Update((environment.SetGameTime(++t), 1));
        // Posts from the settling time are dropped; the two intervals that follow must stay
        // silent.
        ClearEventLog();
        for (std::uint32_t i = 0; i < 2 * c.interval; ++i) v.Update((environment.SetGameTime(++t), 1));
        EXPECT_EQ(Count(c.event), 0);
        ClearEventLog();
    }
}

TEST_F(VehicleUpdateTest, PitchAndRollWaitForTheirFirstPoseAndStayLocal) {
    // A marker for a pitch that has not been computed. The valid roll beside it is not enough for
    // a post.
    vehicle->pitch = Vehicle::kUnposedAngle;
    vehicle->roll = 0.2f;
    Step(kStart);
    EXPECT_EQ(Count(36), 0) << "the pitch is not computed yet";
    vehicle->pitch = 0.1f;
    // 40 ms is past the 33 ms interval, so timing cannot hold this post back.
    Step(kStart + 40);
    ASSERT_EQ(Count(36), 1);
    host.playMode = kNetworkPlay;
    ClearEventLog();
    vehicle->pitch = 0.3f;
    // The pitch changed and 60 ms went by, so what keeps the event from being posted is the play
    // mode.
    Step(kStart + 100);
    EXPECT_EQ(Count(36), 0) << "not in network play";
}

TEST_F(VehicleUpdateTest, PositionsPostTheirOccupantsAndWhetherTheirFiguresShow) {
    Team* team = AddActiveTeam(0);
    VehiclePosition& a = Position(1, 0);
    Position(2, 0);
    Soldier* s = Occupant(a, team, kSeatPoseA);
    Step(kStart);
    // An empty position is posted too, so that its being empty is known.
    EXPECT_EQ(Count(88), 2) << "each position once at first";
    EXPECT_EQ(Count(46), 1) << "the occupied one's figure";
    ClearEventLog();
    Step(kStart + 10);
    EXPECT_EQ(Count(88) + Count(46), 0);
    // The pose decides whether the figure shows, so this change posts the figure again without a
    // new occupant.
    a.lastPose = 5;  // now the figure shows
    Step(kStart + 20);
    EXPECT_EQ(Count(46), 1);
    // Emptying the seat posts the occupant change alone, because an empty position has no figure
    // to report.
    a.occupant = nullptr;
    s->vehicle = nullptr;
    ClearEventLog();
    Step(kStart + 30);
    EXPECT_EQ(Count(88), 1);
    EXPECT_EQ(Count(46), 0);
}

TEST_F(VehicleUpdateTest, FigureStatesSentAfreshArePostedForOccupiedPositionsOnly) {
    Team* team = AddActiveTeam(0);
    Occupant(Position(1, 0), team, kSeatPoseA);
    Position(2, 0);
    Step(kStart);
    ClearEventLog();
    // Makes the vehicle forget which figure states it has posted, but not which occupants. The
    // next step then repeats event 46 and leaves out 88.
    vehicle->ResendFigureStates();
    Step(kStart + 100);
    EXPECT_EQ(Count(46), 1) << "the occupied position's figure again";
    EXPECT_EQ(Count(88), 0) << "the occupants are not sent again";
}

TEST_F(VehicleUpdateTest, TheStartOfTurnSnapshotHasEverythingPostedAfresh) {
    Team* team = AddActiveTeam(0);
    Occupant(Position(1, 0), team, kSeatPoseA);
    // Turns the vehicle away from its starting direction, so that there is an orientation to post.
    vehicle->orientation = AxisAngleQuaternion(Vector3(0.0f, 0.0f, 1.0f), 0.5f);
    const std::int32_t kinds[] = {37, 38, 88, 46};
    Step(kStart);
    for (const std::int32_t kind : kinds) EXPECT_EQ(Count(kind), 1) << kind;
    ClearEventLog();
    Step(kStart + 100);
    EXPECT_EQ(Count(37) + Count(38) + Count(88) + Count(46), 0) << "nothing changed";
    // Writing the snapshot makes the vehicle forget what it has posted. Position, orientation,
    // occupants and figures all go out once more, although none of them changed.
    battle->WriteSnapshot();
    Step(kStart + 200);
    for (const std::int32_t kind : kinds) EXPECT_EQ(Count(kind), 1) << kind;
}

TEST_F(VehicleUpdateTest, DueRecoilsKickTheSpringsOfWeaponMounts) {
    VehicleMountDef def;
    VehicleMountState& gun = Mount(def);
    // The flag marks a mount that carries a weapon. The second mount lacks it, so its kick is used
    // up without moving a spring or posting an event.
    gun.recoilFlag = true;
    gun.recoil.Init(300.0f, 8.0f);
    Mount(def);  // no weapon
    vehicle->QueueRecoil(kStart - 1, 1, -10.0f);
    vehicle->QueueRecoil(kStart - 1, 2, -10.0f);
    // A recoil is due when its time lies strictly before the clock. This one waits at kStart and
    // goes off in the step at kStart + 1.
    vehicle->QueueRecoil(kStart, 1, -3.0f);  // not before now: waits
    vehicle->QueueRecoil(kStart - 1, 9, -1.0f);  // no such mount
    Step(kStart, 20);
    // Three of the four entries are gone: the one applied, the one for a mount without a weapon
    // and the one for a mount that does not exist.
    ASSERT_EQ(vehicle->recoilQueue.size(), 1u);
    EXPECT_EQ(vehicle->recoilQueue[0].kick, -3.0f);
    ASSERT_EQ(Count(50), 1);
    // The kick is an impulse: the gun moves back over the step, not 10 m.
    EXPECT_LT(vehicle->mountStates[1].recoil.position, 0.0f);
    EXPECT_GT(vehicle->mountStates[1].recoil.position, -1.0f);
    EXPECT_EQ(vehicle->mountStates[2].recoil.position, 0.0f);
    ClearEventLog();
    Step(kStart + 1, 20);
    EXPECT_TRUE(vehicle->recoilQueue.empty());
    EXPECT_EQ(Count(50), 1);
}

TEST_F(VehicleUpdateTest, MountsTurnAtTheirRatesWithinTheirArcs) {
    VehicleMountDef free;
    free.yawHalfWidth = 180.0f;
    free.yawRate = 90.0f;
    free.pitchCentre = 0.0f;
    free.pitchHalfWidth = 10.0f;
    free.pitchRate = 100.0f;
    VehicleMountState& turret = Mount(free);
    turret.remainingYaw = 1.0f;
    turret.remainingPitch = 0.5f;
    // At 90 degrees a second, 100 ms turn the mount by 9 degrees. The pitch turns 100 * 0.1 = 10
    // degrees and lands exactly on the edge of its arc, so nothing is clamped yet.
    Step(kStart, 100);
    EXPECT_NEAR(turret.azimuth, 9.0f * kDegree, 1e-5f);
    EXPECT_NEAR(turret.remainingYaw, 1.0f - 9.0f * kDegree, 1e-5f);
    EXPECT_NEAR(turret.elevation, 10.0f * kDegree, 1e-5f) << "turned 10 degrees, at the arc's edge";
    EXPECT_EQ(Count(48), 1);
    EXPECT_EQ(Count(49), 1);
    ClearEventLog();
    // About 18.6 degrees of pitch are still to turn. The step would bring the elevation to 20, the
    // arc holds it at 10, and the clamp drops what is left.
    Step(kStart + 100, 100);
    EXPECT_EQ(turret.remainingPitch, 0.0f) << "the clamp uses up the pitch still to turn";
    EXPECT_NEAR(turret.elevation, 10.0f * kDegree, 1e-5f);
    EXPECT_EQ(Count(49), 1) << "clamped back this step";
    ClearEventLog();
    Step(kStart + 200, 100);
    // With no pitch left to turn the elevation falls silent, while the yaw goes on and is still
    // posted.
    EXPECT_EQ(Count(49), 0);
    EXPECT_EQ(Count(48), 1);
    // Knocked out: the turn left is dropped.
    vehicle->status = 3;
    const float yaw = turret.azimuth;
    ClearEventLog();
    Step(kStart + 300, 100);
    // The remaining turn is set to 0 and not kept for later, and the mount stays where it was.
    EXPECT_EQ(turret.remainingYaw, 0.0f);
    EXPECT_EQ(turret.azimuth, yaw);
    EXPECT_EQ(Count(48), 0);
}

// A fixed mount is turned first and then put back. The turn asked for is used up at once, and the
// step is posted although the azimuth ends where it began.
TEST_F(VehicleUpdateTest, AMountFixedAtItsCentreUsesUpItsTurnAndPostsEachStepItMoved) {
    VehicleMountDef fixed;
    fixed.yawCentre = 20.0f;
    fixed.yawHalfWidth = -1.0f;
    fixed.yawRate = 30.0f;
    VehicleMountState& m = Mount(fixed);
    m.remainingYaw = 0.5f;
    Step(kStart, 50);
    EXPECT_EQ(m.remainingYaw, 0.0f);
    EXPECT_NEAR(m.azimuth, 20.0f * kDegree, 1e-5f);
    EXPECT_EQ(Count(48), 1);
    ClearEventLog();
    Step(kStart + 50, 50);
    EXPECT_EQ(Count(48), 0) << "nothing left to turn";
    // A turn the other way is used up just the same.
    m.remainingYaw = -0.2f;
    Step(kStart + 100, 50);
    EXPECT_EQ(Count(48), 1);
    EXPECT_NEAR(m.azimuth, 20.0f * kDegree, 1e-5f);
}

TEST_F(VehicleUpdateTest, HatchesOpenAndCloseTogetherByTheirRules) {
    Team* team = AddActiveTeam(0);
    VehiclePosition& seated = Position(1, 0);
    VehiclePosition& dead = Position(2, 0);
    Position(3, 0);  // empty
    Occupant(seated, team, kSeatedPoseB);
    Occupant(dead, team, kSeatedPoseB)->casualty = true;
    Hatch(9, 1, 0);   // the seated man's
    Hatch(9, 2, 0);   // the casualty's
    Hatch(9, 3, 0);   // the empty position's
    Hatch(9, 0, 0);   // no position
    Hatch(15, 1, 0);  // independent
    Hatch(2, 0, 0);   // no leaves
    vehicle->SetHatches(true);
    // Opening together moves the independent hatch at index 4 alone. The hatches of kind 9 stay
    // shut, whether a man sits behind them or not.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(vehicle->hatches[i].state, i == 4 ? VehicleHatch::kOpening : VehicleHatch::kClosed) << i;
    }
    for (std::size_t i = 0; i < 5; ++i) vehicle->hatches[i].state = VehicleHatch::kOpen;
    vehicle->SetHatches(false);
    // Closing spares the hatch of a fit man in seat pose B, who is ready to climb out through it.
    // Those of the casualty, of the empty position and of no position close along with the
    // independent one.
    const std::int32_t expected[] = {VehicleHatch::kOpen, VehicleHatch::kClosing, VehicleHatch::kClosing,
                                     VehicleHatch::kClosing, VehicleHatch::kClosing, VehicleHatch::kClosed};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(vehicle->hatches[i].state, expected[i]) << i;
}

TEST_F(VehicleUpdateTest, AHatchServesItsPositionAndExitsThroughAnOpenHatch) {
    Position(1, 0);
    vehicleType->positions[0].exitHatch = 1;
    Position(4, 2);
    vehicleType->positions[1].exitHatch = Vehicle::kNoHatch;
    Hatch(9, 0, 0);
    Hatch(9, 1, 0);
    Hatch(0, 0, 0);  // kind 0: never usable (and ends the type's list)
    // The position is looked up by role and number, and its exit hatch in the type gives the
    // index: {1, 0} leads to hatch 1.
    EXPECT_EQ(vehicle->FindHatchOfPosition({1, 0}), 1);
    EXPECT_EQ(vehicle->FindHatchOfPosition({4, 2}), Vehicle::kNoHatch);
    EXPECT_TRUE(vehicle->IsHatchUsable(0));
    EXPECT_FALSE(vehicle->IsHatchUsable(2));
    EXPECT_FALSE(vehicle->IsHatchUsable(Vehicle::kNoHatch));
    // An index past the list answers false, as does the value for no hatch.
    EXPECT_FALSE(vehicle->IsHatchUsable(7));
    // Hatch 2 was just found unusable, yet the opening state is enough to let a man out.
    vehicle->hatches[2].state = VehicleHatch::kOpening;
    EXPECT_TRUE(vehicle->CanUseHatchForExit(2)) << "opening: always";
    vehicle->OpenHatchOfPosition(1);  // names none
    EXPECT_EQ(vehicle->hatches[1].state, VehicleHatch::kClosed);
    vehicle->OpenHatchOfPosition(0);
    EXPECT_EQ(vehicle->hatches[1].state, VehicleHatch::kOpening);
    // An exposure change: the hatch moves (900 ms), or none does (350 ms).
    vehicle->positions[0].task.requestedExposure = 0;
    // A requested exposure of 0 closes the position's hatch, and the timer lasts as long as the
    // hatch moves. Position 1 has no hatch, so its change takes the shorter time.
    vehicle->BeginExposureChange(0);
    EXPECT_EQ(vehicle->hatches[1].state, VehicleHatch::kClosing);
    EXPECT_EQ(vehicle->positions[0].timer->period, 900);
    vehicle->BeginExposureChange(1);
    EXPECT_EQ(vehicle->positions[1].timer->period, 350);
    // False tells the caller that there was no hatch to move.
    EXPECT_FALSE(vehicle->MoveHatchOfPosition(1, true));
}

TEST_F(VehicleUpdateTest, LoadStatesPassToTheirEnds) {
    struct Case {
        const char* name;
        std::int32_t state;
        bool moving;
        bool stillBoarding;
        std::int32_t crew;  // -1 no crew team, 0 the first occupant's team, 2 a team not aboard
        bool dedicated;
        std::int32_t occupants;  // 0 to 2, in positions 0 and 1
        bool riding;
        std::int32_t action;
        bool casualties;
        std::int32_t after;
        std::int32_t commander;  // -1 none, else the occupant whose unit commands
        std::int32_t hatchState;
    };
    const std::int32_t closed = VehicleHatch::kClosed;
    const std::int32_t opening = VehicleHatch::kOpening;
    const std::int32_t closing = VehicleHatch::kClosing;
    // When loading ends, the last occupant's unit takes command, unless the crew team is aboard,
    // whose men then count alone. With a dedicated crew that is not aboard nobody commands.
    // Unloading waits for the vehicle to stand and for fit riders to be ready; hatches open only
    // if a fit man is there to use them.
    const Case cases[] = {
        {"loading, still boarded", 1, false, true, -1, false, 2, true, kSeatPoseA, false, 1, -1, VehicleHatch::kOpen},
        {"loading over: the last occupant commands", 1, false, false, -1, false, 2, true, kSeatPoseA, false, 0, 1,
         closing},
        {"loading over: only the crew team's men", 1, false, false, 0, false, 2, true, kSeatPoseA, false, 0, 0,
         closing},
        {"loading over, own crew, none of it aboard", 1, false, false, 2, true, 2, true, kSeatPoseA, false, 0, -1,
         closing},
        {"loading over, a crew team not aboard, no own crew", 1, false, false, 2, false, 2, true, kSeatPoseA, false, 0,
         1, closing},
        {"unloading while moving", 2, true, false, -1, false, 2, true, kSeatedPoseB, false, 2, -1, closed},
        {"unloading, riders not ready", 2, false, false, -1, false, 2, true, kSeatPoseA, false, 2, -1, closed},
        {"unloading, riders ready", 2, false, false, -1, false, 2, true, kSeatedPoseB, false, 3, -1, opening},
        {"unloading, nobody rides with his team", 2, false, false, -1, false, 2, false, kSeatPoseA, false, 3, -1,
         opening},
        {"unloading, no fit occupant", 2, false, false, -1, false, 2, true, kSeatPoseA, true, 3, -1, closed},
        {"unloading, empty", 2, false, false, -1, false, 0, true, kSeatPoseA, false, 3, -1, closed},
        {"unloaded, still riding", 3, false, false, -1, false, 2, true, kSeatedPoseB, false, 3, -1, VehicleHatch::kOpen},
        {"unloaded, all off their teams' ride", 3, false, false, -1, false, 2, false, kSeatedPoseB, false, 0, -1,
         VehicleHatch::kOpen},
        {"normal stays", 0, false, false, -1, false, 2, true, kSeatPoseA, false, 0, -1, closed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (VehiclePosition& p : vehicle->positions) p.occupant = nullptr;
        // The lists start empty in each case, so the helpers begin at index 0 again and overwrite
        // the type's entries from the case before.
        vehicle->positions.clear();
        vehicle->hatches.clear();
        vehicle->commandingUnit = nullptr;
        vehicle->crewTeam = nullptr;
        vehicle->loadState = c.state;
        vehicle->velocity = Vector3(c.moving ? 0.5f : 0.0f, 0.0f, 0.0f);
        vehicle->dedicatedCrew = c.dedicated;
        Team* teams[3] = {AddActiveTeam(0), AddActiveTeam(0), AddActiveTeam(0)};
        // Team 2 never has a man seated, as there are at most two occupants, so it stands for a
        // crew team that is not aboard.
        if (c.crew >= 0) vehicle->crewTeam = teams[c.crew];
        Team* boarding = AddActiveTeam(0);
        if (c.stillBoarding) {
            // A team that is boarding this vehicle keeps it in the loading state, even with men
            // already seated.
            boarding->vehicle = vehicle;
            boarding->SetState(Team::kBoarding);
        }
        // Of the independent kind: it takes part in opening and closing.
        Hatch(15, 0, 0).state = c.hatchState == closed || c.hatchState == opening ? closed : VehicleHatch::kOpen;
        for (std::int32_t i = 0; i < c.occupants; ++i) {
            // A team that dismounts holds its route: its men ride with it.
            teams[i]->SetState(c.riding ? Team::kDismounting : Team::kReadyStatus);
            ASSERT_EQ(teams[i]->RouteOnHold(), c.riding);
            // Occupant i belongs to team i, so the commander column names both the man and his
            // team.
            Soldier* s = Occupant(Position(1, i), teams[i], c.action);
            s->casualty = c.casualties;
        }
        // Called directly and not through Update, so that the hatch states are seen before a step
        // moves the leaves.
        vehicle->UpdateLoadState();
        EXPECT_EQ(vehicle->loadState, c.after);
        EXPECT_EQ(vehicle->commandingUnit, c.commander < 0 ? nullptr : teams[c.commander]);
        EXPECT_EQ(vehicle->hatches[0].state, c.hatchState);
        // The boarding team stays in the battle after its case. Its link is cut so that it does
        // not keep the vehicle loading in the next one.
        if (c.stillBoarding) boarding->vehicle = nullptr;
    }
}

TEST_F(VehicleUpdateTest, TheLoadStateGatesOrdersBoardingAndClimbingOut) {
    struct Case {
        std::int32_t state;
        bool ready;
        bool board;
        bool climbOut;
    };
    // Unloading refuses new boarders, and climbing out is allowed in state 3 alone. State 7
    // behaves like the normal state 0.
    const Case cases[] = {{0, true, true, false}, {1, true, true, false}, {2, true, false, false}, {3, true, false, true},
                          {7, true, true, false}};
    for (const Case& c : cases) {
        vehicle->loadState = c.state;
        vehicle->status = 0;
        vehicle->velocity = Vector3(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(vehicle->IsReady(), c.ready) << c.state;
        EXPECT_EQ(vehicle->CanBoardNow(), c.board) << c.state;
        EXPECT_EQ(vehicle->OccupantsClimbOut(), c.climbOut) << c.state;
        // There is no tolerance: a millimetre a second on one axis already counts as moving.
        vehicle->velocity.z = -0.001f;
        EXPECT_FALSE(vehicle->CanBoardNow()) << "moving";
        vehicle->velocity.z = 0.0f;
        vehicle->status = 1;
        EXPECT_FALSE(vehicle->IsReady());
        EXPECT_FALSE(vehicle->CanBoardNow()) << "damaged";
    }
}

TEST_F(VehicleUpdateTest, TakingCommandExposesTheCrewDropsTheRouteAndPostsIt) {
    // The type's default decides whether a team that takes command rides with its hatches open.
    vehicleType->hatchesOpenDefault = 1;
    Team* team = AddActiveTeam(0);
    Soldier* s = AddActiveSoldier(0, vehicle->position, team);
    // Both routes are filled, the team's waypoints and the vehicle's own points, because taking
    // command has to drop both.
    team->waypoints.emplace_back();
    vehicle->routePoints.push_back(Vector3(1.0f, 1.0f, 0.0f));
    // The call takes a soldier, and the team he belongs to becomes the commanding unit.
    vehicle->SetCommandingUnit(*s);
    EXPECT_EQ(vehicle->commandingUnit, team);
    EXPECT_TRUE(team->GetHatchesOpen());
    EXPECT_TRUE(team->waypoints.empty());
    EXPECT_TRUE(vehicle->routePoints.empty());
    ASSERT_EQ(Count(29), 1);
    // Already exposed: it stays so.
    vehicle->SetCommandingUnit(*s);
    EXPECT_TRUE(team->GetHatchesOpen());
}

TEST_F(VehicleUpdateTest, AKnockOutDrawsTwentyUniformsWhateverItsHatches) {
    for (int i = 0; i < 3; ++i) Hatch(9, 0, 0);
    SeedRandom(4242);
    std::vector<float> u;
    // Takes the same numbers in advance that the knock-out will draw, so that each hatch can be
    // checked against its own.
    for (int i = 0; i < 20; ++i) u.push_back(RandomUniform());
    const std::uint32_t after = RandomState();
    SeedRandom(4242);
    // One uniform uses two draws from the generator, so skipping 40 ends in the same state as 20
    // uniforms.
    SkipRandomDraws(40);
    ASSERT_EQ(RandomState(), after) << "20 uniforms are 40 draws";
    SeedRandom(4242);
    vehicle->KnockOut(0.35f);
    // Three hatches still use up all twenty numbers. The generator therefore stands at the same
    // point after a knock-out whatever the vehicle, and later draws do not depend on its hatch
    // count.
    EXPECT_EQ(RandomState(), after);
    EXPECT_TRUE(vehicle->knockedOut);
    EXPECT_EQ(vehicle->status, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        // Hatch i is judged by number i, and it springs open when that number is below the chance
        // passed in.
        EXPECT_EQ(vehicle->hatches[i].state, u[i] < 0.35f ? VehicleHatch::kOpening : VehicleHatch::kClosed) << i;
    }
}

TEST_F(VehicleUpdateTest, ACarriedChargeGoesOffNearItsTarget) {
    // The radius is held between 4 and 12. A charge of 27 works out at about 3.5 and is raised to
    // 4, 1000 gives about 12.9 and is cut to 12, and 200 lies between them at about 7.3.
    EXPECT_FLOAT_EQ(Vehicle::BorneChargeRadius(27.0f), 4.0f);
    EXPECT_FLOAT_EQ(Vehicle::BorneChargeRadius(1000.0f), 12.0f);
    EXPECT_NEAR(Vehicle::BorneChargeRadius(200.0f), (std::pow(200.0f, 0.3334f) * 3.0f - 1.3f) * 0.45f, 1e-3f);
    battle->SetPhaseRow(FindPhaseRow(true, 2, 0));
    ASSERT_EQ(battle->WorldMode(), 2);
    // This charge has the largest radius, 12, so a target 20 m away is out of reach and one about
    // 5 m away is within it.
    vehicleType->borneCharge = 1000.0f;
    Team* team = AddActiveTeam(0);
    vehicle->commandingUnit = team;
    Vehicle* target = AddBattleVehicle(*battle, 1, Vector3(70.0f, 50.0f, 0.0f));
    target->weight = 30.0f;
    // A model with a crew compartment for the fires.
    vehicleType->mounts[0].part = {1, 0};
    GiveBoxModel(*vehicle);
    // The charge looks for its target in the fire order of the commanding unit, so the order must
    // name the vehicle.
    team->fireOrder.type = FireOrder::kTargetVehicle;
    team->fireOrder.TargetVehicle(target, target->Id());
    // The vehicle is moving, so that the stop caused by the explosion can be seen.
    vehicle->velocity = Vector3(1.0f, 0.0f, 0.0f);
    Step(kStart, 50);
    EXPECT_EQ(vehicle->status, 0) << "20 m off: out of reach";
    target->position.x = 55.0f;
    Step(kStart + 50, 50);
    // Status 2 means out of action. The carrier is put out of action by its own charge and burns.
    EXPECT_EQ(vehicle->status, 2);
    EXPECT_TRUE(vehicle->IsBurning());
    EXPECT_EQ(vehicle->velocity, Vector3(0.0f, 0.0f, 0.0f));
    // Out of action, it carries it no more.
    const bool burning = vehicle->IsBurning();
    Step(kStart + 100, 50);
    EXPECT_EQ(vehicle->IsBurning(), burning);
}

}  // namespace
