#include "support/HeightFunctionGround.h"

#include <algorithm>

bool HeightFunctionGround::FirstGroundHit(const Vector3& from, const Vector3& to, Vector3& hit) const {
    const auto above = [&](float t) {
        const Vector3 p = from + (to - from) * t;
        return p.z - height(p.x, p.y);
    };
    const int steps = std::max(1, static_cast<int>((to - from).Length() * 100.0f));
    float previous = above(0.0f);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float now = above(t);
        if ((previous > 0.0f) != (now > 0.0f)) {
            float lo = static_cast<float>(i - 1) / static_cast<float>(steps), hi = t;
            for (int k = 0; k < 30; ++k) {
                const float mid = 0.5f * (lo + hi);
                ((above(mid) > 0.0f) == (previous > 0.0f) ? lo : hi) = mid;
            }
            hit = from + (to - from) * hi;
            return true;
        }
        previous = now;
    }
    return false;
}
