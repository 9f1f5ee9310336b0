// Picking world objects in a view on the GL context: selection mode with
// its hit records (and an overflowing selection buffer), exact mode with its
// fallback point, the sphere test that narrows the candidates, and the
// frustum test.
#include "model/WorldObjectPicking.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

#include "app/ui/Widget.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/Segment.h"
#include "model/ModelHit.h"
#include "model/WorldObject.h"
#include "platform/Environment.h"
#include "support/SceneGlTest.h"

namespace {

// A cube of side 2 m about its position, drawn from both sides.
class BoxObject final : public WorldObject {
public:
    explicit BoxObject(const Vector3& at, float half = 1.0f) : half_(half) {
        position = at;
        bounds = Sphere(at, half * std::sqrt(3.0f));
    }
    void Draw(float) override {
        ++draws;
        const int cull = CurrentCullMode();
        SetCullMode(0);
        const Vector3& p = position;
        const float h = half_;
        glBegin(GL_QUADS);
        for (int axis = 0; axis < 3; ++axis) {
            for (const float side : {-h, h}) {
                for (int corner = 0; corner < 4; ++corner) {
                    const float a = (corner == 1 || corner == 2) ? h : -h;
                    const float b = corner >= 2 ? h : -h;
                    float v[3];
                    v[axis] = side;
                    v[(axis + 1) % 3] = a;
                    v[(axis + 2) % 3] = b;
                    glVertex3f(p.x + v[0], p.y + v[1], p.z + v[2]);
                }
            }
        }
        glEnd();
        SetCullMode(cull);
    }
    int draws = 0;

private:
    float half_;
};

// An object for exact mode: its segment test answers what it is told.
class ExactObject final : public WorldObject {
public:
    ExactObject(const Vector3& at, float radius) {
        position = at;
        bounds = Sphere(at, radius);
    }
    bool IntersectSegment(const Segment& segment, std::vector<ModelHit>& hits) override {
        ++tests;
        if (!hits_) return false;
        for (const Vector3& p : points) {
            ModelHit hit;
            hit.point = p;
            hit.t = (p - segment.start).Length() / segment.delta.Length();
            hits.push_back(hit);
        }
        return true;
    }
    bool IsInView(Camera&) override { return inView; }
    std::vector<Vector3> points;  // none: a hit without a point
    bool hits_ = true;
    bool inView = true;
    int tests = 0;
};

class PickingTest : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        view = new Widget(nullptr, 0, 0, ViewSize(), ViewSize(), true, false, false);
        camera.SetEye(0, -20, 0);
        camera.SetDirection(Vector3(0, 1, 0), nullptr);
        camera.nearDistance = 1;
        camera.farDistance = 500;
        view->Begin3D();
        camera.ApplyProjection(true);
    }
    void TearDown() override {
        delete view;
        // Selection mode leaves driver state that a destroyed context loses.
        gl_.KeepUntilExit();
        SceneGlTest::TearDown();
    }
    WorldObject* Pick(bool selection, int x, int y, const std::vector<WorldObject*>& objects,
                      Segment* segment = nullptr, Vector3* point = nullptr) {
        return PickWorldObject(*view, selection, x, y, camera, objects, segment, point);
    }
    Widget* view = nullptr;
};

TEST_F(PickingTest, SelectionPicksTheNearerOfTwoBoxesWhateverTheirOrder) {
    BoxObject near(Vector3(0, 0, 0));
    BoxObject far(Vector3(0, 10, 0));
    BoxObject aside(Vector3(30, 0, 0));  // its sphere misses the ray: never drawn
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst ? "near first" : "far first");
        std::vector<WorldObject*> objects = {&aside, &far};
        objects.insert(nearFirst ? objects.begin() : objects.end(), &near);
        Vector3 point(99, 99, 99);
        Segment segment;
        EXPECT_EQ(Pick(true, 32, 32, objects, &segment, &point), &near);
        // The hit lies on the near box's front face, on the ray.
        EXPECT_NEAR(point.y, -1.0f, 0.05f);
        EXPECT_NEAR(point.x, 0.0f, 0.4f);
        EXPECT_NEAR(point.z, 0.0f, 0.4f);
        EXPECT_NEAR(segment.delta.Normalized().y, 1.0f, 0.01f);
        EXPECT_FALSE(gPicking);
        EXPECT_EQ(environment->CurrentCamera(), nullptr);
    }
    EXPECT_EQ(aside.draws, 0);
    // Beside both boxes nothing is hit.
    EXPECT_EQ(Pick(true, 2, 2, {&near, &far}), nullptr);
}

