/*
 * Wraps the GL calls that drawing code shares: alpha and fog modes, texture creation, projection,
 * culling and texture units. Most helpers change the current context directly and rely on the
 * capability globals having been detected first. The shadow globals alter what the alpha helpers
 * do, and the cull mode is cached to spare GL calls. Texture creation either uploads a ready
 * mipmap chain or shrinks and uploads a single image.
 */
#include "gfx/GlHelpers.h"

#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/GlCapabilities.h"
#include "platform/Environment.h"

bool gFogEnabled = false;
float gFogDensity = 0.0f;
// True means that GL's culling may differ from the cached mode. The next SetCullMode or
// CurrentCullMode then reads the real state first and clears this.
bool gCullModeStale = false;
std::int32_t gPolygonOffset = 0;
std::int32_t gShadowPassMode = 0;
bool gShadowAdditiveDraw = false;

namespace {

// 0 is culling off, 1 culls back faces, 2 culls front faces. The start value matches a new GL
// context, where culling is disabled.
int gCachedCullMode = 0;

// Next mipmap side, never below 1: 5 gives 2, and 1 stays 1.
std::int32_t HalvedSide(std::int32_t side) { return side > 1 ? side / 2 : 1; }

}  // namespace

// Changes variables only and makes no GL call. The cached cull mode of 0 is therefore right only
// if culling is really off in the context, as it is after SetDefaultGlState.
void ResetGlHelperState() {
    gFogEnabled = false;
    gFogDensity = 0.0f;
    gCullModeStale = false;
    gCachedCullMode = 0;
    gPolygonOffset = 0;
    gShadowPassMode = 0;
    gShadowAdditiveDraw = false;
}

