// The sky's two cloud layers: their textures, scrolls and display lists, and
// their drawing with the texture matrix moved by the scroll.
#include <cmath>

#include "gfx/TextureCache.h"
#include "scene/Sky.h"
#include "scene/SkyOutput.h"

namespace {

constexpr float kSecondsPerMinute = 60.0f;

}  // namespace

void Sky::SetHighClouds(const std::string& name, float driftMinutes, float angle) {
    const bool drifts = driftMinutes != 0.0f;
    // A drift of 0 minutes means a still layer: its texture clamps at the edge, while a drifting
    // one must repeat because the scroll carries the coordinates past it.
    const int wrap = drifts ? kWrapRepeat : kWrapClampToEdge;
    out_.LoadTexture(highTexture_, name, kTextureGeneratedMipmaps, wrap, wrap);
    highScroll_.Start(1.0f, drifts);
    if (drifts) {
        highScroll_.Update();
        // One texture length per driftMinutes: 10 minutes give 1/600 a second.
        highScroll_.SetSpeed(1.0f / (driftMinutes * kSecondsPerMinute));
        highScroll_.SetDirection(angle);
    }
    BuildShellList(kHighCloudList, kShellHighLayer, highShell_, highTexture_, 0.0f);
}

void Sky::SetLowClouds(const std::string& name, float driftMinutes, float angle, float repeats) {
    const bool drifts = driftMinutes != 0.0f;
    out_.LoadTexture(lowTexture_, name, kTextureGeneratedMipmaps, kWrapMirroredRepeat, kWrapMirroredRepeat);
    const float capRadius = lowShell_.radius * std::sin(lowShell_.capAngle);
    // Texture units per unit of length, so that `repeats` spans the cap's radius: 4 repeats over
    // 2000 give 0.002. A flat or empty cap gives 0 instead of a division by zero.
    lowScale_ = capRadius != 0.0f ? repeats / capRadius : 0.0f;
    lowScroll_.Start(1.0f, drifts);
    if (drifts) {
        lowScroll_.Update();
        lowScroll_.SetSpeed(repeats / (driftMinutes * kSecondsPerMinute));
        lowScroll_.SetDirection(angle);
    }
    BuildShellList(kLowCloudList, kShellLowLayer, lowShell_, lowTexture_, lowScale_);
}

void Sky::DrawCloudLayer(ListSlot slot, const TextureRef& texture, TextureScroll& scroll) {
    // The scroll is not updated while the layer has no texture or list.
    if (texture.texture == 0 || lists_[slot] == 0) return;
    scroll.Update();
    // Overwrites the texture matrix, so the caller must have pushed it.
    out_.SetTextureOffset(scroll.U(), scroll.V());
    out_.CallList(lists_[slot]);
}
