#pragma once
// The program's entry and its last word: start-up in its fixed order, the
// frame loop, and the shutdown that also follows a failed start.
#include <cstdint>

class AppController;
struct OsWindow;

// The start-up steps that need the GL context or the application object.
// The program runs with StandardProgramSteps(); tests give their own, so that
// start-up and shutdown run over the fake os backend without GL.
struct ProgramSteps {
    // Clears the global pointers of the drawing code.
    void (*clearGlobals)() = nullptr;
    // Checks the program's static tables; false (after telling the user
    // which row is wrong) ends start-up with -1 before the display is
    // touched.
    bool (*checkTables)() = nullptr;
    // Makes the first GL context on window; false ends start-up with -1.
    bool (*createGlContext)(OsWindow* window) = nullptr;
    // Makes no context current and deletes it.
    void (*releaseGlContext)() = nullptr;
    // Frees the extension-string caches (in every case at exit).
    void (*freeExtensionCaches)() = nullptr;
    // Shows a drawn frame.
    void (*swapBuffers)() = nullptr;
    // Creates the controller that runs the program (it makes itself current).
    AppController* (*createApplication)() = nullptr;
};

// The program's own steps (the GL context and the controller it runs).
ProgramSteps StandardProgramSteps();

// The whole run: 0 after a normal run, -1 after a failed start.
int RunProgram(const ProgramSteps& steps);

// The window made at start-up (null before and after a failed start).
extern OsWindow* gMainWindow;

// Creates the Environment on window with the modifier keys as held now, then
// the application.
void CreateEnvironmentAndApplication(OsWindow* window, const ProgramSteps& steps);
// Deletes the current controller, then the Environment.
void DestroyEnvironmentAndApplication();
