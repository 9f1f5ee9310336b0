// Directional clip groups: the candidate chains that load them and the
// weights they give their clips on a model's play lists by turn angle,
// direction to a target, speed and slope; starting a group; and members
// without an animation left out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/Animation.h"
#include "model/AnimationPlayList.h"
#include "model/ClipGroup.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeClipSource.h"
#include "support/FakeClock.h"

namespace {

constexpr float kDegree = kPi / 180.0f;

// The fixture the tests share: a clip source that records its requests, and the two play lists a
// group drives. List entries point at the clips themselves, not at copies, so First() can be
// compared with an address.
class ClipGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        At(1000);
    }
    void At(std::uint32_t ms) { environment->SetGameTime(ms); }
    ClipGroupLists Lists() { return {primary, secondary}; }

    // The target weight the primary list gives clip (0 when it has no
    // entry).
    float Weight(const AnimationClip& clip) {
        // Entries are matched by animation, so of two clips sharing one animation the first entry
        // would answer for both. A result of 0 means either no entry or one with target 0; tests
        // that must tell these apart count the entries.
        for (const PlayingAnimation& entry : primary.Items()) {
            if (entry.clip->animation == clip.animation) return entry.targetWeight;
        }
        return 0.0f;
    }
    const AnimationClip* First() const {
        return primary.Empty() ? nullptr : primary.Items().front().clip;
    }
    // Every entry of the primary list plays an animation.
    bool EveryEntryAnimated() const {
        for (const PlayingAnimation& entry : primary.Items()) {
            if (entry.clip == nullptr || entry.clip->animation == nullptr) return false;
        }
        return true;
    }
    void AddAll(const std::string& base, const char* const* suffixes, int count) {
        for (int i = 0; i < count; ++i) source.Add(base + suffixes[i]);
    }

    OsFakeBackend fake;
    FakeClock clock;
    std::unique_ptr<Environment> environment;
    FakeClipSource source;
    AnimationPlayList primary;
    AnimationPlayList secondary;
};

// ---- loading ----

TEST_F(ClipGroupTest, CandidateChainsSkipEmptyNamesAndEndLenientUnlessStrict) {
    // A chain tries each non-empty base in turn with the suffix and stops at the first that loads.
    // Earlier requests ask for null on a miss so that the chain can go on; the last does so only
    // when strict, and otherwise yields an empty animation that counts as loaded.
    AnimationClip clip;
    const std::string bases[] = {"a", "", "c"};
    EXPECT_TRUE(LoadClipCandidates(clip, bases, "-x", false, ClipRequest{}, source));
    ASSERT_EQ(source.Names(), (std::vector<std::string>{"a-x", "c-x"}));
    EXPECT_TRUE(source.requests[0].missingGivesNull);
    EXPECT_FALSE(source.requests[1].missingGivesNull);
    EXPECT_NE(clip.animation, nullptr);
    EXPECT_EQ(clip.animation->Tracks().size(), 0u);  // the empty stand-in

    source.requests.clear();
    EXPECT_FALSE(LoadClipCandidates(clip, bases, "-y", true, ClipRequest{}, source));
    EXPECT_TRUE(source.requests[0].missingGivesNull && source.requests[1].missingGivesNull);
    // The clip still held the animation of the first load, so null here shows that a failed chain
    // clears it.
    EXPECT_EQ(clip.animation, nullptr);

    source.Add("a-z");
    source.requests.clear();
    EXPECT_TRUE(LoadClipCandidates(clip, bases, "-z", true, ClipRequest{}, source));
    EXPECT_EQ(source.Names(), std::vector<std::string>{"a-z"});
    EXPECT_EQ(clip.animation, source.Served("a-z"));
}

