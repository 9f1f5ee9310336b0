// A soldier walking his path: the first leg straight on or after a turn,
// the corner turn and the arrival transition of the move command, waiting
// for a comrade in the way, trimming the path when blocked, the walking
// step's chance draws, his pace, footsteps and height class.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/OrderKinds.h"
#include "battle/Waypoint.h"
#include "map/Building.h"
#include "map/CellMoveCost.h"
#include "map/TerrainTypes.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/FlatMap.h"
#include "support/PhaseRows.h"
#include "support/SoldierFigureDouble.h"
#include "turns/EventLog.h"
#include "unit/Team.h"

namespace {

// Radians in one degree: 70 degrees become about 1.2217.
constexpr float kDegree = 0.017453292f;

// The figure double that can stand in a building and keeps the actions he
// passes through.
struct WalkingSoldier : SoldierFigureDouble {
    // Set by hand; it answers the building question whatever the map or his position says.
    bool inside = false;
    std::vector<std::int32_t> actions;
    bool IsInBuilding(bool /*exact*/) override { return inside; }
    // Notes the new action first, then hands on to Soldier's own handling, so an action entered
    // from within that handling is listed after the one that led to it.
    void OnStateChanged(std::int32_t oldAction, std::int32_t newAction) override {
        actions.push_back(newAction);
        Soldier::OnStateChanged(oldAction, newAction);
    }
};

// Battle, registries, event log and random state are shared by the whole process, so they are
// reset around each test. Time stands still unless a test moves it.
class SoldierWalkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        battle->SetWorldMode(2);
        environment.SetGameTime(5000);
        soldier = Make({10.0f, 10.0f, 0.0f});
    }
    // Objects local to a test body, such as its BattleMap, are already gone here, so the global
    // battle and map pointers are cleared before the next test can read them.
    void TearDown() override {
        ClearEventLog();
        battle.reset();
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearIdRegistries();
        ResetRandom();
    }

    // He starts idle with heading 0, along +x, which the angles in these tests count on. The
    // position is set before he becomes active, and he joins the team only once active.
    WalkingSoldier* Make(const Vector3& at, Team* team = nullptr) {
        auto* s = new WalkingSoldier;
        s->position = at;
        s->SetActive(true);
        if (team != nullptr) team->AddSoldier(s);
        s->SetActionQuietly(kIdleAction);
        return s;
    }
    static MapPoint Point(float x, float y, float z = 0.0f) {
        MapPoint p;
        p.point = {x, y, z};
        return p;
    }
    // A team whose first waypoint moves it in the movement mode.
    Team* TeamMovingIn(std::int32_t mode) {
        // The mode comes from the order kind of the waypoint, so a soldier has it only after he is
        // added to this team.
        Team* team = AddActiveTeam(0);
        Waypoint waypoint;
        waypoint.kind = FindOrderKind(mode, false);
        team->AppendWaypoint(waypoint);
        return team;
    }
    // Moves the clock only; nobody acts until the test calls Tick.
    void Advance(std::uint32_t ms) { environment.SetGameTime(environment.GameTime() + ms); }

    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    WalkingSoldier* soldier = nullptr;
};

TEST_F(SoldierWalkingTest, AFirstPointOnHisOwnSpotIsDroppedOutdoorsAndShiftedInsideAtAnotherHeight) {
    // The first point equals his position in x, y and height, so only the point at x 20 is left to
    // walk to.
    soldier->pathPoints = {Point(10.0f, 10.0f), Point(20.0f, 10.0f)};
    soldier->StartPath();
    ASSERT_EQ(soldier->pathPoints.size(), 1u);
    EXPECT_FLOAT_EQ(soldier->pathPoints[0].point.x, 20.0f);

    Building house(0);
    // Same x and y but 3 m up: the point can't be dropped, as it is a different place, yet a leg
    // to it would have no horizontal direction. The shift of 0.001 m, from x 10 to 10.001, gives
    // it one.
    MapPoint upstairs = Point(10.0f, 10.0f, 3.0f);
    upstairs.building = &house;
    soldier->pathPoints = {upstairs};
    soldier->StartPath();
    ASSERT_EQ(soldier->pathPoints.size(), 1u) << "a point on another storey stays";
    EXPECT_NEAR(soldier->pathPoints[0].point.x, 10.001f, 1e-5f) << "moved along his heading";
    EXPECT_FLOAT_EQ(soldier->pathPoints[0].point.y, 10.0f);

    // Dropping the only point empties the path, and the start must then end without setting him
    // walking.
    soldier->pathPoints = {Point(10.0f, 10.0f)};
    soldier->StartPath();
    EXPECT_TRUE(soldier->pathPoints.empty());
    EXPECT_FALSE(soldier->moving) << "nothing left to walk";
    EXPECT_NE(soldier->state, 12);
}

