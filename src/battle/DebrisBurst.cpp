/*
 * Turns a kind and an amount into a cloud of thrown particles. ShapeOf first scales the kind's
 * table row into a count, speed range and flight times, because the base cloud needs these before
 * it can be built; the constructor body then gives each particle its velocity. Step only resizes
 * the points and leaves the motion to ParticleCloud.
 */
#include "battle/DebrisBurst.h"

#include <algorithm>
#include <cmath>

#include "gfx/Camera.h"
#include "platform/NumericHelpers.h"
#include "platform/Random.h"

// A row with life 0 needs a gravityFactor above 0, since FallTime divides by it.
const DebrisKind kDebrisKinds[kDebrisKindCount] = {
    {{0.61f, 0.53f, 0.41f}, 0.6f, 0.7f, 4.0f, 11.0f, 0, 3000, 1.0f, 0},
    {{0.46f, 0.39f, 0.30f}, 1.2f, 0.85f, 3.0f, 10.0f, 0, 3000, 0.5f, 0},
    {{0.33f, 0.27f, 0.19f}, 2.1f, 1.0f, 2.0f, 9.0f, 0, 3000, 0.1f, 0},
    {{0.60f, 0.60f, 0.63f}, 0.25f, 1.0f, 80.0f, 150.0f, 100, 1000, 1.0f, 1},
    {{0.32f, 0.27f, 0.20f}, 0.5f, 0.6f, 15.0f, 55.0f, 0, 200, 1.0f, 2},
    {{0.32f, 0.27f, 0.20f}, 1.0f, 0.75f, 10.0f, 35.0f, 0, 100, 0.7f, 2},
    {{0.32f, 0.27f, 0.20f}, 1.5f, 0.8f, 5.0f, 25.0f, 0, 35, 0.4f, 2},
};

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

const DebrisKind& Row(std::int32_t kind) { return kDebrisKinds[std::clamp(kind, 0, kDebrisKindCount - 1)]; }

// The time in ms for a throw at speed v (straight up, or the vertical part
// of a slanted one) to come down 3 m below its start.
std::uint32_t FallTime(float v, float g) {
    // For v = 11 and g = 0.7 this gives (11 + 12.73) / 0.00686, about 3460 ms.
    return static_cast<std::uint32_t>((v + std::sqrt(v * v + 58.8f * g)) / (0.0098f * g));
}

// The range is per unit of the raw draw, so callers divide their span by the highest draw; taking
// the smaller of two favours the low end.
float SmallerOfTwo(float range) {
    const float a = static_cast<float>(RandomDraw()) * range;
    const float b = static_cast<float>(RandomDraw()) * range;
    return std::min(a, b);
}

}  // namespace

DebrisBurst::ThrowShape DebrisBurst::ShapeOf(std::int32_t debrisKind, float amount) {
    const DebrisKind& row = Row(debrisKind);
    ThrowShape t;
    float scale = 1.0f;
    // Below 1.3 the count shrinks twice, through m and through this ramp: kind 2 at amount 0.65
    // has scale 0.55 and m about 0.86, so about 1419 of its 3000 particles. An amount of 0 or less
    // gives none.
    if (amount < 1.3f) scale = row.smallestScale + amount * (1.0f - row.smallestScale) / 1.3f;
    const float m = std::pow(std::max(amount, 0.0f), 0.35f);
    t.count = static_cast<std::int32_t>(m * scale * static_cast<float>(row.particles));
    t.vmax = m * row.highestSpeed;
    t.vmin = m * row.lowestSpeed;
    t.vdiag = t.vmax * 0.70711f;
    if (row.life != 0) {
        t.t45 = row.life;
        t.t90 = row.life;
    } else {
        t.t45 = FallTime(t.vdiag, row.gravityFactor);
        t.t90 = FallTime(t.vmax, row.gravityFactor);
    }
    return t;
}

DebrisBurst::DebrisBurst(std::int32_t debrisKind, float amount, const Vector3& centre)
    : DebrisBurst(debrisKind, amount, centre, ShapeOf(debrisKind, amount)) {}

// The fourth base argument is the ground distance the fastest 45-degree throw covers in t45, about
// 20 m for kind 0 at amount 1.
DebrisBurst::DebrisBurst(std::int32_t debrisKind, float amount, const Vector3& centre, const ThrowShape& shape)
    : ParticleCloud(shape.count, Row(debrisKind).colour, centre, static_cast<float>(shape.t45) * 0.001f * shape.vdiag, true, shape.t90,
                    Row(debrisKind).gravityFactor),
      kind(std::clamp(debrisKind, 0, kDebrisKindCount - 1)) {
    const DebrisKind& row = Row(kind);
    for (Particle& particle : particles) {
        const float speed = shape.vmin + SmallerOfTwo((shape.vmax - shape.vmin) / 32767.002f);
        const float a = SmallerOfTwo(90.0f / 32767.0f);
        // Small values of a are likelier, so throws favour the horizontal.
        float tilt = 90.0f - a;
        Vector3 direction{0.0f, 0.0f, 1.0f};
        if (row.directionMode != 0) {
            const float n = row.directionMode == 1 ? 4.0f : 2.0f;
            const std::int32_t j = static_cast<std::int32_t>(RandomUniform() * n);
            // The tilt is now measured from straight down: with a = 30, 120 degrees climbs 30
            // above the horizontal and 60 dips 30 below it. One throw in n climbs, a quarter in
            // mode 1 and half in mode 2.
            tilt = j == 0 ? 90.0f + a : 90.0f - a;
            direction = Vector3{0.0f, 0.0f, -1.0f};
        }
        // Turned about a random axis square to the throw (a unit direction,
        // so that a throw of speed 0 turns too).
        direction.Deviate(tilt * kDegrees);
        Vector3 velocity = direction * speed;
        if (row.directionMode == 1) velocity.z -= 10.0f;
        particle.velocity = velocity;
    }
}

void DebrisBurst::Step(std::uint32_t ms) {
    const Camera* camera = WorldObject::ActiveCamera();
    const float d = camera != nullptr ? (camera->eye - position).Length() : 0.0f;
    // The size is capped at 3 from about 17 m inwards, and also without a camera. After the row's
    // factor it is held to 1 to 6, so kind 2 close up gets 6, not 6.3.
    float size = d > 0.0f ? std::min(50.0f / d, 3.0f) : 3.0f;
    size *= Row(kind).sizeFactor;
    ClampFloat(size, 1.0f, 6.0f);
    pointSize = size;
    ParticleCloud::Step(ms);
}
