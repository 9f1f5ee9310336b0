#pragma once
// A texture offset that drifts with the game clock (cloud layers): the
// offsets move at speed texture units per second, scaled by 1 / scale, along
// a direction. It advances only when Update or SetDirection is called, so it
// follows the game clock and stops with it.
#include <cstdint>

class TextureScroll {
public:
    // Start time and last update = now; direction (1, 0); speed 0; offsets
    // 0, or with randomOffsets each a draw of the program's random generator
    // scaled to 0..100.
    void Start(float scale, bool randomOffsets);
    void Start(float scale, bool randomOffsets, std::uint32_t now);
    // Moves the offsets by the game time since the last update and answers
    // those milliseconds (negative when the game clock was set back); 0 with
    // speed 0 or no time passed.
    std::int32_t Update();
    std::int32_t Update(std::uint32_t now);
    // Update first, then the direction of the angle (radians).
    void SetDirection(float angle);
    void SetDirection(float angle, std::uint32_t now);
    void SetSpeed(float speed) { speed_ = speed; }

    float U() const { return u_; }
    float V() const { return v_; }
    float Speed() const { return speed_; }
    std::uint32_t StartTime() const { return startTime_; }

private:
    std::uint32_t reserved_ = 0;
    std::uint32_t startTime_ = 0;
    std::uint32_t lastUpdate_ = 0;
    float u_ = 0.0f;
    float v_ = 0.0f;
    float speed_ = 0.0f;
    float cosine_ = 1.0f;
    float sine_ = 0.0f;
    float reciprocalScale_ = 1.0f;
};