void SetPolygonOffset(std::int32_t amount) {
    gPolygonOffset = amount;
    if (amount != 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The amount serves both as the slope factor and as the constant units. Negative amounts
        // pull surfaces towards the viewer, positive ones push them away.
        glPolygonOffset(static_cast<GLfloat>(amount), static_cast<GLfloat>(amount));
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// ---- alpha modes ----

void BeginAlphaMode(int alphaMode) {
    // Mode 1 is alpha test only, mode 2 adds blending, and other values do nothing.
    if (alphaMode != 1 && alphaMode != 2) return;
    glEnable(GL_ALPHA_TEST);
    // In shadow pass mode 1 blending is left as the pass set it up. EndAlphaMode makes the same
    // test, so gShadowPassMode must not change between the two calls, or blending would be left on
    // or switched off wrongly.
    if (alphaMode == 2 && gShadowPassMode != 1) glEnable(GL_BLEND);
}

void EndAlphaMode(int alphaMode) {
    // During an additive shadow draw the alpha test and blending stay as they are, so they carry
    // over to the next piece drawn.
    if (gShadowAdditiveDraw) return;
    if (alphaMode != 1 && alphaMode != 2) return;
    glDisable(GL_ALPHA_TEST);
    if (alphaMode == 2 && gShadowPassMode != 1) glDisable(GL_BLEND);
}

void SetConstantAlpha(bool on, float alpha) {
    // Written as a negated comparison so that a NaN alpha is turned away too. The switching-off
    // call also needs an alpha below 1, normally the same one, or it returns here and blending
    // stays on.
    if (gGlBlendColor == nullptr || !(alpha < 1.0f)) return;
    if (on) {
        // The constant colour carries the alpha in every channel, so it weighs the whole surface
        // and the source's own alpha plays no part. With 0.25 the result is a quarter new colour
        // and three quarters of what was there.
        gGlBlendColor(alpha, alpha, alpha, alpha);
        glEnable(GL_BLEND);
        glBlendFunc(GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR);
    } else {
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// ---- fog ----

void EnableFog(const float colour[3], float density, bool squared) {
    glEnable(GL_FOG);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    // Fog follows each fragment's depth, so no fog coordinates have to be supplied per vertex.
    glFogi(GL_FOG_COORDINATE_SOURCE, GL_FRAGMENT_DEPTH);
    const GLfloat fogColour[4] = {colour[0], colour[1], colour[2], 1.0f};
    glFogfv(GL_FOG_COLOR, fogColour);
    gFogEnabled = true;
    // Squared fog is thinner close up and closes in faster beyond. At density 0.1 and distance 20,
    // the plain form leaves exp(-2), about 0.14 of the surface colour, the squared form exp(-4),
    // about 0.02.
    glFogi(GL_FOG_MODE, squared ? GL_EXP2 : GL_EXP);
    glFogf(GL_FOG_DENSITY, density);
    gFogDensity = density;
}

// gFogDensity keeps its last value, so it means something only while gFogEnabled is true.
void DisableFog() {
    glDisable(GL_FOG);
    gFogEnabled = false;
}

bool SetSwapInterval(bool verticalSync) {
    // The flag comes from LoadWglExtensions; until that has run, this answers false and the
    // interval is unchanged.
    if (!gHasSwapControl) return false;
    return GlSwapIntervalExt(verticalSync ? 1 : 0);
}

// ---- textures ----

void HalveImage(std::int32_t& width, std::int32_t& height, const std::uint32_t* source, std::uint32_t* target) {
    const std::int32_t w = width;
    const std::int32_t h = height;
    auto channel = [](std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; };
    // Each target pixel averages a 2 x 2 block. An odd last row or column is dropped, so 5 x 3
    // becomes 2 x 1.
    if (w >= 2 && h >= 2) {
        const std::int32_t ow = w / 2;
        const std::int32_t oh = h / 2;
        for (std::int32_t y = 0; y < oh; ++y) {
            const std::uint32_t* row0 = source + static_cast<std::size_t>(2 * y) * w;
            const std::uint32_t* row1 = row0 + w;
            std::uint32_t* out = target + static_cast<std::size_t>(y) * ow;
            for (std::int32_t x = 0; x < ow; ++x) {
                const std::uint32_t a = row0[2 * x], b = row0[2 * x + 1], c = row1[2 * x], d = row1[2 * x + 1];
                std::uint32_t pixel = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const std::uint32_t sum = channel(a, shift) + channel(b, shift) + channel(c, shift) + channel(d, shift);
                    // Adding 3 rounds the average up: 1, 0, 0, 0 gives 1. Four times 255 gives
                    // 1023 / 4 = 255, so a channel cannot spill into its neighbour.
                    pixel |= ((sum + 3) / 4) << shift;
                }
                out[x] = pixel;
            }
        }
        width = ow;
        height = oh;
        return;
    }
    if (w < 2 && h < 2) {
        // A single pixel is copied and the size stays 1 x 1, so the target is filled in this case
        // as well.
        if (w == 1 && h == 1) target[0] = source[0];
        return;
    }
    // One side is a single pixel: average pairs along the other.
    const std::int32_t n = std::max(w, h) / 2;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint32_t a = source[2 * i], b = source[2 * i + 1];
        std::uint32_t pixel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            pixel |= ((channel(a, shift) + channel(b, shift) + 1) / 2) << shift;
        }
        target[i] = pixel;
    }
    if (w < 2) {
        height = n;
    } else {
        width = n;
    }
}

// Works in place: the caller's pixels are overwritten and width and height shrink along. It stops
// at 1 x 1 however many times are asked for: 8 x 2 goes to 4 x 1, 2 x 1, 1 x 1.
void HalveTexture(int times, std::int32_t& width, std::int32_t& height, std::uint32_t* pixels) {
    if (pixels == nullptr) return;
    if (width <= 1 && height <= 1) return;
    // Sized for the first halving, which is the largest, so one buffer serves all rounds.
    std::vector<std::uint32_t> scratch(static_cast<std::size_t>(HalvedSide(width)) * HalvedSide(height));
    for (int i = 0; i < times && (width > 1 || height > 1); ++i) {
        HalveImage(width, height, pixels, scratch.data());
        // HalveImage has already updated width and height, so this copies exactly the smaller
        // image.
        std::memcpy(pixels, scratch.data(), static_cast<std::size_t>(width) * height * sizeof(std::uint32_t));
    }
}

namespace {

// Acts on the bound texture, so it must follow glBindTexture. A negative value asks for the
// maximum, a value above 1 is capped at it, and 0 to 1 keeps GL's default.
void SetAnisotropy(float anisotropy) {
    if (!gHasAnisotropy) return;
    float value = 0.0f;
    if (anisotropy < 0.0f) {
        value = gMaxAnisotropy;
    } else if (anisotropy > 1.0f) {
        value = std::min(anisotropy, gMaxAnisotropy);
    } else {
        return;
    }
    // GL rejects values below 1, which could arise if gMaxAnisotropy were still 0.
    if (value >= 1.0f) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, value);
}

// ATI drivers upload a texture only when it is first used; using it once here
// moves that cost to load time. The next frame sets its own state.
void ForceUpload(GLuint texture) {
    glViewport(0, 0, 1, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_POINTS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glEnd();
}

}  // namespace

// On return the new texture is still bound, and width and height hold the size of its level 0,
// which may be smaller than what was passed in. A non-empty chain takes precedence, and pixels is
// then not read.
void CreateTexture(GLuint& texture, int levelsToSkip, GLenum wrapS, GLenum wrapT, float anisotropy,
                   GLenum internalFormat, std::int32_t& width, std::int32_t& height, GLenum pixelFormat,
                   GLenum pixelType, std::uint32_t* pixels, const std::vector<MipLevel>* chain,
                   bool automaticMipmaps) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SetAnisotropy(anisotropy);
    width = std::max(width, 1);
    height = std::max(height, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    if (chain != nullptr && !chain->empty()) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // At least the last level is kept, however many are to be skipped.
        const int skip = std::clamp(levelsToSkip, 0, static_cast<int>(chain->size()) - 1);
        // The size is halved for skipped levels too, so it always fits entry i. A 256 x 64 chain
        // with 2 skipped uploads its third entry as level 0 at 64 x 16.
        std::int32_t w = width;
        std::int32_t h = height;
        GLint level = 0;
        bool first = true;
        for (std::size_t i = 0; i < chain->size(); ++i) {
            if (static_cast<int>(i) >= skip) {
                const MipLevel& buffer = (*chain)[i];
                const std::size_t needed = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
                // Stops at the first level that is missing or too short, since GL would read past
                // the end of its buffer. Levels already uploaded are kept.
                if (buffer.pixels == nullptr || buffer.pixelCount < needed) break;
                glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(internalFormat), w, h, 0, pixelFormat,
                             pixelType, buffer.pixels);
                if (first) {
                    width = w;
                    height = h;
                    first = false;
                }
                ++level;
            }
            w = HalvedSide(w);
            h = HalvedSide(h);
        }
        if (first) {
            // Not even one level could be taken: one black texel, so that the
            // texture name is usable.
            static const std::uint32_t kBlack = 0xFF000000u;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), 1, 1, 0, GL_RGBA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, &kBlack);
            width = 1;
            height = 1;
        } else {
            // GL expects mipmaps down to 1 x 1 unless told otherwise; naming the last uploaded
            // level keeps a shortened chain complete and usable.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level - 1);
        }
    } else {
        // HalveTexture averages four 8-bit channels per 32-bit pixel, so skipping levels here
        // suits only such formats. With null pixels the size is left alone.
        if (levelsToSkip > 0) HalveTexture(levelsToSkip, width, height, pixels);
        if (automaticMipmaps && gHasGenerateMipmap) {
            // Set before the upload, because it is the upload of level 0 that triggers the
            // generation.
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        } else {
            // GL's default minifying filter needs mipmaps, and a texture with only one level would
            // count as incomplete under it.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, pixelFormat,
                     pixelType, pixels);
    }

    // ForceUpload leaves the viewport, matrices and depth settings changed, so it is skipped while
    // the environment is drawing.
    if (gGlVendor == 2 && !(gEnvironment != nullptr && gEnvironment->Drawing())) ForceUpload(texture);
}

