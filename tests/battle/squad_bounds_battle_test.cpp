// A rifle squad of the program's own types on the data maker's first map
// bounds to a waypoint the player gave it: every team measures its way, the
// teams then move one at a time, each toward the other, until the last one
// left makes the final move, and the squad is ready at the waypoint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/MapLocation.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/FirstMap.h"
#include "support/MadeDataTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"

namespace {

// Drives a full battle in fixed 50 ms steps and judges the bounding order from outside, by the
// states it samples after each step. The fixture builds battle and map afresh for each test and
// holds plain pointers to them; Step moves time, simulation and queued jobs on together. The test
// sets the men down by hand, queues one waypoint, then records squad statuses and the team
// starting each bound until the squad is ready again.
constexpr std::uint32_t kStepMs = 50;
constexpr float kRowY = 1300.5f;
constexpr std::int32_t kRifleSquad = 1;
constexpr std::int32_t kBoundKind = 10;

class SquadBoundsBattleTest : public MadeDataTest {
protected:
    // The registries and unit sequence are shared by the whole process, so they are reset before
    // the battle is built. The fixed seed makes the random draws repeat from run to run.
    void SetUp() override {
        MadeDataTest::SetUp();
        InstallMapObjectMaker();
        BattleMap::PrepareStaticTables();
        ClearIdRegistries();
        ResetUnitSequence();
        battle = new Battle(FindPhaseRow(true, 2, 0));
        SeedRandom(4242);
        battle->SetWorldMode(2);
        map = BuildFirstBattleMap(*battle);
        gEnvironment->SetGameTime(60000);
    }
    // The registries are cleared only after the battle is deleted, and both globals are nulled so
    // that later code finds no dangling pointer.
    void TearDown() override {
        delete gBattle;
        gBattle = nullptr;
        gBattleMap = nullptr;
        ClearEventLog();
        ClearIdRegistries();
        ResetRandom();
    }
    Vector3 Ground(float x, float y) const { return {x, y, map->HeightAt(x, y)}; }
    // The clock moves before the simulation, so the step sees the new time. Jobs run last, so the
    // units see their results in the next step.
    void Step() {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
        battle->jobScheduler.Run(10);
    }

    Battle* battle = nullptr;
    BattleMap* map = nullptr;
};

TEST_F(SquadBoundsBattleTest, ASquadBoundsTeamByTeamToItsWaypoint) {
    ASSERT_NE(map, nullptr);
    UnitSpawnParams params;
    params.soldiers.identity.side = 0;
    auto* squad = new Squad(kRifleSquad, 1, 1.0f, params);
    ASSERT_EQ(squad->teams.size(), 2u);
    const float startX = 300.0f;
    for (std::size_t t = 0; t < squad->teams.size(); ++t) {
        Team* team = squad->teams[t];
        for (std::size_t i = 0; i < team->members.size(); ++i) {
            Soldier* s = team->members[i];
            // Man 1 of team 1, for example, stands at x 302, y 1306.5. The position is written
            // directly, so the bounds are refreshed by hand.
            s->position = Ground(startX + 2.0f * static_cast<float>(i), kRowY + 6.0f * static_cast<float>(t));
            s->UpdateBounds();
            s->SetActionQuietly(kIdleAction);
        }
    }
    const MapLocation* target = map->LocationAt(Ground(startX + 120.0f, kRowY));
    ASSERT_NE(target, nullptr);
    Vector3 goal;
    target->GroundPoint(goal, nullptr);
    Waypoint waypoint;
    waypoint.kind = kBoundKind;
    waypoint.userSet = true;
    waypoint.SetLocationDestination(static_cast<std::int32_t>(target->index));
    squad->AppendWaypoint(waypoint);

    std::set<std::int32_t> statuses;
    // The team that started each bound (a new bound order), in turn.
    std::vector<const Team*> bounds;
    // Each team's state after the previous step. A bound is counted only on entry to
    // kPlanningBound, so a team planning over several steps adds one entry.
    std::vector<std::int32_t> was(squad->teams.size(), 0);
    bool under = false;
    // Being ready ends the loop only once kMoving has been seen, since a squad that has not yet
    // set off could also be ready. The cap is 400000 / 50 = 8000 steps.
    for (std::uint32_t t = 0; t < 400000 && !(under && squad->state == Squad::kReady); t += kStepMs) {
        Step();
        for (std::size_t i = 0; i < squad->teams.size(); ++i) {
            const Team* team = squad->teams[i];
            if (team->state == Team::kPlanningBound && was[i] != Team::kPlanningBound) bounds.push_back(team);
            was[i] = team->state;
        }
        statuses.insert(squad->state);
        under = under || squad->state == Squad::kMoving;
    }
    EXPECT_TRUE(statuses.count(Squad::kMeasuringRoutes)) << "the teams measured their ways";
    EXPECT_TRUE(statuses.count(Squad::kBounding));
    EXPECT_TRUE(statuses.count(Squad::kMoving)) << "and the last made the final move";
    EXPECT_EQ(squad->state, Squad::kReady);
    EXPECT_EQ(squad->WaypointCount(), 0);
    // With fewer than two bounds the loop below would compare nothing and pass. With two teams,
    // unequal neighbours mean strict alternation.
    ASSERT_GE(bounds.size(), 2u);
    for (std::size_t i = 1; i < bounds.size(); ++i) {
        EXPECT_NE(bounds[i], bounds[i - 1]) << "the teams take turns";
    }
    for (const Team* team : squad->teams) {
        for (const Soldier* s : team->members) {
            EXPECT_LT(std::hypot(s->position.x - goal.x, s->position.y - goal.y), 15.0f)
                << "every man reached the waypoint";
        }
    }
}

}  // namespace
