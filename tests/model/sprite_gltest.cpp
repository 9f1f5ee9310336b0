// Billboards drawn on the headless Mesa context: one frame of each kind in
// its texture, the frame of the game clock's time, a puff that waits for its
// start, a grey override, a mode-3 quad seen from behind with back faces
// culled, the additive blend, and the draw leaving the blend state as it
// found it.
#include <GL/gl.h>

#include <vector>

#include "gfx/GlHelpers.h"
#include "model/AnimatedSprite.h"
#include "model/BeamSprite.h"
#include "model/PuffSprite.h"
#include "model/Sprite.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class SpriteGl : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ResetRandom();
        environment->SetGameTime(1000);
        glEnable(GL_TEXTURE_2D);
        red = SolidTexture(kRed);
        green = SolidTexture(kGreen);
        white = SolidTexture(kWhite);
        ClearView();
    }
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        SceneGlTest::TearDown();
    }
    // The sprite shows a test texture it does not own.
    template <typename S>
    void DrawWith(S& sprite, const TextureRef& shown, float opacity = 1.0f) {
        sprite.texture = shown;
        sprite.Draw(opacity);
        sprite.texture = TextureRef{};
    }
    // The colour at a world point as 0xAABBGGRR.
    std::uint32_t PixelAt(const Vector3& p) {
        int x = 0;
        int y = 0;
        if (!WindowOf(p, x, y)) return 0;
        return gl_.Pixel(x, y) | 0xFF000000u;
    }

    TextureRef red;
    TextureRef green;
    TextureRef white;
    const Vector3 origin{0, 0, 0};
};

TEST_F(SpriteGl, EachFacingModeDrawsItsQuadInItsTexture) {
    for (std::int32_t mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        ClearView();
        Sprite s(mode, 8.0f, 8.0f, "", nullptr, false, false);
        // Mode 3 faces its local +x: turned to look back at the camera.
        if (mode == 3) s.orientation.FromAxisAngle(Vector3(0, 0, 1), 1.5707964f);
        DrawWith(s, red);
        EXPECT_EQ(PixelAt(origin), Rgba(255, 0, 0));
        EXPECT_EQ(PixelAt(Vector3(0, 0, 12)), Rgba(0, 0, 0)) << "nothing beyond the quad";
        EXPECT_TRUE(s.drawn);
    }
}

TEST_F(SpriteGl, AModeThreeQuadSeenFromBehindIsStillDrawn) {
    SetCullMode(1);
    for (float angle : {1.5707964f, -1.5707964f}) {
        ClearView();
        Sprite s(3, 8.0f, 8.0f, "", nullptr, false, false);
        s.orientation.FromAxisAngle(Vector3(0, 0, 1), angle);
        DrawWith(s, red);
        EXPECT_EQ(PixelAt(origin), Rgba(255, 0, 0)) << angle;
        EXPECT_EQ(CurrentCullMode(), 1) << "culling comes back";
    }
    SetCullMode(0);
}

TEST_F(SpriteGl, BrightnessDrawsGreyOverTheTexture) {
    Sprite s(0, 8.0f, 8.0f, "", nullptr, false, false);
    s.SetBrightness(-0.5f);
    DrawWith(s, white);
    EXPECT_EQ(PixelAt(origin), Rgba(0, 0, 0));
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawWith(s, white);
    EXPECT_EQ(PixelAt(origin), Rgba(0, 0, 0)) << "black, not the blue behind";
    s.SetBrightness(0.5f);
    DrawWith(s, white);
    const std::uint32_t grey = PixelAt(origin);
    EXPECT_NEAR(static_cast<int>(grey & 0xFF), 128, 2);
    s.SetBrightness(1.0f);
    DrawWith(s, white);
    EXPECT_EQ(PixelAt(origin), Rgba(255, 255, 255));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f) << "the colour is reset after the draw";
}

TEST_F(SpriteGl, AnAnimatedSpriteShowsTheFrameOfTheGameClock) {
    FrameTable table{&green, &red};
    AnimatedSprite s(0, 8.0f, 8.0f, &table, 200, 0, false, nullptr, false, false);
    s.Draw(1.0f);
    EXPECT_EQ(PixelAt(origin), Rgba(0, 255, 0));
    environment->SetGameTime(1150);
    s.Draw(1.0f);
    EXPECT_EQ(PixelAt(origin), Rgba(255, 0, 0));
    EXPECT_EQ(s.texture.texture, 0u) << "the frame's texture is not kept";
    // A table without frames draws the sprite as a still.
    FrameTable none;
    AnimatedSprite still(0, 8.0f, 8.0f, &none, 0, 0, true, nullptr, false, false);
    ClearView();
    DrawWith(still, green);
    EXPECT_EQ(PixelAt(origin), Rgba(0, 255, 0));
}

TEST_F(SpriteGl, APuffDrawsOnlyInItsLifeAndLeavesThePolygonOffset) {
    FrameTable table{&red};
    PuffSprite p(0, 8.0f, 8.0f, &table, false, 1000, 1.0f, 0, 0, 500);
    p.Draw(1.0f);
    EXPECT_EQ(PixelAt(origin), Rgba(0, 0, 0)) << "not before its start";
    environment->SetGameTime(1500);
    p.Draw(1.0f);
    EXPECT_EQ(PixelAt(origin), Rgba(255, 0, 0));
    EXPECT_EQ(gPolygonOffset, 0);
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    ClearView();
    environment->SetGameTime(2500);
    p.Draw(1.0f);
    EXPECT_EQ(PixelAt(origin), Rgba(0, 0, 0)) << "nor after its end";
}

TEST_F(SpriteGl, ABeamDrawsItsStripAndAnAdditiveOneAddsToTheFrame) {
    BeamSprite b("", 0.0f, false);
    const Vector3 tail(-10, 0, 0);
    const Vector3 head(10, 0, 0);
    b.SetEndpoints(&tail, &head);
    b.halfWidth = 2.0f;
    DrawWith(b, red);
    EXPECT_EQ(PixelAt(origin), Rgba(255, 0, 0));
    EXPECT_EQ(PixelAt(Vector3(0, 0, 6)), Rgba(0, 0, 0));
    // Additive: (one, one minus source alpha) adds the opaque texture over
    // green; the blend factors are back to the usual ones afterwards.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    BeamSprite glow("", 0.0f, true);
    glow.SetEndpoints(&tail, &head);
    glow.halfWidth = 2.0f;
    glow.material.alpha = 0.5f;  // blended
    DrawWith(glow, red);
    const std::uint32_t added = PixelAt(origin);
    EXPECT_EQ(added & 0xFF, 255u);
    EXPECT_GT((added >> 8) & 0xFF, 100u) << "the green behind is kept";
    GLint source = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(SpriteGl, FrameTablesLoadEveryFrameAndGiveThemBack) {
    FrameTable table;
    BuildFrameTable(table, "explosiona", 3, 1);
    ASSERT_EQ(table.size(), 3u);
    for (const TextureRef* ref : table) EXPECT_NE(ref->texture, 0u) << "the missing-file picture at least";
    ReleaseFrameTable(table);
    EXPECT_TRUE(table.empty());
}

}  // namespace
