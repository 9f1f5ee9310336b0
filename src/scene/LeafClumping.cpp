#include "scene/LeafClumping.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr float kClumpNearest = 0.00001f;  // points closer count as the same

// The pull of point j on point i, added to sum: the plain pass's arithmetic.
inline void AddPull(const Vector3& from, const Vector3& to, float farSquared, float push, Vector3& sum, bool& any) {
    const Vector3 toward = to - from;
    const float squared = toward.LengthSquared();
    // At or past this bound the distance is surely push or more (the bound
    // is 1% above push squared): no root needed.
    if (squared >= farSquared) return;
    const float d = std::sqrt(squared);
    if (d > kClumpNearest && d < push) {
        sum += toward * (1.0f / d);
        any = true;
    }
}

}  // namespace

void ClumpLeafPoints(std::vector<Vector3>& points, float push, float step, int passes) {
    const std::size_t n = points.size();
    if (n < 2) return;
    const float farSquared = push * push * 1.01f;
    // The coordinates by axis, padded to whole groups of four with points
    // that no test keeps (differences with not-a-number are never below).
    const std::size_t padded = (n + 3) & ~std::size_t{3};
    const float none = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> xs(padded, none), ys(padded, none), zs(padded, none);
    for (std::size_t j = 0; j < n; ++j) {
        xs[j] = points[j].x;
        ys[j] = points[j].y;
        zs[j] = points[j].z;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const Vector3 at = points[i];
            Vector3 sum(0.0f, 0.0f, 0.0f);
            bool any = false;
            for (std::size_t j0 = 0; j0 < padded; j0 += 4) {
#if defined(__SSE2__)
                // Four pairs at a time with the plain pass's operations lane
                // by lane (each correctly rounded, as the single ones are);
                // the pulls found are then added one by one in list order.
                const __m128 dx = _mm_sub_ps(_mm_loadu_ps(&xs[j0]), _mm_set1_ps(at.x));
                const __m128 dy = _mm_sub_ps(_mm_loadu_ps(&ys[j0]), _mm_set1_ps(at.y));
                const __m128 dz = _mm_sub_ps(_mm_loadu_ps(&zs[j0]), _mm_set1_ps(at.z));
                const __m128 squared =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
                if (_mm_movemask_ps(_mm_cmplt_ps(squared, _mm_set1_ps(farSquared))) == 0) continue;
                const __m128 d = _mm_sqrt_ps(squared);
                const __m128 pulls = _mm_and_ps(_mm_cmplt_ps(squared, _mm_set1_ps(farSquared)),
                                                _mm_and_ps(_mm_cmpgt_ps(d, _mm_set1_ps(kClumpNearest)),
                                                           _mm_cmplt_ps(d, _mm_set1_ps(push))));
                auto near = static_cast<std::uint32_t>(_mm_movemask_ps(pulls));
                if (i >= j0 && i < j0 + 4) near &= ~(1u << (i - j0));
                if (near == 0) continue;
                const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), d);
                alignas(16) float px[4];
                alignas(16) float py[4];
                alignas(16) float pz[4];
                _mm_store_ps(px, _mm_mul_ps(dx, inverse));
                _mm_store_ps(py, _mm_mul_ps(dy, inverse));
                _mm_store_ps(pz, _mm_mul_ps(dz, inverse));
                any = true;
                while (near != 0) {
                    const int k = __builtin_ctz(near);
                    near &= near - 1;
                    sum.x += px[k];
                    sum.y += py[k];
                    sum.z += pz[k];
                }
#else
                for (std::size_t j = j0; j < j0 + 4 && j < n; ++j) {
                    if (j != i) AddPull(at, points[j], farSquared, push, sum, any);
                }
#endif
            }
            // Neighbours pulling evenly all round leave the point where it is.
            const float length = sum.Length();
            if (any && length > 0.0f) {
                points[i] += sum * (step / length);
                xs[i] = points[i].x;
                ys[i] = points[i].y;
                zs[i] = points[i].z;
            }
        }
    }
}
