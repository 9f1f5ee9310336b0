// The armour penetration model: the laws of its three families against
// fixture rounds, the armour kinds' corrections, the obliquity divisor and
// its safe ends, the draws it makes (and does not make), and every round of
// the program's tables against every armour kind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "combat/ArmourKinds.h"
#include "combat/PenetrationModel.h"
#include "platform/Random.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

// The tests build synthetic rounds and warheads, bundle them with the conditions of impact in a
// Shot, and compare what ComputePenetration returns with a formula written out here or with a
// second shot that differs in a few inputs. ObliquityFactor and FillerFactor are also tested
// directly. The plain calls make no draws and so repeat exactly; the random ones depend on the
// global generator, which a test has to seed before the call. The last tests run the program's
// real ammunition tables through the model and check for usable numbers, repeatable results and
// sensible penetration at the normal.
constexpr float kRightAngle = 1.5707964f;

// The last argument is read in two ways. For a shaped charge it is the nominal penetration, such
// as 400. For kinetic and blast rounds it is a correction that scales the result by 1 + value:
// -0.15 gives a bullet its 0.85, and 0.5 gives a blast round its 1.5.
AmmoType Round(float calibre, float core, float mass, float filler, float value) {
    AmmoType a;
    a.index = 1;
    a.storedId = 1;
    a.calibre = calibre;
    a.projectileDiameter = calibre;
    a.coreDiameter = core;
    a.projectileMass = mass;
    a.fillerMass = filler;
    a.ballisticValue = value;
    return a;
}

// The penetrator kind selects the size class and the obliquity family, while the warhead class
// selects the law, for instance 3 for a shaped charge and 4 for blast. The sub-kind matters to the
// shaped charges here: 1 makes the jet depend on range and 2 adds the filler boost.
WarheadType Warhead(std::int32_t penetratorKind, std::int32_t warheadClass, std::int32_t subKind = 0) {
    WarheadType w;
    w.kind = penetratorKind;
    w.warheadClass = warheadClass;
    w.subKind = subKind;
    w.fraction = 0.5f;
    return w;
}

// A plain call: not random, 0 obliquity, a 50 mm plate of armour kind 7 at
// hardness 300, 100 m flown, live.
struct Shot {
    // The fixtures fill this struct by position, as in {round, warhead, 900.0f, 0.0f, 10.0f} for
    // speed, obliquity and thickness. Reordering the members would still compile, since many share
    // a type, but would silently change what the cases test.
    AmmoType ammo;
    WarheadType warhead;
    float speed = 800.0f;
    // In radians, as ComputePenetration takes it. ObliquityFactor, tested further down, takes
    // degrees.
    float obliquity = 0.0f;
    float thickness = 50.0f;
    std::int32_t armourKind = 7;
    std::int32_t hardness = 300;
    float range = 100.0f;
    bool inert = false;

    float Penetration(bool random = false) const {
        return ComputePenetration(random, obliquity, thickness, armourKind, hardness, ammo, warhead, speed, range,
                                  inert);
    }
    // Works on a copy, so a fixture can be varied many times without one case affecting the next.
    // The parameter is a plain function pointer, so a lambda passed here cannot capture anything.
    Shot With(void (*change)(Shot&)) const {
        Shot s = *this;
        change(s);
        return s;
    }
};

// A shaped charge of 400 mm nominal penetration.
Shot ShapedCharge(std::int32_t subKind = 0) {
    // The filler ratio is 0.7 / 2.2 = 0.318. The boost of 1 + 8 x ratio would give 3.5, so this
    // fixture runs into the threefold cap unless a case lowers the filler.
    return {Round(85.0f, 85.0f, 2.2f, 0.7f, 400.0f), Warhead(1, 3, subKind)};
}
// A full-calibre kinetic round (penetrator kind 10: size class 6, general
// obliquity, reference round 0).
Shot FullCalibre() {
    // The plate is 10 mm against a calibre of 30 mm, a third of a calibre. The ballistic value of
    // 0 leaves the result of the law unscaled.
    return {Round(30.0f, 30.0f, 0.5f, 0.0f, 0.0f), Warhead(10, 0), 900.0f, 0.0f, 10.0f};
}
// A 7.62 mm ball bullet (penetrator kind 1: small arms).
Shot Bullet() {
    return {Round(7.62f, 7.62f, 0.0096f, 0.0f, -0.15f), Warhead(1, 0), 850.0f};
}

// The small-calibre law of a bullet whose plate is met at hardness E.
double SmallArmsLaw(double m, double v, double d, double E) {
    // For 7.62 mm the logarithm is -0.717, which makes the divisor 314.8 at hardness 300 and 164.8
    // at 450, well away from zero. The result is the bare law; callers still multiply by 0.85 for
    // the ballistic value and by 0.6 for small arms.
    return (std::sqrt(m) * v * 14.35 / std::pow(d, 1.5) + 1244.0 / (500.0 - E - 160.0 * std::log10(d / 39.75)) -
            17.21) *
           d / std::sqrt(E);
}

double Brinell(double d, double T, double H) {
    // The result is used as a divisor. For 30 mm against a 10 mm plate at hardness 500 it is about
    // 0.586, which raises the penetration by a factor of about 1.7.
    return 9.7707 * std::pow(d, -0.221) * std::pow(T, 0.2821) * std::pow(H, -0.4363);
}

