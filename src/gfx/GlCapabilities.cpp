/*
 * Questions the current GL context and stores the answers in globals that drawing code reads
 * later. DetectGlCapabilities does most of the work: it checks the version, probes the texture
 * size, looks up entry points, sets the flags and finally applies the default state.
 * LoadWglExtensions separately fills the flags that depend on the window system. Both go through
 * HasGlExtension, which reads two lazily filled string caches. The small functions on plain values
 * hold the actual rules and touch no GL state, so they can be called without a context.
 */
#include "gfx/GlCapabilities.h"

#include <cstring>

#include "gfx/GlDefaultState.h"
#include "os/OsGl.h"

// ResetGlCapabilities repeats every one of these start values and those of the entry points below,
// so a global added here needs a line there too.
std::int32_t gGlVendor = 0;
std::int32_t gMaxTextureSize = 0;
std::int32_t gTextureUnits = 0;
std::int32_t gMaxElementsTriangleIndices = 0;
bool gHasGl13 = false;
bool gHasGenerateMipmap = false;
bool gHasShadowCompare = false;
bool gHasTextureRectangle = false;
bool gHasNonPowerOfTwo = false;
bool gHasPbuffer = false;
bool gHasRenderTexture = false;
bool gHasRenderDepthTexture = false;
bool gHasDepthClamp = false;
bool gHasCrossbar = false;
bool gHasTextureCombine = false;
bool gHasTextureLodBias = false;
bool gHasFramebufferObject = false;
bool gHasSwapControl = false;
bool gHasShadowAmbient = false;
bool gHasAnisotropy = false;
float gMaxAnisotropy = 0.0f;
bool gHasMultisample = false;
bool gHasMultisampleFilterHint = false;
std::int32_t gMaxLights = 0;
bool gHasArbPixelFormat = false;

PFNGLDRAWRANGEELEMENTSPROC gGlDrawRangeElements = nullptr;
PFNGLACTIVETEXTUREARBPROC gGlActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC gGlClientActiveTextureARB = nullptr;
GlMultiTexCoord2fProc gGlMultiTexCoord2f = nullptr;
PFNGLBLENDCOLORPROC gGlBlendColor = nullptr;
PFNGLGENFRAMEBUFFERSEXTPROC gGlGenFramebuffersEXT = nullptr;
PFNGLDELETEFRAMEBUFFERSEXTPROC gGlDeleteFramebuffersEXT = nullptr;
PFNGLBINDFRAMEBUFFEREXTPROC gGlBindFramebufferEXT = nullptr;
PFNGLGENRENDERBUFFERSEXTPROC gGlGenRenderbuffersEXT = nullptr;
PFNGLDELETERENDERBUFFERSEXTPROC gGlDeleteRenderbuffersEXT = nullptr;
PFNGLBINDRENDERBUFFEREXTPROC gGlBindRenderbufferEXT = nullptr;
PFNGLRENDERBUFFERSTORAGEEXTPROC gGlRenderbufferStorageEXT = nullptr;
PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC gGlFramebufferRenderbufferEXT = nullptr;
PFNGLFRAMEBUFFERTEXTURE2DEXTPROC gGlFramebufferTexture2DEXT = nullptr;
PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC gGlCheckFramebufferStatusEXT = nullptr;

namespace {

// The two extension strings, each with one blank appended, read on first use.
std::string* gGlExtensionCache = nullptr;
std::string* gWglExtensionCache = nullptr;

// Writes the pointer even when the lookup fails, so a repeated detection cannot keep an address
// from an earlier context.
template <typename Pointer>
bool LookUp(Pointer& pointer, const char* name) {
    pointer = reinterpret_cast<Pointer>(OsGlGetProcAddress(name));
    return pointer != nullptr;
}

// One dot-separated piece of a version number, read like atoi (leading
// blanks, a sign, then digits; the rest ignored), kept within a range that
// cannot overflow the version arithmetic.
std::int32_t ReadVersionPiece(const char* text, const char* end) {
    while (text < end && (*text == ' ' || *text == '\t')) ++text;
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-')) {
        negative = *text == '-';
        ++text;
    }
    std::int32_t value = 0;
    while (text < end && *text >= '0' && *text <= '9') {
        // Digits after the fifth are consumed but dropped: "123456" reads as 12345. With three
        // pieces of 99999 the version sum is 1010089899, which still fits 32 bits.
        if (value < 10000) value = value * 10 + (*text - '0');  // at most 99999
        ++text;
    }
    return negative ? -value : value;
}

}  // namespace

