/*
 * Computes the wind at a point as a sum of sine waves, taken at a running phase plus a smoothed
 * random offset for that point. Init draws the waves first and measures the range of their sum,
 * from which Sample later normalises, then fills and smooths the grid. Advance changes the phase
 * alone, and Sample only reads. Read ends in Init, so a loaded wind keeps its angle and strength
 * but gets new waves and a phase of 0.
 */
#include "map/WindField.h"

#include <cmath>
#include <cstdlib>

#include "platform/NumericHelpers.h"
#include "platform/Random.h"
#include "platform/Stream.h"

namespace {

constexpr std::uint32_t kLongestStepMs = 250;
// 2 pi per 48 seconds.
constexpr float kPhasePerMs = 0.00013089970f;
// Where the wave sum is sampled for its range: 0, 0.025, ... below this.
constexpr float kRangeEnd = 6.2517695f;
constexpr float kRangeStep = 0.025f;
constexpr float kStrengthOfFactorOne = 45.0f;
constexpr int kSmoothingRounds = 18;

using Grid = std::vector<float>;

// Adding n before the remainder turns -1 into 100, so an edge cell finds its neighbours on the
// opposite edge; indices below -n are not covered.
float At(const Grid& g, int i, int j) {
    constexpr int n = WindField::kGridSize;
    return g[static_cast<std::size_t>(((i + n) % n) * n + (j + n) % n)];
}

// Each cell from its eight neighbours (indices wrapping round) and itself.
void SmoothWindGrid(const Grid& source, Grid& target) {
    constexpr int n = WindField::kGridSize;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const float diagonal =
                At(source, i - 1, j - 1) + At(source, i - 1, j + 1) + At(source, i + 1, j - 1) + At(source, i + 1, j + 1);
            const float edge = At(source, i - 1, j) + At(source, i + 1, j) + At(source, i, j - 1) + At(source, i, j + 1);
            // The weights add up to 4 x 0.0875 + 4 x 0.125 + 0.15 = 1, so smoothing keeps the
            // grid's mean. The target must be a separate grid, since later cells still read the
            // old values.
            target[static_cast<std::size_t>(i * n + j)] = 0.0875f * diagonal + 0.125f * edge + 0.15f * At(source, i, j);
        }
    }
}

}  // namespace

void WindField::InitWaves() {
    for (int k = 0; k < kWaveCount; ++k) {
        Wave& w = waves_[static_cast<std::size_t>(k)];
        w.amplitude = 1.0f + 3.0f * RandomUniform();
        // Odd whole frequencies, 1 to 17, make the sum repeat after 2 pi, so the wrap in Advance
        // causes no jump.
        w.frequency = static_cast<float>(2 * k + 1);
        w.phase = kTwoPi * RandomUniform();
    }
    float lowest = 0.0f;
    float highest = 0.0f;
    for (float s = 0.0f; s < kRangeEnd; s += kRangeStep) {
        const float v = Waves(s);
        if (v < lowest) lowest = v;
        if (v > highest) highest = v;
    }
    offset_ = -lowest;
    // Sums from -12 to 13 give offset 12 and scale 0.04, so 3 becomes 0.6. A flat sum gets scale 0
    // and thus no wind.
    scale_ = highest > lowest ? 1.0f / (highest - lowest) : 0.0f;
    phase = 0.0f;
}

void WindField::BuildGrid() {
    grid_.assign(static_cast<std::size_t>(kGridSize) * kGridSize, 0.0f);
    for (float& cell : grid_) cell = kTwoPi * RandomUniform();
    Grid temporary(grid_.size());
    for (int round = 0; round < kSmoothingRounds; ++round) {
        SmoothWindGrid(grid_, temporary);
        SmoothWindGrid(temporary, grid_);
    }
}

void WindField::Init(float angle, float windStrength) {
    InitWaves();
    BuildGrid();
    directionAngle = angle;
    strength = windStrength;
    directionX = std::cos(angle + kPi);
    directionY = std::sin(angle + kPi);
    initialised_ = true;
}

void WindField::Advance(std::uint32_t frameStepMs) {
    const std::uint32_t t = frameStepMs < kLongestStepMs ? frameStepMs : kLongestStepMs;
    phase += static_cast<float>(t) * kPhasePerMs;
    // One subtraction is enough, as the longest step adds only about 0.033.
    if (phase >= kTwoPi) phase -= kTwoPi;
}

float WindField::Waves(float s) const {
    float sum = 0.0f;
    for (const Wave& w : waves_) sum += w.amplitude * static_cast<float>(std::sin((s + w.phase) * w.frequency));
    return sum;
}

float WindField::Sample(float gain, float x, float y, float& outX, float& outY, float bias) const {
    // Truncated magnitudes; a coordinate beyond the integers maps to cell 0.
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    // The magnitude mirrors the grid about zero: -3.7 and 3.7 both use index 3. A NaN fails the
    // comparison and takes index 0 as well.
    const int i = ax < 2.0e9f ? static_cast<int>(static_cast<std::int64_t>(ax) % kGridSize) : 0;
    const int j = ay < 2.0e9f ? static_cast<int>(static_cast<std::int64_t>(ay) % kGridSize) : 0;
    const float offset = grid_.empty() ? 0.0f : grid_[static_cast<std::size_t>(i * kGridSize + j)];
    const float w = Waves(phase + offset);
    const float g = ((w + offset_ * bias) * scale_ * gain) * strength / kStrengthOfFactorOne;
    outX = g * directionX;
    outY = g * directionY;
    return g;
}

void WindField::Write(Stream& stream) const {
    stream.WriteFloat(directionAngle);
    stream.WriteFloat(strength);
}

bool WindField::ReadParameters(Stream& stream, float& angle, float& windStrength) {
    float a = 0.0f, s = 0.0f;
    if (!stream.ReadFloat(a) || !stream.ReadFloat(s) || !std::isfinite(a) || !std::isfinite(s)) return false;
    angle = a;
    windStrength = s;
    return true;
}

bool WindField::Read(Stream& stream) {
    float angle = 0.0f, windStrength = 0.0f;
    if (!ReadParameters(stream, angle, windStrength)) return false;
    Init(angle, windStrength);
    return true;
}
