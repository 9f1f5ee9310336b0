/*
 * Works out the millimetres of plate a round defeats and the factor by which a slanted plate
 * divides that. ComputePenetration picks one of three laws by the warhead class: the shaped-charge
 * and blast laws stand in its own body, while the kinetic one fills a KineticShot for
 * KineticPenetration, which blends the small-arms law with the scaled reference law. The result
 * then passes through the armour kind's divisors, the material factor and the spread before
 * Obliquity divides it last. The tables are constant, so the random generator is the one state
 * that carries over between calls.
 */
#include "combat/PenetrationModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "combat/ArmourKinds.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/WarheadTypes.h"

// (id, size class, obliquity model, reference row, first flag, second value)
constinit const std::array<PenetratorKind, kPenetratorKindCount> kPenetratorKinds = {{
    {0, 0, 0, 1, 0, 0},
    {1, 1, 0, 1, 1, 1},
    {2, 3, 0, 1, 0, 2},
    {3, 4, 0, 1, 0, 2},
    {4, 5, 0, 1, 0, 2},
    {5, 6, 1, 3, 1, 2},
    {6, 6, 1, 4, 1, 2},
    {7, 6, 1, 2, 1, 2},
    {8, 6, 3, 8, 1, 2},
    {9, 6, 2, 7, 1, 2},
    {10, 6, 0, 0, 0, 2},
    {11, 6, 3, 5, 1, 2},
}};

// (id, speed, weight, penetration, diameter, speed, diameter and weight
// exponents)
constinit const std::array<PenetrationReference, kPenetrationReferenceCount> kPenetrationReferences = {{
    {0, 889.0f, 0.4241089f, 69.0f, 18.0f, 1.536f, 1.017f, 0.547f},
    {1, 740.0f, 6.786f, 131.0f, 75.0f, 1.4283f, 1.0714f, 0.7143f},
    {2, 1204.0f, 3.58f, 279.0f, 38.1f, 1.536f, 1.017f, 0.547f},
    {3, 1036.6f, 4.27f, 247.0f, 38.1f, 1.536f, 1.017f, 0.547f},
    {4, 1009.0f, 5.0f, 165.0f, 27.94f, 1.536f, 1.017f, 0.547f},
    {5, 1670.0f, 3.941718f, 640.0f, 26.9f, 1.536f, 1.017f, 0.547f},
    {6, 790.0f, 24.95f, 167.0f, 122.0f, 1.48f, 1.0714f, 0.7143f},
    {7, 1396.0f, 3.9f, 250.0f, 37.5f, 1.536f, 1.017f, 0.547f},
    {8, 1468.0f, 4.85f, 460.0f, 32.5f, 1.536f, 1.017f, 0.547f},
}};

