#pragma once
// What the GL implementation offers, recorded once on the first context by
// LoadWglExtensions and DetectGlCapabilities and read by all drawing code to
// choose between an extension and its fallback. Every flag comes from the
// version or extension strings first; a looked-up entry point alone is never
// taken as proof of support.
//
// The "WGL" extension string is the window-system extension string that the os
// layer makes: it names only what the os layer really provides (pixel format
// choice, multisample formats, swap control); pbuffers and render-to-texture
// are never offered, so drawing code takes its framebuffer-object or copy
// fallbacks.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <functional>
#include <string>

// ---- capability globals (load values: 0 / false) ----
extern std::int32_t gGlVendor;                    // 0 other, 1 NVIDIA, 2 ATI
extern std::int32_t gMaxTextureSize;              // largest accepted power-of-two side, 32 to 65536
extern std::int32_t gTextureUnits;                // usable texture units: 1, 2 or the GL maximum
extern std::int32_t gMaxElementsTriangleIndices;  // GL_MAX_ELEMENTS_INDICES, >= 1024, multiple of 3
extern bool gHasGl13;
extern bool gHasGenerateMipmap;
extern bool gHasShadowCompare;
extern bool gHasTextureRectangle;
extern bool gHasNonPowerOfTwo;
extern bool gHasPbuffer;
extern bool gHasRenderTexture;
extern bool gHasRenderDepthTexture;
extern bool gHasDepthClamp;
extern bool gHasCrossbar;
// Texture combine (GL 1.3 or the combine extensions) and the texture LOD bias
// (GL 1.4 or its extension).
extern bool gHasTextureCombine;
extern bool gHasTextureLodBias;
extern bool gHasFramebufferObject;
extern bool gHasSwapControl;
extern bool gHasShadowAmbient;
extern bool gHasAnisotropy;
extern float gMaxAnisotropy;  // 0 without the anisotropy extension
extern bool gHasMultisample;
extern bool gHasMultisampleFilterHint;
extern std::int32_t gMaxLights;
extern bool gHasArbPixelFormat;

// ---- extension entry points, looked up by name (null when missing) ----
using GlMultiTexCoord2fProc = void(APIENTRY*)(GLenum target, GLfloat s, GLfloat t);
extern PFNGLDRAWRANGEELEMENTSPROC gGlDrawRangeElements;
extern PFNGLACTIVETEXTUREARBPROC gGlActiveTextureARB;
extern PFNGLCLIENTACTIVETEXTUREARBPROC gGlClientActiveTextureARB;
extern GlMultiTexCoord2fProc gGlMultiTexCoord2f;
extern PFNGLBLENDCOLORPROC gGlBlendColor;
extern PFNGLGENFRAMEBUFFERSEXTPROC gGlGenFramebuffersEXT;
extern PFNGLDELETEFRAMEBUFFERSEXTPROC gGlDeleteFramebuffersEXT;
extern PFNGLBINDFRAMEBUFFEREXTPROC gGlBindFramebufferEXT;
extern PFNGLGENRENDERBUFFERSEXTPROC gGlGenRenderbuffersEXT;
extern PFNGLDELETERENDERBUFFERSEXTPROC gGlDeleteRenderbuffersEXT;
extern PFNGLBINDRENDERBUFFEREXTPROC gGlBindRenderbufferEXT;
extern PFNGLRENDERBUFFERSTORAGEEXTPROC gGlRenderbufferStorageEXT;
extern PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC gGlFramebufferRenderbufferEXT;
extern PFNGLFRAMEBUFFERTEXTURE2DEXTPROC gGlFramebufferTexture2DEXT;
extern PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC gGlCheckFramebufferStatusEXT;

// The window system's swap-control entry point: sets the swap interval of the
// current context (0 no vertical sync, 1 wait for one vertical blank). Answers
// false when it was refused or swap control is not offered.
bool GlSwapIntervalExt(int interval);

// ---- detection ----

// Reads the window-system extensions of the os layer: gHasArbPixelFormat,
// gHasPbuffer, gHasRenderTexture, gHasRenderDepthTexture, gHasSwapControl.
void LoadWglExtensions();

// Records every capability global from the current context and sets the
// default GL state. False when the GL is older than 1.2 or has no
// glDrawRangeElements.
bool DetectGlCapabilities();

// The current context's GL_VERSION as major x 10000 + minor x 100 + release
// (0 when there is no version string).
std::int32_t GlVersionNumber();

// True when name followed by one blank occurs anywhere in the GL extension
// string, or else in the window-system extension string (plain substring
// search: a name also matches as the tail of a longer name). Both strings are
// read once, on first use, and kept until FreeGlExtensionCaches.
bool HasGlExtension(const char* name);

// Frees both extension-string caches (at exit); they are read again on the
// next use.
void FreeGlExtensionCaches();

// Back to the load values: every flag false, counts 0, entry points null,
// caches freed. For tests.
void ResetGlCapabilities();

// ---- the rules, on plain values (used above; tested on their own) ----

// GL_VERSION text to a version number: cut at the dots, each piece read like
// atoi; one piece major x 10000, two add minor x 100, three or more add the
// release read from the text after the second dot. "1.2" 10200, "1.5.0"
// 10500, "2.1.2 NVIDIA 1" 20102.
std::int32_t ParseGlVersionNumber(const char* version);

// The search rule of HasGlExtension on one cached string (which ends in a
// blank).
bool ExtensionCacheHas(const std::string& cache, const char* name);

// The largest power-of-two side from 64 to 65536 that accepts(side) takes,
// trying doublings from 64 until one is refused; 32 when 64 is refused.
std::int32_t SearchMaxTextureSize(const std::function<bool(std::int32_t)>& accepts);

// The usable texture units from the GL maximum (0 when not read) and what the
// GL offers besides.
std::int32_t UsableTextureUnits(std::int32_t maxUnits, bool hasActiveTexture, bool hasClientActiveTexture,
                                bool hasTextureEnvCombine, std::int32_t version, bool hasCrossbar);

// GL_VENDOR to the vendor kind: "ATI..." 2, "NVIDIA..." 1, else 0 (case
// matters); null gives 0.
std::int32_t GlVendorKind(const char* vendor);

// GL_MAX_ELEMENTS_INDICES raised to 1024 and rounded down to a multiple of 3.
std::int32_t TriangleIndexLimit(std::int32_t maxElementsIndices);
