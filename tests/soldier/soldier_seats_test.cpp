// A soldier's side of vehicle seats against a vehicle that answers as the
// test says: walking to the boarding point or entering at once, the retry
// wait, taking the seat, heading for another, the seated update with its
// pose types, the climb in and out, and the dismount onto free ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "map/TerrainTypes.h"
#include "model/SoldierAnimationSet.h"
#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/SoldierActions.h"
#include "support/FakeClipSource.h"
#include "support/FlatMap.h"
#include "support/PhaseRows.h"
#include "support/SoldierFigureDouble.h"
#include "turns/EventLog.h"
#include "unit/Team.h"
#include "vehicle/SeatPoseRecord.h"
#include "vehicle/Vehicle.h"

namespace {

// The vehicle's seat answers, scripted; what the soldier told it, recorded.
class SeatVehicle : public Vehicle {
public:
    bool enterable = false;
    std::int32_t seatingAnswer = 1;
    std::int32_t freeSeat = -1;
    std::set<std::int32_t> takenAsked;
    std::int32_t entrySeat = -1;
    std::int32_t seated = 0;
    std::int32_t unbound = 0;
    std::int32_t nextAction = 52;
    SeatPoseRecord nextPose;

    bool CanEnterSeat(std::int32_t /*seat*/) const override { return enterable; }
    std::int32_t SeatSoldier(Soldier& /*soldier*/) override {
        ++seated;
        return seatingAnswer;
    }
    // FindFreeSeat is const, so recording the question takes a const_cast; the tests make the
    // vehicle with new as a non-const object, which keeps the write defined.
    std::int32_t FindFreeSeat(const Soldier& /*soldier*/, const std::set<std::int32_t>& taken) const override {
        const_cast<SeatVehicle*>(this)->takenAsked = taken;
        return freeSeat;
    }
    void BeginSeatEntry(std::int32_t seat, bool /*flag*/) override { entrySeat = seat; }
    void UnbindSoldierWeapons(const Soldier& /*soldier*/) override { ++unbound; }
    // The pose goes out through the reference and the action through the return value, so one call
    // scripts both halves of a seated step.
    std::int32_t SeatAction(Soldier& /*soldier*/, SeatPoseRecord& pose) override {
        pose = nextPose;
        return nextAction;
    }
};

// Idle, or on his way there through a change of posture.
bool Idle(const Soldier& s) {
    // State 39 counts just when idle comes after it; a change of posture towards another action is
    // not idle.
    return s.state == kIdleAction || (s.state == 39 && s.actionAfterPostureChange == kIdleAction);
}

class SoldierSeatsTest : public ::testing::Test {
protected:
    // Boarding needs both the state kBoarding and the vehicle on the team; one test later changes
    // the state alone and boarding ends. The soldier is made after the team, since Member joins
    // him to it, and the event log is cleared last, so that what the setup logged is gone.
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        environment.SetGameTime(5000);
        vehicle = new SeatVehicle;
        battle->AddVehicle(vehicle);
        vehicle->positions.emplace_back();
        team = new Team;
        team->SetActive(true);
        team->state = Team::kBoarding;
        team->vehicle = vehicle;
        soldier = Member();
        ClearEventLog();
    }
    void TearDown() override {
        ClearEventLog();
        gBattleMap = nullptr;
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
    }
    // Posture is written directly, after the action, so that he starts out standing without a
    // change of posture.
    SoldierFigureDouble* Member() {
        auto* s = new SoldierFigureDouble;
        s->SetActive(true);
        s->JoinTeam(team, true);
        s->SetActionQuietly(kIdleAction);
        s->posture = 0;
        return s;
    }

    Environment environment{nullptr};
    std::unique_ptr<Battle> battle;
    SeatVehicle* vehicle = nullptr;
    Team* team = nullptr;
    SoldierFigureDouble* soldier = nullptr;
};