// The order of the suffixes is the order of clips[]: in a turn group 0 is right-90, 1 right-180, 2
// left-90 and 3 left-180. The weight tests below rely on these indices.
TEST_F(ClipGroupTest, EachKindLoadsItsSuffixesWithItsFlags) {
    TurnClipGroup turn;
    EXPECT_TRUE(turn.Load("t", false, source));  // lenient: the empty stand-in counts
    ASSERT_EQ(source.Names(), (std::vector<std::string>{"t-right-90", "t-right-180", "t-left-90", "t-left-180"}));
    for (const ClipRequest& r : source.requests) {
        EXPECT_FALSE(r.missingGivesNull || r.loop || r.rootX || r.rootY || r.rootZ);
        EXPECT_TRUE(r.rootRotation);
    }
    for (const AnimationClip& clip : turn.clips) EXPECT_NE(clip.animation, nullptr);

    source.requests.clear();
    GaitClipGroup gait;
    source.Add("g-long");
    EXPECT_TRUE(gait.LoadLongShort("g", true, source));
    EXPECT_TRUE(gait.singleSlope);
    // One long and short pair is requested three times, once for each slope, so it serves all six
    // slots of the group.
    EXPECT_EQ(source.Names(), (std::vector<std::string>{"g-long", "g-short", "g-long", "g-short", "g-long",
                                                        "g-short"}));
    for (const ClipRequest& r : source.requests) {
        EXPECT_TRUE(r.missingGivesNull && r.loop && r.rootX && r.rootZ);
        EXPECT_FALSE(r.rootY || r.rootRotation);
    }
    EXPECT_EQ(gait.clips[1].animation, nullptr);

    source.requests.clear();
    const std::string two[] = {"w", "x"};
    EXPECT_TRUE(gait.LoadSlopes(two, false, source));
    EXPECT_FALSE(gait.singleSlope);
    ASSERT_EQ(source.requests.size(), 12u);
    EXPECT_EQ(source.requests[0].name, "w-level-long");
    EXPECT_EQ(source.requests[11].name, "x-down-short");

    source.requests.clear();
    AimClipGroup aim;
    // Seven clips over four bases make 28 requests, four to a clip, so request 4 is the first try
    // for clip 1. Only the last of each chain (i % 4 == 3) is lenient.
    const std::string four[] = {"a", "b", "c", "d"};
    aim.Load(four, false, 1.25f, 0.1f, 0.2f, 0.3f, 0.4f, source);
    ASSERT_EQ(source.requests.size(), 28u);
    EXPECT_EQ(source.requests[4].name, "a-right-up");
    for (std::size_t i = 0; i < source.requests.size(); ++i) {
        const ClipRequest& r = source.requests[i];
        EXPECT_EQ(r.missingGivesNull, i % 4 != 3) << r.name;
        EXPECT_TRUE(r.loop);
        EXPECT_FALSE(r.rootX || r.rootY || r.rootZ || r.rootRotation);
    }
    EXPECT_EQ(aim.aimHeight, 1.25f);
    EXPECT_EQ(aim.leftLimit, 0.1f);
    EXPECT_EQ(aim.rightLimit, 0.2f);
    EXPECT_EQ(aim.upLimit, 0.3f);
    EXPECT_EQ(aim.downLimit, 0.4f);
}

// ---- starting a group ----

TEST_F(ClipGroupTest, PlayStartsClipZeroOnceAndFadesTheSecondaryList) {
    AddAll("t", TurnClipGroup::kSuffixes, 4);
    source.Add("layer");
    TurnClipGroup turn;
    ASSERT_TRUE(turn.Load("t", true, source));
    AnimationClip layer;
    source.Load(layer, {"layer", true});
    secondary.Play(layer, 0);

    EXPECT_TRUE(turn.Play(Lists(), 0.25f, false));
    EXPECT_EQ(First(), &turn.clips[0]);
    EXPECT_EQ(secondary.Items().front().state, PlayingAnimation::kFadingOut);
    EXPECT_EQ(secondary.Items().front().fadeMs, TurnClipGroup::kFadeMs);

    At(1300);
    // Clip 0 is already first, so the call returns false and keeps the start time, yet it still
    // updates the weights: 0.5 rad gives left-90 0.5 / pi + 0.5, about 0.659.
    EXPECT_FALSE(turn.Play(Lists(), 0.5f, false));
    EXPECT_EQ(primary.Items().front().startTime, 1000u);  // not restarted
    EXPECT_FLOAT_EQ(Weight(turn.clips[2]), 0.5f / kPi + 0.5f);

    // Another animation first: the group starts again.
    AnimationClip other;
    source.Add("other");
    source.Load(other, {"other", true});
    primary.Play(other, 0);
    EXPECT_TRUE(turn.Play(Lists(), 0.0f, true));
    EXPECT_EQ(First(), &turn.clips[0]);
}

// ---- turn weights ----

struct TurnCase {
    float angle;
    float right180, left90, left180;
};

