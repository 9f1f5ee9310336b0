// The camera shake's 100 ms steps on game time, its kicks and decay, and
// taking the shake back exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/Camera.h"
#include "gfx/CameraShake.h"
#include "map/Terrain.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/FakeClock.h"

namespace {

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        fake.desktop = {1024, 768, 32, 60};
        environment = new Environment(nullptr);
        environment->SetClockRunning(true);
        camera.SetEye(10, 20, 30);
    }
    void TearDown() override {
        delete environment;
        ResetRandom();
    }
    // One frame of ms: the game clock and the frame step advance by ms.
    void Frame(std::uint32_t ms) {
        clock.Advance(ms);
        environment->AdvanceFrameClock();
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment* environment = nullptr;
    PerspectiveCamera camera;
    CameraShake shake;
};

TEST_F(CameraShakeTest, IdleShakeLeavesTheCameraAlone) {
    Frame(500);
    const std::uint32_t state = RandomState();
    EXPECT_FALSE(shake.Apply(camera, 0.0f));
    EXPECT_EQ(camera.eye, Vector3(10, 20, 30));
    EXPECT_EQ(camera.direction, Vector3(0, 1, 0));
    EXPECT_EQ(RandomState(), state);
    shake.Restore();
    EXPECT_EQ(camera.eye, Vector3(10, 20, 30));
}

TEST_F(CameraShakeTest, StepsCarryTheRemainderToTheNextFrame) {
    Frame(1000);
    shake.lastStepTime = environment->GameTime();
    shake.amplitude = 1.0f;
    Frame(250);
    ASSERT_EQ(environment->FrameStep(), 250u);
    EXPECT_TRUE(shake.Apply(camera, -1000.0f));
    shake.Restore();
    EXPECT_FLOAT_EQ(shake.amplitude, 0.8f * 0.8f);  // two steps
    EXPECT_EQ(shake.lastStepTime, environment->GameTime() - 50);

    // After a long pause a frame of 40 ms runs one step only.
    environment->SetGameTime(environment->GameTime() + 5000);
    Frame(40);
    ASSERT_EQ(environment->FrameStep(), 40u);
    const float before = shake.amplitude;
    shake.Apply(camera, -1000.0f);
    shake.Restore();
    EXPECT_FLOAT_EQ(shake.amplitude, before * 0.8f);
    EXPECT_EQ(shake.lastStepTime, environment->GameTime());

    // Less than a step since: nothing more is computed.
    Frame(60);
    const float held = shake.amplitude;
    shake.Apply(camera, -1000.0f);
    shake.Restore();
    EXPECT_EQ(shake.amplitude, held);
}

// Kicks with an amplitude above 3 m are those of 3 m; the kicks follow their
// formulas with one uniform value each.
TEST_F(CameraShakeTest, KicksAreCappedAtThreeMetres) {
    Frame(1000);
    CameraShake big, capped;
    big.amplitude = 10.0f;
    capped.amplitude = 3.0f;
    big.lastStepTime = capped.lastStepTime = environment->GameTime();
    Frame(100);
    SeedRandom(77);
    ASSERT_TRUE(big.Apply(camera, -1000.0f));
    big.Restore();
    SeedRandom(77);
    ASSERT_TRUE(capped.Apply(camera, -1000.0f));
    capped.Restore();
    EXPECT_EQ(big.offset, capped.offset);
    EXPECT_EQ(big.roll, capped.roll);
    EXPECT_EQ(big.pitch, capped.pitch);
    EXPECT_EQ(big.yaw, capped.yaw);
    EXPECT_FLOAT_EQ(big.amplitude, 8.0f);
    EXPECT_FLOAT_EQ(capped.amplitude, 2.4f);

    SeedRandom(77);
    float u[6];
    for (float& v : u) v = RandomUniform();
    const float deg = 3.1415927f / 180.0f, a = 3.0f;
    EXPECT_FLOAT_EQ(capped.offset.x, u[0] * 2 * a - a);
    EXPECT_FLOAT_EQ(capped.offset.z, u[2] * 2 * a - a);
    EXPECT_FLOAT_EQ(capped.roll, (u[3] * 8 * deg - 4 * deg) * a);
    EXPECT_FLOAT_EQ(capped.pitch, (0.87f - 2 * u[4]) * 8 * deg * a);
    EXPECT_FLOAT_EQ(capped.yaw, (u[5] * 16 * deg - 8 * deg) * a);
}

