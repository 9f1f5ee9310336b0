// The cover-arc overlay drawn on the test context: a quarter sector over
// flat ground colours the pixels inside it and none outside it, the GL
// state it touches is as before (the vertex array back on, the colour
// white), and the battle view lays the selected unit's cover arc order on
// the ground.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "battle/Battle.h"
#include "battle/FireOrder.h"
#include "battle/IdRegistry.h"
#include "map/BattleMap.h"
#include "model/TransparentQueue.h"
#include "platform/Random.h"
#include "scene/ArcOverlay.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/SceneGlTest.h"
#include "unit/Team.h"

namespace {

// Judges overlays by their pixels: a test clears the view, draws, and reads colours back at points
// projected from the overlay's plane. The fixture publishes flat ground through gBattleMap and
// aims the shared camera at its middle before the test makes its overlays. Three tests call Draw
// directly. The battle test goes through DrawUnitOverlays, which only queues the overlay, so
// DrawTransparentObjects has to run before a pixel is read.
constexpr float kCentre = 32.0f;

class ArcOverlayGl : public SceneGlTest {
protected:
    // Flat ground 64 m square at height 2 under a camera looking down on
    // its middle.
    ArcOverlayGl() : map(4, 4, nullptr) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        for (float& h : map.grid.samples) h = 2.0f;
        gBattleMap = &map;
        // The eye stands 20 m south of the middle and 60 m up, so the ground is seen at a slant.
        camera.SetEye(kCentre, kCentre - 20.0f, 60.0f);
        camera.LookAt(Vector3(kCentre, kCentre, 0.0f), nullptr);
        camera.ApplyProjection(true);
    }
    // The global pointer goes first, because it refers to the map member of this fixture.
    void TearDown() override {
        gBattleMap = nullptr;
        SceneGlTest::TearDown();
    }
    // The red channel on the overlay's plane, dx and dy from its centre.
    int RedOnOverlay(float dx, float dy) {
        // The lift belongs in the sampled height: under the slanted view, a point at the bare
        // ground height projects to a slightly different pixel.
        return RedAt(Vector3(kCentre + dx, kCentre + dy, 2.0f + ArcOverlay::kLift));
    }
    BattleMap map;
};

TEST_F(ArcOverlayGl, AQuarterSectorColoursTheGroundInsideItOnly) {
    // East to north, 15 m: four rings, sixteen steps.
    ArcOverlay overlay(kCentre, kCentre, 0.0f, 15.0f, 1.5707964f, 15.0f, {1.0f, 0.0f, 0.0f});
    ClearView();
    overlay.Draw(1.0f);
    struct Spot {
        const char* what;
        float dx, dy;
        bool red;
    };
    // The distances decide the cases: (9, 9) is 12.7 m out at 45 degrees and so inside 15 m, while
    // (14, 10) has a direction inside the sector but is 17.2 m out.
    const Spot spots[] = {
        {"inside, near the centre", 1.5f, 1.0f, true},
        {"inside, in the outer ring", 9.0f, 9.0f, true},
        {"inside, along the east edge", 12.0f, 0.8f, true},
        {"west of the sector", -6.0f, 6.0f, false},
        {"south of the sector", 6.0f, -6.0f, false},
        {"beyond its radius", 14.0f, 10.0f, false},
    };
    for (const Spot& s : spots) {
        const int red = RedOnOverlay(s.dx, s.dy);
        ASSERT_GE(red, 0) << s.what;
        if (s.red) {
            EXPECT_GT(red, 200) << s.what;
        } else {
            EXPECT_EQ(red, 0) << s.what;
        }
    }
}