TEST_F(ClipGroupTest, TurnWeightsFollowTheAngle) {
    AddAll("t", TurnClipGroup::kSuffixes, 4);
    TurnClipGroup turn;
    ASSERT_TRUE(turn.Load("t", true, source));
    const TurnCase cases[] = {
        {-kPi / 2, 0.0f, 0.0f, 0.0f},      {kPi / 2, 0.0f, 1.0f, 0.0f},  {kPi, 0.0f, 0.0f, 1.0f},
        {3 * kPi, 0.0f, 0.0f, 1.0f},       {0.0f, 0.0f, 0.5f, 0.0f},     {-kPi, 1.0f, 0.0f, 0.0f},
        {0.75f * kPi, 0.0f, 0.5f, 0.5f},   {-0.75f * kPi, 0.5f, 0.0f, 0.0f},
    };
    for (const TurnCase& c : cases) {
        // The list is not cleared between cases, so each call must also undo the one before: after
        // 3 pi, angle 0 has to bring left-180 back from 1 to 0.
        turn.Play(Lists(), c.angle, true);
        EXPECT_EQ(First(), &turn.clips[0]) << c.angle;
        EXPECT_FLOAT_EQ(primary.Items().front().targetWeight, 1.0f);
        EXPECT_NEAR(Weight(turn.clips[1]), c.right180, 1e-6f) << c.angle;
        EXPECT_NEAR(Weight(turn.clips[2]), c.left90, 1e-6f) << c.angle;
        EXPECT_NEAR(Weight(turn.clips[3]), c.left180, 1e-6f) << c.angle;
    }
}

// ---- aim weights ----

struct AimCase {
    const char* what;
    float bearing, elevation;  // degrees from the eye, left and up positive
    // right-up, left-up, left-down, right-down, right, left
    float weights[6];
};

// Each angle is divided by the limit on its side and capped at 1, giving h sideways and v up or
// down. Where h is larger, the diagonal clip gets v and the side clip h - v: 20 degrees left and
// 10 up give h = 20/35 and v = 10/45, so left-up gets 2/9 and left about 0.349. Where v is larger,
// the diagonals get (v + h) / 2 and (v - h) / 2: 10 left and 30 up give left-up about 0.476 and
// right-up 0.190.
TEST_F(ClipGroupTest, AimWeightsFollowTheDirectionToTheTarget) {
    AddAll("a", AimClipGroup::kSuffixes, 7);
    AimClipGroup aim;
    const std::string bases[] = {"a"};
    ASSERT_TRUE(aim.Load(bases, true, 1.6f, 35 * kDegree, 25 * kDegree, 45 * kDegree, 45 * kDegree, source));
    const Vector3 position(10.0f, 20.0f, 3.0f);
    const Vector3 eye = position + Vector3(0.0f, 0.0f, 1.6f);
    const float heading = 0.5f;

    const AimCase cases[] = {
        {"ahead", 0, 0, {0, 0, 0, 0, 0, 0}},
        {"far left", 90, 0, {0, 0, 0, 0, 0, 1}},
        {"high ahead", 0, 60, {0.5f, 0.5f, 0, 0, 0, 0}},
        {"left, a little up", 20, 10, {0, 2.0f / 9, 0, 0, 0, 2 * (2.0f / 7 - 1.0f / 9)}},
        {"left, a little down", 20, -10, {0, 0, 2.0f / 9, 0, 0, 2 * (2.0f / 7 - 1.0f / 9)}},
        {"right, a little up", -20, 10, {2.0f / 9, 0, 0, 0, -2 * (1.0f / 9 - 0.4f), 0}},
        {"right, a little down", -20, -10, {0, 0, 0, 2.0f / 9, 2 * (-1.0f / 9 + 0.4f), 0}},
        {"mostly up", 10, 30, {1.0f / 3 - 1.0f / 7, 1.0f / 3 + 1.0f / 7, 0, 0, 0, 0}},
        {"mostly down", 10, -30, {0, 0, 1.0f / 7 + 1.0f / 3, -1.0f / 7 + 1.0f / 3, 0, 0}},
    };
    for (const AimCase& c : cases) {
        // The heading is not zero, so the weights come out right only if the bearing is taken
        // relative to where the model faces.
        const float b = heading + c.bearing * kDegree, e = c.elevation * kDegree;
        const Vector3 target = eye + Vector3(std::cos(e) * std::cos(b), std::cos(e) * std::sin(b), std::sin(e)) * 10.0f;
        aim.Play(Lists(), position, heading, target, 0.0f, 0);
        EXPECT_EQ(First(), &aim.clips[0]) << c.what;
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(Weight(aim.clips[i + 1]), c.weights[i], 2e-3f) << c.what << " " << i;
    }

    // Straight above the eye: no horizontal reference, no vertical angle.
    aim.Play(Lists(), position, 0.0f, eye + Vector3(0.0f, 0.0f, 10.0f), 0.0f, 0);
    // The last case left weight on both lower diagonals, so exact zeros here also show that old
    // weights are replaced.
    for (int i = 1; i < 7; ++i) EXPECT_EQ(Weight(aim.clips[i]), 0.0f) << i;

    // A reference pitch equal to the target's elevation counts as level.
    const float e = 30 * kDegree;
    aim.Play(Lists(), position, heading,
             eye + Vector3(std::cos(e) * std::cos(heading), std::cos(e) * std::sin(heading), std::sin(e)) * 10.0f,
             e, 0);
    for (int i = 1; i < 7; ++i) EXPECT_NEAR(Weight(aim.clips[i]), 0.0f, 1e-3f) << i;
}

