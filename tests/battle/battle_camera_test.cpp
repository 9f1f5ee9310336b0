// The battle's camera operations: pitch limits by height, turning toward a
// point, the near limit a point offers, the choice of the clip planes and
// the level of detail of a drawn object.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/BattleTest.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/Team.h"

namespace {

// The tests place the battle's camera at a known eye and direction, call one camera operation and
// compare the resulting direction, eye, clip distances or detail level with worked values. The
// clip plane tests also depend on state kept between calls: the battle remembers the last view it
// handled and skips an unchanged one until a timer runs out. They therefore clear that view, move
// the camera or advance the fake clock before expecting a new result. Preferences are switched
// through the fake host.
constexpr float kDegree = 0.01745329f;

struct BattleCameraTest : BattleTest {
    void SetUp() override {
        BattleTest::SetUp();
        // A plain pointer into the battle: a test that replaces the battle has to fetch it again.
        camera = battle->camera;
        camera->SetFieldOfView(22.5f);
    }
    void TearDown() override {
        BattleTest::TearDown();
        // gPicking is a global and would otherwise carry over into later tests.
        gPicking = false;
    }
    // The eye at the point, looking along the heading (radians) at the
    // elevation (degrees).
    void Place(const Vector3& eye, float elevationDegrees, float heading = 0.0f) {
        camera->SetEye(eye);
        const float e = elevationDegrees * kDegree;
        // A unit vector: heading 0 and elevation -45 give about (0.707, 0, -0.707).
        camera->SetDirection(Vector3(std::cos(e) * std::cos(heading), std::cos(e) * std::sin(heading), std::sin(e)),
                             nullptr);
    }

