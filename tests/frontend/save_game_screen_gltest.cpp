// The save dialog drawn: its dark blue background inside a black border of
// five pixels on all four sides.
#include <gtest/gtest.h>

#include <cstdint>

#include "application/Application.h"
#include "battle/Battle.h"
#include "frontend/SaveGameScreen.h"
#include "platform/Environment.h"
#include "support/ApplicationTestRig.h"
#include "support/GlTestContext.h"

namespace {

int Blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 255); }

TEST(SaveGameScreenDrawingTest, TheBackgroundLiesInsideAFivePixelBlackBorder) {
    ApplicationTestRig rig;
    GlTestContext gl;
    ASSERT_TRUE(rig.MakeData(WARGAME_BINARY_DIR "/tools/datamaker/datamaker"));
    ASSERT_TRUE(gl.Make(1024, 768)) << gl.Error();
    rig.StartEnvironment();
    auto* app = new Application();
    auto* screen = new SaveGameScreen(rig.environment->Root(), true, false);
    for (int i = 0; i < 3; ++i) {
        rig.clock.Advance(16);
        rig.environment->PumpFrame();
        rig.environment->TickWidgets();
        rig.environment->DrawFrame(0, 0);
    }
    const int x0 = screen->X();
    const int y0 = screen->Y();
    const int w = SaveGameScreen::kWidth;
    const int h = SaveGameScreen::kHeight;
    // Along each side: the border's pixels, then the background's just
    // inside it (away from the labels and buttons).
    struct Probe {
        int x, y;
        bool border;
    };
    const Probe probes[] = {
        {x0 + w / 2, y0 + 2, true},       {x0 + w / 2, y0 + 7, false},       // bottom
        {x0 + w / 2, y0 + h - 3, true},   {x0 + w / 2, y0 + h - 8, false},   // top
        {x0 + 2, y0 + h / 2, true},       {x0 + 7, y0 + h / 2, false},       // left
        {x0 + w - 3, y0 + h / 2, true},   {x0 + w - 8, y0 + h / 2, false},   // right
    };
    for (const Probe& p : probes) {
        const std::uint32_t c = gl.Pixel(p.x, p.y);
        if (p.border) {
            EXPECT_EQ(c & 0xffffff, 0u) << p.x << "," << p.y;
        } else {
            EXPECT_GT(Blue(c), 30) << p.x << "," << p.y;
        }
    }
    delete app;
    delete gBattle;
    gBattle = nullptr;
}

}  // namespace