// Both limits are tested from both sides: at 0.1 m he enters (action 11), at 0.11 m he walks; at
// 39.9 m he goes with action 6, at 40.0 m with action 7. Follow-up 4 goes with the way there and 5
// with the entry.
TEST_F(SoldierSeatsTest, WithinATenthOfAMetreHeEntersElseHeWalksAndFarOffHeRunsTheRoute) {
    // Without a map the boarding point is the vehicle's own position.
    struct Case {
        float distance;
        std::int32_t action;
        std::int32_t followUp;
    };
    for (const Case& c : {Case{0.1f, 11, 5}, Case{0.11f, 6, 4}, Case{39.9f, 6, 4}, Case{40.0f, 7, 4}}) {
        SCOPED_TRACE(c.distance);
        soldier->SetActionQuietly(kIdleAction);
        soldier->followUp = 0;
        soldier->position = Vector3(c.distance, 0.0f, 0.0f);
        // The first case leaves 3 here; without the reset the walking cases could not tell whether
        // the vehicle had been told.
        vehicle->entrySeat = -1;
        soldier->GoToSeat(vehicle, 3);
        EXPECT_EQ(soldier->seatIndex, 3);
        EXPECT_EQ(soldier->state, c.action);
        EXPECT_EQ(soldier->followUp, c.followUp);
        if (c.action == 11) {
            EXPECT_EQ(vehicle->entrySeat, 3) << "the vehicle hears that his entry began";
            EXPECT_TRUE(soldier->pathPoints.empty());
        } else {
            EXPECT_EQ(vehicle->entrySeat, -1);
            ASSERT_EQ(soldier->pathPoints.size(), 1u);
            EXPECT_EQ(soldier->pathPoints.front().point, vehicle->position);
        }
    }
}

// The wait is 1000 ms stretched or shortened by a factor of up to 1.5: from 1000 / 1.5 = 666.7,
// cut to 666, up to 1500. It is random, so 400 seeds are tried; the outer checks hold the limits,
// the inner ones show that the range is used nearly to both ends.
TEST_F(SoldierSeatsTest, AVehicleNotReadyToBoardMakesHimWaitTwoThirdsToOneAndAHalfSeconds) {
    vehicle->status = 1;  // damaged: not in action, yet not out of action
    ASSERT_FALSE(vehicle->CanBoardNow());
    std::int32_t least = 100000;
    std::int32_t most = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        SeedRandom(seed);
        soldier->SetActionQuietly(kIdleAction);
        soldier->BoardAssignedVehicle();
        ASSERT_EQ(soldier->state, 15);
        ASSERT_EQ(soldier->followUp, 5) << "he tries again after the wait";
        least = std::min(least, soldier->actionTimer.period);
        most = std::max(most, soldier->actionTimer.period);
    }
    EXPECT_GE(least, 666);
    EXPECT_LE(most, 1500);
    EXPECT_LT(least, 700) << "the shorter waits reach down to 1000 / 1.5";
    EXPECT_GT(most, 1450) << "the longer ones up to 1000 x 1.5";
    EXPECT_EQ(vehicle->seated, 0);
}

// The vehicle's answer to SeatSoldier, whichever of the three it is, changes none of what is
// checked here: he is aboard in action 82, seatIndex is back to -1 and his weapons are unbound
// once.
TEST_F(SoldierSeatsTest, AnEnterableSeatTakesHimInStandingWithHisWeaponsAsTheVehicleSays) {
    vehicle->enterable = true;
    for (std::int32_t answer : {0, 1, 2}) {
        SCOPED_TRACE(answer);
        vehicle->seatingAnswer = answer;
        // Undoes the boarding of the pass before, so that each answer meets a man on foot who is
        // heading for seat 2.
        soldier->vehicle = nullptr;
        soldier->carrier = nullptr;
        soldier->seatIndex = 2;
        // He stands in for a casualty himself: all the test needs is a pointer that is not null.
        soldier->chosenCasualty = soldier;
        soldier->SetActionQuietly(kIdleAction);
        const std::int32_t unboundBefore = vehicle->unbound;
        soldier->BoardAssignedVehicle();
        EXPECT_EQ(soldier->vehicle, vehicle);
        EXPECT_EQ(soldier->carrier, vehicle);
        EXPECT_EQ(soldier->seatIndex, -1);
        EXPECT_EQ(soldier->chosenCasualty, nullptr) << "he tends nobody from his seat";
        EXPECT_EQ(vehicle->unbound, unboundBefore + 1);
        EXPECT_EQ(soldier->state, 82);
        EXPECT_EQ(soldier->posture, 0);
    }
    EXPECT_EQ(vehicle->seated, 3);
}