    Camera* camera = nullptr;
};

TEST_F(BattleCameraTest, PitchStopsAtTheLimitsOfTheCamerasHeight) {
    struct Case {
        float height;
        float angle;
        float elevationDegrees;
    };
    // Angles are in radians. At 5 m, -1.5 (-86 degrees) stops at -45; at 150 m, -1.6 (-92 degrees)
    // stops at -89. Between them the lower limit follows a line, 64.6 degrees down at 50 m.
    // Upward, 1.6 stops at 85, while 0.2 is within the limits and passes unchanged as 11.46
    // degrees.
    const Case cases[] = {
        {5.0f, -1.5f, -45.0f},   {150.0f, -1.6f, -89.0f},  {50.0f, -1.5f, -(0.4889f * 50.0f + 40.11f)},
        {5.0f, 1.6f, 85.0f},     {150.0f, 0.2f, 11.4592f},
    };
    for (const Case& c : cases) {
        // Each case starts level, so the pitch angle is the whole elevation unless a limit cuts
        // it.
        Place(Vector3(100.0f, 100.0f, c.height), 0.0f);
        battle->PitchCamera(c.angle);
        EXPECT_NEAR(camera->direction.Elevation() / kDegree, c.elevationDegrees, 0.05f) << c.height << " " << c.angle;
    }
    // Looking upward starts the elevation readout's timer.
    EXPECT_FALSE(battle->elevationReadout.IsUsedUp());
}

TEST_F(BattleCameraTest, TurningTowardAPointMovesAtMostHalfTheWayAndStopsFollowing) {
    struct Case {
        Vector3 point;
        float standoff;
        float moved;
    };
    // Each expected move is the larger of half the distance and the distance less the standoff:
    // max(5, -20) = 5, max(50, 70) = 70 and max(20, 40) = 40.
    const Case cases[] = {
        {Vector3(10.0f, 0.0f, 0.0f), 30.0f, 5.0f},    // the standoff is farther than half the way
        {Vector3(0.0f, 100.0f, 0.0f), 30.0f, 70.0f},  // to the standoff
        {Vector3(-40.0f, 0.0f, 0.0f), 0.0f, 40.0f},
    };
    Team followed;
    for (const Case& c : cases) {
        // A heading of 2 radians (115 degrees) faces none of the three points, so the direction of
        // the move must come from the point and not from the old view.
        Place(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 2.0f);
        // Set again for each case, since the call clears it.
        battle->followedUnit = &followed;
        battle->TurnCameraToward(c.point, c.standoff);
        const Vector3 flat(camera->eye.x, camera->eye.y, 0.0f);
        EXPECT_NEAR(flat.Length(), c.moved, 1e-3f) << c.point.x << "," << c.point.y;
        const Vector3 toward = c.point.Normalized();
        EXPECT_NEAR(flat.Normalized().Dot(toward), 1.0f, 1e-4f);
        EXPECT_EQ(battle->followedUnit, nullptr);
    }
    // An orthographic camera does not move.
    battle->camera = &battle->overviewCamera1;
    const Vector3 before = battle->overviewCamera1.eye;
    battle->TurnCameraToward(Vector3(50.0f, 50.0f, 0.0f), 0.0f);
    EXPECT_EQ(battle->overviewCamera1.eye.x, before.x);
}

TEST_F(BattleCameraTest, APointOffersItsLimitStraightAheadAndSixteenTimesBehind) {
    Place(Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    // Starts huge so that the first offer is taken. The calls share this value and can only lower
    // it, so the order matters: 48 behind (16 x 3), then 3 ahead, then a sideways offer that
    // changes nothing.
    float nearest = 1e9f;
    NearLimitForPoint(*camera, Vector3(-10.0f, 0.0f, 0.0f), 3.0f, nearest);
    EXPECT_NEAR(nearest, 48.0f, 1e-3f);
    NearLimitForPoint(*camera, Vector3(10.0f, 0.0f, 0.0f), 3.0f, nearest);
    EXPECT_NEAR(nearest, 3.0f, 1e-4f);
    NearLimitForPoint(*camera, Vector3(0.0f, 10.0f, 0.0f), 3.0f, nearest);
    EXPECT_NEAR(nearest, 3.0f, 1e-4f) << "a larger offer keeps the smaller";
}

TEST_F(BattleCameraTest, TheNearPlaneIsCappedByTheViewsElevationAndFixedWithoutAdaptiveClipping) {
    struct Case {
        float height;
        float elevation;
        bool adaptive;
        float nearDistance;
    };
    // With adaptive clipping the cap falls along two lines that meet at 50 m: 500 - 45 per degree
    // up to 10 degrees (275 at 5), then 55.71 - 0.571 per degree down to 30 at 45 degrees, where
    // it stays.
    const Case cases[] = {
        {200.0f, 0.0f, true, 500.0f},  {200.0f, 10.0f, true, 55.71f - 5.71f}, {200.0f, 46.0f, true, 30.0f},
        {200.0f, 60.0f, true, 30.0f},  {200.0f, 0.0f, false, 2.5f},          {200.0f, 45.0f, false, 2.5f},
        {200.0f, 5.0f, true, 500.0f - 225.0f},
    };
    for (const Case& c : cases) {
        host.preferences.toggleW = c.adaptive;
        Place(Vector3(0.0f, 0.0f, c.height), c.elevation);
        // Forgets the view of the previous case, so the planes are computed afresh instead of
        // being skipped as unchanged.
        battle->clipPlaneView = CameraViewState{};
        battle->UpdateClipPlanes();
        EXPECT_NEAR(camera->nearDistance, c.nearDistance, 0.01f) << c.elevation << " " << c.adaptive;
        EXPECT_EQ(camera->farDistance, 5000.0f);
    }
    // No clearing is needed here, because the eye has moved.
    Place(Vector3(0.0f, 0.0f, 6000.0f), 0.0f);
    battle->UpdateClipPlanes();
    EXPECT_FLOAT_EQ(camera->farDistance, 7200.0f) << "1.2 x the eye's height above 5000 m";
}

TEST_F(BattleCameraTest, ASoldierAheadPullsTheNearPlaneIn) {
    host.preferences.toggleW = true;
    Place(Vector3(0.0f, 0.0f, 50.0f), -58.0f);
    const Vector3 ahead = camera->eye + camera->direction.Normalized() * 20.0f;
    Soldier* soldier = new Soldier;
    battle->lists.activeOrderTakers.Append(soldier);
    battle->lists.soldiers.Append(soldier);
    // His position is 2 m below the point on the axis. That point is 20 m ahead, and the near
    // plane is expected 2.5 m short of it, at 17.5.
    soldier->position = ahead - Vector3(0.0f, 0.0f, 2.0f);  // his upper point on the view's axis
    battle->UpdateClipPlanes();
    EXPECT_NEAR(camera->nearDistance, 20.0f - 2.5f, 0.05f);

    soldier->position = Vector3(0.0f, 0.0f, 10.0f) - camera->direction * 30.0f;  // behind the eye
    // Only the soldier has moved, so the remembered view is dropped to have the planes computed
    // again.
    battle->clipPlaneView = CameraViewState{};
    battle->UpdateClipPlanes();
    EXPECT_GT(camera->nearDistance, 30.0f) << "out of the view pyramid he does not count";
}

TEST_F(BattleCameraTest, AStillCameraIsReconsideredOnceASecond) {
    host.preferences.toggleW = true;
    Place(Vector3(0.0f, 0.0f, 200.0f), 0.0f);
    battle->UpdateClipPlanes();
    // The first call changes the near distance and with it the camera, so it takes this second
    // call for the remembered view to match. Without it the next call would see a changed camera
    // and compute again.
    battle->UpdateClipPlanes();  // the near distance it set is part of the camera now
    EXPECT_NEAR(camera->nearDistance, 500.0f, 0.01f);
    host.preferences.toggleW = false;
    battle->UpdateClipPlanes();
    EXPECT_NEAR(camera->nearDistance, 500.0f, 0.01f) << "unchanged camera, timer running: nothing done";
    // Just past the one-second timer.
    clock.Advance(1001);
    battle->UpdateClipPlanes();
    EXPECT_NEAR(camera->nearDistance, 2.5f, 0.01f) << "the timer ran out: computed again";
}

TEST_F(BattleCameraTest, ANewBattleChoosesItsClipPlanesOnItsFirstFrame) {
    host.preferences.toggleW = true;
    Place(Vector3(0.0f, 0.0f, 200.0f), 0.0f);
    battle->UpdateClipPlanes();
    battle->UpdateClipPlanes();
    // A copy, because the camera goes with the battle in the next step.
    const PerspectiveCamera kept(*camera);
    battle.reset();
    ClearIdRegistries();
    battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    camera = battle->camera;
    // Only the Camera part is assigned. The new battle thus gets the very view the old one had
    // settled on, near distance 500 included. The clock has not been advanced, so reaching 2.5
    // shows that neither the remembered view nor the timer carried over.
    static_cast<Camera&>(*camera) = static_cast<const Camera&>(kept);
    host.preferences.toggleW = false;
    battle->UpdateClipPlanes();
    EXPECT_NEAR(camera->nearDistance, 2.5f, 0.01f);
}

TEST_F(BattleCameraTest, TheLevelOfDetailFollowsTheScaledDistance) {
    Place(Vector3(0.0f, 0.0f, 0.0f), 0.0f);
    // With both at 1 the scaled distance is the real one and can be compared with the thresholds
    // directly.
    battle->detailScale = 1.0f;
    battle->detailFactor = 1.0f;
    const float two[2] = {10.0f, 20.0f};
    const float one[1] = {10.0f};
    struct Case {
        const float* thresholds;
        std::int32_t count;
        float distance;
        bool picking;
        bool coarser;
        std::int32_t level;
    };
    // The level is the number of thresholds passed: 5 m gives 0, 15 m gives 1, 25 m gives 2.
    // Picking with the coarser flag goes straight to the last level, which equals the count;
    // without the flag, distance decides as usual.
    const Case cases[] = {
        {two, 2, 5.0f, false, true, 0},   {two, 2, 15.0f, false, true, 1}, {two, 2, 25.0f, false, true, 2},
        {two, 2, 5.0f, true, true, 2},    {two, 2, 15.0f, true, true, 2},  {two, 2, 25.0f, true, true, 2},
        {two, 2, 5.0f, true, false, 0},   {one, 1, 5.0f, true, true, 1},   {one, 1, 15.0f, true, true, 1},
    };
    for (const Case& c : cases) {
        gPicking = c.picking;
        float g = 0.0f;
        EXPECT_EQ(battle->LodLevel(c.count, c.thresholds, Vector3(c.distance, 0.0f, 0.0f), c.coarser, false, 0.0f, &g),
                  c.level)
            << c.count << " " << c.distance << " " << c.picking;
        // The distance is reported even where picking overrides the level.
        EXPECT_NEAR(g, c.distance, 1e-4f);
    }
    gPicking = false;
    // A low detail factor stretches the distance, a minimum factor holds it.
    battle->detailScale = 0.5f;
    // 8 / 0.5 = 16 lies past the first threshold, so level 1. With a minimum factor of 1 the
    // distance stays 8 and the level 0.
    EXPECT_EQ(battle->LodLevel(2, two, Vector3(8.0f, 0.0f, 0.0f), false, false, 0.0f, nullptr), 1);
    EXPECT_EQ(battle->LodLevel(2, two, Vector3(8.0f, 0.0f, 0.0f), false, false, 1.0f, nullptr), 0);
    // Never the finest at the two fastest settings.
    host.preferences.qualityLevel = 1;
    // The scaled distance is only 2, which would give level 0; the setting raises it to 1, and
    // quality level 2 below lets it stay 0.
    EXPECT_EQ(battle->LodLevel(2, two, Vector3(1.0f, 0.0f, 0.0f), false, true, 0.0f, nullptr), 1);
    host.preferences.qualityLevel = 2;
    EXPECT_EQ(battle->LodLevel(2, two, Vector3(1.0f, 0.0f, 0.0f), false, true, 0.0f, nullptr), 0);
}

}  // namespace
