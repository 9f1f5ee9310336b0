#pragma once
// The shot rating's estimates of where a round may fall, read from the
// weapon's firing curve (combat/FiringCurve.h) instead of flying a round:
// how far along the range an angular error throws a direct-fire shot, how
// far a mortar's dispersion throws its bomb, and the chance that a round
// lands on a target of a given size. Pure functions of their arguments and
// the curve.
class FiringCurve;

// The range error (m) of an angular error e (rad) at range R and height H:
// starting from 30 m, up to three tries find how much farther the round
// must be aimed for its elevation to change by 0.3756 e. 30 when the curve
// cannot reach the range; 15 more for each try in which the elevation does
// not change.
float RangeErrorOfElevation(float range, float height, float angularError, const FiringCurve& curve);

// A mortar's range error (m) for its angular dispersion: 477.7632 x
// dispersion.
float IndirectRangeError(float angularDispersion);

// The share of rounds inside a window of A dispersions: 0 from 0 down, 1
// from 1 up, a polynomial between. The polynomial peaks at about 1.0045
// inside (0, 1), so a chance built from it may pass 1 by a little.
float DispersionShare(float a);

// The chance that a round aimed a metres off lands on a target b wide and c
// tall (each at least 1 cm) at range x, with angular dispersion d (rad).
// 0 when the curve cannot reach the range, and at range 0. When the aim
// offset closes the vertical window, a quarter of the chance against a
// target four times as tall (0 once it passes 100 m).
float HitProbability(float range, float aimOffset, float targetWidth, float targetHeight, float angularDispersion,
                     const FiringCurve& curve);
