// Clips and play lists on the game clock: playing a clip alone (again, with
// and without fades), blending in and ramping weights, fading out, stop
// times, backdating, local times of looping clips, and clips without an
// animation refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "model/Animation.h"
#include "model/AnimationCache.h"
#include "model/AnimationClip.h"
#include "model/AnimationPlayList.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/FileServices.h"
#include "platform/MemoryStream.h"
#include "support/FakeClock.h"
#include "support/TempBaseFolder.h"

namespace {

// An ".ani" file of the given length with one root track holding one key.
std::string AnimationBytes(std::uint32_t lengthMs) {
    // Byte for byte the ".ani" layout: a 36-byte header (length 4, seven floats 28, track count
    // 4), then one track with its name, parent name, flags, position keys and rotation keys. The
    // order of the writes is the format, so a field added or moved here shifts everything the
    // reader takes after it.
    MemoryStream out;
    out.WriteU32(lengthMs);
    for (int i = 0; i < 7; ++i) out.WriteFloat(0.0f);
    out.WriteU32(1);
    out.WriteString("bip01");
    // The empty parent name makes this a root track; a name with no track of its own would get the
    // track dropped.
    out.WriteString("");
    out.WriteU32(0);
    out.WriteU32(1);
    // Time 0 of the single position key; its three zero floats follow, and the last zero is the
    // rotation key count.
    out.WriteU32(0);
    for (int i = 0; i < 3; ++i) out.WriteFloat(0.0f);
    out.WriteU32(0);
    // The size is passed along because the bytes are full of zeros, and a plain C string would end
    // at the first.
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Size());
}

// Gives each test three animation files, clips loaded from them and a game clock set by hand. The
// list keeps pointers to the clips (the tests compare them with &run and so on), so the clips are
// declared before it and outlive it.
class PlayListTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        // The lengths differ so that a test can tell the animations apart by LengthMs; 800 is also
        // what the wrapping of local times is worked out from. The files are written before
        // BuildIndex, so the index covers them when the clips load by bare name.
        folder.WriteFile("data/anims/walk.ani", AnimationBytes(800));
        folder.WriteFile("data/anims/run.ani", AnimationBytes(1000));
        folder.WriteFile("data/anims/crouch.ani", AnimationBytes(600));
        environment = std::make_unique<Environment>(nullptr);
        environment->SetFilesBaseFolder(FilePath(folder.ProgramPath(), true));
        environment->Resources().BuildIndex();
        // The first flag asks for null when the file is missing, the second makes the clip loop.
        // Of the four clips just walk loops; walkAgain shares its animation but does not.
        ASSERT_TRUE(walk.Load("walk", true, true, false, false, false, false));
        ASSERT_TRUE(walkAgain.Load("walk", true, false, false, false, false, false));
        ASSERT_TRUE(run.Load("run", true, false, false, false, false, false));
        ASSERT_TRUE(crouch.Load("crouch", true, false, false, false, false, false));
        At(1000);
    }
    // The destructors of the members run after TearDown, when the environment and its cache are
    // already gone. The clips therefore give their references back here, while the cache still
    // exists.
    void TearDown() override {
        walk.Release();
        walkAgain.Release();
        run.Release();
        crouch.Release();
        none.Release();
        environment.reset();
        ResetFileServices();
    }
    // The list takes no time argument anywhere: Play, Blend, Update and CurrentWeight go by this
    // game time, so each test moves the clock first and then calls.
    void At(std::uint32_t ms) { environment->SetGameTime(ms); }
    // Counts from the front, where the entry of the latest Play stands; i must be below Count().
    const PlayingAnimation& Entry(std::size_t i) const { return *std::next(list.Items().begin(), i); }
    std::size_t Count() const { return list.Items().size(); }

    OsFakeBackend fake;
    FakeClock clock;
    TempBaseFolder folder;
    std::unique_ptr<Environment> environment;
    AnimationClip walk, walkAgain, run, crouch, none;
    AnimationPlayList list;
};

