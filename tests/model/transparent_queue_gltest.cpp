// The transparent queue: what is queued, and the far-to-near draw with depth
// writes off.
#include "model/TransparentQueue.h"

#include <GL/gl.h>

#include <string>
#include <vector>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/MeshDrawing.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"
#include "support/SceneGlTest.h"

namespace {

// Records each draw: its name, the opacity and the GL state it was drawn in.
struct DrawRecord {
    std::string name;
    float opacity = 0.0f;
    bool depthWrites = true;
    bool drawingTransparent = false;
};

// Stands in for a scene object and turns each draw into a record. Objects that share one log write
// to it in the order they are drawn, so the log is the draw order. The log is held by reference
// and must outlive them.
class RecordingObject final : public WorldObject {
public:
    RecordingObject(std::string name, std::vector<DrawRecord>& log) : name_(std::move(name)), log_(log) {}
    void Draw(float opacity) override {
        // The mask is read from GL during the draw, since the queue puts it back before a test
        // could look.
        GLboolean writes = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        log_.push_back({name_, opacity, writes == GL_TRUE, gDrawingTransparent});
        // A translucent object queues itself whenever it is drawn; the
        // queue's own draw must not queue it again.
        if (queueWhenDrawn) QueueTransparentObject(*this, opacity);
    }
    bool queueWhenDrawn = false;

private:
    std::string name_;
    std::vector<DrawRecord>& log_;
};

// The queue is global and outlives each test, so it is emptied on both sides; a leftover entry
// would upset the next test's size checks.
class TransparentQueueTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ClearTransparentQueue();
    }
    void TearDown() override {
        ClearTransparentQueue();
        SceneGlTest::TearDown();
    }
    // An object at distance d from the camera's eye, along its view.
    void PlaceAhead(WorldObject& object, float d) {
        // With the direction at unit length, d is the true distance: 30 ahead gives a squared
        // distance of 900.
        object.position = camera.eye + camera.direction.Normalized() * d;
    }
    std::vector<DrawRecord> log;
};

TEST_F(TransparentQueueTest, QueuedObjectsAreDrawnFarthestFirstWithDepthWritesOff) {
    // Starting from both mask states shows that the earlier state is restored, not simply switched
    // on.
    for (const bool writesBefore : {true, false}) {
        SCOPED_TRACE(writesBefore ? "depth writes on before" : "depth writes off before");
        log.clear();
        RecordingObject near("near", log), far("far", log), middle("middle", log);
        PlaceAhead(near, 10);
        PlaceAhead(far, 30);
        PlaceAhead(middle, 20);
        camera.ApplyProjection(true);
        // Queued near, far, middle: neither this order nor its reverse is far to near, so only a
        // sort by distance passes.
        EXPECT_EQ(QueueTransparentObject(near, 0.25f), 0.25f);
        QueueTransparentObject(far, 0.5f);
        QueueTransparentObject(middle, 0.75f);
        ASSERT_EQ(gTransparentQueue.size(), 3u);
        // Entry 1 is still the second one queued, because sorting waits for the draw.
        EXPECT_NEAR(gTransparentQueue[1].distanceSquared, 900.0f, 0.01f);
        EXPECT_TRUE(log.empty());

        glDepthMask(writesBefore ? GL_TRUE : GL_FALSE);
        DrawTransparentObjects();
        ASSERT_EQ(log.size(), 3u);
        const char* order[] = {"far", "middle", "near"};
        // Listed in draw order, so each opacity must travel with its object through the sort.
        const float opacity[] = {0.5f, 0.75f, 0.25f};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(log[i].name, order[i]);
            EXPECT_EQ(log[i].opacity, opacity[i]);
            EXPECT_FALSE(log[i].depthWrites);
            EXPECT_TRUE(log[i].drawingTransparent);
        }
        GLboolean writes = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
        EXPECT_EQ(writes == GL_TRUE, writesBefore);
        EXPECT_FALSE(gDrawingTransparent);
        EXPECT_TRUE(gTransparentQueue.empty());
    }
}

TEST_F(TransparentQueueTest, ObjectsAtOneDistanceKeepTheirOrder) {
    std::vector<RecordingObject> objects;
    // All six are built before the first is queued, so the vector never moves an object the queue
    // has yet to draw.
    objects.reserve(6);
    for (int i = 0; i < 6; ++i) objects.emplace_back(std::to_string(i), log);
    camera.ApplyProjection(true);
    for (RecordingObject& object : objects) {
        // The same sum places each object, so the distances tie exactly and only a stable order
        // keeps 0 to 5.
        PlaceAhead(object, 15);
        QueueTransparentObject(object, 1.0f);
    }
    DrawTransparentObjects();
    ASSERT_EQ(log.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(log[i].name, std::to_string(i));
}

TEST_F(TransparentQueueTest, NothingIsQueuedWhileTheQueueDrawsWhilePickingOrInTheDepthPass) {
    RecordingObject object("object", log);
    PlaceAhead(object, 12);
    camera.ApplyProjection(true);

    // While the queue draws: the object queues itself from its draw.
    object.queueWhenDrawn = true;
    QueueTransparentObject(object, 0.5f);
    // The object tries to queue itself from inside this draw; if accepted, it would show as a
    // second record or a leftover entry.
    DrawTransparentObjects();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(gTransparentQueue.empty());
    object.queueWhenDrawn = false;

    struct Case {
        const char* name;
        bool picking;
        std::int32_t shadowPass;
        // Of the pass modes tried, only 1 keeps the object out; 0 and 2 queue it.
        bool queued;
    } cases[] = {
        {"picking", true, 0, false},
        {"shadow depth pass", false, 1, false},
        {"shadowed pass", false, 2, true},
        {"no shadows", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPicking = c.picking;
        gShadowPassMode = c.shadowPass;
        // The opacity comes back unchanged whether or not the object was queued.
        EXPECT_EQ(QueueTransparentObject(object, 0.5f), 0.5f);
        EXPECT_EQ(gTransparentQueue.size(), c.queued ? 1u : 0u);
        gPicking = false;
        gShadowPassMode = 0;
        ClearTransparentQueue();
    }
}

TEST_F(TransparentQueueTest, AnEmptyQueueLeavesDepthWritesAlone) {
    // Writes start off, so an empty draw that ended by switching them on would be caught.
    glDepthMask(GL_FALSE);
    DrawTransparentObjects();
    GLboolean writes = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_EQ(writes, GL_FALSE);
    EXPECT_FALSE(gDrawingTransparent);
}

}  // namespace
