// The parts of the GL context code that need no window: the early
// antialiasing preference and the globals.
#include "app/GlContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <string>

#include "app/DisplayMode.h"
#include "app/Preferences.h"
#include "os/OsFiles.h"
#include "platform/MemoryStream.h"

const char kGlInitFailureMessage[] = "Could not initialize OpenGL graphics. Please update your OpenGL drivers.";

OsWindow* gMainDc = nullptr;
bool gEarlyAntialias = false;

bool ReadEarlyAntialiasPreference() {
    // Beside the program, in the folder of the display size file.
    const std::string folder = DisplaySizeFolder();
    if (folder.empty()) return false;
    const std::string path = folder + "\\Preferences.pfc";
    bool isFolder = false;
    if (!OsPathExists(path, &isFolder) || isFolder) return false;
    const FileHandle file = OsOpenFile(path, false);
    if (file == kInvalidFileHandle) return false;
    // The whole file (a record is far below 1 MB), read through the
    // preferences' own reader (older versions included); nothing is applied.
    constexpr std::uint64_t kMostBytes = 1u << 20;
    const std::uint64_t size = OsFileHandleSize(file);
    MemoryStream stream(file, static_cast<std::uint32_t>(size < kMostBytes ? size : kMostBytes));
    OsCloseFile(file);
    Preferences preferences;
    // A record that does not read keeps the default: no multisampling.
    return preferences.Read(stream, false) && preferences.multisample;
}

void ResetGlContextState() {
    gMainDc = nullptr;
    gEarlyAntialias = false;
}
