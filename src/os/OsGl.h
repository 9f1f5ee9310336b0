#pragma once
// OpenGL contexts of the host window system: contexts on the program's
// windows (through SDL), and a headless context with no display server
// (EGL, Mesa's surfaceless platform) for tests and tools. Both are
// compatibility-profile contexts, never core.
//
// The window system decides a window's pixel format when the window is
// created, so the format the GL code wants is asked for first
// (OsGlRequestPixelFormat) and the window code applies it just before it
// creates a window (OsGlApplyRequestedPixelFormat).
#include <string>

struct OsWindow;     // the program's window (made by the window code)
struct OsGlContext;  // a GL rendering context made here

// A pixel format to ask for. Colour, depth and stencil sizes are minimums:
// the window system takes the largest colour and depth buffers and the
// smallest stencil buffer that meet them.
struct OsGlPixelFormat {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 16;
    int stencilBits = 0;
    bool doubleBuffer = false;
    int samples = 0;  // 0: no multisample buffers
};

// What the current context really has, read back from the GL.
struct OsGlObtainedFormat {
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int accumBits = 0;  // sum of the four accumulation channels
    bool doubleBuffer = false;
    int sampleBuffers = 0;
    int samples = 0;
    bool coreProfile = false;  // a core-profile context (never acceptable)
};

// The format that the next window is created with. Load value: the default
// OsGlPixelFormat (single-buffered RGBA 8 bits each, depth, no stencil).
void OsGlRequestPixelFormat(const OsGlPixelFormat& format);
const OsGlPixelFormat& OsGlRequestedPixelFormat();
// Hands the requested format to the window system; the window code calls it
// (with the video system up) just before it creates a GL window.
void OsGlApplyRequestedPixelFormat();

// Makes a compatibility-profile context on window and makes it current; null
// (with the reason in error) when the window system refuses.
OsGlContext* OsGlCreateWindowContext(OsWindow* window, std::string& error);
// Makes context current on window; (null, null) makes no context current.
bool OsGlMakeCurrent(OsWindow* window, OsGlContext* context);
// Shows the back buffer of window.
void OsGlSwapWindow(OsWindow* window);

// Makes a headless compatibility-profile context with a width x height RGBA8
// colour buffer and a depth buffer (a pbuffer, else a framebuffer object
// bound as the draw and read framebuffer) and makes it current. Null, with
// the reason in error, when no such context can be made. With
// framebufferObjectOnly no pbuffer is tried (what happens anyway where EGL
// offers no pbuffer configurations).
OsGlContext* OsGlCreateHeadlessContext(int width, int height, std::string& error,
                                       bool framebufferObjectOnly = false);

// The context that is current (null when none).
OsGlContext* OsGlCurrentContext();
// Deletes a context of either kind; when it is current, no context is current
// afterwards. Null is ignored.
void OsGlDeleteContext(OsGlContext* context);

// Reads what the current context has. False when no context is current.
bool OsGlReadObtainedFormat(OsGlObtainedFormat& format);

// A GL entry point of the current kind of context by name (null when the
// library does not know it). A pointer found is no proof that the current
// context supports the function.
void* OsGlGetProcAddress(const char* name);

// The window-system extension string of the current context, in the form of
// the names the GL code looks for: only what this layer really provides
// ("WGL_ARB_pixel_format" on windows, "WGL_ARB_multisample" when multisample
// formats can be asked for, "WGL_EXT_swap_control" when the swap interval
// can be set). Each name is followed by one blank. Empty without a context.
std::string OsGlWindowSystemExtensions();

// Sets the swap interval of the current context (0 off, 1 vertical sync);
// false when refused or not supported.
bool OsGlSetSwapInterval(int interval);
// The current swap interval (0 when unknown).
int OsGlSwapInterval();
