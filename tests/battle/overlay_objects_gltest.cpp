// The overlays' lines drawn on the headless Mesa context: a target line is
// left out of the picking pass and drawn otherwise; a path line draws its end
// marker at its far end and hands its pause's countdown to the view only when
// that end projects onto the screen.
#include <GL/gl.h>

#include <algorithm>
#include <memory>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "battle/OverlayObjects.h"
#include "gfx/Camera.h"
#include "platform/Random.h"
#include "support/FakeBattleHost.h"
#include "support/SceneGlTest.h"

namespace {

class OverlayObjectsGl : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->camera = &camera;
        red = SolidTexture(0xFF0000FFu);
        glEnable(GL_TEXTURE_2D);
        ClearView();
    }
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        gPicking = false;
        battle.reset();
        ClearIdRegistries();
        SceneGlTest::TearDown();
    }
    // Draws the beam in the test's red instead of its own texture.
    template <typename Line>
    void DrawInRed(Line& line, float opacity) {
        const TextureRef own = line.texture;
        line.texture = red;
        line.Draw(opacity);
        line.texture = own;
    }
    // The brightest red within two pixels of a world point's window position.
    int RedNear(const Vector3& p) {
        int x = 0;
        int y = 0;
        if (!WindowOf(p, x, y)) return 0;
        int most = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) most = std::max(most, static_cast<int>(gl_.Pixel(x + dx, y + dy) & 0xFF));
        }
        return most;
    }
    template <typename Line>
    static void Stretch(Line& line, const Vector3& tail, const Vector3& head) {
        line.SetEndpoints(&tail, &head);
    }

    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    TextureRef red;
};

TEST_F(OverlayObjectsGl, ATargetLineIsLeftOutOfThePickingPassAndDrawnOtherwise) {
    OverlayBeam* line = battle->targetLinePool->Acquire();
    Stretch(*line, Vector3(-10, 0, 0), Vector3(10, 0, 0));
    line->halfWidth = 2.0f;
    gPicking = true;
    DrawInRed(*line, 1.0f);
    gPicking = false;
    EXPECT_EQ(RedAt(Vector3(0, 0, 0)), 0) << "nothing drawn while the view picks";
    DrawInRed(*line, 1.0f);
    EXPECT_EQ(RedAt(Vector3(0, 0, 0)), 255);
}

TEST_F(OverlayObjectsGl, TheEndMarkerStandsAtTheFarEnd) {
    for (const std::int32_t shape : {-1, 0}) {
        SCOPED_TRACE(shape);
        ClearView();
        PathLine* line = battle->pathLinePool->Acquire();
        Stretch(*line, Vector3(-12, 0, 0), Vector3(6, 0, 0));
        line->halfWidth = 0.1f;
        line->hasEndMarker = true;
        line->markerShape = shape;
        line->selected = true;
        line->pause = 0;
        glDisable(GL_TEXTURE_2D);
        line->Draw(1.0f);
        glEnable(GL_TEXTURE_2D);
        EXPECT_GT(RedNear(Vector3(6, 0, 0)), 100) << "the white marker at the head";
        EXPECT_EQ(RedNear(Vector3(-12, 0, 0)), 0) << "none at the tail";
        battle->pathLinePool->ReleaseAll();
    }
}

TEST_F(OverlayObjectsGl, ThePauseCountdownIsShownOnlyWhenTheMarkerProjects) {
    PathLine* line = battle->pathLinePool->Acquire();
    line->halfWidth = 0.5f;
    line->pause = 2500;
    Stretch(*line, Vector3(-5, 0, 0), Vector3(0, 0, 0));
    DrawInRed(*line, 0.5f);
    ASSERT_EQ(host.countdowns.size(), 1u);
    EXPECT_EQ(host.countdowns[0].ms, 2500);
    std::int32_t x = 0;
    std::int32_t y = 0;
    ASSERT_TRUE(camera.ProjectToScreen(64.0f, 64.0f, Vector3(0, 0, 0), x, y, false));
    EXPECT_EQ(host.countdowns[0].x, x);
    EXPECT_EQ(host.countdowns[0].y, y + 15) << "15 pixels above the marker";

    // Behind the eye (the camera stands at y = -30 looking toward +y).
    Stretch(*line, Vector3(0, -40, 0), Vector3(0, -60, 0));
    DrawInRed(*line, 0.5f);
    EXPECT_EQ(host.countdowns.size(), 1u) << "a far end behind the eye shows no countdown";
    // No pause: no countdown.
    line->pause = 0;
    Stretch(*line, Vector3(-5, 0, 0), Vector3(0, 0, 0));
    DrawInRed(*line, 0.5f);
    EXPECT_EQ(host.countdowns.size(), 1u);
}

}  // namespace
