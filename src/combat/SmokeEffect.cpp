/*
 * Grows and fades a puff by the share of its life already spent, and limits its drawing to the
 * side that may see it. The constructors all pass through the private one; the public one with an
 * owner then settles the visible side and posts the values, in that order, so that the posted
 * event carries the final side. Each step drifts the puff and calls UpdateLook, which feeds the
 * life share to SizeShare and Intensity.
 */
#include "combat/SmokeEffect.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/GameTimer.h"
#include "platform/Stream.h"
#include "turns/EventPosting.h"

namespace {

constexpr float kSqrt2 = 1.41421356f;

// Kinds above 4 grow and fade as kind 1.
std::int32_t ProfileOf(std::int32_t driftKind) { return driftKind >= 0 && driftKind <= 4 ? driftKind : 1; }

}  // namespace

SmokeEffect::SmokeEffect(const Vector3& where, std::int32_t kind, std::int32_t lifeMs, float size,
                         std::int32_t drift, const Vector3* given, float opacity, bool obscures,
                         std::int32_t sight, std::int32_t delayMs, Filing filing)
    : EffectPuff(where, kind, lifeMs, opacity, obscures, sight, 0.0f, 0.0f, delayMs, filing),
      growth(size),
      driftKind(drift) {
    if (given != nullptr) velocity = *given;
}

SmokeEffect::SmokeEffect(FromRecord, const Vector3& where, std::int32_t kind, std::int32_t lifeMs, float size,
                         std::int32_t drift, const Vector3& given, float opacity, bool obscures,
                         std::int32_t sight, std::int32_t delayMs)
    : SmokeEffect(where, kind, lifeMs, size, drift, &given, opacity, obscures, sight, delayMs, Filing::kUnfiled) {}

SmokeEffect::SmokeEffect(const Vector3& where, std::int32_t kind, std::int32_t lifeMs, float size,
                         std::int32_t drift, const Vector3* given, float opacity, bool obscures,
                         std::int32_t sight, std::int32_t delayMs, const Combatant* owner)
    : SmokeEffect(where, kind, lifeMs, size, drift, given, opacity, obscures, sight, delayMs, Filing::kFiled) {
    // Without an owner or a battle the side stays kBothSides, as it also does in a puff built by
    // the record constructor, which takes no side.
    if (owner != nullptr && gBattle != nullptr) visibleSide = gBattle->SoleSpottingSide(owner);
    if (!Battle::RecordsEvents()) return;
    SmokeEffectValues values;
    values.position = position;
    values.velocity = velocity;
    values.opacityScale = opacityScale;
    values.visibleSide = visibleSide;
    values.textureKind = textureKind;
    values.lifeMs = lifeEnd - lifeStart;
    values.growth = growth;
    values.driftKind = driftKind;
    // Life and delay are worked back from the stored times, so a puff due to start 500 ms after
    // its creation posts a delay of 500.
    values.delayMs = lifeStart - createdTime;
    values.obscuresSight = obscuresSight;
    values.sightKind = sightKind;
    PostSmokeEffect(values, GameTimeNow());
}

float SmokeEffect::SizeShare(std::int32_t drift, float l) {
    switch (ProfileOf(drift)) {
        case 0: return std::pow(l, 0.12f);
        case 2: return std::pow(l, 0.3f);
        // Runs from 0.1 at l = 0 through about 0.88 at 0.5 to 0.999 at 1; the power curves of the
        // other kinds start from nothing.
        case 3: return ((1.385f * l - 3.403f) * l + 2.917f) * l + 0.1f;
        case 4: return std::pow(l, 0.4f);
        default: return std::pow(l, 0.17f);
    }
}

float SmokeEffect::Intensity(std::int32_t drift, float l) {
    const std::int32_t profile = ProfileOf(drift);
    // The falling curve meets 1 at l = 0.3 and reaches about 0 at l = 1, so the puff neither jumps
    // when the fade begins nor vanishes while still visible.
    if (profile == 1 || profile == 3) return l <= 0.3f ? 1.0f : (-0.8163f * l - 0.3673f) * l + 1.184f;
    return l <= 0.4f ? 1.0f : 1.6667f - 1.6667f * l;
}

bool SmokeEffect::OnAdvance(std::int32_t ms) {
    DriftWithWind(ms, 1.0f);
    UpdateLook();
    return true;
}

void SmokeEffect::UpdateLook() {
    const std::int32_t span = lifeEnd - lifeStart;
    const float spent = static_cast<float>(static_cast<std::int32_t>(GameTimeNow()) - lifeStart);
    // Before lifeStart the spent time is negative and l is held at 0, so a delayed puff keeps its
    // starting size. A span of zero or less counts as a life fully spent, which also avoids the
    // division by zero.
    const float l = span > 0 ? std::fmin(std::fmax(spent / static_cast<float>(span), 0.0f), 1.0f) : 1.0f;
    const float half = 0.5f * growth * SizeShare(driftKind, l);
    halfWidth = half;
    halfHeight = half;
    bounds.radius = kSqrt2 * half;
    UpdateBounds();
    opacityFactor = Intensity(driftKind, l) * opacityScale;
}

void SmokeEffect::Draw(float opacity) {
    BattleHost* host = GetBattleHost();
    // With no host the local side counts as 0, so a puff for side 1 alone is then not drawn.
    const std::int32_t localSide = host != nullptr ? host->LocalSide() : 0;
    if (visibleSide != kBothSides && visibleSide != localSide) return;
    EffectPuff::Draw(opacity);
}

void SmokeEffect::WriteKindFields(Stream& stream) const {
    stream.WriteFloat(growth);
    stream.WriteU8(static_cast<std::uint8_t>(driftKind));
    stream.WriteU8(static_cast<std::uint8_t>(visibleSide));
}
