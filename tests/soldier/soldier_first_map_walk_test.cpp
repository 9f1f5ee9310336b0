// A rifleman of the program's own kinds walks a team move on the data
// maker's first map, across the ditch in the meadow east of the stream: he
// plans the move in the scheduler's slices (an injected clock makes them run
// out), turns toward his path, jumps the ditch, walks at his
// movement mode's pace, waits for a comrade standing in his way, tires and
// arrives at the route's end. Walked twice from one seed, the event logs
// are the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/OrderKinds.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/MapLocation.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierKinds.h"
#include "support/FirstMap.h"
#include "support/MadeDataTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "unit/MovementModes.h"
#include "unit/Team.h"
#include "unit/Unit.h"

namespace {

// Builds a battle on the first map, drives one soldier through it in fixed steps and condenses
// what he did into a Walk record that the tests judge afterwards. Each step advances the clocks,
// ticks the soldier, runs the job scheduler and then compares his action before and after, so
// events are counted on the change of action. WalkAcross resets ids, log, random seed and game
// time itself, because the log comparison needs two runs with equal starting states. It leaves its
// battle in the global pointer, which must be deleted before the next walk or at tear-down.
constexpr std::uint32_t kStepMs = 50;
constexpr std::uint32_t kSeed = 3117;
// Where he crosses the ditch.
constexpr float kCrossingY = 1300.5f;

// What the walk showed.
struct Walk {
    // Every action he was in at the end of a step. A set keeps neither order nor repeats, so the
    // tests can ask only whether an action occurred.
    std::set<std::int32_t> actions;
    // Steps that ended with the scheduler's front job still unfinished.
    std::int32_t partialSlices = 0;
    std::int32_t jumps = 0;
    std::int32_t waits = 0;
    bool pushedOnAfterWait = false;
    std::uint32_t waitStarted = 0;
    std::uint32_t waitEnded = 0;
    std::int32_t mostExertion = 0;
    // Both paces are sampled in the step in which the comrade is placed; -1 means that this never
    // happened, and the test for a positive pace then fails.
    float pace = -1.0f;
    float paceAsked = -1.0f;
    bool arrived = false;
    Vector3 end;
    Vector3 goal;
    std::vector<std::uint8_t> log;
};

// Prepares the map object maker and static tables once per test, and afterwards takes down the
// battle, the global pointers, the log, the ids and the generator, so that nothing carries over
// into another test.
class SoldierFirstMapWalkTest : public MadeDataTest {
protected:
    void SetUp() override {
        MadeDataTest::SetUp();
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
    }
    void TearDown() override {
        delete gBattle;
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearEventLog();
        ClearIdRegistries();
        ResetRandom();
    }

    // The first row with role 1, searched from row 1; 0 is returned when there is none.
    static std::int32_t RiflemanKind() {
        for (std::int32_t row = 1; row < kSoldierKindCount; ++row) {
            if (kSoldierKinds[row].role == 1) return row;
        }
        return 0;
    }

    // The first cell west to east along the crossing's row that must be
    // jumped, or -1.
    static std::int32_t FirstDitchColumn(const BattleMap& map) {
        const std::int32_t y = CellOf(kCrossingY);
        for (std::int32_t x = 100; x < 900; ++x) {
            const MapCell* cell = map.CellAt(x, y);
            if (cell != nullptr && TerrainNeedsJump(cell->terrain)) return x;
        }
        return -1;
    }

