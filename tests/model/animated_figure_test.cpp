// Animated figures: the display tilt and lift over synthetic ground and the
// base pose they save and restore, the replica step from position samples,
// the turn, transition and root-motion modes timed by their clips, and
// walking to a point in half steps with arrival clips, turns and slopes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "model/AnimatedFigure.h"
#include "model/Animation.h"
#include "model/ClipGroup.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/FakeClipSource.h"
#include "support/FakeClock.h"
#include "support/HeightFunctionGround.h"

namespace {

// Drives one animated figure over made-up ground and made-up clips, with a game clock that the
// tests set by hand. The fixture puts the ground into a global pointer and builds the environment
// before the figure. A test loads clips into the fake source, calls a Start or Blend method, moves
// the clock and then calls the matching Advance, Update or Step method. The Advance methods return
// true when the motion is finished and use their millisecond argument both ways, leaving in it the
// time not used. Positions, headings and the motion state are then compared with values worked out
// by hand.
bool SameBits(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

// Both ends of the range are kept, so a half turn may come out as either sign of pi. Comparisons
// near a half turn therefore subtract first and wrap the difference.
float WrapAngle(float a) {
    while (a > kPi) a -= kTwoPi;
    while (a < -kPi) a += kTwoPi;
    return a;
}

// Shared ground for the tests: a figure, its clock, its clip source and a ground whose height
// function each test may replace. The figure's blends and clips take their start time from the
// game clock, so a test sets the time before it starts a motion.
class FigureTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        // The clock starts at 1000, not 0, so later times in the tests read as 1000 plus the time
        // gone by.
        At(1000);
        figure = std::make_unique<AnimatedFigure>();
        gFigureTerrain = &ground;
    }
    // The figure goes while the environment is still there, and the global is cleared because it
    // points at a member of this fixture, which dies with the test.
    void TearDown() override {
        figure.reset();
        gFigureTerrain = nullptr;
    }
    // Sets an absolute time and moves nothing by itself; the figure catches up at the next
    // Advance, Update or Step call.
    void At(std::uint32_t ms) { environment->SetGameTime(ms); }
    std::uint32_t Now() const { return environment->GameTime(); }
    // A clip of the source, loaded with the given root-motion axes.
    void LoadClip(AnimationClip& clip, const std::string& name, bool x, bool y, bool z, bool rotation, bool loop) {
        ClipRequest r;
        r.name = name;
        r.missingGivesNull = true;
        r.loop = loop;
        r.rootX = x;
        r.rootY = y;
        r.rootZ = z;
        r.rootRotation = rotation;
        ASSERT_TRUE(source.Load(clip, r)) << name;
    }
    // A gait group of 1000 ms clips: long strides 1.4 m, short 0.8 m, the
    // slope clips rising or falling 0.3 m per metre.
    void LoadGait(GaitClipGroup& gait, std::uint32_t lengthMs = 1000) {
        // The entries follow the order of kSlopeSuffixes: long and short for the level, then for
        // uphill, then for downhill.
        const float strides[6] = {1.4f, 0.8f, 1.4f, 0.8f, 1.4f, 0.8f};
        const float rises[6] = {0.0f, 0.0f, 0.42f, 0.24f, -0.42f, -0.24f};
        for (int i = 0; i < 6; ++i) {
            // The clips must be in the source before LoadSlopes looks them up by base name and
            // suffix.
            source.Add(std::string("g") + GaitClipGroup::kSlopeSuffixes[i], lengthMs, strides[i], rises[i]);
        }
        const std::string bases[] = {"g"};
        ASSERT_TRUE(gait.LoadSlopes(bases, true, source));
    }
    // A gait group whose slope clips stride shorter than the level ones:
    // long strides 1.4 m on the level, 1.2 m up or down while rising or
    // falling 0.42 m.
    void LoadShortSlopeGait(GaitClipGroup& gait) {
        const float strides[6] = {1.4f, 0.8f, 1.2f, 0.7f, 1.2f, 0.7f};
        const float rises[6] = {0.0f, 0.0f, 0.42f, 0.24f, -0.42f, -0.24f};
        for (int i = 0; i < 6; ++i) {
            // The base name differs from the other gait's, so the two sets can never replace each
            // other in the source.
            source.Add(std::string("s") + GaitClipGroup::kSlopeSuffixes[i], 1000, strides[i], rises[i]);
        }
        const std::string bases[] = {"s"};
        ASSERT_TRUE(gait.LoadSlopes(bases, true, source));
    }
    float HeadingOf() const { return figure->Heading(true); }

