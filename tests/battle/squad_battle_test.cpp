// A rifle squad of the program's own types on the data maker's first map,
// driven by its status machine in the battle's steps: it bounds to a
// waypoint the player gave it (every team measures its way, the teams then
// move one at a time, each toward the other, until the last one left makes
// the final move, and the squad is ready at the waypoint); it boards a
// carrier, its men walking to their hatches, halts aboard, and climbs out
// onto free ground when the carrier unloads; and it blows a wall in its way
// with a charge and walks on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/OrderKinds.h"
#include "battle/Waypoint.h"
#include "map/BattleMap.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/BattleObjects.h"
#include "support/FirstMapBattleTest.h"
#include "support/PhaseRows.h"
#include "turns/EventLog.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr std::uint32_t kStepMs = 50;
constexpr float kRowY = 1300.5f;
constexpr std::int32_t kRifleSquad = 1;
constexpr std::int32_t kBoundKind = 10;
constexpr std::int32_t kPlainMoveKind = 1;
constexpr std::int32_t kPlaceChargeKind = 12;
constexpr std::int32_t kStoneWallGround = 11;

class SquadBattleTest : public FirstMapBattleTest {
protected:
    // A rifle squad of side 0 standing idle from x along the row, a team
    // to each line 6 m apart.
    Squad* PlaceSquad(float startX) {
        UnitSpawnParams params;
        params.soldiers.identity.side = 0;
        auto* squad = new Squad(kRifleSquad, 1, 1.0f, params);
        for (std::size_t t = 0; t < squad->teams.size(); ++t) {
            Team* team = squad->teams[t];
            for (std::size_t i = 0; i < team->members.size(); ++i) {
                Soldier* s = team->members[i];
                s->position = Ground(startX + 2.0f * static_cast<float>(i), kRowY + 6.0f * static_cast<float>(t));
                s->UpdateBounds();
                s->SetActionQuietly(kIdleAction);
            }
        }
        return squad;
    }
    static std::vector<Soldier*> Men(Squad& squad) {
        std::vector<Soldier*> men;
        squad.GetSoldiers(men, true);
        return men;
    }
    void Step() {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
        battle->jobScheduler.Run(10);
    }
};

