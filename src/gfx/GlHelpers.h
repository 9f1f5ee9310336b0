#pragma once
// Small OpenGL services shared by all drawing code: the alpha-mode rule for
// alpha testing and blending, constant-alpha fading, fog, the swap interval,
// texture creation (anisotropy, ready mip chains or box-filter reduction),
// projection to and from the window, the cached face-culling mode, texture
// units and two untextured debug markers.
//
// Everything runs on the program thread with the program's GL context current
// and reads the capability globals of "gfx/GlCapabilities.h".
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct AffineMatrix;

// ---- module state (reset with ResetGlHelperState) ----

// Fog as last set by EnableFog / DisableFog; the terrain reads both.
extern bool gFogEnabled;
extern float gFogDensity;
// Set by code that changes GL face culling behind the cache's back (the
// shadow renderer); the next query reads the mode from GL.
extern bool gCullModeStale;
// The polygon-offset amount in force, 0 for none. Code that draws a layer
// over another sets it to n with GL_POLYGON_OFFSET_FILL on and
// glPolygonOffset(n, n); 0 goes with GL_POLYGON_OFFSET_FILL off.
extern std::int32_t gPolygonOffset;

// What the shadow renderer is doing, as the helpers see it. The renderer keeps
// both current: its pass mode (0 no shadow work, 1 depth pass, 2 shadowed
// pass), and whether it has set additive blending for a shadowed draw that
// it will undo itself (the alpha test and blending are then left on).
extern std::int32_t gShadowPassMode;
extern bool gShadowAdditiveDraw;

// Back to the load values: fog off with density 0, cull cache 0 and not
// stale, polygon offset 0, no shadow pass. For tests and start-up.
void ResetGlHelperState();

// Polygon offset: sets gPolygonOffset and the GL state that goes with it.
void SetPolygonOffset(std::int32_t amount);

// ---- alpha modes (0 opaque, 1 alpha-tested, 2 blended) ----

// Modes 1 and 2 enable the alpha test (with the function set at start-up);
// mode 2 also enables blending, except in the shadow depth pass.
void BeginAlphaMode(int alphaMode);
// Undoes BeginAlphaMode, unless the shadow renderer holds the alpha test and
// blending for its additive draw.
void EndAlphaMode(int alphaMode);

// Fades what follows by alpha through the blend colour. Nothing without
// glBlendColor or for alpha 1 or more. On: glBlendColor(alpha x 4), blending
// on, GL_CONSTANT_COLOR / GL_ONE_MINUS_CONSTANT_COLOR. Off: blending off,
// GL_SRC_ALPHA / GL_ONE_MINUS_SRC_ALPHA.
void SetConstantAlpha(bool on, float alpha);

// ---- fog ----

// colour is red, green, blue; squared chooses GL_EXP2 over GL_EXP.
void EnableFog(const float colour[3], float density, bool squared);
void DisableFog();

// ---- swap interval ----

// With the swap-control extension: sets the interval (1 with vertical sync,
// else 0) and answers whether that was accepted; without it false.
bool SetSwapInterval(bool verticalSync);

// ---- textures ----

// One buffer of a ready mip chain: pixels and how many 32-bit pixels the
// buffer holds. Level n of a w x h texture has max(w >> n, 1) x max(h >> n, 1)
// pixels.
struct MipLevel {
    const std::uint32_t* pixels = nullptr;
    std::size_t pixelCount = 0;
};

// Creates, binds and fills a GL_TEXTURE_2D.
// - wrapS, wrapT: GL wrap modes; magnification GL_LINEAR.
// - anisotropy (with the anisotropy extension only): negative sets the GL's
//   maximum, above 1 min(value, maximum), 0 to 1 leaves it unset.
// - With a chain (largest first): trilinear minification; levelsToSkip is
//   held to the chain length - 1; the first levelsToSkip buffers are passed
//   over and the rest uploaded as levels 0, 1, .... A buffer holding fewer
//   pixels than its level needs ends the chain there (the levels before it
//   stay, GL_TEXTURE_MAX_LEVEL marks the last); the chain's pixels are not
//   changed.
// - Without a chain: levelsToSkip > 0 halves the pixels in place that many
//   times (HalveTexture; pixels must hold width x height 32-bit pixels);
//   GL_LINEAR, or automatic mipmaps with trilinear minification when asked
//   and the GL can generate them; one level uploaded.
// width and height come in as the source size and go out as the size of
// level 0 uploaded. On an ATI driver the texture is used once (outside a
// frame being drawn) so that the driver uploads it now.
void CreateTexture(GLuint& texture, int levelsToSkip, GLenum wrapS, GLenum wrapT, float anisotropy,
                   GLenum internalFormat, std::int32_t& width, std::int32_t& height, GLenum pixelFormat,
                   GLenum pixelType, std::uint32_t* pixels, const std::vector<MipLevel>* chain,
                   bool automaticMipmaps);

// Halves a picture of width x height pixels in place `times` times (each
// side stops at 1); width and height are updated.
void HalveTexture(int times, std::int32_t& width, std::int32_t& height, std::uint32_t* pixels);

// One box-filter halving from source (width x height) into target, which
// must hold the halved size. 2 x 2 blocks average as (a + b + c + d + 3) / 4
// per channel (an odd last column or row is dropped); a picture one pixel
// wide or high averages pairs as (a + b + 1) / 2; 1 x 1 is copied. width and
// height are updated.
void HalveImage(std::int32_t& width, std::int32_t& height, const std::uint32_t* source, std::uint32_t* target);

// ---- projection ----

// gluProject with the current modelview, projection and viewport (its origin
// taken as (0, 0) when originAtZero); window x and y are truncated after
// adding 0.5; the depth is 0 to 1. False when GLU cannot project.
bool ProjectToScreen(bool originAtZero, double x, double y, double z, std::int32_t& windowX,
                     std::int32_t& windowY, float& depth);
// gluUnProject with the same inputs.
bool UnprojectFromScreen(bool originAtZero, double windowX, double windowY, double depth, float& x, float& y,
                         float& z);

// ---- face culling (0 off, 1 back faces, 2 front faces) ----

// Changes GL culling only when the mode differs from the cached one (read
// from GL first when the cache is stale); any mode other than 1 or 2 turns
// culling off.
void SetCullMode(int mode);
// The cached mode, read from GL first when stale.
int CurrentCullMode();
// The mode GL has; when the cache is stale it becomes the cached mode.
int ReadCullMode();

// ---- texture units ----

// Units below gTextureUnits, when glActiveTextureARB exists: the unit becomes
// active and GL_TEXTURE_2D is switched on or off there; it stays active.
// Other units are ignored.
void EnableTextureUnit(int unit);
void DisableTextureUnit(int unit);

// ---- debug markers ----

// An 80-face sphere of radius scale in two tones, at placement (or the
// current modelview), in colour (magenta when null), blended for alpha < 1.
void DrawDebugSphere(float scale, const AffineMatrix* placement, const float* colour, float alpha);
// A tetrahedron of side size with its apex raised by heightFactor.
void DrawDebugPyramid(float size, float heightFactor, const AffineMatrix* placement, const float* colour,
                      float alpha);

// The debug sphere's mesh: 42 unit vectors (12 icosahedron corners, the
// first (0, 1, 0), then the 30 edge midpoints pushed to the unit sphere), the
// five midpoints around each corner in fan order, and the 20 triangles that
// join midpoints only.
struct DebugSphereMesh {
    float vertices[42][3];
    std::uint8_t fans[12][5];
    std::uint8_t inner[20][3];
};
const DebugSphereMesh& DebugSphere();