    OsFakeBackend fake;
    FakeClock clock;
    std::unique_ptr<Environment> environment;
    FakeClipSource source;
    HeightFunctionGround ground;
    std::unique_ptr<AnimatedFigure> figure;
};

// ---- tilt and lift ----

TEST_F(FigureTest, GroundTiltTargetsFollowTheGroundUnderTheEnds) {
    // With a length of 0.8 the ground is felt 0.8 m ahead and behind. Falling ahead by 0.25 per
    // metre puts the ends at -0.2 and 0.2, a drop of 0.4 over 1.6 m, and the tilt is positive.
    // Lift is not symmetric: ends 0.2 m above the middle raise the figure by 0.17, ends 0.2 m
    // below lower it by 0.08.
    struct Case {
        const char* what;
        std::function<float(float, float)> height;
        float tilt, lift;
    };
    const float length = 0.8f;
    const Case cases[] = {
        {"level", [](float, float) { return 0.0f; }, -1e-5f, 0.0f},
        {"dip", [](float x, float) { return std::fabs(x) >= 0.8f ? 0.2f : 0.0f; }, -1e-5f, 0.17f},
        {"ridge", [](float x, float) { return std::fabs(x) >= 0.8f ? -0.2f : 0.0f; }, -1e-5f, -0.08f},
        {"falling ahead", [](float x, float) { return -0.25f * x; }, std::atan2(0.4f, 1.6f), 0.0f},
    };
    for (const Case& c : cases) {
        ground.height = c.height;
        figure->position = {0.0f, 0.0f, 0.0f};
        figure->SetHeading(0.0f);
        // The targets are read here, not the blended values, so the clock plays no part.
        figure->BlendToGroundSlope(0, length);
        EXPECT_NEAR(figure->motion.tiltTo, c.tilt, 1e-6f) << c.what;
        EXPECT_NEAR(figure->motion.liftTo, c.lift, 1e-6f) << c.what;
    }
    // The last ground still falls ahead, so the level targets below show that a figure off the
    // ground ignores it.
    figure->motion.offGround = true;
    figure->ComputeGroundTilt();
    EXPECT_EQ(figure->motion.tiltTo, -1e-5f);
    EXPECT_EQ(figure->motion.liftTo, 0.0f);
}

TEST_F(FigureTest, BlendsMoveLinearlyAndAZeroBlendJumps) {
    ground.height = [](float x, float) { return -0.25f * x; };
    figure->BlendToGroundSlope(400, 0.8f);
    const float target = figure->motion.tiltTo;
    // Starts away from 0 so that a lift that was not written would show.
    float lift = 1.0f;
    EXPECT_FLOAT_EQ(figure->CurrentTilt(&lift), 0.0f);
    At(1100);
    // The blend began at 1000 and lasts 400 ms, so at 1100 a quarter of it is done.
    EXPECT_FLOAT_EQ(figure->CurrentTilt(&lift), target * 0.25f);
    At(1400);
    EXPECT_FLOAT_EQ(figure->CurrentTilt(&lift), target);
    // A blend of no length has to give its target at once without dividing by its duration.
    // Upright is a tilt of 0, unlike the -1e-5 that level ground gives.
    figure->BlendToUpright(0);
    EXPECT_FLOAT_EQ(figure->CurrentTilt(&lift), 0.0f);
    EXPECT_FLOAT_EQ(lift, 0.0f);
    figure->BlendToGroundSlope(0, 0.8f);
    EXPECT_FLOAT_EQ(figure->CurrentTilt(&lift), target);
}

