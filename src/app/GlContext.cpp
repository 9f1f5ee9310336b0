// The parts of the GL context code that need no window: the default GL state,
// the early antialiasing preference, swap control and the globals.
#include "app/GlContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <string>

#include "app/DisplayMode.h"
#include "app/GlCapabilities.h"
#include "gfx/Material.h"
#include "os/OsFiles.h"
#include "os/OsGl.h"

const char kGlInitFailureMessage[] = "Could not initialize OpenGL graphics. Please update your OpenGL drivers.";

OsWindow* gMainDc = nullptr;
bool gEarlyAntialias = false;

namespace {

// Byte offset of the multisample flag in "Preferences.pfc": after the i32
// format version, the skill level, play mode, view toggle, icon level, view
// toggle, quality level, sound, detail distance and flavour-object bytes.
constexpr std::uint32_t kMultisampleFlagOffset = 13;

}  // namespace

void SetDefaultGlState() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_FOG_COORDINATE_ARRAY);
    glDisable(GL_DITHER);
    if (gHasMultisample) glDisable(GL_MULTISAMPLE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
    if (gHasMultisampleFilterHint) glHint(GL_MULTISAMPLE_FILTER_HINT_NV, GL_DONT_CARE);
    // A new context holds GL's own material, not what the cache last sent.
    MarkMaterialCacheUnknown();
}

bool ReadEarlyAntialiasPreference() {
    // Beside the program, in the folder of the display size file.
    const std::string folder = DisplaySizeFolder();
    if (folder.empty()) return false;
    const std::string path = folder + "\\Preferences.pfc";
    bool isFolder = false;
    if (!OsPathExists(path, &isFolder) || isFolder) return false;
    const FileHandle file = OsOpenFile(path, false);
    if (file == kInvalidFileHandle) return false;
    std::uint8_t head[kMultisampleFlagOffset + 1] = {};
    const std::uint32_t read = OsReadFile(file, head, sizeof head);
    OsCloseFile(file);
    // A record cut short keeps its default: no multisampling.
    return read == sizeof head && head[kMultisampleFlagOffset] != 0;
}

bool GlSwapIntervalExt(int interval) { return OsGlSetSwapInterval(interval); }

void ResetGlContextState() {
    gMainDc = nullptr;
    gEarlyAntialias = false;
}
