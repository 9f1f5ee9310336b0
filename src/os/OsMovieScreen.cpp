#include "os/OsMovieScreen.h"

#include "os/OsGl.h"
#include "os/OsGlInternal.h"

namespace {

int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

}  // namespace

OsMovieScreen::~OsMovieScreen() {
    if (texture_ != 0 && OsGlCurrentContext() == context_) {
        const GLuint name = texture_;
        glDeleteTextures(1, &name);
    }
}

bool OsMovieScreen::Show(OsWindow* window, const std::uint8_t* rgb, int width, int height, const OsScreenRect& rect,
                         int screenWidth, int screenHeight) {
    OsGlContext* context = OsGlCurrentContext();
    if (context == nullptr || rgb == nullptr || width <= 0 || height <= 0) return false;
    // A texture of another context is gone with it (a new context may even
    // sit at the old one's address).
    if (context != context_ || (texture_ != 0 && glIsTexture(texture_) == GL_FALSE)) {
        texture_ = 0;
        context_ = context;
    }

    GLint boundTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);

    // Every picture goes into the lower left of one texture whose sides are
    // powers of two, which OpenGL 1.2 needs.
    if (texture_ == 0 || textureWidth_ < width || textureHeight_ < height) {
        GLuint name = texture_;
        if (name == 0) glGenTextures(1, &name);
        texture_ = name;
        textureWidth_ = PowerOfTwoAtLeast(width);
        textureHeight_ = PowerOfTwoAtLeast(height);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, textureWidth_, textureHeight_, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // Row 0 (the picture's top) lands at texture row 0.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels with y downwards, as the rectangle is given.
    glOrtho(0.0, screenWidth, screenHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();

    const float s = static_cast<float>(width) / static_cast<float>(textureWidth_);
    const float t = static_cast<float>(height) / static_cast<float>(textureHeight_);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(rect.left, rect.top);
    glTexCoord2f(0.0f, t);
    glVertex2i(rect.left, rect.bottom);
    glTexCoord2f(s, t);
    glVertex2i(rect.right, rect.bottom);
    glTexCoord2f(s, 0.0f);
    glVertex2i(rect.right, rect.top);
    glEnd();

    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));

    if (window != nullptr) OsGlSwapWindow(window);
    return true;
}
