// The chooser of games drawn with the data maker's fonts and pictures: a row
// whose file needs a module this program lacks is written in grey, the
// others in white, and the selector ring stands before the selected row.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameFileKinds.h"
#include "application/Application.h"
#include "battle/Battle.h"
#include "frontend/LoadGameScreen.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"
#include "support/GameFileFront.h"
#include "support/GlTestContext.h"
#include "turns/ScenarioHeader.h"

namespace {

class LoadGameScreenDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker"));
        ASSERT_TRUE(gl.Make(1024, 768)) << gl.Error();
        ScenarioHeader header;
        header.title = "Ridge";
        rig.folder.WriteFile("games/scenarios/a playable.btt", GameFileFront(kScenarioKind, header, 52, 0x1));
        rig.folder.WriteFile("games/scenarios/b needs a module.btt", GameFileFront(kScenarioKind, header, 52, 0x4));
        rig.StartEnvironment();
        app = new Application();
    }
    void TearDown() override {
        delete app;
        delete gBattle;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            rig.clock.Advance(16);
            rig.environment->PumpFrame();
            app->Poll(false, 0, 0);
            rig.environment->TickWidgets();
            rig.environment->DeleteClosedWidgets();
            rig.environment->DrawFrame(0, 0);
        }
    }
    // The brightest channel sum in a rectangle (x, y from the bottom left).
    int Brightest(int x0, int y0, int w, int h) {
        int most = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint32_t p = gl.Pixel(x, y);
                most = std::max(most, static_cast<int>((p & 255) + ((p >> 8) & 255) + ((p >> 16) & 255)));
            }
        return most;
    }

    ApplicationTestRig rig;
    GlTestContext gl;
    Application* app = nullptr;
};

TEST_F(LoadGameScreenDrawingTest, ARowNeedingAnUnknownModuleIsGrey) {
    app->HandleCommand(299);
    Frames(4);
    ASSERT_NE(app->loadScreen, nullptr);
    ASSERT_EQ(app->loadScreen->Entries().size(), 2u);
    const int playable = Brightest(LoadGameScreen::kListX, LoadGameScreen::kFirstRowY, 200, 14);
    const int grey = Brightest(LoadGameScreen::kListX, LoadGameScreen::kFirstRowY - LoadGameScreen::kRowStep, 200, 14);
    EXPECT_GT(playable, 600) << "white";
    EXPECT_LT(grey, 400) << "grey";
    EXPECT_GT(grey, 150) << "but written";
    // The selector ring before the first row, none before the second.
    EXPECT_GT(Brightest(216, 463, 10, 10), 300);
    EXPECT_LT(Brightest(216, 443, 10, 10), 150);
}

}  // namespace
