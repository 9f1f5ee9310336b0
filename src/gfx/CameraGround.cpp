// The ground sampling that keeps a terrain-following camera above the hills
// that are about to come into view.
#include <cmath>

#include "gfx/Camera.h"
#include "gfx/GroundHeightQuery.h"

namespace {

constexpr float kInnerRadius = 0.5f;
// Most angles and radii sampled: far more than any view needs (a 100 m fan
// over 1 m cells takes about 200 of each), so that a huge or broken radius
// from a saved camera cannot stall a frame.
constexpr float kMostSteps = 1000.0f;

// trunc(value), at least 2 and at most kMostSteps (NaN gives the most).
int StepCount(float value) {
    if (!(value < kMostSteps)) return static_cast<int>(kMostSteps);
    const int n = static_cast<int>(value);
    return n < 2 ? 2 : n;
}

}  // namespace

float Camera::GroundHeightBelow() const {
    if (terrain == nullptr) return 0.0f;
    const GroundHeightQuery& t = *terrain;
    const float r = terrainSampleRadius + kInnerRadius;
    const float h = t.GroundSampleSpacing() / 2.0f;
    const float heading = Heading();
    const float arc = horizontalFov * (kPi / 180.0f);

    const int angles = StepCount(arc * r / h + 0.99f);
    const float angleStep = arc / static_cast<float>(angles);
    const int radii = StepCount((r - kInnerRadius) / h + 0.99f);
    const float spacing = (r - kInnerRadius) / static_cast<float>(radii);
    float radiusStep = spacing - 0.001f;
    // The 0.001 m trim keeps the last ring inside the radius; on a radius or
    // cell so small that it would stop the walk, the rings take the plain
    // spacing.
    if (!(radiusStep > spacing * 0.5f)) radiusStep = spacing;

    float best = t.GroundHeightAt(eye.x, eye.y);
    const float end = heading + arc / 2.0f;
    // The walks stop by their own conditions well within these counts; the
    // counts only guard against steps too small to move the values.
    // (The fan starts 0.001 rad early, which may add a few angles.)
    const int mostAngles = angles + 2 + StepCount(0.001f / angleStep);
    const int mostRadii = 2 * radii + 2;
    float angle = heading - arc / 2.0f - 0.001f;
    for (int i = 0; i < mostAngles && angle < end; ++i, angle += angleStep) {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        float radius = kInnerRadius;
        for (int j = 0; j < mostRadii && radius <= r; ++j, radius += radiusStep) {
            const float z = t.GroundHeightAt(eye.x + radius * c, eye.y + radius * s);
            if (z > best) best = z;
        }
    }
    return best;
}