TEST_F(PickingTest, ASelectionHitPointLiesOnThePickRayAwayFromTheCentre) {
    Segment ray;
    camera.PickSegment(10 / 64.0f, 50 / 64.0f, ray);
    BoxObject box(ray.start + ray.delta.Normalized() * 19.0f);
    Vector3 point;
    ASSERT_EQ(Pick(true, 10, 50, {&box}, nullptr, &point), &box);
    EXPECT_LT(std::sqrt(ray.LineDistanceSquaredTo(point)), 0.1f);
    EXPECT_LT((point - box.position).Length(), 1.8f);
}

TEST_F(PickingTest, AFlatViewPicksNothing) {
    Widget flat(nullptr, 0, 0, ViewSize(), ViewSize(), true, true, false);
    BoxObject box(Vector3(0, 0, 0));
    for (const bool selection : {true, false}) {
        EXPECT_EQ(PickWorldObject(flat, selection, 32, 32, camera, {&box}, nullptr, nullptr), nullptr);
    }
    EXPECT_EQ(box.draws, 0);
    EXPECT_FALSE(gPicking);
}

TEST_F(PickingTest, AnOverflowingSelectionBufferIsNoHit) {
    // 300 boxes under the pointer leave 300 hit records of 4 words: more
    // than the buffer holds, and GL answers -1 hits.
    std::vector<BoxObject> boxes;
    boxes.reserve(300);
    std::vector<WorldObject*> objects;
    for (int i = 0; i < 300; ++i) {
        boxes.emplace_back(Vector3(0, static_cast<float>(i) * 0.5f, 0));
        objects.push_back(&boxes.back());
    }
    Vector3 point(7, 7, 7);
    EXPECT_EQ(Pick(true, 32, 32, objects, nullptr, &point), nullptr);
    EXPECT_EQ(point, Vector3(7, 7, 7));
    EXPECT_FALSE(gPicking);
    // A buffer that holds them all still picks the nearest.
    objects.resize(200);
    EXPECT_EQ(Pick(true, 32, 32, objects), objects[0]);
}

TEST(SelectionHits, TheSmallestMinimumDepthWinsAndTheEarlierOnTies) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> buffer;
        std::int32_t hits;
        std::int32_t expected;
    } cases[] = {
        {"2^29 then 2^28", {1, 1u << 29, 1u << 30, 0, 1, 1u << 28, 1u << 30, 1}, 2, 1},
        {"equal depths", {1, 500, 900, 0, 1, 500, 700, 1}, 2, 0},
        {"unsigned depths above 2^31", {1, 0xF0000000u, 0xF0000000u, 0, 1, 0x80000000u, 0xFFFFFFFFu, 1}, 2, 1},
        {"overflow", {1, 5, 5, 0}, -1, -1},
        {"no hits", {1, 5, 5, 0}, 0, -1},
        {"a name without candidate", {1, 5, 5, 9, 1, 8, 8, 1}, 2, 1},
        {"a record without names", {0, 1, 1, 1, 9, 9, 0}, 2, 0},
        {"the top of the name stack", {2, 5, 5, 3, 1}, 1, 1},
        {"a record cut off", {1, 9, 9, 0, 5, 1, 1}, 2, 0},
        {"more hits than records", {1, 9, 9, 1}, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The exact-size heap copy lets the address sanitizer see any read
        // past the records.
        std::vector<std::uint32_t> exact(c.buffer);
        std::uint32_t depth = 12345;
        EXPECT_EQ(ChooseSelectionHit(exact.data(), exact.size(), c.hits, 2, &depth), c.expected);
        if (c.expected < 0) {
            EXPECT_EQ(depth, 12345u);
        }
    }
}

