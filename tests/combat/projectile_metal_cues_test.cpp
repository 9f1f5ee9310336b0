// The sounds of a round on a vehicle's metal: by the log of its mass times
// its speed squared, with one draw between the ends of each range.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/Projectile.h"
#include "platform/Random.h"
#include "support/SeedForDraw.h"
#include "vehicle/AmmoTypes.h"

namespace {

struct ProjectileMetalCueTest : ::testing::Test {
    void SetUp() override { ResetRandom(); }
    void TearDown() override { ResetRandom(); }
    // A round of the first row with a mass, at the speed that gives L.
    static void SetLog(Projectile& round, double l) {
        for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
            if (AmmoTypeAt(row).projectileMass > 0.0f) {
                round.ammunition = row;
                break;
            }
        }
        const double mass = AmmoTypeAt(round.ammunition).projectileMass;
        round.velocity = Vector3(static_cast<float>(std::sqrt(std::exp(l) / mass)), 0.0f, 0.0f);
    }
};

TEST_F(ProjectileMetalCueTest, AStrikeRingsByTheRoundsMassAndSpeed) {
    struct Case {
        double l;
        std::pair<float, float> draw;
        std::int32_t cue;
        int draws;
    };
    const Case cases[] = {
        {5.75, {0.0f, 1.0f}, 98, 0},    // a light bullet, no draw
        {16.9, {0.0f, 1.0f}, 101, 0},   // a heavy shell, no draw
        {8.3, {0.0f, 0.5f}, 98, 2},     // the fit at 0.14 plus 0.6 u below 1
        {10.0, {0.1f, 1.0f}, 99, 2},    // 0.98 + 0.6 u from 1.04
        {15.0, {0.0f, 0.3f}, 100, 2},   // 2.81 + 0.6 u below 3 ...
        {15.1, {0.8f, 1.0f}, 101, 2},   // ... 2.99 + 0.48 u and more passes it
        {0.0, {0.0f, 1.0f}, 98, 0},
    };
    for (const Case& c : cases) {
        Projectile round;
        SetLog(round, c.l);
        const std::uint32_t seed = SeedWithUniforms({c.draw});
        EXPECT_EQ(round.MetalHitCue(), c.cue) << c.l;
        EXPECT_EQ(DrawsSince(seed), c.draws) << c.l;
    }
    Projectile still;
    SetLog(still, 10.0);
    still.velocity = Vector3(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(still.MetalHitCue(), 98) << "no speed: the lightest";
}

TEST_F(ProjectileMetalCueTest, APenetrationSoundsWithinItsOwnCuesOnly) {
    struct Case {
        double l;
        std::pair<float, float> draw;
        std::int32_t cue;
        int draws;
    };
    const Case cases[] = {
        {6.9, {0.0f, 1.0f}, 102, 0},
        {16.1, {0.0f, 1.0f}, 109, 0},
        // Just above 7 the fit gives 101.64 + 0.6 u: the strike cue 101
        // without the floor of 102.
        {7.0, {0.0f, 0.5f}, 102, 2},
        // Just below 16, 109.59 + 0.6 u reaches 110 without the ceiling.
        {16.0, {0.9f, 1.0f}, 109, 2},
        {12.0, {0.0f, 1.0f}, 105, 2},  // 105.26 + 0.6 u
    };
    for (const Case& c : cases) {
        Projectile round;
        SetLog(round, c.l);
        const std::uint32_t seed = SeedWithUniforms({c.draw});
        EXPECT_EQ(round.MetalPenetrationCue(), c.cue) << c.l;
        EXPECT_EQ(DrawsSince(seed), c.draws) << c.l;
    }
}

}  // namespace
