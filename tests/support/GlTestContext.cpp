#include "GlTestContext.h"

#include <GL/gl.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>

#include "app/GlContext.h"
#include "gfx/GlCapabilities.h"
#include "os/OsGl.h"

namespace {

// The leak check runs at exit and names each frame of a leak by the library
// it lies in. EGL unloads the GL driver (and its compiler) when the last
// context goes, and the frames of their leftovers would then have no library
// to be named by (or the wrong one), so no suppression could match them.
// Every library loaded once a context exists stays loaded until exit.
int KeepLoaded(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void KeepLoadedLibrariesUntilExit() { dl_iterate_phdr(KeepLoaded, nullptr); }

OsGlContext* MakeHeadlessTestContext(int width, int height, std::string& error, bool framebufferObjectOnly) {
    OsGlContext* context = OsGlCreateHeadlessContext(width, height, error, framebufferObjectOnly);
    if (context != nullptr) KeepLoadedLibrariesUntilExit();
    return context;
}

GlTestContext::~GlTestContext() { Release(); }

bool GlTestContext::Make(int width, int height, bool framebufferObjectOnly) {
    Release();
    error_.clear();
    context_ = MakeHeadlessTestContext(width, height, error_, framebufferObjectOnly);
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

void GlTestContext::KeepUntilExit() {
    // Held from a pointer that is never freed, so the contexts stay
    // reachable when the leak check runs after the static destructors.
    static auto* kept = new std::vector<OsGlContext*>;
    if (context_ == nullptr) return;
    kept->push_back(context_);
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
