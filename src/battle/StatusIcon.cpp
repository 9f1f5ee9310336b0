#include "battle/StatusIcon.h"

#include "map/Terrain.h"

namespace {

constexpr std::uint32_t kFadeInStart = 1600;
constexpr std::uint32_t kFadeInEnd = 3800;
constexpr std::int64_t kHoldEnd = 6800;
constexpr std::int64_t kFadeOutEnd = 9000;
constexpr float kFadeSpan = 2200.0f;

}  // namespace

float StatusIconOpacity(std::uint32_t age, float timeScale, bool& finished) {
    finished = false;
    if (age <= kFadeInStart) return 0.0f;
    if (age <= kFadeInEnd) return static_cast<float>(age - kFadeInStart) / kFadeSpan;
    const auto scaled = static_cast<std::int64_t>(static_cast<float>(age) / timeScale);
    if (scaled <= kHoldEnd) return 1.0f;
    if (scaled <= kFadeOutEnd) return 1.0f - static_cast<float>(scaled - kHoldEnd) / kFadeSpan;
    finished = true;
    return 0.0f;
}

StatusIcon::StatusIcon() : Sprite(1, 1.0f, 1.0f, "", nullptr, false, false) {}

void StatusIcon::Draw(float drawOpacity) {
    const float shown = drawOpacity * opacity;
    if (!(shown > 0.0f)) return;
    Sprite::Draw(shown);
}

void StatusIcon::FadeAndPlace(std::uint32_t now, const Terrain* ground) {
    const std::int32_t row = kind >= 0 && kind < kStatusIconKindCount ? kind : 0;
    bool done = false;
    opacity = StatusIconOpacity(now - static_cast<std::uint32_t>(createdTime), kStatusIconKinds[row].timeScale, done);
    if (done) finished = true;
    if (over != nullptr) {
        position.x = over->position.x;
        position.y = over->position.y;
    }
    const float groundHeight = ground != nullptr ? ground->HeightAt(position.x, position.y) : 0.0f;
    position.z = groundHeight + height;
    UpdateBounds();
}
