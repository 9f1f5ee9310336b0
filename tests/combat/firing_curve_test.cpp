// Firing curves: the shared interpolation on hand-made trajectories, a gun's
// and a mortar's curves checked by flying the answer they give, the mortar's
// charge search, charges and minimum range, and the flat-fire curve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/FiringCurve.h"

namespace {

constexpr float kRad = 0.01745329f;

// A trajectory whose sample k has the height heights[k], the speed
// speed - k and the time k x msPerSample.
Trajectory Made(std::vector<float> heights, float speed = 100.0f, std::uint32_t msPerSample = 100) {
    Trajectory t;
    for (std::size_t k = 0; k < heights.size(); ++k) {
        t.push_back({heights[k], speed - static_cast<float>(k), static_cast<std::uint32_t>(k) * msPerSample});
    }
    return t;
}

// Outputs preset to values no solution gives, to see which were written.
struct Outputs {
    float elevation = -99.0f;
    std::uint32_t time = 12345;
    float muzzle = -99.0f;
    float arrival = -99.0f;
    bool Untouched() const { return elevation == -99.0f && time == 12345 && muzzle == -99.0f && arrival == -99.0f; }
};

bool Solve(std::span<const Trajectory> t, std::span<const float> e, float range, float height, Outputs& out) {
    return SolveFromTrajectories(t, e, 50.0f, range, height, &out.elevation, &out.time, &out.arrival);
}

TEST(SolveFromTrajectories, BlendsTheFirstTrajectoryAtOrAboveTheHeightWithTheOneBelow) {
    const Trajectory t[3] = {Made({0, -10, -30, -60}, 100.0f, 100), Made({0, 5, 8, 2}, 200.0f, 120),
                             Made({0, 20, 30, 30}, 300.0f, 140)};
    const float e[3] = {0.0f, 10.0f, 20.0f};
    Outputs out;
    // 75 m is halfway between samples 1 and 2: heights -20, 6.5, 25, times
    // 150, 180, 210, speeds 98.5, 198.5, 298.5; the height lies three
    // quarters of the way up from trajectory 0 to 1.
    ASSERT_TRUE(Solve(t, e, 75.0f, 6.5f - 0.25f * 26.5f, out));
    EXPECT_NEAR(out.elevation, 7.5f * kRad, 1e-6f);
    EXPECT_EQ(out.time, 172u);
    EXPECT_NEAR(out.arrival, 173.5f, 1e-3f);
    // At exactly a multiple of the spacing sample k alone counts: at 100 m
    // (sample 2: -30, 8, 30) a height of 19 lies halfway from 1 to 2.
    ASSERT_TRUE(Solve(t, e, 100.0f, 19.0f, out));
    EXPECT_NEAR(out.elevation, 15.0f * kRad, 1e-6f);
    EXPECT_EQ(out.time, 260u);
    EXPECT_NEAR(out.arrival, 248.0f, 1e-3f);
}

TEST(SolveFromTrajectories, AboveEveryTrajectoryAnswersFalseWithTheLastOnesValues) {
    const Trajectory t[3] = {Made({0, -10, -30, -60}), Made({0, 5, 8, 2}), Made({0, 20, 30, 30})};
    const float e[3] = {0.0f, 10.0f, 20.0f};
    Outputs out;
    EXPECT_FALSE(Solve(t, e, 50.0f, 21.0f, out));
    EXPECT_NEAR(out.elevation, 20.0f * kRad, 1e-6f);
    EXPECT_EQ(out.time, 100u);
    EXPECT_NEAR(out.arrival, 99.0f, 1e-4f);
}

TEST(SolveFromTrajectories, ALoneQualifyingTrajectoryIsTrueOnlyAtItsOwnHeight) {
    const Trajectory t[1] = {Made({0, 12, 20})};
    const float e[1] = {5.0f};
    struct Case {
        float height;
        bool solved;
    };
    for (const Case c : {Case{12.0f, true}, Case{11.0f, false}, Case{13.0f, false}}) {
        SCOPED_TRACE(c.height);
        Outputs out;
        EXPECT_EQ(Solve(t, e, 50.0f, c.height, out), c.solved);
        EXPECT_NEAR(out.elevation, 5.0f * kRad, 1e-6f);
        EXPECT_EQ(out.time, 100u);
    }
    // The first trajectory qualifying: it is its own neighbour below.
    const Trajectory two[2] = {Made({0, 12, 20}), Made({0, 30, 40})};
    const float e2[2] = {5.0f, 9.0f};
    Outputs out;
    EXPECT_FALSE(Solve(two, e2, 50.0f, 11.0f, out));
    EXPECT_TRUE(Solve(two, e2, 50.0f, 12.0f, out));
}

TEST(SolveFromTrajectories, ATrajectoryTooShortIsSkippedAndTheNextAnswersAlone) {
    // Trajectory 0 ends before sample 3; trajectory 1 reaches it.
    const Trajectory t[2] = {Made({0, 1, 2}), Made({0, 5, 9, 12, 14})};
    const float e[2] = {0.0f, 30.0f};
    Outputs out;
    EXPECT_TRUE(Solve(t, e, 150.0f, 4.0f, out));
    EXPECT_NEAR(out.elevation, 30.0f * kRad, 1e-6f);
    EXPECT_EQ(out.time, 300u);
}

TEST(SolveFromTrajectories, RangesNoTrajectoryCoversWriteNothing) {
    const Trajectory t[2] = {Made({0, -1, -2}), Made({0, 1, 2})};
    const float e[2] = {0.0f, 10.0f};
    for (const float range : {100.0f, 5000.0f, -10.0f, 1e30f, std::nanf("")}) {
        SCOPED_TRACE(range);
        Outputs out;
        EXPECT_FALSE(Solve(t, e, range, 0.0f, out));
        EXPECT_TRUE(out.Untouched());
    }
    Outputs out;
    EXPECT_FALSE(SolveFromTrajectories({}, {}, 50.0f, 10.0f, 0.0f, &out.elevation, &out.time, &out.arrival));
    EXPECT_TRUE(out.Untouched());
}

// The gun: a 7.62 mm bullet of 9.7 g at 850 m/s.
DirectFireCurve FixtureGun() {
    DirectFireCurve curve;
    BuildDirectFireCurve(850.0f, 7.62f, 0.0097f, 1, 0.0f, 0.0f, 0, 0, 1500.0f, curve);
    return curve;
}

// Flies the round once at the elevation (rad) and answers its sample at the
// range (spacing 1 m, so within one step of it).
TrajectorySample Fly(const BallisticRound& round, float elevation, float range) {
    const float e[1] = {elevation / kRad};
    Trajectory t[1];
    SampleTrajectories(round, range, 1.0f, e, t);
    const auto k = static_cast<std::size_t>(range);
    return k < t[0].size() ? t[0][k] : TrajectorySample{-1e9f, 0.0f, 0};
}

TEST(DirectFireCurve, TheAnswerFlownHitsThePoint) {
    static const DirectFireCurve curve = FixtureGun();
    BallisticRound bullet{850.0f, 7.62f, 0.0097f, 1, 0.0f, 0.0f, 0, 0};
    struct Case {
        float range, height;
    };
    for (const Case c : {Case{100.0f, 0.0f}, Case{325.0f, 0.0f}, Case{600.0f, 12.0f}, Case{900.0f, -20.0f},
                         Case{1200.0f, 40.0f}}) {
        SCOPED_TRACE(testing::Message() << c.range << " m, " << c.height << " m");
        float elevation = 0.0f, muzzle = 0.0f, arrival = 0.0f;
        std::uint32_t time = 0;
        ASSERT_TRUE(curve.Solve(c.range, c.height, &elevation, &time, &muzzle, &arrival));
        EXPECT_EQ(muzzle, 850.0f);
        const TrajectorySample flown = Fly(bullet, elevation, c.range);
        EXPECT_NEAR(flown.height, c.height, 0.05f);
        EXPECT_NEAR(static_cast<float>(time), static_cast<float>(flown.time), 2.0f);
        EXPECT_NEAR(arrival, flown.speed, 0.5f);
        EXPECT_LT(arrival, 850.0f);
    }
}

TEST(DirectFireCurve, ATargetAboveEveryTrajectoryGivesFalseWithThe85DegreeValues) {
    static const DirectFireCurve curve = FixtureGun();
    float elevation = 0.0f, muzzle = 0.0f, arrival = 0.0f;
    std::uint32_t time = 0;
    EXPECT_FALSE(curve.Solve(500.0f, 1e5f, &elevation, &time, &muzzle, &arrival));
    const TrajectorySample& top = curve.trajectories[kDirectFireElevationCount - 1][10];
    EXPECT_FLOAT_EQ(elevation, 85.0f * kRad);
    EXPECT_EQ(time, top.time);
    EXPECT_FLOAT_EQ(arrival, top.speed);
    EXPECT_EQ(muzzle, 850.0f);
}

TEST(DirectFireCurve, NoMuzzleSpeedSolvesNothing) {
    DirectFireCurve curve;
    BuildDirectFireCurve(0.0f, 7.62f, 0.0097f, 1, 0.0f, 0.0f, 0, 0, 1500.0f, curve);
    for (const Trajectory& t : curve.trajectories) EXPECT_TRUE(t.empty());
    EXPECT_FALSE(curve.Solve(0.0f, 0.0f, nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(curve.Solve(300.0f, 0.0f, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(curve.MinimumRange(), 0.0f);
}

// The mortar: an 81 mm bomb of 4.1 kg, 3490 m at most, 86 degrees at most.
struct FixtureMortar {
    BallisticRound bomb{0.0f, 81.0f, 4.1f, 7, 0.0f, 0.0f, 0, 0};
    float maximumRange = 3490.0f;
    MortarCurve curve;
    FixtureMortar() { BuildMortarCurve(81.0f, 4.1f, 7, 0.0f, maximumRange, 86.0f, curve); }
};

const FixtureMortar& Mortar() {
    static const FixtureMortar mortar;
    return mortar;
}

// Where a trajectory sampled every 25 m first drops below the muzzle.
float LandingRange(const BallisticRound& round, float elevationDegrees, float rangeWanted) {
    const float e[1] = {elevationDegrees};
    Trajectory t[1];
    SampleTrajectories(round, rangeWanted, 25.0f, e, t);
    for (std::size_t i = 1; i < t[0].size(); ++i) {
        if (t[0][i].height < 0.0f) {
            const float before = t[0][i - 1].height;
            return (static_cast<float>(i - 1) + before / (before - t[0][i].height)) * 25.0f;
        }
    }
    return -1.0f;
}

// Flies the round at the elevation (rad), 1 m samples, and answers the first
// sample on the way down below the height, with its range (m) in place of
// its height.
TrajectorySample Descent(const BallisticRound& round, float elevation, float height, float rangeWanted) {
    const float e[1] = {elevation / kRad};
    Trajectory t[1];
    SampleTrajectories(round, rangeWanted, 1.0f, e, t);
    bool rising = true;
    for (std::size_t k = 1; k < t[0].size(); ++k) {
        if (t[0][k].height < t[0][k - 1].height) rising = false;
        if (!rising && t[0][k].height < height) return {static_cast<float>(k), t[0][k].speed, t[0][k].time};
    }
    return {-1.0f, 0.0f, 0};
}

TEST(MortarCurve, TheFullChargeCarriesFivePastTheMaximumRangeAt45Degrees) {
    const FixtureMortar& m = Mortar();
    BallisticRound full = m.bomb;
    full.muzzleSpeed = m.curve.charges[kMortarChargeCount - 1].muzzleSpeed;
    EXPECT_NEAR(LandingRange(full, 45.0f, m.maximumRange + 305.0f), m.maximumRange + 5.0f, 0.25f);
}

TEST(MortarCurve, ChargesAndElevations) {
    const FixtureMortar& m = Mortar();
    const float full = m.curve.charges[kMortarChargeCount - 1].muzzleSpeed;
    for (std::int32_t i = 0; i < kMortarChargeCount; ++i) {
        EXPECT_NEAR(m.curve.charges[i].muzzleSpeed, (0.318f + 0.682f * static_cast<float>(i) / 4.0f) * full,
                    full * 1e-6f);
        for (const Trajectory& t : m.curve.charges[i].trajectories) EXPECT_FALSE(t.empty());
    }
    for (std::int32_t k = 0; k < kMortarElevationCount; ++k) {
        EXPECT_FLOAT_EQ(m.curve.elevations[k], 86.0f - static_cast<float>(k) * 41.0f / 8.0f);
    }
    EXPECT_EQ(m.curve.elevations[kMortarElevationCount - 1], 45.0f);
}

TEST(MortarCurve, TheAnswerFlownHitsThePointWithTheWeakestChargeThatReachesIt) {
    const FixtureMortar& m = Mortar();
    struct Case {
        float range, height;
    };
    for (const Case c : {Case{400.0f, 0.0f}, Case{1500.0f, 0.0f}, Case{2500.0f, 30.0f}, Case{3400.0f, -15.0f}}) {
        SCOPED_TRACE(testing::Message() << c.range << " m, " << c.height << " m");
        float elevation = 0.0f, muzzle = 0.0f, arrival = 0.0f;
        std::uint32_t time = 0;
        ASSERT_TRUE(m.curve.Solve(c.range, c.height, &elevation, &time, &muzzle, &arrival));
        EXPECT_GE(elevation, 45.0f * kRad - 1e-6f);
        EXPECT_LE(elevation, 86.0f * kRad + 1e-6f);
        // The charge is the weakest whose trajectories reach the point.
        std::int32_t charge = 0;
        while (charge < kMortarChargeCount && m.curve.charges[charge].muzzleSpeed != muzzle) ++charge;
        ASSERT_LT(charge, kMortarChargeCount);
        for (std::int32_t weaker = 0; weaker < charge; ++weaker) {
            EXPECT_FALSE(SolveFromTrajectories(m.curve.charges[weaker].trajectories, m.curve.elevations,
                                               kMortarSpacing, c.range, c.height, nullptr, nullptr, nullptr));
        }
        // Flown at the answer the bomb comes down through the height near the
        // range: the mortar's trajectories lie 5 degrees apart, and high
        // angles fall steeply, so the error is taken along the range.
        BallisticRound round = m.bomb;
        round.muzzleSpeed = muzzle;
        const TrajectorySample landing = Descent(round, elevation, c.height, m.maximumRange + 100.0f);
        EXPECT_NEAR(static_cast<float>(landing.time), static_cast<float>(time), 0.01f * landing.time + 20.0f);
        EXPECT_NEAR(landing.height, c.range, 0.015f * c.range + 5.0f);
        EXPECT_NEAR(arrival, landing.speed, 2.0f);
    }
}

TEST(MortarCurve, OutOfReachReportsTheStrongestChargeAndBelowTheMinimumWritesNothing) {
    const FixtureMortar& m = Mortar();
    float muzzle = 0.0f;
    EXPECT_FALSE(m.curve.Solve(m.maximumRange + 400.0f, 0.0f, nullptr, nullptr, &muzzle, nullptr));
    EXPECT_EQ(muzzle, m.curve.charges[kMortarChargeCount - 1].muzzleSpeed);

    const float minimum = m.curve.MinimumRange();
    ASSERT_GT(minimum, 25.0f);
    Outputs out;
    EXPECT_FALSE(m.curve.Solve(minimum - 1.0f, 0.0f, &out.elevation, &out.time, &out.muzzle, &out.arrival));
    EXPECT_TRUE(out.Untouched());
    EXPECT_TRUE(m.curve.Solve(minimum + 1.0f, 0.0f, &out.elevation, &out.time, &out.muzzle, &out.arrival));
    // The weakest charge's highest trajectory lands there.
    BallisticRound weakest = m.bomb;
    weakest.muzzleSpeed = m.curve.charges[0].muzzleSpeed;
    EXPECT_NEAR(minimum, LandingRange(weakest, 86.0f, m.maximumRange), 1e-3f);
}

TEST(MortarCurve, MinimumRangeOfHandMadeTrajectories) {
    struct Case {
        std::vector<float> heights;
        float minimum;
    };
    const Case cases[] = {
        {{0, 30, 10, -10, -50}, 62.5f},  // down between samples 2 and 3
        {{0, 30, 10, 0, -50}, 75.0f},    // exactly at height 0 on sample 3
        {{0, -5, -20}, 0.0f},            // below from the first sample on
        {{0, 0, -20}, 0.0f},             // level on sample 1
        {{0, 10, 20, 30}, 25.0f},        // never down
        {{}, 25.0f},
    };
    for (const Case& c : cases) {
        MortarCurve curve;
        curve.charges[0].trajectories[0] = Made(c.heights);
        EXPECT_FLOAT_EQ(curve.MinimumRange(), c.minimum);
    }
}

TEST(MortarCurve, NoMaximumRangeSolvesNothing) {
    MortarCurve curve;
    BuildMortarCurve(81.0f, 4.1f, 7, 0.0f, 0.0f, 86.0f, curve);
    for (const MortarCurve::Charge& charge : curve.charges) {
        EXPECT_EQ(charge.muzzleSpeed, 0.0f);
        for (const Trajectory& t : charge.trajectories) EXPECT_TRUE(t.empty());
    }
    for (const float range : {0.0f, 25.0f, 100.0f}) {
        EXPECT_FALSE(curve.Solve(range, 0.0f, nullptr, nullptr, nullptr, nullptr));
    }
}

TEST(FlatFireCurve, LineOfSightPlusTwoDegreesOrLevel) {
    struct Case {
        bool level;
        float range, height;
        float elevation;
        std::uint32_t time;
    };
    const Case cases[] = {
        {false, 1000.0f, 0.0f, 0.03490658f, 4000},
        {false, 500.0f, 500.0f, 0.78539816f + 0.03490658f, 2000},
        {false, 255.0f, -30.0f, std::atan2(-30.0f, 255.0f) + 0.03490658f, 1020},
        {true, 1000.0f, 300.0f, 0.0f, 4000},
        {true, 999.9f, 0.0f, 0.0f, 3999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range << " m, " << c.height << " m, level " << c.level);
        const FlatFireCurve curve(200.0f, 250.0f, c.level);
        float elevation = -1.0f, muzzle = 0.0f, arrival = 0.0f;
        std::uint32_t time = 0;
        EXPECT_TRUE(curve.Solve(c.range, c.height, &elevation, &time, &muzzle, &arrival));
        EXPECT_NEAR(elevation, c.elevation, 1e-6f);
        EXPECT_EQ(time, c.time);
        EXPECT_EQ(muzzle, 200.0f);
        EXPECT_EQ(arrival, 250.0f);
        EXPECT_EQ(curve.MinimumRange(), 0.0f);
    }
    // A round of no flight speed arrives at once rather than dividing by 0.
    std::uint32_t time = 7;
    EXPECT_TRUE(FlatFireCurve(200.0f, 0.0f, false).Solve(100.0f, 0.0f, nullptr, &time, nullptr, nullptr));
    EXPECT_EQ(time, 0u);
}

}  // namespace