struct AngleCase {
    float degrees;
    std::int32_t action;
};

// The limit itself still counts as straight on, and both signs are tried because the angle is
// compared by size, not by sign.
TEST_F(SoldierWalkingTest, SeventyDegreesOffIsStraightOnAndSeventyOneTurnsFirst) {
    for (const AngleCase c : {AngleCase{70.0f, 12}, AngleCase{-70.0f, 12}, AngleCase{71.0f, 9},
                              AngleCase{-71.0f, 9}, AngleCase{0.0f, 12}}) {
        SCOPED_TRACE(c.degrees);
        // The case before left him walking or turning, so each one begins from idle again.
        soldier->SetActionQuietly(kIdleAction);
        const float a = c.degrees * kDegree;
        // A point 5 m away at the wanted angle from his heading: for 70 degrees about (11.71,
        // 14.70).
        soldier->pathPoints = {Point(10.0f + 5.0f * std::cos(a), 10.0f + 5.0f * std::sin(a))};
        soldier->StartPath();
        EXPECT_EQ(soldier->state, c.action);
        if (c.action == 9) {
            EXPECT_EQ(soldier->motionCommand.type, 1) << "the turn toward the leg";
            // In a turn command this field carries the bits of a float, the bearing in radians. In
            // a move command the same field is a whole number, the movement compared with 3 and 1
            // further down.
            EXPECT_NEAR(SoldierMotionCommand::AsFloat(soldier->motionCommand.second), a, 1e-4f);
        }
    }
}

struct CornerCase {
    float corner;  // degrees the path bends at the leg's end
    float turn;    // the corner turn the command carries
};

// Half the bend, then the limit: 60 gives 30, 140 gives exactly 70, and 170 would give 85 but is
// held to 70. The sign of the bend is kept.
TEST_F(SoldierWalkingTest, TheCornerTurnIsHalfTheBendHeldToSeventyDegrees) {
    for (const CornerCase c : {CornerCase{170.0f, 70.0f}, CornerCase{-170.0f, -70.0f}, CornerCase{60.0f, 30.0f},
                               CornerCase{140.0f, 70.0f}}) {
        SCOPED_TRACE(c.corner);
        const float a = c.corner * kDegree;
        // The first leg runs along +x, so the angle of the second leg is the bend itself.
        soldier->pathPoints = {Point(20.0f, 10.0f), Point(20.0f + 10.0f * std::cos(a), 10.0f + 10.0f * std::sin(a))};
        soldier->StepAlongPath();
        EXPECT_EQ(soldier->motionCommand.type, 0);
        EXPECT_NEAR(SoldierMotionCommand::AsFloat(soldier->motionCommand.first), c.turn * kDegree, 1e-4f);
        EXPECT_FLOAT_EQ(soldier->motionCommand.point.x, 20.0f) << "the leg ends at its first point";
        EXPECT_EQ(soldier->pathPoints.size(), 1u);
    }
    // The middle point differs from the leg's end only in height. Were it kept, the bend would be
    // measured toward a point with no horizontal distance; with it gone the next leg runs to (30,
    // 10), straight on, and the turn is 0.
    soldier->pathPoints = {Point(20.0f, 10.0f), Point(20.0f, 10.0f, 1.0f), Point(30.0f, 10.0f)};
    soldier->StepAlongPath();
    EXPECT_FLOAT_EQ(SoldierMotionCommand::AsFloat(soldier->motionCommand.first), 0.0f);
    EXPECT_EQ(soldier->pathPoints.size(), 1u) << "a next point on the same x, y goes too";
}

