#pragma once
// An Environment over the fake os backend whose base folder is a fresh
// temporary folder, ready for an Application to be constructed on it. Tests
// put data and files into the folder first (the data maker's output, their
// own string tables, a preferences file), then call Start.
#include <memory>
#include <string>

#include "os/OsFakeBackend.h"
#include "support/FakeClock.h"
#include "support/TempBaseFolder.h"

class Application;
class Environment;

class ApplicationTestRig {
public:
    ApplicationTestRig();
    // Deletes the application (which writes its preferences) and the
    // Environment, and puts every start-up table back.
    ~ApplicationTestRig();
    ApplicationTestRig(const ApplicationTestRig&) = delete;
    ApplicationTestRig& operator=(const ApplicationTestRig&) = delete;

    // Runs the data maker (the program at that path) into the folder's
    // "data"; false when it failed. Tests pass WARGAME_BINARY_DIR
    // "/tools/datamaker/datamaker". When the build's own run of that maker
    // (build/game/data) is complete and newer than it, and "data" is still
    // empty, that folder is copied instead. The intro movie is taken out again
    // unless keepIntroMovie, so that the application starts into the main
    // menu at once.
    bool MakeData(const std::string& dataMaker);
    bool keepIntroMovie = false;
    // Writes data/strings.txt from string-table text.
    void WriteStrings(const std::string& text);

    // Makes the Environment on the folder (no application yet).
    void StartEnvironment();
    // StartEnvironment when needed, then constructs the application.
    Application& Start();
    // Deletes the application only.
    void StopApplication();

    Application* application = nullptr;
    Environment* environment = nullptr;
    TempBaseFolder folder;
    OsFakeBackend fake;
    FakeClock clock;
};
