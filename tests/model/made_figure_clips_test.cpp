// The soldier clips the data maker writes, read as the program reads them:
// every file passes the animation reader with a track per skeleton bone and
// keys from 0 ms at least 34 ms apart and unit rotations, the gaits and turns carry their root
// motion, and every member of the eight soldier animation sets resolves to
// a made clip (none is left with the empty stand-in).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/BoneNames.h"
#include "model/AnimatedFigure.h"
#include "model/Animation.h"
#include "model/AnimationCache.h"
#include "model/SoldierAnimationSet.h"
#include "platform/Environment.h"
#include "support/HeightFunctionGround.h"
#include "support/MadeDataTest.h"

namespace {

// Fixture over the made data folder that the base class's rig holds. Clips are read through the
// global environment's cache, so the tests go the same way as the program.
class MadeFigureClipsTest : public MadeDataTest {
protected:
    // Takes the names from the folder itself, so a newly made clip is checked without being listed
    // here. The order of a directory listing is unspecified, and no test may depend on it.
    static std::vector<std::string> ClipNames() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(rig->folder.Host("data/anims"))) {
            if (entry.path().extension() == ".ani") names.push_back(entry.path().stem().string());
        }
        return names;
    }
    // The made clip, read with root motion on the flagged axes.
    static const Animation* Clip(const std::string& name, bool x, bool z, bool rotation) {
        // The last argument asks for real files only: a missing clip comes back as null instead of
        // an empty substitute, which is what lets the callers' null checks catch it. The vertical
        // flag stays false.
        return gEnvironment->Animations().Animation(name, x, false, z, rotation, true);
    }
};

TEST_F(MadeFigureClipsTest, EveryClipReadsWithTheWholeSkeletonAndSpacedKeys) {
    const std::vector<std::string> names = ClipNames();
    // Guards the loop below, which would pass without checking anything if the folder held no
    // clips.
    EXPECT_GE(names.size(), 80u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const Animation* clip = Clip(name, false, false, false);
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->Tracks().size(), static_cast<std::size_t>(kBoneNameCount));
        // A single root means that all the bones hang together in one tree.
        EXPECT_EQ(clip->RootTracks().size(), 1u);
        // The cache's empty substitute is 1 ms long, so a real clip must be longer.
        EXPECT_GT(clip->LengthMs(), 1u);
        for (const KeyframeTrack& track : clip->Tracks()) {
            // These two stop the test on failure, because front and back must not be called on an
            // empty list.
            ASSERT_FALSE(track.positionKeys.empty());
            ASSERT_FALSE(track.rotationKeys.empty());
            EXPECT_EQ(track.positionKeys.front().time, 0u);
            EXPECT_EQ(track.rotationKeys.back().time, clip->LengthMs());
            for (std::size_t k = 1; k < track.rotationKeys.size(); ++k) {
                EXPECT_GE(track.rotationKeys[k].time - track.rotationKeys[k - 1].time, 34u);
                EXPECT_GE(track.positionKeys[k].time - track.positionKeys[k - 1].time, 34u);
            }
            // Rotations are unit quaternions, blended poses included.
            for (const RotationKey& key : track.rotationKeys) {
                EXPECT_NEAR(std::sqrt(key.value.NormSquared()), 1.0f, 1e-5f) << track.nameId << " at " << key.time;
            }
        }
    }
}

TEST_F(MadeFigureClipsTest, GaitsAndTurnsCarryTheirRootMotion) {
    // One gait clip and the root travel expected of it over its whole length.
    struct Stride {
        const char* name;
        float dx;
        int rise;  // sign of the root's climb
    };
    const Stride strides[] = {
        {"ussoldierm4-walk-level-long", 1.4f, 0},  {"ussoldierm4-walk-level-short", 0.8f, 0},
        {"ussoldierm4-run-up-long", 2.6f, 1},      {"ussoldierm4-hunt-down-long", 1.2f, -1},
        {"ussoldierm4-crawl-long", 0.6f, 0},       {"ussoldierm4-crawl-short", 0.35f, 0},
    };
    for (const Stride& s : strides) {
        SCOPED_TRACE(s.name);
        // Both axis flags are set so that the root's travel moves out of the keys into RootDx and
        // RootDz, the values compared below.
        const Animation* clip = Clip(s.name, true, true, false);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->RootDx(), s.dx, 1e-4f);
        // Only the direction of a climb is checked, not its size: a level gait must stay within
        // 0.0001 of zero, a slope gait must rise or fall by at least 0.01.
        if (s.rise == 0) {
            EXPECT_NEAR(clip->RootDz(), 0.0f, 1e-4f);
        } else if (s.rise > 0) {
            EXPECT_GE(clip->RootDz(), 0.01f);
        } else {
            EXPECT_LE(clip->RootDz(), -0.01f);
        }
    }
    // For a turn on the spot only the rotation is taken out as root motion.
    const Animation* turn = Clip("ussoldierm4-turn-stand-right-90", false, false, true);
    ASSERT_NE(turn, nullptr);
    // The size of the angle counts and not its sign: 90 degrees is about 1.5708.
    EXPECT_NEAR(std::fabs(turn->RootAngle()), kPi / 2, 1e-3f);
}