// The seat number of a team mate in action 82 is passed to the vehicle as taken, here {4}. Seat 1
// comes back, and since he is 20 m off, between the 0.1 m and 40 m limits, he walks there with
// action 6; an answer of -1 ends in idling.
TEST_F(SoldierSeatsTest, WithoutAnEnterableSeatHeHeadsForAFreeOneNoMateHoldsOrGoesIdle) {
    SoldierFigureDouble* mate = Member();
    mate->SetActionQuietly(82);  // seated
    mate->seatIndex = 4;
    soldier->position = Vector3(20.0f, 0.0f, 0.0f);
    vehicle->freeSeat = 1;
    soldier->BoardAssignedVehicle();
    EXPECT_EQ(vehicle->takenAsked, (std::set<std::int32_t>{4}));
    EXPECT_EQ(soldier->seatIndex, 1);
    EXPECT_EQ(soldier->state, 6);
    EXPECT_EQ(soldier->followUp, 4);

    vehicle->freeSeat = -1;
    soldier->SetActionQuietly(kIdleAction);
    soldier->followUp = 0;
    soldier->BoardAssignedVehicle();
    EXPECT_TRUE(Idle(*soldier)) << "no seat left for him";
}

// enterable is true throughout, so the seat itself would take him; seated staying at 0 shows that
// the state of the vehicle or the team was looked at first.
TEST_F(SoldierSeatsTest, AVehicleGoneOrKnownOutOfActionEndsBoardingAndEntering) {
    soldier->position = Vector3(20.0f, 0.0f, 0.0f);
    vehicle->enterable = true;
    vehicle->knownOutOfAction[0] = true;
    soldier->BoardAssignedVehicle();
    EXPECT_TRUE(Idle(*soldier));
    soldier->SetActionQuietly(9);
    soldier->EnterSeat();
    EXPECT_TRUE(Idle(*soldier));
    EXPECT_EQ(vehicle->entrySeat, -1);
    vehicle->knownOutOfAction[0] = false;
    team->state = Team::kReadyStatus;  // no vehicle assigned any more
    soldier->SetActionQuietly(9);
    soldier->BoardAssignedVehicle();
    EXPECT_TRUE(Idle(*soldier));
    EXPECT_EQ(vehicle->seated, 0);
}

// UpdateSeat asks the vehicle for an action and a pose, takes the action and plays the pose. The
// scripted 52 differs from the 51 he is in, so the change shows; pose 14 on its starting step
// gives command type 5 with 13.
TEST_F(SoldierSeatsTest, TheSeatedUpdateTakesTheVehiclesActionAndPlaysItsPose) {
    soldier->SetActionQuietly(51);
    soldier->UpdateSeat(50);
    EXPECT_TRUE(Idle(*soldier)) << "without a vehicle he is on foot";

    soldier->vehicle = vehicle;
    soldier->SetActionQuietly(51);
    vehicle->nextAction = 52;
    vehicle->nextPose.poseType = 14;
    vehicle->nextPose.started = true;
    soldier->UpdateSeat(50);
    EXPECT_EQ(soldier->state, 52);
    EXPECT_EQ(soldier->motionCommand.type, 5);
    EXPECT_EQ(soldier->motionCommand.first, 13) << "seated";
    soldier->vehicle = nullptr;
}

