#pragma once
// Base fixture of the smoke tests that drive the real program through a
// SmokeSession: skipped where the click helper, xvfb-run or import is
// missing; the built program and its data are copied into the test's own
// base folder with preferences that skip the intro; a test that failed
// prints what the program wrote. Header only: the click helper's path
// (WARGAME_SMOKE_CLICK) is defined for the smoke test programs alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "support/PreferencesFile.h"
#include "support/SmokeSession.h"
#include "support/TempBaseFolder.h"

// Why the program can't be driven here; empty when it can.
inline std::string SmokeToolsMissing() {
#ifndef WARGAME_SMOKE_CLICK
    return "the click helper was not built (no Xlib)";
#else
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) return "xvfb-run is not installed";
    if (std::system("command -v import >/dev/null 2>&1") != 0) return "import is not installed";
    return std::string();
#endif
}

class ProgramSmokeTest : public ::testing::Test {
protected:
    // A derived fixture calls this first and returns when the test was
    // skipped or failed (IsSkipped(), HasFatalFailure()).
    void SetUp() override {
        const std::string missing = SmokeToolsMissing();
        if (!missing.empty()) GTEST_SKIP() << missing;
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(WARGAME_BINARY_DIR) / "game" / "wargame"));
        CopyProgramAndData(folder);
        folder.WriteFile("Preferences.pfc", SkipIntroPreferencesFile());
    }
    void TearDown() override {
        if (session_ != nullptr && HasFailure()) std::printf("%s\n", session_->Log().c_str());
        session_.reset();
    }
    // True when the base's SetUp let the test go on.
    bool Ready() const { return !IsSkipped() && !HasFatalFailure(); }

#ifdef WARGAME_SMOKE_CLICK
    // The program started in the folder, as its files now are.
    SmokeSession& Start() {
        session_ = std::make_unique<SmokeSession>(folder, WARGAME_SMOKE_CLICK);
        return *session_;
    }
    // The program started and its main menu reached, then a click at (x, y)
    // and the screen it opens, awaited (kept as name); false when the menu
    // or that screen did not come.
    bool OpenFromMenu(int x, int y, const std::string& name, const std::function<bool(const Shot&)>& awaited,
                      Shot& shot) {
        SmokeSession& session = Start();
        if (!session.ReachMenu()) return false;
        session.Click(x, y);
        return session.WaitFor(name, awaited, shot);
    }
#endif

    TempBaseFolder folder;
    std::unique_ptr<SmokeSession> session_;
};
