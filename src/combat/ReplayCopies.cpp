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

void AdvanceReplayCopy(WorldObject& copy, std::uint32_t& stamp, std::uint32_t now) {
    if (now <= stamp) {
        stamp = now;
        return;
    }
    const std::uint32_t ms = now - stamp;
    copy.previousPosition = copy.position;
    copy.position += copy.velocity * (static_cast<float>(ms) * 0.001f);
    if (copy.spin != Quaternion::Identity()) {
        for (std::uint32_t i = 0; i < ms / kSpinQuantumMs; ++i) copy.orientation = copy.orientation * copy.spin;
        Quaternion part;
        part.Slerp(Quaternion::Identity(), copy.spin,
                   static_cast<float>(ms % kSpinQuantumMs) / static_cast<float>(kSpinQuantumMs));
        copy.orientation = copy.orientation * part;
        copy.orientation.Normalize();
    }
    stamp = now;
}

ReplayProjectile::ReplayProjectile(const ReplayCopyStart& start)
    : ReplayProjectileIdEntry(this, start.id), stamp(start.time) {
    Place(*this, start);
}

ReplayCharge::ReplayCharge(const ReplayCopyStart& start) : ReplayChargeIdEntry(this, start.id), stamp(start.time) {
    Place(*this, start);
}
