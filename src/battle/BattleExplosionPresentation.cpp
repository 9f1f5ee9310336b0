// What an explosion shows and plays. Nothing here changes the world; the
// random draws come in a fixed number and order for a given explosion, so a
// replay and the network peer draw alike (the dust draws one value, then
// eight per cloud; the sound two, unless the battle is quiet). The sprites
// made here draw their own mirror and roll as they are made.
#include "combat/ExplosionPresentation.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/DebrisBurst.h"
#include "battle/SoundCues.h"
#include "combat/ExplosionFlash.h"
#include "combat/ParticleEffects.h"
#include "combat/SmokeEffect.h"
#include "map/BattleMap.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"

namespace {

// Also the upper bound of the kinds that show something: ShowExplosion turns away this value and
// everything above it.
constexpr std::int32_t kCraterOnly = 7;
constexpr std::int32_t kGroundBurst = 1;
constexpr std::int32_t kBuildingBurst = 2;
constexpr std::int32_t kOpenBurst = 3;
constexpr std::int32_t kRubbleBurst = 4;
constexpr std::int32_t kVehicleBurst = 5;
constexpr std::int32_t kAirBurst = 6;
constexpr std::int32_t kDefaultDustClass = 2;

constexpr float kLeastFireball = 0.4f;
constexpr float kVehicleFireballScale = 1.6f;
constexpr float kFireballRise = 0.05f;
constexpr float kLargestFireball = 195.0f;

constexpr std::int32_t kRisingDrift = 1;
constexpr std::int32_t kCloudDelayMs = 100;
constexpr float kDraw = 32767.0f;
constexpr float kVelocityDraw = 32767.002f;

// Debris kinds of ground bursts (earth) and bursts among buildings (rubble).
constexpr std::int32_t kFineEarth = 0;
constexpr std::int32_t kEarth = 1;
constexpr std::int32_t kCoarseEarth = 2;
constexpr std::int32_t kFineRubble = 4;
constexpr std::int32_t kRubble = 5;
constexpr std::int32_t kCoarseRubble = 6;

// The list receives the burst together with the function that destroys it, so the caller keeps no
// pointer to it.
void AddDebris(Battle& battle, std::int32_t kind, float amount, const Vector3& centre) {
    battle.lists.explosionEffects.Append(new DebrisBurst(kind, amount, centre), &DestroyListed<DebrisBurst>);
}

}  // namespace

void Battle::ShowExplosion(const Vector3& centre, float flashPower, float debrisAmount, float chargeWeight,
                           std::int32_t kind) {
    // Kinds come with events from other machines: anything outside the
    // table shows nothing, like a crater alone.
    if (kind < 0 || kind >= kCraterOnly) return;
    // Kind 0 must become a ground burst before the tests below, or it would get no earth debris
    // and its dust would fall into the vehicle case.
    if (kind == 0) kind = kGroundBurst;

    // A flash power of 1 gives size 0.79. Zero or negative power gives size 0, yet a ground burst
    // can still raise dust and earth from its debris amount alone.
    const float size = flashPower > 0.0f ? 0.79f * std::pow(flashPower, 1.2f) : 0.0f;
    // Only the fireball is enlarged for a vehicle: size 0.79 shows as 1.264, while the flash's
    // life, the dust and the debris keep working from 0.79.
    const float shown = kind == kVehicleBurst ? size * kVehicleFireballScale : size;
    if (shown >= kLeastFireball) {
        auto* flash = new ExplosionFlash(shown, ExplosionFlashLife(size), centre + Vector3{0.0f, 0.0f, shown * kFireballRise});
        lists.particleEffects.Append(flash, &DeleteParticleEffect);
        if (BattleHost* host = GetBattleHost()) host->FlashForExplosion(chargeWeight, centre, shown);
    }

    SpawnExplosionDust(size, centre, debrisAmount, kind);
    // An air burst raises dust twice: thinly at the burst itself, then on the ground below as a
    // ground burst, scaled by the height between them. Without a map that height is 0.
    if (kind == kAirBurst) {
        Vector3 ground = centre;
        if (map != nullptr) map->PlaceOnGround(ground);
        const float f = AirBurstDustFactor(centre.z - ground.z);
        SpawnExplosionDust(size * f, ground, debrisAmount * f, kGroundBurst);
    }

    // Coarser pieces need a larger burst. At size 0.79 a building burst throws 0.0069 coarse,
    // 0.0074 medium and 0.0079 fine rubble; a rubble burst throws half as much and no coarse
    // pieces.
    if (kind == kBuildingBurst || kind == kRubbleBurst) {
        const float factor = kind == kBuildingBurst ? 0.01f : 0.005f;
        if (kind == kBuildingBurst && size - 0.1f > 0.0f) AddDebris(*this, kCoarseRubble, (size - 0.1f) * factor, centre);
        if (size - 0.05f > 0.0f) AddDebris(*this, kRubble, (size - 0.05f) * factor, centre);
        if (size > 0.0f) AddDebris(*this, kFineRubble, size * factor, centre);
    } else if (kind == kGroundBurst) {
        // Fine earth is added even when this is 0. With debris amount 1 and size 0.79, coarse and
        // medium earth get 0.7 each and fine earth 0.6965 + 0.00395, about 0.70.
        const float m = debrisAmount * 0.7f;
        if (m > 0.0f) {
            AddDebris(*this, kCoarseEarth, m, centre);
            AddDebris(*this, kEarth, m, centre);
        }
        AddDebris(*this, kFineEarth, m * 0.995f + size * 0.005f, centre);
    }

    std::int32_t cues[kExplosionSoundCount];
    std::int32_t count = 0;
    ExplosionSoundCandidates(chargeWeight, cues, count);
    // Leaving here when there are no candidates keeps the random index within the filled part of
    // the array.
    if (count == 0 || quiet) return;
    PlaySoundCue(cues[RandomIndexBelow(count)], centre, false, 0, false, 2);
}

