#include "gfx/TextureScroll.h"

#include <cmath>

#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"

namespace {

std::uint32_t GameClockNow() { return gEnvironment != nullptr ? gEnvironment->GameTime() : 0; }

float RandomOffset() {
    const int draw = RandomDraw();
    return static_cast<float>(draw) * 100.0f / 32767.0f;
}

}  // namespace

void TextureScroll::Start(float scale, bool randomOffsets) { Start(scale, randomOffsets, GameClockNow()); }

void TextureScroll::Start(float scale, bool randomOffsets, std::uint32_t now) {
    startTime_ = now;
    lastUpdate_ = now;
    reciprocalScale_ = 1.0f / scale;
    cosine_ = 1.0f;
    sine_ = 0.0f;
    speed_ = 0.0f;
    u_ = 0.0f;
    v_ = 0.0f;
    if (randomOffsets) {
        u_ = RandomOffset();
        v_ = RandomOffset();
    }
}

std::int32_t TextureScroll::Update() { return Update(GameClockNow()); }

std::int32_t TextureScroll::Update(std::uint32_t now) {
    if (speed_ == 0.0f || now == lastUpdate_) return 0;
    const std::int32_t elapsed = TimeDifference(now, lastUpdate_);
    const float d = speed_ * static_cast<float>(elapsed) * 0.001f * reciprocalScale_;
    u_ -= d * cosine_;
    v_ -= d * sine_;
    lastUpdate_ = now;
    return elapsed;
}

void TextureScroll::SetDirection(float angle) { SetDirection(angle, GameClockNow()); }

void TextureScroll::SetDirection(float angle, std::uint32_t now) {
    Update(now);
    cosine_ = std::cos(angle);
    sine_ = std::sin(angle);
}
