// The glare rays' drift and drawing.
#include "app/ui/GlareRays.h"

#include <GL/gl.h>

#include <cmath>

#include "platform/Environment.h"
#include "platform/Random.h"

GlareRays gGlareRays{};

namespace {

constexpr float kFullTurn = 6.28318530717958647692f;
constexpr float kDrawMax = 32767.0f;
// The angular velocity wanders within +-kTurnLimit radians per ms, eased
// toward each new draw by kTurnEase; the length velocity within +-kStretchLimit
// per ms, eased by kStretchEase.
constexpr float kTurnLimit = 0.0012217f;
constexpr float kTurnEase = 0.12f;
constexpr float kStretchLimit = 0.012f;
constexpr float kStretchEase = 0.7f;
// Ray length per pixel of the view's larger side, and the rays' colour.
constexpr float kRayScale = 0.078f;
constexpr float kRayRed = 0.075f;
constexpr float kRayGreen = 0.075f;
constexpr float kRayBlue = 0.06f;
constexpr float kOuterAlpha = 0.17f;

}  // namespace

void InitGlareRays() {
    for (int i = 0; i < kGlareRayCount; ++i) {
        gGlareRays.angle[i] = static_cast<float>(i) * kFullTurn / static_cast<float>(kGlareRayCount);
        const int draw = RandomDraw();
        gGlareRays.length[i] = static_cast<float>(draw) * 2.0f / kDrawMax - 1.0f;
        gGlareRays.angularVelocity[i] = 0.0f;
        gGlareRays.lengthVelocity[i] = 0.0f;
    }
}

void DrawGlareRays(float sunX, float sunY, float v, float viewSize) {
    const float h = gEnvironment != nullptr ? static_cast<float>(gEnvironment->FrameStep()) : 0.0f;
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    const float scale = kRayScale * viewSize;
    const float outerAlpha = kOuterAlpha * (v + 1.0f) / 2.0f;
    glBegin(GL_LINES);
    for (int i = 0; i < kGlareRayCount; ++i) {
        float& turn = gGlareRays.angularVelocity[i];
        const int turnDraw = RandomDraw();
        turn += (static_cast<float>(turnDraw) * 2.0f * kTurnLimit / kDrawMax - kTurnLimit - turn) * kTurnEase;
        gGlareRays.angle[i] += h * turn;

        float& stretch = gGlareRays.lengthVelocity[i];
        float& length = gGlareRays.length[i];
        const int stretchDraw = RandomDraw();
        stretch += (static_cast<float>(stretchDraw) * 2.0f * kStretchLimit / kDrawMax - kStretchLimit - stretch) *
                   kStretchEase;
        // Slower toward either end of the length range.
        if (stretch > 0.0f) {
            if (length > 0.0f) stretch *= 1.0f - length;
        } else if (length < 0.0f) {
            stretch *= length + 1.0f;
        }
        length += h * stretch;

        const float reach = (length + 1.0f) * scale;
        glColor4f(kRayRed, kRayGreen, kRayBlue, 1.0f);
        glVertex2f(sunX, sunY);
        glColor4f(kRayRed, kRayGreen, kRayBlue, outerAlpha);
        glVertex2f(sunX + reach * std::cos(gGlareRays.angle[i]), sunY + reach * std::sin(gGlareRays.angle[i]));
    }
    glEnd();
    glEnableClientState(GL_VERTEX_ARRAY);
}
