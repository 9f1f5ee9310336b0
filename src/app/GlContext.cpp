// The parts of the GL context code that need no window: the early
// antialiasing preference and the globals.
#include "app/GlContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <string>

#include "app/DisplayMode.h"
#include "os/OsFiles.h"

const char kGlInitFailureMessage[] = "Could not initialize OpenGL graphics. Please update your OpenGL drivers.";

OsWindow* gMainDc = nullptr;
bool gEarlyAntialias = false;

namespace {

// Byte offset of the multisample flag in "Preferences.pfc": after the i32
// format version, the skill level, play mode, view toggle, icon level, view
// toggle, quality level, sound, detail distance and flavour-object bytes.
constexpr std::uint32_t kMultisampleFlagOffset = 13;

}  // namespace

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

void ResetGlContextState() {
    gMainDc = nullptr;
    gEarlyAntialias = false;
}
