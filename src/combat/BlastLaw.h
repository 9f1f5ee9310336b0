#pragma once
// The blast law: peak overpressure (psi) of a charge (kg) at a range (m),
// and its inverse, the range out to which a charge makes a given
// overpressure. Inside, the law works in feet and pounds on a table of 18
// curves, one per charge weight from 0.01 lb to 4640 lb in steps of
// 10^(1/3), interpolated between neighbouring curves by weight; charges
// outside the table scale from its end curves, and overpressures outside the
// table's band of 0.4 to 100 psi follow a continuation anchored at the range
// where the table reaches the band's edge. Pure single-precision arithmetic:
// no state, no random draws. Charges are positive (callers pass at least
// 0.00001 kg).
struct BlastCurve {
    float weight;       // lb
    float coefficient;  // A
    float offset;       // B, ft
    float exponent;     // C (negative)
    float floor;        // D, psi
};
constexpr int kBlastCurveCount = 18;
extern const BlastCurve kBlastCurves[kBlastCurveCount];

// The overpressure at the range held to at least minimumRange (0.001 m when
// minimumRange is not positive). The entry the rest of the program calls.
float BlastOverpressure(float charge, float range, float minimumRange);
// The law itself at the range.
float BlastOverpressureAt(float range, float charge);
// The range in metres at which the charge's overpressure falls to the level.
float BlastRange(float charge, float overpressure);
// The explosions' name for the same inverse.
inline float BlastRadiusForOverpressure(float charge, float overpressure) { return BlastRange(charge, overpressure); }