TEST(PenetrationModel, TheLawsGiveTheirFiguresForFixtureRounds) {
    const float full = FullCalibre().Penetration();
    // The round is scaled from a reference of 69 mm at 889 m/s, 18 mm and 0.424 kg. Speed,
    // diameter and mass per cubed diameter each enter as a ratio with its own power: 69 x 1.019 x
    // 1.681 x 0.473 comes to about 55.9 mm.
    const float fullReference =
        static_cast<float>(69.0 * std::pow(900.0 / 889.0, 1.536) * std::pow(30.0 / 18.0, 1.017) *
                           std::pow(0.5 / 0.4241089 * std::pow(18.0 / 30.0, 3.0), 0.547));
    const float bullet = Bullet().Penetration();
    const float kinetic7 = FullCalibre().With([](Shot& s) { s.armourKind = 7; }).Penetration();
    struct Case {
        const char* what;
        float got;
        float want;
        // A tolerance of 0 asks for the exact value. It is used where a result should pass through
        // unchanged, such as a nominal 400, or where two calls should do the same arithmetic. The
        // other cases leave room for float rounding.
        float tolerance;
    };
    const Case cases[] = {
        {"size class 0 penetrates nothing, whatever the round",
         Shot{Round(120.0f, 27.0f, 4.6f, 0.0f, 2.0f), Warhead(0, 0), 1650.0f}.Penetration(), 0.0f, 0.0f},
        {"size class 0 comes before the shaped-charge law",
         ShapedCharge().With([](Shot& s) { s.warhead.kind = 0; }).Penetration(), 0.0f, 0.0f},
        {"a penetrator kind past the table penetrates nothing",
         FullCalibre().With([](Shot& s) { s.warhead.kind = 12; }).Penetration(), 0.0f, 0.0f},
        {"a negative penetrator kind penetrates nothing",
         FullCalibre().With([](Shot& s) { s.warhead.kind = -1; }).Penetration(), 0.0f, 0.0f},
        {"an inert shaped charge penetrates nothing",
         ShapedCharge().With([](Shot& s) { s.inert = true; }).Penetration(), 0.0f, 0.0f},
        {"a shaped charge at the normal on kind 7 gives its nominal value", ShapedCharge().Penetration(), 400.0f, 0.0f},
        {"whatever its speed", ShapedCharge().With([](Shot& s) { s.speed = 0.0f; }).Penetration(), 400.0f, 0.0f},
        {"and its range when its jet does not depend on it",
         ShapedCharge().With([](Shot& s) { s.range = 30.0f; }).Penetration(), 400.0f, 0.0f},
        {"a range-dependent jet within 50 m", ShapedCharge(1).With([](Shot& s) { s.range = 30.0f; }).Penetration(),
         400.0f * 0.939f, 1e-3f},
        {"at 50 m", ShapedCharge(1).With([](Shot& s) { s.range = 50.0f; }).Penetration(), 400.0f * 0.939f, 1e-3f},
        {"just past 50 m the range law joins", ShapedCharge(1).With([](Shot& s) { s.range = 50.001f; }).Penetration(),
         400.0f * 0.93881f, 0.01f},
        {"just short of 320 m", ShapedCharge(1).With([](Shot& s) { s.range = 319.999f; }).Penetration(),
         400.0f * 1.00013f, 0.01f},
        {"from 320 m the nominal value", ShapedCharge(1).With([](Shot& s) { s.range = 320.0f; }).Penetration(), 400.0f,
         0.0f},
        {"a filler-boosted charge on a soft material, at most threefold",
         ShapedCharge(2).With([](Shot& s) { s.armourKind = 1; }).Penetration(), 400.0f * 3.0f * 4.0f, 0.01f},
        {"a filler-boosted charge on a soft material, by its filler ratio",
         ShapedCharge(2)
             .With([](Shot& s) {
                 // 0.11 / 2.2 gives a filler ratio of 0.05 and a boost of 1.4, below the cap. The
                 // further factor of 4 belongs to armour kind 1.
                 s.armourKind = 1;
                 s.ammo.fillerMass = 0.11f;
             })
             .Penetration(),
         400.0f * (1.0f + 8.0f * 0.05f) * 4.0f, 0.01f},
        {"no boost on steel", ShapedCharge(2).Penetration(), 400.0f, 0.0f},
        {"kind 13 divides a shaped charge by 1.58 and by 1.5",
         ShapedCharge().With([](Shot& s) { s.armourKind = 13; }).Penetration(), 400.0f / 1.58f / 1.5f, 1e-3f},
        {"kind 13 divides a kinetic round by 1.5", FullCalibre().With([](Shot& s) { s.armourKind = 13; }).Penetration(),
         kinetic7 / 1.5f, 1e-3f},
        {"kind 12 divides a shaped charge by 1.58 only",
         ShapedCharge().With([](Shot& s) { s.armourKind = 12; }).Penetration(), 400.0f / 1.58f, 1e-3f},
        {"kind 9 without draws divides by the middle of its range",
         ShapedCharge().With([](Shot& s) { s.armourKind = 9; }).Penetration(), 400.0f / 1.17f, 1e-3f},
        {"a material's factor multiplies (kind 0: 7)",
         ShapedCharge().With([](Shot& s) { s.armourKind = 0; }).Penetration(), 2800.0f, 1e-2f},
        {"kind -1 acts as kind 7", FullCalibre().With([](Shot& s) { s.armourKind = -1; }).Penetration(), kinetic7,
         0.0f},
        {"kind 14 acts as kind 7", FullCalibre().With([](Shot& s) { s.armourKind = 14; }).Penetration(), kinetic7,
         0.0f},
        {"kind 14 acts as kind 7 for a shaped charge",
         ShapedCharge().With([](Shot& s) { s.armourKind = 14; }).Penetration(), 400.0f, 0.0f},
        {"a blast round goes by its filler", Shot{Round(105.0f, 105.0f, 4.5f, 2.0f, 0.5f), Warhead(1, 4)}.Penetration(),
         1.5f * 40.0f * 2.0f, 1e-3f},
        {"an inert blast round keeps a hundredth",
         Shot{Round(105.0f, 105.0f, 4.5f, 2.0f, 0.5f), Warhead(1, 4), 800.0f, 0.0f, 50.0f, 7, 300, 100.0f, true}
             .Penetration(),
         1.2f, 1e-4f},
        {"a blast round on kind 0 takes both the blast and the penetration factor",
         Shot{Round(105.0f, 105.0f, 4.5f, 2.0f, 0.5f), Warhead(1, 4), 800.0f, 0.0f, 50.0f, 0}.Penetration(),
         1.5f * 2.0f * 40.0f * 2.0f * 7.0f, 1e-2f},
        {"the reference law for a full-calibre round", full, fullReference, fullReference * 1e-6f},
        {"hardness 300 or less leaves the reference law",
         FullCalibre().With([](Shot& s) { s.hardness = 300; }).Penetration(), full, 0.0f},
        {"hardness 0 too", FullCalibre().With([](Shot& s) { s.hardness = 0; }).Penetration(), full, 0.0f},
        {"hardness 500 divides by the Brinell term",
         FullCalibre().With([](Shot& s) { s.hardness = 500; }).Penetration(),
         static_cast<float>(full / Brinell(30.0, 10.0, 500.0)), 1e-3f},
        {"hardness 340 takes half of it", FullCalibre().With([](Shot& s) { s.hardness = 340; }).Penetration(),
         static_cast<float>(0.5 * full / Brinell(30.0, 10.0, 340.0) + 0.5 * full), 1e-3f},
        {"a thick plate does not raise it",
         FullCalibre()
             .With([](Shot& s) {
                 // At 200 mm the Brinell term comes to about 1.36. Dividing by it would lower the
                 // penetration, yet the plain law is expected, so the term is left out once it
                 // passes 1.
                 s.hardness = 500;
                 s.thickness = 200.0f;
             })
             .Penetration(),
         full, 0.0f},
        {"the small-arms law of a bullet", bullet,
         static_cast<float>(SmallArmsLaw(0.0096, 850.0, 7.62, 300.0) * 0.85 * 0.6), 1e-4f},
        {"a face-hardened plate is met at hardness 450", Bullet().With([](Shot& s) { s.armourKind = 8; }).Penetration(),
         static_cast<float>(SmallArmsLaw(0.0096, 850.0, 7.62, 450.0) * 0.85 * 0.6), 1e-4f},
        {"a hardness below 200 counts as 200", Bullet().With([](Shot& s) { s.hardness = 50; }).Penetration(),
         static_cast<float>(SmallArmsLaw(0.0096, 850.0, 7.62, 200.0) * 0.85 * 0.6), 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(std::isnan(c.got));
        EXPECT_NEAR(c.got, c.want, c.tolerance);
    }
}

TEST(PenetrationModel, TheJetsRangeFactorDipsToAbout0_78BetweenItsEnds) {
    // Starts above any factor the sweep can give, so the first step always replaces it.
    float least = 2.0f;
    float at = 0.0f;
    for (float r = 51.0f; r < 320.0f; r += 1.0f) {
        Shot s = ShapedCharge(1);
        s.range = r;
        const float factor = s.Penetration() / 400.0f;
        // The bound lies slightly above 1 because the range law itself reaches about 1.00013 just
        // before it hands over at 320 m.
        EXPECT_LT(factor, 1.0002f) << r;
        if (factor < least) {
            least = factor;
            at = r;
        }
    }
    EXPECT_NEAR(least, 0.7828f, 5e-4f);
    EXPECT_GT(at, 100.0f);
    EXPECT_LT(at, 140.0f);
}

// The kinetic corrections that scale a result by a fixed figure, each shown
// as the ratio of two calls that differ in one input.
TEST(PenetrationModel, KineticCorrectionsScaleByTheirFigures) {
    // Penetrator kind 2: size class 3; kind 3: size 4; kind 4: size 5.
    // Wide enough for the reference law alone; a face-hardened plate (kind
    // 8) at hardness 300 gives a hard face without the Brinell term.
    const Shot medium{Round(30.0f, 30.0f, 0.3f, 0.0f, 0.0f), Warhead(2, 0), 900.0f, 0.0f, 10.0f};
    struct Case {
        const char* what;
        Shot a;
        Shot b;
        // Dividing two results cancels the reference law and whatever corrections both shots
        // share, which leaves the one figure under test. When both shots carry a correction of
        // their own, the expected ratio holds one over the other.
        float ratio;  // a / b
    };
    const Case cases[] = {
        {"a fast round shatters on a plate of 0.8 calibres", medium.With([](Shot& s) { s.thickness = 24.0f; }),
         medium.With([](Shot& s) { s.thickness = 23.9f; }), 0.95f},
        {"with a hard face it shatters from half a calibre, losing 13 %", medium.With([](Shot& s) {
             // 15 mm is exactly half of the 30 mm calibre, and 14.9 mm falls just short of it. The
             // small step hardly changes anything else, so the 13 % loss is due to the shattering.
             s.thickness = 15.0f;
             s.armourKind = 8;
         }),
         medium.With([](Shot& s) {
             s.thickness = 14.9f;
             s.armourKind = 8;
         }),
         0.87f},
        {"a class-1 round on a hard face shatters as on any plate", medium.With([](Shot& s) {
             // 24 and 23.9 mm straddle 0.8 calibres. If a class-1 round shattered from half a
             // calibre, as the previous case does, both shots would lose the same share and the
             // ratio would be 1.
             s.thickness = 24.0f;
             s.armourKind = 8;
             s.warhead.warheadClass = 1;
         }),
         medium.With([](Shot& s) {
             s.thickness = 23.9f;
             s.armourKind = 8;
             s.warhead.warheadClass = 1;
         }),
         0.95f},
        {"a slow round does not shatter", medium.With([](Shot& s) {
             // 40 mm is 1.33 calibres, far past the 0.8 at which the faster round breaks up, so
             // equal results show that the speed prevents it.
             s.thickness = 40.0f;
             s.speed = 600.0f;
         }),
         medium.With([](Shot& s) {
             s.thickness = 10.0f;
             s.speed = 600.0f;
         }),
         1.0f},
        {"size class 5 does not shatter without draws", medium.With([](Shot& s) {
             // With draws this size class first rolls a gate that may let it shatter. A plain call
             // rolls nothing and leaves the gate shut, so the thickness makes no difference.
             s.warhead.kind = 4;
             s.thickness = 40.0f;
         }),
         medium.With([](Shot& s) {
             s.warhead.kind = 4;
             s.thickness = 10.0f;
         }),
         1.0f},
        {"a class-2 round does not shatter", medium.With([](Shot& s) {
             s.warhead.warheadClass = 2;
             s.thickness = 40.0f;
         }),
         medium.With([](Shot& s) {
             s.warhead.warheadClass = 2;
             s.thickness = 10.0f;
         }),
         1.0f},
        {"class 2 takes the filler factor and 1.06 on a hard face", medium.With([](Shot& s) {
             // The plate stays at a third of a calibre, too thin for shattering, so the hard face
             // contributes its 1.06 and nothing else.
             s.warhead.warheadClass = 2;
             s.armourKind = 8;
         }),
         medium.With([](Shot& s) { s.warhead.warheadClass = 2; }), 1.06f},
        {"size class 3 of another class: 1.16 and 0.828 without a hard face", medium,
         medium.With([](Shot& s) { s.warhead.warheadClass = 2; }), 1.16f * 0.828f},
        {"and 0.95 and 0.828 with one", medium.With([](Shot& s) { s.armourKind = 8; }), medium.With([](Shot& s) {
             // Both shots meet the hard face here. The second one gains 1.06 from it, which is why
             // that figure divides the expected 0.95 x 0.828.
             s.warhead.warheadClass = 2;
             s.armourKind = 8;
         }),
         0.95f * 0.828f / 1.06f},
        {"size class 4 of another class: 1.16", medium.With([](Shot& s) { s.warhead.kind = 3; }),
         medium.With([](Shot& s) {
             s.warhead.kind = 3;
             s.warhead.warheadClass = 2;
         }),
         1.16f},
        {"class 1 of size class 3: 0.95", medium.With([](Shot& s) { s.warhead.warheadClass = 1; }),
         medium.With([](Shot& s) { s.warhead.warheadClass = 2; }), 0.95f},
        {"class 1 on a hard face: 1.1", medium.With([](Shot& s) {
             s.warhead.warheadClass = 1;
             s.armourKind = 8;
         }),
         medium.With([](Shot& s) {
             s.warhead.warheadClass = 2;
             s.armourKind = 8;
         }),
         1.1f / 1.06f},
        {"size class 6 takes no class modifier", FullCalibre(),
         FullCalibre().With([](Shot& s) { s.warhead.warheadClass = 2; }), 1.0f / 1.05f},
        {"class 1 of size class 5: unchanged", medium.With([](Shot& s) {
             s.warhead.kind = 4;
             s.warhead.warheadClass = 1;
         }),
         medium.With([](Shot& s) {
             s.warhead.kind = 4;
             s.warhead.warheadClass = 2;
         }),
         1.0f},
        {"the filler factor follows the filler ratio", medium.With([](Shot& s) { s.ammo.fillerMass = 0.006f; }), medium,
         0.95f / 1.05f},
        {"an inert small-arms round with filler keeps 0.4 where a live one keeps 0.6", Bullet().With([](Shot& s) {
             // Both shots carry the same filler, so its effect cancels and the inert flag is the
             // one difference between them.
             s.ammo.fillerMass = 0.001f;
             s.inert = true;
         }),
         Bullet().With([](Shot& s) { s.ammo.fillerMass = 0.001f; }), 0.4f / 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float b = c.b.Penetration();
        // Stops before the division below, where a zero would give an infinite or NaN ratio in
        // place of a clear failure.
        ASSERT_GT(b, 0.0f);
        EXPECT_NEAR(c.a.Penetration() / b, c.ratio, 1e-4f);
    }
}

TEST(PenetrationModel, TheLawsJoinWhereTheyHandOver) {
    // The small-calibre and the reference law blend from 8 to 27 mm.
    auto atDiameter = [](float d) {
        Shot s{Round(d, d, 0.05f, 0.0f, 0.0f), Warhead(1, 0), 900.0f};
        return s.Penetration();
    };
    // The two diameters lie on either side of the handover. If the blend did not start from the
    // value of the small-calibre law, a step would show between them.
    EXPECT_NEAR(atDiameter(8.0f), atDiameter(8.001f), atDiameter(8.0f) * 1e-3f);
    EXPECT_NEAR(atDiameter(27.0f), atDiameter(26.999f), atDiameter(27.0f) * 1e-3f);

    // The class-5 rounds against a flagged material (kind 1): 8 times up to
    // 100 mm, the cubic to 500 mm, 4.8 times beyond; the cubic joins the
    // two at 799.9 and 2399.4.
    Shot base = FullCalibre();
    base.armourKind = 1;
    const double plain = base.Penetration() / 4.0;  // before the material's factor of 4
    // Finds the ballistic value that makes the penetration before the class-5 law equal to p. That
    // penetration is plain x (1 + value), so with a plain of 50, a p of 100 needs a value of 1.
    // The final division removes the material's factor of 4, leaving the class-5 law's own output.
    auto class5At = [&](double p) {
        Shot s = base;
        s.warhead.warheadClass = 5;
        s.ammo.ballisticValue = static_cast<float>(p / plain - 1.0);
        return s.Penetration() / 4.0f;
    };
    // Below the first joint the law is 8 x 99.99 = 799.92, and above the second it is 4.8 x
    // 500.01, about 2400. The cubic's ends, 799.9 and 2399.4, fall within 1 mm of them.
    EXPECT_NEAR(class5At(99.99), 799.92f, 0.1f);
    EXPECT_NEAR(class5At(100.01), 799.9f, 0.1f);
    EXPECT_NEAR(class5At(499.99), 2399.4f, 0.1f);
    EXPECT_NEAR(class5At(500.01), 2400.0f, 0.1f);
    // Steel's material has no flag.
    Shot steel = FullCalibre();
    steel.warhead.warheadClass = 5;
    EXPECT_FLOAT_EQ(steel.Penetration(), FullCalibre().Penetration());
}

TEST(PenetrationModel, FillerFactorFallsFrom1_05To0_95) {
    const struct {
        // Between 0.001 and 0.003 the factor is flat at 1. The ratio 0.0065 lies halfway from
        // 0.003 to 0.01, and so does 0.975 between 1 and 0.95. Ratios outside the range, even
        // negative ones, take the value at the nearer end.
        float ratio, factor;
    } cases[] = {{-1.0f, 1.05f},    {0.0f, 1.05f},  {0.001f, 1.0f}, {0.003f, 1.0f},
                 {0.0065f, 0.975f}, {0.01f, 0.95f}, {0.5f, 0.95f}};
    for (const auto& c : cases) EXPECT_NEAR(FillerFactor(c.ratio), c.factor, 1e-6f) << c.ratio;
}

TEST(ObliquityFactor, IsOneAtTheNormalAndNeverBelowOne) {
    for (std::int32_t kind = 0; kind < kPenetratorKindCount; ++kind) {
        for (std::int32_t warheadClass = 0; warheadClass <= 6; ++warheadClass) {
            const WarheadType w = Warhead(kind, warheadClass);
            // The calibres cover the three ranges of the general family: below 9 mm, inside the
            // blend from 9 to 20 mm, and above it.
            for (const float calibre : {5.45f, 14.5f, 30.0f, 120.0f}) {
                for (const float t : {0.1f, 1.0f, 5.0f}) {
                    for (const bool faceHardened : {false, true}) {
                        for (const bool soft : {false, true}) {
                            SCOPED_TRACE(std::to_string(kind) + " class " + std::to_string(warheadClass) + " calibre " +
                                         std::to_string(calibre) + " t " + std::to_string(t));
                            EXPECT_FLOAT_EQ(ObliquityFactor(w, calibre, 0.0f, t, faceHardened, soft), 1.0f);
                            for (float a = 0.5f; a <= 90.0f; a += 0.5f) {
                                const float f = ObliquityFactor(w, calibre, a, t, faceHardened, soft);
                                ASSERT_FALSE(std::isnan(f)) << a;
                                // The penetration is divided by this factor, so a value below 1
                                // would make a slanted plate easier to pierce than a square one.
                                // Infinity at 90 degrees passes this check, as it should.
                                ASSERT_GE(f, 1.0f) << a;
                            }
                        }
                    }
                }
            }
        }
    }
}

TEST(ObliquityFactor, FollowsItsLawsAndBlendsBetweenNineAndTwentyMillimetres) {
    const double sec60 = 2.0;
    // Penetrator kinds: 8 and 11 the secant to 1.15, 9 to 1.5, 1 general, 5
    // the small-calibre polynomial.
    EXPECT_NEAR(ObliquityFactor(Warhead(8, 0), 120.0f, 60.0f, 1.0f, false, false), std::pow(sec60, 1.15), 1e-5);
    EXPECT_NEAR(ObliquityFactor(Warhead(9, 0), 120.0f, 60.0f, 1.0f, false, false), std::pow(sec60, 1.5), 1e-5);
    // The same penetrator kind and angle as the line above, but a shaped charge follows the plain
    // secant instead of the power 1.5.
    EXPECT_NEAR(ObliquityFactor(Warhead(9, 3), 120.0f, 60.0f, 1.0f, false, false), sec60, 1e-5) << "a shaped charge";
    EXPECT_NEAR(ObliquityFactor(Warhead(9, 0), 120.0f, 60.0f, 1.0f, false, true), sec60, 1e-5) << "a soft plate";
    const double a = 40.0;
    // The polynomial takes the angle in degrees and gives about 1.94 at 40. Its constant term of 1
    // makes the factor exactly 1 at the normal.
    const double small = ((((1.3356e-08 * a - 1.9426e-06) * a + 0.00011162) * a - 0.0019117) * a + 0.011511) * a + 1.0;
    // Kind 5 uses the polynomial even at 120 mm, whereas kind 1 in the next check gets there by
    // its small calibre.
    EXPECT_NEAR(ObliquityFactor(Warhead(5, 0), 120.0f, 40.0f, 3.0f, false, false), small, 1e-5);
    EXPECT_NEAR(ObliquityFactor(Warhead(1, 0), 9.0f, 40.0f, 3.0f, false, false), small, 1e-5);
    // A thickness of 0 calibres gives 1.
    EXPECT_EQ(ObliquityFactor(Warhead(9, 0), 120.0f, 60.0f, 0.0f, false, false), 1.0f);

    for (const float t : {0.3f, 1.0f, 3.0f}) {
        SCOPED_TRACE(t);
        const WarheadType general = Warhead(1, 0);
        // 9 mm and 999 mm lie at or beyond the ends of the blend, so these two calls give the pure
        // small-calibre and the pure large-calibre factor that the blended values are measured
        // against.
        const float smallFactor = ObliquityFactor(general, 9.0f, 40.0f, t, false, false);
        const float largeFactor = ObliquityFactor(general, 999.0f, 40.0f, t, false, false);
        // If the two ends were equal, any weighting between them would pass, and the checks below
        // would prove nothing about the blend.
        ASSERT_NE(smallFactor, largeFactor);
        EXPECT_FLOAT_EQ(ObliquityFactor(general, 20.0f, 40.0f, t, false, false), largeFactor);
        // Halfway at 14.5 mm, (20 - calibre) / 11 of the small factor from
        // 9 mm on, between the two over the whole range.
        EXPECT_NEAR(ObliquityFactor(general, 14.5f, 40.0f, t, false, false), (smallFactor + largeFactor) / 2.0f, 1e-5f);
        // (20 - 9.5) / 11 = 0.955, so close to 9 mm the small-calibre factor still dominates.
        const float w = 10.5f / 11.0f;
        EXPECT_NEAR(ObliquityFactor(general, 9.5f, 40.0f, t, false, false), w * smallFactor + (1.0f - w) * largeFactor,
                    1e-5f);
        for (float calibre = 9.5f; calibre < 20.0f; calibre += 0.5f) {
            const float f = ObliquityFactor(general, calibre, 40.0f, t, false, false);
            EXPECT_GE(f, std::min(smallFactor, largeFactor) - 1e-6f) << calibre;
            EXPECT_LE(f, std::max(smallFactor, largeFactor) + 1e-6f) << calibre;
        }
    }

    // A class-2 medium round on a face-hardened plate takes the mean of its
    // own family and the general one.
    const float own = ObliquityFactor(Warhead(2, 2), 30.0f, 45.0f, 1.5f, false, false);
    const float general = ObliquityFactor(Warhead(1, 0), 30.0f, 45.0f, 1.5f, false, false);
    // A mean of two equal values would not show that the face-hardened case mixes the two
    // families, so they have to differ first.
    ASSERT_NE(own, general);
    EXPECT_NEAR(ObliquityFactor(Warhead(2, 2), 30.0f, 45.0f, 1.5f, true, false), (own + general) / 2.0f, 1e-5f);
    // The class-1 family differs from the general one.
    EXPECT_NE(ObliquityFactor(Warhead(2, 1), 30.0f, 45.0f, 1.5f, false, false), general);

    // The warhead row's factor: one calibre, neither face-hardened nor soft.
    for (std::int32_t row : {0, 9, 13, 21, -5, 40}) {
        EXPECT_EQ(WarheadObliquityFactor(row, 30.0f, 35.0f),
                  ObliquityFactor(WarheadTypeAt(row), 30.0f, 35.0f, 1.0f, false, false))
            << row;
    }
}

TEST(ObliquityFactor, NinetyDegreesStopsEverySecantLawAndNothingBecomesANumberItIsNot) {
    // The secant grows without limit towards 90 degrees. As the factor is a divisor, infinity
    // makes the penetration exactly 0, and the second half of this test checks that through
    // ComputePenetration.
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ObliquityFactor(Warhead(9, 0), 120.0f, 90.0f, 1.0f, false, false), infinity);
    EXPECT_EQ(ObliquityFactor(Warhead(9, 0), 120.0f, 95.0f, 1.0f, false, false), infinity) << "held to 90";
    EXPECT_EQ(ObliquityFactor(Warhead(9, 3), 120.0f, 90.0f, 1.0f, false, false), infinity);
    EXPECT_EQ(ObliquityFactor(Warhead(10, 0), 120.0f, 90.0f, 1.0f, false, false), infinity) << "the general law";
    EXPECT_EQ(ObliquityFactor(Warhead(9, 0), 120.0f, std::nanf(""), 1.0f, false, false), 1.0f) << "a NaN angle is 0";

    // The bullet is left out on purpose of the law it follows: below 9 mm the factor is a
    // polynomial, which stays finite at 90 degrees and would not bring the penetration to 0.
    const Shot secantShots[] = {
        ShapedCharge(),
        FullCalibre(),
        FullCalibre().With([](Shot& s) { s.warhead.kind = 8; }),
        FullCalibre().With([](Shot& s) { s.warhead.kind = 9; }),
        FullCalibre().With([](Shot& s) { s.armourKind = 2; }),
        Shot{Round(105.0f, 105.0f, 4.5f, 2.0f, 0.5f), Warhead(1, 4)},
    };
    for (const Shot& shot : secantShots) {
        // The angles catch different slips. kRightAngle as a float lies a hair above the true
        // right angle, so its cosine is slightly negative, and that of 3.0 is clearly so. 100
        // radians has a cosine of +0.86 and would pass for a mild slant if the angle were not held
        // to the right angle.
        for (const float obliquity : {kRightAngle, 1.6f, 3.0f, 100.0f}) {
            Shot s = shot;
            s.obliquity = obliquity;
            EXPECT_EQ(s.Penetration(), 0.0f) << obliquity;
        }
        // A negative obliquity counts as the normal.
        Shot normal = shot;
        normal.obliquity = -0.5f;
        EXPECT_EQ(normal.Penetration(), shot.Penetration());
    }
}

// Counts the raw draws a call makes: the state after it against the seed's
// state moved on by that many draws.
int DrawsOf(const Shot& shot, std::uint32_t seed) {
    SeedRandom(seed);
    shot.Penetration(true);
    const std::uint32_t after = RandomState();
    // Each attempt starts again from the seed and skips n draws, so the first match is the number
    // of draws the shot made. A shot that makes 64 or more gives -1, and the generator is left in
    // a changed state either way.
    for (int n = 0; n < 64; ++n) {
        SeedRandom(seed);
        SkipRandomDraws(static_cast<std::uint64_t>(n));
        if (RandomState() == after) return n;
    }
    return -1;
}

struct PenetrationDraws : ::testing::Test {
    // The generator is global, so without this reset the seeds set here would carry over into
    // whichever test runs next.
    void TearDown() override { ResetRandom(); }
};

TEST_F(PenetrationDraws, EachPathDrawsOnlyWhatItReaches) {
    // A uniform value is two raw draws, a RandomFactor four.
    const Shot medium{Round(12.7f, 12.7f, 0.05f, 0.0f, 0.0f), Warhead(2, 0), 1000.0f, 0.0f, 100.0f};
    struct Case {
        const char* what;
        Shot shot;
        // The counts add up from the parts. A fast round on a thick plate makes three RandomFactor
        // calls and one uniform spread, 3 x 4 + 2 = 14. Without the loss this drops to 10, and
        // with the shatter speed alone to 6.
        int draws;
    };
    const Case cases[] = {
        {"a shaped charge: the spread", ShapedCharge(), 2},
        {"on kind 9: the divisor and the spread", ShapedCharge().With([](Shot& s) { s.armourKind = 9; }), 4},
        {"an inert shaped charge still spreads", ShapedCharge().With([](Shot& s) { s.inert = true; }), 2},
        {"a blast round", Shot{Round(105.0f, 105.0f, 4.5f, 2.0f, 0.5f), Warhead(1, 4)}, 2},
        {"small arms", Bullet(), 2},
        {"a full-calibre round", FullCalibre(), 2},
        {"a fast medium round on a thick plate: shatter speed, ratio, loss, spread", medium, 14},
        {"on a thin plate: no loss", medium.With([](Shot& s) { s.thickness = 1.0f; }), 10},
        {"a slow one: the shatter speed only", medium.With([](Shot& s) { s.speed = 300.0f; }), 6},
        {"a class-2 medium round never shatters", medium.With([](Shot& s) { s.warhead.warheadClass = 2; }), 2},
        {"size class 0 draws nothing", ShapedCharge().With([](Shot& s) { s.warhead.kind = 0; }), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DrawsOf(c.shot, 12345u), c.draws);
        // Without the random flag nothing is drawn.
        SeedRandom(12345u);
        // A plain call must leave the generator alone, or an estimate made with it would change
        // the course of a seeded battle.
        const std::uint32_t untouched = RandomState();
        c.shot.Penetration(false);
        EXPECT_EQ(RandomState(), untouched);
    }

    // Size class 5 first draws its gate: past 0.875 the shatter draws follow.
    const Shot heavy = medium.With([](Shot& s) { s.warhead.kind = 4; });
    bool sawOpen = false;
    bool sawShut = false;
    for (std::uint32_t seed = 1; seed < 200 && !(sawOpen && sawShut); ++seed) {
        SeedRandom(seed);
        // The gate is the first thing this shot draws, so one uniform value from the same seed
        // foretells which way it will go. DrawsOf seeds again, so this look ahead does not disturb
        // the count.
        const bool open = RandomUniform() >= 0.875f;
        SCOPED_TRACE(seed);
        if (open && !sawOpen) {
            sawOpen = true;
            // The gate's 2 draws come on top of the 14 of a fast round on a thick plate. When the
            // gate is shut, the 2 draws of the spread are all that follow it, which gives 4.
            EXPECT_EQ(DrawsOf(heavy, seed), 16);
        } else if (!open && !sawShut) {
            sawShut = true;
            EXPECT_EQ(DrawsOf(heavy, seed), 4);
        }
    }
    EXPECT_TRUE(sawOpen && sawShut);
}

TEST_F(PenetrationDraws, TheSpreadStaysInItsBounds) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SeedRandom(seed);
        const float bell = ShapedCharge().Penetration(true) / 400.0f;
        EXPECT_GE(bell, 0.8f);
        EXPECT_LE(bell, 1.3f);
        Shot soft = ShapedCharge();
        soft.armourKind = 1;
        SeedRandom(seed);
        // 1600 is the nominal 400 times the factor 4 of armour kind 1. On this material the spread
        // runs from 0.8 up to, but not including, 1.2, a narrower range than on steel.
        const float even = soft.Penetration(true) / 1600.0f;
        EXPECT_GE(even, 0.8f);
        EXPECT_LT(even, 1.2f);
        Shot kind9 = ShapedCharge();
        kind9.armourKind = 9;
        SeedRandom(seed);
        const float divided = kind9.Penetration(true) / 400.0f;
        // The extremes pair the smallest spread with the largest divisor and the reverse: 0.8 /
        // 1.26 = 0.635 and 1.3 / 1.08 = 1.204. The middle of the divisor's range is the 1.17 that
        // a call without draws uses.
        EXPECT_GE(divided, 0.8f / 1.26f);
        EXPECT_LE(divided, 1.3f / 1.08f);
    }
}

