#pragma once
// Small numeric routines: LU decomposition and solution of dense systems (at
// most 99 rows), the real roots of a cubic, and the principal axes of a point
// set. Matrices are n x n floats in row order (element (i, j) at i n + j),
// changed in place.
#include "platform/Vector3.h"

inline constexpr int kLuMaxRows = 99;

// Crout's method with scaled partial pivoting. False for n above 99 (nothing
// changed), a zero row or a zero pivot.
bool LuDecompose(int n, float* matrix, int* pivots);
// Replaces the right-hand side b by the solution.
void LuSolve(int n, const float* matrix, const int* pivots, float* b);
// Distinct real roots of x^3 + a x^2 + b x + c = 0 (1 to 3), distinct ones
// first; with sort, three roots come by descending absolute value.
int SolveCubic(bool sort, float a, float b, float c, float& r1, float& r2, float& r3);
// Three perpendicular unit axes fitted to count >= 1 points and the extent of
// the points along each, longest first.
void FitPrincipalAxes(const Vector3* points, int count, Vector3& axis1, Vector3& axis2,
                      Vector3& axis3, float& min1, float& max1, float& min2, float& max2,
                      float& min3, float& max3);