// ---- gait weights ----

class GaitTest : public ClipGroupTest {
protected:
    void LoadSlopeGroup() {
        // Long strides of 1.6 m, short of 0.8 m: the short/long ratio is 0.5.
        for (int i = 0; i < 6; ++i) source.Add(std::string("g") + GaitClipGroup::kSlopeSuffixes[i], 1000, i % 2 ? 0.8f : 1.6f);
        const std::string bases[] = {"g"};
        ASSERT_TRUE(gait.LoadSlopes(bases, true, source));
    }
    GaitClipGroup gait;
};

struct GaitCase {
    float fraction, slope;
    float w[6];  // clips 1 to 5 (w[0] unused)
};

// The blend f runs from 0 at the short/long ratio to 1 at fraction 1: (0.75 - 0.5) / (1 - 0.5) =
// 0.5, and it is held at 0 below the ratio. Slope then shares the weight out: with f = 0.5 and
// slope 0.5, level-short gets 0.5 * 0.5 = 0.25, as do both uphill clips. Downhill, the size of the
// slope goes to clips 4 and 5 instead.
TEST_F(GaitTest, WeightsFollowSpeedAndSlope) {
    LoadSlopeGroup();
    EXPECT_FLOAT_EQ(gait.clips[0].animation->RootDx(), 1.6f);
    const GaitCase cases[] = {
        {0.5f, 0.0f, {0, 1, 0, 0, 0, 0}},                // at the short stride: f = 0
        {0.2f, 0.0f, {0, 1, 0, 0, 0, 0}},                // below it too
        {0.0f, 0.0f, {0, 1, 0, 0, 0, 0}},
        {1.0f, 0.0f, {0, 0, 0, 0, 0, 0}},                // f = 1: no short clip
        {0.75f, 0.5f, {0, 0.25f, 0.25f, 0.25f, 0, 0}},   // f = 0.5 uphill
        {0.75f, -0.5f, {0, 0.25f, 0, 0, 0.25f, 0.25f}},  // and downhill
        {1.0f, 0.5f, {0, 0, 0.5f, 0, 0, 0}},
    };
    for (const GaitCase& c : cases) {
        gait.Play(Lists(), c.fraction, c.slope, true);
        EXPECT_EQ(First(), &gait.clips[0]);
        for (int i = 1; i < 6; ++i) {
            EXPECT_NEAR(Weight(gait.clips[i]), c.w[i], 1e-6f) << c.fraction << " " << c.slope << " clip " << i;
        }
    }
}

// Such a group uses one pair for all slopes, so slope may change neither the weight nor the count
// of two entries. Strides 1.0 and 0.5 give the ratio 0.5, hence f = 0.5 at fraction 0.75.
TEST_F(GaitTest, LongShortGroupsBlendOnlyTheShortClip) {
    source.Add("c-long", 1000, 1.0f);
    source.Add("c-short", 1000, 0.5f);
    ASSERT_TRUE(gait.LoadLongShort("c", true, source));
    for (float slope : {0.0f, 0.5f, -0.5f}) {
        gait.Play(Lists(), 0.75f, slope, true);
        EXPECT_EQ(primary.Items().size(), 2u);
        EXPECT_NEAR(Weight(gait.clips[1]), 0.5f, 1e-6f) << slope;  // 1 - f
    }
}

