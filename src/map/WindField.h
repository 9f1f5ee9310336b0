#pragma once
// The battle's gusting wind for its visual effects: the ground cover and the
// trees sway with it. A gust at a point is the sum of nine sine waves in a
// common running phase, shifted at every point by a smooth random offset
// from a 101 x 101 grid that repeats every 101 units of the sampled
// coordinates, normalised to 0..1 and scaled by the strength (45 gives the
// factor 1). The battle holds one, set up from the mission's wind, advanced
// every drawn frame and saved with the battle as its direction angle and
// strength; its random parts are drawn anew whenever it is set up, so the
// wind is not replicated between machines and is not part of a turn.
#include <array>
#include <cstdint>
#include <vector>

#include "map/WindSampler.h"

class Stream;

class WindField final : public WindSampler {
public:
    static constexpr int kGridSize = 101;
    static constexpr int kWaveCount = 9;

    // The waves and the offset grid (2 x 9 + 101 x 101 draws of the
    // program's generator), then the angle (radians; where the wind comes
    // from) and the strength; it blows toward the angle plus pi.
    void Init(float directionAngle, float strength);
    bool IsInitialised() const { return initialised_; }
    // The phase moves on by the frame step (at most 250 ms), 2 pi in 48 s.
    void Advance(std::uint32_t frameStepMs);
    // The wave sum at s.
    float Waves(float s) const;
    // The gust g at (x, y) scaled by gain; writes g times the direction.
    // With bias 1 the normalised part lies in 0..1, with 0 it is centred.
    float Sample(float gain, float x, float y, float& outX, float& outY, float bias) const;
    // The ground cover's form: bias 1.
    float Sample(float gain, float x, float y, float& dx, float& dy) override {
        return Sample(gain, x, y, dx, dy, 1.0f);
    }

    // Stored form: the direction angle, then the strength (f32 each).
    void Write(Stream& stream) const;
    // Reads both; false, the field unchanged, when cut short or a value is
    // not a finite number. The reader then calls Init with them.
    static bool ReadParameters(Stream& stream, float& directionAngle, float& strength);
    bool Read(Stream& stream);

    float directionAngle = 0.0f;
    float strength = 0.0f;
    float directionX = -1.0f;
    float directionY = 0.0f;
    float phase = 0.0f;

private:
    void InitWaves();
    void BuildGrid();

    struct Wave {
        float amplitude = 0.0f;
        float frequency = 0.0f;
        float phase = 0.0f;
    };
    std::array<Wave, kWaveCount> waves_{};
    float scale_ = 0.0f;
    float offset_ = 0.0f;
    // Row by row, the row index being the x coordinate; made by Init (the
    // battle that holds the field stays small enough for a stack).
    std::vector<float> grid_;
    bool initialised_ = false;
};