// One pose type on the step it starts: the command it gives.
struct PoseStart {
    std::int32_t pose;
    std::int32_t selector;
    std::int32_t type;
    std::int32_t first;
    std::int32_t posture;  // -1: not checked
};

TEST_F(SoldierSeatsTest, EachPoseTypeGivesItsCommandOnTheStepItStarts) {
    // The rows with a posture show how the selector is read: pose 5 with selector 2 gives posture
    // 0, with selector 0 it gives 1, while poses 12 and 13 give 0 and 1 for the same selector. The
    // last three rows, 0, 26 and -3, lie outside 1 .. 25 and fall back to the seated 13.
    const PoseStart cases[] = {
        {1, 0, 5, 0, -1},   {2, 0, 6, 0, 1},    {2, 1, 6, 0, 0},    {3, 0, 4, 0, -1},   {5, 2, 7, 2, 0},
        {5, 0, 7, 2, 1},    {6, 2, 7, 3, 0},    {7, 1, 7, 4, 1},    {12, 0, 7, 0, 0},   {13, 0, 7, 0, 1},
        {15, 2, 7, 0, 1},   {14, 0, 5, 13, -1}, {18, 0, 5, 13, -1}, {19, 0, 5, 13, -1}, {16, 0, 5, 7, -1},
        {17, 0, 5, 9, -1},  {20, 0, 5, 15, -1}, {21, 0, 5, 15, -1}, {22, 0, 5, 15, -1}, {23, 0, 5, 16, -1},
        {24, 0, 5, 17, -1}, {25, 0, 5, 18, -1}, {0, 0, 5, 13, -1},  {26, 0, 5, 13, -1}, {-3, 0, 5, 13, -1},
    };
    for (const PoseStart& c : cases) {
        SCOPED_TRACE(testing::Message() << "pose " << c.pose << " selector " << c.selector);
        soldier->motionCommand = SoldierMotionCommand{};
        // None of the rows expects type 8, so it marks a command that has not been written.
        soldier->motionCommand.type = 8;
        soldier->SetActionQuietly(52);
        SeatPoseRecord pose;
        pose.poseType = c.pose;
        pose.postureSelector = c.selector;
        pose.started = true;
        soldier->PlaySeatPose(pose, 50);
        EXPECT_EQ(soldier->motionCommand.type, c.type);
        EXPECT_EQ(soldier->motionCommand.first, c.first);
        if (c.posture >= 0) {
            EXPECT_EQ(soldier->motionCommand.posture, c.posture);
        }
        EXPECT_EQ(soldier->state, 52) << "the start changes no action";

        // On a later step the same pose gives no command again.
        soldier->motionCommand.type = 8;
        pose.started = false;
        soldier->clipDone = false;
        soldier->PlaySeatPose(pose, 50);
        EXPECT_EQ(soldier->motionCommand.type, 8);
    }
}

// The posture goes to the soldier himself: selector 2 gives 0, selectors 0 and 1 give 1. The clip
// follows the front of the burst queue: a 3 there gives clip 2, an empty queue clip 1, and {0, 5}
// clip 1 as well, since the 5 waits behind a 0.
TEST_F(SoldierSeatsTest, TheFirePoseTakesHisPostureAndTheClipHisBurstAsks) {
    SeatPoseRecord pose;
    pose.poseType = 4;
    pose.started = true;
    struct Case {
        std::int32_t selector;
        std::vector<std::int32_t> bursts;
        std::int32_t posture;
        std::int32_t clip;
    };
    for (const Case& c : {Case{2, {}, 0, 1}, Case{0, {3}, 1, 2}, Case{1, {0, 5}, 1, 1}}) {
        soldier->posture = 2;
        soldier->burstQueue = c.bursts;
        pose.postureSelector = c.selector;
        soldier->PlaySeatPose(pose, 50);
        EXPECT_EQ(soldier->posture, c.posture) << c.selector;
        EXPECT_EQ(soldier->motionCommand.type, 4);
        EXPECT_EQ(soldier->motionCommand.first, c.clip) << c.selector;
    }
}