TEST_F(PlayListTest, ClipsHoldOneCountedReferenceEach) {
    AnimationCache& resources = environment->Animations();
    EXPECT_EQ(walk.animation, walkAgain.animation);
    EXPECT_EQ(resources.AnimationRefCount("walk"), 2);
    EXPECT_EQ(walk.animation->LengthMs(), 800u);
    // Loading another animation gives the old one back.
    ASSERT_TRUE(walkAgain.Load("run", true, false, false, false, false, false));
    EXPECT_EQ(resources.AnimationRefCount("walk"), 1);
    EXPECT_EQ(resources.AnimationRefCount("run"), 2);
    // A missing file: null when asked for, else the empty animation.
    EXPECT_FALSE(none.Load("missing", true, false, false, false, false, false));
    EXPECT_EQ(none.animation, nullptr);
    // A count of -1 tells a name the cache does not hold, so the failed load left no entry behind.
    EXPECT_EQ(resources.AnimationRefCount("missing"), -1);
    ASSERT_TRUE(none.Load("missing", false, true, false, false, false, false));
    EXPECT_EQ(none.animation->LengthMs(), 1u);
    EXPECT_TRUE(none.animation->Tracks().empty());
    {
        // No Release here: the clip's destructor gives the reference back at the end of the block,
        // taking the count from 2 to 1.
        AnimationClip scoped;
        ASSERT_TRUE(scoped.Load("crouch", true, false, false, false, false, false));
        EXPECT_EQ(resources.AnimationRefCount("crouch"), 2);
    }
    EXPECT_EQ(resources.AnimationRefCount("crouch"), 1);
}

TEST_F(PlayListTest, PlayingTheFirstAnimationAgainKeepsALoopsPhaseAndRestartsTheRest) {
    for (const bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "not looping");
        AnimationPlayList plays;
        AnimationClip& clip = looping ? walk : run;
        At(1000);
        ASSERT_TRUE(plays.Play(clip, 200));
        At(1100);
        plays.Blend(crouch, 0.5f, 500);
        At(1300);
        // False means the animation was already first and no new entry was made. The looping walk
        // keeps its start at 1000; run, which does not loop, starts over at 1300.
        EXPECT_FALSE(plays.Play(clip, 200));
        ASSERT_EQ(plays.Items().size(), 2u);
        EXPECT_EQ(plays.Items().front().startTime, looping ? 1000u : 1300u);
        const PlayingAnimation& other = plays.Items().back();
        EXPECT_EQ(other.clip, &crouch);
        EXPECT_EQ(other.state, PlayingAnimation::kFadingIn);
        EXPECT_EQ(other.startTime, 1100u);
        // 200 of 500 ms into the fade towards 0.5: 0.5 * 200 / 500 = 0.2. The repeated Play left
        // this fade alone.
        EXPECT_FLOAT_EQ(other.CurrentWeight(), 0.2f);
    }
    // A second clip on the same animation counts as the same animation.
    AnimationPlayList plays;
    ASSERT_TRUE(plays.Play(walk, 0));
    // The comparison goes by the animation and not by the clip's address, and Find follows the
    // same rule.
    EXPECT_FALSE(plays.Play(walkAgain, 0));
    EXPECT_TRUE(plays.Find(walkAgain));
}

TEST_F(PlayListTest, PlayingAnotherClipFadesTheOthersOutBeneathIt) {
    ASSERT_TRUE(list.Play(walk, 0));
    At(1100);
    ASSERT_TRUE(list.Play(run, 0));
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(Entry(0).clip, &run);
    EXPECT_EQ(Entry(0).state, PlayingAnimation::kPlaying);
    EXPECT_EQ(Entry(0).CurrentWeight(), 1.0f);
    EXPECT_EQ(Entry(1).state, PlayingAnimation::kFadingOut);
    EXPECT_EQ(Entry(1).fadeMs, 0u);
    // Fade 0: gone at the next update.
    list.Update();
    ASSERT_EQ(Count(), 1u);

    // With a fade the old entry goes down in a straight line and then goes.
    At(2000);
    ASSERT_TRUE(list.Play(crouch, 400));
    At(2100);
    // 100 of 400 ms gone: 1 - 100 / 400 = 0.75.
    EXPECT_FLOAT_EQ(Entry(1).CurrentWeight(), 0.75f);
    list.Update();
    EXPECT_EQ(Count(), 2u);
    At(2400);
    list.Update();
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Entry(0).clip, &crouch);
    // Playing a clip that is further down the list takes it out first.
    list.Blend(walk, 0.5f, 0);
    At(2500);
    // The blended walk leaves its second place and comes back in front as a new entry, hence true
    // and two entries instead of three.
    ASSERT_TRUE(list.Play(walk, 100));
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(Entry(0).clip, &walk);
    EXPECT_EQ(Entry(1).clip, &crouch);
}

