// The drag law at the joins of its pieces, the sectional drag factor, and
// the integrator against the drag-free parabola, its sampling rule, its
// stops and the rocket motor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/Ballistics.h"

namespace {

TEST(DragLaw, CoefficientAtEveryJoinOfEveryClass) {
    // Each join is tested at the join and just past it: the law's small steps
    // where its pieces meet are kept, not smoothed.
    struct Case {
        std::int32_t dragClass;
        float mach;
        float cd;
    };
    const Case cases[] = {
        {0, 0.0f, 0.15f}, {11, 0.5f, 0.342f}, {11, 3.0f, 0.342f}, {4, 1.0f, 0.4f}, {13, 1.0f, 0.4f},
        {-1, 1.0f, 0.4f}, {12, 0.5f, 0.0f}, {12, 2.0f, 0.0f},
        {0, 0.6f, 0.150000f}, {0, 0.61f, 0.250000f}, {0, 0.9f, 0.250000f}, {0, 0.91f, 0.250666f},
        {0, 1.1f, 0.461966f}, {0, 1.11f, 0.465519f}, {0, 3.0f, 0.271000f}, {0, 3.01f, 0.271000f},
        {1, 0.6f, 0.080000f}, {1, 0.61f, 0.150000f}, {1, 0.9f, 0.150000f}, {1, 0.91f, 0.238133f},
        {1, 1.1f, 0.438867f}, {1, 1.11f, 0.442243f}, {1, 3.0f, 0.257450f}, {1, 3.01f, 0.257450f},
        {2, 0.89f, 0.260124f}, {2, 0.9f, 0.263573f}, {2, 0.94f, 0.284602f}, {2, 0.95f, 0.333161f},
        {2, 1.075f, 0.553293f}, {2, 1.085f, 0.550096f}, {2, 4.0f, 0.331290f}, {2, 4.01f, 0.331290f},
        {3, 0.89f, 0.520248f}, {3, 0.9f, 0.527146f}, {3, 0.94f, 0.569204f}, {3, 0.95f, 0.666322f},
        {3, 1.075f, 1.106585f}, {3, 1.085f, 1.100193f}, {3, 4.0f, 0.662580f}, {3, 4.01f, 0.662580f},
        {5, 0.8f, 0.498000f}, {5, 0.81f, 0.544800f}, {5, 0.95f, 1.200000f}, {5, 0.96f, 1.268040f},
        {5, 1.1f, 2.247900f}, {5, 1.11f, 2.246010f}, {5, 4.0f, 1.353000f}, {5, 4.01f, 1.350000f},
        {6, 0.8f, 0.166000f}, {6, 0.81f, 0.181600f}, {6, 0.95f, 0.400000f}, {6, 0.96f, 0.422680f},
        {6, 1.1f, 0.749300f}, {6, 1.11f, 0.748670f}, {6, 4.0f, 0.451000f}, {6, 4.01f, 0.450000f},
        {7, 0.82f, 0.160000f}, {7, 0.83f, 0.170000f}, {7, 0.92f, 0.260000f}, {7, 0.93f, 0.308000f},
        {7, 1.03f, 0.668000f}, {7, 1.04f, 0.663920f}, {7, 1.33f, 0.540090f}, {7, 1.34f, 0.512400f},
        {7, 2.5f, 0.350000f}, {7, 2.51f, 0.350000f},
        {8, 0.65f, 1.276550f}, {8, 0.66f, 1.288100f}, {8, 1.05f, 1.737340f}, {8, 1.06f, 1.733688f},
        {8, 2.5f, 1.211100f}, {8, 2.51f, 1.208174f}, {8, 4.0f, 0.769120f}, {8, 4.01f, 0.768084f},
        {8, 5.7f, 0.594000f}, {8, 5.71f, 0.594000f},
        {9, 0.65f, 1.160500f}, {9, 0.66f, 1.171000f}, {9, 1.05f, 1.579400f}, {9, 1.06f, 1.576080f},
        {9, 2.5f, 1.101000f}, {9, 2.51f, 1.098340f}, {9, 4.0f, 0.699200f}, {9, 4.01f, 0.698258f},
        {9, 5.7f, 0.540000f}, {9, 5.71f, 0.540000f},
        {10, 0.65f, 0.725313f}, {10, 0.66f, 0.731875f}, {10, 1.05f, 0.987125f}, {10, 1.06f, 0.985050f},
        {10, 2.5f, 0.688125f}, {10, 2.51f, 0.686462f}, {10, 4.0f, 0.437000f}, {10, 4.01f, 0.436411f},
        {10, 5.7f, 0.337500f}, {10, 5.71f, 0.337500f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.dragClass << " at Mach " << c.mach);
        EXPECT_NEAR(DragCoefficient(c.mach, c.dragClass), c.cd, 5e-5f);
    }
}

TEST(DragLaw, TermScalesWithSpeedSquaredAndModifierAndVanishesForClass12) {
    // 680 m/s is Mach 2.0, where class 7 has Cd 0.42.
    EXPECT_NEAR(DragTerm(680.0f, 7, 0.0f), 0.42f * 4.81e-10f * 680.0f * 680.0f, 1e-10f);
    EXPECT_NEAR(DragTerm(680.0f, 7, 0.5f), 1.5f * 0.42f * 4.81e-10f * 680.0f * 680.0f, 1e-10f);
    EXPECT_EQ(DragTerm(680.0f, 12, 0.5f), 0.0f);
    EXPECT_EQ(DragTerm(0.0f, 2, 0.0f), 0.0f);
}

TEST(DragLaw, SectionalFactorAddsFinsToClass11Only) {
    for (std::int32_t dragClass = 0; dragClass < kDragClassCount; ++dragClass) {
        SCOPED_TRACE(dragClass);
        const float expected = dragClass == 11 ? 220.0f * 220.0f / 20.0f : 120.0f * 120.0f / 20.0f;
        EXPECT_FLOAT_EQ(SectionalDragFactor(120.0f, 20.0f, dragClass), expected);
    }
    // A round of no weight flies without drag rather than dividing by zero.
    EXPECT_EQ(SectionalDragFactor(120.0f, 0.0f, 2), 0.0f);
}

BallisticRound Round(float speed, float diameter, float weight, std::int32_t dragClass) {
    BallisticRound round;
    round.muzzleSpeed = speed;
    round.dragDiameter = diameter;
    round.weight = weight;
    round.dragClass = dragClass;
    return round;
}

Trajectory SampleOne(const BallisticRound& round, float elevation, float rangeWanted, float spacing) {
    const float elevations[1] = {elevation};
    Trajectory trajectories[1];
    SampleTrajectories(round, rangeWanted, spacing, elevations, trajectories);
    return trajectories[0];
}

TEST(Trajectories, Class12FollowsTheParabolaWithinOneStep) {
    const float v0 = 300.0f;
    const float spacing = 50.0f;
    for (const float elevation : {-10.0f, 10.0f, 45.0f}) {
        SCOPED_TRACE(elevation);
        const Trajectory t = SampleOne(Round(v0, 120.0f, 20.0f, 12), elevation, 2000.0f, spacing);
        ASSERT_GT(t.size(), 40u);
        const double e = elevation * 0.01745329;
        const double vx = v0 * std::cos(e);
        const double vz = v0 * std::sin(e);
        // One step of the round's motion bounds where the sample lies past
        // its multiple of the spacing.
        const double step = 0.001 * std::hypot(vx, vz + 9.8 * 10.0);
        for (std::size_t k = 0; k < t.size(); ++k) {
            SCOPED_TRACE(k);
            const double x = static_cast<double>(k) * spacing;
            const double height = x * std::tan(e) - 4.9 * x * x / (vx * vx);
            EXPECT_NEAR(t[k].height, height, step);
            // The first step at or past the range.
            EXPECT_NEAR(static_cast<double>(t[k].time), std::ceil(x / vx * 1000.0), 1.0);
            const double seconds = t[k].time / 1000.0;
            EXPECT_NEAR(t[k].speed, std::hypot(vx, vz - 9.8 * seconds), 0.05);
        }
    }
}

TEST(Trajectories, FirstSampleIsTheMuzzleAndEverySampleComesAfterItsSpacing) {
    const Trajectory bullet = SampleOne(Round(850.0f, 7.62f, 0.0097f, 1), 2.0f, 1000.0f, 50.0f);
    ASSERT_GT(bullet.size(), 2u);
    EXPECT_EQ(bullet[0].height, 0.0f);
    EXPECT_EQ(bullet[0].speed, 850.0f);
    EXPECT_EQ(bullet[0].time, 0u);
    for (std::size_t k = 1; k < bullet.size(); ++k) {
        EXPECT_GT(bullet[k].time, bullet[k - 1].time);
        EXPECT_LT(bullet[k].speed, bullet[k - 1].speed) << "drag slows the bullet";
    }
    // A level drag-free round at 1000 m/s moves exactly 1 m a step: sample k
    // is at step 50 k, and the trajectory stops at the first sample at or
    // past 2050.1 m (2100 m, sample 42).
    const Trajectory level = SampleOne(Round(1000.0f, 100.0f, 10.0f, 12), 0.0f, 2000.0f, 50.0f);
    ASSERT_EQ(level.size(), 43u);
    for (std::size_t k = 0; k < level.size(); ++k) EXPECT_EQ(level[k].time, 50u * k);
}

TEST(Trajectories, StopsOnceASampleLiesDeeperThan1300m) {
    // Steeply down: 50 m of range is about 571 m of fall.
    const Trajectory t = SampleOne(Round(300.0f, 120.0f, 20.0f, 12), -85.0f, 5000.0f, 50.0f);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_LT(t[3].height, -1300.0f);
    EXPECT_GE(t[2].height, -1300.0f);
}

TEST(Trajectories, MotorBurnsAfterItsStartStepUpToItsEnd) {
    // 250 kgf on 10 kg is 245 m/s^2, 0.245 m/s a step, on steps 2 to 100: a
    // sample at step j has gained it for min(j, 100) - 1 steps (and its
    // fall's speed from gravity).
    BallisticRound rocket = Round(1000.0f, 100.0f, 10.0f, 12);
    rocket.motorThrust = 250.0f;
    rocket.motorStart = 1;
    rocket.motorEnd = 100;
    const Trajectory burning = SampleOne(rocket, 0.0f, 1000.0f, 50.0f);
    ASSERT_GT(burning.size(), 4u);
    for (std::size_t k = 1; k < burning.size(); ++k) {
        SCOPED_TRACE(k);
        const float steps = static_cast<float>(std::min<std::uint32_t>(burning[k].time, 100) - 1);
        const float fall = 9.8f * static_cast<float>(burning[k].time) / 1000.0f;
        EXPECT_NEAR(burning[k].speed, std::hypot(1000.0f + 0.245f * steps, fall), 0.03f);
    }
    EXPECT_LT(burning[2].time, 100u) << "the rocket passes 100 m sooner than a coasting round";
    // Start step 0 means no motor whatever the thrust.
    rocket.motorStart = 0;
    const Trajectory cold = SampleOne(rocket, 0.0f, 1000.0f, 50.0f);
    ASSERT_GT(cold.size(), 2u);
    EXPECT_NEAR(cold[2].speed, 1000.0f, 0.01f);
    EXPECT_EQ(cold[2].time, 100u);
}

TEST(Trajectories, NoMuzzleSpeedSamplesNothing) {
    const float elevations[2] = {10.0f, 45.0f};
    for (const float speed : {0.0f, -5.0f}) {
        Trajectory trajectories[2];
        SampleTrajectories(Round(speed, 81.0f, 4.1f, 7), 1000.0f, 25.0f, elevations, trajectories);
        EXPECT_TRUE(trajectories[0].empty());
        EXPECT_TRUE(trajectories[1].empty());
    }
}

TEST(Trajectories, EachElevationSampledWithOthersEqualsItSampledAlone) {
    // Trajectories of very different lengths, so that they end in another
    // order than they were given.
    const float elevations[6] = {85.0f, -85.0f, 0.0f, 45.0f, -10.0f, 20.0f};
    BallisticRound rocket = Round(300.0f, 85.0f, 2.6f, 6);
    rocket.motorThrust = 49.1f;
    rocket.motorStart = 10;
    rocket.motorEnd = 400;
    for (const BallisticRound& round : {rocket, Round(850.0f, 7.62f, 0.0097f, 1)}) {
        Trajectory together[6];
        SampleTrajectories(round, 2000.0f, 50.0f, elevations, together);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(elevations[i]);
            const Trajectory alone = SampleOne(round, elevations[i], 2000.0f, 50.0f);
            ASSERT_EQ(together[i].size(), alone.size());
            for (std::size_t k = 0; k < alone.size(); ++k) {
                EXPECT_EQ(together[i][k].height, alone[k].height);
                EXPECT_EQ(together[i][k].speed, alone[k].speed);
                EXPECT_EQ(together[i][k].time, alone[k].time);
            }
        }
    }
}

TEST(Trajectories, SampledToDescentEndsAtTheFirstSampleBelowTheMuzzle) {
    const BallisticRound bomb = Round(200.0f, 81.0f, 4.1f, 7);
    const Trajectory whole = SampleOne(bomb, 45.0f, 5000.0f, 25.0f);
    Trajectory descent;
    SampleToDescent(bomb, 5000.0f, 25.0f, 45.0f, descent);
    ASSERT_GT(descent.size(), 2u);
    ASSERT_LT(descent.size(), whole.size());
    EXPECT_LT(descent.back().height, 0.0f);
    EXPECT_GE(descent[descent.size() - 2].height, 0.0f);
    for (std::size_t k = 0; k < descent.size(); ++k) {
        EXPECT_EQ(descent[k].height, whole[k].height);
        EXPECT_EQ(descent[k].speed, whole[k].speed);
        EXPECT_EQ(descent[k].time, whole[k].time);
    }
}

}  // namespace
