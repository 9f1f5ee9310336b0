/*
 * Works out a rocket's flare and launch smoke from one round class row and the time since launch.
 * DrawFlare and ReleaseSmoke both measure that time from createdTime and both find the nozzle
 * through ExhaustPoint. DrawFlare uses the model as it stands posed, while ReleaseSmoke poses it
 * first. The released flags are the only record of which smoke slots are spent; TimeFromLaunch
 * fills them for a launch in the past, so it belongs before the first ReleaseSmoke.
 */
#include "combat/ExhaustEmitter.h"

#include <cmath>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/SmokeEffect.h"
#include "gfx/AffineMatrix.h"
#include "map/BattleMap.h"
#include "model/ModelInstance.h"
#include "model/WorldObject.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"
#include "soldier/Soldier.h"
#include "vehicle/RoundClasses.h"

namespace {

constexpr std::int32_t kAlongAxis = 2;
// Holds only until the first PlaceFlare, which sets both half extents from the row.
constexpr float kStartSize = 0.001f;
constexpr const char* kExhaustPoint = "exhaust";

// One uniform value (two draws) doubled and truncated is 0.
bool EvenChance() { return static_cast<int>(RandomUniform() * 2.0f) == 0; }

const FrameTable* FlameFrames() {
    return gBattle != nullptr ? gBattle->EffectFrames(Battle::kRocketFlameTexture) : nullptr;
}

// Kinds sit in the even columns 12 to 18, times in the odd ones after them. k is not checked and
// must be 0 to 3.
std::int32_t SlotKind(const RoundClass& r, std::int32_t k) {
    const std::int32_t kinds[ExhaustEmitter::kSlotCount] = {r.column12, r.column14, r.column16, r.column18};
    return kinds[k];
}

std::int32_t SlotTime(const RoundClass& r, std::int32_t k) {
    const std::int32_t times[ExhaustEmitter::kSlotCount] = {r.column13, r.column15, r.column17, r.column19};
    return times[k];
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The direction of unit length; (-1, 0, 0) for one without length.
Vector3 UnitOrBackward(const Vector3& d) {
    const float length = d.Length();
    // Written as a negated comparison so that a NaN length fails too; an infinite one would scale
    // the direction to nothing.
    if (!(length > 1.0e-6f) || !std::isfinite(length)) return Vector3{-1.0f, 0.0f, 0.0f};
    return d * (1.0f / length);
}

// The puff of a slot's kind at the nozzle point p with the unit direction d
// out of it, owned by the combatant; nothing for a kind the table lacks.
void MakeSlotPuff(std::int32_t kind, const Vector3& p, const Vector3& d, const Combatant* owner) {
    constexpr bool kObscures = true;
    constexpr std::int32_t kSightKind = 0;
    switch (kind) {
        case 1:
            // The pointer is not kept: the puff files itself into the battle's effect lists.
            new SmokeEffect(p, Battle::kWhiteSmokeTexture, 1600, 1.5f, 1, nullptr, 1.0f, kObscures, kSightKind, 0,
                            owner);
            break;
        case 2: {
            // A drift of 0.75 x 1.35 = 1.0125 along d.
            const Vector3 velocity = d * (0.75f * 1.35f);
            new SmokeEffect(p + d * 1.35f, Battle::kWhiteSmokeTexture, 1700, 2.2f, 3, &velocity, 1.0f, kObscures,
                            kSightKind, 0, owner);
            break;
        }
        case 3:
            new SmokeEffect(p + d * 2.5f, Battle::kDustTexture, 20000, 4.5f, 1, nullptr, 1.0f, kObscures,
                            kSightKind, 0, owner);
            break;
        case 4: {
            Vector3 at = p + d * 2.5f;
            const float ground = gBattleMap != nullptr ? gBattleMap->HeightAt(at.x, at.y) : 0.0f;
            // Only x and y follow the nozzle. With p (100, 50, 3), d (-1, 0, 0) and ground at 1
            // the puff stands at (97.5, 50, 1.4).
            at.z = ground + 0.4f;
            new SmokeEffect(at, Battle::kDustTexture, 16000, 4.5f, 1, nullptr, 0.55f, kObscures, kSightKind, 0,
                            owner);
            break;
        }
        default: break;
    }
}

}  // namespace

bool ExhaustEmitter::HasMotor(const RoundClass& roundClass) { return roundClass.column6 != 0; }

ExhaustEmitter::ExhaustEmitter(const RoundClass& roundClass)
    : AnimatedSprite(kAlongAxis, kStartSize, kStartSize, FlameFrames(), kFrameCycleMs, 0, false, nullptr,
                     EvenChance(), true),
      row(&roundClass) {}

void ExhaustEmitter::TimeFromLaunch(std::int32_t launchTime) {
    SetTimestamp(launchTime);
    const std::int32_t t = TimeDifference(GameTimeNow(), static_cast<std::uint32_t>(launchTime));
    for (std::int32_t k = 0; k < kSlotCount; ++k) {
        // A slot due exactly at t counts as released, matching the t < due test in ReleaseSmoke.
        // With times 0, 300 and 900 and t = 500 the first two are marked.
        if (SlotKind(*row, k) != 0 && SlotTime(*row, k) <= t) released[k] = 1;
    }
}

bool ExhaustEmitter::BurnsAt(std::int32_t t) const {
    const RoundClass& r = *row;
    if (!HasMotor(r)) return false;
    // Start and end are both excluded: columns 200 and 900 burn from 201 to 899 ms. A start of 1
    // is let through separately so that the flare already burns at t = 0.
    const bool first = (r.column6 < t || r.column6 == 1) && (r.column7 == 0 || t < r.column7);
    const bool second = r.column8 != 0 && r.column8 < t && (r.column9 == 0 || t < r.column9);
    return first || second;
}

void ExhaustEmitter::ExhaustPoint(ModelInstance& model, Vector3& point, Vector3& direction) {
    if (model.PointPositionAndDirection(kExhaustPoint, &point, &direction, false) && Finite(point)) {
        direction = UnitOrBackward(direction);
        return;
    }
    // The lookup's answer for a missing point is the world's origin and +x;
    // the model's own placement gives its origin and its nose instead.
    AffineMatrix placement;
    placement.SetIdentity();
    if (model.hasLocalTransform) placement = model.localTransform;
    point = {placement.m[9], placement.m[10], placement.m[11]};
    if (!Finite(point)) point = {0.0f, 0.0f, 0.0f};
    // Elements 0 to 2 are the model's +x axis and 9 to 11 its origin. A model without a local
    // transform keeps the identity, giving (0, 0, 0) and (-1, 0, 0).
    direction = UnitOrBackward(-Vector3{placement.m[0], placement.m[1], placement.m[2]});
}

void ExhaustEmitter::PlaceFlare(ModelInstance& model) {
    // One draw per statement: the value, then the parity.
    const float v = static_cast<float>(RandomDraw()) / 32767.0f;
    // The length factor stays between 1 / 1.1, about 0.91, and 1.1; v = 0.5 gives 1.05 or about
    // 0.95. The width does not flicker.
    float flicker = 1.0f + 0.1f * v;
    if (RandomDraw() % 2 == 0) flicker = 1.0f / flicker;
    halfWidth = 0.5f * row->column10;
    halfHeight = 0.5f * row->column11 * flicker;
    SizeBounds();
    Vector3 point;
    Vector3 direction;
    ExhaustPoint(model, point, direction);
    axis = direction;
    SetBasePoint(point);
}

void ExhaustEmitter::DrawFlare(ModelInstance& model) {
    const std::int32_t t = TimeDifference(GameTimeNow(), static_cast<std::uint32_t>(createdTime));
    // Leaving before PlaceFlare means that a flare that is out takes no random draws.
    if (!BurnsAt(t)) return;
    PlaceFlare(model);
    Draw(1.0f);
    // Must follow PlaceFlare, whose half extents set the power, so the light flickers with the
    // flare. Width 0.4, length 2 and factor 1.05 give 0.2 x 100 x 1.05 = 21.
    if (gBattle != nullptr) gBattle->AddDynamicLight(position, FlarePower());
}

void ExhaustEmitter::ReleaseSmoke(ModelInstance& model, const WorldObject& projectile, Soldier* owner) {
    const RoundClass& r = *row;
    if (!HasMotor(r)) return;
    const std::int32_t t = TimeDifference(GameTimeNow(), static_cast<std::uint32_t>(createdTime));
    bool posed = false;
    Vector3 nozzle;
    Vector3 out;
    for (std::int32_t k = 0; k < kSlotCount; ++k) {
        if (released[k] != 0) continue;
        const std::int32_t kind = SlotKind(r, k);
        const std::int32_t due = SlotTime(r, k);
        // Breaks instead of continuing, which keeps the slots in order and ends the row at its
        // first kind 0.
        if (kind == 0 || t < due) break;
        // Marked before the owner is looked at, so a copy without one spends the slot as well.
        released[k] = 1;
        // One pose serves all slots released in this call; a call with nothing due leaves the
        // model untouched.
        if (!posed) {
            // Posed afresh: a pose left by the last draw is not built upon.
            AffineMatrix pose;
            pose.SetRotationTranslation(projectile.orientation, projectile.position);
            model.hasLocalTransform = false;
            model.ApplyTransform(pose);
            ExhaustPoint(model, nozzle, out);
            posed = true;
        }
        if (owner == nullptr) continue;
        // Where the nozzle was when the slot fell due.
        const Vector3 p = nozzle - projectile.velocity * (static_cast<float>(t - due) * 0.001f);
        // The step back assumes the present velocity held since the slot fell due: at 200 m/s, due
        // at 300 and released at 316 ms, p lies 3.2 m behind the nozzle. The direction is the
        // present one.
        MakeSlotPuff(kind, p, out, owner->ActingCombatant());
    }
}
