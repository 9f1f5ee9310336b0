// A round glancing off a surface: the speed it keeps by how squarely it
// struck, its mirrored course and stand-off, a slow steep bounce that ends
// it, and a surface without a normal.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/IdRegistry.h"
#include "combat/Projectile.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/FakeClock.h"

namespace {

struct ProjectileDeflectionTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    std::unique_ptr<Projectile> round;

    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        round = std::make_unique<Projectile>();
    }
    void TearDown() override {
        round.reset();
        ClearIdRegistries();
        ResetRandom();
    }
    // The share of its speed a round at the velocity keeps off a floor
    // (normal up) for the seed.
    float KeptOffTheFloor(const Vector3& velocity, std::uint32_t seed) {
        round->velocity = velocity;
        SeedRandom(seed);
        round->Deflect(Vector3{5.0f, 5.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, 0.01f);
        return round->velocity.Length() / velocity.Length();
    }
};

TEST_F(ProjectileDeflectionTest, TheSpeedKeptGrowsFromASquareHitToAGrazingOne) {
    struct Case {
        const char* what;
        Vector3 velocity;
        float least, most;
    };
    const Case cases[] = {
        // 0.026 scattered by a factor of 1.2 either way.
        {"square", Vector3{0.0f, 0.0f, -800.0f}, 0.026f / 1.2f, 0.0312f},
        // 0.026 e^pi = 0.6017 scattered the same way.
        {"grazing", Vector3{800.0f, 0.0f, 0.0f}, 0.501f, 0.7221f},
        {"at 45 degrees", Vector3{400.0f, 0.0f, -400.0f}, 0.026f * 4.8105f / 1.2f, 0.026f * 4.8105f * 1.2f},
    };
    for (const Case& c : cases) {
        float least = 1.0f, most = 0.0f;
        for (std::uint32_t seed = 1; seed <= 400; ++seed) {
            const float kept = KeptOffTheFloor(c.velocity, seed);
            least = std::min(least, kept);
            most = std::max(most, kept);
        }
        EXPECT_GE(least, c.least * 0.999f) << c.what;
        EXPECT_LE(most, c.most * 1.001f) << c.what;
        EXPECT_GT(most - least, 0.5f * (c.most - c.least)) << c.what << ": the scatter spans its range";
    }
}

TEST_F(ProjectileDeflectionTest, TheRoundLeavesMirroredWithinFifteenDegreesAndStandsOffAlongItsCourse) {
    const Vector3 struck{5.0f, 5.0f, 0.0f};
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        round->velocity = Vector3{600.0f, 0.0f, -600.0f};
        SeedRandom(seed);
        ASSERT_TRUE(round->Deflect(struck, Vector3{0.0f, 0.0f, 2.0f}, 0.05f)) << seed;
        EXPECT_EQ(round->state, Projectile::kFlying);
        const Vector3 mirrored = Vector3{1.0f, 0.0f, 1.0f}.Normalized();
        EXPECT_LE(round->velocity.AngleTo(mirrored), 15.0f * kPi / 180.0f + 1e-4f) << seed;
        const Vector3 off = round->position - struck;
        EXPECT_NEAR(off.Length(), 0.05f, 1e-5f);
        EXPECT_NEAR(off.AngleTo(round->velocity), 0.0f, 1e-2f) << "along the new course";
    }
}

TEST_F(ProjectileDeflectionTest, ASlowSteepBounceIsSpent) {
    struct Case {
        const char* what;
        Vector3 velocity;
        bool fliesOn;
        std::int32_t state;
    };
    const Case cases[] = {
        // 2.6 % of 20 m/s leaves about 0.5 m/s, climbing at 75 degrees or more.
        {"slow and steep", Vector3{0.0f, 0.0f, -20.0f}, false, Projectile::kSpent},
        // Slow, but it skims off nearly level.
        {"slow and flat", Vector3{2.0f, 0.0f, -0.02f}, true, Projectile::kFlying},
        // Steep, but fast enough.
        {"fast and steep", Vector3{0.0f, 0.0f, -800.0f}, true, Projectile::kFlying},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 50; ++seed) {
            round->velocity = c.velocity;
            round->state = Projectile::kImpact;
            SeedRandom(seed);
            EXPECT_EQ(round->Deflect(Vector3{5.0f, 5.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, 0.01f), c.fliesOn)
                << c.what << " seed " << seed;
            EXPECT_EQ(round->state, c.state) << c.what;
        }
    }
    // Barely moving and level: not spent, but it does not fly on.
    round->velocity = Vector3{0.1f, 0.0f, 0.0f};
    EXPECT_FALSE(round->Deflect(Vector3{5.0f, 5.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, 0.01f));
    EXPECT_EQ(round->state, Projectile::kFlying);
}

TEST_F(ProjectileDeflectionTest, AZeroNormalCountsAsASquareHitAndMirrorsNothing) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        const Vector3 before{0.0f, 300.0f, 0.0f};
        round->velocity = before;
        SeedRandom(seed);
        round->Deflect(Vector3{5.0f, 5.0f, 1.0f}, Vector3{0.0f, 0.0f, 0.0f}, 0.01f);
        const float kept = round->velocity.Length() / before.Length();
        EXPECT_TRUE(std::isfinite(round->velocity.x) && std::isfinite(round->position.x)) << seed;
        EXPECT_GE(kept, 0.026f / 1.2f * 0.999f) << seed;
        EXPECT_LE(kept, 0.0312f * 1.001f) << seed;
        EXPECT_LE(round->velocity.AngleTo(before), 15.0f * kPi / 180.0f + 1e-4f) << "onward, scattered only";
    }
}

TEST_F(ProjectileDeflectionTest, DrawsTheFactorThenTheScatterThenTheTurn) {
    SeedRandom(41);
    for (int i = 0; i < 4; ++i) RandomDraw();  // RandomFactor's two uniform values
    const float u = RandomUniform();
    Vector3 turned{0.0f, 0.0f, 1.0f};  // straight back up
    turned.Deviate(u * 15.0f * kPi / 180.0f);
    const std::uint32_t after = RandomState();

    round->velocity = Vector3{0.0f, 0.0f, -500.0f};
    SeedRandom(41);
    round->Deflect(Vector3{5.0f, 5.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, 0.01f);
    EXPECT_EQ(RandomState(), after);
    EXPECT_NEAR(round->velocity.Normalized().AngleTo(turned), 0.0f, 1e-3f) << "the same turn";
}

}  // namespace
