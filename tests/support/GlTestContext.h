#pragma once
// A real OpenGL context for tests that draw: Mesa through EGL's surfaceless
// platform, no display server needed. Every *_gltest.cpp uses it.
//
// When no context can be made the test fails (it does not skip) and the
// reason is printed, so a machine without a working Mesa shows up in CI.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct OsGlContext;

// Keeps every library loaded now (the GL driver and its compiler, once a
// context exists) loaded until exit. The leak check at exit names each frame
// of a leak by its library: what a driver keeps in its globals can only be
// named, and so suppressed, while the driver is still loaded. Every test that
// makes a GL context calls it once the context exists.
void KeepLoadedLibrariesUntilExit();

// Makes a headless context as OsGlCreateHeadlessContext does and then keeps
// the libraries loaded; tests make their headless contexts here.
OsGlContext* MakeHeadlessTestContext(int width, int height, std::string& error,
                                     bool framebufferObjectOnly = false);

// Owns one headless context, current from Make until destruction.
class GlTestContext {
public:
    GlTestContext() = default;
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    // Makes a width x height context (RGBA8 colour, a depth buffer) and makes
    // it current. False, with Error() telling why, when it cannot be made.
    // With framebufferObjectOnly the context draws into a framebuffer object
    // instead of a pbuffer.
    bool Make(int width = 64, int height = 64, bool framebufferObjectOnly = false);
    void Release();
    // Hands the context over to the process, alive (and current) until
    // exit: this object no longer releases it. Mesa loses part of a
    // context's selection-mode state when a context that drew in GL_SELECT
    // is destroyed, and the leak check would report it; kept alive, that
    // state stays reachable.
    void KeepUntilExit();

    bool Ready() const { return context_ != nullptr; }
    const std::string& Error() const { return error_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The RGBA bytes of the colour buffer at (x, y), y from the bottom, as
    // red | green << 8 | blue << 16 | alpha << 24.
    std::uint32_t Pixel(int x, int y) const;
    // A rectangle of RGBA bytes, rows from the bottom up.
    std::vector<std::uint8_t> ReadPixels(int x, int y, int width, int height) const;

private:
    OsGlContext* context_ = nullptr;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
};

// Fixture for drawing tests: a fresh 64 x 64 context for each test with the
// GL capabilities detected on it (so the capability globals and the default
// GL state are in force), released and reset afterwards.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GlTestContext gl_;
};

// The 2D set-up of a widget over a width x height viewport at the origin:
// an orthographic pixel projection, the model-view matrix offset by 0.375.
void SetUpPixelProjection(int width = 64, int height = 64);

// Packs a colour like GlTestContext::Pixel answers it.
constexpr std::uint32_t Rgba(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a = 255) {
    return r | g << 8 | b << 16 | a << 24;
}