TEST_F(MadeFigureClipsTest, EveryMemberOfTheEightSetsIsAMadeClip) {
    SoldierAnimationSetTable table;
    // Rejects both a null clip and the empty substitute, which has no tracks at all.
    auto made = [](const AnimationClip& clip) {
        return clip.animation != nullptr && clip.animation->Tracks().size() == static_cast<std::size_t>(kBoneNameCount);
    };
    for (int set = 0; set < kSoldierAnimationSetCount; ++set) {
        SCOPED_TRACE(kSoldierAnimationSets[set].name);
        // Fills the table's slot for this set, so after the loop the table can be indexed
        // directly.
        const SoldierAnimationSet* s = GetSoldierAnimationSet(table, set);
        ASSERT_NE(s, nullptr);
        for (int k = 0; k < kAnimationPostureCount; ++k) {
            SCOPED_TRACE(k);
            for (const AnimationClip& c : s->TurnGroup(k).clips) EXPECT_TRUE(made(c));
            // Aim groups are indexed by kind first and posture second, as are the other
            // posture-bound clips below.
            for (int j = 0; j < kAimClipKindCount; ++j) {
                for (const AnimationClip& c : s->AimGroup(j, k).clips) EXPECT_TRUE(made(c)) << "aim " << j;
            }
            for (int j = 0; j < kHeavyAimClipKindCount; ++j) {
                for (const AnimationClip& c : s->HeavyAimGroup(j, k).clips) EXPECT_TRUE(made(c)) << "heavy aim " << j;
            }
            for (int j = 0; j < kPostureClipKindCount; ++j) {
                EXPECT_TRUE(made(s->PostureClip(j, k))) << kPostureClipKinds[j].name;
            }
            for (int j = 0; j < kHeavyIdleClipKindCount; ++j) {
                EXPECT_TRUE(made(s->HeavyIdleClip(j, k))) << kHeavyIdleClipKinds[j].name;
            }
        }
        // Gaits and crew clips have no posture index, so they are checked once per set, outside
        // the posture loop.
        for (int g = 0; g < kGaitClipKindCount; ++g) {
            for (const AnimationClip& c : s->GaitGroup(g).clips) EXPECT_TRUE(made(c)) << kGaitClipKinds[g].name;
        }
        for (int c = 0; c < kCrewClipKindCount; ++c) EXPECT_TRUE(made(s->CrewClip(c))) << kCrewClipKinds[c].name;
    }
    // The gait groups blend real strides.
    const GaitClipGroup& walk = table[1]->GaitGroup(3);
    // The short walk covers 0.8 and the long one 1.4, so a ratio of about 0.571 means the short
    // clip alone and a blend fraction of 0.
    EXPECT_NEAR(walk.StrideFraction(0.8f / 1.4f), 0.0f, 1e-4f);
    // Must come after the last use of walk, which refers into the table.
    DeleteSoldierAnimationSets(table);
}

// A rolling slope: up 10 % toward +x with a swell across it.
float SlopeHeight(float x, float y) { return 0.1f * x + 0.3f * std::sin(0.3f * x) + 0.02f * y; }

TEST_F(MadeFigureClipsTest, ASoldierWalksTwentyMetresAcrossASlopeAndArrives) {
    SoldierAnimationSetTable table;
    const SoldierAnimationSet* rifleman = GetSoldierAnimationSet(table, 1);
    ASSERT_NE(rifleman, nullptr);
    HeightFunctionGround ground;
    ground.height = SlopeHeight;
    AnimatedFigure figure;
    // The figure code reads the ground through this global, which here points to a local object.
    gFigureTerrain = &ground;
    figure.position = {0.0f, 0.0f, ground.GroundHeight(0.0f, 0.0f)};
    const Vector3 target(20.0f, 3.0f, ground.GroundHeight(20.0f, 3.0f));
    rig->environment->SetGameTime(1000);
    figure.StartMoveTo(target, false, rifleman->GaitGroup(3), 0.0f, nullptr, true);
    bool done = false;
    int steps = 0, uphill = 0;
    // The limit of 2000 steps, 100 s of game time, ends the loop if the figure never arrives. The
    // last step is counted too, so steps times 50 is the time taken.
    for (; steps < 2000 && !done; ++steps) {
        // The game clock and the step passed to the figure must advance by the same 50 ms.
        rig->environment->SetGameTime(rig->environment->GameTime() + 50);
        std::uint32_t ms = 50;
        done = figure.AdvanceMoveTo(ms, nullptr, nullptr);
        if (figure.motion.slope > 0.0f) ++uphill;
        // Every half step ends on the ground.
        const Vector3& end = figure.motion.segmentEnd;
        EXPECT_NEAR(end.z, ground.GroundHeight(end.x, end.y), 0.02f);
    }
    // Cleared before the assertion that may leave the test, so the global never outlives the local
    // ground.
    gFigureTerrain = nullptr;
    ASSERT_TRUE(done);
    // Exact equality: the move has to end on the target itself, not merely near it.
    EXPECT_EQ(figure.position, target);
    EXPECT_GT(uphill, 0);
    // At a walk's long stride of 1.4 m a second, about 15 s.
    EXPECT_GT(steps * 50, 12000);
    // The straight way is about 20.2 m, or 14.4 s at 1.4 m a second. The limits leave room for
    // slower strides on the slope.
    EXPECT_LT(steps * 50, 40000);
    DeleteSoldierAnimationSets(table);
}

}  // namespace
