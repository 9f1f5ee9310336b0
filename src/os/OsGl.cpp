#include "os/OsGl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/OsGlInternal.h"

OsGlContext* gOsGlCurrentContext = nullptr;

namespace {

OsGlPixelFormat gRequestedFormat;

// Headless contexts alive: they share EGL's one surfaceless display, which is
// terminated only when the last of them goes.
int gHeadlessContexts = 0;

bool TextHasWord(const char* list, const char* word) {
    if (list == nullptr) return false;
    const std::size_t n = std::strlen(word);
    for (const char* p = std::strstr(list, word); p != nullptr; p = std::strstr(p + 1, word)) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[n] == '\0' || p[n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

std::string EglErrorText(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04X)", what, static_cast<unsigned>(eglGetError()));
    return text;
}

void DestroyHeadless(OsGlContext* context) {
    if (context->display == EGL_NO_DISPLAY) return;
    if (context->eglContext != EGL_NO_CONTEXT && context->framebuffer != 0 &&
        eglMakeCurrent(context->display, context->surface, context->surface, context->eglContext)) {
        auto deleteFramebuffers =
            reinterpret_cast<PFNGLDELETEFRAMEBUFFERSPROC>(eglGetProcAddress("glDeleteFramebuffers"));
        auto deleteRenderbuffers =
            reinterpret_cast<PFNGLDELETERENDERBUFFERSPROC>(eglGetProcAddress("glDeleteRenderbuffers"));
        if (deleteFramebuffers != nullptr) deleteFramebuffers(1, &context->framebuffer);
        if (deleteRenderbuffers != nullptr) {
            deleteRenderbuffers(1, &context->colorBuffer);
            deleteRenderbuffers(1, &context->depthBuffer);
        }
    }
    eglMakeCurrent(context->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context->surface != EGL_NO_SURFACE) eglDestroySurface(context->display, context->surface);
    if (context->eglContext != EGL_NO_CONTEXT) eglDestroyContext(context->display, context->eglContext);
    if (--gHeadlessContexts == 0) {
        eglTerminate(context->display);
        eglReleaseThread();
    }
    context->display = EGL_NO_DISPLAY;
}

// Among the configurations that meet attributes and have exactly 8 bits in
// each colour channel, the one a window would get: the deepest depth buffer, then the fewest stencil bits, then no
// multisampling. EGL's own order puts small depth buffers first.
bool ChooseHeadlessConfig(EGLDisplay display, const EGLint* attributes, EGLConfig& chosen) {
    EGLConfig configs[256];
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, configs, 256, &count) || count < 1) return false;
    int best = -1;
    EGLint bestDepth = 0, bestStencil = 0, bestSamples = 0;
    for (int i = 0; i < count; ++i) {
        EGLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, samples = 0;
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &red);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &blue);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &alpha);
        if (red != 8 || green != 8 || blue != 8 || alpha != 8) continue;  // RGBA 8 bits each, as on windows
        eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &depth);
        eglGetConfigAttrib(display, configs[i], EGL_STENCIL_SIZE, &stencil);
        eglGetConfigAttrib(display, configs[i], EGL_SAMPLES, &samples);
        const bool better = best < 0 || depth > bestDepth || (depth == bestDepth && stencil < bestStencil) ||
                            (depth == bestDepth && stencil == bestStencil && samples < bestSamples);
        if (better) {
            best = i;
            bestDepth = depth;
            bestStencil = stencil;
            bestSamples = samples;
        }
    }
    if (best < 0) return false;
    chosen = configs[best];
    return true;
}

