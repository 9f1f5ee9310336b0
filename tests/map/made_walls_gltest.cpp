// Wall pieces over the data maker's textures: a piece read from its record
// takes the side and top textures its type names, and a stone wall built
// from a hand-made map's tiles is drawn on the Mesa context in them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "map/MapTile.h"
#include "map/WallDrawing.h"
#include "map/WallSegment.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/MadeDataGlTest.h"

namespace {

class MadeWallsGl : public MadeDataGlTest {
protected:
    void TearDown() override {
        ResetWallBatches();
        MadeDataGlTest::TearDown();
    }
};

TEST_F(MadeWallsGl, ABocageBendReadFromItsRecordTakesTheHedgeTextures) {
    MemoryStream s(256);
    WallSegment(0, 0, 6, 5, false, 0, Vector3(4.0f, 4.0f, 0.0f), nullptr).Write(s);
    s.Seek(0, 0);
    const std::unique_ptr<WallSegment> bend = WallSegment::ReadFromStream(s, nullptr);
    ASSERT_NE(bend, nullptr);
    TextureCache& textures = gEnvironment->Textures();
    const TextureEntry* side = textures.CachedTexture("bocage model");
    const TextureEntry* top = textures.CachedTexture("bocage model top");
    ASSERT_NE(side, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(bend->partTextures[0].texture, side->texture);
    EXPECT_EQ(bend->partTextures[1].texture, top->texture);
    EXPECT_EQ(bend->partTextures[0].width, 128) << "the made picture, not the placeholder";
    EXPECT_NE(side->texture, top->texture);
}

TEST_F(MadeWallsGl, AStoneWallFromTheTilesIsDrawnInItsTextures) {
    BattleMap map(1, 1, nullptr);
    std::vector<MapTile> tiles(4);
    tiles[0].featurePiece = 4;  // stone wall, south to north at x = 3.5
    map.AssignTileCoordinates(tiles);
    map.BuildTileLocations(tiles);
    map.BuildWallsFromTiles(tiles);
    map.LinkWalls();
    ASSERT_EQ(map.walls.size(), 3u);

    PerspectiveCamera camera;
    camera.SetEye(-6.0f, 3.5f, 0.5f);
    camera.LookAt(Vector3(3.5f, 3.5f, 0.4f), nullptr);
    camera.SetFieldOfView(60.0f);
    camera.ApplyProjection(true);
    glViewport(0, 0, 64, 64);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    SetCullMode(1);
    map.DrawWalls();
    // The middle of the view is the wall's west face: grey stone, not the
    // blue behind it.
    const std::uint32_t pixel = gl_.Pixel(32, 32);
    const std::int32_t r = pixel & 255, g = (pixel >> 8) & 255, b = (pixel >> 16) & 255;
    EXPECT_GT(r, 40);
    EXPECT_LT(std::abs(r - b), 60) << "stone is grey";
    EXPECT_LT(std::abs(r - g), 40);
    // The same frame again draws from the cache.
    EXPECT_EQ(DrawWallList(map.walls, false, nullptr), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
