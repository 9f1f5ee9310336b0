#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/LineStepper.h"
#include "platform/NumericHelpers.h"
#include "platform/TextAppend.h"
#include "platform/TextHelpers.h"
#include "platform/Waves.h"

namespace {

// Every result is compared as text, so that numbers, flags and strings fit in
// one table.
std::string F(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
    return buf;
}
std::string I(long long v) { return std::to_string(v); }
std::string B(bool v) { return v ? "true" : "false"; }

template <typename Fn>
std::string Appended(Fn fn) {
    std::string text = "<";  // appending keeps what was there
    fn(text);
    return text;
}

int Clamped(int v, int lo, int hi) {
    ClampInt(v, lo, hi);
    return v;
}
float ClampedF(float v, float lo, float hi) {
    ClampFloat(v, lo, hi);
    return v;
}
int Raised(int v, int floor) {
    RaiseIntTo(v, floor);
    return v;
}
float Wrapped2Pi(float a) {
    WrapAngleTwoPi(a);
    return a;
}
float WrappedPi(float a) {
    WrapAnglePi(a);
    return a;
}
float Folded(float a) {
    FoldAngleQuarter(a);
    return a;
}
float Eased(float x, float e) {
    EaseInOut(x, e);
    return x;
}
std::string Normalized(const std::string& source, bool strip) {
    std::string out = "old";
    NormalizeKey(source, out, strip);
    return out;
}
std::string Walk(int x0, int y0, int x1, int y1, bool skipFirst, bool leaveLastOut) {
    LineStepper walk;
    std::string cells = walk.Start(x0, y0, x1, y1, skipFirst, leaveLastOut) ? "" : "none:";
    int x = 0;
    int y = 0;
    while (walk.Next(x, y)) cells += "(" + I(x) + "," + I(y) + ")";
    return cells;
}

struct Example {
    const char* what;
    std::function<std::string()> actual;
    std::string expected;
};

TEST(HelpersTest, Examples) {
    const Example examples[] = {
        // Clamping.
        {"ClampInt inside", [] { return I(Clamped(5, 0, 10)); }, "5"},
        {"ClampInt below", [] { return I(Clamped(-3, 0, 10)); }, "0"},
        {"ClampInt above", [] { return I(Clamped(12, 0, 10)); }, "10"},
        {"ClampInt lo > hi, below lo", [] { return I(Clamped(1, 5, 2)); }, "5"},
        {"ClampInt lo > hi, between", [] { return I(Clamped(3, 5, 2)); }, "5"},
        {"ClampInt lo > hi, above lo", [] { return I(Clamped(7, 5, 2)); }, "2"},
        {"ClampFloat above", [] { return F(ClampedF(1.5f, 0.0f, 1.0f)); }, F(1.0f)},
        {"ClampFloat NaN stays NaN", [] { return B(std::isnan(ClampedF(NAN, 0.0f, 1.0f))); }, "true"},
        {"RaiseIntTo", [] { return I(Raised(-4, 2)) + I(Raised(9, 2)); }, "29"},
        // Angles.
        {"WrapAngleTwoPi -0.5", [] { return F(Wrapped2Pi(-0.5f)); }, F(kTwoPi - 0.5f)},
        {"WrapAngleTwoPi 4pi", [] { return F(Wrapped2Pi(2.0f * kTwoPi)); }, F(0.0f)},
        {"WrapAngleTwoPi -5pi/2", [] { return F(Wrapped2Pi(-2.5f * kPi)); }, F(1.5f * kPi)},
        {"WrapAngleTwoPi 2pi", [] { return F(Wrapped2Pi(kTwoPi)); }, F(0.0f)},
        {"WrapAnglePi 3pi/2", [] { return F(WrappedPi(1.5f * kPi)); }, F(-kHalfPi)},
        {"WrapAnglePi -7pi/2", [] { return F(WrappedPi(-3.5f * kPi)); }, F(kHalfPi)},
        {"FoldAngleQuarter 3pi/4", [] { return F(Folded(0.75f * kPi)); }, F(0.25f * kPi)},
        {"FoldAngleQuarter -pi/3", [] { return F(Folded(-kPi / 3.0f)); }, F(kPi / 3.0f)},
        // Powers of two.
        {"CeilLog2 1025", [] { return I(CeilLog2(1025)); }, "11"},
        {"CeilLog2 1024", [] { return I(CeilLog2(1024)); }, "10"},
        {"CeilLog2 0 and 1", [] { return I(CeilLog2(0)) + I(CeilLog2(1)); }, "00"},
        {"CeilLog2 above 2^31", [] { return I(CeilLog2(0x80000001u)); }, "32"},
        {"FloorLog2 1023", [] { return I(FloorLog2(1023)); }, "9"},
        {"FloorLog2 0, 1, max", [] { return I(FloorLog2(0)) + I(FloorLog2(1)) + I(FloorLog2(0xFFFFFFFFu)); }, "0031"},
        // Waves and the ease curve.
        {"PulseWave 250", [] { return F(PulseWave(1000, 1.0f, 250)); }, F(0.5f)},
        {"PulseWave 500", [] { return F(PulseWave(1000, 1.0f, 500)); }, F(1.0f)},
        {"PulseWave 750", [] { return F(PulseWave(1000, 1.0f, 750)); }, F(0.5f)},
        {"PulseWave 1000", [] { return F(PulseWave(1000, 1.0f, 1000)); }, F(0.0f)},
        {"SawWave end of period", [] { return F(SawWave(1000, 1.0f, 2999)); }, F(1.0f)},
        {"SawWave eased", [] { return F(SawWave(5, 2.0f, 1)); }, F(0.125f)},
        {"SawWave period 0 is usable", [] { return F(SawWave(0, 1.0f, 7)); }, F(1.0f)},
        {"EaseInOut 0.25, 2", [] { return F(Eased(0.25f, 2.0f)); }, F(0.125f)},
        {"EaseInOut 0.75, 2", [] { return F(Eased(0.75f, 2.0f)); }, F(0.875f)},
        {"EaseInOut fixed points, 0.3",
         [] { return F(Eased(0.0f, 0.3f)) + F(Eased(0.5f, 0.3f)) + F(Eased(1.0f, 0.3f)); },
         F(0.0f) + F(0.5f) + F(1.0f)},
        {"EaseInOut fixed points, 3",
         [] { return F(Eased(0.0f, 3.0f)) + F(Eased(0.5f, 3.0f)) + F(Eased(1.0f, 3.0f)); },
         F(0.0f) + F(0.5f) + F(1.0f)},
        // Grid line walk.
        {"walk (0,0)-(3,1)", [] { return Walk(0, 0, 3, 1, false, false); }, "(0,0)(1,0)(2,1)(3,1)"},
        {"walk leave last out", [] { return Walk(0, 0, 3, 1, false, true); }, "(0,0)(1,0)(2,1)"},
        {"walk skip first", [] { return Walk(0, 0, 3, 1, true, false); }, "(1,0)(2,1)(3,1)"},
        {"walk both flags", [] { return Walk(0, 0, 3, 1, true, true); }, "(1,0)(2,1)"},
        {"walk single cell", [] { return Walk(4, 4, 4, 4, false, false); }, "(4,4)"},
        {"walk single cell, last left out", [] { return Walk(4, 4, 4, 4, false, true); }, "none:"},
        {"walk single cell, first skipped", [] { return Walk(4, 4, 4, 4, true, false); }, "none:"},
        {"walk steep backwards", [] { return Walk(0, 0, -1, -3, false, false); }, "(0,0)(0,-1)(-1,-2)(-1,-3)"},
        {"walk diagonal tie goes to x", [] { return Walk(0, 0, 2, 2, false, false); }, "(0,0)(1,1)(2,2)"},
        // Text.
        {"TextStartsWith wheel3", [] { return B(TextStartsWith("wheel3", "wheel")); }, "true"},
        {"TextStartsWith whe", [] { return B(TextStartsWith("whe", "wheel")); }, "false"},
        {"TextStartsWith equal", [] { return B(TextStartsWith("hull", "hull")); }, "true"},
        {"TextEquals is a prefix test", [] { return B(TextEquals("turret2", "turret")); }, "true"},
        {"NormalizeKey quoted", [] { return Normalized("\"Main_Menu\"", true); }, "main_menu"},
        {"NormalizeKey underscore", [] { return Normalized("key_", true); }, "key"},
        {"NormalizeKey blanks and tab", [] { return Normalized("Key  \t", true); }, "key"},
        {"NormalizeKey without stripping", [] { return Normalized("\"Key_\" ", false); }, "\"key_\""},
        {"NormalizeKey high bytes stay", [] { return Normalized("\xC4" "Ab", false); }, "\xC4" "ab"},
        {"NormalizeKey in place",
         [] {
             std::string s = "ABC\t";
             NormalizeKey(s, s, false);
             return s;
         },
         "abc"},
        // Appending numbers and times.
        {"AppendLineBreak", [] { return Appended([](std::string& t) { AppendLineBreak(t); }); }, "<\r\n"},
        {"AppendInt negative", [] { return Appended([](std::string& t) { AppendInt(t, -42); }); }, "<-42"},
        {"AppendInt most negative", [] { return Appended([](std::string& t) { AppendInt(t, INT_MIN); }); }, "<-2147483648"},
        {"AppendIntPadded 7, -3", [] { return Appended([](std::string& t) { AppendIntPadded(t, 7, -3); }); }, "<007"},
        {"AppendIntPadded 7, 3", [] { return Appended([](std::string& t) { AppendIntPadded(t, 7, 3); }); }, "<  7"},
        {"AppendIntPadded 1234, 2", [] { return Appended([](std::string& t) { AppendIntPadded(t, 1234, 2); }); }, "<1234"},
        {"AppendIntPadded width 0", [] { return Appended([](std::string& t) { AppendIntPadded(t, 5, 0); }); }, "<5"},
        {"AppendUnsigned max", [] { return Appended([](std::string& t) { AppendUnsigned(t, 4294967295u); }); }, "<4294967295"},
        {"AppendUnsigned above 2^31", [] { return Appended([](std::string& t) { AppendUnsigned(t, 2147483705u); }); }, "<2147483705"},
        {"AppendUnsignedPadded", [] { return Appended([](std::string& t) { AppendUnsignedPadded(t, 42, -5); }); }, "<00042"},
        {"AppendFloat 2.345, 2", [] { return Appended([](std::string& t) { AppendFloat(t, 2.345f, 2); }); }, "<2.35"},
        {"AppendFloat -0.5, 0", [] { return Appended([](std::string& t) { AppendFloat(t, -0.5f, 0); }); }, "<-1"},
        {"AppendFloat 7, 1", [] { return Appended([](std::string& t) { AppendFloat(t, 7.0f, 1); }); }, "<7.0"},
        {"AppendFloat 12345678901, 2", [] { return Appended([](std::string& t) { AppendFloat(t, 12345678901.0f, 2); }); }, "<1.234E+10"},
        {"AppendFloat 0.05, 3", [] { return Appended([](std::string& t) { AppendFloat(t, 0.05f, 3); }); }, "<0.050"},
        {"AppendFloat 10 decimals", [] { return Appended([](std::string& t) { AppendFloat(t, 0.5f, 10); }); }, "<0.5000000000"},
        {"AppendFloat 12 decimals", [] { return Appended([](std::string& t) { AppendFloat(t, 0.25f, 12); }); }, "<0.250000000000"},
        {"AppendFloat decimals above 12 count as 12",
         [] { return Appended([](std::string& t) { AppendFloat(t, 3.0f, 40); }); }, "<3.000000000000"},
        {"AppendFloat infinity", [] { return Appended([](std::string& t) { AppendFloat(t, -INFINITY, 1); }); }, "<-3.402E+38"},
        {"AppendFloat NaN", [] { return Appended([](std::string& t) { AppendFloat(t, NAN, 1); }); }, "<0.0"},
        {"AppendFloatPadded", [] { return Appended([](std::string& t) { AppendFloatPadded(t, 1.5f, 1, 5); }); }, "<  1.5"},
        {"AppendClockTime full", [] { return Appended([](std::string& t) { AppendClockTime(t, 3725, false, true); }); }, "<01:02:05"},
        {"AppendClockTime omit zero hours", [] { return Appended([](std::string& t) { AppendClockTime(t, 125, true, true); }); }, "<02:05"},
        {"AppendClockTime not full", [] { return Appended([](std::string& t) { AppendClockTime(t, 3725, false, false); }); }, "<0102"},
        {"AppendClockTime omit keeps non-zero hours",
         [] { return Appended([](std::string& t) { AppendClockTime(t, 3725, true, true); }); }, "<01:02:05"},
        {"AppendClockTime negative", [] { return Appended([](std::string& t) { AppendClockTime(t, -65, true, true); }); }, "<-01:05"},
        {"AppendClockTime 100 hours", [] { return Appended([](std::string& t) { AppendClockTime(t, 360000, false, true); }); }, "<100:00:00"},
    };
    for (const Example& e : examples) {
        EXPECT_EQ(e.actual(), e.expected) << e.what;
    }
}

TEST(HelpersTest, AppendFloatAtEveryDecimalCountStaysExact) {
    // Up to 12 decimals the fraction needs more than 32 bits; the digit count
    // must always be exactly the decimals asked for.
    for (unsigned decimals = 0; decimals <= 12; ++decimals) {
        std::string text;
        AppendFloat(text, 123.75f, decimals);
        const std::size_t dot = text.find('.');
        SCOPED_TRACE(text);
        if (decimals == 0) {
            EXPECT_EQ(text, "124");
        } else {
            ASSERT_NE(dot, std::string::npos);
            EXPECT_EQ(text.size() - dot - 1, decimals);
            EXPECT_EQ(text.substr(0, dot), "123");
            EXPECT_EQ(text[dot + 1], decimals == 1 ? '8' : '7');
        }
    }
}

}  // namespace