// Every round of the program's tables against every armour kind, thickness,
// obliquity, hardness and speed: a number, never below 0; two passes from
// one seed agree to the bit.
TEST_F(PenetrationDraws, EveryRoundOfTheTablesGivesANumberAndTwoRunsFromOneSeedAgree) {
    auto pass = [](bool random) {
        std::uint64_t bits = 0;
        for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
            if (!IsKnownAmmoType(row)) continue;
            const AmmoType& round = kAmmoTypes[row];
            // Runs from one below the first armour kind to one past the last, so the fallback for
            // kinds outside the table is covered with real rounds too.
            for (std::int32_t kind = -1; kind <= kArmourKindCount; ++kind) {
                for (const float thickness : {0.0f, 5.0f, 60.0f, 600.0f}) {
                    for (const float obliquity : {0.0f, 0.7f, 1.3f, kRightAngle, 2.0f}) {
                        for (const std::int32_t hardness : {0, 300, 360, 500}) {
                            for (const float speed : {0.0f, 250.0f, 900.0f, 1700.0f}) {
                                for (const bool inert : {false, true}) {
                                    const float p = ComputePenetration(random, obliquity, thickness, kind, hardness,
                                                                       round, speed, 120.0f, inert);
                                    // Ends the pass at the first bad value, since one faulty law
                                    // could otherwise report thousands of failures.
                                    if (std::isnan(p) || p < 0.0f || std::isinf(p)) {
                                        ADD_FAILURE() << "row " << row << " kind " << kind << " thickness " << thickness
                                                      << " obliquity " << obliquity << " gives " << p;
                                        return bits;
                                    }
                                    std::uint32_t b;
                                    std::memcpy(&b, &p, sizeof b);
                                    // Folds each result's bit pattern into a running hash in which
                                    // the order counts. Unsigned arithmetic wraps without error,
                                    // and comparing bits instead of values catches even a
                                    // difference in the last place.
                                    bits = bits * 1000003u + b;
                                }
                            }
                        }
                    }
                }
            }
        }
        return bits;
    };
    // Run for the checks inside the pass alone; its hash is not needed.
    pass(false);
    SeedRandom(4242u);
    const std::uint64_t first = pass(true);
    const std::uint32_t end = RandomState();
    SeedRandom(4242u);
    EXPECT_EQ(pass(true), first);
    // Equal end states show that both passes also drew equally often, which matching results alone
    // would not prove.
    EXPECT_EQ(RandomState(), end);

    // The rounds the tables hold penetrate something at the normal: every
    // one but smoke, and the shaped charges their nominal value.
    for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
        if (!IsKnownAmmoType(row)) continue;
        const AmmoType& round = kAmmoTypes[row];
        const WarheadType& warhead = WarheadTypeAt(round.warhead);
        // The conditions leave a shaped charge's nominal value untouched: no obliquity, armour
        // kind 7 with no correction, and 1000 m, which is past the 320 m up to which a jet may
        // depend on range.
        const float p = ComputePenetration(false, 0.0f, 20.0f, 7, 300, round, 700.0f, 1000.0f, false);
        SCOPED_TRACE(row);
        if (PenetratorKindOf(warhead).sizeClass == 0) {
            EXPECT_EQ(p, 0.0f);
        } else if (warhead.WarheadClass() == 3) {
            EXPECT_GE(round.PenetrationValue(), 38.0f);
            EXPECT_FLOAT_EQ(p, round.PenetrationValue());
        } else {
            EXPECT_GT(p, 1.0f);
        }
    }
}

}  // namespace