namespace {

// WarheadClass values with a law of their own. Classes 1, 2 and 5 are also singled out, as bare
// numbers, in the kinetic and obliquity code below.
constexpr std::int32_t kShapedChargeClass = 3;
constexpr std::int32_t kBlastClass = 4;
constexpr double kDegreesPerRadian = 57.29578;
constexpr double kPi = 3.14159265358979323846;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A polynomial by Horner's rule, its coefficients highest power first.
template <std::size_t N>
double Poly(const std::array<double, N>& c, double x) {
    // Coefficients {2, 3, 4} at x = 10 run 2, 23, 234, that is 2x^2 + 3x + 4.
    double r = 0.0;
    for (const double k : c) r = r * x + k;
    return r;
}

// ---- obliquity polynomials (degrees) ----
constexpr std::array<double, 6> kSmallCalibreA = {1.3356e-08, -1.9426e-06, 0.00011162, -0.0019117, 0.011511, 1.0};

// A ends in 1 and B in 0, so at 0 degrees the factor is 1 x t^0 = 1 whatever the thickness. The
// class 1 and class 2 curves that start at 0 degrees end the same way.
constexpr std::array<double, 7> kGeneralA = {9.4812e-10, -1.6963e-07, 1.113e-05, -0.00032152,
                                             0.0042084,  -0.014285,   1.0};
constexpr std::array<double, 8> kGeneralB = {6.1513e-12, -1.3758e-09, 1.242e-07, -5.8093e-06,
                                             0.0001506,  -0.0021598,  0.017764,  0.0};

constexpr std::array<double, 4> kClass2ANear = {5.896648e-06, -0.0001680886, 0.004886283, 1.0};
constexpr std::array<double, 8> kClass2AMiddle = {-3.156532e-09, 9.586759e-07, -0.0001226871, 0.008577709,
                                                  -0.3538246,    8.60997,      -114.4184,     641.5109};
constexpr std::array<double, 6> kClass2AFar = {0.0001890771, -0.06522094, 8.988737, -618.5656, 21250.75, -291535.6};
constexpr std::array<double, 5> kClass2BNear = {1.166765e-07, -5.47686e-06, 0.0001197314, 0.0006915142, 0.0};
constexpr std::array<double, 4> kClass2BFar = {-3.697441e-05, 0.007607756, -0.438481, 7.915977};

constexpr std::array<double, 11> kClass1A = {9.73457e-18,  3.347663e-15,  -1.900133e-12, 3.185615e-10, -2.730065e-08,
                                             1.356813e-06, -4.019412e-05, 0.0006943841,  -0.006078961, 0.02284657,
                                             1.0};
constexpr std::array<double, 11> kClass1BNear = {-3.16745e-15, 7.312125e-13,  -6.91536e-11, 3.442303e-09, -9.617276e-08,
                                                 1.473716e-06, -1.063982e-05, 1.155343e-05, 0.0002095204, 0.001651252,
                                                 0.0};
constexpr std::array<double, 8> kClass1BFar = {-8.070013e-11, 3.617345e-08, -6.857945e-06, 0.0007125038,
                                               -0.04379546,   1.592227,     -31.69077,     266.4026};

// The bell-shaped spread over a uniform draw: 0.82 at 0, 1 at 0.5, 1.28 at
// 1.
constexpr std::array<double, 11> kBellSpread = {1207.637,  -4960.692, 8097.982,  -6367.479, 1956.236, 510.6255,
                                                -622.1337, 208.8085,  -33.29182, 2.766659,  0.8203604};

// The range factor of a range-dependent shaped-charge jet, 50 to 320 m.
constexpr std::array<double, 5> kJetRange = {2.177889e-10, -2.300821e-07, 8.588305e-05, -0.01218573, 1.360788};

// The class-5 rounds against a flagged material, 100 to 500 mm.
constexpr std::array<double, 4> kClass5Cubic = {1.814194e-05, -0.01888555, 9.706053, 0.0};

// The fits can dip under 1, and the result is a divisor: a factor of 0.8 would turn 100 mm into
// 125 mm because the plate is slanted.
double RaisedToOne(double f) {
    return f < 1.0 ? 1.0 : f;
}

// The secant of an angle held to 0..90 degrees; infinite at 90, where the
// cosine of the nearest float angle would be a tiny negative number.
double Secant(double degrees) {
    if (degrees >= 90.0) return kInfinity;
    return 1.0 / std::cos(degrees * (kPi / 180.0));
}

double HeldDegrees(double degrees) {
    if (!(degrees > 0.0)) return 0.0;  // a NaN too
    return degrees > 90.0 ? 90.0 : degrees;
}

// The general polynomials: A(a) t^B(a) of the angle held to 65 degrees, A
// rising with the secant beyond.
double GeneralFactor(double a, double t) {
    const double x = std::min(a, 65.0);
    double A = Poly(kGeneralA, x);
    // 0.4226 is the cosine of 65 degrees, so the added term is 1 there and the two branches meet.
    // At 80 degrees the secant is 5.76 and A becomes 2.43 times its value at 65, while B stays at
    // its value for 65.
    if (a > 65.0) A *= 0.4226 * Secant(a);
    return A * std::pow(t, Poly(kGeneralB, x));
}

// The thickness-dependent families of a round of 20 mm or more.
double LargeCalibreFactor(std::int32_t warheadClass, std::int32_t sizeClass, double a, double t, bool faceHardened) {
    if (warheadClass == 2 && sizeClass >= 3) {
        const double A =
            a <= 30.0 ? Poly(kClass2ANear, a) : (a <= 65.0 ? Poly(kClass2AMiddle, a) : Poly(kClass2AFar, a));
        const double B = a <= 50.0 ? Poly(kClass2BNear, a) : Poly(kClass2BFar, a);
        const double f = A * std::pow(t, B);
        if (!faceHardened) return f;
        // Each factor is raised to 1 before the mean is taken: 0.8 and 1.4 give 1.2, not 1.1. This
        // is the one obliquity law that looks at face hardening.
        return (RaisedToOne(f) + RaisedToOne(GeneralFactor(a, t))) / 2.0;
    }
    if (warheadClass == 1 && sizeClass >= 3) {
        const double A = Poly(kClass1A, a);
        const double B = a <= 50.0 ? Poly(kClass1BNear, a) : Poly(kClass1BFar, a);
        return A * std::pow(t, B);
    }
    return GeneralFactor(a, t);
}

double Obliquity(const WarheadType& warhead, double calibre, double a, double t, bool faceHardened, bool soft) {
    // Without a usable thickness ratio (0 or NaN) the plate has no slope effect, even for the
    // secant laws. ComputePenetration passes 0 for a round without a calibre.
    if (!(t > 0.0)) return 1.0;
    const std::int32_t warheadClass = warhead.WarheadClass();
    // Tested before the penetrator kind, so a soft material gives the plain secant for every
    // round. At 60 degrees the secant is 2; models 3 and 2 below make that 2.22 and 2.83.
    if (soft || warheadClass == kShapedChargeClass || warheadClass == kBlastClass) return RaisedToOne(Secant(a));
    const PenetratorKind& kind = PenetratorKindOf(warhead);
    if (kind.obliquityModel == 3) return RaisedToOne(std::pow(Secant(a), 1.15));
    if (kind.obliquityModel == 2) return RaisedToOne(std::pow(Secant(a), 1.5));
    if (kind.obliquityModel == 1 || calibre < 20.0) {
        double f = RaisedToOne(Poly(kSmallCalibreA, a));
        // Between 9 and 20 mm the small-calibre curve fades into the large one: 14.5 mm gives w =
        // 0.5, an even mix. Model 1 rounds stay on the small curve at any calibre.
        if (kind.obliquityModel != 1 && calibre > 9.0) {
            const double w = (20.0 - calibre) / 11.0;
            f = w * f + (1.0 - w) * Obliquity(warhead, 999.0, a, t, faceHardened, soft);
        }
        return RaisedToOne(f);
    }
    return RaisedToOne(LargeCalibreFactor(warheadClass, kind.sizeClass, a, t, faceHardened));
}

// What the kinetic laws need of the round and the plate.
struct KineticShot {
    // ComputePenetration fills these by position, so a moved field has to be moved there too. By
    // then d and m are above 0, v is not negative and T is at least 0.1, which the powers and
    // quotients below rely on.
    double d;  // penetrator diameter, mm
    double m;  // weight, kg
    double v;  // speed, m/s
    double T;  // thickness, mm
    double H;  // hardness
    double fillerRatio;
    std::int32_t warheadClass;
    std::int32_t sizeClass;
    bool hardFace;
    const ArmourKind& kind;
    bool soft;
};

// The reference law scaled to the round, with the hard-plate correction and
// the class modifiers.
double LargeCalibreLaw(const KineticShot& s, const PenetrationReference& R) {
    // A round equal to the reference gives its penetration exactly. The last factor compares the
    // weight with that of the reference round scaled to the same diameter, so it is 1 for a round
    // of the same proportions. With row 1, half the speed alone gives 131 x 0.5^1.4283 = 48.7 mm.
    double P = R.penetration * std::pow(s.v / R.speed, static_cast<double>(R.speedExponent)) *
               std::pow(s.d / R.diameter, static_cast<double>(R.diameterExponent)) *
               std::pow((s.m / R.weight) * std::pow(R.diameter / s.d, 3.0), static_cast<double>(R.weightExponent));
    if (s.H > 300.0) {
        const double b = 9.7707 * std::pow(s.d, -0.221) * std::pow(s.T, 0.2821) * std::pow(s.H, -0.4363);
        if (b < 1.0) {
            // The correction can only raise P, as b is below 1 here. It is phased in from hardness
            // 300 to 380: at 340 q is 0.5, so b = 0.8 gives P x (0.5 / 0.8 + 0.5) = 1.125 P; from
            // 380 up it is the full P / b.
            const double q = s.H < 380.0 ? (380.0 - s.H) / 80.0 : 0.0;
            P = (1.0 - q) * P / b + q * P;
        }
    }
    // Class 2 is taken first and gets its filler factor at any size class. Other classes get
    // modifiers at sizes 3 to 5 only, so a size 6 round among them keeps the scaled figure.
    if (s.warheadClass == 2) {
        P *= FillerFactor(static_cast<float>(s.fillerRatio));
        if (s.hardFace) P *= 1.06;
    } else if (s.sizeClass > 2 && s.sizeClass < 6) {
        if (s.warheadClass == 1) {
            if (s.hardFace) {
                P *= 1.1;
            } else if (s.sizeClass < 5) {
                P *= 0.95;
            }
        } else {
            P *= s.hardFace ? 0.95 : 1.16;
            // Size class 3 takes both factors: 1.16 x 0.828 = 0.96 on a plate without a hard face.
            if (s.sizeClass < 4) P *= 0.828;
        }
        P *= FillerFactor(static_cast<float>(s.fillerRatio));
    }
    return P;
}

// The small-arms law, against plates of Brinell 200 to 450.
double SmallCalibreLaw(const KineticShot& s) {
    // A face-hardened kind counts as 450 whatever hardness was passed in.
    const double E = std::clamp(s.kind.faceHardened ? 450.0 : s.H, 200.0, 450.0);
    // The callers bring d below 27 mm, so the logarithm is negative and the divisor stays above 50
    // even at E = 450.
    double P = (std::sqrt(s.m) * s.v * 14.35 / std::pow(s.d, 1.5) +
                1244.0 / (500.0 - E - 160.0 * std::log10(s.d / 39.75)) - 17.21) *
               s.d / std::sqrt(E);
    // A slow round makes the bracket negative: at rest, 8 mm against E = 200 comes to about -8 mm.
    if (P < 0.0) P = 0.0;
    if (s.soft) {
        if (s.v >= 800.0) P *= 0.75;
        if (P > 15.0) {
            // The factor starts near 1 at 15 mm and falls to 0.58 at 60 mm. Holding x at 60 stops
            // the parabola just before it turns upward again.
            const double x = std::min(P, 60.0);
            P *= (0.0002009 * x - 0.02432) * x + 1.319;
        }
    }
    return P;
}

// The penetrations of the kinetic family before the armour kind's
// corrections; uniformSpread is set where the spread is the even one.
double KineticPenetration(bool random, const KineticShot& s, const PenetratorKind& kind, const AmmoType& ammo,
                          const ArmourMaterial& material, bool inert, bool& uniformSpread) {
    // At least one of the two is set. Size class 6 uses the reference law alone however thin the
    // penetrator; other rounds use both between 8 and 27 mm, so 17.5 mm lies halfway between the
    // two results.
    const bool large = s.d > 8.0 || s.sizeClass == 6;
    const bool small = s.d < 27.0 && s.sizeClass < 6;
    const std::int32_t referenceRow = std::clamp(kind.reference, 0, kPenetrationReferenceCount - 1);
    double P = 0.0;
    if (large && small) {
        const double pSmall = SmallCalibreLaw(s);
        const double pLarge = LargeCalibreLaw(s, kPenetrationReferences[referenceRow]);
        P = pSmall + (s.d - 8.0) / 19.0 * (pLarge - pSmall);
    } else if (large) {
        P = LargeCalibreLaw(s, kPenetrationReferences[referenceRow]);
    } else {
        P = SmallCalibreLaw(s);
    }
    // For kinetic rounds the penetration value is a relative change (0.1 adds a tenth), not
    // millimetres as for shaped charges.
    P *= 1.0 + ammo.PenetrationValue();

    const bool hasFiller = ammo.fillerMass > 0.0f;
    if (s.sizeClass < 2) {
        P *= hasFiller && inert ? 0.4 : 0.6;
        uniformSpread = hasFiller && !inert;
    } else if (s.sizeClass <= 5 && s.warheadClass != 2) {
        // Shatter of a fast round against a plate thick for its diameter.
        bool considered = s.sizeClass < 5;
        // Size class 5 can shatter only on a random call, on one draw in eight. The order of the
        // two tests keeps a call without the flag from drawing.
        if (!considered && random) considered = RandomUniform() >= 0.875f;
        if (considered) {
            double shatterSpeed = 622.0;
            if (random) shatterSpeed *= RandomFactor(0.2f);
            if (s.v >= shatterSpeed) {
                const bool sharp = s.hardFace && s.warheadClass != 1;
                double x = sharp ? 0.5 : 0.8;
                double y = sharp ? 0.13 : 0.05;
                if (random) x *= RandomFactor(0.2f);
                // Without draws, a 75 mm class 5 round at 700 m/s striking a hard-faced 40 mm
                // plate has a ratio of 0.53, over 0.5, and loses 13 percent; on a plate without a
                // hard face it would need 0.8 and loses nothing.
                if (s.T / s.d >= x) {
                    if (random) y *= RandomFactor(0.4142f);
                    P *= 1.0 - y;
                }
            }
        }
    }

    // The three spans meet: the cubic gives about 800 at P = 100 and 2400 at P = 500, so the gain
    // slides from 8 to 4.8 without a jump.
    if (s.warheadClass == 5 && material.flag) {
        if (P <= 100.0) {
            P *= 8.0;
        } else if (P < 500.0) {
            P = Poly(kClass5Cubic, P);
        } else {
            P *= 4.8;
        }
    }
    return P;
}

}  // namespace

