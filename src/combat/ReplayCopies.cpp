/*
 * Starts replay copies from a logged state and carries them forward by the time passed since their
 * stamp. Both constructors register the id and set the stamp before Place fills in the motion;
 * afterwards AdvanceReplayCopy measures the gap and hands it to AdvanceReplayMotion.
 */
#include "combat/ReplayCopies.h"

namespace {
constexpr std::uint32_t kSpinQuantumMs = 100;

void Place(WorldObject& copy, const ReplayCopyStart& start) {
    copy.position = start.position;
    copy.previousPosition = start.position;
    copy.velocity = start.velocity;
    copy.orientation = start.orientation;
    copy.spin = start.spin;
    copy.createdTime = static_cast<std::int32_t>(start.time);
}
}  // namespace

void AdvanceReplayMotion(WorldObject& object, std::uint32_t ms) {
    object.position += object.velocity * (static_cast<float>(ms) * 0.001f);
    if (object.spin != Quaternion::Identity()) {
        // For 250 ms the spin is applied twice here, and the Slerp below adds half a spin for the
        // last 50 ms.
        for (std::uint32_t i = 0; i < ms / kSpinQuantumMs; ++i) object.orientation = object.orientation * object.spin;
        Quaternion part;
        part.Slerp(Quaternion::Identity(), object.spin,
                   static_cast<float>(ms % kSpinQuantumMs) / static_cast<float>(kSpinQuantumMs));
        object.orientation = object.orientation * part;
        object.orientation.Normalize();
    }
}

void AdvanceReplayCopy(WorldObject& copy, std::uint32_t& stamp, std::uint32_t now) {
    // The times are unsigned, so an earlier now must leave here: now - stamp would wrap to a huge
    // step.
    if (now <= stamp) {
        stamp = now;
        return;
    }
    copy.previousPosition = copy.position;
    AdvanceReplayMotion(copy, now - stamp);
    stamp = now;
}

ReplayProjectile::ReplayProjectile(const ReplayCopyStart& start)
    : ReplayProjectileIdEntry(this, start.id), stamp(start.time) {
    Place(*this, start);
}

ReplayCharge::ReplayCharge(const ReplayCopyStart& start) : ReplayChargeIdEntry(this, start.id), stamp(start.time) {
    Place(*this, start);
}