TEST_F(SoldierWalkingTest, OnlyTheLastLegCarriesTheArrivalTransitionOfHisMode) {
    Team* team = TeamMovingIn(4);
    team->AddSoldier(soldier);
    // The movement and transition numbers below hold for mode 4 only, so the test stops here if
    // the team did not pass it on.
    ASSERT_EQ(soldier->MoveMode(true), 4);
    // Each step takes one point off the front: the first leg leaves (30, 10) behind, the second
    // leaves nothing and is therefore the last.
    soldier->pathPoints = {Point(20.0f, 10.0f), Point(30.0f, 10.0f)};
    soldier->StepAlongPath();
    EXPECT_FALSE(soldier->motionCommand.flagB) << "an earlier leg arrives nowhere";
    EXPECT_EQ(soldier->motionCommand.second, 3) << "walk";
    // No figure moves him in this test, so he is put at the end of the first leg by hand.
    soldier->position = {20.0f, 10.0f, 0.0f};
    soldier->StepAlongPath();
    EXPECT_TRUE(soldier->motionCommand.flagB);
    EXPECT_EQ(soldier->motionCommand.third, 4) << "transition-walk-idle";
    EXPECT_EQ(soldier->motionCommand.second, 3);

    // Posture overrides the team's mode: the same order now gives movement 1 instead of 3.
    soldier->posture = 2;
    soldier->pathPoints = {Point(30.0f, 10.0f)};
    soldier->StepAlongPath();
    EXPECT_EQ(soldier->motionCommand.second, 1) << "prone he crawls";
    EXPECT_FALSE(soldier->motionCommand.flagB) << "and stops without a transition";
}

TEST_F(SoldierWalkingTest, AComradeInTheWayIsWaitedForThenPassedAfterOneAndAHalfSeconds) {
    // The comrade stands 1.5 m ahead, right on the line to (20, 10).
    WalkingSoldier* comrade = Make({11.5f, 10.0f, 0.0f});
    comrade->SetActionQuietly(16);  // waiting himself: he does not block solidly
    // Under way on his leg to (20, 10), the rest of the path beyond.
    soldier->SetActionQuietly(13);
    // The current leg's end is no longer in the path, only in the motion. Stopping must put it
    // back in front, giving 20 then 30, or he would later cut straight to (30, 10).
    soldier->motion.finalTarget = {20.0f, 10.0f, 0.0f};
    soldier->pathPoints = {Point(30.0f, 10.0f)};
    soldier->lastPlanningTime = 1000;

    ASSERT_TRUE(soldier->CheckWayBlocked());
    EXPECT_EQ(soldier->state, 16) << "he stops to wait";
    ASSERT_EQ(soldier->pathPoints.size(), 2u);
    EXPECT_FLOAT_EQ(soldier->pathPoints[0].point.x, 20.0f) << "his leg's end leads his path again";

    Advance(450);
    soldier->Tick(50);
    EXPECT_EQ(soldier->state, 17) << "still in his way";
    // The wait is measured from this time, so a tick that entered action 17 afresh would reset it
    // and he would never push on.
    const std::uint32_t waitFrom = soldier->stateTime;
    // Ticks at 500, 1000 and 1500 ms into the wait; at exactly 1500 he still waits, and the 100 ms
    // after the loop take him past the limit.
    for (std::uint32_t t = 500; t <= 1500; t += 500) {
        Advance(500);
        soldier->Tick(50);
        EXPECT_EQ(soldier->state, 17);
        EXPECT_EQ(soldier->stateTime, waitFrom) << "the wait is not restarted";
    }
    Advance(100);
    // Cleared so that the front entry is the first action this tick enters. One tick may pass
    // through several, so his final state would not show it.
    soldier->actions.clear();
    soldier->Tick(50);
    ASSERT_FALSE(soldier->actions.empty());
    EXPECT_EQ(soldier->actions.front(), 13) << "after 1.5 s he pushes on";
    EXPECT_EQ(soldier->lastPlanningTime, environment.GameTime());
}

