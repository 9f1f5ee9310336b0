#pragma once
// Inside the os layer only: what an OsGlContext holds, shared by the window
// contexts (OsGlWindow.cpp) and the headless contexts (OsGl.cpp).
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include "os/OsWindow.h"

struct OsGlContext {
    enum class Kind { Window, Headless };
    Kind kind = Kind::Window;

    // Window contexts.
    SDL_GLContext sdlContext = nullptr;

    // Headless contexts.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;  // the pbuffer, when there is one
    GLuint framebuffer = 0;               // else a framebuffer object
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
};

// The context made current last through this layer (null when none).
extern OsGlContext* gOsGlCurrentContext;
