// Debris bursts: how many particles a burst holds, how fast and how long
// they fly, how big they are drawn from the camera, and when a burst ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/DebrisBurst.h"
#include "gfx/Camera.h"
#include "platform/Environment.h"
#include "platform/Random.h"

namespace {

// The clock starts at 5000 ms, so the end times in the tests read as 5000 plus the burst's life.
// The random state is reset before each test, so the throws are the same on every run.
class DebrisBurstTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        environment.SetGameTime(5000);
        environment.SetCurrentCamera(&camera);
    }
    void TearDown() override {
        // Takes the camera out of the environment before the fixture's members are destroyed.
        environment.SetCurrentCamera(nullptr);
        ResetRandom();
    }
    Environment environment{nullptr};
    PerspectiveCamera camera;
};

TEST_F(DebrisBurstTest, CountsAndScalesFollowTheAmount) {
    struct Case {
        std::int32_t kind;
        float amount;
        std::size_t count;
    };
    // The expected count is amount^0.35 times the kind's full number, with a further scale for
    // some kinds, and the cast drops the fraction. Kind 6 at 2.0 gives 1.2746 x 35 = 44.6, so 44
    // particles.
    const Case cases[] = {
        {0, 0.0f, 1},                                                           // none still holds one
        {2, 0.65f, static_cast<std::size_t>(std::pow(0.65f, 0.35f) * 0.55f * 3000.0f)},  // scale 0.55
        {0, 1.3f, static_cast<std::size_t>(std::pow(1.3f, 0.35f) * 3000.0f)},  // scale 1 from 1.3 on
        {6, 2.0f, static_cast<std::size_t>(std::pow(2.0f, 0.35f) * 35.0f)},
        {4, 0.001f, static_cast<std::size_t>(std::pow(0.001f, 0.35f) * (1.0f) * 200.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " amount " << c.amount);
        DebrisBurst burst(c.kind, c.amount, Vector3{10.0f, 20.0f, 3.0f});
        EXPECT_EQ(burst.particles.size(), c.count);
        const DebrisKind& row = kDebrisKinds[c.kind];
        EXPECT_FLOAT_EQ(burst.colour[0], row.colour[0]);
        EXPECT_FLOAT_EQ(burst.gravityFactor, row.gravityFactor);
        const float m = std::pow(c.amount, 0.35f);
        for (const Particle& particle : burst.particles) {
            EXPECT_EQ(particle.position, burst.position);
            // Kinds with direction mode 1 have 10 m/s downward added to each throw; taking it off
            // again leaves the thrown speed, which must lie within the kind's range times the
            // amount's factor.
            const float speed = (particle.velocity - Vector3{0.0f, 0.0f, row.directionMode == 1 ? -10.0f : 0.0f}).Length();
            EXPECT_GE(speed, m * row.lowestSpeed - 1e-3f);
            EXPECT_LE(speed, m * row.highestSpeed + 1e-3f);
            if (row.directionMode == 0) EXPECT_GE(particle.velocity.z, -1e-4f);
        }
    }
}

TEST_F(DebrisBurstTest, AGroundBurstLivesUntilItsFastestThrowIsDownAndThenEnds) {
    DebrisBurst burst(0, 1.0f, Vector3{0.0f, 0.0f, 0.0f});
    // vmax 11 m/s, g = 0.7 x 9.8: up and 3 m below the start.
    const float g = 0.7f;
    // Solves v t - g t^2 / 2 = -3 for the later root; 58.8 is 2 x 9.8 x 3, and 0.0098 gives the
    // time in ms. Here (11 + 12.734) / 0.00686 is 3459 ms, so the burst ends at 8459.
    const auto t90 = static_cast<std::uint32_t>((11.0f + std::sqrt(121.0f + 58.8f * g)) / (0.0098f * g));
    EXPECT_EQ(burst.endTime, 5000u + t90);
    const float vdiag = 11.0f * 0.70711f;
    const auto t45 = static_cast<std::uint32_t>((vdiag + std::sqrt(vdiag * vdiag + 58.8f * g)) / (0.0098f * g));
    // The radius is the ground covered by a throw at 45 degrees: 2603 ms at 7.778 m/s, about 20.2
    // m.
    EXPECT_NEAR(burst.bounds.radius, static_cast<float>(t45) * 0.001f * vdiag, 1e-4f);
    environment.SetGameTime(5000 + t90 - 1);
    EXPECT_FALSE(burst.IsFinished());
    environment.SetGameTime(5000 + t90);
    EXPECT_TRUE(burst.IsFinished());
}

TEST_F(DebrisBurstTest, TheBrightKindEndsAfterItsFixedLifeAndThrowsMostlyDownward) {
    DebrisBurst burst(3, 1.0f, Vector3{});
    EXPECT_EQ(burst.endTime, 5100u);
    EXPECT_EQ(burst.particles.size(), 1000u);
    int downward = 0;
    for (const Particle& particle : burst.particles) downward += particle.velocity.z < 0.0f ? 1 : 0;
    // Directions spread evenly would send about 500 of the 1000 downward, so 700 shows a clear
    // lean.
    EXPECT_GT(downward, 700);
    environment.SetGameTime(5099);
    EXPECT_FALSE(burst.IsFinished());
    environment.SetGameTime(5100);
    EXPECT_TRUE(burst.IsFinished());
}

TEST_F(DebrisBurstTest, ParticlesFallUnderTheirGravityAndPointsShrinkWithDistance) {
    DebrisBurst burst(1, 1.0f, Vector3{0.0f, 0.0f, 0.0f});
    const Particle before = burst.particles[0];
    struct Case {
        float distance;
        float pointSize;
    };
    // Size factor 1.2: from 10 m min(5, 3) x 1.2, from 100 m 0.5 x 1.2 held
    // to 1, from 2 m 3 x 1.2.
    const Case cases[] = {{10.0f, 3.6f}, {100.0f, 1.0f}, {2.0f, 3.6f}, {40.0f, 1.5f}};
    for (const Case& c : cases) {
        camera.eye = Vector3{c.distance, 0.0f, 0.0f};
        // A step of 0 ms works out the point size for the new camera position without moving the
        // particles. The size is 50 / distance, held to 3, times the factor: at 40 m 1.25 x 1.2 =
        // 1.5.
        burst.Step(0);
        EXPECT_FLOAT_EQ(burst.pointSize, c.pointSize) << c.distance;
    }
    DebrisBurst rubble(6, 1.0f, Vector3{});
    camera.eye = Vector3{1.0f, 0.0f, 0.0f};
    rubble.Step(0);
    EXPECT_FLOAT_EQ(rubble.pointSize, 4.5f);  // 3 x 1.5

    burst.particles.resize(1);
    // Puts the particle back to its state at the start, so the 500 ms below are measured from a
    // known velocity.
    burst.particles[0] = before;
    burst.Step(500);
    const float dv = 0.85f * 9.8f * 0.5f;
    const Vector3 v{before.velocity.x, before.velocity.y, before.velocity.z - dv};
    EXPECT_NEAR(burst.particles[0].velocity.z, v.z, 1e-4f);
    // Gravity is applied first and the new velocity moves the particle for the whole step. With
    // 4.165 m/s lost in 0.5 s it drops 2.08 m below its straight path, twice the exact 1.04 m.
    EXPECT_NEAR(burst.particles[0].position.z, v.z * 0.5f, 1e-4f);
    EXPECT_NEAR(burst.particles[0].position.x, v.x * 0.5f, 1e-4f);
}

TEST_F(DebrisBurstTest, TheSameSeedThrowsTheSameBurst) {
    SeedRandom(77);
    DebrisBurst first(5, 0.8f, Vector3{});
    SeedRandom(77);
    DebrisBurst second(5, 0.8f, Vector3{});
    // Asserted first, because the loop indexes both bursts by the size of the first.
    ASSERT_EQ(first.particles.size(), second.particles.size());
    for (std::size_t i = 0; i < first.particles.size(); ++i) EXPECT_EQ(first.particles[i].velocity, second.particles[i].velocity);
}

}  // namespace
