// What weapons firing show: a gun's muzzle flash, a small arm's spent
// casing and a heavy weapon's muzzle blast. All are presentation: they are
// posted as events for the replay and the peer whether or not this machine
// shows them, and a flash takes the same random draws shown or not.
#include <cmath>
#include <new>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/BattlePools.h"
#include "battle/GameTimer.h"
#include "combat/LightFlash.h"
#include "combat/MuzzleBlast.h"
#include "combat/MuzzleStar.h"
#include "combat/SpentCasing.h"
#include "platform/Random.h"
#include "turns/EventPosting.h"

namespace {

constexpr std::int32_t kBothSides = 2;
// Effect texture rows.

constexpr float kCasingSpeed = 2.5f;
constexpr float kGravityPerMs = 0.0098f;
constexpr float kFullTurn = 6.2831853f;

// The muzzle blast's cone: puffs per ring and how far each ring spreads.
constexpr std::int32_t kRingCount = 5;
constexpr std::int32_t kRingPuffs[kRingCount] = {1, 5, 8, 12, 7};
constexpr float kRingSpread[kRingCount] = {0.0f, 1.0f, 1.2f, 1.5f, 1.0f};

bool SilentPhase(const Battle& battle) { return BattlePhaseRow(battle.Phase()).silent != 0; }

}  // namespace

void Battle::ShowMuzzleFlash(const Combatant* firer, const Vector3& muzzle, const Vector3& direction) {
    const std::int32_t side = SoleSpottingSide(firer);
    const bool visible = !SilentPhase(*this) && (side == kBothSides || side == LocalPlayerSide());
    const int starDraw = RandomDraw();
    const float starSize = 0.4f + static_cast<float>(starDraw) * 0.1f / 32767.0f;
    if (visible) new MuzzleStar(starSize, muzzle, direction, kMuzzleStarTexture);
    if (RecordsEvents()) PostMuzzleStar(starSize, muzzle, direction, kMuzzleStarTexture, side, GameTimeNow());
    const int blastDraw = RandomDraw();
    const float blastSize = 0.5f + static_cast<float>(blastDraw) * 0.1f / 32767.0f;
    if (visible) new MuzzleBlast(blastSize, muzzle, direction, kMuzzleBlastTexture);
    if (RecordsEvents()) PostMuzzleBlast(blastSize, muzzle, direction, kMuzzleBlastTexture, side, GameTimeNow());
}

void Battle::EjectCasing(std::int32_t headStart, std::int32_t casingType, const Vector3& point,
                         const Vector3& velocity, const Vector3& facing, std::int32_t side) {
    // Types come with events from other machines.
    if (!SpentCasing::IsCasingType(casingType)) return;
    if (casingPool == nullptr) casingPool = MakeBattlePool(BattlePool::kCasing);
    if (casingPool == nullptr) return;
    auto* casing = new (casingPool->TakeSlot()) SpentCasing();
    casing->SetCasingType(casingType);

    float h = facing.x == 0.0f && facing.y == 0.0f ? 0.0f : std::atan2(facing.y, facing.x);
    if (h < 0.0f) h += kFullTurn;
    if (!(h >= 0.0f) || h >= kFullTurn) h = 0.0f;
    casing->orientation = Quaternion{std::cos(h * 0.5f), 0.0f, 0.0f, -std::sin(h * 0.5f)};

    // Only the direction of the ejection counts; without one the casing
    // drops where it is.
    const float length = velocity.Length();
    casing->velocity = length > 0.0f ? velocity * (kCasingSpeed / length) : Vector3{0.0f, 0.0f, 0.0f};
    casing->position = point;
    if (headStart != 0) {
        casing->position = point + casing->velocity * (static_cast<float>(headStart) * 0.001f);
        casing->velocity.z -= static_cast<float>(headStart) * kGravityPerMs;
    }
    casing->previousPosition = casing->position;
    casing->UpdateBounds();
    casing->side = side;
    casings.Append(casing);
    if (RecordsEvents()) PostCasing(side, casingType, point, velocity, facing, GameTimeNow());
}

void Battle::ShowMuzzleBlast(std::int32_t side, const Vector3& position, const Vector3& direction, float size) {
    if (RecordsEvents()) PostMuzzleDust(size, position, direction, side, GameTimeNow());
    if (SilentPhase(*this) || (side != kBothSides && side != LocalPlayerSide())) return;
    const float length = direction.Length();
    // A firing direction of no length makes no cone.
    if (!(length > 0.0f)) return;
    const float l = std::pow(size * 2.3e-13f, 0.4676f);
    const float puffSize = 3.3f * l;
    const auto life = static_cast<std::int32_t>(std::floor(200.0f * l + 100.0f));
    const std::int32_t delayStep = life / 6;
    const Vector3 d = direction * (1.0f / length);
    const Vector3 step = d * (2.0f * l);
    const float spread = 2.0f * l * (0.6f * l + 0.4f);
    Vector3 centre = position + step * 0.5f;
    for (std::int32_t ring = 0; ring < kRingCount; ++ring) {
        for (std::int32_t i = 0; i < kRingPuffs[ring]; ++i) {
            Vector3 across;
            across.RandomPerpendicular(d);
            const float u = RandomUniform();
            const float r = (0.5f * u + 0.5f) * spread * kRingSpread[ring];
            new LightFlash(puffSize, centre + across * r, life, ring * delayStep, kMuzzleFireTexture);
        }
        centre += step;
    }
}
