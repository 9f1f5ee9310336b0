/*
 * Turns a charge and a range into an overpressure, and a charge and an overpressure into a range,
 * from one table of fitted curves. Both directions convert to pounds and feet, then hand
 * LookUpCurves one function that evaluates a curve and two that scale its answer past the table's
 * ends. The forward law leans on the inverse: when the table's pressure leaves the band, it asks
 * BlastRange for the range at the band's edge and continues from there. BlastRange does not call
 * back, so the two cannot recurse.
 */
#include "combat/BlastLaw.h"

#include <cmath>

// Weights must rise strictly from row to row: CurveAbove stops at the first heavier row, and
// LookUpCurves divides by the gap between neighbours.
const BlastCurve kBlastCurves[kBlastCurveCount] = {
    {0.01f, 21.134901f, 0.436272f, -1.490187f, 0.138571f},
    {0.0215f, 38.979061f, 0.401224f, -1.623099f, 0.170412f},
    {0.0464f, 61.126549f, 0.445693f, -1.620683f, 0.164328f},
    {0.1f, 98.899467f, 0.461032f, -1.635497f, 0.161297f},
    {0.215f, 131.016052f, 0.859039f, -1.604787f, 0.173632f},
    {0.464f, 249.937195f, 0.811070f, -1.685165f, 0.183930f},
    {1.0f, 334.425262f, 1.260078f, -1.640441f, 0.171258f},
    {2.15f, 531.987427f, 1.609922f, -1.658730f, 0.186525f},
    {4.64f, 828.028809f, 2.023470f, -1.662638f, 0.187044f},
    {10.0f, 894.439026f, 3.241203f, -1.563941f, 0.146166f},
    {21.5f, 1995.235962f, 3.461222f, -1.672758f, 0.189862f},
    {46.4f, 2934.134033f, 4.432953f, -1.660553f, 0.182468f},
    {100.0f, 3486.516357f, 6.535523f, -1.600297f, 0.157671f},
    {215.0f, 7960.086426f, 7.080607f, -1.695861f, 0.197664f},
    {464.0f, 11046.157227f, 9.424079f, -1.671695f, 0.181486f},
    {1000.0f, 14161.463867f, 13.197370f, -1.635159f, 0.170993f},
    {2150.0f, 29297.251953f, 15.053826f, -1.695497f, 0.200034f},
    {4640.0f, 42615.171875f, 19.906443f, -1.684192f, 0.184268f},
};

namespace {

constexpr float kMetresPerFoot = 0.3048f;
constexpr float kKilogramsPerPound = 0.45359239f;
constexpr float kSmallestArgument = 0.00001f;
constexpr float kDefaultMinimumRange = 0.001f;
constexpr float kBandLow = 0.4f;
constexpr float kBandHigh = 100.0f;
constexpr double kLowWeightScale = 3.85;
constexpr float kHeavyRangeScale = 421390.19f;
constexpr float kHeavyRangeShift = 191.37f;
constexpr double kHeavyRangeExponent = -2.127675;
constexpr float kHeavyAddend = 2.171428f;
constexpr float kContinuationA = 2.40807f;
constexpr float kContinuationB = 1.65865f;
constexpr float kContinuationC = 2.54815f;
constexpr float kContinuationD = 1.69105f;
constexpr double kInverseLowBase = 2.0;
constexpr double kInverseHighBase = 2.1544347;
// Rounded to float before it is widened, so the double-precision pow works with the
// single-precision value.
constexpr double kInverseExponent = static_cast<float>(-0.3333333);

float CurvePressure(const BlastCurve& c, float feet) {
    // Inside the curve's offset the difference is zero or negative, which pow with a fractional
    // negative exponent would turn into infinity or NaN; the clamp gives a huge finite pressure
    // instead.
    float x = feet - c.offset;
    if (x < kSmallestArgument) x = kSmallestArgument;
    return c.coefficient * std::pow(x, c.exponent) + c.floor;
}

float CurveRange(const BlastCurve& c, float psi) {
    float x = psi - c.floor;
    if (x < kSmallestArgument) x = kSmallestArgument;
    // Solves psi = A * (feet - B)^C + D for feet; C is negative, so -1 / C is a positive power.
    return c.offset + std::pow(c.coefficient / x, -1.0f / c.exponent);
}

// The first row heavier than the weight (18 when none is).
int CurveAbove(float pounds) {
    // A weight equal to a row's counts that row as the lower one, so exactly 4640 lb gives 18 and
    // takes the heavy branch with zero decades, a scale of 1.
    int j = 0;
    while (j < kBlastCurveCount && !(kBlastCurves[j].weight > pounds)) ++j;
    return j;
}

float Log10Difference(float pounds, float tableWeight) {
    const float a = std::log10(pounds);
    const float b = std::log10(tableWeight);
    return a - b;
}

// The one walk over the table that the law and its inverse share: `at`
// (a curve's pressure at a range, or its range for a pressure) between the
// two curves that bracket the weight, linearly by weight; beyond the
// lightest curve that curve's answer times lightScale(decades below it),
// beyond the heaviest that curve's times heavyScale(decades above it).
template <class At, class LightScale, class HeavyScale>
float LookUpCurves(float pounds, At at, LightScale lightScale, HeavyScale heavyScale) {
    const int j = CurveAbove(pounds);
    if (j >= 1 && j <= kBlastCurveCount - 1) {
        const BlastCurve& lo = kBlastCurves[j - 1];
        const BlastCurve& hi = kBlastCurves[j];
        // For 157.5 lb the neighbours are 100 and 215 lb, so t is 57.5 / 115 = 0.5.
        const float t = (pounds - lo.weight) / (hi.weight - lo.weight);
        const float a = at(lo);
        const float b = at(hi);
        return a + t * (b - a);
    }
    if (j == 0) {
        const BlastCurve& first = kBlastCurves[0];
        return lightScale(at(first), Log10Difference(pounds, first.weight));
    }
    const BlastCurve& last = kBlastCurves[kBlastCurveCount - 1];
    return heavyScale(at(last), Log10Difference(pounds, last.weight));
}

}  // namespace

