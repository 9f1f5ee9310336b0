#include "gfx/Solvers.h"

#include <cmath>

namespace {

bool NearZero(float v) { return v > -kGeometryEpsilon && v < kGeometryEpsilon; }
float ZeroIfTiny(float v) { return NearZero(v) ? 0.0f : v; }

constexpr float kTwoPiOverThree = 2.0943952f;

}  // namespace

bool LuDecompose(int n, float* a, int* pivots) {
    if (n > kLuMaxRows || n < 0) return false;
    float scale[kLuMaxRows];
    auto at = [a, n](int i, int j) -> float& { return a[i * n + j]; };
    for (int i = 0; i < n; ++i) {
        pivots[i] = i;
        float big = 0.0f;
        for (int j = 0; j < n; ++j) {
            const float v = std::fabs(at(i, j));
            if (v > big) big = v;
        }
        if (big == 0.0f) return false;
        scale[i] = 1.0f / big;
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < j; ++i) {
            float sum = at(i, j);
            for (int k = 0; k < i; ++k) sum -= at(i, k) * at(k, j);
            at(i, j) = sum;
        }
        float best = 0.0f;
        int p = j;
        for (int i = j; i < n; ++i) {
            float sum = at(i, j);
            for (int k = 0; k < j; ++k) sum -= at(i, k) * at(k, j);
            at(i, j) = sum;
            const float merit = scale[i] * std::fabs(sum);
            if (merit >= best) {
                best = merit;
                p = i;
            }
        }
        if (p != j) {
            for (int k = 0; k < n; ++k) {
                const float t = at(p, k);
                at(p, k) = at(j, k);
                at(j, k) = t;
            }
            scale[p] = scale[j];
        }
        pivots[j] = p;
        float divisor = at(j, j);
        if (divisor < 0.0f && divisor > -1e-5f) {
            divisor = -1e-5f;
        } else if (divisor >= 0.0f && divisor < 1e-5f) {
            divisor = 1e-5f;
        }
        for (int i = j + 1; i < n; ++i) at(i, j) /= divisor;
    }
    for (int i = 0; i < n; ++i) {
        if (at(i, i) == 0.0f) return false;
    }
    return true;
}

void LuSolve(int n, const float* a, const int* pivots, float* b) {
    auto at = [a, n](int i, int j) { return a[i * n + j]; };
    int first = -1;
    for (int i = 0; i < n; ++i) {
        const int p = pivots[i];
        float sum = b[p];
        b[p] = b[i];
        if (first >= 0) {
            for (int j = first; j < i; ++j) sum -= at(i, j) * b[j];
        } else if (sum != 0.0f) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        float sum = b[i];
        for (int j = i + 1; j < n; ++j) sum -= at(i, j) * b[j];
        b[i] = sum / at(i, i);
    }
}

int SolveCubic(bool sort, float a, float b, float c, float& r1, float& r2, float& r3) {
    const float s = a / 3.0f;
    const float p3 = (b - a * s) / 3.0f;
    const float q2 = s * s * s - (s * b - c) / 2.0f;
    const float D = ZeroIfTiny(q2 * q2 + p3 * p3 * p3);

    if (D > 0.0f) {
        const float t = std::sqrt(D);
        r1 = ZeroIfTiny(std::cbrt(t - q2) + std::cbrt(-q2 - t) - s);
        return 1;
    }
    if (D == 0.0f) {
        const float u = std::cbrt(-q2);
        r1 = ZeroIfTiny(2.0f * u - s);
        r2 = ZeroIfTiny(-u - s);
        if (sort && r1 < r2) {
            const float t = r1;
            r1 = r2;
            r2 = t;
            return 2;
        }
        return r1 != r2 ? 2 : 1;
    }
    const float root = std::sqrt(-p3);
    const float m = 2.0f * root;
    // Rounding can carry the ratio a hair past 1 when two roots nearly meet;
    // it is held to the range of arccos.
    float ratio = -q2 / std::sqrt(-p3 * p3 * p3);
    if (ratio > 1.0f) ratio = 1.0f;
    if (ratio < -1.0f) ratio = -1.0f;
    const float phi = std::acos(ratio) / 3.0f;
    float roots[3] = {ZeroIfTiny(m * std::cos(phi) - s),
                      ZeroIfTiny(m * std::cos(phi + kTwoPiOverThree) - s),
                      ZeroIfTiny(m * std::cos(phi - kTwoPiOverThree) - s)};
    if (sort) {
        // Stable: equal magnitudes keep the order r1, r2, r3.
        for (int i = 1; i < 3; ++i) {
            const float v = roots[i];
            int j = i - 1;
            while (j >= 0 && std::fabs(roots[j]) < std::fabs(v)) {
                roots[j + 1] = roots[j];
                --j;
            }
            roots[j + 1] = v;
        }
    }
    r1 = roots[0];
    r2 = roots[1];
    r3 = roots[2];
    if (r2 == r3) return r1 != r2 ? 2 : 1;
    if (r1 != r2) return 3;
    r2 = r3;
    return 2;
}

