#include "platform/RandomHelpers.h"

#include "platform/PreciseClock.h"
#include "platform/Random.h"

float RandomFactor(float spread) {
    if (spread <= 0.0f) return 1.0f;
    const float r = 1.0f + spread * RandomUniform();
    const float pick = RandomUniform() * 2.0f;
    return static_cast<int>(pick) == 1 ? r : 1.0f / r;
}

std::uint32_t RandomSeedValue() {
    const std::uint32_t a = static_cast<std::uint32_t>(RandomDraw());
    const std::uint32_t b = static_cast<std::uint32_t>(RandomDraw());
    const std::uint32_t counterLow = static_cast<std::uint32_t>(gPreciseClock.ReadRawCounter());
    return ((a * (1u << 20) + b * (1u << 5)) & ~0xFFu) + ((counterLow >> 2) & 0xBFu);
}

std::int32_t RandomIndexBelow(std::int32_t n) {
    const auto i = static_cast<std::int32_t>(RandomUniform() * static_cast<float>(n));
    return i < n ? i : n - 1;
}
