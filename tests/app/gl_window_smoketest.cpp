// GL contexts on real windows: the start-up context, both re-creations after
// the intro (with and without antialiasing) and the release, on an X server.
// The test runs itself again under a private Xvfb server (the test
// environment uses SDL's dummy video driver, which has no GL).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdlib>
#include <string>

#include "app/DisplayMode.h"
#include "app/GlContext.h"
#include "app/MainWindow.h"
#include "gfx/GlCapabilities.h"
#include "os/OsFiles.h"
#include "os/OsGl.h"
#include "os/OsProcess.h"
#include "os/OsWindow.h"
#include "support/GlTestContext.h"
#include "support/TempBaseFolder.h"

namespace {

constexpr char kInsideMarker[] = "WARGAME_GL_WINDOW_TEST_INSIDE_XVFB";

// Single quotes for the shell around a path.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Outside the server: runs this test again inside xvfb-run and reports
// whether it passed there. Servers started at the same moment by other tests
// can collide on a display number, so a failed run is tried once more.
bool RunInsideXvfb(const char* filter) {
    const std::string self = OsHostPath(OsProgramPath());
    const std::string command = std::string(kInsideMarker) + "=1 SDL_VIDEODRIVER=x11 timeout 120 xvfb-run -a -e " +
                                "/dev/stderr -s " + Quoted("-screen 0 1280x1024x24") + " " + Quoted(self) +
                                " --gtest_filter=" + filter;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (std::system(command.c_str()) == 0) return true;
    }
    return false;
}

class GlWindowContext : public ::testing::Test {
protected:
    void SetUp() override {
        inside_ = std::getenv(kInsideMarker) != nullptr;
        if (!inside_) return;
        ResetGlCapabilities();
        ResetGlContextState();
        ResetMainWindowState();
        SetDisplaySizeFolder(folder_.ProgramPath());
        setenv("XDG_RUNTIME_DIR", folder_.HostPath().c_str(), 1);
    }
    void TearDown() override {
        if (!inside_) return;
        OsReleaseInstanceLocks();
        SetDisplaySizeFolder(std::string());
        ResetMainWindowState();
        ResetGlContextState();
        ResetGlCapabilities();
    }

    static OsGlObtainedFormat Obtained() {
        OsGlObtainedFormat format;
        EXPECT_TRUE(OsGlReadObtainedFormat(format));
        return format;
    }

    bool inside_ = false;
    TempBaseFolder folder_;
};

TEST_F(GlWindowContext, StartUpContextRecreationAndRelease) {
    if (!inside_) {
        ASSERT_TRUE(RunInsideXvfb("GlWindowContext.StartUpContextRecreationAndRelease"))
            << "the window GL test failed under xvfb-run (is Xvfb installed? see the output above)";
        return;
    }
    OsWindow* window = nullptr;
    ASSERT_TRUE(CreateMainWindow(&window)) << "no window on the X server";
    OsWindow* deviceContext = nullptr;
    OsGlContext* context = nullptr;
    ASSERT_TRUE(CreateGlContext(window, &deviceContext, &context));
    KeepLoadedLibrariesUntilExit();
    EXPECT_EQ(deviceContext, window);
    EXPECT_EQ(gMainDc, window);
    EXPECT_EQ(OsGlCurrentContext(), context);

    // The first context: single-buffered RGBA 8 bits each, compatibility.
    OsGlObtainedFormat first = Obtained();
    EXPECT_FALSE(first.doubleBuffer);
    EXPECT_FALSE(first.coreProfile);
    EXPECT_EQ(first.alphaBits, 8);
    EXPECT_GT(first.depthBits, 0);
    EXPECT_GE(GlVersionNumber(), 10200);
    EXPECT_TRUE(gHasArbPixelFormat);
    const std::string windowSystem = OsGlWindowSystemExtensions();
    EXPECT_EQ(gHasSwapControl, windowSystem.find("WGL_EXT_swap_control ") != std::string::npos);
    EXPECT_EQ(GlSwapIntervalExt(1), gHasSwapControl);
    const bool multisample = gHasMultisample;
    const std::int32_t textureSize = gMaxTextureSize;

    // After the intro, antialiasing wanted: a double-buffered multisampled
    // window replaces the first.
    gEarlyAntialias = true;
    OsWindow* const firstWindow = window;
    ASSERT_TRUE(RecreateWindowAndGlContext(window));
    KeepLoadedLibrariesUntilExit();
    EXPECT_NE(window, firstWindow);
    EXPECT_EQ(gMainDc, window);
    OsGlObtainedFormat antialiased = Obtained();
    EXPECT_TRUE(antialiased.doubleBuffer);
    EXPECT_FALSE(antialiased.coreProfile);
    if (multisample) {
        EXPECT_EQ(antialiased.sampleBuffers, 1);
        EXPECT_GE(antialiased.samples, 2);
    }
    EXPECT_EQ(gMaxTextureSize, textureSize);  // the capabilities stay
    EXPECT_FALSE(glIsEnabled(GL_DITHER));     // the default state is set again

    // Without antialiasing: a single-sample format.
    gEarlyAntialias = false;
    ASSERT_TRUE(RecreateWindowAndGlContext(window));
    OsGlObtainedFormat plain = Obtained();
    EXPECT_TRUE(plain.doubleBuffer);
    EXPECT_EQ(plain.sampleBuffers, 0);

    // A cleared frame reads back and can be shown.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[2], 255);
    SwapMainBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Exit: the handles kept from start-up are stale by now; the current
    // context is what gets deleted.
    ReleaseGlContext(firstWindow, deviceContext, context);
    EXPECT_EQ(OsGlCurrentContext(), nullptr);
    EXPECT_EQ(gMainDc, nullptr);
    OsDestroyWindow(window);
}

}  // namespace
