#pragma once
// Time-based waves for blinking and pulsing interface elements, and the ease
// curve that shapes them. Periods are in milliseconds; nowMs is the real time
// the caller draws by (the environment's frame time), so that everything
// drawn in one frame agrees.
#include <cstdint>

// Rises from 0 to 1 over each period: (now mod period) / (period - 1), eased
// when the exponent is not 1, clamped to 0..1. Periods below 2 count as 2.
float SawWave(std::uint32_t periodMs, float exponent, std::uint32_t nowMs);
// Rises from 0 to 1 in the first half of each period and falls back in the
// second, eased and clamped like SawWave. Periods below 2 count as 2.
float PulseWave(std::uint32_t periodMs, float exponent, std::uint32_t nowMs);
// The same against the environment's real time (the precise clock when there
// is no environment).
float SawWave(std::uint32_t periodMs, float exponent);
float PulseWave(std::uint32_t periodMs, float exponent);
// In place: (2x)^e / 2 up to 0.5, 1 - (2 (1 - x))^e / 2 above. Symmetric about
// (0.5, 0.5); e > 1 starts and ends slowly, e < 1 steeply.
void EaseInOut(float& x, float exponent);
