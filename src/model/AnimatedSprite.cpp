#include "model/AnimatedSprite.h"

#include <algorithm>
#include <cmath>

#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/TimeCompare.h"

AnimatedSprite::AnimatedSprite(std::int32_t mode, float width, float height, const FrameTable* frameTable,
                               std::int32_t periodMs, std::int32_t startOffset, bool loops, const Vector3* upAxis,
                               bool mirror, bool add)
    : Sprite(mode, width, height, std::string(), upAxis, mirror, add),
      frames(frameTable),
      period(periodMs),
      looping(loops) {
    startTime = createdTime + startOffset;
    const std::size_t count = frames != nullptr ? frames->size() : 0;
    frameTime = count > 0 ? static_cast<float>(period) / static_cast<float>(count) : 0.0f;
    if (looping && period > 0) startTime -= RandomDraw() % period;
}

std::int32_t AnimatedSprite::FrameAt(std::uint32_t now) {
    const std::size_t count = frames != nullptr ? frames->size() : 0;
    if (count == 0) return -1;
    std::int32_t t = TimeDifference(now, static_cast<std::uint32_t>(startTime));
    if (t < 0) {
        startTime = static_cast<std::int32_t>(now);
        t = 0;
    }
    if (looping && period > 0) t %= period;
    // Without a period (or frames) there is no frame time: a still.
    if (!(frameTime > 0.0f)) return 0;
    const auto frame = static_cast<std::int64_t>(std::floor(static_cast<float>(t) / frameTime));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(frame, 0, static_cast<std::int64_t>(count) - 1));
}

void AnimatedSprite::Draw(float opacity) {
    const std::uint32_t now = gEnvironment != nullptr ? gEnvironment->GameTime() : 0;
    const std::int32_t frame = FrameAt(now);
    const TextureRef* shown = frame >= 0 ? (*frames)[static_cast<std::size_t>(frame)] : nullptr;
    if (shown == nullptr) {
        Sprite::Draw(opacity);
        return;
    }
    texture = *shown;
    Sprite::Draw(opacity);
    texture.texture = 0;  // the table's, not the sprite's
}

void AnimatedSprite::SetTimestamp(std::int32_t ms) {
    startTime += ms - createdTime;
    Sprite::SetTimestamp(ms);
}
