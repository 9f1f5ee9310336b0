// The GL context steps where no context can be made (the scripted os backend
// has windows without GL), and the early antialiasing preference.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/DisplayMode.h"
#include "app/GlContext.h"
#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "gfx/GlCapabilities.h"
#include "os/OsFakeBackend.h"
#include "os/OsGl.h"
#include "os/OsProcess.h"
#include "platform/MemoryStream.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempBaseFolder.h"

namespace {

class GlContextSteps : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlCapabilities();
        ResetGlContextState();
        ResetMainWindowState();
        SetDisplaySizeFolder(folder.ProgramPath());
        // The single-instance lock of this test goes to its own folder.
        runtimeFolder_.emplace("XDG_RUNTIME_DIR", folder.HostPath().string());
    }
    void TearDown() override {
        OsReleaseInstanceLocks();
        runtimeFolder_.reset();
        SetDisplaySizeFolder(std::string());
        ResetMainWindowState();
        ResetGlContextState();
        ResetGlCapabilities();
    }

    // A preferences file whose first bytes are head.
    void WritePreferences(const std::string& head) const { folder.WriteFile("Preferences.pfc", head); }

    TempBaseFolder folder;
    OsFakeBackend fake;
    std::optional<ScopedEnvironmentVariable> runtimeFolder_;
};

// A stored preferences record with the multisample flag.
std::string PreferencesRecord(bool multisample) {
    Preferences preferences;
    preferences.multisample = multisample;
    MemoryStream out;
    preferences.Write(out);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

TEST_F(GlContextSteps, EarlyAntialiasPreferenceFromTheStoredRecord) {
    EXPECT_FALSE(ReadEarlyAntialiasPreference());  // no file
    WritePreferences(PreferencesRecord(true));
    EXPECT_TRUE(ReadEarlyAntialiasPreference());
    WritePreferences(PreferencesRecord(false));
    EXPECT_FALSE(ReadEarlyAntialiasPreference());
    WritePreferences(PreferencesRecord(true).substr(0, 13));  // cut before the flag
    EXPECT_FALSE(ReadEarlyAntialiasPreference());
    WritePreferences(PreferencesRecord(true).substr(0, 40));  // a damaged record is refused whole
    EXPECT_FALSE(ReadEarlyAntialiasPreference());
    WritePreferences("");
    EXPECT_FALSE(ReadEarlyAntialiasPreference());
}

TEST_F(GlContextSteps, EarlyAntialiasPreferenceIgnoresAFolder) {
    folder.WriteFile("Preferences.pfc/inside", "x");
    EXPECT_FALSE(ReadEarlyAntialiasPreference());
}

TEST_F(GlContextSteps, NoContextOnAWindowWithoutGlShowsTheDriverMessage) {
    WritePreferences(PreferencesRecord(true));
    OsWindow* window = nullptr;
    ASSERT_TRUE(CreateMainWindow(&window));
    OsWindow* deviceContext = nullptr;
    OsGlContext* context = reinterpret_cast<OsGlContext*>(&fake);  // must be overwritten
    EXPECT_FALSE(CreateGlContext(window, &deviceContext, &context));
    EXPECT_EQ(context, nullptr);
    EXPECT_EQ(OsGlCurrentContext(), nullptr);
    EXPECT_EQ(gMainDc, nullptr);
    EXPECT_TRUE(gEarlyAntialias);  // read before any context is tried
    ASSERT_EQ(fake.shownMessages.size(), 1u);
    EXPECT_EQ(fake.shownMessages[0], "Could not initialize OpenGL graphics. Please update your OpenGL drivers.");
    EXPECT_EQ(fake.shownMessages[0], kGlInitFailureMessage);
    EXPECT_EQ(gMaxTextureSize, 0);  // nothing recorded
}

TEST_F(GlContextSteps, FailedRecreationDestroysTheOldWindowAndLeavesNoHandle) {
    for (bool attributeChooser : {false, true}) {
        fake.windowTitles.clear();
        gHasArbPixelFormat = attributeChooser;
        OsWindow* window = nullptr;
        ASSERT_TRUE(CreateMainWindow(&window));
        ASSERT_EQ(fake.liveWindows, 1);
        EXPECT_FALSE(RecreateWindowAndGlContext(window));
        EXPECT_EQ(window, nullptr);
        EXPECT_EQ(fake.liveWindows, 0);  // every trial window and the old one are gone
        EXPECT_EQ(gMainDc, nullptr);
        // Each format is tried on a window of its own: the plain chooser's
        // one format, or every sample count and then the plain format.
        EXPECT_EQ(fake.windowTitles.size(), attributeChooser ? 1u + 10u : 1u + 1u);
        // The next window is asked for on the start-up format again.
        EXPECT_FALSE(OsGlRequestedPixelFormat().doubleBuffer);
        EXPECT_EQ(OsGlRequestedPixelFormat().samples, 0);
        EXPECT_TRUE(fake.shownMessages.empty());  // the caller ends the program
    }
}

}  // namespace
