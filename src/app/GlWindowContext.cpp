// GL contexts on the program's windows: the first context at start-up, the
// re-creation after the intro and the release at exit.
#include <GL/gl.h>

#include <string>
#include <vector>

#include "app/GlContext.h"
#include "app/GlPixelFormat.h"
#include "app/MainWindow.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlDefaultState.h"
#include "os/OsGl.h"
#include "os/OsMessageBox.h"
#include "os/OsWindow.h"

namespace {

// The window system's account of the current context, in the form the
// choosers score.
PixelFormatValues ObtainedValues(const OsGlObtainedFormat& got) {
    PixelFormatValues v;
    v.supportOpenGl = !got.coreProfile;
    v.rgba = true;
    v.drawToWindow = true;
    v.doubleBuffer = got.doubleBuffer;
    v.genericAccelerated = false;
    v.acceleration = PixelFormatValues::kFullAcceleration;
    v.redBits = got.redBits;
    v.greenBits = got.greenBits;
    v.blueBits = got.blueBits;
    v.alphaBits = got.alphaBits;
    v.colorBits = got.redBits + got.greenBits + got.blueBits + got.alphaBits;
    v.alphaShift = got.alphaBits > 0 ? got.redBits + got.greenBits + got.blueBits : 0;
    v.depthBits = got.depthBits;
    v.stencilBits = got.stencilBits;
    v.accumBits = got.accumBits;
    v.sampleBuffers = got.sampleBuffers;
    v.samples = got.samples;
    return v;
}

// Makes a context on window and checks that what the window system gave is
// one of the formats the chooser accepts; the context is current on success.
// A multisampled request is met only by a multisampled format.
OsGlContext* MakeCheckedContext(OsWindow* window, bool attributeChooser, bool doubleBuffered, int samples) {
    std::string error;
    OsGlContext* context = OsGlCreateWindowContext(window, error);
    if (context == nullptr) return nullptr;
    OsGlObtainedFormat got;
    const bool read = OsGlReadObtainedFormat(got);
    const PixelFormatValues values = ObtainedValues(got);
    const bool accepted = read && (samples == 0 || got.sampleBuffers > 0) &&
                          (attributeChooser ? ScoreAttributePixelFormat(values, gEarlyAntialias) > 0
                                            : ScorePlainPixelFormat(values, doubleBuffered) > 0);
    if (!accepted) {
        OsGlDeleteContext(context);
        return nullptr;
    }
    return context;
}

}  // namespace

bool CreateGlContext(OsWindow* window, OsWindow** deviceContext, OsGlContext** context) {
    if (deviceContext != nullptr) *deviceContext = window;
    if (context != nullptr) *context = nullptr;
    gEarlyAntialias = ReadEarlyAntialiasPreference();
    // The window was created on the requested format (single-buffered at
    // start-up: the load value of the request).
    OsGlContext* made = MakeCheckedContext(window, false, false, 0);
    if (made != nullptr) {
        LoadWglExtensions();
        if (DetectGlCapabilities()) {
            gMainDc = window;
            if (context != nullptr) *context = made;
            return true;
        }
        OsGlDeleteContext(made);
    }
    OsShowErrorMessage(kGlInitFailureMessage);
    return false;
}

bool RecreateWindowAndGlContext(OsWindow*& window) {
    OsWindow* const oldWindow = window;
    OsGlContext* const oldContext = OsGlCurrentContext();
    OsGlMakeCurrent(nullptr, nullptr);
    OsGlDeleteContext(oldContext);
    gMainDc = nullptr;

    // The window system fixes a window's pixel format when the window is
    // made, so each format is tried on a window of its own, best first.
    std::vector<OsGlPixelFormat> requests;
    if (gHasArbPixelFormat) {
        for (const PixelFormatCandidate& candidate : WindowFormatRequests(gEarlyAntialias)) {
            OsGlPixelFormat request;
            request.doubleBuffer = true;
            request.samples = candidate.values.sampleBuffers != 0 ? candidate.values.samples : 0;
            requests.push_back(request);
        }
    }
    OsGlPixelFormat plain;
    plain.doubleBuffer = true;
    requests.push_back(plain);  // the plain chooser's double-buffered format

    for (std::size_t i = 0; i < requests.size(); ++i) {
        const bool attributeChooser = i + 1 < requests.size();
        OsGlRequestPixelFormat(requests[i]);
        OsWindow* newWindow = nullptr;
        if (!CreateMainWindow(&newWindow) || newWindow == nullptr) continue;
        if (MakeCheckedContext(newWindow, attributeChooser, true, requests[i].samples) == nullptr) {
            OsDestroyWindow(newWindow);
            continue;
        }
        OsGlRequestPixelFormat(OsGlPixelFormat{});
        window = newWindow;
        gMainDc = newWindow;
        SetDefaultGlState();
        OsDestroyWindow(oldWindow);
        return true;
    }
    OsGlRequestPixelFormat(OsGlPixelFormat{});
    OsDestroyWindow(oldWindow);
    // The old window is gone: leave no handle to it behind.
    window = nullptr;
    return false;
}

void ReleaseGlContext(OsWindow* window, OsWindow* deviceContext, OsGlContext* context) {
    // The context current now is the one to delete: after the re-creation
    // the context made at start-up (and its window) are gone already, so the
    // handles start-up kept are not used.
    (void)window;
    (void)deviceContext;
    (void)context;
    OsGlContext* current = OsGlCurrentContext();
    OsGlMakeCurrent(nullptr, nullptr);
    OsGlDeleteContext(current);
    gMainDc = nullptr;
}

void SwapMainBuffers() {
    if (gMainDc != nullptr) OsGlSwapWindow(gMainDc);
}