TEST_F(ArcOverlayGl, TheStateItChangesIsAsBeforeAfterEachDraw) {
    ArcOverlay overlay(kCentre, kCentre, 0.0f, 10.0f, 3.0f, 10.0f, {0.0f, 1.0f, 0.0f});
    struct Case {
        const char* what;
        bool texturing;
        float opacity;
    };
    const Case cases[] = {
        {"textured, opaque", true, 1.0f},
        {"textured, translucent", true, 0.4f},
        {"untextured, translucent", false, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.texturing) {
            glEnable(GL_TEXTURE_2D);
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        glDisable(GL_BLEND);
        glEnableClientState(GL_VERTEX_ARRAY);
        // A grey that is neither white nor the overlay's green, so that white read back afterwards
        // can only have been set during the draw.
        glColor4f(0.3f, 0.3f, 0.3f, 0.3f);
        ClearView();
        overlay.Draw(c.opacity);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) != GL_FALSE, c.texturing);
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
        EXPECT_NE(glIsEnabled(GL_VERTEX_ARRAY), GL_FALSE);
        GLfloat colour[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_FLOAT_EQ(colour[0], 1.0f);
        EXPECT_FLOAT_EQ(colour[1], 1.0f);
        EXPECT_FLOAT_EQ(colour[2], 1.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Green is the second byte of the packed pixel, hence the shift by 8.
        const int green = static_cast<int>((gl_.Pixel(0, 0) >> 8) & 0xff);
        EXPECT_EQ(green, 0) << "a corner of the view lies off the sector";
    }
    glDisable(GL_TEXTURE_2D);
}

TEST_F(ArcOverlayGl, TheSelectedUnitsCoverArcLiesOnTheGroundOfTheView) {
    ClearIdRegistries();
    ResetRandom();
    {
        FakeBattleHost host;
        Battle battle(0);
        battle.camera = &camera;
        Team* team = AddActiveTeam(0);
        // The soldiers stand a metre either side of kCentre, which puts the unit's centre, and so
        // the arc's, exactly there.
        AddActiveSoldier(0, {kCentre - 1.0f, kCentre, 2.0f}, team);
        AddActiveSoldier(0, {kCentre + 1.0f, kCentre, 2.0f}, team);
        // North-east, 20 m wide either side of 45 degrees, 14 m out.
        team->fireOrder.type = FireOrder::kCoverArc;
        team->fireOrder.arc = CoverArc{0.7853982f, 0.35f, 14.0f, 14.0f};
        host.localSide = 0;
        host.selectedUnit = team;

        camera.ApplyProjection(true);
        ClearView();
        battle.ResetOverlayPools();
        battle.DrawUnitOverlays(nullptr);
        ASSERT_EQ(gTransparentQueue.size(), 1u);
        DrawTransparentObjects();
        // The arc spans 0.35 rad, about 20 degrees, either side of 45, so roughly 25 to 65
        // degrees. (6, 6) lies in it 8.5 m out; (8, 1) is at 7 degrees, and (11, 11) is 15.6 m
        // out, past 14. Any red above 0 will do, since this overlay is blended in faintly.
        EXPECT_GT(RedOnOverlay(6.0f, 6.0f), 0) << "inside the arc";
        EXPECT_EQ(RedOnOverlay(8.0f, 1.0f), 0) << "east of it";
        EXPECT_EQ(RedOnOverlay(-6.0f, 6.0f), 0) << "behind the unit's left";
        EXPECT_EQ(RedOnOverlay(11.0f, 11.0f), 0) << "beyond its range";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        host.selectedUnit = nullptr;
    }
    // Reached only after the block has destroyed the battle and then the host.
    gBattle = nullptr;
    ClearIdRegistries();
    ResetRandom();
}

TEST_F(ArcOverlayGl, AnOverlayWithoutAreaDrawsNothing) {
    // Both radii are 0, so there are no rings and Draw has to leave before it touches the
    // texturing switch.
    ArcOverlay flat(kCentre, kCentre, 0.0f, 0.0f, 3.0f, 0.0f, {1.0f, 0.0f, 0.0f});
    ClearView();
    glEnable(GL_TEXTURE_2D);
    flat.Draw(1.0f);
    EXPECT_EQ(RedOnOverlay(0.0f, 0.0f), 0);
    EXPECT_NE(glIsEnabled(GL_TEXTURE_2D), GL_FALSE) << "nothing drawn, nothing changed";
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
