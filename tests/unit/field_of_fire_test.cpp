// The field-of-fire test: a target dead ahead within the nearer range
// passes whatever the draws, a routed unit's arc lets everything through,
// the arc widens by the least of four draws, and the reach runs across the
// widened arc from the far range to the near one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/Random.h"
#include "unit/FieldOfFire.h"
#include "unit/MoraleStates.h"

namespace {

const Vector3 kShooter{100.0f, 100.0f, 0.0f};

// The point at the bearing (radians) and ground distance from the shooter.
Vector3 At(float bearing, float distance) {
    return {kShooter.x + distance * std::cos(bearing), kShooter.y + distance * std::sin(bearing), 0.0f};
}

CoverArc Arc(float centre, float halfWidth, float nearRange, float farRange) {
    CoverArc arc;
    arc.centre = centre;
    arc.halfWidth = halfWidth;
    arc.nearRange = nearRange;
    arc.farRange = farRange;
    return arc;
}

TEST(FieldOfFire, ATargetDeadAheadWithinTheNearerRangePassesForAnyDraws) {
    const CoverArc arc = Arc(1.0f, 0.5f, 50.0f, 100.0f);
    const Vector3 target = At(1.0f, 49.5f);
    for (std::int32_t experience = 0; experience <= 5; ++experience) {
        for (std::int32_t morale = 0; morale < kMoraleStateCount; ++morale) {
            for (const std::uint32_t seed : {1u, 2u, 99u, 4096u, 77777u}) {
                SeedRandom(seed);
                EXPECT_TRUE(FieldOfFireCheck(arc, kShooter, experience, morale, target))
                    << experience << " " << morale << " " << seed;
            }
        }
    }
    // Behind the shooter, the same target fails in every state but the
    // routed one.
    const Vector3 behind = At(1.0f + 3.1f, 20.0f);
    SeedRandom(5);
    EXPECT_FALSE(FieldOfFireCheck(arc, kShooter, 2, 0, behind));
}

TEST(FieldOfFire, ARoutedUnitsArcLetsEverythingWithinItsWideReachPass) {
    const CoverArc arc = Arc(0.0f, 0.1f, 10.0f, 20.0f);
    for (const std::uint32_t seed : {1u, 3u, 50u}) {
        SeedRandom(seed);
        EXPECT_TRUE(FieldOfFireCheck(arc, kShooter, 5, 5, At(3.0f, 9999.0f * 10.0f)));
        EXPECT_TRUE(FieldOfFireCheck(arc, kShooter, 5, 5, At(-2.0f, 140000.0f)));
    }
    const float draws[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_FALSE(FieldOfFireWithDraws(arc, kShooter, 5, 5, At(0.0f, 9999.0f * 20.0f + 50.0f), draws))
        << "beyond 9999 times the far range";
}

TEST(FieldOfFire, TheArcWidensByTheLeastDrawAndTheReachRunsAcrossIt) {
    // Experience 2 widens by up to 0.75: the least of these draws, 0.4,
    // gives k = 1.3 in morale state 0 and 1.3 x 1.5 in state 2.
    const float some[4] = {0.9f, 0.4f, 0.8f, 0.6f};
    const float none[4] = {0.0f, 0.7f, 0.7f, 0.7f};
    const CoverArc arc = Arc(1.0f, 0.5f, 50.0f, 100.0f);
    struct Case {
        const char* what;
        const float (&draws)[4];
        std::int32_t morale;
        float offset;  // radians from the arc's centre
        float distance;
        bool passes;
    };
    const Case cases[] = {
        {"beyond the plain edge, within the widened one", some, 0, 0.6f, 10.0f, true},
        {"beyond the plain edge without widening", none, 0, 0.6f, 10.0f, false},
        {"beyond the widened edge", some, 0, 0.66f, 10.0f, false},
        {"the other side, widened", some, 0, -0.64f, 10.0f, true},
        // Half way to the upper widened edge: s = 0.75, reach 62.5 x 1.3.
        {"three quarters across, inside the reach", some, 0, 0.325f, 81.0f, true},
        {"three quarters across, beyond the reach", some, 0, 0.325f, 81.5f, false},
        // A quarter across: reach 87.5 x 1.3.
        {"a quarter across, inside", some, 0, -0.325f, 113.5f, true},
        {"a quarter across, beyond", some, 0, -0.325f, 114.0f, false},
        // Unwidened at the centre: the mean of the ranges.
        {"centre, unwidened, inside", none, 0, 0.0f, 74.9f, true},
        {"centre, unwidened, beyond", none, 0, 0.0f, 75.1f, false},
        // Morale state 2 adds 1.5: k = 1.95 and the centre reaches 146.25.
        {"shaken: the centre reaches further", some, 2, 0.0f, 146.0f, true},
        {"shaken: not that far", some, 2, 0.0f, 146.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FieldOfFireWithDraws(arc, kShooter, 2, c.morale, At(1.0f + c.offset, c.distance), c.draws),
                  c.passes);
    }
}

TEST(FieldOfFire, TheBearingWrapsAroundTheArcsCentre) {
    // An arc about east: targets just north and just south of east pass.
    const CoverArc arc = Arc(0.0f, 0.3f, 100.0f, 100.0f);
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(FieldOfFireWithDraws(arc, kShooter, 2, 0, At(0.2f, 50.0f), none));
    EXPECT_TRUE(FieldOfFireWithDraws(arc, kShooter, 2, 0, At(-0.2f, 50.0f), none));
    EXPECT_FALSE(FieldOfFireWithDraws(arc, kShooter, 2, 0, At(3.0f, 50.0f), none));
    // The shooter's own spot bears 0.
    EXPECT_TRUE(FieldOfFireWithDraws(arc, kShooter, 2, 0, kShooter, none));
    // An arc of no width passes only dead ahead, and never gives no answer.
    const CoverArc line = Arc(0.0f, 0.0f, 100.0f, 100.0f);
    EXPECT_TRUE(FieldOfFireWithDraws(line, kShooter, 2, 0, At(0.0f, 50.0f), none));
    EXPECT_FALSE(FieldOfFireWithDraws(line, kShooter, 2, 0, At(0.01f, 50.0f), none));
}

TEST(FieldOfFire, TheCheckDrawsFourTimesInOrder) {
    const CoverArc arc = Arc(1.0f, 0.5f, 50.0f, 100.0f);
    const Vector3 target = At(1.0f + 0.6f, 10.0f);
    for (const std::uint32_t seed : {1u, 8u, 123u, 999u, 31337u}) {
        SeedRandom(seed);
        float draws[4];
        for (float& u : draws) u = RandomUniform();
        const std::uint32_t after = RandomState();
        SeedRandom(seed);
        EXPECT_EQ(FieldOfFireCheck(arc, kShooter, 0, 0, target), FieldOfFireWithDraws(arc, kShooter, 0, 0, target, draws));
        EXPECT_EQ(RandomState(), after);
    }
}

TEST(MoraleStates, TheRowsBeginWithTheirIndexAndOnlyTheWorstIsUnbounded) {
    for (std::int32_t state = 0; state < kMoraleStateCount; ++state) {
        EXPECT_EQ(kMoraleStates[static_cast<std::size_t>(state)].id, state);
    }
    EXPECT_FLOAT_EQ(MoraleStateAt(5).fieldOfFireFactor, 9999.0f);
    EXPECT_FLOAT_EQ(MoraleStateAt(6).fieldOfFireFactor, 2.0f);
    EXPECT_EQ(&MoraleStateAt(-1), &kMoraleStates[0]);
    EXPECT_EQ(&MoraleStateAt(7), &kMoraleStates[0]);
}

}  // namespace