TEST_F(FigureTest, TheDisplayPoseIsUndoneExactly) {
    // The ground slopes along both axes and twists, so position and orientation take values that
    // rounding would disturb.
    ground.height = [](float x, float y) { return 0.1f * x - 0.3f * y + 0.05f * x * y; };
    figure->position = {3.0f, 2.0f, ground.height(3.0f, 2.0f)};
    figure->SetHeading(1.1f);
    figure->UpdateBounds();
    // The comparison is bit for bit because UpdatePose runs each frame: undoing the tilt by
    // arithmetic would leave rounding errors that add up, so the saved base must be put back as it
    // was.
    const Vector3 basePosition = figure->position;
    const Quaternion baseOrientation = figure->orientation;

    // No tilt and no blend: nothing changes.
    figure->UpdatePose();
    EXPECT_FALSE(figure->motion.poseSaved);
    EXPECT_TRUE(SameBits(&figure->position, &basePosition, sizeof(Vector3)));
    // Without a saved pose this must do nothing; restoring regardless would overwrite the figure
    // with stale values.
    figure->CommitPendingPose();
    EXPECT_TRUE(SameBits(&figure->orientation, &baseOrientation, sizeof(Quaternion)));

    figure->BlendToGroundSlope(0, 0.8f);
    figure->UpdatePose();
    EXPECT_TRUE(figure->motion.poseSaved);
    EXPECT_FALSE(SameBits(&figure->orientation, &baseOrientation, sizeof(Quaternion)));
    figure->UpdatePose();  // twice before restoring keeps the true base
    figure->CommitPendingPose();
    EXPECT_FALSE(figure->motion.poseSaved);
    EXPECT_TRUE(SameBits(&figure->position, &basePosition, sizeof(Vector3)));
    EXPECT_TRUE(SameBits(&figure->orientation, &baseOrientation, sizeof(Quaternion)));
    // The model is placed where the displayed figure stands.
    EXPECT_TRUE(figure->model.hasLocalTransform);
}

// ---- replica step ----

TEST_F(FigureTest, ReplicaStepsExtrapolateOnlyCloseRecentSamples) {
    struct Case {
        const char* what;
        std::int32_t previousTime, latestTime;
        Vector3 previous, latest;
        std::uint32_t now;
        Vector3 expected;
    };
    // The start lies far from the samples, so a refused step is told apart from one that moves the
    // figure to the latest sample.
    const Vector3 start(9.0f, 9.0f, 0.0f);
    // The first case goes on at 1 m per 500 ms for 250 ms, from 1 to 1.5. The fourth would reach x
    // = 5, which is 4 m past its latest sample and so over the limit. The 3 m are not measured
    // from the figure, as the first case moves it more than 11 m.
    const Case cases[] = {
        {"1 m per 500 ms, 250 ms on", 1000, 1500, {0, 0, 0}, {1, 0, 0}, 1750, {1.5f, 0, 0}},
        {"samples 1500 ms apart", 100, 1600, {0, 0, 0}, {1, 0, 0}, 1700, start},
        {"1000 ms past the latest", 1000, 1500, {0, 0, 0}, {1, 0, 0}, 2500, start},
        {"more than 3 m away", 1000, 1100, {0, 0, 0}, {1, 0, 0}, 1500, start},
        {"equal samples", 1000, 1500, {1, 0, 0}, {1, 0, 0}, 1750, start},
    };
    for (const Case& c : cases) {
        // Set again for each case, since an accepted step has moved the figure.
        figure->position = start;
        figure->previousSampleTime = c.previousTime;
        figure->latestSampleTime = c.latestTime;
        figure->previousSample = c.previous;
        figure->latestSample = c.latest;
        At(c.now);
        figure->StepReplica(50);
        EXPECT_NEAR((figure->position - c.expected).Length(), 0.0f, 1e-5f) << c.what;
    }
}

TEST_F(FigureTest, AReadFigureDoesNotDrift) {
    figure->position = {4.0f, 5.0f, 6.0f};
    MemoryStream record;
    figure->WriteMotion(record);
    record.Seek(0, 0);
    At(3000);
    ASSERT_TRUE(figure->ReadMotion(record));
    // Both samples take the time of reading, so the pair has no gap to draw a speed from, and 200
    // ms later the figure still stands where it was read.
    EXPECT_EQ(figure->latestSampleTime, 3000);
    EXPECT_EQ(figure->previousSampleTime, 3000);
    At(3200);
    figure->StepReplica(50);
    EXPECT_EQ(figure->position, Vector3(4.0f, 5.0f, 6.0f));
}

// ---- turn, transition, root motion ----

