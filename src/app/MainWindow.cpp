#include "app/MainWindow.h"

#include "os/OsProcess.h"
#include "os/OsWindow.h"

namespace {
bool gFirstWindow = true;
}

std::string BaseNameOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

std::string ProgramBaseName() { return BaseNameOfPath(OsProgramPath()); }

bool IsAnotherInstanceRunning(const std::string& baseName) { return OsIsAnotherInstanceRunning(baseName); }

bool CreateMainWindow(OsWindow** window) {
    const std::string name = ProgramBaseName();
    if (gFirstWindow && IsAnotherInstanceRunning(name)) return false;
    OsWindow* made = OsCreateWindow(name);
    if (made == nullptr) return false;
    gFirstWindow = false;
    if (window != nullptr) *window = made;
    return true;
}

void ResetMainWindowState() { gFirstWindow = true; }