// After pose 5, hold kind 1 leads to action 51 and the others, as well as no set, to 71. After
// pose 6, kinds 1 and 2 lead to 51 and kind 0 to 72. After pose 7 it is 51 with a rifle or without
// a set.
TEST_F(SoldierSeatsTest, AClipDoneAfterPoses5To7SendsHimOnByHisAnimationSetsHoldKind) {
    FakeClipSource source;
    struct Case {
        std::int32_t set;  // -1 none
        std::int32_t pose;
        std::int32_t action;
    };
    // Set 4 is the grenade launcher's (hold kind 1), 0 unarmed and 7 the
    // hand mortar (2), 1 a rifle (0).
    const Case cases[] = {{4, 5, 51}, {0, 5, 71}, {1, 5, 71}, {-1, 5, 71}, {4, 6, 51}, {0, 6, 51},
                          {7, 6, 51}, {1, 6, 72}, {1, 7, 51}, {-1, 7, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " pose " << c.pose);
        SoldierAnimationSet set;
        if (c.set >= 0) set.Build(c.set, source);
        soldier->animationSet = c.set >= 0 ? &set : nullptr;
        soldier->SetActionQuietly(69);
        SeatPoseRecord pose;
        pose.poseType = c.pose;
        soldier->clipDone = false;
        soldier->PlaySeatPose(pose, 50);
        EXPECT_EQ(soldier->state, 69) << "the clip still plays";
        soldier->clipDone = true;
        soldier->PlaySeatPose(pose, 50);
        EXPECT_EQ(soldier->state, c.action);
        soldier->animationSet = nullptr;
    }
}

// The move starts at game time 5000 with a clip of 1000 ms: at 5500 it is half done and nothing
// changes, at 6100 it is over, and he is put at the hatch while the position he occupies goes from
// state 23 to 43.
TEST_F(SoldierSeatsTest, TheClimbIntoTheHatchEndsInAction83WithHisPositionOneStepOn) {
    // His figure plays the move's clip for a second.
    FakeClipSource source;
    source.Add("ussoldierm4-vehicle-crew-exit-walk", 1000);
    SoldierAnimationSet set;
    set.Build(1, source);
    soldier->animationSet = &set;
    soldier->vehicle = vehicle;
    VehiclePosition& seat = vehicle->positions.front();
    seat.occupant = soldier;
    seat.state = 23;  // standing in hatch 3
    soldier->SetActionQuietly(82);
    SeatPoseRecord pose;
    pose.poseType = 8;
    pose.started = true;
    pose.point = Vector3(1.0f, 2.0f, 0.5f);
    pose.heading = 1.0f;
    soldier->PlaySeatPose(pose, 50);
    EXPECT_EQ(soldier->motionCommand.type, 3);
    EXPECT_EQ(soldier->motionCommand.point, pose.point);
    EXPECT_EQ(SoldierMotionCommand::AsFloat(soldier->motionCommand.second), 0.0f) << "type 8 does not turn";
    EXPECT_EQ(SoldierMotionCommand::AsFloat(soldier->motionCommand.third), 0.5f);
    // Pose 9 does turn him: second is the pose's heading less his own, the angle still to go.
    pose.poseType = 9;
    soldier->PlaySeatPose(pose, 50);
    EXPECT_NEAR(SoldierMotionCommand::AsFloat(soldier->motionCommand.second), 1.0f - soldier->Heading(true), 1e-5f);
    EXPECT_EQ(SoldierMotionCommand::AsFloat(soldier->motionCommand.third), 1.0f);

    pose.started = false;
    environment.SetGameTime(5500);
    soldier->PlaySeatPose(pose, 50);
    EXPECT_EQ(soldier->state, 82) << "half way";
    EXPECT_EQ(seat.state, 23);
    environment.SetGameTime(6100);
    soldier->PlaySeatPose(pose, 50);
    EXPECT_EQ(soldier->state, 83);
    EXPECT_EQ(seat.state, 43) << "climbing in from hatch 3";
    EXPECT_NEAR(soldier->position.x, 1.0f, 1e-4f) << "at the hatch";
    soldier->PlaySeatPose(pose, 50);
    EXPECT_EQ(seat.state, 43) << "a move that has ended ends nothing more";
    // The animation set dies with this test body, before TearDown runs, so he gives up his pointer
    // to it; the seat links made by hand are taken back as well.
    seat.occupant = nullptr;
    soldier->vehicle = nullptr;
    soldier->animationSet = nullptr;
}

