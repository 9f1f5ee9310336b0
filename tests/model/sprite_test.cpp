// Billboards without drawing: the quad's corners in each facing mode, frame
// choice over a table's period, puffs' life, drift and fall, the angular size
// clamp, brightness and colour, time shifts, and the beam's ends, streaks and
// capsule tests. An Environment stands behind the game clock and the current
// camera; no textures are named, so nothing needs a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/Camera.h"
#include "model/AnimatedSprite.h"
#include "model/BeamSprite.h"
#include "model/ModelHit.h"
#include "model/PuffSprite.h"
#include "model/Sprite.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/FakeClock.h"

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        environment = new Environment(nullptr);
        ResetRandom();
        At(1000);
        camera.SetEye(0, -100, 0);
        camera.LookAt(Vector3(0, 0, 0), nullptr);
        camera.ExtractFrustum();
        environment->SetCurrentCamera(&camera);
    }
    void TearDown() override {
        environment->SetCurrentCamera(nullptr);
        delete environment;
        ResetRandom();
    }
    void At(std::uint32_t ms) { environment->SetGameTime(ms); }
    // A table of n empty frames (no textures are loaded).
    FrameTable Frames(int n) {
        refs_.assign(static_cast<std::size_t>(n), TextureRef{});
        FrameTable table;
        for (TextureRef& r : refs_) table.push_back(&r);
        return table;
    }

    OsFakeBackend fake;
    FakeClock clock;
    Environment* environment = nullptr;
    PerspectiveCamera camera;

private:
    std::vector<TextureRef> refs_;
};

// ---- sprites ----