// ---- projection ----

namespace {

void ReadProjectionState(bool originAtZero, GLdouble modelview[16], GLdouble projection[16], GLint viewport[4]) {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Dropping the viewport's offset makes window coordinates count from the viewport's own corner
    // instead of the window's.
    if (originAtZero) {
        viewport[0] = 0;
        viewport[1] = 0;
    }
}

}  // namespace

bool ProjectToScreen(bool originAtZero, double x, double y, double z, std::int32_t& windowX,
                     std::int32_t& windowY, float& depth) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    ReadProjectionState(originAtZero, modelview, projection, viewport);
    GLdouble wx = 0.0, wy = 0.0, wz = 0.0;
    if (gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return false;
    // Adding 0.5 before the cast rounds to the nearest pixel: 10.4 gives 10, 10.6 gives 11. The
    // outputs are written only on success.
    windowX = static_cast<std::int32_t>(wx + 0.5);
    windowY = static_cast<std::int32_t>(wy + 0.5);
    depth = static_cast<float>(wz);
    return true;
}

bool UnprojectFromScreen(bool originAtZero, double windowX, double windowY, double depth, float& x, float& y,
                         float& z) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    ReadProjectionState(originAtZero, modelview, projection, viewport);
    GLdouble ox = 0.0, oy = 0.0, oz = 0.0;
    // Fails when the combined matrix cannot be inverted; x, y and z then keep their old values.
    if (gluUnProject(windowX, windowY, depth, modelview, projection, viewport, &ox, &oy, &oz) != GL_TRUE) {
        return false;
    }
    x = static_cast<float>(ox);
    y = static_cast<float>(oy);
    z = static_cast<float>(oz);
    return true;
}