void Battle::SpawnExplosionDust(float size, const Vector3& point, float debrisAmount, std::int32_t kind) {
    // The ground under the point matters for ground bursts only; other kinds take the default
    // class, of which they use the opacity but not the multiplier.
    const std::int32_t dustClass = kind == kGroundBurst ? GroundDustClassAt(point) : kDefaultDustClass;
    const float multiplier = kGroundDust[dustClass].dustMultiplier;
    float opacity = kGroundDust[dustClass].dustOpacity;
    // This exit and the one after the switch come before the first random draw, so an explosion
    // without dust takes no dust draws at all.
    if (!(opacity > 0.0f)) return;

    std::int32_t clouds = 2;
    float whiteChance = 0.2f;
    float s = 0.0f;
    switch (kind) {
        case kAirBurst: s = size * 0.05f; break;
        case kGroundBurst: s = (size * 0.3f + debrisAmount * 0.7f) * multiplier; break;
        case kBuildingBurst:
            s = size * 0.3f;
            clouds = 1;
            break;
        case kOpenBurst: s = 0.0f; break;
        case kRubbleBurst: s = size * 0.15f; break;
        // Vehicle bursts land here. The subtraction means that they raise dust only above size
        // 0.64: size 1 gives 0.09.
        default:
            s = size * 0.25f - 0.16f;
            whiteChance = 0.35f;
            break;
    }
    if (!(s > 0.0f)) return;

    // The sideways speed grows with size until size 2, where it reaches the cap of 0.6.
    const float spread = std::min(size * 0.3f, 0.6f);
    const int scaleDraw = RandomDraw();
    float scale = 6.0f + static_cast<float>(scaleDraw) * 2.0f / kDraw;
    // Small clouds are fainter: 0.1 keeps three tenths of the opacity. The factor reaches 1 at the
    // threshold, so there is no jump there.
    if (s < 0.3333f) opacity = s * 3.0f * opacity;
    const float life = s * 11000.0f + 5000.0f;
    for (std::int32_t i = 0; i < clouds; ++i) {
        // Each draw has its own statement, which pins the order. The first goes to the upward
        // speed and the third to x; swapping them would change what a replay shows.
        const int r1 = RandomDraw();
        const int r2 = RandomDraw();
        const int r3 = RandomDraw();
        // A draw of 0 gives -spread sideways and 32767 about +spread; the upward part starts at 0
        // and ends near 0.3 of spread, so the cloud does not start downward.
        const Vector3 velocity{static_cast<float>(r3) * 2.0f * spread / kVelocityDraw - spread,
                               static_cast<float>(r2) * 2.0f * spread / kVelocityDraw - spread,
                               static_cast<float>(r1) * 0.3f * spread / kVelocityDraw};
        const float chance = RandomUniform();
        const std::int32_t texture = whiteChance > chance ? kWhiteSmokeTexture : kDustTexture;
        const int alphaDraw = RandomDraw();
        const float alpha = std::min(opacity + static_cast<float>(alphaDraw) * 0.1f / kDraw, 1.0f);
        const float k = RandomSpreadFactor(0.2f);
        const auto cloudLife = static_cast<std::int32_t>(life * k);
        // Seen by both sides; the cloud lists and posts itself.
        new SmokeEffect(point, texture, cloudLife, scale * s, kRisingDrift, &velocity, alpha, kind != kVehicleBurst, 0,
                        kCloudDelayMs);
        // The second cloud is half as large as the first: with a scale of 7 and a dust amount of
        // 0.1 they measure 0.7 and 0.35.
        scale *= 0.5f;
    }
}