const PenetratorKind& PenetratorKindOf(const WarheadType& warhead) {
    const std::int32_t kind = warhead.PenetratorKind();
    // Row 0 has size class 0, which ends ComputePenetration, but also obliquity model 0, so
    // ObliquityFactor still answers for an unknown kind.
    if (kind < 0 || kind >= kPenetratorKindCount) return kPenetratorKinds[0];
    return kPenetratorKinds[static_cast<std::size_t>(kind)];
}

float FillerFactor(float fillerRatio) {
    if (fillerRatio <= 0.0f) return 1.05f;
    if (fillerRatio <= 0.003f) return 1.0f;
    // Halfway, at 0.0065, this gives 1 - 0.5 x 0.05 = 0.975.
    if (fillerRatio < 0.01f) return 1.0f - (fillerRatio - 0.003f) / 0.007f * 0.05f;
    return 0.95f;
}

float ObliquityFactor(const WarheadType& warhead, float calibre, float angleDeg, float tOverD, bool faceHardened,
                      bool soft) {
    return static_cast<float>(Obliquity(warhead, calibre, HeldDegrees(angleDeg), tOverD, faceHardened, soft));
}

float WarheadObliquityFactor(std::int32_t warheadRow, float calibre, float angleDeg) {
    return ObliquityFactor(WarheadTypeAt(warheadRow), calibre, angleDeg, 1.0f, false, false);
}

