// Ground sampling in a fan in front of a terrain-following camera.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gfx/Camera.h"
#include "map/Terrain.h"

namespace {

// 4 x 4 blocks of 1 m cells, flat at 2 m, camera in the middle looking east.
class CameraGround : public ::testing::Test {
protected:
    CameraGround() : terrain(4, 4, 0, 1.0f, nullptr) {
        for (int j = 0; j < terrain.samplesY; ++j) {
            for (int i = 0; i < terrain.samplesX; ++i) terrain.grid.Set(i, j, 2.0f);
        }
        camera.SetEye(32, 32, 0);
        const Vector3 east(1, 0, 0);
        camera.SetDirection(east, nullptr);
    }
    // Three sample columns high, so that a ring of samples lands on its top.
    void Ridge(int column, float height) {
        for (int j = 0; j < terrain.samplesY; ++j) {
            for (int i = column - 1; i <= column + 1; ++i) terrain.grid.Set(i, j, height);
        }
    }
    Terrain terrain;
    PerspectiveCamera camera;
};

TEST_F(CameraGround, FlatGroundGivesItsHeight) {
    camera.FollowTerrain(&terrain, 10.0f, 20.0f);
    EXPECT_EQ(camera.GroundHeightBelow(), 2.0f);
    EXPECT_EQ(camera.eye.z, 12.0f);
    camera.SetHeightAboveGround(5.0f);
    EXPECT_EQ(camera.eye.z, 7.0f);
}

TEST_F(CameraGround, ARidgeAheadRaisesTheCameraOneBehindDoesNot) {
    Ridge(32 + 10, 9.0f);  // 10 m ahead
    Ridge(32 - 10, 30.0f);  // 10 m behind
    camera.FollowTerrain(&terrain, 10.0f, 20.0f);
    EXPECT_NEAR(camera.GroundHeightBelow(), 9.0f, 1e-4f);
    EXPECT_NEAR(camera.eye.z, 19.0f, 1e-4f);
    // Beyond the sample radius the ridge ahead no longer counts.
    camera.FollowTerrain(&terrain, 10.0f, 5.0f);
    EXPECT_EQ(camera.GroundHeightBelow(), 2.0f);
    // Turned around, the higher ridge is ahead.
    camera.FollowTerrain(&terrain, 10.0f, 20.0f);
    camera.SetHeading(3.14159265f);
    EXPECT_NEAR(camera.eye.z, 40.0f, 1e-4f);
}

// Radii and lenses that would stop the walk through the fan end it all the
// same, with the ground under the eye as the least answer.
TEST_F(CameraGround, DegenerateRadiiAndLensesEndTheSampling) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float radius : {0.0f, 0.0005f, 0.001f, 0.0021f, -3.0f, 1e9f, nan}) {
        camera.FollowTerrain(&terrain, 1.0f, radius);
        EXPECT_EQ(camera.GroundHeightBelow(), 2.0f) << radius;
    }
    camera.FollowTerrain(&terrain, 1.0f, 20.0f);
    camera.horizontalFov = 0.0f;
    EXPECT_EQ(camera.GroundHeightBelow(), 2.0f);
    camera.horizontalFov = nan;
    EXPECT_EQ(camera.GroundHeightBelow(), 2.0f);
    Terrain fine(1, 1, 0, 0.001f, nullptr);
    camera.FollowTerrain(&fine, 1.0f, 0.01f);
    camera.horizontalFov = 30.0f;
    EXPECT_EQ(camera.GroundHeightBelow(), 0.0f);
}

}  // namespace
