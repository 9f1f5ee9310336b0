// A round glancing off what it struck: the speed it keeps by how squarely it
// hit, the mirrored and scattered course, and whether it is spent.
#include <algorithm>
#include <cmath>

#include "combat/Projectile.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"

namespace {
constexpr float kSquareHitShare = 0.026f;
constexpr float kShareSpread = 0.2f;
constexpr float kMostScatter = 15.0f * kPi / 180.0f;
constexpr float kSpentSpeed = 1.0f;         // m/s
constexpr float kSpentClimb = kPi / 4.0f;  // climbing at least this steeply
constexpr float kFliesOnSpeed = 0.1f;       // m/s
}  // namespace

bool Projectile::Deflect(const Vector3& point, const Vector3& normal, float standOff) {
    float theta = velocity.AngleTo(normal);
    FoldAngleQuarter(theta);
    const float factor = RandomFactor(kShareSpread);
    const float share = std::min(kSquareHitShare * std::exp(2.0f * theta) * factor, 1.0f);
    velocity *= share;

    // Negated and turned by pi about the normal: the reflection in the
    // surface, which needs no turn about an axis (none for a zero normal).
    const float normalLength = normal.Length();
    if (normalLength > 0.0f) {
        const Vector3 n = normal / normalLength;
        velocity -= n * (2.0f * velocity.Dot(n));
    }

    const float scatter = RandomUniform() * kMostScatter;
    if (velocity.LengthSquared() > 0.0f) {
        velocity.Deviate(scatter);
    } else {
        // A round with no speed left has no course to turn; the turn's
        // draws are taken all the same.
        Vector3 unused{1.0f, 0.0f, 0.0f};
        unused.Deviate(scatter);
    }

    const float speed = velocity.Length();
    position = speed > 0.0f ? point + velocity * (standOff / speed) : point;
    UpdateBounds();
    state = speed < kSpentSpeed && velocity.Elevation() >= kSpentClimb ? kSpent : kFlying;
    return speed > kFliesOnSpeed && state == kFlying;
}
