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
    // The sorting-out pass keeps every pair whose squared length lies below
    // a bound a little above the exact test's, so that it never drops a pair
    // the exact test keeps, however the compiler rounds either sum.
    const float sortBound = farSquared * 1.0001f;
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
                std::uint32_t near = 0;
#if defined(__SSE2__)
                const __m128 dx = _mm_sub_ps(_mm_loadu_ps(&xs[j0]), _mm_set1_ps(at.x));
                const __m128 dy = _mm_sub_ps(_mm_loadu_ps(&ys[j0]), _mm_set1_ps(at.y));
                const __m128 dz = _mm_sub_ps(_mm_loadu_ps(&zs[j0]), _mm_set1_ps(at.z));
                const __m128 squared =
                    _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
                near = static_cast<std::uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(squared, _mm_set1_ps(sortBound))));
#else
                for (std::uint32_t k = 0; k < 4; ++k) {
                    const float dx = xs[j0 + k] - at.x;
                    const float dy = ys[j0 + k] - at.y;
                    const float dz = zs[j0 + k] - at.z;
                    if (dx * dx + dy * dy + dz * dz < sortBound) near |= 1u << k;
                }
#endif
                while (near != 0) {
                    const std::size_t j = j0 + static_cast<std::size_t>(__builtin_ctz(near));
                    near &= near - 1;
                    if (j != i) AddPull(at, points[j], farSquared, push, sum, any);
                }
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