// The blend needs a short/long ratio below 1. A long stride of 0 gives no ratio, equal strides
// leave a range of zero width, and a longer short stride turns it round. StrideFraction then
// answers 1 for these fractions, which leaves the short clip at weight 0.
TEST_F(GaitTest, StridesWithoutARatioGiveTheLongClipsAlone) {
    struct Strides {
        float longStride, shortStride;
    };
    for (const Strides s : {Strides{0.0f, 0.8f}, Strides{1.0f, 1.0f}, Strides{1.0f, 1.5f}, Strides{0.0f, 0.0f}}) {
        FakeClipSource strides;
        strides.Add("s-long", 1000, s.longStride);
        strides.Add("s-short", 1000, s.shortStride);
        GaitClipGroup group;
        ASSERT_TRUE(group.LoadLongShort("s", true, strides));
        for (float fraction : {0.01f, 0.5f, 1.0f}) {
            const float f = group.StrideFraction(fraction);
            EXPECT_EQ(f, 1.0f) << s.longStride << " " << s.shortStride << " " << fraction;
        }
        group.Play(Lists(), 0.5f, 0.0f, true);
        EXPECT_EQ(Weight(group.clips[1]), 0.0f);
        // The entries point into group, which ends with this pass, so they are removed before the
        // next one.
        primary.Items().clear();
    }
}

// ---- members without an animation ----

TEST_F(ClipGroupTest, MembersWithoutAnAnimationAreLeftOut) {
    // A turn base with only its 90-degree clips.
    source.Add("t-right-90");
    source.Add("t-left-90");
    TurnClipGroup turn;
    ASSERT_TRUE(turn.Load("t", true, source));
    // The half turns call for 180-degree clips that did not load; skipping them leaves at most
    // clips 0 and 2.
    for (float angle : {kPi, -kPi, 0.75f * kPi, 0.0f}) {
        turn.Play(Lists(), angle, true);
        EXPECT_TRUE(EveryEntryAnimated()) << angle;
        EXPECT_LE(primary.Items().size(), 2u);
    }

    // A heavy aim group with only its "-ahead".
    source.Add("h-ahead");
    AimClipGroup aim;
    const std::string bases[] = {"h"};
    ASSERT_TRUE(aim.Load(bases, true, 0.44f, 0.3f, 0.3f, 0.2f, 0.2f, source));
    primary.Items().clear();
    // A target up and to the left calls for clips this base lacks, so clip 0 plays alone.
    aim.Play(Lists(), {}, 0.0f, {1.0f, 1.0f, 2.0f}, 0.0f, 0);
    EXPECT_EQ(primary.Items().size(), 1u);
    EXPECT_TRUE(EveryEntryAnimated());

    // "-short" clips missing under a strict base.
    source.Add("k-long", 1000, 1.0f);
    GaitClipGroup gait;
    ASSERT_TRUE(gait.LoadLongShort("k", true, source));
    primary.Items().clear();
    gait.Play(Lists(), 0.4f, 0.3f, false);
    EXPECT_EQ(primary.Items().size(), 1u);
    EXPECT_TRUE(EveryEntryAnimated());
}

// A group starts with clip 0, so Load fails without it even when other clips were found:
// "t-left-90" is clip 2 and "g-short" clip 1.
TEST_F(ClipGroupTest, AGroupWithoutClipZeroPlaysNothing) {
    source.Add("t-left-90");
    source.Add("g-short");
    TurnClipGroup turn;
    EXPECT_FALSE(turn.Load("t", true, source));
    GaitClipGroup gait;
    EXPECT_FALSE(gait.LoadLongShort("g", true, source));
    AimClipGroup aim;
    const std::string bases[] = {"nothing"};
    EXPECT_FALSE(aim.Load(bases, true, 1.6f, 1, 1, 1, 1, source));

    EXPECT_FALSE(turn.Play(Lists(), kPi / 2, true));
    EXPECT_FALSE(gait.Play(Lists(), 0.5f, 0.0f, true));
    EXPECT_FALSE(aim.Play(Lists(), {}, 0.0f, {0.0f, 5.0f, 0.0f}, 0.0f, 0));
    EXPECT_TRUE(primary.Empty());
}

}  // namespace
