// How a round in flight looks: its model and exhaust emitter made from its
// ammunition row, its orientation along a flight, and its drawing in the
// battle's projectile pass (a tracer streak, or the model with a streak when
// it is far away), shown only where the local player may see it.
#include <algorithm>
#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "combat/ExhaustEmitter.h"
#include "combat/Projectile.h"
#include "gfx/AffineMatrix.h"
#include "gfx/Camera.h"
#include "map/BattleQueries.h"
#include "model/ModelNode.h"
#include "soldier/Soldier.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/Weapon.h"

namespace {

// The local player sees a round near a target he has spotted (squared m).
constexpr float kNearTargetSquared = 2500.0f;
// The distant streak: where it starts, where it is whole, and its width
// per distance^0.57, for missiles and for other rounds.
constexpr float kMissileStreakFrom = 100.0f;
constexpr float kRoundStreakFrom = 70.0f;
constexpr float kStreakWhole = 200.0f;
constexpr float kMissileStreakWidth = 0.0333f;
constexpr float kRoundStreakWidth = 0.015f;
constexpr float kStreakDistancePower = 0.57f;
// Flag byte 4 of the round class's effect row marks a missile's drawing.
constexpr int kMissileEffectFlag = 4;

}  // namespace

Quaternion OrientationAlong(const Vector3& direction) {
    const Vector3 up = direction.x == 0.0f && direction.y == 0.0f ? Vector3(0.001f, 0.0f, 1.0f)
                                                                  : Vector3(0.0f, 0.0f, 1.0f);
    Quaternion q;
    q.FromFrames(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f), direction, up);
    return q;
}

ExhaustEmitter* NewExhaustEmitterFor(std::int32_t ammunitionRow) {
    const std::int32_t roundClass = AmmoTypeAt(ammunitionRow).roundClass;
    if (roundClass == 0) return nullptr;
    const RoundClass& row = RoundClassAt(roundClass);
    return ExhaustEmitter::HasMotor(row) ? new ExhaustEmitter(row) : nullptr;
}

void CreateProjectileVisuals(std::int32_t ammunitionRow, ModelNode*& model, ExhaustEmitter*& emitter) {
    model = NewProjectileModel(ammunitionRow).release();
    emitter = NewExhaustEmitterFor(ammunitionRow);
}

void DrawProjectileModel(WorldObject& round, ModelNode& model, ExhaustEmitter* emitter) {
    AffineMatrix pose;
    pose.SetRotationTranslation(round.orientation, round.position);
    model.hasLocalTransform = false;
    model.ApplyTransform(pose);
    model.Draw(&round.position, 1.0f);
    if (emitter != nullptr) emitter->DrawFlare(model);
}

float DistantStreakFade(const WorldObject& round, bool missile, float& halfWidth) {
    const Camera* camera = DrawingViewCamera();
    if (camera == nullptr) return -1.0f;
    const float d = (round.position - camera->eye).Length() / CameraSpeedFactor();
    const float from = missile ? kMissileStreakFrom : kRoundStreakFrom;
    if (!(d >= from)) return -1.0f;
    const float k = missile ? kMissileStreakWidth : kRoundStreakWidth;
    halfWidth = 0.5f * k * std::pow(d, kStreakDistancePower);
    return std::min((d - from) / (kStreakWhole - from), 1.0f);
}

void DrawDistantStreak(BeamSprite& round, bool missile, float opacity) {
    float halfWidth = 0.0f;
    const float fade = DistantStreakFade(round, missile, halfWidth);
    if (fade < 0.0f) return;
    // Drawn at the width the distance asks for, then given its own back: the
    // half width is also the round's hit radius, which what a camera sees
    // must not change.
    const float ownHalfWidth = round.halfWidth;
    round.halfWidth = halfWidth;
    round.DrawStreak(opacity * fade);
    round.halfWidth = ownHalfWidth;
}

bool IsRoundShownToPlayer(Soldier* owner, const Combatant* target, const Vector3& position) {
    if (owner == nullptr || owner->IsVisibleToPlayer()) return true;
    if (target == nullptr || gBattle == nullptr || !gBattle->IsVisibleToPlayer(target, nullptr)) return false;
    return (position - target->Position()).LengthSquared() <= kNearTargetSquared;
}

void Projectile::Draw(float opacity) {
    const bool atCombatant = target.kind == TargetRef::kSoldier || target.kind == TargetRef::kVehicle;
    if (!IsRoundShownToPlayer(owner, atCombatant ? target.object : nullptr, position)) return;
    if (model == nullptr) {
        DrawStreak(opacity);
        return;
    }
    DrawProjectileModel(*this, *model, exhaust);
    DrawDistantStreak(*this, EffectOfAmmo(ammunition).Flag(kMissileEffectFlag), opacity);
}