TEST_F(PickingTest, ExactModeTakesTheNearestHitAndItsPoint) {
    ExactObject far(Vector3(0, 10, 0), 1);
    far.points = {Vector3(0, 9, 0)};
    ExactObject near(Vector3(0, 0, 0), 1);
    near.points = {Vector3(0, -0.5f, 0), Vector3(0, -1, 0)};  // the nearer along the ray counts
    ExactObject missing(Vector3(0, -5, 0), 1);
    missing.hits_ = false;
    Vector3 point;
    EXPECT_EQ(Pick(false, 32, 32, {&far, &missing, &near}, nullptr, &point), &near);
    EXPECT_EQ(point, Vector3(0, -1, 0));
    EXPECT_EQ(missing.tests, 1);

    // A partly visible object that says it is out of view is passed over.
    ExactObject hidden(Vector3(0, -10, 0), 100);
    hidden.inView = false;
    EXPECT_EQ(Pick(false, 32, 32, {&hidden, &far}), &far);
    EXPECT_EQ(hidden.tests, 0);
}

TEST_F(PickingTest, AnExactHitWithoutAPointLiesJustBeyondTheNearPlane) {
    camera.nearDistance = 5;
    view->Begin3D();
    camera.ApplyProjection(true);
    struct Case {
        float distance;  // of the object from the eye
        float along;     // of the hit point from the segment's start
    } cases[] = {{5.005f, 0.01f}, {5.3f, 0.3f}, {12.0f, 7.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ExactObject object(camera.eye + Vector3(0, c.distance, 0), 0.5f);
        Segment segment;
        Vector3 point;
        ASSERT_EQ(Pick(false, 32, 32, {&object}, &segment, &point), &object);
        const Vector3 expected = segment.start + segment.delta.Normalized() * c.along;
        EXPECT_NEAR(point.x, expected.x, 1e-4f);
        EXPECT_NEAR(point.y, expected.y, 1e-4f);
        EXPECT_NEAR(point.z, expected.z, 1e-4f);
    }
}

TEST_F(PickingTest, PicksInARowEachUseTheCamerasOwnView) {
    // The pick segments through three points, from a copy of the camera
    // applied to the view.
    const int points[3][2] = {{10, 50}, {32, 32}, {60, 5}};
    Segment expected[3];
    for (int i = 0; i < 3; ++i) {
        PerspectiveCamera fresh(camera);
        view->Begin3D();
        fresh.ApplyProjection(true);
        fresh.PickSegment(points[i][0] / 64.0f, points[i][1] / 64.0f, expected[i]);
    }
    // The camera moves between frames: its frustum must be computed again
    // before the first pick.
    camera.SetEye(camera.eye);
    camera.frustumValid = 0;
    BoxObject box(Vector3(0, 0, 0));
    for (const bool selection : {false, true}) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            Segment segment;
            Pick(selection, points[i][0], points[i][1], {&box}, &segment);
            EXPECT_NEAR((segment.start - expected[i].start).Length(), 0.0f, 1e-3f);
            EXPECT_NEAR((segment.delta - expected[i].delta).Length(), 0.0f, 1e-2f);
        }
    }
}

TEST(PickVisibility, TheFrustumDecidesAndPartialSpheresAskTheObject) {
    PerspectiveCamera camera;
    camera.SetEye(0, 0, 0);
    camera.SetDirection(Vector3(0, 1, 0), nullptr);
    camera.lensAspect = 1.0f;
    camera.ExtractFrustum();
    struct Case {
        const char* name;
        Vector3 centre;
        float radius;
        bool inView;
        bool visible;
    } cases[] = {
        {"inside", Vector3(0, 100, 0), 1, false, true},
        {"behind", Vector3(0, -100, 0), 1, true, false},
        {"partly, in view", Vector3(0, 2, 0), 5, true, true},
        {"partly, out of view", Vector3(0, 2, 0), 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactObject object(c.centre, c.radius);
        object.inView = c.inView;
        EXPECT_EQ(IsVisibleForPicking(object, &camera), c.visible);
    }
}

}  // namespace