// Colour and depth renderbuffers in a framebuffer object, for a context that
// has no surface of its own.
bool MakeHeadlessFramebuffer(OsGlContext* context, int width, int height, std::string& error) {
    auto genFramebuffers = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(eglGetProcAddress("glGenFramebuffers"));
    auto bindFramebuffer = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(eglGetProcAddress("glBindFramebuffer"));
    auto genRenderbuffers = reinterpret_cast<PFNGLGENRENDERBUFFERSPROC>(eglGetProcAddress("glGenRenderbuffers"));
    auto bindRenderbuffer = reinterpret_cast<PFNGLBINDRENDERBUFFERPROC>(eglGetProcAddress("glBindRenderbuffer"));
    auto storage = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEPROC>(eglGetProcAddress("glRenderbufferStorage"));
    auto attach =
        reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFERPROC>(eglGetProcAddress("glFramebufferRenderbuffer"));
    auto check =
        reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(eglGetProcAddress("glCheckFramebufferStatus"));
    if (!genFramebuffers || !bindFramebuffer || !genRenderbuffers || !bindRenderbuffer || !storage || !attach ||
        !check) {
        error = "the GL has no framebuffer objects for a surfaceless context";
        return false;
    }
    genRenderbuffers(1, &context->colorBuffer);
    bindRenderbuffer(GL_RENDERBUFFER, context->colorBuffer);
    storage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    genRenderbuffers(1, &context->depthBuffer);
    bindRenderbuffer(GL_RENDERBUFFER, context->depthBuffer);
    storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    bindRenderbuffer(GL_RENDERBUFFER, 0);
    genFramebuffers(1, &context->framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER, context->framebuffer);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, context->colorBuffer);
    attach(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, context->depthBuffer);
    if (check(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the framebuffer object of the surfaceless context is incomplete";
        return false;
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, width, height);
    return true;
}

}  // namespace

void OsGlRequestPixelFormat(const OsGlPixelFormat& format) {
    gRequestedFormat = format;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) OsGlApplyRequestedPixelFormat();
}

const OsGlPixelFormat& OsGlRequestedPixelFormat() { return gRequestedFormat; }

void OsGlApplyRequestedPixelFormat() {
    const OsGlPixelFormat& f = gRequestedFormat;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, f.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, f.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, f.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, f.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, f.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, f.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, f.doubleBuffer ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, f.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, f.samples > 0 ? f.samples : 0);
    // Immediate mode, display lists and the selection buffer need the
    // compatibility profile; no version is asked for, so the window system
    // gives its newest compatibility context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
}

OsGlContext* OsGlCreateHeadlessContext(int width, int height, std::string& error, bool framebufferObjectOnly) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = "headless surface size out of range";
        return nullptr;
    }
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!TextHasWord(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless missing";
        error += clientExtensions == nullptr ? "; no EGL client extensions)" : ")";
        return nullptr;
    }
    auto* context = new OsGlContext;
    context->kind = OsGlContext::Kind::Headless;
    context->display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0;
    EGLint minor = 0;
    if (context->display == EGL_NO_DISPLAY || !eglInitialize(context->display, &major, &minor)) {
        error = EglErrorText("eglInitialize of the surfaceless display");
        context->display = EGL_NO_DISPLAY;
        delete context;
        return nullptr;
    }
    ++gHeadlessContexts;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = EglErrorText("eglBindAPI(EGL_OPENGL_API)");
        DestroyHeadless(context);
        delete context;
        return nullptr;
    }

    // A pbuffer behaves like a window's single buffer; without pbuffer
    // configurations the context draws into a framebuffer object.
    EGLConfig config = nullptr;
    bool pbuffer = !framebufferObjectOnly;
    EGLint attributes[] = {EGL_SURFACE_TYPE,
                           pbuffer ? EGL_PBUFFER_BIT : 0,
                           EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_BIT,
                           EGL_RED_SIZE,
                           8,
                           EGL_GREEN_SIZE,
                           8,
                           EGL_BLUE_SIZE,
                           8,
                           EGL_ALPHA_SIZE,
                           8,
                           EGL_DEPTH_SIZE,
                           16,
                           EGL_NONE};
    if (!ChooseHeadlessConfig(context->display, attributes, config)) {
        pbuffer = false;
        attributes[1] = 0;
        // Without pbuffers asked for, the first search was this one already.
        if (framebufferObjectOnly || !ChooseHeadlessConfig(context->display, attributes, config)) {
            error = "EGL offers no desktop OpenGL configuration with RGBA 8 and a depth buffer";
            DestroyHeadless(context);
            delete context;
            return nullptr;
        }
    }
    const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                    EGL_NONE};
    context->eglContext = eglCreateContext(context->display, config, EGL_NO_CONTEXT, compatibility);
    if (context->eglContext == EGL_NO_CONTEXT)
        context->eglContext = eglCreateContext(context->display, config, EGL_NO_CONTEXT, nullptr);
    if (context->eglContext == EGL_NO_CONTEXT) {
        error = EglErrorText("eglCreateContext (desktop OpenGL, compatibility profile)");
        DestroyHeadless(context);
        delete context;
        return nullptr;
    }
    if (pbuffer) {
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        context->surface = eglCreatePbufferSurface(context->display, config, size);
        if (context->surface == EGL_NO_SURFACE) pbuffer = false;
    }
    if (!eglMakeCurrent(context->display, context->surface, context->surface, context->eglContext)) {
        error = EglErrorText("eglMakeCurrent");
        DestroyHeadless(context);
        delete context;
        return nullptr;
    }
    gOsGlCurrentContext = context;
    if (!pbuffer && !MakeHeadlessFramebuffer(context, width, height, error)) {
        OsGlDeleteContext(context);
        return nullptr;
    }
    glViewport(0, 0, width, height);
    return context;
}

