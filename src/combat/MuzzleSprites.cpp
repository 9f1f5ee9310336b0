// The short flash sprites of weapons firing: the muzzle star and blast of a
// gun's flash and the light flashes of a heavy weapon's muzzle blast, each
// drawing the frames of the battle's effect texture it names (none without
// a battle or for an index outside the table: it then only lights).
#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/LightFlash.h"
#include "combat/MuzzleBlast.h"
#include "combat/MuzzleStar.h"
#include "combat/ParticleEffects.h"
#include "gfx/Quaternion.h"

namespace {

constexpr std::int32_t kCameraFacing = 1;
constexpr std::int32_t kAlongAxis = 2;
constexpr std::int32_t kOriented = 3;

// The share of the life left (1 at the start, 0 at the end).
float LifeLeft(const PuffSprite& sprite) {
    const float span = static_cast<float>(sprite.lifeEnd - sprite.lifeStart);
    if (!(span > 0.0f)) return 0.0f;
    return static_cast<float>(sprite.lifeEnd - static_cast<std::int32_t>(GameTimeNow())) / span;
}

// The share of the life spent, taken from the start (not as 1 - LifeLeft,
// which misses the light's thresholds by a rounding).
float LifeSpent(const PuffSprite& sprite) {
    const float span = static_cast<float>(sprite.lifeEnd - sprite.lifeStart);
    if (!(span > 0.0f)) return 1.0f;
    return static_cast<float>(static_cast<std::int32_t>(GameTimeNow()) - sprite.lifeStart) / span;
}

void Resize(PuffSprite& sprite, float halfWidth, float halfHeight) {
    sprite.halfWidth = halfWidth;
    sprite.halfHeight = halfHeight;
    sprite.bounds.radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
    sprite.UpdateBounds();
}

const FrameTable* Frames(std::int32_t textureKind) {
    return gBattle != nullptr ? gBattle->EffectFrames(textureKind) : nullptr;
}

void List(PuffSprite* sprite) {
    if (gBattle != nullptr) gBattle->lists.particleEffects.Append(sprite, &DeleteParticleEffect);
}

}  // namespace

void DeleteParticleEffect(PuffSprite* sprite) { delete sprite; }

MuzzleStar::MuzzleStar(float starSize, const Vector3& where, const Vector3& direction, std::int32_t kind)
    : PuffSprite(kOriented, starSize, starSize, Frames(kind), true, kLifeMs, 0.0f, 0.0f, 0.0f, 0),
      size(starSize),
      textureKind(kind) {
    position = where;
    previousPosition = where;
    RandomizeDrift();
    const float length = direction.Length();
    if (length > 0.0f) orientation.FromArc(Vector3{1.0f, 0.0f, 0.0f}, direction * (1.0f / length));
    UpdateBounds();
    List(this);
}

bool MuzzleStar::OnAdvance(std::int32_t /*ms*/) {
    const float r = LifeLeft(*this);
    if (r <= 0.0f) return true;
    Resize(*this, 0.5f * r * size, 0.5f * r * size);
    return true;
}

MuzzleBlast::MuzzleBlast(float blastSize, const Vector3& muzzlePoint, const Vector3& firingAxis, std::int32_t kind)
    : PuffSprite(kAlongAxis, blastSize, blastSize, Frames(kind), true, kLifeMs, 0.0f, 0.0f, 0.0f, 0),
      size(blastSize),
      muzzle(muzzlePoint),
      textureKind(kind) {
    const float length = firingAxis.Length();
    if (length > 0.0f) axis = firingAxis * (1.0f / length);
    SetBasePoint(muzzle);
    previousPosition = position;
    UpdateBounds();
    List(this);
}

bool MuzzleBlast::OnAdvance(std::int32_t /*ms*/) {
    const float r = LifeLeft(*this);
    if (r <= 0.0f) return true;
    const float d = r * size;
    Resize(*this, 0.15f * 0.5f * d, 0.5f * d);
    SetBasePoint(muzzle);
    UpdateBounds();
    return true;
}

float MuzzleBlast::LightStrength() const {
    if (!AliveAt(GameTimeNow())) return 0.0f;
    return kLightValue * opacityFactor * halfWidth * halfHeight;
}

LightFlash::LightFlash(float flashSize, const Vector3& where, std::int32_t lifeMs, std::int32_t delayMs,
                       std::int32_t kind)
    : PuffSprite(kCameraFacing, 1.0f, 1.0f, Frames(kind), true, lifeMs, 0.0f, 0.0f, 0.0f, delayMs),
      size(flashSize),
      textureKind(kind) {
    opacityFactor = 0.5f;
    position = where;
    previousPosition = where;
    RandomizeDrift();
    UpdateBounds();
    List(this);
}

float LightFlash::SizeFactor(float r) {
    if (r >= 0.5f) return 1.8f - 1.6f * r;
    if (r >= 0.4f) return 1.0f;
    return 0.75f * r + 0.7f;
}

float LightFlash::LightRamp(float e) {
    if (!(e >= 0.0f) || e >= 0.4f) return 0.0f;
    return e <= 0.2f ? e : 0.4f - e;
}

bool LightFlash::OnAdvance(std::int32_t /*ms*/) {
    const float r = LifeLeft(*this);
    if (r <= 0.0f) return true;
    const float half = 0.5f * SizeFactor(r) * size;
    Resize(*this, half, half);
    return true;
}

float LightFlash::LightStrength() const {
    if (!AliveAt(GameTimeNow())) return 0.0f;
    return LightRamp(LifeSpent(*this)) * kLightValue * halfWidth * halfHeight;
}