// A battle map whose cells are all of one terrain type but those the test
// opens.
class SoldierDismountTest : public SoldierSeatsTest {
protected:
    // The base's SetUp comes first, because it makes the battle, vehicle and soldier used here.
    // The link between man and vehicle has two sides, his vehicle and carrier pointers and the
    // position's occupant; both are set by hand, and dismounting clears both.
    void SetUp() override {
        SoldierSeatsTest::SetUp();
        map = std::make_unique<BattleMap>(8, 8, nullptr);
        PrepareFlatMap(*map);
        battle->map = map.get();
        for (std::int32_t t = 0; t < kTerrainTypeCount; ++t) {
            if (kTerrainTypes[t].featureProtect != 0) blocked = t;
        }
        ASSERT_GE(blocked, 0);
        free = map->CellAt(0, 0)->terrain;
        ASSERT_EQ(kTerrainTypes[free].featureProtect, 0);
        soldier->position = Vector3(32.0f, 32.0f, 0.0f);
        soldier->vehicle = vehicle;
        soldier->carrier = vehicle;
        vehicle->positions.front().occupant = soldier;
    }
    // The map is taken from the battle before the base's TearDown destroys the battle; the map
    // itself lives on until the fixture is destroyed.
    void TearDown() override {
        battle->map = nullptr;
        SoldierSeatsTest::TearDown();
    }
    void BlockAll() {
        for (std::int32_t y = 0; y < map->cellGrid.height; ++y) {
            for (std::int32_t x = 0; x < map->cellGrid.width; ++x) {
                map->CellAt(x, y)->terrain = static_cast<std::uint8_t>(blocked);
            }
        }
    }
    // The spots the search would try from his place and heading with the
    // generator as it stands (the draws replayed).
    std::vector<Vector3> Tries(float reach, std::int32_t count) {
        std::vector<Vector3> spots;
        // The senior man's call-out draws first.
        if (team->GetSeniorSoldier(false, false) == soldier) RandomUniform();
        // Each try uses four draws, in the search's order. The smaller of two is taken for the
        // bearing and again for the distance, which favours spots near his heading and close by:
        // with a reach of 5, draws of 0.8 and 0.2 give 4.1 m and 1.4 m, and 1.4 m is taken. The
        // bearing is added on one side of his heading, up to 2.79 radians.
        for (std::int32_t i = 0; i < count; ++i) {
            const float a = RandomUniform() * 2.7925268f;
            const float b = RandomUniform() * 2.7925268f;
            float bearing = soldier->Heading(true) + std::min(a, b);
            WrapAngleTwoPi(bearing);
            const float d1 = 0.5f + RandomUniform() * (reach - 0.5f);
            const float d2 = 0.5f + RandomUniform() * (reach - 0.5f);
            const float d = std::min(d1, d2);
            spots.emplace_back(soldier->position.x + d * std::cos(bearing), soldier->position.y + d * std::sin(bearing),
                               0.0f);
        }
        return spots;
    }