OsGlContext* OsGlCurrentContext() { return gOsGlCurrentContext; }

void OsGlDeleteContext(OsGlContext* context) {
    if (context == nullptr) return;
    if (gOsGlCurrentContext == context) {
        if (context->kind == OsGlContext::Kind::Window) SDL_GL_MakeCurrent(nullptr, nullptr);
        gOsGlCurrentContext = nullptr;
    }
    if (context->kind == OsGlContext::Kind::Window) {
        if (context->sdlContext != nullptr) SDL_GL_DeleteContext(context->sdlContext);
    } else {
        DestroyHeadless(context);
    }
    delete context;
}

bool OsGlReadObtainedFormat(OsGlObtainedFormat& format) {
    if (gOsGlCurrentContext == nullptr) return false;
    format = OsGlObtainedFormat{};
    glGetIntegerv(GL_RED_BITS, &format.redBits);
    glGetIntegerv(GL_GREEN_BITS, &format.greenBits);
    glGetIntegerv(GL_BLUE_BITS, &format.blueBits);
    glGetIntegerv(GL_ALPHA_BITS, &format.alphaBits);
    glGetIntegerv(GL_DEPTH_BITS, &format.depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &format.stencilBits);
    GLint accum[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_ACCUM_RED_BITS, &accum[0]);
    glGetIntegerv(GL_ACCUM_GREEN_BITS, &accum[1]);
    glGetIntegerv(GL_ACCUM_BLUE_BITS, &accum[2]);
    glGetIntegerv(GL_ACCUM_ALPHA_BITS, &accum[3]);
    format.accumBits = accum[0] + accum[1] + accum[2] + accum[3];
    GLboolean doubleBuffer = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    format.doubleBuffer = doubleBuffer == GL_TRUE;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &format.sampleBuffers);
    glGetIntegerv(GL_SAMPLES, &format.samples);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version != nullptr && std::atoi(version) >= 3) {
        GLint mask = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
        format.coreProfile = (mask & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
}

void* OsGlGetProcAddress(const char* name) {
    if (name == nullptr || gOsGlCurrentContext == nullptr) return nullptr;
    if (gOsGlCurrentContext->kind == OsGlContext::Kind::Headless)
        return reinterpret_cast<void*>(eglGetProcAddress(name));
    return SDL_GL_GetProcAddress(name);
}

std::string OsGlWindowSystemExtensions() {
    if (gOsGlCurrentContext == nullptr) return {};
    // A headless context has no window: no pixel formats to choose, no
    // multisample formats, nothing to swap.
    if (gOsGlCurrentContext->kind == OsGlContext::Kind::Headless) return {};
    std::string names = "WGL_ARB_pixel_format ";
    const char* glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (TextHasWord(glExtensions, "GL_ARB_multisample")) names += "WGL_ARB_multisample ";
    // Setting the interval to the value in force tells whether it can be set.
    if (SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0) names += "WGL_EXT_swap_control ";
    return names;
}

bool OsGlSetSwapInterval(int interval) {
    if (gOsGlCurrentContext == nullptr || gOsGlCurrentContext->kind != OsGlContext::Kind::Window) return false;
    return SDL_GL_SetSwapInterval(interval) == 0;
}

int OsGlSwapInterval() {
    if (gOsGlCurrentContext == nullptr || gOsGlCurrentContext->kind != OsGlContext::Kind::Window) return 0;
    return SDL_GL_GetSwapInterval();
}