// ---- face culling ----

int ReadCullMode() {
    int mode = 0;
    if (glIsEnabled(GL_CULL_FACE)) {
        GLint face = GL_BACK;
        glGetIntegerv(GL_CULL_FACE_MODE, &face);
        mode = face == GL_FRONT ? 2 : 1;
    }
    // The cache is refreshed only when marked stale; otherwise this is a plain query of GL.
    if (gCullModeStale) {
        gCachedCullMode = mode;
        gCullModeStale = false;
    }
    return mode;
}

int CurrentCullMode() {
    if (gCullModeStale) ReadCullMode();
    return gCachedCullMode;
}

void SetCullMode(int mode) {
    // Must come before the comparison, or a request equal to an outdated cached mode would be
    // skipped although GL differs.
    if (gCullModeStale) ReadCullMode();
    if (mode == gCachedCullMode) return;
    if (mode == 1 || mode == 2) {
        // Culling is off under every cached mode but 1 and 2 (a mode other
        // than those switched it off too).
        if (gCachedCullMode != 1 && gCachedCullMode != 2) glEnable(GL_CULL_FACE);
        glCullFace(mode == 1 ? GL_BACK : GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // Stored even when it is not 0, 1 or 2. Such a mode has switched culling off, and the test
    // above counts it as off.
    gCachedCullMode = mode;
}

// ---- texture units ----

void EnableTextureUnit(int unit) {
    // Without the selector entry point even unit 0 is ignored, although gTextureUnits is then 1.
    if (unit < 0 || unit >= gTextureUnits || gGlActiveTextureARB == nullptr) return;
    // The unit stays selected afterwards, so later texture binds and settings go to it until
    // another is chosen.
    gGlActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glEnable(GL_TEXTURE_2D);
}

void DisableTextureUnit(int unit) {
    if (unit < 0 || unit >= gTextureUnits || gGlActiveTextureARB == nullptr) return;
    // Disabling also leaves this unit selected; a caller going back to unit 0 has to select it
    // again.
    gGlActiveTextureARB(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glDisable(GL_TEXTURE_2D);
}
