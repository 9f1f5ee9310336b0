// The whole run over the fake os backend: start-up order, exit codes, the
// single-instance guard and what every exit leaves behind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AppController.h"
#include "app/DisplayMode.h"
#include "app/MainLoop.h"
#include "app/MainWindow.h"
#include "app/ProgramMain.h"
#include "os/OsFakeBackend.h"
#include "os/OsProcess.h"
#include "platform/Environment.h"
#include "support/FakeClock.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempBaseFolder.h"

namespace {

std::vector<std::string> gSteps;
bool gGlFails = false;

class CountingController final : public AppController {
public:
    ~CountingController() override { gSteps.push_back("controller deleted"); }
};

ProgramSteps TestSteps() {
    ProgramSteps steps;
    steps.clearGlobals = [] { gSteps.push_back("clear globals"); };
    steps.createGlContext = [](OsWindow* window) {
        gSteps.push_back(window != nullptr ? "gl context" : "gl context without window");
        return !gGlFails;
    };
    steps.releaseGlContext = [] {
        gSteps.push_back(gEnvironment == nullptr && gAppController == nullptr ? "release gl" : "release gl early");
    };
    steps.freeExtensionCaches = [] { gSteps.push_back("free caches"); };
    steps.swapBuffers = [] {};
    steps.createApplication = []() -> AppController* {
        gSteps.push_back(gEnvironment != nullptr ? "application" : "application without environment");
        return new CountingController();
    };
    return steps;
}

class ProgramMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSteps.clear();
        gGlFails = false;
            ResetDisplayState();
        ResetMainWindowState();
        ResetMainLoopState();
        SetDisplaySizeFolder(folder.ProgramPath());
        // The lock files go to a folder of this test alone.
        runtimeFolder_.emplace("XDG_RUNTIME_DIR", folder.HostPath().string());
        fake.desktop = {1280, 1024, 32, 60};
        fake.modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 60}, {1280, 1024, 32, 85}};
    }
    void TearDown() override {
        OsReleaseInstanceLocks();
        runtimeFolder_.reset();
        SetDisplaySizeFolder(std::string());
        ResetDisplayState();
        ResetMainWindowState();
        ResetMainLoopState();
    }

    TempBaseFolder folder;
    OsFakeBackend fake;
    FakeClock clock;
    std::optional<ScopedEnvironmentVariable> runtimeFolder_;
};

TEST_F(ProgramMainTest, ANormalRunEndsWithZeroWhenTheWindowIsClosed) {
    folder.WriteFile(kDisplaySizeFileName, "1280 1024 85");
    // Three passes: a move, a key, then the close.
    fake.Push(OsMessageKind::kMouseMove, 0, 5, 5);
    fake.Push(OsMessageKind::kKeyUp, 'A');
    fake.Push(OsMessageKind::kClose);
    EXPECT_EQ(RunProgram(TestSteps()), 0);

    const std::vector<std::string> expected = {"clear globals", "gl context", "application", "controller deleted",
                                               "release gl", "free caches"};
    EXPECT_EQ(gSteps, expected);
    ASSERT_EQ(fake.windowTitles.size(), 1u);
    EXPECT_EQ(fake.windowTitles[0], ProgramBaseName());
    EXPECT_FALSE(fake.windowTitles[0].empty());
    // The 85 Hz mode was applied for the run and the desktop given back.
    ASSERT_EQ(fake.applied.size(), 2u);
    EXPECT_EQ(fake.applied[0], (OsDisplayMode{1280, 1024, 32, 85}));
    EXPECT_EQ(fake.applied[1], fake.desktop);
    EXPECT_EQ(folder.ReadFile(kDisplaySizeFileName), "1280 1024 85");
    EXPECT_EQ(gEnvironment, nullptr);
    EXPECT_EQ(gAppController, nullptr);
    EXPECT_FALSE(gWindowProcActive);
    EXPECT_EQ(fake.liveWindows, 1);  // the window stays until the process ends
}

TEST_F(ProgramMainTest, ASecondInstanceEndsSilentlyWithMinusOne) {
    folder.WriteFile(kDisplaySizeFileName, "1280 1024 85");
    // Another process holds the lock of this program's name.
    ASSERT_FALSE(OsIsAnotherInstanceRunning(ProgramBaseName()));
    fake.Push(OsMessageKind::kClose);
    EXPECT_EQ(RunProgram(TestSteps()), -1);
    EXPECT_TRUE(fake.windowTitles.empty());
    EXPECT_TRUE(fake.shownMessages.empty());
    const std::vector<std::string> expected = {"clear globals", "free caches"};
    EXPECT_EQ(gSteps, expected);
    // Even so the file is rewritten and the changed mode given back.
    EXPECT_EQ(folder.ReadFile(kDisplaySizeFileName), "1280 1024 85");
    ASSERT_EQ(fake.applied.size(), 2u);
    EXPECT_EQ(fake.applied[1], fake.desktop);
}

TEST_F(ProgramMainTest, StartUpFailuresEndWithMinusOne) {
    struct Case {
        const char* name;
        OsDisplayMode desktop;
        bool windowFails;
        bool glFails;
        std::vector<std::string> steps;
        std::size_t messages;
    };
    const Case cases[] = {
        {"small screen", {800, 600, 32, 60}, false, false, {"clear globals", "free caches"}, 1},
        {"window fails", {1280, 1024, 32, 60}, true, false, {"clear globals", "free caches"}, 0},
        {"gl fails", {1280, 1024, 32, 60}, false, true, {"clear globals", "gl context", "free caches"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSteps.clear();
        ResetMainWindowState();
        OsReleaseInstanceLocks();
        folder.WriteFile(kDisplaySizeFileName, "garbage");
        fake.desktop = c.desktop;
        fake.modes.clear();  // nothing to switch to
        fake.windowCreationFails = c.windowFails;
        gGlFails = c.glFails;
        fake.shownMessages.clear();
        EXPECT_EQ(RunProgram(TestSteps()), -1);
        EXPECT_EQ(gSteps, c.steps);
        EXPECT_EQ(fake.shownMessages.size(), c.messages);
        EXPECT_EQ(folder.ReadFile(kDisplaySizeFileName), "0 0 0");
        EXPECT_EQ(gEnvironment, nullptr);
    }
}

// The static tables are checked first: a fault ends start-up with -1 before
// a display mode is chosen or a window made. The program's own check passes
// on the program's own tables.
TEST_F(ProgramMainTest, AStaticTableFaultEndsStartUpBeforeTheDisplay) {
    ProgramSteps steps = TestSteps();
    steps.checkTables = [] {
        gSteps.push_back("check tables");
        return false;
    };
    fake.shownMessages.clear();
    EXPECT_EQ(RunProgram(steps), -1);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"clear globals", "check tables", "free caches"}));
    EXPECT_EQ(gMainWindow, nullptr);
    EXPECT_EQ(gEnvironment, nullptr);

    const ProgramSteps standard = StandardProgramSteps();
    ASSERT_NE(standard.checkTables, nullptr);
    EXPECT_TRUE(standard.checkTables());
    EXPECT_TRUE(fake.shownMessages.empty());
}

}  // namespace