    std::unique_ptr<BattleMap> map;
    std::int32_t blocked = -1;
    std::int32_t free = 0;
};

TEST_F(SoldierDismountTest, TheSearchPassesOverSpotsHeCannotStandOnAndWalksToTheFirstHeCan) {
    BlockAll();
    // The same seed is set twice: once for the replay and once for the real search, which then
    // makes the very draws foreseen. One draw more or less in DismountToGround would shift the
    // spots, and the replay would have to follow.
    SeedRandom(77);
    const std::vector<Vector3> spots = Tries(5.0f, 4);
    // The first three tries land on ground he may not stand on; the fourth
    // is opened.
    map->CellAt(static_cast<std::int32_t>(spots[3].x + 0.5f), static_cast<std::int32_t>(spots[3].y + 0.5f))->terrain =
        static_cast<std::uint8_t>(free);
    // If an early try shared the opened cell, the search would stop there; this makes sure the
    // seed keeps them apart. Adding 0.5 and cutting picks the nearest whole number as the cell:
    // 33.2 becomes 33 and 33.6 becomes 34.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(map->CellAt(static_cast<std::int32_t>(spots[i].x + 0.5f), static_cast<std::int32_t>(spots[i].y + 0.5f)),
                  map->CellAt(static_cast<std::int32_t>(spots[3].x + 0.5f), static_cast<std::int32_t>(spots[3].y + 0.5f)));
    }
    SeedRandom(77);
    soldier->DismountToGround();
    EXPECT_EQ(soldier->vehicle, nullptr);
    EXPECT_EQ(soldier->carrier, nullptr);
    EXPECT_EQ(vehicle->positions.front().occupant, nullptr) << "his position is freed";
    EXPECT_EQ(soldier->fireTarget.target.kind, TargetRef::kNone);
    ASSERT_EQ(soldier->pathPoints.size(), 1u);
    EXPECT_NEAR(soldier->pathPoints.front().point.x, spots[3].x, 1e-4f);
    EXPECT_NEAR(soldier->pathPoints.front().point.y, spots[3].y, 1e-4f);
    EXPECT_EQ(soldier->state, 6);
    EXPECT_EQ(soldier->followUp, 0);
}

TEST_F(SoldierDismountTest, NoSpotInTwentyTriesLeavesHimWhereTheExitEnded) {
    BlockAll();
    soldier->SetActionQuietly(81);
    const Vector3 at = soldier->position;
    soldier->DismountToGround();
    EXPECT_EQ(soldier->vehicle, nullptr);
    EXPECT_EQ(soldier->state, kIdleAction);
    EXPECT_TRUE(soldier->pathPoints.empty());
    EXPECT_EQ(soldier->position, at);
}

TEST_F(SoldierDismountTest, AnEmplacementScattersItsMenUpToEightMetresOtherVehiclesFive) {
    for (const bool emplacement : {false, true}) {
        SCOPED_TRACE(emplacement);
        vehicle->emplacement = emplacement;
        const float reach = vehicle->MobilityStatus() == 3 ? 8.0f : 5.0f;
        ASSERT_EQ(reach, emplacement ? 8.0f : 5.0f);
        float farthest = 0.0f;
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            // Each dismount clears both sides of the link, so both are set again before the next.
            soldier->vehicle = vehicle;
            vehicle->positions.front().occupant = soldier;
            SeedRandom(seed);
            soldier->DismountToGround();
            ASSERT_EQ(soldier->pathPoints.size(), 1u);
            const Vector3 p = soldier->pathPoints.front().point;
            const float d = std::hypot(p.x - soldier->position.x, p.y - soldier->position.y);
            ASSERT_GE(d, 0.5f - 1e-4f);
            ASSERT_LE(d, reach + 1e-4f);
            farthest = std::max(farthest, d);
        }
        // Farther than reach - 1.5 needs both draws high: for a reach of 8, both above 6 / 7.5 =
        // 0.8, a chance of 0.04, or about 12 of the 300 seeds.
        EXPECT_GT(farthest, reach - 1.5f) << "the smaller of two draws still reaches out";
    }
}

