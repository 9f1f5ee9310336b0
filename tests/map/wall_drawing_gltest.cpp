// Wall pieces drawn on a real (headless Mesa) context: the batches a list
// queues and keeps while the camera stands still, the detail a piece shows
// at a distance, its end caps, mirrored pieces under culling, and the two
// cache sets that keep the map's list and a piece drawn alone apart.
#include "map/WallDrawing.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "map/WallSegment.h"
#include "support/SceneGlTest.h"

namespace {

constexpr std::int32_t kStone = 1;
constexpr std::int32_t kStraight = 1;

class WallDrawingGl : public SceneGlTest {
protected:
    WallDrawingGl() : SceneGlTest(64) {}
    void SetUp() override {
        SceneGlTest::SetUp();
        ResetWallBatches();
        white = SolidTexture(0xFFFFFFFFu);
    }
    void TearDown() override {
        walls.clear();
        ResetWallBatches();
        SceneGlTest::TearDown();
    }
    // A straight stone wall along x at (x, y), textured white.
    WallSegment* Add(float x, float y, bool mirrored = false, std::int32_t rotation = 0) {
        owned.push_back(std::make_unique<WallSegment>(0, 0, kStone, kStraight, mirrored, rotation,
                                                      Vector3(x, y, 0.0f), nullptr));
        WallSegment* w = owned.back().get();
        w->partTextures[0] = white;
        w->partTextures[1] = white;
        walls.push_back(w);
        return w;
    }
    void LookFrom(const Vector3& eye, const Vector3& at) {
        camera.SetEye(eye);
        camera.LookAt(at, nullptr);
        camera.ApplyProjection(true);
    }
    std::size_t Quads(WallCacheSet set = WallCacheSet::kMapList) { return WallBatches(set, 1).QuadCount(); }

    TextureRef white;
    std::vector<std::unique_ptr<WallSegment>> owned;
    std::vector<WallSegment*> walls;
};

TEST_F(WallDrawingGl, AStillCameraDrawsFromTheCacheUntilAWallChanges) {
    Add(0, 0);
    Add(0, 4);
    LookFrom(Vector3(0, -30, 10), Vector3(0, 0, 0));
    EXPECT_EQ(DrawWallList(walls, false, nullptr), 2);
    const std::size_t quads = Quads();
    EXPECT_EQ(quads, 10u);  // two sides, two caps and a top each
    // The same camera: nothing queued, the same batches drawn.
    EXPECT_EQ(DrawWallList(walls, false, nullptr), 0);
    EXPECT_EQ(Quads(), quads);
    // A piece comes down: after the invalidation the list rebuilds without it.
    walls[1]->destroyed = true;
    InvalidateWallBatches();
    EXPECT_EQ(DrawWallList(walls, false, nullptr), 1);
    EXPECT_EQ(Quads(), 5u);
    // A moved camera rebuilds too.
    LookFrom(Vector3(1, -30, 10), Vector3(0, 0, 0));
    EXPECT_EQ(DrawWallList(walls, false, nullptr), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WallDrawingGl, DistantPiecesShowLessAndTheFarthestNothing) {
    struct Case {
        float distance;
        std::size_t quads;
    };
    // A 1 m wall: caps and top near, the two long faces beyond 175 m, and
    // nothing beyond 450 m and 750 detail metres (no battle: no zoom).
    const Case cases[] = {{100.0f, 5u}, {500.0f, 2u}, {800.0f, 0u}};
    Add(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        LookFrom(Vector3(0, -c.distance, 20), Vector3(0, 0, 0));
        DrawWallList(walls, false, nullptr);
        EXPECT_EQ(Quads(), c.quads);
    }
}

TEST_F(WallDrawingGl, LinkedEndsHaveNoCaps) {
    WallSegment* middle = Add(0, 0);
    WallSegment* east = Add(2.6667f, 0);
    WallSegment* west = Add(-2.6667f, 0);
    for (WallSegment* w : walls) w->LinkNeighbours(walls);
    ASSERT_EQ(middle->neighbours[0], east);
    ASSERT_EQ(middle->neighbours[1], west);
    LookFrom(Vector3(0, -30, 10), Vector3(0, 0, 0));
    DrawWallList({middle}, false, nullptr);
    EXPECT_EQ(Quads(), 3u);  // two sides and the top
    InvalidateWallBatches();  // another list under the same camera
    DrawWallList({east}, false, nullptr);
    EXPECT_EQ(Quads(), 4u);  // its eastern end is open
}

TEST_F(WallDrawingGl, MirroredPiecesAreDrawnWithTheOtherFacesCulled) {
    // A wall seen from above, back faces culled: its top shows whether the
    // piece is mirrored or not (mirrored, the top's corners run the other
    // way round and only the swapped culling keeps it).
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        walls.clear();
        ResetWallBatches();
        Add(0, 0, mirrored);
        LookFrom(Vector3(0, -0.5f, 8.0f), Vector3(0, 0, 0.75f));
        SetCullMode(1);
        ClearView();
        DrawWallList(walls, false, nullptr);
        EXPECT_GT(RedAt(Vector3(0.5f, 0.0f, 0.75f)), 200);
        EXPECT_EQ(CurrentCullMode(), 1) << "the saved cull mode comes back";
        ASSERT_EQ(WallBatches(WallCacheSet::kMapList, 1).batches.size(), 1u);
        EXPECT_EQ(WallBatches(WallCacheSet::kMapList, 1).batches.begin()->first.mirrored, mirrored ? 1 : 0);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WallDrawingGl, APieceDrawnAloneLeavesTheListsBatchesAlone) {
    // One cache used to serve both: with the camera unchanged the piece
    // redrew the whole list, after a move only itself was left in it.
    Add(0, 0);
    Add(0, 4);
    Add(0, 8);
    LookFrom(Vector3(0, -30, 10), Vector3(0, 4, 0));
    DrawWallList(walls, false, nullptr);
    ASSERT_EQ(Quads(), 15u);
    walls[0]->Draw(1.0f);
    EXPECT_EQ(Quads(WallCacheSet::kSinglePiece), 5u);
    EXPECT_EQ(Quads(), 15u);
    // Moved: the piece alone rebuilds its own cache; the list's stays whole
    // until the list draws again.
    LookFrom(Vector3(2, -30, 10), Vector3(0, 4, 0));
    walls[2]->Draw(1.0f);
    EXPECT_EQ(Quads(WallCacheSet::kSinglePiece), 5u);
    EXPECT_EQ(Quads(), 15u);
    EXPECT_EQ(DrawWallList(walls, false, nullptr), 3);
    // While picking, the caches are passed by.
    gPicking = true;
    EXPECT_EQ(DrawWallList(walls, false, nullptr), 3);
    EXPECT_EQ(DrawWallList(walls, false, nullptr), 3);
    gPicking = false;
    EXPECT_EQ(DrawWallList(walls, false, nullptr), 0);
}

TEST_F(WallDrawingGl, PiecesOutsideTheViewAreNotQueued) {
    Add(0, 0);
    Add(0, -60);  // behind the camera
    LookFrom(Vector3(0, -30, 10), Vector3(0, 0, 0));
    EXPECT_EQ(DrawWallList(walls, false, nullptr), 1);
}

}  // namespace
