// The shot rating's helpers: the range error of an elevation error against
// curves of known shape, the dispersion share, and the hit probability's
// size floor, closed-window recursion and guards, on stub curves and on a
// built gun curve.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/FiringCurve.h"
#include "combat/HitProbability.h"

namespace {

// A curve that reaches every range up to its reach, with an elevation
// growing by slope rad per metre from base, and a fixed flight time.
class StubCurve : public FiringCurve {
public:
    StubCurve(float reachMetres, float baseElevation, float slopePerMetre, std::uint32_t flightMs)
        : reach(reachMetres), base(baseElevation), slope(slopePerMetre), ms(flightMs) {}

    bool Solve(float range, float /*height*/, float* elevation, std::uint32_t* flightTime, float* /*muzzle*/,
               float* /*arrival*/) const override {
        if (range > reach) return false;
        if (elevation != nullptr) *elevation = base + slope * range;
        if (flightTime != nullptr) *flightTime = ms;
        return true;
    }
    float MinimumRange() const override { return 0.0f; }

private:
    float reach, base, slope;
    std::uint32_t ms;
};

TEST(RangeErrorOfElevation, StillElevationAdds15PerTryUntilTheCurveRunsOut) {
    struct Case {
        float reach;
        float error;
    };
    // Aimed at 500 m: the tries go to 530, 545 and 560 m.
    const Case cases[] = {
        {499.0f, 30.0f},  // the range itself is out of reach
        {529.0f, 30.0f}, {530.0f, 45.0f}, {545.0f, 60.0f}, {560.0f, 75.0f}, {5000.0f, 75.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reach);
        EXPECT_FLOAT_EQ(RangeErrorOfElevation(500.0f, 0.0f, 0.01f, StubCurve(c.reach, 0.02f, 0.0f, 1000)), c.error);
    }
}

TEST(RangeErrorOfElevation, ScalesTheStepUntilTheElevationChangesByItsShareOfTheError) {
    // 1e-4 rad per metre: 0.3756 x 0.01 rad of elevation is 37.56 m, found
    // in one try and kept by the next two.
    EXPECT_NEAR(RangeErrorOfElevation(500.0f, 0.0f, 0.01f, StubCurve(5000.0f, 0.0f, 1e-4f, 1000)), 37.56f, 1e-3f);
    // A nearly flat curve doubles the step at most each try.
    EXPECT_NEAR(RangeErrorOfElevation(500.0f, 0.0f, 0.01f, StubCurve(5000.0f, 0.0f, 1e-6f, 1000)), 240.0f, 1e-3f);
}

TEST(IndirectRangeError, IsProportionalToTheDispersion) {
    EXPECT_FLOAT_EQ(IndirectRangeError(0.01f), 4.777632f);
    EXPECT_EQ(IndirectRangeError(0.0f), 0.0f);
}

TEST(DispersionShare, ZeroBelowOneAboveAndThePolynomialBetween) {
    struct Case {
        float a, share;
    };
    const Case cases[] = {
        {-1.0f, 0.0f},       {0.0f, 0.0f},        {0.1f, 0.0571326f}, {0.5f, 0.7263734f},
        {0.974f, 1.0044759f},  // the polynomial's peak, a little above 1
        {0.9999f, 0.9960460f}, {1.0f, 1.0f},      {3.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_NEAR(DispersionShare(c.a), c.share, 1e-5f);
    }
}

TEST(HitProbability, ATargetOfNoSizeCountsAsOneCentimetreSquare) {
    const StubCurve curve(5000.0f, 0.01f, 0.0f, 500);
    const float floor = HitProbability(100.0f, 0.0f, 0.01f, 0.01f, 0.001f, curve);
    EXPECT_GT(floor, 0.0f);
    EXPECT_EQ(HitProbability(100.0f, 0.0f, 0.0f, 0.0f, 0.001f, curve), floor);
    EXPECT_EQ(HitProbability(100.0f, 0.0f, -3.0f, -3.0f, 0.001f, curve), floor);
}

TEST(HitProbability, WindowsOfKnownShares) {
    // 1 s of flight at 100 m: v = h / 9.8, so a 9.8 m tall target with an
    // elevation of 0.05 rad has a vertical half-window of 0.05 rad, ten
    // dispersions of 0.005 rad: every vertical share is 1. A 1.01 m wide
    // target has a horizontal half-window of just over one dispersion: its
    // shares are 1 as well.
    const StubCurve curve(5000.0f, 0.05f, 0.0f, 1000);
    EXPECT_NEAR(HitProbability(100.0f, 0.0f, 1.01f, 9.8f, 0.005f, curve), 1.0f, 1e-6f);
    // 0.4 m wide: horizontal shares of 0.4, 0.46188, 0.56569 and 0.8
    // dispersions, each the smaller of its pair.
    const float expected = 0.125f + 0.125f * DispersionShare(0.4f) + 0.25f * DispersionShare(0.46188f) +
                           0.25f * DispersionShare(0.56569f) + 0.25f * DispersionShare(0.8f);
    EXPECT_NEAR(HitProbability(100.0f, 0.0f, 0.4f, 9.8f, 0.005f, curve), expected, 1e-4f);
    // No dispersion puts every round in an open window.
    EXPECT_NEAR(HitProbability(100.0f, 0.0f, 0.4f, 9.8f, 0.0f, curve), 1.0f, 1e-6f);
}

TEST(HitProbability, AnAimOffsetClosingTheWindowGivesAQuarterOfAFourTimesTallerTarget) {
    // 1 s of flight at 100 m: v = h / 9.8 - a / 100. An offset of 20 m
    // closes the window of a 1 m target (0.102 - 0.2) but not of a 4 m one.
    const StubCurve curve(5000.0f, 0.02f, 0.0f, 1000);
    const float tall = HitProbability(100.0f, 20.0f, 1.0f, 4.0f, 0.01f, curve);
    ASSERT_GT(tall, 0.0f);
    EXPECT_FLOAT_EQ(HitProbability(100.0f, 20.0f, 1.0f, 1.0f, 0.01f, curve), tall / 4.0f);
    // Twice over: 1 m -> 4 m -> 16 m for an offset of 100 m (v = 1.63 - 1 at
    // 16 m).
    const float taller = HitProbability(100.0f, 100.0f, 1.0f, 16.0f, 0.01f, curve);
    ASSERT_GT(taller, 0.0f);
    EXPECT_FLOAT_EQ(HitProbability(100.0f, 100.0f, 1.0f, 1.0f, 0.01f, curve), taller / 16.0f);
    // An offset that only a target over 100 m tall would clear (it needs
    // 294 m; the heights go 1, 4, 16, 64, 256): 0.
    EXPECT_EQ(HitProbability(100.0f, 3000.0f, 1.0f, 1.0f, 0.01f, curve), 0.0f);
    EXPECT_EQ(HitProbability(100.0f, 3000.0f, 1.0f, 101.0f, 0.01f, curve), 0.0f);
}

TEST(HitProbability, OutOfReachAndDegenerateInputsGiveZeroNotNaN) {
    const StubCurve curve(300.0f, 0.01f, 0.0f, 500);
    EXPECT_EQ(HitProbability(301.0f, 0.0f, 2.0f, 2.0f, 0.001f, curve), 0.0f);
    // Range 0: the offset is not divided by it.
    EXPECT_EQ(HitProbability(0.0f, 0.5f, 2.0f, 2.0f, 0.001f, curve), 0.0f);
    // A round arriving at once (a flat curve at a few centimetres) counts its
    // first 1 ms step.
    const FlatFireCurve flat(200.0f, 250.0f, false);
    const float close = HitProbability(0.05f, 0.0f, 2.0f, 2.0f, 0.001f, flat);
    EXPECT_FALSE(std::isnan(close));
    EXPECT_GT(close, 0.0f);
    // A gun with no muzzle speed reaches nothing.
    DirectFireCurve dead;
    BuildDirectFireCurve(0.0f, 7.62f, 0.0097f, 1, 0.0f, 0.0f, 0, 0, 1500.0f, dead);
    EXPECT_EQ(HitProbability(200.0f, 0.0f, 2.0f, 2.0f, 0.001f, dead), 0.0f);
    EXPECT_EQ(RangeErrorOfElevation(200.0f, 0.0f, 0.001f, dead), 30.0f);
}

TEST(HitProbability, OnAGunCurveFallsWithRangeAndGrowsWithTargetSize) {
    DirectFireCurve gun;
    BuildDirectFireCurve(850.0f, 7.62f, 0.0097f, 1, 0.0f, 0.0f, 0, 0, 1500.0f, gun);
    const float dispersion = 0.02f;
    float previous = 2.0f;
    for (const float range : {100.0f, 300.0f, 600.0f, 1000.0f}) {
        SCOPED_TRACE(range);
        const float p = HitProbability(range, 0.0f, 2.5f, 2.0f, dispersion, gun);
        EXPECT_GT(p, 0.0f);
        EXPECT_LT(p, previous);
        EXPECT_GT(HitProbability(range, 0.0f, 5.0f, 4.0f, dispersion, gun), p);
        previous = p;
    }
    // The range error grows with the angular error it stands for.
    EXPECT_LT(RangeErrorOfElevation(600.0f, 0.0f, 0.001f, gun), RangeErrorOfElevation(600.0f, 0.0f, 0.004f, gun));
}

}  // namespace