float BlastOverpressureAt(float range, float charge) {
    const float feet = range / kMetresPerFoot;
    const float pounds = charge / kKilogramsPerPound;
    const float p = LookUpCurves(
        pounds, [feet](const BlastCurve& c) { return CurvePressure(c, feet); },
        [](float psi, float e) { return static_cast<float>(psi * std::pow(kLowWeightScale, static_cast<double>(e))); },
        [feet](float psi, float e) {
            // The growth per decade of weight depends on range: about 8 at zero feet, falling
            // toward 2.17 far away.
            const float l = static_cast<float>(
                kHeavyRangeScale * std::pow(static_cast<double>(feet + kHeavyRangeShift), kHeavyRangeExponent) +
                kHeavyAddend);
            return psi * std::pow(l, e);
        });
    if (p >= kBandLow && p <= kBandHigh) return p;
    const float anchor = p < kBandLow ? kBandLow : kBandHigh;
    // The ratio is above 1 nearer than the anchor range and below 1 beyond it; at 1 the result is
    // the anchor itself.
    const float q = BlastRange(charge, anchor) / (feet * kMetresPerFoot);
    // The exponential exceeds 1 for a positive q, so the denominator stays below -1.5 and cannot
    // reach zero. At half the 100 psi range q is 2, x about 2.07 and the result about 420 psi.
    const float x = kContinuationA + kContinuationB / (1.0f - kContinuationC * std::exp(kContinuationD / q));
    return anchor * std::pow(q, x);
}

float BlastOverpressure(float charge, float range, float minimumRange) {
    if (!(minimumRange > 0.0f)) minimumRange = kDefaultMinimumRange;
    if (range < minimumRange) range = minimumRange;
    return BlastOverpressureAt(range, charge);
}

float BlastRange(float charge, float overpressure) {
    float p0 = overpressure;
    float f = 1.0f;
    if (overpressure > kBandHigh) {
        p0 = kBandHigh;
        // Cube-root scaling from the band's edge: 800 psi gives 8^(-1/3) = 0.5, half the 100 psi
        // range.
        f = static_cast<float>(std::pow(static_cast<double>(overpressure / kBandHigh), kInverseExponent));
    } else if (overpressure < kBandLow) {
        p0 = kBandLow;
        f = static_cast<float>(std::pow(static_cast<double>(overpressure / kBandLow), kInverseExponent));
    }
    const float pounds = charge / kKilogramsPerPound;
    const float d = LookUpCurves(
        pounds, [p0](const BlastCurve& c) { return CurveRange(c, p0); },
        [](float feet, float e) {
            return static_cast<float>(feet * std::pow(kInverseLowBase, static_cast<double>(e)));
        },
        [](float feet, float e) {
            return static_cast<float>(feet * std::pow(kInverseHighBase, static_cast<double>(e)));
        });
    return f * d * kMetresPerFoot;
}
