// The blast law against its worked figures (to about four significant
// figures), its branches at the table's ends and its continuation.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/BlastLaw.h"

namespace {

constexpr float kPound = 0.45359239f;

void ExpectClose(float actual, float expected, float relative) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * relative) << "expected about " << expected;
}

TEST(BlastLaw, OverpressureMatchesTheWorkedFigures) {
    struct Case {
        float charge, range, psi;
    };
    const Case cases[] = {
        {1.0f, 5.0f, 6.36f},  {1.0f, 10.0f, 1.98f}, {1.0f, 20.0f, 0.73f}, {1.0f, 1.0f, 189.0f},
        {0.1842f, 5.0f, 2.43f}, {0.1842f, 20.0f, 0.37f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charge << " kg at " << c.range << " m");
        ExpectClose(BlastOverpressure(c.charge, c.range, 0.0f), c.psi, 0.006f);
    }
}

TEST(BlastLaw, RangeMatchesTheWorkedFiguresAndMeetsTheForwardLawAtTheBandEdge) {
    ExpectClose(BlastRange(1.0f, 0.4f), 34.7f, 0.003f);
    ExpectClose(BlastRange(1.0f, 3.0f), 7.73f, 0.003f);
    ExpectClose(BlastRange(1.0f, 100.0f), 1.34f, 0.005f);
    EXPECT_FLOAT_EQ(BlastRadiusForOverpressure(2.0f, 3.0f), BlastRange(2.0f, 3.0f));
    // At the 0.4 psi range the forward law gives about 0.4, and just beyond
    // it the continuation carries on without a jump.
    const float edge = BlastRange(1.0f, 0.4f);
    ExpectClose(BlastOverpressureAt(edge, 1.0f), 0.4f, 0.02f);
    EXPECT_LT(BlastOverpressureAt(edge * 1.01f, 1.0f), BlastOverpressureAt(edge * 0.99f, 1.0f));
    EXPECT_NEAR(BlastOverpressureAt(edge * 1.001f, 1.0f), BlastOverpressureAt(edge * 0.999f, 1.0f), 0.01f);
    // Outside the band the inverse scales by the cube root.
    ExpectClose(BlastRange(1.0f, 0.05f), BlastRange(1.0f, 0.4f) * 2.0f, 1e-4f);
}

TEST(BlastLaw, TheTablesEndsAndTheMinimumRange) {
    // Exactly 0.01 lb: row 0 through the interpolation (t = 0).
    const BlastCurve& first = kBlastCurves[0];
    const float feet = 3.0f / 0.3048f;
    const float row0 = first.coefficient * std::pow(feet - first.offset, first.exponent) + first.floor;
    ASSERT_GT(row0, 0.4f);
    ExpectClose(BlastOverpressureAt(3.0f, 0.01f * kPound), row0, 1e-4f);
    // Exactly 4640 lb: the heavy branch with exponent 0 is row 17's curve.
    const BlastCurve& last = kBlastCurves[kBlastCurveCount - 1];
    const float range = 60.0f;
    const float row17 = last.coefficient * std::pow(range / 0.3048f - last.offset, last.exponent) + last.floor;
    ExpectClose(BlastOverpressureAt(range, 4640.0f * kPound), row17, 1e-5f);
    // Heavier and lighter charges than the table still grow with weight.
    EXPECT_GT(BlastOverpressure(5000.0f, 100.0f, 0.0f), BlastOverpressure(2100.0f, 100.0f, 0.0f));
    EXPECT_LT(BlastOverpressure(0.002f, 1.0f, 0.0f), BlastOverpressure(0.0045f, 1.0f, 0.0f));
    EXPECT_GT(BlastRange(5000.0f, 3.0f), BlastRange(2100.0f, 3.0f));
    EXPECT_LT(BlastRange(0.002f, 3.0f), BlastRange(0.0045f, 3.0f));
    // A range of 0 with no minimum is taken at 0.001 m; with 2 m every
    // closer range gives the 2 m value.
    ExpectClose(BlastOverpressure(1.0f, 0.0f, 0.0f), 1.5e6f, 0.05f);
    EXPECT_FLOAT_EQ(BlastOverpressure(1.0f, 0.0f, 0.0f), BlastOverpressureAt(0.001f, 1.0f));
    EXPECT_FLOAT_EQ(BlastOverpressure(1.0f, 0.5f, 2.0f), BlastOverpressureAt(2.0f, 1.0f));
    EXPECT_FLOAT_EQ(BlastOverpressure(1.0f, 3.0f, 2.0f), BlastOverpressureAt(3.0f, 1.0f));
}

}  // namespace