TEST_F(SoldierWalkingTest, AWayBlockedSolidlyTrimsThePathAndPlansAroundIt) {
    WalkingSoldier* comrade = Make({11.5f, 10.0f, 0.0f});
    // The comrade stands where he did in the waiting test; only his action differs, and that
    // decides between waiting and planning a way round.
    ASSERT_TRUE(comrade->actionBlocks) << "an idle soldier blocks";
    soldier->SetActionQuietly(13);
    // The points lie 4, 8 and 20 m away. The furthest within 10 m is the one at 18, so it stays as
    // the new front and only 14 goes.
    soldier->pathPoints = {Point(14.0f, 10.0f), Point(18.0f, 10.0f), Point(30.0f, 10.0f)};
    ASSERT_TRUE(soldier->CheckWayBlocked());
    EXPECT_EQ(soldier->state, 7) << "a spot route not avoiding others";
    ASSERT_EQ(soldier->pathPoints.size(), 2u) << "the points within 10 m before the last one go";
    EXPECT_FLOAT_EQ(soldier->pathPoints[0].point.x, 18.0f);
}

struct TrimCase {
    bool inside;
    std::size_t left;  // points left of 14, 16, 25, 40 (x, from 10)
};

// Outdoors the reach is 10 m: of points 4, 6, 15 and 30 m away the one at 16 becomes the front,
// leaving three.
TEST_F(SoldierWalkingTest, TrimmingKeepsThePathFromTheFurthestPointWithinReach) {
    Building house(0);
    for (const TrimCase c : {TrimCase{false, 3}, TrimCase{true, 4}}) {
        SCOPED_TRACE(c.inside);
        soldier->pathPoints = {Point(14.0f, 10.0f), Point(16.0f, 10.0f), Point(25.0f, 10.0f), Point(40.0f, 10.0f)};
        soldier->inside = c.inside;
        // The point at 16 is 6 m away, so the outdoor reach would leave three here too; four left
        // proves the shorter one.
        if (c.inside) {
            // Within 3 m in a building: only the first point lies so near.
            soldier->pathPoints = {Point(12.0f, 10.0f), Point(16.0f, 10.0f), Point(25.0f, 10.0f),
                                   Point(40.0f, 10.0f)};
            for (MapPoint& p : soldier->pathPoints) p.building = &house;
        }
        soldier->TrimPathAhead();
        ASSERT_EQ(soldier->pathPoints.size(), c.left);
    }
    soldier->inside = false;
    soldier->pathPoints.clear();
    // With an empty path the end of the current leg is the only goal known, and it becomes the
    // path's single point.
    soldier->motion.finalTarget = {12.0f, 10.0f, 0.0f};
    soldier->TrimPathAhead();
    ASSERT_EQ(soldier->pathPoints.size(), 1u) << "without a path he halts where his leg ends";
    EXPECT_FLOAT_EQ(soldier->pathPoints[0].point.x, 12.0f);
}

// Counts draws by comparing generator states, since one draw too many or too few would change
// every random result after it.
TEST_F(SoldierWalkingTest, TheWalkingStepDrawsTheSecondChanceOnlyAfterTheFirst) {
    soldier->SetActionQuietly(13);
    soldier->pathPoints = {Point(30.0f, 10.0f)};
    environment.RestartFrameClock(50);
    // 2 draws when the first chance comes up (below 0.01), else 1.
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first);
        // Looks for a seed whose first draw falls on the wanted side of 0.01; about one in a
        // hundred does so below it.
        std::uint32_t seed = 1;
        for (;; ++seed) {
            SeedRandom(seed);
            if ((RandomUniform() < 0.01f) == first) break;
        }
        // The search used up a draw, so the seed is set again before the step.
        SeedRandom(seed);
        soldier->lastPlanningTime = environment.GameTime();
        soldier->WalkStep();
        const std::uint32_t after = RandomState();
        // Replays the expected number of draws from the same seed; equal states mean the step drew
        // just as often.
        SeedRandom(seed);
        RandomUniform();
        if (first) RandomUniform();
        EXPECT_EQ(RandomState(), after);
        // The step may have changed his action or path, so both are put back for the next case.
        soldier->SetActionQuietly(13);
        soldier->pathPoints = {Point(30.0f, 10.0f)};
    }
}