namespace {

void IdentityAxes(Vector3& a1, Vector3& a2, Vector3& a3) {
    a1 = Vector3(1.0f, 0.0f, 0.0f);
    a2 = Vector3(0.0f, 1.0f, 0.0f);
    a3 = Vector3(0.0f, 0.0f, 1.0f);
}

// One step of inverse iteration: (C - r I) v = (-1, -1, -1).
bool EigenVector(const float covariance[9], float root, Vector3& out) {
    float m[9];
    for (int i = 0; i < 9; ++i) m[i] = covariance[i];
    m[0] -= root;
    m[4] -= root;
    m[8] -= root;
    int pivots[3];
    if (!LuDecompose(3, m, pivots)) return false;
    float v[3] = {-1.0f, -1.0f, -1.0f};
    LuSolve(3, m, pivots, v);
    out = Vector3(v[0], v[1], v[2]).Normalized();
    return true;
}

void Extent(const Vector3* points, int count, const Vector3& axis, float& lo, float& hi) {
    lo = hi = points[0].Dot(axis);
    for (int i = 1; i < count; ++i) {
        const float v = points[i].Dot(axis);
        if (v < lo) {
            lo = v;
        } else if (v > hi) {
            hi = v;
        }
    }
}

}  // namespace

void FitPrincipalAxes(const Vector3* points, int count, Vector3& axis1, Vector3& axis2,
                      Vector3& axis3, float& min1, float& max1, float& min2, float& max2,
                      float& min3, float& max3) {
    if (count <= 0) {
        // No points: the identity axes with empty extents at the origin.
        IdentityAxes(axis1, axis2, axis3);
        min1 = max1 = min2 = max2 = min3 = max3 = 0.0f;
        return;
    }
    const Vector3& first = points[0];
    bool together = true;
    for (int i = 1; i < count && together; ++i) {
        const Vector3 d = points[i] - first;
        together = std::fabs(d.x) <= 1e-5f && std::fabs(d.y) <= 1e-5f && std::fabs(d.z) <= 1e-5f;
    }
    if (count <= 1 || together) {
        IdentityAxes(axis1, axis2, axis3);
        min1 = first.x;
        max1 = first.x + 1e-5f;
        min2 = first.y;
        max2 = first.y + 1e-5f;
        min3 = first.z;
        max3 = first.z + 1e-5f;
        return;
    }
    if (count == 2) {
        axis1 = (points[1] - points[0]).Normalized();
        axis2.AnyPerpendicular(axis1);
        axis3 = axis2.Cross(axis1).Normalized();
    } else {
        Vector3 mean(0.0f, 0.0f, 0.0f);
        for (int i = 0; i < count; ++i) mean += points[i];
        mean /= static_cast<float>(count);
        float sxx = 0, sxy = 0, sxz = 0, syy = 0, syz = 0, szz = 0;
        for (int i = 0; i < count; ++i) {
            const Vector3 d = points[i] - mean;
            sxx += d.x * d.x;
            sxy += d.x * d.y;
            sxz += d.x * d.z;
            syy += d.y * d.y;
            syz += d.y * d.z;
            szz += d.z * d.z;
        }
        const float n = static_cast<float>(count);
        const float root = std::sqrt(n) * 0.01f;
        const float k = root * root;
        const float cxx = (sxx + k) / n, cxy = (sxy + k) / n, cxz = (sxz + k) / n;
        const float cyy = (syy + k) / n, cyz = (syz + k) / n, czz = (szz + k) / n;
        const float a = -(cxx + cyy + czz);
        const float b = cxx * cyy + cxx * czz + cyy * czz - cxy * cxy - cxz * cxz - cyz * cyz;
        const float c = -(cxx * cyy * czz + 2.0f * cxy * cyz * cxz - cxx * cyz * cyz -
                          cyy * cxz * cxz - czz * cxy * cxy);
        float r1 = 0, r2 = 0, r3 = 0;
        const int roots = SolveCubic(true, a, b, c, r1, r2, r3);
        const float covariance[9] = {cxx, cxy, cxz, cxy, cyy, cyz, cxz, cyz, czz};
        if (roots < 2 || !EigenVector(covariance, r1, axis1) || !EigenVector(covariance, r2, axis2)) {
            IdentityAxes(axis1, axis2, axis3);
        } else {
            axis3 = axis2.Cross(axis1).Normalized();
            axis2 = axis3.Cross(axis1);
        }
    }

    Vector3 axes[3] = {axis1, axis2, axis3};
    float lo[3], hi[3];
    for (int i = 0; i < 3; ++i) Extent(points, count, axes[i], lo[i], hi[i]);
    auto swap = [&](int i, int j) {
        const Vector3 t = axes[i];
        axes[i] = axes[j];
        axes[j] = t;
        const float l = lo[i], h = hi[i];
        lo[i] = lo[j];
        hi[i] = hi[j];
        lo[j] = l;
        hi[j] = h;
    };
    if (hi[0] - lo[0] < hi[1] - lo[1]) swap(0, 1);
    if (hi[1] - lo[1] < hi[2] - lo[2]) {
        swap(1, 2);
        if (hi[0] - lo[0] < hi[1] - lo[1]) swap(0, 1);
    }
    axis1 = axes[0];
    axis2 = axes[1];
    axis3 = axes[2];
    min1 = lo[0];
    max1 = hi[0];
    min2 = lo[1];
    max2 = hi[1];
    min3 = lo[2];
    max3 = hi[2];
}