TEST_F(PlayListTest, FadeOutAllSparesTheFirstWhenAskedAndGivesSilentEntriesNoFade) {
    ASSERT_TRUE(list.Play(walk, 0));
    list.FadeOutAll(300, true);  // one entry: nothing to do
    EXPECT_EQ(Entry(0).state, PlayingAnimation::kPlaying);
    // The clock still stands at walk's start time, so both blends begin in the playing state at
    // their target weight, run at 0 and crouch at 0.6.
    list.Blend(run, 0.0f, 0);
    list.Blend(crouch, 0.6f, 0);
    At(1200);
    list.FadeOutAll(300, true);
    ASSERT_EQ(Count(), 3u);
    EXPECT_EQ(Entry(0).state, PlayingAnimation::kPlaying);
    // Blend puts each new entry right after the first.
    EXPECT_EQ(Entry(1).clip, &crouch);
    EXPECT_EQ(Entry(1).fadeMs, 300u);
    EXPECT_EQ(Entry(2).clip, &run);
    EXPECT_EQ(Entry(2).fadeMs, 0u);
    EXPECT_EQ(Entry(2).fadeStart, 1200u);
    // Run goes at once because its fade is 0 ms long; crouch has 300 ms and stays.
    list.Update();
    EXPECT_EQ(Count(), 2u);
    // Entries already fading out keep their fade.
    At(1250);
    list.FadeOutAll(50, false);
    EXPECT_EQ(Entry(1).fadeStart, 1200u);
    EXPECT_EQ(Entry(0).fadeMs, 50u);
}

TEST_F(PlayListTest, BlendingFadesInRampsAndRetargets) {
    // Into an empty list: played alone, at full weight, with no fade.
    list.Blend(walk, 0.3f, 200);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Entry(0).weight, 1.0f);
    EXPECT_EQ(Entry(0).state, PlayingAnimation::kPlaying);

    At(1100);
    list.Blend(run, 0.5f, 200);
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(Entry(1).state, PlayingAnimation::kFadingIn);
    At(1200);
    EXPECT_FLOAT_EQ(Entry(1).CurrentWeight(), 0.25f);
    list.Update();
    EXPECT_EQ(Entry(1).state, PlayingAnimation::kFadingIn);
    At(1300);
    list.Update();
    EXPECT_EQ(Entry(1).state, PlayingAnimation::kPlaying);

    // Blending it again ramps its weight to the new target in a straight line.
    list.Blend(run, 1.0f, 400);
    // The ramp goes from 0.5 at 1300 to 1.0 at 1700: 0.5 + 0.5 * 100 / 400 = 0.625 at 1400. Update
    // stores the ramped value in weight and holds it at the target once the time is up.
    ASSERT_EQ(Count(), 2u);
    At(1400);
    list.Update();
    EXPECT_FLOAT_EQ(Entry(1).weight, 0.625f);
    At(1600);
    list.Update();
    EXPECT_FLOAT_EQ(Entry(1).weight, 0.875f);
    At(1700);
    list.Update();
    EXPECT_EQ(Entry(1).weight, 1.0f);
    At(1900);
    list.Update();
    EXPECT_EQ(Entry(1).weight, 1.0f);

    // Started in the same frame as the first entry: no fade-in.
    AnimationPlayList same;
    At(3000);
    ASSERT_TRUE(same.Play(walk, 0));
    same.Blend(crouch, 0.4f, 250);
    ASSERT_EQ(same.Items().size(), 2u);
    EXPECT_EQ(same.Items().back().state, PlayingAnimation::kPlaying);

    // A clip fading out is blended in anew.
    At(3100);
    same.FadeOutAll(300, true);
    same.Blend(crouch, 0.7f, 100);
    ASSERT_EQ(same.Items().size(), 2u);
    EXPECT_EQ(same.Items().back().state, PlayingAnimation::kFadingIn);
    EXPECT_EQ(same.Items().back().startTime, 3100u);
    EXPECT_EQ(same.Items().back().weight, 0.7f);
}

TEST_F(PlayListTest, AFadeInOfZeroIsCompleteAtTheNextUpdate) {
    ASSERT_TRUE(list.Play(walk, 0));
    At(1050);
    list.Blend(run, 0.5f, 0);
    EXPECT_EQ(Entry(1).state, PlayingAnimation::kFadingIn);
    // A fade of length 0 gives the full target weight straight away, with no division by the
    // length.
    EXPECT_EQ(Entry(1).CurrentWeight(), 0.5f);
    list.Update();
    EXPECT_EQ(Entry(1).state, PlayingAnimation::kPlaying);
}

