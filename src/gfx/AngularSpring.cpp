#include "gfx/AngularSpring.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr std::uint32_t kMaxFrameStepMs = 75;
}

void AngularSpring::Init(float a, float b) {
    stiffness = a * -0.001f;
    damping = (1000.0f - b) * 0.001f;
    // 1000 / a truncated toward zero; a stiffness of 0 never pulls, so its
    // step is as long as the type allows.
    const float step = -1.0f / stiffness;
    subStep = (step >= 2147483520.0f || step != step) ? 2147483647 : static_cast<std::int32_t>(step);
    if (subStep < 10) subStep = 10;
    Reset();
}

void AngularSpring::Reset() {
    offset = Quaternion::Identity();
    velocity = Quaternion::Identity();
}

void AngularSpring::Kick(const Quaternion& q) {
    velocity.SetProduct(velocity, q);
    velocity.Normalize();
}

void AngularSpring::Step(std::uint32_t frameStepMs) {
    std::int32_t remaining = static_cast<std::int32_t>(std::min(frameStepMs, kMaxFrameStepMs));
    while (remaining > 0) {
        const std::int32_t dt = std::min(remaining, subStep);
        Quaternion pull = offset;
        pull.Power(static_cast<float>(dt) * stiffness, false);
        Kick(pull);
        velocity.Power(static_cast<float>(std::pow(static_cast<double>(damping), dt)), true);
        if (velocity != Quaternion::Identity()) {
            std::int32_t n = dt;
            while (n > 1000) {
                offset.SetProduct(offset, velocity);
                n -= 1000;
            }
            Quaternion part;
            part.Slerp(Quaternion::Identity(), velocity, static_cast<float>(n) / 1000.0f);
            offset.SetProduct(offset, part);
            offset.Normalize();
        }
        remaining -= dt;
    }
}
