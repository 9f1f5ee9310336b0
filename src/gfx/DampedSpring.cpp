#include "gfx/DampedSpring.h"

#include <algorithm>
#include <cmath>

void DampedSpring::Init(float a, float b) {
    stiffness = a * -0.001f;
    damping = (1000.0f - b) * 0.001f;
    Reset();
}

void DampedSpring::Reset() {
    position = 0.0f;
    velocity = 0.0f;
}

void DampedSpring::Step(std::uint32_t frameStepMs) {
    if (frameStepMs == 0) return;
    const std::uint32_t ms = std::min<std::uint32_t>(frameStepMs, 75);
    const float msf = static_cast<float>(ms);
    velocity = velocity + position * stiffness * msf;
    velocity = velocity * static_cast<float>(std::pow(static_cast<double>(damping), static_cast<int>(ms)));
    position = position + msf * 0.001f * velocity;
}
