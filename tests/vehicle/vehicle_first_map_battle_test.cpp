// A tank and a carrier of the made types in a running battle on the first
// map, recording: the tank posts its motion, its turret's turn, its gun's
// recoil and its hatch as the step runs them, its exit points stand on the
// ground beside it, and a rifle team's boarding takes the carrier through
// loading to its end, then unloading through its states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "support/BattleObjects.h"
#include "support/EventRecords.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierActions.h"
#include "support/FirstMapBattleTest.h"
#include "unit/Team.h"
#include "unit/UnitSpawnParams.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleMotionEvents.h"
#include "vehicle/VehicleStateEvents.h"

namespace {

constexpr std::uint32_t kStepMs = 50;
// The program's rifle team (four men).
constexpr std::int32_t kRifleTeam = 18;

std::int32_t Count(std::int32_t type) {
    std::int32_t n = 0;
    for (std::size_t i = 0; i < gEventLog.Size(); ++i) n += event_records::RecordOf(*gEventLog[i])[0] == type ? 1 : 0;
    return n;
}

class VehicleFirstMapBattleTest : public FirstMapBattleTest {
protected:
    void SetUp() override {
        FirstMapBattleTest::SetUp();
        RegisterVehicleMotionEventKinds();
        RegisterVehicleStateEventKinds();
        gEnvironment->RestartFrameClock(kStepMs);
    }
    void Step() {
        gEnvironment->RestartFrameClock(kStepMs);
        gEnvironment->SetGameTime(gEnvironment->GameTime() + kStepMs);
        battle->SimulationStep(kStepMs);
        // The men's route searches run between the steps.
        battle->jobScheduler.Run(10);
    }
};

TEST_F(VehicleFirstMapBattleTest, ARecordingTankPostsItsMotionTurretRecoilAndHatchAndFindsItsExitPoints) {
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(Battle::RecordsEvents());
    Vehicle* tank = AddTypedVehicle(0, 1, Ground(400.0f, 1000.0f));
    ASSERT_NE(tank->type, nullptr);
    ASSERT_GE(tank->mountStates.size(), 2u) << "hull and turret";
    ASSERT_FALSE(tank->hatches.empty());
    Step();
    ClearEventLog();

    VehicleMountState& turret = tank->mountStates[1];
    turret.remainingYaw = 0.3f;
    turret.recoilFlag = true;
    tank->QueueRecoil(gEnvironment->GameTime() + 120, 1, -4.0f);
    ASSERT_TRUE(tank->MoveHatch(0, true));
    // Twenty steps (1 s) rolling east at 1 m/s, as its driving would move it.
    tank->velocity = Vector3(1.0f, 0.0f, 0.0f);
    for (int i = 0; i < 20; ++i) {
        tank->position.x += 0.05f;
        tank->UpdateBounds();
        Step();
    }
    EXPECT_EQ(Count(37), 20) << "a position every step (17 ms apart at most)";
    EXPECT_GE(Count(48), 1) << "the turret turned";
    EXPECT_EQ(Count(50), 1) << "the gun recoiled once";
    EXPECT_GE(Count(41), 1) << "the hatch opened";
    EXPECT_NE(turret.azimuth, 0.0f);
    EXPECT_NE(tank->hatches[0].state, VehicleHatch::kClosed);

    // Exit points: beside it, on the ground, inside the map.
    for (std::size_t h = 0; h < tank->hatches.size(); ++h) {
        Vector3 point;
        float heading = 0.0f;
        tank->SeatPoint(false, static_cast<std::int32_t>(h), true, point, heading);
        const float dx = point.x - tank->position.x;
        const float dy = point.y - tank->position.y;
        EXPECT_LT(std::sqrt(dx * dx + dy * dy), 12.0f) << h;
        EXPECT_NEAR(point.z, map->HeightAt(point.x, point.y), 1e-3f) << h;
        EXPECT_TRUE(std::isfinite(heading)) << h;
    }
}

TEST_F(VehicleFirstMapBattleTest, ATeamsBoardingTakesTheCarrierThroughLoadingAndUnloading) {
    ASSERT_NE(map, nullptr);
    Vehicle* carrier = AddTypedVehicle(0, 2, Ground(410.0f, 1000.0f));
    UnitSpawnParams params;
    params.soldiers.identity.side = 0;
    auto* team = new Team(kRifleTeam, 1, 1.0f, params);
    for (std::size_t i = 0; i < team->members.size(); ++i) {
        Soldier* s = team->members[i];
        s->position = Ground(400.0f + 2.0f * static_cast<float>(i), 1004.0f);
        s->UpdateBounds();
        s->SetActionQuietly(kIdleAction);
    }
    ASSERT_TRUE(carrier->CanBoardNow());
    team->BoardNow(carrier);
    EXPECT_EQ(carrier->loadState, 1);
    // The men walk to their hatches and climb in.
    for (int i = 0; i < 1200 && carrier->loadState != 0; ++i) Step();
    EXPECT_EQ(carrier->loadState, 0) << "boarding over";
    EXPECT_EQ(carrier->commandingUnit, team);
    for (const Soldier* s : team->members) EXPECT_EQ(s->vehicle, carrier);

    carrier->Unload(true, nullptr);
    ASSERT_EQ(carrier->loadState, 2);
    Step();
    ASSERT_EQ(team->state, Team::kDismounting) << "the team holds its route: its men ride with it";
    // Seated in the pose from which they climb out (action 52, seat pose
    // B): unloading is done, they climb out and leave it, and once no one
    // rides with his team any more it is back to normal.
    bool climbOut = false;
    for (int i = 0; i < 2400 && carrier->loadState != 0; ++i) {
        climbOut = climbOut || carrier->OccupantsClimbOut();
        Step();
    }
    EXPECT_TRUE(climbOut) << "it let them climb out";
    EXPECT_EQ(carrier->loadState, 0) << "unloaded and back to normal";
    for (const Soldier* s : team->members) EXPECT_EQ(s->vehicle, nullptr);
}

}  // namespace
