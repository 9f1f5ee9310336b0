// GL contexts on the program's windows (SDL). Kept apart from OsGl.cpp so that
// code using only headless contexts does not need the window code.
#include <string>

#include "os/OsGl.h"
#include "os/OsGlInternal.h"

OsGlContext* OsGlCreateWindowContext(OsWindow* window, std::string& error) {
    SDL_Window* sdlWindow = window != nullptr ? OsSdlWindow(window) : nullptr;
    if (sdlWindow == nullptr) {
        error = "no window for the GL context";
        return nullptr;
    }
    SDL_GLContext sdlContext = SDL_GL_CreateContext(sdlWindow);  // also makes it current
    if (sdlContext == nullptr) {
        error = std::string("SDL_GL_CreateContext failed: ") + SDL_GetError();
        return nullptr;
    }
    auto* context = new OsGlContext;
    context->kind = OsGlContext::Kind::Window;
    context->sdlContext = sdlContext;
    if (SDL_GL_MakeCurrent(sdlWindow, sdlContext) != 0) {
        error = std::string("SDL_GL_MakeCurrent failed: ") + SDL_GetError();
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(sdlContext);
        delete context;
        return nullptr;
    }
    gOsGlCurrentContext = context;
    return context;
}

bool OsGlMakeCurrent(OsWindow* window, OsGlContext* context) {
    if (context == nullptr) {
        if (gOsGlCurrentContext != nullptr) {
            if (gOsGlCurrentContext->kind == OsGlContext::Kind::Window) {
                SDL_GL_MakeCurrent(nullptr, nullptr);
            } else {
                eglMakeCurrent(gOsGlCurrentContext->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            }
        }
        gOsGlCurrentContext = nullptr;
        return true;
    }
    if (context->kind == OsGlContext::Kind::Headless) {
        if (!eglMakeCurrent(context->display, context->surface, context->surface, context->eglContext)) return false;
        gOsGlCurrentContext = context;
        return true;
    }
    SDL_Window* sdlWindow = window != nullptr ? OsSdlWindow(window) : nullptr;
    if (sdlWindow == nullptr || SDL_GL_MakeCurrent(sdlWindow, context->sdlContext) != 0) return false;
    gOsGlCurrentContext = context;
    return true;
}

void OsGlSwapWindow(OsWindow* window) {
    SDL_Window* sdlWindow = window != nullptr ? OsSdlWindow(window) : nullptr;
    if (sdlWindow == nullptr) return;
    // A single-buffered window has nothing to swap, and what was drawn into
    // it must still reach the screen.
    if (gOsGlCurrentContext != nullptr) glFlush();
    SDL_GL_SwapWindow(sdlWindow);
}
