// The intro at start-up: the application plays "intro.wmv" unless the
// options skip it, polls it each frame, and builds the main menu when it has
// ended; a left or right press, a key or Alt with a letter ends it early.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "application/Application.h"
#include "app/DemoPicture.h"
#include "battle/Battle.h"
#include "platform/Environment.h"
#include "platform/VideoPlayer.h"
#include "support/ApplicationTestRig.h"
#include "support/PreferencesFile.h"
#include "support/TestMovie.h"

namespace {

class ApplicationIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(rig.folder.Host("data/movies"));
        TestMovie movie;
        movie.seconds = 1;
        ASSERT_TRUE(WriteTestMovie(rig.folder.ProgramPath() + "\\data\\movies\\intro.wmv", movie));
    }
    void TearDown() override {
        rig.StopApplication();
        delete gBattle;
        gBattle = nullptr;
    }
    void WriteSkipIntro(bool skip) {
        Preferences prefs;
        prefs.skipIntro = skip;
        rig.folder.WriteFile("Preferences.pfc", PreferencesFileBytes(prefs));
    }
    // One frame's poll, ms after the last.
    void Frame(std::uint32_t ms) {
        rig.clock.Advance(ms);
        rig.environment->PumpFrame();
        rig.application->Poll(false, 0, 0);
    }
    // The main menu was built: its demo splash lies over it.
    static bool MenuShown() { return gDemoPicture != nullptr; }

    ApplicationTestRig rig;
};

TEST_F(ApplicationIntroTest, TheIntroPlaysAtStartAndTheMainMenuFollowsItsEnd) {
    Application& app = rig.Start();
    ASSERT_NE(app.introPlayer, nullptr);
    EXPECT_TRUE(app.introPlayer->Running());
    EXPECT_EQ(rig.environment->MovieCount(), 1);
    EXPECT_FALSE(MenuShown());
    std::uint32_t elapsed = 0;
    while (app.introPlayer != nullptr && elapsed < 3000) {
        Frame(20);
        elapsed += 20;
    }
    EXPECT_EQ(app.introPlayer, nullptr);
    EXPECT_GE(elapsed, 880u);
    EXPECT_LE(elapsed, 1100u);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(rig.environment->MovieCount(), 0);
}

TEST_F(ApplicationIntroTest, APressAKeyOrAnAltLetterEndsTheIntroAtTheNextPoll) {
    struct Case {
        const char* what;
        std::function<bool(Application&)> act;  // answers what the handler answered
        bool skips;
        bool answer;
    };
    const Case cases[] = {
        {"left press", [](Application& a) { return a.MouseEvent(2, 10, 10); }, true, true},
        {"right press", [](Application& a) { return a.MouseEvent(5, 10, 10); }, true, true},
        {"left release", [](Application& a) { return a.MouseEvent(4, 10, 10); }, false, false},
        {"move", [](Application& a) { return a.MouseEvent(0, 10, 10); }, false, false},
        {"key", [](Application& a) { return a.KeyDown('a', false, false); }, true, false},
        {"Alt with a letter", [](Application& a) { a.SystemKey('Q'); return false; }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Application& app = rig.Start();
        ASSERT_NE(app.introPlayer, nullptr);
        Frame(20);
        ASSERT_NE(app.introPlayer, nullptr);
        EXPECT_EQ(c.act(app), c.answer);
        EXPECT_EQ(app.introPlayer->skipRequested, c.skips);
        Frame(20);
        EXPECT_EQ(app.introPlayer == nullptr, c.skips);
        EXPECT_EQ(MenuShown(), c.skips);
        EXPECT_EQ(rig.environment->MovieCount(), c.skips ? 0 : 1);
        rig.StopApplication();
        EXPECT_EQ(rig.environment->MovieCount(), 0);
        // The next case starts on a fresh screen, without this one's menu.
        delete rig.environment;
        rig.environment = nullptr;
    }
}

TEST_F(ApplicationIntroTest, SkippingOrAMissingMovieOpensTheMenuAtOnce) {
    WriteSkipIntro(true);
    Application& skipped = rig.Start();
    EXPECT_EQ(skipped.introPlayer, nullptr);
    EXPECT_TRUE(MenuShown());
    EXPECT_EQ(rig.environment->MovieCount(), 0);
    rig.StopApplication();

    WriteSkipIntro(false);
    std::filesystem::remove(rig.folder.Host("data/movies/intro.wmv"));
    rig.environment->Resources().BuildIndex();
    Application& missing = rig.Start();
    EXPECT_EQ(missing.introPlayer, nullptr);
    EXPECT_TRUE(MenuShown());
}

}  // namespace
