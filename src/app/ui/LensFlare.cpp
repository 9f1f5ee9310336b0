// The lens flare's element tables, its occlusion test against the depth
// buffer and its drawing.
#include "app/ui/LensFlare.h"

#include <GL/gl.h>

#include <algorithm>

#include "app/ui/GlareRays.h"
#include "app/ui/Widget.h"
#include "gfx/TextureRef.h"
#include "platform/Environment.h"

const LensFlareElement kLensFlareElements[kLensFlareElementCount] = {
    {21, 4, 2, 9},     {24, 12, 1, 3},    {30, 14, 2, 7},    {154, 680, 3, 14}, {198, 140, 3, 15},
    {284, 300, 1, 0},  {284, 180, 0, 10}, {329, 47, 3, 13},  {391, 9, 1, 7},    {412, 63, 3, 15},
    {418, 26, 0, 14},  {437, 10, 3, 12},  {441, 4, 2, 6},    {532, 38, 2, 17},  {537, 180, 3, 17},
    {539, 360, 3, 17}, {544, 10, 1, 2},   {645, 22, 3, 5},   {649, 15, 1, 1},   {650, 70, 3, 17},
    {679, 17, 3, 11},  {684, 17, 3, 8},   {684, 6, 1, 4},    {689, 17, 3, 11},  {770, 146, 3, 17},
    {775, 107, 3, 16}, {791, 70, 0, 15},
};

const float kLensFlareColours[kLensFlareColourCount][3] = {
    {1.0f, 1.0f, 1.0f},          {0.9412f, 0.9333f, 0.9098f}, {0.5137f, 0.4824f, 0.3059f},
    {0.5529f, 0.5137f, 0.1961f}, {0.3922f, 0.4314f, 0.2745f}, {0.4941f, 0.4118f, 0.2039f},
    {0.1725f, 0.3647f, 0.3961f}, {0.1059f, 0.3686f, 0.2235f}, {0.0745f, 0.1725f, 0.4235f},
    {0.1176f, 0.2667f, 0.2588f}, {0.55f, 0.0f, 0.0f},         {0.0745f, 0.1725f, 0.2196f},
    {0.31f, 0.05f, 0.0f},        {0.0196f, 0.1176f, 0.1569f}, {0.0863f, 0.0824f, 0.0667f},
    {0.0078f, 0.0667f, 0.1098f}, {0.0706f, 0.0431f, 0.0471f}, {0.0392f, 0.0392f, 0.0118f},
};

namespace {

// Element sizes are given for a view this many pixels across.
constexpr float kReferenceViewSize = 1100.0f;
// The flare line: place 450 is the view's centre and every 166 places one
// sun-to-centre length.
constexpr float kCentrePlace = 450.0f;
constexpr float kPlacesPerLength = 166.0f;
// A full flare darkens the scene by this share.
constexpr float kDarkening = 0.14f;

// How many sample points nothing was drawn over: the depth buffer there
// still holds the cleared 1.0.
std::int32_t CountClearSamples(const Widget& view, const std::vector<std::int32_t>& points) {
    const std::size_t pairs = points.size() / 2;
    if (pairs == 0) return 0;
    std::int32_t left = points[0], bottom = points[1], right = points[0], top = points[1];
    for (std::size_t i = 1; i < pairs; ++i) {
        left = std::min(left, points[2 * i]);
        right = std::max(right, points[2 * i]);
        bottom = std::min(bottom, points[2 * i + 1]);
        top = std::max(top, points[2 * i + 1]);
    }
    // The block read: the samples' box from its lowest corner, at most
    // 240 x 240 pixels, and never outside the view.
    left = std::max(left, 0);
    bottom = std::max(bottom, 0);
    right = std::min({right, left + kLensFlareDepthBlock - 1, view.Width() - 1});
    top = std::min({top, bottom + kLensFlareDepthBlock - 1, view.Height() - 1});
    if (right < left || top < bottom) return 0;
    const std::int32_t width = right - left + 1;
    const std::int32_t height = top - bottom + 1;
    std::vector<float> depths(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(view.X() + left, view.Y() + bottom, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    std::int32_t clear = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const std::int32_t x = points[2 * i] - left;
        const std::int32_t y = points[2 * i + 1] - bottom;
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        if (depths[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] >= 1.0f) {
            ++clear;
        }
    }
    return clear;
}

void Quad(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x1, y0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x1, y1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x0, y1);
    glEnd();
}

void RestoreState() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDepthMask(GL_TRUE);
}

void DrawEnvironmentFlare(Widget& view, std::int32_t sunX, std::int32_t sunY, const std::vector<std::int32_t>& points) {
    std::vector<std::int32_t> inView(points.size() & ~static_cast<std::size_t>(1));
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        inView[i] = points[i] - view.X();
        inView[i + 1] = points[i + 1] - view.Y();
    }
    DrawLensFlare(view, sunX - view.X(), sunY - view.Y(), inView);
}

}  // namespace

int DrawLensFlare(Widget& view, std::int32_t sunX, std::int32_t sunY, const std::vector<std::int32_t>& points) {
    const float size = static_cast<float>(std::max(view.Width(), view.Height()));
    const float scale = size / kReferenceViewSize;
    const float centreX = static_cast<float>(view.Width()) / 2.0f;
    const float centreY = static_cast<float>(view.Height()) / 2.0f;
    const float dx = static_cast<float>(sunX) - centreX;
    const float dy = static_cast<float>(sunY) - centreY;

    const std::int32_t clear = std::min(CountClearSamples(view, points), kLensFlareFullSamples);
    int drawn = 0;
    if (clear > 0) {
        const float v = static_cast<float>(clear) / static_cast<float>(kLensFlareFullSamples);
        view.Begin2D();
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_SRC_ALPHA);
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f - kDarkening * v);
        Quad(0.0f, 0.0f, static_cast<float>(view.Width()), static_cast<float>(view.Height()));

        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        for (const LensFlareElement& element : kLensFlareElements) {
            const GLuint texture = gEnvironment != nullptr ? gEnvironment->LensFlareTexture(element.texture).texture : 0;
            if (texture == 0) break;
            glBindTexture(GL_TEXTURE_2D, texture);
            const float* colour = kLensFlareColours[element.colour];
            glColor4f(v * colour[0], v * colour[1], v * colour[2], 1.0f);
            const float t = (kCentrePlace - static_cast<float>(element.position)) / kPlacesPerLength;
            const float half = scale * static_cast<float>(element.size) / 2.0f;
            const float x = centreX + t * dx;
            const float y = centreY + t * dy;
            Quad(x - half, y - half, x + half, y + half);
            ++drawn;
        }
        DrawGlareRays(static_cast<float>(sunX), static_cast<float>(sunY), v, size);
    }
    RestoreState();
    return drawn;
}

void InstallLensFlareDrawer() {
    if (gEnvironment != nullptr) gEnvironment->SetLensFlareDrawer(DrawEnvironmentFlare);
}
