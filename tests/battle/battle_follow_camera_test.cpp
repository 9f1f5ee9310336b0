// The follow camera: where it places the eye, how fast it turns toward the
// unit's facing, that every drawn frame keeps it behind the unit, that
// selecting another unit or pressing camera keys ends it, and that bringing
// the unit into view gives up after 18 pitch steps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "battle/Waypoint.h"
#include "gfx/Camera.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/PhaseRows.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"

namespace {

struct FollowCameraTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        camera = battle->camera;
        camera->SetFieldOfView(22.5f);
        camera->SetEye(0.0f, 0.0f, 20.0f);
        camera->SetDirection(Vector3(1.0f, 0.0f, -0.3f), nullptr);
        team.members = {&soldiers[0], &soldiers[1]};
        soldiers[0].position = Vector3(100.0f, 100.0f, 0.0f);
        soldiers[1].position = Vector3(102.0f, 100.0f, 0.0f);
        team.active = true;
    }
    void TearDown() override {
        for (Soldier& s : soldiers) s.vehicle = nullptr;
        BattleTest::TearDown();
    }
    // One frame of ms with the game clock running.
    void Frame(std::uint32_t ms) {
        environment.SetClockRunning(true);
        clock.Advance(ms);
        environment.AdvanceFrameClock();
    }

    Camera* camera = nullptr;
    Soldier soldiers[2];
    Team team;
};

TEST_F(FollowCameraTest, TheEyeStandsTheFirstDistanceBehindTheCentre) {
    battle->FollowUnit(&team);
    EXPECT_EQ(battle->followedUnit, &team);
    EXPECT_TRUE(battle->turnWithFollowedUnit);
    const float heading = camera->Heading();
    const Vector3 centre(101.0f, 100.0f, 0.0f);
    const float d = battle->followDistance;
    EXPECT_GE(d, 16.0f);
    EXPECT_NEAR(camera->eye.x, centre.x - d * std::cos(heading), 0.6f);
    EXPECT_NEAR(camera->eye.y, centre.y - d * std::sin(heading), 0.6f);
    // A unit not in play is not followed.
    Team idle;
    battle->followedUnit = nullptr;
    battle->FollowUnit(&idle);
    EXPECT_EQ(battle->followedUnit, nullptr);
}

TEST_F(FollowCameraTest, TheTurnRateIsHeldByTheCurveAndTripledForAVehicle) {
    EXPECT_NEAR(FollowTurnRate(1.0f), 0.2884f + 0.3559f + 0.01729f, 1e-5f);
    EXPECT_NEAR(FollowTurnRate(0.2f), 0.1f, 1e-3f);
    EXPECT_NEAR(FollowTurnRate(-0.2f), 0.1f, 1e-3f);
    Vehicle carrier;
    for (const bool inVehicle : {false, true}) {
        for (Soldier& s : soldiers) s.vehicle = inVehicle ? &carrier : nullptr;
        carrier.position = Vector3(100.0f, 100.0f, 0.0f);
        battle->FollowUnit(&team);
        // Facing 1 rad to the left of the camera.
        const float start = camera->Heading();
        team.facing = start + 1.0f;
        carrier.heading = start + 1.0f;
        Frame(200);
        const float step = static_cast<float>(environment.FrameStep()) * 0.001f;
        ASSERT_GT(step, 0.0f);
        battle->UpdateFollowCamera(true);
        float turned = camera->Heading() - start;
        if (turned < 0.0f) turned += 6.2831855f;
        EXPECT_NEAR(turned, std::min(0.6616f * step * (inVehicle ? 3.0f : 1.0f), 1.0f), 2e-3f) << inVehicle;
        battle->UpdateFollowCamera(false);
        turned = camera->Heading() - start;
        if (turned < 0.0f) turned += 6.2831855f;
        EXPECT_NEAR(turned, 1.0f, 2e-3f) << "without smooth the whole way at once";
    }
}

TEST_F(FollowCameraTest, AnEnemyStaysFollowedOnlyWhileThePlayerSeesIt) {
    // A running battle whose phase shows nothing by itself.
    battle->SetPhaseRow(FindHiddenRunningRow());
    ASSERT_EQ(battle->WorldMode(), 2);
    Team* spotters = AddActiveTeam(0);
    AddActiveSoldier(0, Vector3{0.0f, 0.0f, 0.0f})->JoinTeam(spotters, true);  // a team sees while one stands
    team.identity.side = 1;
    for (Soldier& s : soldiers) s.side = 1;

    // On foot: while any of its soldiers is seen.
    spotters->sighted.insert(&soldiers[1]);
    battle->FollowUnit(&team);
    battle->UpdateFollowCamera(true);
    EXPECT_EQ(battle->followedUnit, &team);
    spotters->sighted.clear();
    battle->UpdateFollowCamera(true);
    EXPECT_EQ(battle->followedUnit, nullptr);

    // Riding: the vehicle must be seen, its riders do not count.
    Vehicle carrier;
    carrier.identity.side = 1;
    carrier.position = Vector3(100.0f, 100.0f, 0.0f);
    for (Soldier& s : soldiers) s.vehicle = &carrier;
    spotters->sighted.insert(&soldiers[0]);
    battle->FollowUnit(&team);
    EXPECT_EQ(battle->followedUnit, nullptr);
    spotters->sighted.insert(&carrier);
    battle->FollowUnit(&team);
    battle->UpdateFollowCamera(true);
    EXPECT_EQ(battle->followedUnit, &team);
    spotters->sighted.clear();

    // An own unit is never dropped for sight.
    team.identity.side = 0;
    for (Soldier& s : soldiers) s.side = 0;
    battle->FollowUnit(&team);
    battle->UpdateFollowCamera(true);
    EXPECT_EQ(battle->followedUnit, &team);
}