std::int32_t ParseGlVersionNumber(const char* version) {
    if (version == nullptr) return 0;
    // The version number ends at the first blank; what follows is the
    // vendor's text, whose own dots ("Mesa 22.3.6") are not part of it.
    const char* end = version;
    while (*end != '\0' && *end != ' ') ++end;
    // Holds the start of each piece. No piece needs its own end, because ReadVersionPiece stops at
    // the first character that is not a digit, here the next dot. "2.1.2" gives the starts
    // "2.1.2", "1.2" and "2", read as 2, 1 and 2, so 20102. A third dot and what follows it are
    // ignored.
    const char* pieces[3] = {version, nullptr, nullptr};
    int count = 1;
    for (const char* p = version; p < end && count < 3; ++p) {
        if (*p == '.') pieces[count++] = p + 1;
    }
    const std::int32_t major = ReadVersionPiece(pieces[0], end);
    if (count == 1) return major * 10000;
    const std::int32_t minor = ReadVersionPiece(pieces[1], end);
    if (count == 2) return major * 10000 + minor * 100;
    return major * 10000 + minor * 100 + ReadVersionPiece(pieces[2], end);
}

// The blank added to the name stops a match on the front of a longer name: "GL_ARB_shadow " is not
// found in "GL_ARB_shadow_ambient ". An empty name is refused first, since a lone blank would
// match nearly any string.
bool ExtensionCacheHas(const std::string& cache, const char* name) {
    if (name == nullptr || *name == '\0') return false;
    std::string word(name);
    word += ' ';
    return cache.find(word) != std::string::npos;
}

std::int32_t SearchMaxTextureSize(const std::function<bool(std::int32_t)>& accepts) {
    std::int32_t size = 64;
    while (size <= 65536 && accepts(size)) size *= 2;
    // The loop ends on the first size that was refused, or on 131072 when all were accepted, so
    // the answer is one step back. If 4096 is accepted and 8192 refused, 8192 / 2 gives 4096.
    return size / 2;
}

// Never answers 0: drawing code can count on one unit even when the maximum was not read. Several
// units are used only if both selector entry points exist and texture combining is available, from
// version 1.3 or an extension. More than two also need crossbar, so 8 units without it count as 2.
std::int32_t UsableTextureUnits(std::int32_t maxUnits, bool hasActiveTexture, bool hasClientActiveTexture,
                                bool hasTextureEnvCombine, std::int32_t version, bool hasCrossbar) {
    if (maxUnits < 1 || !hasActiveTexture || !hasClientActiveTexture ||
        (maxUnits > 1 && !hasTextureEnvCombine && version < 10300))
        return 1;
    if (maxUnits > 2 && !hasCrossbar) return 2;
    return maxUnits;
}

// Only the start of the text is compared, so whatever follows the name does not matter. Kind 2
// makes CreateTexture draw with each new texture once to force its upload.
std::int32_t GlVendorKind(const char* vendor) {
    if (vendor == nullptr) return 0;
    if (std::strncmp(vendor, "ATI", 3) == 0) return 2;
    if (std::strncmp(vendor, "NVIDIA", 6) == 0) return 1;
    return 0;
}

// Rounding down keeps a full batch made of whole triangles. It comes after the raise, so the
// smallest result is 1023, not 1024: an input of 500 becomes 1024, then 1023. An input of 4096
// gives 4095.
std::int32_t TriangleIndexLimit(std::int32_t maxElementsIndices) {
    const std::int32_t raised = maxElementsIndices < 1024 ? 1024 : maxElementsIndices;
    return raised - raised % 3;
}

