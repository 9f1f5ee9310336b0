/*
 * Turns the generator's raw 15-bit draws into a factor and a fraction, keeping no state between
 * calls.
 */
#include "combat/RawRandomFactor.h"

#include <cstdint>

#include "platform/Random.h"

namespace {

constexpr float kDrawRange = 32767.0f;
constexpr float kThirtyBits = 1073741824.0f;

}  // namespace

float RawRandomFactor(float spread) {
    const float m = 1.0f + spread * (static_cast<float>(RandomDraw()) / kDrawRange);
    const int parity = RandomDraw();
    return parity % 2 == 0 ? 1.0f / m : m;
}

float RawFraction() {
    // Separate statements fix which draw becomes the high half; operands of one expression have no
    // set order.
    const auto high = static_cast<std::uint32_t>(RandomDraw());
    const auto low = static_cast<std::uint32_t>(RandomDraw());
    return static_cast<float>(high * 32768u + low) / kThirtyBits;
}