// The timing is that of the climb in: begun at 5000, still aboard at 5500, over at 6100. The end
// of the clip runs into the dismount, so his position is freed and a path to a spot is set in the
// same call.
TEST_F(SoldierDismountTest, TheClimbOutEndsWithHisWeaponsInOrderAndTheDismount) {
    FakeClipSource source;
    source.Add("ussoldierm4-vehicle-crew-exit-walk", 1000);
    source.Add("ussoldierm4-vehicle-crew-exit-jump", 1000);
    SoldierAnimationSet set;
    set.Build(1, source);
    soldier->animationSet = &set;
    soldier->SetActionQuietly(81);
    SeatPoseRecord pose;
    pose.poseType = 11;
    pose.started = true;
    pose.point = Vector3(34.0f, 32.0f, 0.0f);
    pose.heading = 0.5f;
    soldier->PlaySeatPose(pose, 50);
    EXPECT_EQ(soldier->motionCommand.type, 3);
    EXPECT_EQ(soldier->motionCommand.first, 1) << "the exit jump";
    EXPECT_EQ(SoldierMotionCommand::AsFloat(soldier->motionCommand.third), 0.1f);
    pose.poseType = 10;
    soldier->PlaySeatPose(pose, 50);
    EXPECT_EQ(soldier->motionCommand.first, 0) << "the exit walk";
    EXPECT_EQ(SoldierMotionCommand::AsFloat(soldier->motionCommand.third), 0.7f);
    EXPECT_EQ(soldier->vehicle, vehicle) << "still aboard while he climbs";

    pose.started = false;
    environment.SetGameTime(5500);
    soldier->PlaySeatPose(pose, 50);
    EXPECT_EQ(soldier->vehicle, vehicle);
    environment.SetGameTime(6100);
    soldier->PlaySeatPose(pose, 50);
    EXPECT_EQ(soldier->vehicle, nullptr);
    EXPECT_EQ(vehicle->positions.front().occupant, nullptr);
    EXPECT_EQ(soldier->pathPoints.size(), 1u) << "off to a spot on the flat ground";
    soldier->animationSet = nullptr;
}

TEST_F(SoldierDismountTest, LeavingInPlaceStandsHimOnTheGroundAndStopEndsHisWalk) {
    // Lifted off the ground, so that the drop to the map's height can be seen.
    soldier->position.z = 2.5f;
    soldier->SetActionQuietly(52);
    soldier->LeaveVehicleInPlace();
    EXPECT_EQ(soldier->vehicle, nullptr);
    EXPECT_EQ(soldier->carrier, nullptr);
    EXPECT_EQ(vehicle->positions.front().occupant, nullptr);
    EXPECT_FLOAT_EQ(soldier->position.z, map->HeightAt(soldier->position.x, soldier->position.y));
    EXPECT_EQ(soldier->state, 52) << "in place: his action stays";
    soldier->LeaveVehicleInPlace();  // on foot: nothing

    // Back aboard for LeaveVehicle, which unlike the in-place form also ends his action.
    soldier->vehicle = vehicle;
    vehicle->positions.front().occupant = soldier;
    soldier->LeaveVehicle();
    EXPECT_EQ(soldier->vehicle, nullptr);
    EXPECT_TRUE(Idle(*soldier));

    // The second argument becomes his follow-up; Stop clears the path and the action and leaves
    // the follow-up.
    soldier->WalkToPoint(Vector3(40.0f, 32.0f, 0.0f), 4);
    soldier->Stop();
    EXPECT_TRUE(soldier->pathPoints.empty());
    EXPECT_EQ(soldier->state, kIdleAction);
    EXPECT_EQ(soldier->followUp, 4) << "his follow-up is kept";
}

}  // namespace
