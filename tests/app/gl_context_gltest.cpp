// Capabilities and default state on a real (headless Mesa) GL context, and
// drawing that reads back.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/GlContext.h"
#include "gfx/GlCapabilities.h"
#include "os/OsGl.h"
#include "support/GlTestContext.h"

namespace {

using GlContextTest = GlTest;

// Whether the GL extension string names the extension as a whole word, read
// here on its own (not through the detection's search).
bool ContextNamesExtension(const std::string& name) {
    const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const std::string extensions = text != nullptr ? std::string(" ") + text + " " : std::string();
    return extensions.find(" " + name + " ") != std::string::npos;
}

TEST_F(GlContextTest, CapabilitiesAreDetected) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    int major = 0, minor = 0;
    ASSERT_EQ(std::sscanf(version, "%d.%d", &major, &minor), 2) << version;
    EXPECT_EQ(GlVersionNumber() / 100, major * 100 + minor) << version;
    EXPECT_GE(GlVersionNumber(), 10200) << version;
    EXPECT_TRUE(gHasGl13);
    EXPECT_TRUE(gHasGenerateMipmap);
    EXPECT_TRUE(gHasCrossbar);

    GLint glMaxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &glMaxSize);
    EXPECT_GE(gMaxTextureSize, 1024);
    EXPECT_LE(gMaxTextureSize, glMaxSize);
    EXPECT_EQ(gMaxTextureSize & (gMaxTextureSize - 1), 0) << gMaxTextureSize;

    GLint maxUnits = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &maxUnits);
    EXPECT_GE(gTextureUnits, 2);
    EXPECT_EQ(gTextureUnits, maxUnits);  // 1.3 or later with crossbar: every unit
    EXPECT_EQ(gHasShadowAmbient, ContextNamesExtension("GL_ARB_shadow_ambient") && gTextureUnits >= 3);

    EXPECT_GE(gMaxLights, 8);
    EXPECT_GE(gMaxElementsTriangleIndices, 1023);
    EXPECT_EQ(gMaxElementsTriangleIndices % 3, 0);
    EXPECT_NE(gGlDrawRangeElements, nullptr);
    EXPECT_NE(gGlActiveTextureARB, nullptr);
    EXPECT_NE(gGlClientActiveTextureARB, nullptr);
    EXPECT_EQ(gHasFramebufferObject, ContextNamesExtension("GL_EXT_framebuffer_object"));
    if (gHasFramebufferObject) {
        EXPECT_NE(gGlCheckFramebufferStatusEXT, nullptr);
    }
    EXPECT_EQ(gHasAnisotropy, ContextNamesExtension("GL_EXT_texture_filter_anisotropic"));
    EXPECT_EQ(gHasAnisotropy, gMaxAnisotropy > 0.0f);
    // The test context is Mesa's, neither NVIDIA's nor ATI's.
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    ASSERT_NE(vendor, nullptr);
    EXPECT_NE(std::strstr(vendor, "Mesa"), nullptr) << vendor;
    EXPECT_EQ(gGlVendor, 0) << vendor;

    // The headless context has no window: no pixel formats, multisample
    // formats, swap control, pbuffers or render-to-texture to offer.
    EXPECT_EQ(OsGlWindowSystemExtensions(), "");
    EXPECT_FALSE(gHasArbPixelFormat);
    EXPECT_FALSE(gHasSwapControl);
    EXPECT_FALSE(gHasMultisample);
    EXPECT_FALSE(gHasPbuffer);
    EXPECT_FALSE(gHasRenderTexture);
    EXPECT_FALSE(gHasRenderDepthTexture);
    EXPECT_FALSE(GlSwapIntervalExt(1));
}

TEST_F(GlContextTest, ExtensionSearchOnTheRealString) {
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(extensions, nullptr);
    EXPECT_TRUE(HasGlExtension("GL_ARB_multitexture"));
    EXPECT_FALSE(HasGlExtension("GL_ARB_multi"));
    // The last name of the string is found as well.
    std::string last(extensions);
    while (!last.empty() && last.back() == ' ') last.pop_back();
    last = last.substr(last.rfind(' ') + 1);
    EXPECT_TRUE(HasGlExtension(last.c_str())) << last;
    EXPECT_FALSE(HasGlExtension("GL_NO_such_extension"));
}

TEST_F(GlContextTest, ContextIsCompatibilityProfileWithRgbaAndDepth) {
    OsGlObtainedFormat format;
    ASSERT_TRUE(OsGlReadObtainedFormat(format));
    EXPECT_FALSE(format.coreProfile);
    EXPECT_EQ(format.redBits, 8);
    EXPECT_EQ(format.greenBits, 8);
    EXPECT_EQ(format.blueBits, 8);
    EXPECT_EQ(format.alphaBits, 8);
    EXPECT_GE(format.depthBits, 24);  // the deepest buffer, like a window's, not EGL's first
    EXPECT_EQ(format.stencilBits, 0);
}