TEST_F(FigureTest, ATurnOfAnyAngleLastsOnePlayOfItsFirstClip) {
    // Each suffix gets a clip of the same length, so the timing below holds whichever clip an
    // angle picks.
    for (const char* suffix : TurnClipGroup::kSuffixes) source.Add(std::string("t") + suffix, 1000);
    TurnClipGroup turn;
    ASSERT_TRUE(turn.Load("t", true, source));
    for (float angle : {kPi / 2, -kPi, 0.3f}) {
        figure->SetHeading(1.0f);
        At(1000);
        // Clears the clips left by the previous angle, so each turn starts from the same state.
        figure->model.primaryAnimations.Items().clear();
        figure->StartTurn(angle, turn, true);
        At(1250);
        std::uint32_t ms = 50;
        EXPECT_FALSE(figure->AdvanceTurn(ms));
        // While the turn is running it uses up all the time it was given.
        EXPECT_EQ(ms, 0u);
        EXPECT_NEAR(WrapAngle(HeadingOf() - 1.0f), WrapAngle(angle / 4), 1e-5f) << angle;
        At(2100);
        ms = 50;
        EXPECT_TRUE(figure->AdvanceTurn(ms));
        // The turn ended at 2000 and the clock says 2100, so 100 ms are handed on although 50 went
        // in: the overrun comes from the clock, not from the argument.
        EXPECT_EQ(ms, 100u);  // the overrun
        EXPECT_NEAR(WrapAngle(HeadingOf() - 1.0f - angle), 0.0f, 1e-5f) << angle;
        EXPECT_EQ(figure->motion.mode, FigureMotion::kIdle);
    }
}

