#include "unit/FieldOfFire.h"

#include <algorithm>
#include <cmath>

#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "soldier/ExperienceLevels.h"
#include "unit/MoraleStates.h"
#include "vehicle/GroundBearing.h"

namespace {

// The experience column whose value less 1 is the arc's random widening.
constexpr std::int32_t kWideningColumn = 15;

}  // namespace

bool FieldOfFireWithDraws(const CoverArc& arc, const Vector3& shooter, std::int32_t experience,
                          std::int32_t moraleState, const Vector3& target, const float (&draws)[4]) {
    const float f = ExperienceValue(experience, kWideningColumn) - 1.0f;
    float m = f * draws[0];
    for (std::size_t i = 1; i < 4; ++i) m = std::min(m, f * draws[i]);
    const float k = (1.0f + m) * MoraleStateAt(moraleState).fieldOfFireFactor;
    float d = GroundBearing(shooter, target) - arc.centre;
    WrapAnglePi(d);
    const float halfWidth = arc.halfWidth * k;
    if (std::fabs(d) > halfWidth) return false;
    // Across the widened arc from one edge (0) to the other (1); an arc of no
    // width is crossed only at its centre.
    const float s = halfWidth > 0.0f ? (d / halfWidth + 1.0f) * 0.5f : 0.5f;
    const float reach = arc.farRange + s * (arc.nearRange - arc.farRange);
    return (target - shooter).Length() <= reach * k;
}

bool FieldOfFireCheck(const CoverArc& arc, const Vector3& shooter, std::int32_t experience, std::int32_t moraleState,
                      const Vector3& target) {
    float draws[4];
    draws[0] = RandomUniform();
    draws[1] = RandomUniform();
    draws[2] = RandomUniform();
    draws[3] = RandomUniform();
    return FieldOfFireWithDraws(arc, shooter, experience, moraleState, target, draws);
}
