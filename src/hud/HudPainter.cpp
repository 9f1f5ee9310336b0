/*
 * Draws the HUD's texts, rectangles, pictures and flash with OpenGL, in window pixels, for which
 * the 2D projection must already be set. GL state outlives a call, so the steps that change
 * colour, line width or blending put back usual values for the next. The boxed text is built on
 * the painter's interface alone and so works with any painter.
 */
#include "hud/HudPainter.h"

#include <GL/gl.h>

#include "app/ui/InterfaceFonts.h"
#include "gfx/BitmapFont.h"
#include "gfx/Draw2D.h"
#include "gfx/TexturedQuad.h"

namespace {

constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
constexpr float kBlack[3] = {0.0f, 0.0f, 0.0f};

}  // namespace

void GlHudPainter::Text(int font, int x, int y, const std::string& text, int alignment, const float* colour,
                        float alpha) {
    BitmapFont* f = InterfaceFont(font);
    if (f != nullptr) f->DrawText(x, y, text, alignment, colour != nullptr ? colour : kWhite, alpha);
}

int GlHudPainter::TextWidth(int font, const std::string& text) {
    BitmapFont* f = InterfaceFont(font);
    // A missing font measures 0 and draws nothing.
    return f != nullptr ? f->TextWidth(text) : 0;
}

int GlHudPainter::CellHeight(int font) {
    BitmapFont* f = InterfaceFont(font);
    return f != nullptr ? f->CellHeight() : 0;
}

void GlHudPainter::FillRect(int x, int y, int width, int height, const float* colour, float alpha) {
    // The colour is handed on as it is, without the white that the text and the frame use for
    // null.
    FillRect2D(x, y, width, height, colour, alpha);
}

void GlHudPainter::FrameRect(int x, int y, int width, int height, const float* colour, float lineWidth) {
    glLineWidth(lineWidth);
    glColor3fv(colour != nullptr ? colour : kWhite);
    FrameRect2D(x, y, width, height);
    glColor3fv(kWhite);
    glLineWidth(1.0f);
}

void GlHudPainter::Picture(const TexturedQuad& quad, float x, float y, int width, int height, float rotation) {
    // Size and rotation are set on a copy, so the caller's picture keeps its own.
    TexturedQuad sized = quad;
    sized.width = width;
    sized.height = height;
    sized.rotation = rotation;
    sized.Draw(x, y, 1.0f);
    glColor3fv(kWhite);
}

void GlHudPainter::Flash(int width, int height, float alpha) {
    // Only whether blending was on is remembered; the blend function is set to the usual one
    // afterwards, and texturing stays off.
    const GLboolean blending = glIsEnabled(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Adds white in proportion to alpha: with 0.36 a channel of 0.5 becomes 0.86, and bright ones
    // stop at 1.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(width, 0);
    glVertex2i(width, height);
    glVertex2i(0, height);
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!blending) glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void DrawBoxedText(HudPainter& painter, int x, int y, int font, const std::string& text, float boxAlpha,
                   const float* colour) {
    // Without this an empty text would leave a box 4 pixels wide.
    if (text.empty()) return;
    const int w = painter.TextWidth(font, text);
    // Two pixels wider than the text on either side: a text 50 wide at x 100 gets a box from 73 to
    // 127.
    painter.FillRect(x - w / 2 - 2, y - 2, w + 4, painter.CellHeight(font) + 2, kBlack, boxAlpha);
    painter.Text(font, x, y, text, 0, colour != nullptr ? colour : kWhite, 1.0f);
}
