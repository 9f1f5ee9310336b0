#include "platform/Waves.h"

#include <cmath>

#include "platform/Environment.h"
#include "platform/NumericHelpers.h"
#include "platform/PreciseClock.h"

namespace {

// A period of 0 or 1 would divide by zero.
std::uint32_t UsablePeriod(std::uint32_t periodMs) { return periodMs < 2 ? 2 : periodMs; }

float Shape(float t, float exponent) {
    if (exponent != 1.0f) EaseInOut(t, exponent);
    ClampFloat(t, 0.0f, 1.0f);
    return t;
}

std::uint32_t WaveTimeMs() { return gEnvironment ? gEnvironment->RealTime() : gPreciseClock.NowMs(); }

}  // namespace

void EaseInOut(float& x, float exponent) {
    if (x <= 0.5f) {
        x = std::pow(2.0f * x, exponent) / 2.0f;
    } else {
        x = 1.0f - std::pow(2.0f * (1.0f - x), exponent) / 2.0f;
    }
}

float SawWave(std::uint32_t periodMs, float exponent, std::uint32_t nowMs) {
    const std::uint32_t period = UsablePeriod(periodMs);
    const float t = static_cast<float>(nowMs % period) / static_cast<float>(period - 1);
    return Shape(t, exponent);
}

float PulseWave(std::uint32_t periodMs, float exponent, std::uint32_t nowMs) {
    const std::uint32_t period = UsablePeriod(periodMs);
    const std::uint32_t half = period / 2;
    std::uint32_t p = nowMs % period;
    if (p > half) p = period - p;
    const float t = static_cast<float>(p) / static_cast<float>(half);
    return Shape(t, exponent);
}

float SawWave(std::uint32_t periodMs, float exponent) { return SawWave(periodMs, exponent, WaveTimeMs()); }

float PulseWave(std::uint32_t periodMs, float exponent) { return PulseWave(periodMs, exponent, WaveTimeMs()); }