TEST_F(GlContextTest, DefaultStateIsSet) {
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_FOG_COORDINATE_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_DITHER));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &value);
    EXPECT_EQ(value, GL_GREATER);
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_LIGHT_MODEL_COLOR_CONTROL, &value);
    EXPECT_EQ(value, GL_SEPARATE_SPECULAR_COLOR);
    glGetIntegerv(GL_LIGHT_MODEL_LOCAL_VIEWER, &value);
    EXPECT_EQ(value, 1);
    glGetIntegerv(GL_GENERATE_MIPMAP_HINT, &value);
    EXPECT_EQ(value, GL_NICEST);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlContextTest, ClearedColourReadsBack) {
    // Detection cleared the colour buffer with the default clear colour.
    EXPECT_EQ(gl_.Pixel(10, 10), Rgba(0, 0, 0, 0));
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(gl_.Pixel(0, 0), Rgba(64, 128, 191));
    EXPECT_EQ(gl_.Pixel(63, 63), Rgba(64, 128, 191));
}

TEST_F(GlContextTest, ImmediateModeDrawsIntoTheBuffer) {
    // Immediate mode exists only in a compatibility context.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 64, 0, 64, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(32, 0);
    glVertex2f(32, 64);
    glVertex2f(0, 64);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(gl_.Pixel(5, 30), Rgba(255, 0, 0));
    EXPECT_EQ(gl_.Pixel(50, 30), Rgba(0, 0, 0));
}

TEST(GlCapabilitiesReset, LoadValuesAfterReset) {
    GlTestContext gl;
    ASSERT_TRUE(gl.Make(16, 16)) << gl.Error();
    LoadWglExtensions();
    ASSERT_TRUE(DetectGlCapabilities());
    ResetGlCapabilities();
    EXPECT_EQ(gMaxTextureSize, 0);
    EXPECT_EQ(gTextureUnits, 0);
    EXPECT_FALSE(gHasGl13);
    EXPECT_EQ(gGlDrawRangeElements, nullptr);
    EXPECT_EQ(gMaxAnisotropy, 0.0f);
    // The extension caches are read again from the context that is current.
    EXPECT_TRUE(HasGlExtension("GL_ARB_multitexture"));
}

TEST(GlHeadlessContext, SizeOutOfRangeIsRefused) {
    std::string error;
    EXPECT_EQ(MakeHeadlessTestContext(0, 16, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(MakeHeadlessTestContext(16, 1 << 20, error), nullptr);
    EXPECT_EQ(OsGlCurrentContext(), nullptr);
}

TEST(GlHeadlessContext, ContextsCanBeMadeAgainAfterRelease) {
    for (int round = 0; round < 3; ++round) {
        GlTestContext gl;
        ASSERT_TRUE(gl.Make(8, 8)) << gl.Error();
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(gl.Pixel(7, 7), Rgba(0, 255, 0)) << "round " << round;
    }
    EXPECT_EQ(OsGlCurrentContext(), nullptr);
}

TEST(GlHeadlessContext, TwoContextsLiveSideBySide) {
    std::string error;
    OsGlContext* first = MakeHeadlessTestContext(8, 8, error);
    ASSERT_NE(first, nullptr) << error;
    OsGlContext* second = MakeHeadlessTestContext(8, 8, error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_EQ(OsGlCurrentContext(), second);
    OsGlDeleteContext(first);  // the other context keeps working
    EXPECT_EQ(OsGlCurrentContext(), second);
    ASSERT_TRUE(OsGlMakeCurrent(nullptr, second));
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {0, 0, 0, 0};
    glReadPixels(4, 4, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
    OsGlDeleteContext(second);
    EXPECT_EQ(OsGlCurrentContext(), nullptr);
}

TEST(GlHeadlessContext, FramebufferObjectFormDrawsLikeThePbuffer) {
    GlTestContext gl;
    ASSERT_TRUE(gl.Make(32, 16, true)) << gl.Error();
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_NE(framebuffer, 0);
    OsGlObtainedFormat format;
    ASSERT_TRUE(OsGlReadObtainedFormat(format));
    EXPECT_EQ(format.alphaBits, 8);
    EXPECT_GE(format.depthBits, 16);
    EXPECT_FALSE(format.coreProfile);
    LoadWglExtensions();
    ASSERT_TRUE(DetectGlCapabilities());
    EXPECT_EQ(gl.Pixel(31, 15), Rgba(0, 0, 0, 0));
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(gl.Pixel(31, 15), Rgba(255, 255, 0));
    EXPECT_EQ(gl.Pixel(0, 0), Rgba(255, 255, 0));
    ResetGlCapabilities();
}

}  // namespace
