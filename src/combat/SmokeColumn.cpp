/*
 * Sizes and fades a puff by its age and ties its speed to its size. Every constructor ends in the
 * private one, which hands the base the fixed texture kind and life; only the constructor that
 * files the column also posts it. OnAdvance has to run UpdateLook before it sets the speed,
 * because the speed is taken from the fresh half width.
 */
#include "combat/SmokeColumn.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "turns/EventPosting.h"

namespace {

constexpr float kSqrt2 = 1.41421356f;
constexpr float kWindRate = 0.4f;
constexpr std::int32_t kWanderPartMs = 100;
constexpr float kWanderPerMs = 0.017453292f / 600.0f;
constexpr float kRiseFactor = 0.6f;

}  // namespace

SmokeColumn::SmokeColumn(const Vector3& where, const Vector3* given, float opacity, Filing filing)
    : EffectPuff(where, kTextureKind, kLifeMs, opacity, true, 0, 0.0f, 0.0f, 0, filing) {
    velocity = given != nullptr ? *given : Vector3{0.0f, 0.0f, 1.0f};
}

SmokeColumn::SmokeColumn(FromRecord, const Vector3& where, const Vector3& given, float opacity)
    : SmokeColumn(where, &given, opacity, Filing::kUnfiled) {}

SmokeColumn::SmokeColumn(const Vector3& where, const Vector3* given, float opacity)
    : SmokeColumn(where, given, opacity, Filing::kFiled) {
    if (Battle::RecordsEvents()) PostSmokeColumn(position, velocity, opacityScale, GameTimeNow());
}

float SmokeColumn::SizeAt(float t) { return (1.027e-8f * t + 8.867e-5f) * t + 0.15f; }

float SmokeColumn::IntensityAt(float t) { return (2.222e-10f * t - 0.00004f) * t + 1.0f; }

bool SmokeColumn::OnAdvance(std::int32_t ms) {
    DriftWithWind(ms, kWindRate);
    UpdateLook();
    const float size = 2.0f * halfWidth;
    // Turned in parts of at most 100 ms: a step of 250 ms deviates three times, with the angles
    // for 100, 100 and 50 ms.
    for (std::int32_t left = ms; left > 0; left -= kWanderPartMs) {
        velocity.Deviate(kWanderPerMs * static_cast<float>(std::min(left, kWanderPartMs)));
    }
    const float length = velocity.Length();
    // Only the direction of the old velocity survives: the speed becomes 0.09 m/s at size 0.15 m
    // and about 7.2 m/s at 12 m. A zero vector has no direction to scale and stays zero.
    if (length > 0.0f) velocity = velocity * (kRiseFactor * size / length);
    return true;
}

void SmokeColumn::UpdateLook() {
    const float age = static_cast<float>(static_cast<std::int32_t>(GameTimeNow()) - createdTime);
    const float half = 0.5f * SizeAt(age);
    halfWidth = half;
    halfHeight = half;
    bounds.radius = kSqrt2 * half;
    UpdateBounds();
    opacityFactor = IntensityAt(age) * opacityScale;
}