TEST_F(PlayListTest, AStopTimeFadesTheEntryOutOverHalfASecond) {
    ASSERT_TRUE(list.Play(walk, 0));
    list.Blend(run, 0.8f, 0);
    // The stop time is an absolute game time, and reaching it is enough: nothing happens at 1499,
    // the fade begins at 1500.
    list.Items().back().stopTime = 1500;
    At(1499);
    list.Update();
    EXPECT_EQ(Entry(1).state, PlayingAnimation::kPlaying);
    At(1500);
    list.Update();
    EXPECT_EQ(Entry(1).state, PlayingAnimation::kFadingOut);
    EXPECT_EQ(Entry(1).fadeMs, 500u);
    At(1750);
    // Half of the 500 ms is over: 0.8 * (1 - 250 / 500) = 0.4.
    EXPECT_FLOAT_EQ(Entry(1).CurrentWeight(), 0.4f);
    list.Update();
    EXPECT_EQ(Count(), 2u);
    At(2000);
    list.Update();
    EXPECT_EQ(Count(), 1u);
}

TEST_F(PlayListTest, BackdatingMovesOnlyEntriesStartedThisFrame) {
    ASSERT_TRUE(list.Play(walk, 0));
    At(1200);
    list.Blend(run, 0.5f, 100);
    list.Items().back().stopTime = 2000;
    // Walk started at 1000, not at the current 1200, so it stays. Run moves as a whole, with
    // start, fade start and stop time each 150 ms earlier, which keeps its fade and its playing
    // time the same length.
    for (PlayingAnimation& entry : list.Items()) entry.Backdate(150);
    EXPECT_EQ(Entry(0).startTime, 1000u);
    EXPECT_EQ(Entry(1).startTime, 1050u);
    EXPECT_EQ(Entry(1).fadeStart, 1050u);
    EXPECT_EQ(Entry(1).stopTime, 1850u);
    // An unset stop time stays unset.
    At(1300);
    list.Blend(crouch, 0.5f, 0);
    ASSERT_EQ(Entry(1).clip, &crouch);
    for (PlayingAnimation& entry : list.Items()) entry.Backdate(10);
    // 0 stands for no stop time. Taking 10 from it would wrap the unsigned value round to a huge
    // time.
    EXPECT_EQ(Entry(1).stopTime, 0u);
    EXPECT_EQ(Entry(1).startTime, 1290u);
}

TEST_F(PlayListTest, LocalTimesWrapForLoopingClipsOnly) {
    ASSERT_TRUE(list.Play(walk, 0));  // looping, 800 ms
    list.Blend(run, 0.5f, 0);         // not looping, 1000 ms
    At(1900);
    list.UpdateWeights();
    // 900 ms since the start: 900 - 800 = 100. At 3500 it is 2500 - 3 * 800 = 100 again.
    EXPECT_EQ(Entry(0).localTime, 100u);
    EXPECT_EQ(Entry(0).currentWeight, 1.0f);
    EXPECT_EQ(Entry(1).localTime, 900u);
    At(3500);
    list.UpdateWeights();
    EXPECT_EQ(Entry(0).localTime, 100u);
    EXPECT_EQ(Entry(1).localTime, 2500u);  // runs on past the length
}

TEST_F(PlayListTest, AClipWithoutAnAnimationIsNeverPlayed) {
    EXPECT_FALSE(none.Load("missing", true, true, false, false, false, false));
    EXPECT_FALSE(list.Play(none, 0));
    // On an empty list Blend would play the clip alone, so the refusal has to hold on that path
    // too.
    list.Blend(none, 1.0f, 0);
    EXPECT_TRUE(list.Empty());
    ASSERT_TRUE(list.Play(walk, 0));
    list.Blend(none, 1.0f, 0);
    // The refusal comes before the other entries are touched: walk is still playing and was not
    // sent into a fade-out.
    EXPECT_FALSE(list.Play(none, 100));
    EXPECT_FALSE(list.Find(none));
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(Entry(0).state, PlayingAnimation::kPlaying);
}

TEST_F(PlayListTest, TheCursorLeavesAnEntryThatIsRemoved) {
    ASSERT_TRUE(list.Play(walk, 0));
    list.Blend(run, 0.5f, 0);
    // The cursor is an iterator into the list. Play takes run's old entry out to put a new one in
    // front, and an iterator left on the erased entry would be invalid, so it is moved to the end.
    list.cursor = std::next(list.Items().begin());
    ASSERT_TRUE(list.Play(run, 0));
    EXPECT_TRUE(list.cursor == list.Items().end());
}

}  // namespace