    // Returns a value, so it cannot use the ASSERT macros, which need a void function. Each failed
    // precondition is an EXPECT followed by an early return of the partly filled record, whose
    // arrived flag is still false.
    Walk WalkAcross() {
        Walk walk;
        // Ids and unit numbers must begin at the same values in both walks, or the logs could
        // differ although the walks were the same.
        ClearIdRegistries();
        ClearEventLog();
        ResetUnitSequence();
        auto* battle = new Battle(FindPhaseRow(true, 2, 0));
        // After the battle, which seeds the generator from the clock.
        SeedRandom(kSeed);
        battle->SetWorldMode(2);
        BattleMap* map = BuildFirstBattleMap(*battle);
        EXPECT_NE(map, nullptr);
        if (map == nullptr) return walk;
        gEnvironment->SetGameTime(60000);
        const std::int32_t ditch = FirstDitchColumn(*map);
        EXPECT_GE(ditch, 0) << "the ditch crosses the row";
        if (ditch < 0) return walk;

        auto* team = new Team;
        team->identity.side = 0;
        team->SetActive(true);
        Waypoint waypoint;
        waypoint.kind = FindOrderKind(5, false);
        waypoint.userSet = true;
        team->AppendWaypoint(waypoint);

        SoldierSpawnParams params;
        params.supply = 2;
        params.fitness = 1;
        Soldier* walker = Soldier::Create(RiflemanKind(), 1, params, nullptr);
        Soldier* comrade = Soldier::Create(RiflemanKind(), 2, params, nullptr);
        EXPECT_NE(walker, nullptr);
        EXPECT_NE(comrade, nullptr);
        if (walker == nullptr || comrade == nullptr) return walk;
        EXPECT_NE(walker->animationSet, nullptr);
        // One map column is one metre here. With the ditch at column 400 he starts at x 376 and is
        // sent to 470, so the ditch lies between him and his goal.
        const float startX = static_cast<float>(ditch) - 24.0f;
        for (Soldier* s : {walker, comrade}) {
            s->position = {startX, kCrossingY, map->HeightAt(startX, kCrossingY)};
            s->UpdateBounds();
            s->SetActive(true);
            s->JoinTeam(team, true);
            s->SetActionQuietly(kIdleAction);
        }
        comrade->position.y -= 30.0f;  // out of the way until he steps into it
        comrade->UpdateBounds();
        // He looks back west, away from where he is sent.
        walker->SetHeading(3.1415927f);

        const Vector3 goal{static_cast<float>(ditch) + 70.0f, kCrossingY, 0.0f};
        const MapLocation* target = map->LocationAt(goal);
        EXPECT_NE(target, nullptr);
        if (target == nullptr) return walk;
        team->route = {static_cast<std::int32_t>(target->index)};
        // The route holds locations, not points, so arrival is measured against the location's own
        // ground point and not against the goal chosen above.
        target->GroundPoint(walk.goal, nullptr);

        walker->currentOrder.kind = 21;
        walker->currentOrder.issuer = team->Id();
        walker->OnOrderStarted();

        // Every reading of the clock takes a millisecond: the slices run out.
        rig->clock.msPerCounterRead = 1;
        bool comradePlaced = false;
        // Set once he has walked. Without it the idle soldier of the first steps, who has no path
        // yet, might be taken for one who has arrived.
        bool walked = false;
        // At most 4800 steps, four minutes of game time. A walker who gets stuck leaves the loop
        // with arrived still false.
        for (std::uint32_t t = 0; t < 240000; t += kStepMs) {
            // Both clocks move before the tick, so that he and the searches run later in the step
            // see the same time.
            gEnvironment->RestartFrameClock(kStepMs);
            gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
            const std::int32_t before = walker->state;
            walker->Tick(kStepMs);
            battle->jobScheduler.Run(10);
            if (battle->jobScheduler.FrontJobPartial()) ++walk.partialSlices;
            const std::int32_t now = walker->state;
            walk.actions.insert(now);
            // Counts entries into action 14, not steps spent in it: 13, 14, 14, 13 is one jump.
            if (now == 14 && before != 14) ++walk.jumps;
            if (now == 13) walked = true;
            walk.mostExertion = std::max(walk.mostExertion, walker->exertion);
            // Once he walks on open ground, his comrade steps 5 m ahead of
            // him onto his way and waits there.
            if (!comradePlaced && now == 13 && walker->motion.mode == FigureMotion::kMoveTo &&
                walker->position.x < static_cast<float>(ditch) - 12.0f) {
                comradePlaced = true;
                const Vector3 ahead = walker->motion.finalTarget - walker->position;
                const float d = std::sqrt(ahead.x * ahead.x + ahead.y * ahead.y);
                // Five metres ahead, or 80 % of the way if the target is near: at 50 m the comrade
                // stands 5 m off, at 4 m he stands 3.2 m off and still short of the target. The
                // height is then replaced by the ground's.
                comrade->position = walker->position + ahead * (std::min(5.0f, d * 0.8f) / d);
                comrade->position.z = map->HeightAt(comrade->position.x, comrade->position.y);
                comrade->UpdateBounds();
                comrade->SetActionQuietly(16);
                // Asked for in the same step as the figure's speed is read, since his pace may
                // change as he tires.
                walk.paceAsked = walker->MoveSpeedFactor(walker->motion.finalTarget);
                walk.pace = walker->motion.requestedSpeed;
            }
            if ((now == 16 || now == 17) && before == 13) {
                ++walk.waits;
                walk.waitStarted = gEnvironment->GameTime();
            }
            // Only the first return from waiting to walking is timed.
            if (now == 13 && (before == 16 || before == 17) && walk.waits > 0 && !walk.pushedOnAfterWait) {
                walk.pushedOnAfterWait = true;
                walk.waitEnded = gEnvironment->GameTime();
            }
            // Standing still is not enough, since he also stops to wait or to plan. He must have
            // walked, have no path points left, have an idle figure and be in one of the two
            // resting actions.
            if (walked && !walker->moving && walker->pathPoints.empty() && walker->routeSearchState == 2 &&
                walker->state != 6 && walker->state != 7 && walker->motion.mode == FigureMotion::kIdle &&
                (now == kIdleAction || now == 39)) {
                walk.arrived = true;
                break;
            }
        }
        // The clock stands still again, so that the next walk is set up under the same conditions
        // as this one.
        rig->clock.msPerCounterRead = 0;
        walk.end = walker->position;
        MemoryStream log;
        WriteEventLog(log);
        walk.log.assign(log.Data(), log.Data() + log.Size());
        return walk;
    }
};

TEST_F(SoldierFirstMapWalkTest, ATeamMoveIsPlannedTurnedJumpedWaitedTiredAndArrived) {
    const Walk walk = WalkAcross();
    EXPECT_TRUE(walk.actions.count(8)) << "a location route to his route's location";
    EXPECT_TRUE(walk.actions.count(5)) << "the detailed path";
    EXPECT_GT(walk.partialSlices, 0) << "the searches ran out of their slices and went on";
    EXPECT_TRUE(walk.actions.count(9)) << "he turned toward his path first";
    EXPECT_GE(walk.jumps, 1) << "he jumped the ditch";
    EXPECT_GT(walk.pace, 0.0f);
    EXPECT_LE(walk.paceAsked, 0.6f) << "the fast move's pace of a soldier: at most 0.6";
    // The figure's speed has a floor of 0.1: a pace of 0.05 would be walked at 0.1, while 0.6
    // stays 0.6.
    EXPECT_FLOAT_EQ(walk.pace, std::max(walk.paceAsked, 0.1f)) << "the figure walks at his pace";
    EXPECT_GE(walk.waits, 1) << "he waited for his comrade";
    EXPECT_TRUE(walk.pushedOnAfterWait);
    EXPECT_GE(walk.waitEnded - walk.waitStarted, 1500u) << "and pushed on after 1.5 s";
    EXPECT_LE(walk.waitEnded - walk.waitStarted, 2500u);
    EXPECT_GT(walk.mostExertion, 0) << "he tired";
    EXPECT_TRUE(walk.arrived);
    EXPECT_LT(std::hypot(walk.end.x - walk.goal.x, walk.end.y - walk.goal.y), 2.0f) << "at the route's end";
}

TEST_F(SoldierFirstMapWalkTest, TheSameWalkFromOneSeedLogsTheSameBytes) {
    const Walk first = WalkAcross();
    // WalkAcross allocates a new battle each time, so the first is deleted here; the ids and the
    // log it clears itself.
    delete gBattle;
    gBattle = nullptr;
    gBattleMap = nullptr;
    const Walk second = WalkAcross();
    // Two empty logs would be equal and prove nothing.
    ASSERT_FALSE(first.log.empty());
    EXPECT_EQ(first.log.size(), second.log.size());
    // Ends at the first differing byte, or at the shorter log's length when one log is the
    // beginning of the other.
    std::size_t at = 0;
    while (at < first.log.size() && at < second.log.size() && first.log[at] == second.log[at]) ++at;
    EXPECT_TRUE(first.log == second.log) << "the logs differ from byte " << at;
}

}  // namespace
