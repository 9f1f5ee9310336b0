// Camera lens, frustum, picking, projection of points, moves with bounds,
// orientation and the stored record, on the camera's own matrices (no GL).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "gfx/Camera.h"
#include "platform/MemoryStream.h"
#include "support/VectorExpect.h"

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

TEST(Camera, ANewCameraLooksNorthWithTheDefaultLens) {
    PerspectiveCamera c;
    EXPECT_EQ(c.eye, Vector3(0, 0, 0));
    EXPECT_EQ(c.direction, Vector3(0, 1, 0));
    EXPECT_EQ(c.up, Vector3(0, 0, 1));
    EXPECT_EQ(c.verticalFov, 22.5f);
    EXPECT_EQ(c.horizontalFov, 30.0f);
    EXPECT_EQ(c.nearDistance, 1.0f);
    EXPECT_EQ(c.farDistance, 10000.0f);
    EXPECT_EQ(c.shadowDistance, 1000.0f);
    EXPECT_EQ(c.frustumValid, 0);
    EXPECT_EQ(c.boundsMode, 0);
    EXPECT_EQ(c.planeCount, 6);
    EXPECT_EQ(c.terrain, nullptr);
    EXPECT_EQ(c.pullBack, 0);
    EXPECT_NEAR(c.tanSquared, std::pow(std::tan(11.25f * kDeg), 2.0f), 1e-6f);
    EXPECT_TRUE(c.IsPerspective());
    EXPECT_FALSE(OrthoCamera().IsPerspective());
}

TEST(Camera, FieldOfViewIsClampedAndKeepsItsRatio) {
    struct Case {
        float asked, vertical;
    } cases[] = {{0.0f, 1.0f}, {-5.0f, 1.0f}, {180.0f, 179.0f}, {200.0f, 179.0f}, {45.0f, 45.0f}};
    for (const Case& k : cases) {
        PerspectiveCamera c;
        c.frustumValid = 1;
        c.SetFieldOfView(k.asked);
        EXPECT_EQ(c.verticalFov, k.vertical) << k.asked;
        EXPECT_NEAR(c.horizontalFov, k.vertical * 30.0f / 22.5f, 1e-4f) << k.asked;
        EXPECT_NEAR(c.tanSquared, std::pow(std::tan(k.vertical * 0.5f * kDeg), 2.0f), 1e-3f * c.tanSquared);
        EXPECT_EQ(c.frustumValid, 0);
    }
    PerspectiveCamera square;
    square.SetSquareFieldOfView(200.0f);
    EXPECT_EQ(square.verticalFov, 179.0f);
    EXPECT_EQ(square.horizontalFov, 179.0f);
    square.SetSquareFieldOfView(40.0f);
    EXPECT_EQ(square.horizontalFov, 40.0f);
}

// The vertical field of view that gives a horizontal one on a view is found
// through the tangents, so an overview fitted to a wide map shows all of it.
TEST(Camera, HorizontalFieldOfViewConvertsThroughTangents) {
    PerspectiveCamera c;
    c.SetHorizontalFieldOfView(90.0f, 1024.0f, 768.0f);
    EXPECT_EQ(c.horizontalFov, 90.0f);
    EXPECT_NEAR(c.verticalFov, 2.0f * std::atan(0.75f) / kDeg, 1e-4f);
}

struct FitCase {
    float width, height;
    bool contain;
    float halfWidth, halfHeight;  // the visible half extents expected, 0 = not checked
};

class OrthoFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(OrthoFit, OverviewShowsWhatItShould) {
    const FitCase k = GetParam();
    OrthoCamera c;
    c.FitExtents(k.width, k.height, k.contain, 1024.0f, 768.0f);
    const float aspect = 1024.0f / 768.0f;
    const float halfHeight = c.nearDistance * std::tan(c.verticalFov * 0.5f * kDeg);
    const float halfWidth = halfHeight * aspect;
    if (k.halfWidth > 0) {
        EXPECT_NEAR(halfWidth, k.halfWidth, k.halfWidth * 2e-3f);
    }
    if (k.halfHeight > 0) {
        EXPECT_NEAR(halfHeight, k.halfHeight, k.halfHeight * 2e-3f);
    }
    // The lens the frustum is built from holds the whole map when asked to.
    c.lensAspect = aspect;
    c.eye = Vector3(0, 0, 0);
    c.ExtractFrustum();
    if (k.contain) {
        for (float sx : {-1.0f, 1.0f}) {
            for (float sz : {-1.0f, 1.0f}) {
                const Vector3 corner(sx * k.width / 2 * 0.999f, 50.0f, sz * k.height / 2 * 0.999f);
                for (int i = 0; i < 6; ++i) {
                    EXPECT_GE(c.planes[i].SignedDistance(corner), 0.0f) << "plane " << i;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Camera, OrthoFit,
                         ::testing::Values(FitCase{4000, 1000, true, 2000, 0},    // wide, whole map
                                           FitCase{1000, 4000, true, 0, 2000},    // tall, whole map
                                           FitCase{1000, 4000, false, 500, 0},    // tall, fills the width
                                           FitCase{4000, 1000, false, 0, 500}));  // wide, fills the height

// A camera at the origin looking north with its frustum from its own matrices.
PerspectiveCamera Looking() {
    PerspectiveCamera c;
    c.ExtractFrustum();
    return c;
}

TEST(Camera, FrustumPlanesFaceInwardAndCornersLieOnThem) {
    PerspectiveCamera c = Looking();
    EXPECT_EQ(c.frustumValid, 1);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(c.planes[i].normal.Length(), 1.0f, 1e-5f);
        EXPECT_GT(c.planes[i].SignedDistance(Vector3(0, 100, 0)), 0.0f) << i;
    }
    ExpectNear(c.nearCentre, Vector3(0, 1, 0), 1e-4f);
    const float h = std::tan(11.25f * kDeg), w = h * 4.0f / 3.0f;
    ExpectNear(c.corners[Camera::kNearBottomLeft], Vector3(-w, 1, -h), 1e-4f);
    ExpectNear(c.corners[Camera::kNearTopRight], Vector3(w, 1, h), 1e-4f);
    ExpectNear(c.corners[Camera::kFarBottomRight], Vector3(w * 10000, 10000, -h * 10000), 2.0f);
    for (const Vector3& p : c.corners) {
        EXPECT_LE((p - c.frustumSphere.centre).Length(), c.frustumSphere.radius);
    }
}

TEST(Camera, SphereClassificationAtThePlanes) {
    PerspectiveCamera c = Looking();
    const Vector3 centre(0, 500, 0);
    EXPECT_EQ(c.ClassifySphere(Sphere(centre, 1.0f)), 2);
    // Exactly its radius inside the far plane (as the test computes it).
    const Plane& far = c.planes[Camera::kFarPlane];
    const Vector3 nearFar(0, 9990, 0);
    const float s = far.normal.Dot(nearFar) + far.d;
    EXPECT_EQ(c.ClassifySphere(Sphere(nearFar, s)), 1);
    EXPECT_EQ(c.ClassifySphere(Sphere(nearFar, s * 0.99f)), 2);
    // Beyond the left plane by a little more than the radius.
    const Plane& left = c.planes[Camera::kLeftPlane];
    const float inside = left.SignedDistance(centre);
    const Vector3 outside = centre - left.normal * (inside + 2.5f);
    EXPECT_EQ(c.ClassifySphere(Sphere(outside, 2.0f)), 0);
    EXPECT_EQ(c.ClassifySphere(Sphere(outside, 3.0f)), 1);
    // Behind the eye, far from the frustum sphere.
    EXPECT_EQ(c.ClassifySphere(Sphere(Vector3(0, -20000, 0), 5.0f)), 0);
}

TEST(Camera, ProjectionOfPointsToTheView) {
    PerspectiveCamera c = Looking();
    Vector3 centre;
    c.ViewCentre(centre);
    ExpectNear(centre, Vector3(0, 5000.5f, 0), 1e-2f);
    std::int32_t x = -1, y = -1;
    ASSERT_TRUE(c.ProjectToScreen(640, 480, centre, x, y, false));
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    // A point on the right edge half-way up, and one at the top right.
    const float h = std::tan(11.25f * kDeg), w = h * 4.0f / 3.0f;
    ASSERT_TRUE(c.ProjectToScreen(640, 480, Vector3(w * 50 * 0.5f, 50, 0), x, y, false));
    EXPECT_EQ(x, 480);
    EXPECT_EQ(y, 240);

    x = y = 7;
    EXPECT_FALSE(c.ProjectToScreen(640, 480, Vector3(0, -10, 0), x, y, false));
    EXPECT_FALSE(c.ProjectToScreen(640, 480, Vector3(0, -10, 0), x, y, true));
    EXPECT_EQ(x, 7);
    // Left of the view: refused, or a negative x when allowed.
    const Vector3 left(-w * 100 * 2, 100, 0);
    EXPECT_FALSE(c.ProjectToScreen(640, 480, left, x, y, false));
    ASSERT_TRUE(c.ProjectToScreen(640, 480, left, x, y, true));
    EXPECT_LT(x, 0);
    EXPECT_NEAR(x, -320 + 1, 2);

    gPicking = true;
    x = y = 5;
    EXPECT_FALSE(c.ProjectToScreen(640, 480, centre, x, y, false));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ResetCameraFlags();
}

TEST(Camera, PickSegmentThroughTheMiddleRunsAlongTheAxis) {
    PerspectiveCamera c;
    c.SetEye(3, 4, 5);
    const Vector3 east(1, 0, 0);
    c.SetDirection(east, nullptr);
    c.ExtractFrustum();
    Segment s;
    c.PickSegment(0.5f, 0.5f, s);
    ExpectNear(s.start, c.nearCentre, 1e-5f);
    ExpectNear(s.start, Vector3(4, 4, 5), 1e-4f);
    ExpectNear(s.End(), Vector3(10003, 4, 5), 0.05f);
    // The bottom-left corner of the view starts at the near corner.
    c.PickSegment(0.0f, 0.0f, s);
    ExpectNear(s.start, c.corners[Camera::kNearBottomLeft], 1e-5f);
}

TEST(Camera, StepBackBoundsStopAtTheWallOnTheWayBack) {
    PerspectiveCamera c;
    c.SetEye(0, 0, 10);
    c.SetBounds(false, -10, 10, -10, 10, 0, 50);
    EXPECT_EQ(c.boundsMode, 1);
    c.MoveBy(20, 10, 0);  // out sideways: back along the line to (0, 0, 10)
    ExpectNear(c.eye, Vector3(10, 5, 10), 1e-4f);
    c.SetEye(0, 0, 10);
    c.MoveBy(0, 0, 100);  // only too high: clamped in height
    ExpectNear(c.eye, Vector3(0, 0, 50), 1e-5f);
}

TEST(Camera, ClampBoundsTakeTheNearestPointOfTheBox) {
    PerspectiveCamera c;
    c.SetEye(0, 0, 10);
    c.SetBounds(true, -10, 10, -10, 10, 0, 50);
    EXPECT_EQ(c.boundsMode, 2);
    c.MoveBy(20, 10, 0);
    ExpectNear(c.eye, Vector3(10, 10, 10), 1e-5f);
}

TEST(Camera, NewBoundsThatMissTheEyeBringItIn) {
    PerspectiveCamera step;
    step.SetEye(100, 0, 10);
    step.ExtractFrustum();
    step.SetBounds(false, -10, 10, -10, 10, 0, 50);
    // Onto the wall on the way to the box centre (0, 0, 25).
    ExpectNear(step.eye, Vector3(10, 0, 23.5f), 1e-3f);
    EXPECT_EQ(step.frustumValid, 0);

    PerspectiveCamera clamp;
    clamp.SetEye(100, 0, 10);
    clamp.SetBounds(true, -10, 10, -10, 10, 0, 50);
    ExpectNear(clamp.eye, Vector3(10, 0, 10), 1e-5f);

    // A box that holds the eye changes nothing.
    PerspectiveCamera inside;
    inside.SetEye(1, 2, 3);
    inside.ExtractFrustum();
    inside.SetBounds(true, -10, 10, -10, 10, 0, 50);
    EXPECT_EQ(inside.eye, Vector3(1, 2, 3));
    EXPECT_EQ(inside.frustumValid, 1);
}

TEST(Camera, MovesRememberThePreviousEyeAndInvalidateTheFrustum) {
    PerspectiveCamera c = Looking();
    c.SetEye(0, 0, 0);  // no change keeps the frustum
    EXPECT_EQ(c.frustumValid, 1);
    c.MoveBy(1, 2, 3);
    EXPECT_EQ(c.previousEye, Vector3(0, 0, 0));
    EXPECT_EQ(c.eye, Vector3(1, 2, 3));
    EXPECT_EQ(c.frustumValid, 0);
}

TEST(Camera, MoveForwardHorizontallyKeepsTheHeight) {
    PerspectiveCamera c;
    c.SetEye(0, 0, 100);
    const Vector3 down(0, 1, -1);
    c.SetDirection(down, nullptr);
    c.MoveForward(10, true);
    ExpectNear(c.eye, Vector3(0, 10, 100), 1e-4f);
    c.MoveForward(10, false);
    ExpectNear(c.eye, Vector3(0, 10 + 10 / std::sqrt(2.0f), 100 - 10 / std::sqrt(2.0f)), 1e-4f);
    // Looking straight down, a horizontal move goes nowhere.
    const Vector3 vertical(0, 0, -1), north(0, 1, 0);
    c.SetDirection(vertical, &north);
    const Vector3 before = c.eye;
    c.MoveForward(10, true);
    EXPECT_EQ(c.eye, before);
}

TEST(Camera, RotationSensesInTheCameraFrame) {
    PerspectiveCamera pitch, yaw, roll;
    pitch.Rotate(0, 0.2f, 0);
    EXPECT_GT(pitch.direction.z, 0.15f);
    yaw.Rotate(0, 0, 0.2f);
    EXPECT_LT(yaw.direction.x, -0.15f);  // counter-clockwise from +y
    roll.Rotate(0.2f, 0, 0);
    EXPECT_GT(roll.up.x, 0.15f);  // right-hand rule about +y
    ExpectNear(roll.direction, Vector3(0, 1, 0), 1e-5f);
    for (const Camera* c : {&pitch, &yaw, &roll}) {
        EXPECT_NEAR(c->direction.Length(), 1.0f, 1e-5f);
        EXPECT_NEAR(c->direction.Dot(c->up), 0.0f, 1e-5f);
    }
}

TEST(Camera, PitchWithinHoldsTheElevationLimits) {
    PerspectiveCamera c;
    c.PitchWithin(1.0f, -0.5f, 0.3f);
    EXPECT_NEAR(c.direction.Elevation(), 0.3f, 1e-4f);
    c.PitchWithin(-2.0f, -0.5f, 0.3f);
    EXPECT_NEAR(c.direction.Elevation(), -0.5f, 1e-4f);
    c.PitchWithin(-0.2f, 0.0f, 0.3f);  // no lower limit
    EXPECT_NEAR(c.direction.Elevation(), -0.7f, 1e-4f);
}

TEST(Camera, HeadingWrapsTheShortWay) {
    struct Case {
        float from, to;
    } cases[] = {{350, 10}, {10, 350}, {90, 270}, {0, 0}, {180, 179}};
    for (const Case& k : cases) {
        PerspectiveCamera c;
        const Vector3 d(std::cos(k.from * kDeg), std::sin(k.from * kDeg), 0);
        c.SetDirection(d, nullptr);
        c.SetHeading(k.to * kDeg);
        EXPECT_NEAR(c.Heading(), k.to * kDeg, 1e-4f) << k.from << " to " << k.to;
        EXPECT_NEAR(c.up.z, 1.0f, 1e-5f);
    }
    // A heading a hair below 0 reads 0, never 2 pi.
    PerspectiveCamera c;
    c.direction = Vector3(1.0f, -1e-9f, 0.0f);
    EXPECT_EQ(c.Heading(), 0.0f);
    c.direction = Vector3(0, 0, 1);
    EXPECT_EQ(c.Heading(), 0.0f);
}

TEST(Camera, AnUpAlongTheViewKeepsAUsableFrame) {
    PerspectiveCamera c;
    const Vector3 down(0, 0, -1);
    c.SetDirection(down, nullptr);
    EXPECT_TRUE(std::isfinite(c.up.x) && std::isfinite(c.up.y) && std::isfinite(c.up.z));
    EXPECT_NEAR(c.up.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(c.up.Dot(c.direction), 0.0f, 1e-5f);
    ExpectNear(c.direction, down, 1e-6f);
}

PerspectiveCamera Distinct() {
    PerspectiveCamera c;
    c.SetFieldOfView(33.0f);
    c.horizontalFov = 47.5f;
    c.nearDistance = 0.5f;
    c.farDistance = 6000.0f;
    c.pullBack = 1;
    c.heightAboveGround = 12.5f;
    c.terrainSampleRadius = 40.0f;
    c.eye = Vector3(100.25f, -7.5f, 33.0f);
    const Vector3 d(0.3f, 0.9f, -0.2f);
    c.SetDirection(d, nullptr);
    c.SetBounds(true, -1, 2000, -3, 4000, -5, 600);
    return c;
}

TEST(Camera, RecordRoundTrip) {
    const PerspectiveCamera c = Distinct();
    MemoryStream out;
    c.Write(out);
    ASSERT_EQ(out.Size(), Camera::kRecordSize);
    const std::uint8_t* b = out.Data();
    EXPECT_EQ(b[0], 2);   // bounds mode
    EXPECT_EQ(b[33], 1);  // pull-back flag
    float f;
    std::memcpy(&f, b + 34, 4);
    EXPECT_EQ(f, 33.0f);
    std::memcpy(&f, b + 50, 4);
    EXPECT_EQ(f, 100.25f);
    std::memcpy(&f, b + 9, 4);
    EXPECT_EQ(f, -1.0f);

    out.Seek(0, 0);
    OrthoCamera back;
    back.frustumValid = 1;
    ASSERT_TRUE(back.Read(out));
    EXPECT_EQ(back.frustumValid, 0);
    EXPECT_EQ(back.eye, c.eye);
    EXPECT_EQ(back.direction, c.direction);
    EXPECT_EQ(back.up, c.up);
    EXPECT_EQ(back.verticalFov, c.verticalFov);
    EXPECT_EQ(back.horizontalFov, c.horizontalFov);
    EXPECT_EQ(back.nearDistance, c.nearDistance);
    EXPECT_EQ(back.farDistance, c.farDistance);
    EXPECT_EQ(back.tanSquared, c.tanSquared);
    EXPECT_EQ(back.boundsMode, 2);
    EXPECT_EQ(back.bounds.zmax, 600.0f);
    EXPECT_EQ(back.heightAboveGround, 12.5f);
    EXPECT_EQ(back.terrainSampleRadius, 40.0f);
    MemoryStream again;
    back.Write(again);
    ASSERT_EQ(again.Size(), Camera::kRecordSize);
    EXPECT_EQ(std::memcmp(again.Data(), out.Data(), Camera::kRecordSize), 0);
}

// A record from a file or the peer: broken lens values are repaired, a short
// record leaves the camera alone.
TEST(Camera, RecordReadRepairsTheLensAndRefusesShortRecords) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float vertical, nearStored, verticalRead, nearRead;
    } cases[] = {{0.0f, 1.0f, 1.0f, 1.0f},     {200.0f, 2.0f, 179.0f, 2.0f}, {30.0f, 0.0f, 30.0f, 1.0f},
                 {30.0f, -4.0f, 30.0f, 1.0f}, {30.0f, nan, 30.0f, 1.0f}};
    for (const Case& k : cases) {
        PerspectiveCamera c = Distinct();
        c.verticalFov = k.vertical;
        c.nearDistance = k.nearStored;
        MemoryStream s;
        c.Write(s);
        s.Seek(0, 0);
        PerspectiveCamera back;
        ASSERT_TRUE(back.Read(s));
        EXPECT_EQ(back.verticalFov, k.verticalRead) << k.vertical;
        EXPECT_EQ(back.nearDistance, k.nearRead) << k.nearStored;
        EXPECT_TRUE(std::isfinite(back.tanSquared));
    }
    PerspectiveCamera c = Distinct();
    MemoryStream s;
    c.Write(s);
    s.Seek(0, 0);
    s.Seek(85, 0);
    s.Truncate();
    s.Seek(0, 0);
    PerspectiveCamera back;
    EXPECT_FALSE(back.Read(s));
    EXPECT_EQ(back.eye, Vector3(0, 0, 0));
    EXPECT_EQ(back.verticalFov, 22.5f);
}

}  // namespace
