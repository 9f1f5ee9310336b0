/*
 * Carries replay copies through the time between logged events. An event setter writes place,
 * velocity and a time stamp; AdvanceTo then takes the copy from that stamp to the replay clock
 * through AdvanceReplayCopy, which leaves the stamp at the clock for the next step. Projectiles
 * also have their streak stretched again after the step, while charges get their spin from
 * successive logged orientations in SetFlight. Drawing uses the place and orientation these steps
 * leave.
 */
#include "turns/ReplayCopies.h"

#include "battle/Battle.h"
#include "combat/Projectile.h"
#include "gfx/AffineMatrix.h"
#include "gfx/TextureCache.h"
#include "model/ModelNode.h"
#include "soldier/Soldier.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Vehicle.h"

namespace {
// A charge's spin is the turn made in this time: SetFlight scales to it and AdvanceReplayMotion
// steps by it, so the two must agree.
constexpr std::uint32_t kSpinQuantumMs = 100;
}  // namespace

void AdvanceReplayMotion(WorldObject& object, std::uint32_t ms) {
    object.position += object.velocity * (static_cast<float>(ms) * 0.001f);
    if (object.spin != Quaternion::Identity()) {
        // For 250 ms the loop applies the spin twice and the Slerp below adds half of it.
        for (std::uint32_t i = 0; i < ms / kSpinQuantumMs; ++i) object.orientation = object.orientation * object.spin;
        Quaternion part;
        part.Slerp(Quaternion::Identity(), object.spin,
                   static_cast<float>(ms % kSpinQuantumMs) / static_cast<float>(kSpinQuantumMs));
        object.orientation = object.orientation * part;
        object.orientation.Normalize();
    }
}

void AdvanceReplayCopy(WorldObject& copy, std::uint32_t& stamp, std::uint32_t now) {
    // This also keeps the unsigned now - stamp below from wrapping. When the clock goes back from
    // 5000 to 4800, the copy stays where it is and its next step counts from 4800.
    if (now <= stamp) {
        stamp = now;
        return;
    }
    copy.previousPosition = copy.position;
    AdvanceReplayMotion(copy, now - stamp);
    copy.UpdateBounds();
    stamp = now;
}

// ---- projectiles ----

ReplayProjectile::ReplayProjectile(const ReplayCopyStart& start)
    : BeamSprite(std::string(), 0.0f, true), ReplayProjectileIdEntry(this, start.id) {
    // Stays in use when TracerWidth gives no width above 0 in SetFromLaunchEvent.
    halfWidth = Projectile::kWidth * 0.5f;
    streakTime = Projectile::kStreakSeconds;
    SetTexture("beam_tracer", kTextureGeneratedMipmaps, false);
    SetFromLaunchEvent(start);
}

void ReplayProjectile::SetFromLaunchEvent(const ReplayCopyStart& start) {
    velocity = start.velocity;
    ammunition = start.ammunition;
    // The round's tracer as a live round draws it, from its row's calibre.
    Vector3 point = start.position;
    Vector3 tail;
    // Reads the velocity and ammunition, so both are set from the event first.
    const float width = TracerWidth(false, velocity, AmmoTypeAt(ammunition).calibre, point, tail);
    if (width > 0.0f) halfWidth = 0.5f * width;
    position = point;
    UpdateBounds();
    StretchToTail(&tail);
    previousPosition = position;
    orientation = start.orientation;
    stamp = start.time;
    createdTime = static_cast<std::int32_t>(start.time);
    shooter = start.shooter != 0 ? FindSoldierById(start.shooter) : nullptr;
    targetSoldier = start.targetSoldier != 0 ? FindSoldierById(start.targetSoldier) : nullptr;
    targetVehicle = start.targetVehicle != 0 ? FindVehicleById(start.targetVehicle) : nullptr;
}

void ReplayProjectile::Launch(std::uint32_t time, const Vector3& at, const Vector3& v, const Quaternion* turn) {
    stamp = time;
    velocity = v;
    position = at;
    UpdateBounds();
    if (turn != nullptr) {
        orientation = *turn;
        UpdateBounds();
    }
}

void ReplayProjectile::AdvanceTo(std::uint32_t now) {
    AdvanceReplayCopy(*this, stamp, now);
    StretchToTail(nullptr);
    // AdvanceReplayCopy returns without writing previousPosition when the clock has not passed the
    // stamp; without this line the last move would still stand there on such a call.
    previousPosition = position;
}

bool ReplayProjectile::IsShown() {
    const Combatant* target = nullptr;
    if (targetSoldier != nullptr) {
        target = targetSoldier;
    } else if (targetVehicle != nullptr) {
        target = targetVehicle;
    }
    return IsRoundShownToPlayer(shooter, target, position);
}

void ReplayProjectile::Draw(float opacity) {
    if (IsShown()) DrawStreak(opacity);
}

// ---- charges ----

ReplayCharge::ReplayCharge(const ReplayCopyStart& start) : ReplayChargeIdEntry(this, start.id) {
    SetFromAppearEvent(start);
}

ReplayCharge::~ReplayCharge() { delete model; }

void ReplayCharge::SetFromAppearEvent(const ReplayCopyStart& start) {
    thrower = start.shooter != 0 ? FindSoldierById(start.shooter) : nullptr;
    position = start.position;
    previousPosition = start.position;
    velocity = start.velocity;
    orientation = start.orientation;
    UpdateBounds();
    stamp = start.time;
    loggedOrientation = start.orientation;
    loggedTime = start.time;
    createdTime = static_cast<std::int32_t>(start.time);
    type = IsExplosiveType(start.chargeType) ? start.chargeType : 0;
    // Null on the constructor's call; on a later one this frees the model of the earlier event.
    delete model;
    model = new ModelNode;
    model->Load(ExplosiveModelName(type), false);
    spin = Quaternion::Identity();
    boundsOffset = Vector3(0.0f, 0.0f, 0.0f);
    bounds.radius = kBoundsRadius;
    // Repeated because the offset and radius were set after the first update.
    UpdateBounds();
}

void ReplayCharge::SetFlight(std::uint32_t time, const Vector3& at, const Vector3& v, const Quaternion& turn) {
    // An event at the same or an earlier time keeps the old spin, since the time gap is a divisor
    // below.
    if (time > loggedTime) {
        // The turn since the last logged orientation, on the shorter arc.
        Quaternion step = Quaternion(loggedOrientation.w, -loggedOrientation.x, -loggedOrientation.y,
                                     -loggedOrientation.z) * turn;
        // A quaternion and its negative are the same rotation; w of 0 or more picks the turn of at
        // most 180 degrees, so 200 degrees becomes 160 the other way.
        if (step.w < 0.0f) step = Quaternion(-step.w, -step.x, -step.y, -step.z);
        step.Normalize();
        // A turn of 90 degrees logged over 250 ms gets the power 0.4, a spin of 36 degrees.
        step.Power(static_cast<float>(kSpinQuantumMs) / static_cast<float>(time - loggedTime), true);
        spin = step;
    }
    // Must follow the spin, which is worked out from the previous orientation and time.
    loggedOrientation = turn;
    loggedTime = time;
    stamp = time;
    position = at;
    velocity = v;
    orientation = turn;
    UpdateBounds();
}

void ReplayCharge::Draw(float opacity) {
    if (model == nullptr) return;
    AffineMatrix placement;
    placement.SetRotationTranslation(orientation, position);
    model->localTransform = placement;
    model->hasLocalTransform = true;
    model->Draw(&position, opacity);
}
