#include "GlTestContext.h"

#include <GL/gl.h>

#include <cstdio>

#include "app/GlContext.h"
#include "gfx/GlCapabilities.h"
#include "os/OsGl.h"

GlTestContext::~GlTestContext() { Release(); }

bool GlTestContext::Make(int width, int height, bool framebufferObjectOnly) {
    Release();
    error_.clear();
    context_ = OsGlCreateHeadlessContext(width, height, error_, framebufferObjectOnly);
    if (context_ == nullptr) {
        std::fprintf(stderr, "No headless OpenGL context (Mesa, EGL surfaceless): %s\n", error_.c_str());
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void GlTestContext::Release() {
    if (context_ == nullptr) return;
    OsGlDeleteContext(context_);
    context_ = nullptr;
    width_ = height_ = 0;
}

std::uint32_t GlTestContext::Pixel(int x, int y) const {
    const std::vector<std::uint8_t> bytes = ReadPixels(x, y, 1, 1);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::vector<std::uint8_t> GlTestContext::ReadPixels(int x, int y, int width, int height) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4, 0);
    if (context_ == nullptr || width <= 0 || height <= 0) return bytes;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
}

void GlTest::SetUp() {
    ResetGlCapabilities();
    ResetGlContextState();
    ASSERT_TRUE(gl_.Make(64, 64)) << "A real GL context is needed by this test and could not be made: "
                                  << gl_.Error();
    LoadWglExtensions();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_TRUE(DetectGlCapabilities()) << "the headless GL context is older than OpenGL 1.2 or lacks "
                                           "glDrawRangeElements: "
                                        << (version != nullptr ? version : "no version string");
}

void GlTest::TearDown() {
    gl_.Release();
    ResetGlCapabilities();
    ResetGlContextState();
}

void SetUpPixelProjection(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.375f, 0.375f, 0.0f);
}