TEST_F(CameraShakeTest, TheShakeDiesDownAndDropsItsAmplitude) {
    Frame(1000);
    shake.amplitude = 0.5f;
    shake.lastStepTime = environment->GameTime();
    int shaken = 0;
    for (int frame = 0; frame < 200 && (shake.active != 0 || shake.amplitude != 0.0f); ++frame) {
        Frame(100);
        if (shake.Apply(camera, -1000.0f)) ++shaken;
        shake.Restore();
    }
    EXPECT_GT(shaken, 5);
    EXPECT_EQ(shake.active, 0);
    EXPECT_EQ(shake.amplitude, 0.0f);
    EXPECT_FALSE(shake.Apply(camera, -1000.0f));
    EXPECT_EQ(camera.eye, Vector3(10, 20, 30));

    shake.amplitude = 2.0f;
    shake.RaiseAmplitude(1.0f);
    EXPECT_EQ(shake.amplitude, 2.0f);
    shake.RaiseAmplitude(2.5f);
    EXPECT_EQ(shake.amplitude, 2.5f);
    shake.Reset();
    EXPECT_EQ(shake.amplitude, 0.0f);
    EXPECT_EQ(shake.active, 0);
}

TEST_F(CameraShakeTest, AShakenEyeStaysAboveTheLowestHeight) {
    Frame(1000);
    shake.lastStepTime = environment->GameTime();
    for (int frame = 0; frame < 20; ++frame) {
        shake.amplitude = 3.0f;
        Frame(100);
        if (shake.Apply(camera, 29.9f)) {
            EXPECT_GE(camera.eye.z, 29.9f);
            shake.Restore();
        }
    }
}

// On sloped ground a terrain-following camera measures the ground ahead of
// it: putting the eye back through a move would measure it with the shaken
// direction.
TEST_F(CameraShakeTest, RestoreReturnsTheCameraExactlyOnSlopedGround) {
    Terrain terrain(4, 4, 0, 1.0f, nullptr);
    for (int j = 0; j < terrain.samplesY; ++j) {
        for (int i = 0; i < terrain.samplesX; ++i) terrain.grid.Set(i, j, 0.3f * i + 0.1f * j);
    }
    camera.SetEye(30, 30, 0);
    const Vector3 look(1, 0.2f, -0.3f);
    camera.SetDirection(look, nullptr);
    camera.FollowTerrain(&terrain, 5.0f, 15.0f);
    camera.SetBounds(false, 0, 64, 0, 64, -100, 100);
    const Vector3 eye = camera.eye, direction = camera.direction, up = camera.up;
    const Vector3 previous = camera.previousEye;

    Frame(1000);
    shake.lastStepTime = environment->GameTime();
    for (int frame = 0; frame < 10; ++frame) {
        shake.amplitude = 3.0f;
        Frame(100);
        if (!shake.Apply(camera, -1000.0f)) continue;
        EXPECT_NE(camera.direction, direction);
        shake.Restore();
        EXPECT_EQ(camera.eye, eye);
        EXPECT_EQ(camera.direction, direction);
        EXPECT_EQ(camera.up, up);
        EXPECT_EQ(camera.previousEye, previous);
        EXPECT_EQ(camera.frustumValid, 0);
        EXPECT_EQ(shake.camera, nullptr);
    }
}

}  // namespace