float ComputePenetration(bool random, float obliquity, float thickness, std::int32_t armourKind, std::int32_t hardness,
                         const AmmoType& ammo, float speed, float range, bool inert) {
    return ComputePenetration(random, obliquity, thickness, armourKind, hardness, ammo, WarheadTypeAt(ammo.warhead),
                              speed, range, inert);
}

float ComputePenetration(bool random, float obliquity, float thickness, std::int32_t armourKind, std::int32_t hardness,
                         const AmmoType& ammo, const WarheadType& warhead, float speed, float range, bool inert) {
    const PenetratorKind& penetrator = PenetratorKindOf(warhead);
    if (penetrator.sizeClass < 1) return 0.0f;
    const double T = thickness >= 0.1f ? thickness : 0.1;  // a NaN too
    const ArmourKind& kind = ArmourKindRow(armourKind);
    const ArmourMaterial& material = ArmourMaterialOf(armourKind);
    // Soft has three further effects: the plain secant for the slope, the reductions in the
    // small-arms law and the even spread.
    const bool soft = material.penetrationFactor > 1.0f;
    // Wider than kind.faceHardened: a plain plate of hardness 400 gets the hard-face modifiers and
    // shatter limits, but the obliquity law is still told it is not face-hardened.
    const bool hardFace = kind.faceHardened || hardness >= 400;
    const std::int32_t warheadClass = warhead.WarheadClass();
    const double weight = ammo.projectileMass;
    const double filler = ammo.fillerMass;
    bool uniformSpread = false;

    double P = 0.0;
    if (warheadClass == kShapedChargeClass) {
        if (!inert) {
            P = ammo.PenetrationValue();
            if (warhead.ShapedChargeSubKind() == 1) {
                // The curve gives 0.939 at 50 m, dips to about 0.79 at 100 m and is back at 1 by
                // 320 m, so both ends join the fixed values.
                if (range <= 50.0f) {
                    P *= 0.939;
                } else if (range < 320.0f) {
                    P *= Poly(kJetRange, range);
                }
            } else if (warhead.ShapedChargeSubKind() == 2 && soft && weight > 0.0) {
                // A filler of an eighth of the weight doubles the penetration; from a quarter up
                // the gain stays at 3.
                P *= std::min(3.0, 1.0 + 8.0 * filler / weight);
            }
            P /= 1.0 + kind.shapedChargeBonus;
        }
    } else if (warheadClass == kBlastClass) {
        // Neither speed nor thickness counts here: 2 kg of filler with a penetration value of 0
        // and a blast factor of 1 gives 80 mm, or 0.8 mm when inert.
        P = (1.0 + ammo.PenetrationValue()) * material.blastFactor * 40.0 * filler;
        if (inert) P *= 0.01;
        uniformSpread = true;
    } else {
        const double d = ammo.PenetratorDiameter();
        if (!(d > 0.0) || !(weight > 0.0)) return 0.0f;
        const KineticShot shot{d,
                               weight,
                               speed > 0.0f ? speed : 0.0,
                               T,
                               static_cast<double>(hardness),
                               filler / weight,
                               warheadClass,
                               penetrator.sizeClass,
                               hardFace,
                               kind,
                               soft};
        P = KineticPenetration(random, shot, penetrator, ammo, material, inert, uniformSpread);
    }

    if (kind.kineticResistant) P /= 1.5;
    if (kind.divisorLow != 0.0f && kind.divisorHigh != 0.0f) {
        // Without draws the divisor is the middle of its range: 1 and 1.4 give 1.2.
        const double u = random ? RandomUniform() : 0.5;
        P /= kind.divisorLow + (kind.divisorHigh - kind.divisorLow) * u;
    }
    P *= material.penetrationFactor;
    if (soft) uniformSpread = true;
    if (random) {
        const double u = RandomUniform();
        // Both spreads use the same single draw, so the choice between them does not shift later
        // random numbers.
        P *= uniformSpread ? 0.8 + 0.4 * u : Poly(kBellSpread, u);
    }

    const double calibre = ammo.calibre;
    // The ratio uses the full calibre, whereas the shatter test divides by the penetrator's
    // diameter.
    const double tOverD = calibre > 0.0 ? T / calibre : 0.0;
    // A float of pi / 2 converts to slightly more than 90 and is held to exactly 90, which is what
    // Secant tests for its infinite branch.
    const double degrees = HeldDegrees(static_cast<double>(obliquity) * kDegreesPerRadian);
    return static_cast<float>(P / Obliquity(warhead, calibre, degrees, tOverD, kind.faceHardened, soft));
}
