// A rifle team of the program's own kinds on the data maker's first map
// carries out what the player gives it: a waypoint across the meadow is
// planned in the scheduler's slices (an injected clock makes them run out),
// its men walk to the route's end and the team is ready again; then a
// waypoint to a carrier near by boards it, and all the while the team spots
// an enemy in the open on its own timers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/OrderKinds.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/MapLocation.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "soldier/SoldierKinds.h"
#include "support/BattleObjects.h"
#include "support/FirstMapBattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::uint32_t kStepMs = 50;
constexpr float kRowY = 1300.5f;
constexpr std::int32_t kRifleTeam = 18;

class TeamWaypointsBattleTest : public FirstMapBattleTest {
protected:
    void TearDown() override {
        rig->clock.msPerCounterRead = 0;
        FirstMapBattleTest::TearDown();
    }
    // The first cell west to east along the row that must be jumped, or -1.
    std::int32_t FirstDitchColumn() const {
        const std::int32_t y = CellOf(kRowY);
        for (std::int32_t x = 100; x < 900; ++x) {
            const MapCell* cell = map->CellAt(x, y);
            if (cell != nullptr && TerrainNeedsJump(cell->terrain)) return x;
        }
        return -1;
    }
    // One step of the battle and the scheduler's slice after it.
    void Step() {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
        const bool teamFront =
            !battle->jobScheduler.Jobs().empty() && battle->jobScheduler.Jobs().front() == &team->routeJob;
        battle->jobScheduler.Run(10);
        if (teamFront && battle->jobScheduler.FrontJobPartial()) ++teamPartialSlices;
        statuses.insert(team->state);
    }

    Team* team = nullptr;
    std::int32_t teamPartialSlices = 0;
    std::set<std::int32_t> statuses;
};

TEST_F(TeamWaypointsBattleTest, ATeamWalksItsWaypointBoardsACarrierAndSpotsOnItsOwnTimers) {
    ASSERT_NE(map, nullptr);
    const std::int32_t ditch = FirstDitchColumn();
    ASSERT_GE(ditch, 0);
    const float startX = static_cast<float>(ditch) - 90.0f;

    UnitSpawnParams params;
    params.soldiers.identity.side = 0;
    team = new Team(kRifleTeam, 1, 1.0f, params);
    ASSERT_EQ(team->members.size(), 4u);
    for (std::size_t i = 0; i < team->members.size(); ++i) {
        Soldier* s = team->members[i];
        s->position = Ground(startX + 2.0f * static_cast<float>(i), kRowY);
        s->UpdateBounds();
        s->SetActionQuietly(kIdleAction);
    }
    Soldier* enemy = AddActiveSoldier(1, Ground(startX - 30.0f, kRowY + 10.0f));
    enemy->SetActionQuietly(kIdleAction);

    const Vector3 goal = Ground(startX + 40.0f, kRowY);
    const MapLocation* target = map->LocationAt(goal);
    ASSERT_NE(target, nullptr);
    Vector3 goalPoint;
    target->GroundPoint(goalPoint, nullptr);
    Waypoint waypoint;
    waypoint.kind = FindOrderKind(5, false);
    waypoint.userSet = true;
    waypoint.SetLocationDestination(static_cast<std::int32_t>(target->index));
    team->AppendWaypoint(waypoint);

    // Every reading of the clock takes a millisecond: the slices run out.
    rig->clock.msPerCounterRead = 1;
    bool left = false;
    for (std::uint32_t t = 0; t < 180000 && !(left && team->state == Team::kReadyStatus); t += kStepMs) {
        Step();
        left = left || team->state == Team::kMoving;
    }
    EXPECT_TRUE(statuses.count(Team::kPlanningRoute)) << "it planned its route";
    EXPECT_GT(teamPartialSlices, 0) << "over several slices";
    EXPECT_TRUE(statuses.count(Team::kMoving)) << "and moved";
    EXPECT_EQ(team->state, Team::kReadyStatus);
    EXPECT_EQ(team->WaypointCount(), 0) << "the waypoint was reached";
    for (const Soldier* s : team->members) {
        EXPECT_LT(std::hypot(s->position.x - goalPoint.x, s->position.y - goalPoint.y), 6.0f)
            << "every man walked to the waypoint";
        EXPECT_GT(s->position.x, startX + 20.0f);
    }
    // He is in sight now or remembered from an earlier pass, by when the
    // walk ended (the men's thoughts draw from the generator too).
    EXPECT_TRUE(team->sighted.contains(enemy) || team->knownContacts.contains(enemy))
        << "its own contact timers spotted him";

    Vehicle* carrier = AddTypedVehicle(0, 2, Ground(goalPoint.x + 8.0f, goalPoint.y + 6.0f));
    ASSERT_TRUE(carrier->CanBoardNow());
    Waypoint board;
    board.kind = FindOrderKind(6, true);
    board.userSet = true;
    board.SetVehicleDestination(carrier, carrier->Id());
    team->AppendWaypoint(board);
    for (int i = 0; i < 1200 && team->state != Team::kHalted; ++i) Step();
    EXPECT_EQ(team->state, Team::kHalted) << "boarded and seated alone: halted aboard";
    for (const Soldier* s : team->members) EXPECT_EQ(s->vehicle, carrier);
    EXPECT_EQ(team->GetVehicleOf(nullptr), carrier);
    // Nobody is bound for it any more: loading is over, and the team, the
    // last aboard, commands it.
    EXPECT_EQ(carrier->loadState, 0);
    EXPECT_EQ(carrier->commandingUnit, team);
}

}  // namespace