TEST_F(SoldierWalkingTest, HisPaceFollowsHisModeHisWoundAndTheGround) {
    BattleMap map(4, 4, nullptr);
    PrepareFlatMap(map);
    // Clear ground: a type whose cells cost no more than 10 on foot.
    std::int32_t clear = -1;
    // Tries each type on a copy of a cell, leaving the map untouched, and keeps the first that is
    // cheap enough.
    for (std::int32_t t = 0; t < kTerrainTypeCount && clear < 0; ++t) {
        MapCell probe = *map.CellAt(0, 0);
        probe.terrain = static_cast<std::uint8_t>(t);
        if (TileMoveCost(probe, 0) <= 10) clear = t;
    }
    ASSERT_GE(clear, 0);
    // Every cell gets the clear type, so the ground contributes a factor of 1 and only wound and
    // mode can change the pace.
    for (std::int32_t y = 0; y < map.cellGrid.height; ++y) {
        for (std::int32_t x = 0; x < map.cellGrid.width; ++x) map.CellAt(x, y)->terrain = static_cast<std::uint8_t>(clear);
    }
    const Vector3 ahead{20.0f, 10.0f, 0.0f};
    EXPECT_FLOAT_EQ(soldier->MoveSpeedFactor(ahead), 1.0f) << "on his own (mode 6) the ground's factor";
    soldier->woundLevel = 1;
    EXPECT_FLOAT_EQ(soldier->MoveSpeedFactor(ahead), 0.5f) << "wounded";
    soldier->woundLevel = 0;

    Team* walking = TeamMovingIn(4);
    walking->AddSoldier(soldier);
    EXPECT_FLOAT_EQ(soldier->MoveSpeedFactor(ahead), 1.0f);
    // Wound level 2 gives the same half pace as level 1 did on his own: the factor does not shrink
    // with each level.
    soldier->woundLevel = 2;
    EXPECT_FLOAT_EQ(soldier->MoveSpeedFactor(ahead), 0.5f) << "a wounded soldier in the walking row";
    soldier->woundLevel = 0;

    // Off the map both cells are missing.
    soldier->position = {-50.0f, -50.0f, 0.0f};
    // Missing cells slow him to 0.1 / 0.4, a quarter of the pace, instead of failing; the cap of 1
    // does not bite here.
    EXPECT_NEAR(soldier->MoveSpeedFactor({-40.0f, -50.0f, 0.0f}), std::min(1.0f, 0.1f / 0.4f), 1e-6f);
}

TEST_F(SoldierWalkingTest, FootstepsFollowTheGroundAndTheHeightClassHisPosture) {
    // Must run before the map below exists. The results equal class 1: 135 + 1 and 138 + 1.
    EXPECT_EQ(soldier->FootstepSound(false), 136) << "off the map: solid ground";
    EXPECT_EQ(soldier->FootstepSound(true), 139);
    BattleMap map(4, 4, nullptr);
    PrepareFlatMap(map);
    for (const std::int32_t type : {0, 1, 26, 30}) {
        SCOPED_TRACE(type);
        // This is the cell under him at (10, 10), so its type decides the sound.
        map.CellAt(10, 10)->terrain = static_cast<std::uint8_t>(type);
        const std::int32_t c = TerrainFootstepClass(type);
        EXPECT_EQ(soldier->FootstepSound(false), 135 + c);
        EXPECT_EQ(soldier->FootstepSound(true), 138 + c);
    }
    EXPECT_EQ(TerrainFootstepClass(30), 2) << "pavement";
    EXPECT_EQ(TerrainFootstepClass(28), 0) << "tall grass";
    EXPECT_TRUE(TerrainNeedsJump(9)) << "ditch ground";
    EXPECT_FALSE(TerrainNeedsJump(26));
    EXPECT_FALSE(TerrainNeedsJump(3)) << "water is not jumped: nobody crosses it on foot";
    for (const std::int32_t p : {0, 1, 2}) {
        soldier->posture = p;
        // The height class runs against the posture: 0 gives 2, 1 gives 1, and prone, 2, gives 0.
        EXPECT_EQ(soldier->HeightClass(), 2 - p);
    }
}

}  // namespace
