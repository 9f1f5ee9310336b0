// The program's own start-up steps: the GL context of the main window and the
// controller that runs after start-up.
#include "app/GlContext.h"
#include "app/ProgramMain.h"
#include "application/Application.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "os/OsMessageBox.h"
#include "platform/Environment.h"
#include "soldier/SoldierTableCheck.h"

namespace {

OsWindow* gDeviceContext = nullptr;
OsGlContext* gContext = nullptr;

void ClearGlobals() {
    gTextureUnits = 0;
    gPolygonOffset = 0;
}

bool CreateContext(OsWindow* window) { return CreateGlContext(window, &gDeviceContext, &gContext); }

void ReleaseContext() {
    ReleaseGlContext(gMainWindow, gDeviceContext, gContext);
    gDeviceContext = nullptr;
    gContext = nullptr;
}

// The soldiers', weapons', ammunition's and units' tables hold together.
bool CheckTables() {
    const std::optional<TableFault> fault = CheckStaticTables();
    if (!fault) return true;
    OsShowErrorMessage("The program's tables are damaged: " + fault->Text() + ".");
    return false;
}

// The application. The window and context are first made again
// double-buffered, as they are after the intro; the application then loads
// its fonts and cursors and shows the main menu.
AppController* CreateController() {
    gEnvironment->RestoreGlContext();
    return new Application();
}

}  // namespace

ProgramSteps StandardProgramSteps() {
    ProgramSteps steps;
    steps.clearGlobals = ClearGlobals;
    steps.checkTables = CheckTables;
    steps.createGlContext = CreateContext;
    steps.releaseGlContext = ReleaseContext;
    steps.freeExtensionCaches = FreeGlExtensionCaches;
    steps.swapBuffers = SwapMainBuffers;
    steps.createApplication = CreateController;
    return steps;
}