TEST_F(SquadBattleTest, ASquadBoundsTeamByTeamToItsWaypoint) {
    ASSERT_NE(map, nullptr);
    const float startX = 300.0f;
    Squad* squad = PlaceSquad(startX);
    ASSERT_EQ(squad->teams.size(), 2u);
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
    std::vector<std::int32_t> was(squad->teams.size(), 0);
    bool under = false;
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

// Two minutes for the squad to walk over and board: each man takes up the
// orders his team gives him on his next thought.
constexpr int kBoardingSteps = 2400;

TEST_F(SquadBattleTest, ASquadBoardsACarrierTeamByTeamAndHaltsAboard) {
    ASSERT_NE(map, nullptr);
    const float startX = 300.0f;
    Squad* squad = PlaceSquad(startX);
    const std::vector<Soldier*> men = Men(*squad);
    Vehicle* carrier = AddTypedVehicle(0, 2, Ground(startX + 12.0f, kRowY + 14.0f));
    ASSERT_TRUE(carrier->CanBoardNow());
    std::int32_t free = 0;
    for (const VehiclePosition& seat : carrier->positions) free += seat.occupant == nullptr ? 1 : 0;
    ASSERT_GE(free, static_cast<std::int32_t>(men.size())) << "room for the whole squad";

    Waypoint board;
    board.kind = FindOrderKind(6, true);
    board.userSet = true;
    board.SetVehicleDestination(carrier, carrier->Id());
    squad->AppendWaypoint(board);
    std::set<std::int32_t> statuses;
    for (int i = 0; i < kBoardingSteps && squad->state != Squad::kHalted; ++i) {
        Step();
        statuses.insert(squad->state);
    }
    EXPECT_TRUE(statuses.count(Squad::kBoarding)) << "it boarded through its boarding status";
    EXPECT_EQ(squad->state, Squad::kHalted) << "and halted aboard";
    for (const Soldier* s : men) EXPECT_EQ(s->vehicle, carrier);
    EXPECT_EQ(squad->GetVehicleOf(nullptr), carrier);
    for (const Team* team : squad->teams) EXPECT_EQ(team->state, Team::kHalted) << "each team halted with it";
    EXPECT_EQ(squad->WaypointCount(), 0);
}

TEST_F(SquadBattleTest, ASquadAboardACarrierClimbsOutOntoFreeGroundWhenItUnloads) {
    ASSERT_NE(map, nullptr);
    const float startX = 300.0f;
    Squad* squad = PlaceSquad(startX);
    const std::vector<Soldier*> men = Men(*squad);
    Vehicle* carrier = AddTypedVehicle(0, 2, Ground(startX + 12.0f, kRowY + 14.0f));
    Waypoint board;
    board.kind = FindOrderKind(6, true);
    board.userSet = true;
    board.SetVehicleDestination(carrier, carrier->Id());
    squad->AppendWaypoint(board);
    for (int i = 0; i < kBoardingSteps && squad->state != Squad::kHalted; ++i) Step();
    ASSERT_EQ(squad->state, Squad::kHalted);
    // Seated a while: each man's position shows its seated pose.
    for (int i = 0; i < 20; ++i) Step();
    for (const Soldier* s : men) {
        ASSERT_EQ(s->vehicle, carrier);
        EXPECT_TRUE(IsSoldierAction(s->state) && s->state >= 51 && s->state <= 88) << s->state;
        const VehiclePosition* seat = carrier->FindPositionOf(s);
        ASSERT_NE(seat, nullptr);
        EXPECT_EQ(seat->state, -128) << "seated";
    }

    // Loading over, the squad commands the carrier; it unloads everyone.
    carrier->Unload(true, nullptr);
    bool climbedOut = false;
    bool unloaded = false;
    bool allOff = false;
    for (int i = 0; i < 2400 && !allOff; ++i) {
        Step();
        allOff = true;
        for (const Soldier* s : men) {
            climbedOut = climbedOut || s->state == 81;
            unloaded = unloaded || carrier->loadState == 3;
            allOff = allOff && s->vehicle == nullptr && !s->IsMoving();
        }
    }
    EXPECT_TRUE(unloaded) << "the carrier let its riders climb out";
    EXPECT_TRUE(climbedOut) << "they left by the hatch, outside it first";
    ASSERT_TRUE(allOff) << "every man is off and has stopped";
    for (const VehiclePosition& seat : carrier->positions) EXPECT_EQ(seat.occupant, nullptr);
    for (const Soldier* s : men) {
        EXPECT_EQ(s->carrier, nullptr);
        const float away = std::hypot(s->position.x - carrier->position.x, s->position.y - carrier->position.y);
        EXPECT_GT(away, 0.5f) << "he stands beside the carrier";
        EXPECT_LT(away, 40.0f);
        const MapCell* cell = map->CellAt(static_cast<std::int32_t>(s->position.x + 0.5f),
                                          static_cast<std::int32_t>(s->position.y + 0.5f));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(kTerrainTypes[cell->terrain].featureProtect, 0) << "on ground he may stand on";
        EXPECT_NEAR(s->position.z, map->HeightAt(s->position.x, s->position.y), 0.05f) << "on the ground";
    }
}

TEST_F(SquadBattleTest, ASquadBlowsAWallInItsWayWithACharge) {
    ASSERT_NE(map, nullptr);
    const float startX = 300.0f;
    Squad* squad = PlaceSquad(startX);
    const std::vector<Soldier*> men = Men(*squad);
    // One man's kit makes the charge: gear, and one generic grenade.
    Soldier* engineer = squad->teams[1]->members[0];
    engineer->gear.value = 1;
    engineer->gear.genericGrenades = 1;
    const std::int32_t seconds = squad->BreachChargeTime(false);
    ASSERT_GT(seconds, 0);
    // A stone wall 10 m east of the squad across its way, an enemy behind
    // it and a friend beside it (the charge spares its own side).
    const auto wallX = static_cast<std::int32_t>(startX) + 14;
    for (std::int32_t y = static_cast<std::int32_t>(kRowY) - 4; y <= static_cast<std::int32_t>(kRowY) + 4; ++y) {
        map->CellAt(wallX, y)->terrain = kStoneWallGround;
    }
    const MapLocation* target = map->LocationAt(Ground(startX + 40.0f, kRowY));
    ASSERT_NE(target, nullptr);
    // An enemy and a friend a metre either side of where the charge will go.
    Vector3 centre;
    Vector3 goal;
    ASSERT_TRUE(squad->GetCentre(centre));
    target->GroundPoint(goal, nullptr);
    Vector3 breach;
    ASSERT_TRUE(battle->FindBreachPoint(centre, goal, breach));
    Soldier* enemy = AddActiveSoldier(1, Ground(breach.x, breach.y - 1.0f));
    Soldier* friendly = AddActiveSoldier(0, Ground(breach.x, breach.y + 1.0f));
    Waypoint charge;
    charge.kind = kPlaceChargeKind;
    charge.userSet = true;
    charge.SetLocationDestination(static_cast<std::int32_t>(target->index));
    squad->AppendWaypoint(charge);

    Step();
    ASSERT_EQ(squad->state, Squad::kPlacingCharge) << "it waits while the charge is placed";
    const std::uint32_t placing = seconds * 1000;
    std::uint32_t waited = kStepMs;
    while (squad->state == Squad::kPlacingCharge && waited < placing + 10 * kStepMs) {
        Step();
        waited += kStepMs;
    }
    EXPECT_GE(waited, placing) << "for the charge's time";
    EXPECT_LE(waited, placing + kStepMs);
    EXPECT_EQ(engineer->gear.genericGrenades, 0) << "the charge used up his grenade";
    EXPECT_GT(enemy->woundLevel, 0) << "the blast behind the wall";
    EXPECT_EQ(friendly->woundLevel, 0);
    for (const Soldier* s : men) EXPECT_EQ(s->woundLevel, 0);

    // The waypoint is a plain move now: the squad walks on to it.
    ASSERT_EQ(squad->WaypointCount(), 1);
    EXPECT_EQ(squad->waypoints.front().kind, kPlainMoveKind);
    bool moved = false;
    for (std::uint32_t t = 0; t < 200000 && !(moved && squad->state == Squad::kReady); t += kStepMs) {
        Step();
        moved = moved || squad->state == Squad::kMoving;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(squad->state, Squad::kReady);
    EXPECT_EQ(squad->WaypointCount(), 0);
}

}  // namespace
