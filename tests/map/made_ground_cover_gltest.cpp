// The data maker's ground-cover pictures and one frame of ground cover drawn
// with them on a real (headless Mesa) context: a battle map of grass seen
// from a soldier's height shows its billboards over the bare ground.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/Image.h"
#include "map/BattleMap.h"
#include "map/GroundCover.h"
#include "map/TerrainPatch.h"
#include "platform/Random.h"
#include "support/MadeDataGlTest.h"

namespace {

class MadeGroundCoverGl : public MadeDataGlTest {
protected:
    // The two resets run before the base teardown, so neither the generator's state nor the
    // remembered detail factors carry over into the next test.
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
        MadeDataGlTest::TearDown();
    }
    // Reads the current 64 x 64 viewport back as RGBA bytes, 16384 in all, so it has to be called
    // before the next clear wipes the frame.
    std::vector<std::uint8_t> Frame() {
        std::vector<std::uint8_t> pixels(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
};

TEST_F(MadeGroundCoverGl, EveryCoverKindHasACutOutPictureThatStandsOnItsFoot) {
    // Kind 0 is skipped; the pictures are checked from kind 1 up.
    for (std::int32_t k = 1; k < kGroundCoverKindCount; ++k) {
        const char* name = kGroundCoverKinds[k].texture;
        SCOPED_TRACE(name);
        const std::unique_ptr<Image> picture = Image::FromResource(name, Image::kNoRectangleTexture);
        // An assertion rather than an expectation: the loops below read texels, which needs a
        // loaded picture.
        ASSERT_TRUE(picture->IsLoaded());
        EXPECT_EQ(picture->Width(), 64);
        EXPECT_EQ(picture->Height(), 64);
        EXPECT_EQ(picture->AlphaMode(), Image::kAlphaTested);
        std::int32_t low = 0;
        std::int32_t clear = 0;
        for (std::int32_t y = 0; y < 64; ++y) {
            for (std::int32_t x = 0; x < 64; ++x) {
                const bool opaque = (picture->PixelAt(x, y) >> 24) != 0;
                // Rows 0 to 15 count as the foot, so a picture whose plant floats above them
                // leaves `low` at 0 and fails.
                if (opaque && y < 16) ++low;
                if (!opaque) ++clear;
            }
        }
        EXPECT_GT(low, 0);
        // More than 1024 of the 4096 texels, a quarter of the picture, must be fully transparent.
        EXPECT_GT(clear, 64 * 16);
    }
}

TEST_F(MadeGroundCoverGl, AFrameOfGrassShowsItsBillboards) {
    PrepareGroundCoverSets();
    BattleMap map(2, 2, nullptr);
    map.AllocateCells(true);
    for (MapCell& c : map.cells) c.terrain = 26;  // grass
    PerspectiveCamera camera;
    camera.SetEye(16, 2, 0.8f);
    camera.LookAt(Vector3(16, 30, 0), nullptr);
    camera.farDistance = 500;
    camera.SetFieldOfView(50.0f);
    glViewport(0, 0, 64, 64);
    glEnable(GL_DEPTH_TEST);
    camera.ApplyProjection(true);

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map.Draw();
    const std::vector<std::uint8_t> bare = Frame();
    // The ground is drawn afresh with the same camera, so a pixel that differs from `bare` comes
    // from the cover pass.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map.Draw();
    map.DrawGroundCoverPass(nullptr);
    const std::vector<std::uint8_t> covered = Frame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    std::int32_t changed = 0;
    // Steps one RGBA pixel at a time and leaves alpha out, so only a visible colour change counts.
    for (std::size_t i = 0; i < bare.size(); i += 4) {
        if (bare[i] != covered[i] || bare[i + 1] != covered[i + 1] || bare[i + 2] != covered[i + 2]) ++changed;
    }
    // More than 64 of the 4096 pixels, about one row's worth, so a few stray pixels are not
    // enough.
    EXPECT_GT(changed, 64);
    const GroundCoverTextureSlot& grass = map.groundCoverTextures[1];
    EXPECT_NE(grass.texture.texture, 0u);
    EXPECT_EQ(grass.alphaMode, 1);
    // Only the kinds the frame needed were loaded.
    EXPECT_EQ(map.groundCoverTextures[14].texture.texture, 0u);
}

}  // namespace