// Without a version string this is 0, which DetectGlCapabilities turns away as older than 1.2.
std::int32_t GlVersionNumber() {
    return ParseGlVersionNumber(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

bool HasGlExtension(const char* name) {
    // A missing string is not cached, so a query made too early answers false and the next one
    // tries again. Once filled, the cache is not tied to a context: after a switch to another
    // context it still holds the first one's text until FreeGlExtensionCaches runs.
    if (gGlExtensionCache == nullptr) {
        const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (text != nullptr) gGlExtensionCache = new std::string(std::string(text) + ' ');
    }
    if (gWglExtensionCache == nullptr && OsGlCurrentContext() != nullptr)
        gWglExtensionCache = new std::string(OsGlWindowSystemExtensions() + ' ');
    if (gGlExtensionCache != nullptr && ExtensionCacheHas(*gGlExtensionCache, name)) return true;
    return gWglExtensionCache != nullptr && ExtensionCacheHas(*gWglExtensionCache, name);
}

// HasGlExtension takes a null pointer as "not read yet", so clearing the pointers is what triggers
// the next read. It also makes a second call harmless.
void FreeGlExtensionCaches() {
    delete gGlExtensionCache;
    gGlExtensionCache = nullptr;
    delete gWglExtensionCache;
    gWglExtensionCache = nullptr;
}

// DetectGlCapabilities does not write these five flags, so swap control stays off until this has
// run. It needs a current context, or caches filled earlier, to find anything.
void LoadWglExtensions() {
    // The os layer provides pixel-format choice and swap control itself, so
    // their entry points always exist once it names them. It has no
    // pbuffers and no render-to-texture, whose entry points therefore never
    // exist: those flags stay false whatever a string says.
    gHasArbPixelFormat = HasGlExtension("WGL_ARB_pixel_format");
    gHasPbuffer = false;
    gHasRenderTexture = false;
    gHasRenderDepthTexture = false;
    gHasSwapControl = HasGlExtension("WGL_EXT_swap_control");
}

// Needs a current context. On a version that is too old, nothing is changed; without
// glDrawRangeElements the texture size is already recorded but the flags are not, so after false
// the globals should not be relied on.
bool DetectGlCapabilities() {
    const std::int32_t version = GlVersionNumber();
    if (version < 10200) return false;

    // A proxy texture lets GL judge a size without allocating it or needing pixels. A refused size
    // reads back as width 0.
    gMaxTextureSize = SearchMaxTextureSize([](std::int32_t size) {
        glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        return width != 0;
    });

    if (!LookUp(gGlDrawRangeElements, "glDrawRangeElements")) return false;
    // These four may be missing without failing detection. Null selectors reduce the texture units
    // to 1, and a null gGlBlendColor turns SetConstantAlpha into a no-op.
    LookUp(gGlActiveTextureARB, "glActiveTextureARB");
    LookUp(gGlClientActiveTextureARB, "glClientActiveTextureARB");
    LookUp(gGlMultiTexCoord2f, "glMultiTexCoord2f");
    LookUp(gGlBlendColor, "glBlendColor");

    bool framebufferEntries = true;
    // The &= operator does not short-circuit as && would, so each pointer is looked up and
    // assigned even after an earlier one was missing. One gap is enough to keep
    // gHasFramebufferObject false.
    framebufferEntries &= LookUp(gGlGenFramebuffersEXT, "glGenFramebuffersEXT");
    framebufferEntries &= LookUp(gGlDeleteFramebuffersEXT, "glDeleteFramebuffersEXT");
    framebufferEntries &= LookUp(gGlBindFramebufferEXT, "glBindFramebufferEXT");
    framebufferEntries &= LookUp(gGlGenRenderbuffersEXT, "glGenRenderbuffersEXT");
    framebufferEntries &= LookUp(gGlDeleteRenderbuffersEXT, "glDeleteRenderbuffersEXT");
    framebufferEntries &= LookUp(gGlBindRenderbufferEXT, "glBindRenderbufferEXT");
    framebufferEntries &= LookUp(gGlRenderbufferStorageEXT, "glRenderbufferStorageEXT");
    framebufferEntries &= LookUp(gGlFramebufferRenderbufferEXT, "glFramebufferRenderbufferEXT");
    framebufferEntries &= LookUp(gGlFramebufferTexture2DEXT, "glFramebufferTexture2DEXT");
    framebufferEntries &= LookUp(gGlCheckFramebufferStatusEXT, "glCheckFramebufferStatusEXT");
    gHasFramebufferObject = HasGlExtension("GL_EXT_framebuffer_object") && framebufferEntries;

    // Both names are required: one covers multisample rendering, the other the window pixel
    // formats that carry samples.
    gHasMultisample = HasGlExtension("GL_ARB_multisample") && HasGlExtension("WGL_ARB_multisample");
    gHasMultisampleFilterHint = HasGlExtension("GL_NV_multisample_filter_hint");

    gHasAnisotropy = HasGlExtension("GL_EXT_texture_filter_anisotropic");
    gMaxAnisotropy = 0.0f;
    // Asked only with the extension present, because GL raises an error for an enum it does not
    // know.
    if (gHasAnisotropy) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &gMaxAnisotropy);

    GLint lights = 0;
    glGetIntegerv(GL_MAX_LIGHTS, &lights);
    gMaxLights = lights;

    gHasTextureRectangle = HasGlExtension("GL_NV_texture_rectangle") || HasGlExtension("GL_EXT_texture_rectangle") ||
                           HasGlExtension("GL_ARB_texture_rectangle");
    gHasNonPowerOfTwo = HasGlExtension("GL_ARB_texture_non_power_of_two");

    gHasGl13 = version >= 10300;
    gHasGenerateMipmap = version >= 10400 || HasGlExtension("GL_SGIS_generate_mipmap");

    // The shadow comparison works on depth textures, so one extension is of no use without the
    // other.
    gHasShadowCompare = HasGlExtension("GL_ARB_shadow") && HasGlExtension("GL_ARB_depth_texture");
    gHasDepthClamp = HasGlExtension("GL_NV_depth_clamp");
    // Has to be settled before UsableTextureUnits below, which takes it as an argument.
    gHasCrossbar = version >= 10400 || HasGlExtension("GL_ARB_texture_env_crossbar");
    gHasShadowAmbient = HasGlExtension("GL_ARB_shadow_ambient");

    GLint units = 0;
    // The units are queried from 1.2.1 (10201) on or with the extension. Otherwise the count stays
    // 0 and UsableTextureUnits makes it 1.
    if (version >= 10201 || HasGlExtension("GL_ARB_multitexture")) glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    const bool combine = HasGlExtension("GL_EXT_texture_env_combine") || HasGlExtension("GL_ARB_texture_env_combine");
    gHasTextureCombine = version >= 10300 || combine;
    gHasTextureLodBias = version >= 10400 || HasGlExtension("GL_EXT_texture_lod_bias");
    gTextureUnits = UsableTextureUnits(units, gGlActiveTextureARB != nullptr, gGlClientActiveTextureARB != nullptr,
                                       combine, version, gHasCrossbar);

    gGlVendor = GlVendorKind(reinterpret_cast<const char*>(glGetString(GL_VENDOR)));

    GLint maxIndices = 0;
    glGetIntegerv(GL_MAX_ELEMENTS_INDICES, &maxIndices);
    gMaxElementsTriangleIndices = TriangleIndexLimit(maxIndices);

    // Can only be decided once the units are counted. Without crossbar the count is at most 2, so
    // this also clears the flag there.
    if (gTextureUnits < 3) gHasShadowAmbient = false;

    // Runs after the flags because SetDefaultGlState reads gHasMultisample and
    // gHasMultisampleFilterHint.
    SetDefaultGlState();
    // Clears the front and back buffers together, so that neither shows leftover contents, then
    // directs drawing to the back buffer.
    glDrawBuffer(GL_FRONT_AND_BACK);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawBuffer(GL_BACK);
    // A single-buffered surface has no back buffer to name: the draw buffer
    // then stays as it was. Errors from that are not the next caller's.
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

void ResetGlCapabilities() {
    gGlVendor = 0;
    gMaxTextureSize = 0;
    gTextureUnits = 0;
    gMaxElementsTriangleIndices = 0;
    gHasGl13 = gHasGenerateMipmap = gHasShadowCompare = gHasTextureRectangle = gHasNonPowerOfTwo = false;
    gHasPbuffer = gHasRenderTexture = gHasRenderDepthTexture = gHasDepthClamp = gHasCrossbar = false;
    gHasTextureCombine = gHasTextureLodBias = false;
    gHasFramebufferObject = gHasSwapControl = gHasShadowAmbient = gHasAnisotropy = false;
    gMaxAnisotropy = 0.0f;
    gHasMultisample = gHasMultisampleFilterHint = false;
    gMaxLights = 0;
    gHasArbPixelFormat = false;
    // The null values matter to callers: SetConstantAlpha and the texture unit helpers test their
    // entry point before using it.
    gGlDrawRangeElements = nullptr;
    gGlActiveTextureARB = nullptr;
    gGlClientActiveTextureARB = nullptr;
    gGlMultiTexCoord2f = nullptr;
    gGlBlendColor = nullptr;
    gGlGenFramebuffersEXT = nullptr;
    gGlDeleteFramebuffersEXT = nullptr;
    gGlBindFramebufferEXT = nullptr;
    gGlGenRenderbuffersEXT = nullptr;
    gGlDeleteRenderbuffersEXT = nullptr;
    gGlBindRenderbufferEXT = nullptr;
    gGlRenderbufferStorageEXT = nullptr;
    gGlFramebufferRenderbufferEXT = nullptr;
    gGlFramebufferTexture2DEXT = nullptr;
    gGlCheckFramebufferStatusEXT = nullptr;
    FreeGlExtensionCaches();
}

bool GlSwapIntervalExt(int interval) { return OsGlSetSwapInterval(interval); }
