#include "app/ProgramMain.h"

#include "app/AppController.h"
#include "app/DisplayMode.h"
#include "app/MainLoop.h"
#include "app/MainWindow.h"
#include "os/OsInput.h"
#include "os/OsProcess.h"
#include "os/VirtualKeys.h"
#include "platform/Environment.h"

OsWindow* gMainWindow = nullptr;

void CreateEnvironmentAndApplication(OsWindow* window, const ProgramSteps& steps) {
    Environment* environment = new Environment(window);
    environment->SetModifierKeys(OsIsKeyDown(vk::kShift), OsIsKeyDown(vk::kControl), OsIsKeyDown(vk::kMenu));
    if (steps.createApplication != nullptr) steps.createApplication();
}

void DestroyEnvironmentAndApplication() {
    delete gAppController;
    gAppController = nullptr;
    delete gEnvironment;
    gEnvironment = nullptr;
}

namespace {

// Steps 1 to 12 of the run; false when start-up ended early.
bool StartAndRun(const ProgramSteps& steps) {
    OsInstallOutOfMemoryHandler();
    OsCatchTerminationSignals();
    OsRaiseProcessPriority();
    gEnvironment = nullptr;
    gAppController = nullptr;
    gMainWindow = nullptr;
    if (steps.clearGlobals != nullptr) steps.clearGlobals();
    if (steps.checkTables != nullptr && !steps.checkTables()) return false;

    gDisplayModeChanged = ChooseDisplayMode();
    if (!CheckDesktopDisplay()) return false;
    if (!CreateMainWindow(&gMainWindow)) return false;
    if (steps.createGlContext != nullptr && !steps.createGlContext(gMainWindow)) return false;
    // Frames drawn from here on (loading views included) are shown.
    gSwapFrameBuffers = steps.swapBuffers;

    OsShowCursor(false);
    CreateEnvironmentAndApplication(gMainWindow, steps);
    OsShowCursor(true);

    gWindowProcActive = true;
    RunMainLoop();
    gWindowProcActive = false;

    DestroyEnvironmentAndApplication();
    gSwapFrameBuffers = nullptr;
    if (steps.releaseGlContext != nullptr) steps.releaseGlContext();
    return true;
}

}  // namespace

int RunProgram(const ProgramSteps& steps) {
    const int exitCode = StartAndRun(steps) ? 0 : -1;
    // In every case, also after a failed start.
    WriteDisplaySizeFile();
    if (gDisplayModeChanged) ApplyDisplayMode(gDesktopMode);
    if (steps.freeExtensionCaches != nullptr) steps.freeExtensionCaches();
    return exitCode;
}