TEST_F(SpriteTest, TheQuadFacesTheViewInEachMode) {
    const Vector3 eye(0, -100, 0);
    const Vector3 looking(0, 1, 0);
    struct Case {
        const char* what;
        std::int32_t mode;
        Vector3 position;
        Vector3 normal;
    };
    const Case cases[] = {
        {"0 against the view direction", 0, Vector3(30, 0, 0), Vector3(0, -1, 0)},
        {"1 toward the eye", 1, Vector3(100, 0, 0), Vector3(-1, -1, 0).Normalized()},
        {"2 about its axis, away from the eye", 2, Vector3(0, 0, 50), Vector3(0, 1, 0)},
        {"3 by its orientation", 3, Vector3(0, 0, 0), Vector3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite s(c.mode, 2.0f, 4.0f, "", nullptr, false, false);
        s.position = c.position;
        Vector3 corners[4];
        Vector3 n;
        s.QuadCorners(eye, looking, corners, n);
        ExpectNear(n, c.normal);
        // Corners 0 and 1 share the one side, 1 and 2 the top: 2 wide, 4 high,
        // centred on the position, in the plane across the normal.
        EXPECT_NEAR((corners[2] - corners[1]).Length(), 2.0f, 1e-4f);
        EXPECT_NEAR((corners[1] - corners[0]).Length(), 4.0f, 1e-4f);
        ExpectNear((corners[0] + corners[2]) * 0.5f, c.position);
        EXPECT_NEAR((corners[2] - corners[0]).Dot(n), 0.0f, 1e-4f);
        EXPECT_GT((corners[1] - corners[0]).z, 3.9f) << "the axis (0, 0, 1) is up";
    }
}

// A sprite standing on its axis seen from straight above: its normal is
// parallel to the axis, and the quad still gets a side instead of NaN.
TEST_F(SpriteTest, AStandingSpriteSeenFromAboveStillHasAQuad) {
    for (std::int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Sprite s(mode, 2.0f, 2.0f, "", nullptr, false, false);
        s.position = Vector3(0, 0, 0);
        Vector3 corners[4];
        Vector3 n;
        s.QuadCorners(Vector3(0, 0, 50), Vector3(0, 0, -1), corners, n);
        for (const Vector3& c : corners) EXPECT_TRUE(std::isfinite(c.x + c.y + c.z));
        EXPECT_NEAR((corners[2] - corners[0]).Length(), std::sqrt(8.0f), 1e-4f);
    }
}

TEST_F(SpriteTest, TextureCoordinatesRunRightToLeftUnlessMirrored) {
    Sprite plain(0, 1, 1, "", nullptr, false, false);
    Sprite mirrored(0, 1, 1, "", nullptr, true, false);
    float a[4][2];
    float b[4][2];
    plain.QuadTextureCoordinates(a);
    mirrored.QuadTextureCoordinates(b);
    const float wantA[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    const float wantB[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a[i][0], wantA[i][0]);
        EXPECT_EQ(a[i][1], wantA[i][1]);
        EXPECT_EQ(b[i][0], wantB[i][0]);
        EXPECT_EQ(b[i][1], wantB[i][1]);
    }
}

TEST_F(SpriteTest, BrightnessAndColourOverrideWhiteOnlyBelowIt) {
    Sprite s(0, 1, 1, "", nullptr, false, false);
    s.SetBrightness(-0.5f);
    EXPECT_TRUE(s.hasColour);
    ExpectNear(s.colour, Vector3(0, 0, 0));
    s.SetBrightness(0.25f);
    ExpectNear(s.colour, Vector3(0.25f, 0.25f, 0.25f));
    s.SetBrightness(1.0f);
    EXPECT_FALSE(s.hasColour);
    s.SetColour(Vector3(1, 0.5f, 0));
    EXPECT_TRUE(s.hasColour);
    s.SetColour(Vector3(1, 1, 1));
    EXPECT_FALSE(s.hasColour);
}

TEST_F(SpriteTest, SizeBoundsAndBasePoint) {
    const Vector3 tilted(0, 0, 2);
    Sprite s(2, 6.0f, 8.0f, "", &tilted, false, false);
    EXPECT_FLOAT_EQ(s.bounds.radius, 5.0f);
    s.SetBasePoint(Vector3(1, 2, 3));
    ExpectNear(s.position, Vector3(1, 2, 7));
    ExpectNear(s.bounds.centre, s.position);
}

TEST_F(SpriteTest, TheAngularSizeClampKeepsTheAspect) {
    Sprite s(0, 1.0f, 2.0f, "", nullptr, false, false);
    s.position = Vector3(0, 900, 0);  // 1000 m from the eye
    s.ClampAngularSize(1.0f, 1.0f, 10.0f);
    EXPECT_NEAR(2.0f * s.halfWidth, 17.455f, 0.01f);
    EXPECT_NEAR(s.halfHeight, 2.0f * s.halfWidth, 1e-3f);
    EXPECT_NEAR(s.bounds.radius, std::hypot(s.halfWidth, s.halfHeight), 1e-3f);
    // Inside the angles the size is taken as given; above, held to the most.
    s.ClampAngularSize(30.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(2.0f * s.halfWidth, 30.0f);
    s.ClampAngularSize(500.0f, 1.0f, 10.0f);
    EXPECT_NEAR(2.0f * s.halfWidth, 1000.0f * std::tan(10.0f * 0.0174533f), 0.05f);
}

TEST(FrameTables, FramesAreNumberedFromOneInThreeDigitsOrTheBaseAlone) {
    EXPECT_EQ(FrameTextureName("explosiona", 1, 25), "explosiona001");
    EXPECT_EQ(FrameTextureName("explosiona", 25, 25), "explosiona025");
    EXPECT_EQ(FrameTextureName("smoke gray", 1, 1), "smoke gray");
}

// ---- animated sprites and puffs ----

TEST_F(SpriteTest, FramesFollowThePeriodOnceOrLooping) {
    const FrameTable table = Frames(4);
    struct Case {
        std::uint32_t t;
        std::int32_t once;
        std::int32_t looping;
    };
    const Case cases[] = {{0, 0, 0}, {99, 0, 0}, {100, 1, 1}, {399, 3, 3}, {500, 3, 1}};
    for (bool loops : {false, true}) {
        AnimatedSprite s(0, 1, 1, &table, 400, 0, loops, nullptr, false, false);
        // The random phase is taken off the start; put it back to look at
        // the frames from the start.
        s.startTime = 1000;
        EXPECT_FLOAT_EQ(s.frameTime, 100.0f);
        for (const Case& c : cases) {
            EXPECT_EQ(s.FrameAt(1000 + c.t), loops ? c.looping : c.once) << c.t << (loops ? " looping" : " once");
        }
    }
}

TEST_F(SpriteTest, ALoopingSpriteStartsAtARandomPhaseAndAFutureStartRestartsAtNow) {
    const FrameTable table = Frames(4);
    ResetRandom();
    const int draw = RandomDraw();
    ResetRandom();
    AnimatedSprite looping(0, 1, 1, &table, 400, 50, true, nullptr, false, false);
    EXPECT_EQ(looping.startTime, 1000 + 50 - draw % 400);

    AnimatedSprite later(0, 1, 1, &table, 400, 300, false, nullptr, false, false);
    EXPECT_EQ(later.FrameAt(1100), 0);
    EXPECT_EQ(later.startTime, 1100) << "restarted at now";
    EXPECT_EQ(later.FrameAt(1250), 1);
}

// A period of 0 or an empty table draws a still: no division by zero and no
// frame -1 into the table.
TEST_F(SpriteTest, NoPeriodOrNoFramesShowsAStill) {
    const FrameTable four = Frames(4);
    AnimatedSprite noPeriod(0, 1, 1, &four, 0, 0, true, nullptr, false, false);
    EXPECT_EQ(noPeriod.FrameAt(5000), 0);
    const FrameTable none;
    AnimatedSprite noFrames(0, 1, 1, &none, 400, 0, true, nullptr, false, false);
    EXPECT_EQ(noFrames.FrameAt(5000), -1);
    AnimatedSprite noTable(0, 1, 1, nullptr, 400, 0, false, nullptr, false, false);
    EXPECT_EQ(noTable.FrameAt(5000), -1);
}

TEST_F(SpriteTest, APuffLivesFromItsStartOffsetForItsLength) {
    const FrameTable table = Frames(2);
    PuffSprite p(1, 2.0f, 4.0f, &table, false, 3000, 0.5f, 0.0f, 0.0f, 500);
    EXPECT_EQ(p.lifeStart, 1500);
    EXPECT_EQ(p.lifeEnd, 4500);
    p.velocity = Vector3(10, 0, 0);
    const Vector3 start = p.position;
    At(1499);
    EXPECT_FALSE(p.Advance(100));
    ExpectNear(p.position, start);
    EXPECT_EQ(p.Obscuration(), 0.0f);
    At(1500);
    EXPECT_TRUE(p.Advance(100));
    ExpectNear(p.position, start + Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(p.Obscuration(), 0.5f * 1.0f * 2.0f);
    At(4500);
    EXPECT_FALSE(p.Advance(100)) << "the end is not part of the life";
}

TEST_F(SpriteTest, APuffFallsSlowsAndSpins) {
    // Fall 1 is gravity: 1000 ms gives -9.8 m/s.
    PuffSprite falling(1, 1, 1, nullptr, false, 5000, 0, 0.0f, 1.0f, 0);
    EXPECT_TRUE(falling.Advance(1000));
    EXPECT_NEAR(falling.velocity.z, -9.8f, 1e-4f);
    EXPECT_NEAR(falling.position.z, -9.8f, 1e-4f);
    // Drag slows along the same direction and never reverses.
    PuffSprite slowed(1, 1, 1, nullptr, false, 5000, 0, 100.0f, 0.0f, 0);
    slowed.velocity = Vector3(3, 4, 0);
    slowed.Advance(100);  // 5 - 1e-3 x 100 x 25 = 2.5 m/s
    ExpectNear(slowed.velocity, Vector3(1.5f, 2.0f, 0));
    slowed.Advance(100000);
    ExpectNear(slowed.velocity, Vector3(0, 0, 0));
    // A quarter turn a 100 ms: 250 ms turns two and a half quarters.
    PuffSprite spinning(1, 1, 1, nullptr, false, 5000, 0, 0.0f, 0.0f, 0);
    spinning.spin.FromAxisAngle(Vector3(0, 0, 1), 1.5707964f);
    spinning.Advance(250);
    Quaternion expected;
    expected.FromAxisAngle(Vector3(0, 0, 1), 1.5707964f * 2.5f);
    EXPECT_NEAR(std::fabs(spinning.orientation.w), std::fabs(expected.w), 1e-4f);
    EXPECT_NEAR(std::fabs(spinning.orientation.z), std::fabs(expected.z), 1e-4f);
}

TEST_F(SpriteTest, APuffTakesItsRollAndMirrorFromTheGenerator) {
    ResetRandom();
    const int mirror = RandomDraw();
    const int z = RandomDraw();
    const int y = RandomDraw();
    const int x = RandomDraw();
    ResetRandom();
    PuffSprite p(1, 1, 1, nullptr, false, 1000, 0, 0, 0, 0);
    EXPECT_EQ(p.mirrored, mirror % 2 == 1);
    EXPECT_FLOAT_EQ(p.axis.z, z * 2.0f / 32767.0f - 1.0f);
    EXPECT_FLOAT_EQ(p.axis.y, y * 2.0f / 32767.0f - 1.0f);
    EXPECT_FLOAT_EQ(p.axis.x, x * 2.0f / 32767.0f - 1.0f);
}

TEST_F(SpriteTest, ANewTimestampMovesStartAndLife) {
    const FrameTable table = Frames(2);
    PuffSprite p(1, 1, 1, &table, false, 2000, 0, 0, 0, 300);
    ASSERT_EQ(p.createdTime, 1000);
    p.SetTimestamp(7000);
    EXPECT_EQ(p.createdTime, 7000);
    EXPECT_EQ(p.startTime, 7300);
    EXPECT_EQ(p.lifeStart, 7300);
    EXPECT_EQ(p.lifeEnd, 9300);
}

// ---- beams ----

// A beam that records what each draw would show.
struct RecordingBeam : BeamSprite {
    struct Seen {
        Vector3 position;
        Vector3 axis;
        float opacity;
    };
    RecordingBeam() : BeamSprite("", 0.2f, true) {}
    void DrawStrip(float opacity) override { draws.push_back({position, axis, opacity}); }
    std::vector<Seen> draws;
};

TEST_F(SpriteTest, BeamEndsSetTheMidpointAxisAndBounds) {
    BeamSprite b("", 0.6f, true);
    EXPECT_FLOAT_EQ(b.taper, BeamSprite::kMostTaper);
    EXPECT_FLOAT_EQ(b.halfWidth, 0.5f);
    EXPECT_FALSE(b.AllowsTextureReduction());
    EXPECT_EQ(b.facingMode, 1);

    const Vector3 p(3, 4, 5);
    b.SetEndpoints(&p, &p);
    ExpectNear(b.axis, Vector3(0.0001f, 0, 0), 1e-7f);
    EXPECT_FLOAT_EQ(b.bounds.radius, b.halfWidth);

    const Vector3 tail(0, 0, 0);
    const Vector3 head(10, 0, 0);
    b.SetEndpoints(&tail, &head);
    ExpectNear(b.position, Vector3(5, 0, 0));
    ExpectNear(b.axis, Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(b.bounds.radius, 5.5f);
    const Vector3 moved(10, 6, 0);
    b.SetEndpoints(nullptr, &moved);
    ExpectNear(b.position - b.axis, tail);
    ExpectNear(b.position + b.axis, moved);
}

TEST_F(SpriteTest, ATracerStreakEndsAtItsPositionAndIsNoLongerThanItsSpeedAllows) {
    RecordingBeam tracer;
    tracer.streakTime = 0.01f;
    tracer.previousPosition = Vector3(0, 0, 0);
    tracer.position = Vector3(100, 0, 0);  // a long step
    tracer.velocity = Vector3(800, 0, 0);
    tracer.StretchToTail(nullptr);
    ExpectNear(tracer.axis, Vector3(49.5f, 0, 0));
    ExpectNear(tracer.StreakTail(), Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(tracer.bounds.radius, 50.0f);
    ExpectNear(tracer.bounds.centre, Vector3(50.5f, 0, 0));

    // The drawn streak: 16 m ending at the position; axis and position come
    // back afterwards.
    tracer.DrawStreak(0.75f);
    ASSERT_EQ(tracer.draws.size(), 1u);
    ExpectNear(tracer.draws[0].axis, Vector3(8, 0, 0));
    ExpectNear(tracer.draws[0].position + tracer.draws[0].axis, Vector3(100, 0, 0));
    EXPECT_EQ(tracer.draws[0].opacity, 0.75f);
    ExpectNear(tracer.axis, Vector3(49.5f, 0, 0));
    ExpectNear(tracer.position, Vector3(100, 0, 0));
    ExpectNear(tracer.bounds.centre, Vector3(50.5f, 0, 0));
    // Without a streak time the whole stretch is drawn.
    tracer.streakTime = 0.0f;
    tracer.DrawStreak(1.0f);
    ExpectNear(tracer.draws[1].axis, Vector3(49.5f, 0, 0));

    // A stretch to a given tail.
    const Vector3 tail(90, 0, 0);
    tracer.StretchToTail(&tail);
    ExpectNear(tracer.axis, Vector3(5, 0, 0));
}

// A streak that neither moved nor has a velocity keeps its axis instead of
// scaling a zero vector into NaN.
TEST_F(SpriteTest, AStillStreakKeepsItsAxis) {
    BeamSprite b("", 0.0f, false);
    b.axis = Vector3(0, 3, 0);
    b.position = b.previousPosition = Vector3(5, 5, 5);
    b.StretchToTail(nullptr);
    ExpectNear(b.axis, Vector3(0, 3, 0));
    EXPECT_TRUE(std::isfinite(b.bounds.centre.x) && std::isfinite(b.bounds.radius));
    // Not moved but moving: along the velocity.
    b.velocity = Vector3(0, 0, 10);
    b.StretchToTail(nullptr);
    ExpectNear(b.axis, Vector3(0, 0, 4.5f));
}

TEST_F(SpriteTest, BeamsAreCapsulesForHitsAndViewTests) {
    BeamSprite b("", 0.0f, false);
    const Vector3 tail(-500, 0, 0);
    const Vector3 head(500, 0, 0);
    // Across the view 100 m ahead, its middle moved off to one side: the
    // centre is outside the frustum, the beam is not.
    b.SetEndpoints(&tail, &head);
    b.position = b.position + Vector3(400, 0, 0);
    b.axis = Vector3(500, 0, 0);
    camera.ExtractFrustum();
    EXPECT_FALSE(camera.planes[Camera::kRightPlane].SignedDistance(b.position) > 0.0f);
    EXPECT_TRUE(b.IsInView(camera));
    // Wholly behind the eye: out.
    const Vector3 behindTail(-10, -200, 0);
    const Vector3 behindHead(10, -200, 0);
    b.SetEndpoints(&behindTail, &behindHead);
    EXPECT_FALSE(b.IsInView(camera));

    b.SetEndpoints(&tail, &head);
    std::vector<ModelHit> hits;
    EXPECT_TRUE(b.IntersectSegment(Segment(Vector3(0, -10, 0), Vector3(0, 20, 0)), hits));
    ASSERT_EQ(hits.size(), 1u);
    ExpectNear(hits[0].point, Vector3(0, -0.5f, 0), 1e-3f);
    EXPECT_NEAR(hits[0].t, 0.475f, 1e-4f);
    EXPECT_TRUE(b.HitsSegment(Segment(Vector3(0, -10, 0.4f), Vector3(0, 20, 0))));
    EXPECT_FALSE(b.HitsSegment(Segment(Vector3(0, -10, 0.6f), Vector3(0, 20, 0))));
    EXPECT_FALSE(b.IntersectSegment(Segment(Vector3(0, -10, 2), Vector3(0, 20, 0)), hits));
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(SpriteTest, TheStripHasPointedEndsAndTaperedCoordinates) {
    BeamSprite b("", 0.25f, false);
    const Vector3 tail(0, 0, 0);
    const Vector3 head(10, 0, 0);
    b.SetEndpoints(&tail, &head);
    Vector3 v[6];
    Vector3 n;
    b.StripVertices(Vector3(5, 0, 100), v, n);
    ExpectNear(n, Vector3(-5, 0, 100).Normalized());
    // Seen from above: points half a width beyond each end, sides beside them.
    EXPECT_NEAR(v[0].x, -0.5f, 1e-3f);
    EXPECT_NEAR(v[5].x, 10.5f, 1e-3f);
    EXPECT_NEAR(std::fabs(v[1].y), 0.5f, 1e-3f);
    EXPECT_NEAR(v[1].y, -v[2].y, 1e-5f);
    float tc[6][2];
    b.StripTextureCoordinates(tc);
    const float want[6][2] = {{0.5f, 0}, {0, 0.25f}, {1, 0.25f}, {0, 0.75f}, {1, 0.75f}, {0.5f, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(tc[i][0], want[i][0]);
        EXPECT_FLOAT_EQ(tc[i][1], want[i][1]);
    }
    BeamSprite untapered("", -1.0f, false);
    EXPECT_EQ(untapered.taper, 0.0f);
    untapered.StripTextureCoordinates(tc);
    EXPECT_FLOAT_EQ(tc[1][1], 0.5f);
    EXPECT_FLOAT_EQ(tc[2][0], 1.0f);
}

}  // namespace