TEST_F(FollowCameraTest, TheViewLeansTowardTheNextWaypointOutsideAReplay) {
    // The waypoint: a vehicle 1 rad to the left of the unit's facing, seen
    // from the anchor.
    Vehicle marker;
    Waypoint toMarker;
    toMarker.SetVehicleDestination(&marker, 7);
    struct Case {
        bool inVehicle;
        std::int32_t pause;
        bool replay;
        float lean;
    };
    const std::int32_t replayRow = FindReplayRow();
    ASSERT_GE(replayRow, 0);
    const std::int32_t plainRow = battle->Phase();
    for (const Case& c : {Case{false, 0, false, 0.4f}, Case{true, 0, false, 0.15f}, Case{false, 0, true, 0.0f},
                          Case{false, 5000, false, 0.0f}}) {
        Vehicle carrier;
        carrier.position = Vector3(100.0f, 100.0f, 0.0f);
        for (Soldier& s : soldiers) s.vehicle = c.inVehicle ? &carrier : nullptr;
        battle->SetPhaseRow(c.replay ? replayRow : plainRow);
        team.waypoints.assign(1, toMarker);
        team.pause = c.pause;
        battle->FollowUnit(&team);
        const float facing = camera->Heading();
        team.facing = facing;
        carrier.heading = facing;
        Vector3 anchor = carrier.position;
        if (!c.inVehicle) {
            ASSERT_TRUE(team.GetCentre(anchor));
        }
        marker.position = anchor + Vector3(50.0f * std::cos(facing + 1.0f), 50.0f * std::sin(facing + 1.0f), 0.0f);
        battle->UpdateFollowCamera(false);
        float turned = camera->Heading() - facing;
        if (turned > 3.14159265f) turned -= 6.2831853f;
        if (turned < -3.14159265f) turned += 6.2831853f;
        EXPECT_NEAR(turned, c.lean, 2e-3f) << c.inVehicle << " " << c.pause << " " << c.replay;
    }
    team.waypoints.clear();
    for (Soldier& s : soldiers) s.vehicle = nullptr;
}

TEST_F(FollowCameraTest, SelectingAnotherUnitOrMovingTheCameraEndsTheFollowing) {
    battle->FollowUnit(&team);
    Team other;
    host.selectedUnit = &other;
    battle->UpdateFollowCamera(true);
    EXPECT_EQ(battle->followedUnit, nullptr);
    host.selectedUnit = &team;
    battle->FollowUnit(&team);
    battle->UpdateFollowCamera(true);
    EXPECT_EQ(battle->followedUnit, &team) << "its own selection keeps it";
    battle->TurnCameraToward(Vector3(0.0f, 0.0f, 0.0f), 10.0f);
    EXPECT_EQ(battle->followedUnit, nullptr);
}

// Each drawn frame's update moves the camera after the unit; the computed
// minute's updates draw nothing and leave it.
TEST_F(FollowCameraTest, EachFrameKeepsTheCameraBehindTheUnit) {
    battle->FollowUnit(&team);
    const Vector3 before = camera->eye;
    for (Soldier& s : soldiers) s.position.x += 30.0f;
    Frame(20);
    battle->FrameUpdate(true);
    EXPECT_FLOAT_EQ(camera->eye.x, before.x) << "not while a minute is computed";
    battle->FrameUpdate(false);
    EXPECT_NEAR(camera->eye.x, before.x + 30.0f, 0.6f);
    EXPECT_NEAR(camera->eye.y, before.y, 0.6f);
}

TEST_F(FollowCameraTest, TheViewMarginTakesAnEyeBelowTheGroundAsLevelWithIt) {
    EXPECT_EQ(FollowViewMargin(-3.0f), 0.0f);
    EXPECT_FALSE(std::isnan(FollowViewMargin(-0.5f)));
    EXPECT_NEAR(FollowViewMargin(10.0f), 1.98f * std::pow(10.0f, 0.606f), 1e-4f);
}

TEST_F(FollowCameraTest, AUnitThatCannotBeBroughtIntoViewStopsAfterEighteenPitchSteps) {
    // Far below the camera's feet and straight behind it: no step brings it in.
    soldiers[0].position = Vector3(-5000.0f, 0.0f, -5000.0f);
    soldiers[1].position = soldiers[0].position;
    camera->SetEye(0.0f, 0.0f, 10.0f);
    camera->SetDirection(Vector3(1.0f, 0.0f, 0.0f), nullptr);
    battle->followedUnit = &team;
    const float before = camera->direction.Elevation();
    battle->BringFollowedUnitIntoView();
    const float pitched = before - camera->direction.Elevation();
    EXPECT_LE(pitched, 18 * 0.04363f + 1e-3f);
    EXPECT_GE(battle->followDistance, -1.0f + 3.0f * 10.0f + 30.0f - 2.0f) << "the steps back count";
    EXPECT_EQ(camera->nearDistance, 1.0f) << "the near plane is put back";
}

}  // namespace
