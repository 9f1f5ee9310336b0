#include "gfx/Draw2D.h"

#include <GL/gl.h>

#include "gfx/GlHelpers.h"

namespace {

void SetColour(const float* colour) {
    if (colour != nullptr) glColor3f(colour[0], colour[1], colour[2]);
}

}  // namespace

void FillRect2D(int x, int y, int width, int height, const float* colour, float alpha) {
    SetConstantAlpha(true, alpha);
    SetColour(colour);
    glRecti(x, y, x + width, y + height);
    glColor3f(1.0f, 1.0f, 1.0f);
    SetConstantAlpha(false, alpha);
}

void DrawQuad2D(const int xs[4], const int ys[4], const float* colour, float alpha) {
    SetConstantAlpha(true, alpha);
    SetColour(colour);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) glVertex2i(xs[i], ys[i]);
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    SetConstantAlpha(false, alpha);
}

void FrameRect2D(int x, int y, int width, int height) {
    glBegin(GL_LINE_LOOP);
    glVertex2i(x, y);
    glVertex2i(x + width - 1, y);
    glVertex2i(x + width - 1, y + height - 1);
    glVertex2i(x, y + height - 1);
    glEnd();
}

void DrawLine2D(float x0, float y0, float x1, float y1) {
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

void DrawPoint3D(float x, float y, float z, float size, bool smooth) {
    if (smooth) {
        glEnable(GL_POINT_SMOOTH);
        glEnable(GL_BLEND);
    }
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
    if (smooth) {
        glDisable(GL_POINT_SMOOTH);
        glDisable(GL_BLEND);
    }
}

float ViewportAspect(std::int32_t* viewport) {
    GLint values[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, values);
    if (viewport != nullptr) {
        for (int i = 0; i < 4; ++i) viewport[i] = values[i];
    }
    if (values[3] == 0) return 0.0f;
    return static_cast<float>(values[2]) / static_cast<float>(values[3]);
}