TEST_F(FigureTest, ATransitionReachesItsEndWithTheClipAndSnapsTheRestOfItsTurn) {
    source.Add("kneel", 1000);
    AnimationClip clip;
    LoadClip(clip, "kneel", false, false, false, false, false);
    figure->position = {0.0f, 0.0f, 0.0f};
    figure->SetHeading(0.0f);
    figure->StartTransition(clip, {2.0f, 0.0f, 0.0f}, kPi / 2, 2.0f, true);
    At(1500);
    std::uint32_t ms = 50;
    EXPECT_FALSE(figure->AdvanceTransition(ms));
    // Half way through the clip the figure has gone half the distance but made a quarter of the
    // turn, pi/8 of pi/2. The rest of the turn is set when the clip ends.
    EXPECT_NEAR(figure->position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(HeadingOf(), kPi / 8, 1e-5f);
    At(2000);
    EXPECT_TRUE(figure->AdvanceTransition(ms));
    EXPECT_EQ(figure->position, Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_NEAR(HeadingOf(), kPi / 2, 1e-5f);
}

TEST_F(FigureTest, RootMotionClipsEndWhereTheirMotionTurnedByTheHeadingSays) {
    AnimationFile file;
    file.lengthMs = 800;
    AnimationFileTrack root;
    root.name = "bip01";
    // The root moves by 2 in x and 1 in y and ends at the height it began at. The 1 in z is where
    // it starts, not motion.
    root.positionKeys = {{0, {0.0f, 0.0f, 1.0f}}, {800, {2.0f, 1.0f, 1.0f}}};
    root.rotationKeys = {{0, Quaternion::Identity()}, {800, Quaternion::Identity()}};
    file.tracks = {root};
    source.Add("vault", file);
    AnimationClip clip;
    LoadClip(clip, "vault", true, true, true, false, false);
    ASSERT_FLOAT_EQ(clip.animation->RootDx(), 2.0f);
    ground.height = [](float, float) { return 0.5f; };
    for (float h : {0.0f, kPi / 2, kPi, 4.0f}) {
        At(1000);
        figure->model.primaryAnimations.Items().clear();
        figure->position = {10.0f, 20.0f, 0.5f};
        figure->SetHeading(h);
        figure->StartRootMotionClip(clip, false, true);
        // The clip's motion (2, 1) is turned by the heading: at pi/2 it becomes (-1, 2), so the
        // figure ends at (9, 22).
        const Vector3 end(10.0f + 2.0f * std::cos(h) - std::sin(h), 20.0f + 2.0f * std::sin(h) + std::cos(h), 0.5f);
        EXPECT_NEAR((figure->motion.segmentEnd - end).Length(), 0.0f, 1e-4f) << h;
        At(1400);
        std::uint32_t ms = 0;
        EXPECT_FALSE(figure->AdvanceRootMotionClip(ms));
        EXPECT_NEAR((figure->position - (Vector3(10.0f, 20.0f, 0.5f) + end) * 0.5f).Length(), 0.0f, 1e-4f);
        At(1800);
        EXPECT_TRUE(figure->AdvanceRootMotionClip(ms));
        // Exact equality: the last step takes the planned end itself, not an interpolated point
        // near it.
        EXPECT_EQ(figure->position, figure->motion.segmentEnd);
    }
    // Off the ground the clip keeps the start height.
    figure->position = {0.0f, 0.0f, 7.0f};
    figure->SetHeading(0.0f);
    // The first flag is the one that leaves the ground out: the ground is at 0.5 here, yet the end
    // stays at 7.
    figure->StartRootMotionClip(clip, true, true);
    EXPECT_FLOAT_EQ(figure->motion.segmentEnd.z, 7.0f);
}

// ---- walking to a point ----

TEST_F(FigureTest, HalfStepsSplitTheGaitClipsLength) {
    GaitClipGroup gait;
    LoadGait(gait, 1001);
    figure->StartMoveTo({10.0f, 0.0f, 0.0f}, false, gait, 0.0f, nullptr, true);
    // The odd millisecond goes to the first half, so 501 + 500 add up to the clip and the steps
    // keep time with it.
    EXPECT_EQ(figure->motion.halfStepRemaining, 501u);
    EXPECT_EQ(figure->motion.halfStepDuration, 500u);
    EXPECT_EQ(figure->motion.halfStepsLeft, 1);
    EXPECT_EQ(figure->motion.mode, FigureMotion::kMoveTo);
}

TEST_F(FigureTest, AWalkOverFlatGroundEndsExactlyAtTheTarget) {
    GaitClipGroup gait;
    LoadGait(gait);
    const Vector3 target(5.0f, 0.0f, 0.0f);
    figure->StartMoveTo(target, false, gait, 0.0f, nullptr, true);
    std::uint32_t supplied = 0, leftOver = 0;
    bool done = false;
    // The bound stops a walk that never arrives; at 1.4 m per second 5 m need about 4 s of the 20
    // s allowed.
    for (int i = 0; i < 400 && !done; ++i) {
        std::uint32_t ms = 50;
        supplied += 50;
        At(Now() + 50);
        bool stepped = false, arrival = false;
        done = figure->AdvanceMoveTo(ms, &stepped, &arrival);
        // On arrival the argument holds the part of this 50 ms that the walk did not need.
        if (done) leftOver = ms;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(figure->position, target);
    EXPECT_EQ(figure->motion.mode, FigureMotion::kIdle);
    // It arrived at the end of a half step of 500 ms.
    EXPECT_LT(leftOver, 50u);
    // The time really used must be a whole number of half steps, 500 ms each for a 1000 ms clip.
    EXPECT_EQ((supplied - leftOver) % 500u, 0u);
}

TEST_F(FigureTest, ArrivalClipsAreDroppedNearTheTargetAndCarryTheLastStretch) {
    GaitClipGroup gait;
    LoadGait(gait);
    source.Add("arrive", 600, 1.2f);
    AnimationClip arrive;
    LoadClip(arrive, "arrive", true, false, true, false, false);

    // The arrival clip covers 1.2 m. With the target 2 m away that leaves 0.8 m to walk, too
    // little, so the clip is dropped and the walk goes all the way.
    figure->StartMoveTo({2.0f, 0.0f, 0.0f}, false, gait, 0.0f, &arrive, true);
    EXPECT_EQ(figure->arrivalClip, nullptr);
    EXPECT_EQ(figure->motion.moveTarget, Vector3(2.0f, 0.0f, 0.0f));

    figure->position = {0.0f, 0.0f, 0.0f};
    figure->StartMoveTo({3.0f, 0.0f, 0.0f}, false, gait, 0.0f, &arrive, true);
    EXPECT_EQ(figure->arrivalClip, &arrive);
    // From 3 m away the walk aims 1.2 m short, at 1.8, and the clip carries the figure over the
    // rest.
    EXPECT_NEAR(figure->motion.moveTarget.x, 1.8f, 1e-5f);
    bool arrivalStarted = false;
    for (int i = 0; i < 200 && !arrivalStarted; ++i) {
        std::uint32_t ms = 50;
        At(Now() + 50);
        figure->AdvanceMoveTo(ms, nullptr, &arrivalStarted);
    }
    ASSERT_TRUE(arrivalStarted);
    EXPECT_NEAR(figure->position.x, 1.8f, 1e-5f);
    EXPECT_EQ(figure->motion.mode, FigureMotion::kRootMotionClip);
    EXPECT_TRUE(figure->motion.arriving);
    At(Now() + 600);
    std::uint32_t ms = 0;
    // No time is passed in, yet the clip is over, because its progress is read from the clock.
    EXPECT_TRUE(figure->AdvanceRootMotionClip(ms));
    EXPECT_NEAR(figure->position.x, 3.0f, 1e-4f);
}

TEST_F(FigureTest, AMoveFarOffTheHeadingTurnsInItsFirstHalfStep) {
    GaitClipGroup gait;
    LoadGait(gait);
    figure->SetHeading(0.0f);
    // Seen from heading 0 the target lies about 175 degrees round. The first plan is a final
    // stride at the lowest speed although the target is 6 m off, which keeps the figure nearly in
    // place while it turns.
    figure->StartMoveTo({-6.0f, 0.5f, 0.0f}, false, gait, 0.0f, nullptr, true);
    EXPECT_TRUE(figure->motion.finalStride);
    EXPECT_NEAR(figure->motion.strideSpeed, 0.1f / 1.4f, 1e-6f);  // the lowest speed
    EXPECT_TRUE(figure->motion.turningInStep);
    // Exactly the length of the first half step, so this one call finishes the turn and plans the
    // next stride.
    std::uint32_t ms = 500;
    At(Now() + 500);
    figure->AdvanceMoveTo(ms, nullptr, nullptr);
    EXPECT_NEAR(HeadingOf(), figure->motion.targetHeading, 1e-5f);
    EXPECT_FALSE(figure->motion.turningInStep);
    // The stride was planned again with the true distance.
    EXPECT_FALSE(figure->motion.finalStride);
}

TEST_F(FigureTest, ARampPicksTheUpAndDownCandidates) {
    GaitClipGroup gait;
    LoadGait(gait);
    for (float grade : {0.2f, -0.2f}) {
        ground.height = [grade](float x, float) { return grade * x; };
        figure->position = {0.0f, 0.0f, 0.0f};
        figure->SetHeading(0.0f);
        figure->StartMoveTo({8.0f, 0.0f, 8.0f * grade}, false, gait, 0.0f, nullptr, true);
        // The sign of the slope chooses between the uphill and downhill clips.
        if (grade > 0.0f) {
            EXPECT_GT(figure->motion.slope, 0.0f);
        } else {
            EXPECT_LT(figure->motion.slope, 0.0f);
        }
        // The half step ends on the ground.
        const Vector3 end = figure->motion.segmentEnd;
        EXPECT_NEAR(end.z, ground.height(end.x, end.y), 1e-3f) << grade;
    }
}

TEST_F(FigureTest, SlopesShortenTheStrideUphillAndDownhillAlike) {
    GaitClipGroup gait;
    LoadShortSlopeGait(gait);
    // A target 1 m ahead: the whole move is one final stride, whose speed
    // is the distance over the slope-shortened stride 1.4 k, with
    // k = rise / (rise - dz (slope stride - level stride) / distance).
    struct Case {
        float grade;
        float k;
    };
    // At grade 0.2 over 1 m the slope stride less the level one is 1.2 - 1.4 = -0.2, so the
    // divisor is 0.42 + 0.04 = 0.46 and the speed about 0.782, against 0.714 on the level.
    // Downhill both rise and dz change sign, which cancels out in k. The distance is the level
    // one, 1 m, without the climb.
    const Case cases[] = {
        {0.0f, 1.0f},
        {0.2f, 0.42f / 0.46f},
        {-0.2f, 0.42f / 0.46f},
        {0.4f, 0.42f / 0.50f},
        {-0.4f, 0.42f / 0.50f},
    };
    for (const Case& c : cases) {
        ground.height = [grade = c.grade](float x, float) { return grade * x; };
        figure->position = {0.0f, 0.0f, 0.0f};
        figure->SetHeading(0.0f);
        figure->StartMoveTo({1.0f, 0.0f, c.grade}, false, gait, 0.0f, nullptr, true);
        EXPECT_TRUE(figure->motion.finalStride) << c.grade;
        EXPECT_NEAR(figure->motion.strideSpeed, 1.0f / (1.4f * c.k), 1e-5f) << c.grade;
    }
}

TEST_F(FigureTest, AGaitClipOfNoLengthStillUsesUpTime) {
    // Only the long clip is added, and the gait must load without a short one.
    source.Add("z-long", 0, 1.0f);
    GaitClipGroup gait;
    ASSERT_TRUE(gait.LoadLongShort("z", true, source));
    figure->StartMoveTo({50.0f, 0.0f, 0.0f}, false, gait, 0.0f, nullptr, true);
    // Half of 0 ms would be 0, and the 1000 ms below could then never be used up by half steps; at
    // least 1 ms each lets the call come to an end.
    EXPECT_GE(figure->motion.halfStepDuration, 1u);
    std::uint32_t ms = 1000;
    figure->AdvanceMoveTo(ms, nullptr, nullptr);  // returns
    SUCCEED();
}

}  // namespace
