// Soldier animation sets: clip names, the fallback chains of every member
// kind (set, parent, fallback set, fallback posture, the lenient last
// name), sets built once on first use, and the row queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/Animation.h"
#include "model/SoldierAnimationSet.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "support/FakeClipSource.h"
#include "support/FakeClock.h"

namespace {

// Runs the set builder against a clip source that records each request and serves the clips a test
// has added. Tests check both ends of a fallback chain: the names asked for, in order, and the
// animation that ended up in the member.
class SoldierAnimationSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
    }
    // The sets go here, while the source and the environment are still alive; the fixture's
    // members are destroyed only after TearDown.
    void TearDown() override { DeleteSoldierAnimationSets(table); }

    // Builds the set on the first call for its number and returns the same object afterwards, so
    // only the first call adds to source.requests. Clips have to be added to the source before it.
    SoldierAnimationSet& Build(int set) {
        SoldierAnimationSet* built = GetSoldierAnimationSet(table, set, source);
        EXPECT_NE(built, nullptr);
        return *built;
    }
    // The requests whose name contains part, in order.
    std::vector<ClipRequest> RequestsWith(const std::string& part) const {
        std::vector<ClipRequest> found;
        for (const ClipRequest& r : source.requests) {
            // A plain substring match, so a short part also catches other postures and member
            // kinds. A test that counts requests needs a part that a single chain uses, such as
            // "load-mortar-stand" rather than "load-mortar".
            if (r.name.find(part) != std::string::npos) found.push_back(r);
        }
        return found;
    }

    OsFakeBackend fake;
    FakeClock clock;
    std::unique_ptr<Environment> environment;
    FakeClipSource source;
    SoldierAnimationSetTable table;
};

// Suffixes 0, 1 and 2 add "-stand", "-kneel" and "-prone". The "seated" case with 3 and the "run"
// case with kNoPostureSuffix end at the action.
TEST(BuildClipName, JoinsSetActionAndPostureSuffix) {
    struct Case {
        int set;
        const char* action;
        int suffix;
        const char* name;
    };
    const Case cases[] = {
        {1, "turn", 1, "ussoldierm4-turn-kneel"}, {3, "run", kNoPostureSuffix, "ussoldierjavelin-run"},
        {7, "die", 2, "handmortar-die-prone"},    {0, "idle", 0, "unarmed-idle-stand"},
        {6, "seated", 3, "sa80-seated"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildClipName(c.set, c.action, c.suffix), c.name);
}

TEST_F(SoldierAnimationSetTest, PostureClipsFallBackToParentFallbackSetAndPostureThenEndLenient) {
    Build(7);  // "handmortar", parent "unarmed"
    // No clip was added, so every strict try fails and the chain runs to its end. The parent and
    // the fallback set are both "unarmed" here, which is why the second and third names are equal.
    const std::vector<ClipRequest> chain = RequestsWith("aim-mortar");
    ASSERT_GE(chain.size(), 5u);
    const std::vector<std::string> expected = {"handmortar-aim-mortar-stand", "unarmed-aim-mortar-stand",
                                               "unarmed-aim-mortar-stand", "unarmed-aim-mortar-kneel",
                                               "unarmed-aim-mortar-kneel"};
    // Only the first five requests are compared, since the other postures' chains match
    // "aim-mortar" too. The first four accept a null answer; the fifth repeats the last name with
    // missingGivesNull off, so the member still gets an animation.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(chain[i].name, expected[i]);
        EXPECT_EQ(chain[i].missingGivesNull, i < 4) << i;
        EXPECT_TRUE(chain[i].loop);
        EXPECT_FALSE(chain[i].rootX || chain[i].rootY || chain[i].rootZ || chain[i].rootRotation);
    }
    // Kind 8 in posture 0 is the standing mortar aim, yet it holds the kneeling clip, because the
    // fallback posture's name was the one asked for leniently.
    const AnimationClip& clip = table[7]->PostureClip(8, 0);
    ASSERT_NE(clip.animation, nullptr);
    EXPECT_EQ(clip.animation, source.Served("unarmed-aim-mortar-kneel"));
    EXPECT_TRUE(clip.loop);
}

TEST_F(SoldierAnimationSetTest, ASetThatIsItsOwnParentTriesTheSameNameTwice) {
    source.Add("unarmed-load-mortar-kneel");
    Build(1);
    const std::vector<ClipRequest> chain = RequestsWith("load-mortar-stand");
    // The fourth try is "unarmed-load-mortar-kneel", which exists and ends the chain; its name has
    // no "stand", so the filter leaves three.
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0].name, "ussoldierm4-load-mortar-stand");
    EXPECT_EQ(chain[1].name, "ussoldierm4-load-mortar-stand");
    EXPECT_EQ(chain[2].name, "unarmed-load-mortar-stand");
    EXPECT_EQ(table[1]->PostureClip(9, 0).animation, source.Served("unarmed-load-mortar-kneel"));
}

TEST_F(SoldierAnimationSetTest, SetsThatFireAfterADelayAimWithTheAimClips) {
    source.Add("ussoldierjavelin-aim-stand-ahead");
    source.Add("ussoldierm4-firesingle-stand-ahead");
    // Set 3 has a fire delay of 2000, as the row query test shows. All its aim kinds therefore
    // share the "aim" clips, and the firing names are not even requested.
    SoldierAnimationSet& javelin = Build(3);
    const Animation* aim = source.Served("ussoldierjavelin-aim-stand-ahead");
    for (int kind = 0; kind < kAimClipKindCount; ++kind) EXPECT_EQ(javelin.AimGroup(kind, 0).clips[0].animation, aim);
    EXPECT_TRUE(RequestsWith("firesingle").empty());
    EXPECT_TRUE(RequestsWith("fireauto-stand").empty());  // "fireauto-heavy" is a heavy kind
    // Limits are given in degrees and stored in radians: 30 * 0.01745329 is about 0.5236.
    EXPECT_FLOAT_EQ(javelin.AimGroup(1, 0).leftLimit, 30 * 0.01745329f);
    EXPECT_FLOAT_EQ(javelin.AimGroup(1, 1).aimHeight, 1.25f);

    SoldierAnimationSet& m4 = Build(1);
    // In contrast, kind 1 of this set asks for its own "firesingle" clip and finds it.
    EXPECT_EQ(m4.AimGroup(1, 0).clips[0].animation, source.Served("ussoldierm4-firesingle-stand-ahead"));
    EXPECT_FLOAT_EQ(m4.AimGroup(2, 2).downLimit, 45 * 0.01745329f);
}

TEST_F(SoldierAnimationSetTest, ASetIsBuiltOnceAndKeptUntilTheTableGoes) {
    SoldierAnimationSet& first = Build(2);
    EXPECT_EQ(first.Id(), 2);
    // The request count shows whether anything was loaded again: it has to stay the same both for
    // a second lookup and for a direct Build on a set that is already built.
    const std::size_t loaded = source.requests.size();
    EXPECT_GT(loaded, 0u);
    EXPECT_EQ(&Build(2), &first);
    EXPECT_EQ(source.requests.size(), loaded);
    first.Build(2, source);
    EXPECT_EQ(source.requests.size(), loaded);

    // Valid set numbers run from 0 to 7; one past either end gives null instead of a set.
    EXPECT_EQ(GetSoldierAnimationSet(table, 8, source), nullptr);
    EXPECT_EQ(GetSoldierAnimationSet(table, -1, source), nullptr);
    ClearSoldierAnimationSets(table);
    EXPECT_EQ(table[2], nullptr);
}

TEST_F(SoldierAnimationSetTest, EveryMemberHoldsAnAnimationWhenNoFileExists) {
    // With an empty source each chain has to reach its lenient last try, so a null here means a
    // chain that ended too early. Groups can hold null members only when some of their files
    // exist, as the turn and heavy aim tests show.
    for (int set = 0; set < kSoldierAnimationSetCount; ++set) {
        const SoldierAnimationSet& s = Build(set);
        for (int k = 0; k < kAnimationPostureCount; ++k) {
            for (const AnimationClip& c : s.TurnGroup(k).clips) EXPECT_NE(c.animation, nullptr) << set;
            for (int j = 0; j < kAimClipKindCount; ++j) {
                for (const AnimationClip& c : s.AimGroup(j, k).clips) EXPECT_NE(c.animation, nullptr) << set;
            }
            for (int j = 0; j < kHeavyAimClipKindCount; ++j) {
                for (const AnimationClip& c : s.HeavyAimGroup(j, k).clips) EXPECT_NE(c.animation, nullptr) << set;
            }
            for (int j = 0; j < kPostureClipKindCount; ++j) EXPECT_NE(s.PostureClip(j, k).animation, nullptr);
            for (int j = 0; j < kHeavyIdleClipKindCount; ++j) EXPECT_NE(s.HeavyIdleClip(j, k).animation, nullptr);
        }
        for (int g = 0; g < kGaitClipKindCount; ++g) {
            for (const AnimationClip& c : s.GaitGroup(g).clips) EXPECT_NE(c.animation, nullptr) << set;
        }
        for (int c = 0; c < kCrewClipKindCount; ++c) EXPECT_NE(s.CrewClip(c).animation, nullptr);
    }
    // The turn groups ended on the last base of their chain.
    EXPECT_EQ(table[4]->TurnGroup(2).clips[0].animation, source.Served("ussoldierm4-turn-stand-right-90"));
}

TEST_F(SoldierAnimationSetTest, TurnGroupsTakeTheFirstBaseWithARightNinety) {
    source.Add("ussoldierm4-turn-kneel-right-90");
    source.Add("ussoldierm4-turn-kneel-left-90");
    source.Add("ussoldierm240-turn-kneel-left-90");  // no "-right-90": not this base
    const SoldierAnimationSet& s = Build(2);
    const TurnClipGroup& kneel = s.TurnGroup(1);
    EXPECT_EQ(kneel.clips[0].animation, source.Served("ussoldierm4-turn-kneel-right-90"));
    // The set's own left turn exists but is passed over: the base is chosen by its right 90 alone,
    // and then all four clips come from that base, so one group never mixes two sets.
    EXPECT_EQ(kneel.clips[2].animation, source.Served("ussoldierm4-turn-kneel-left-90"));
    // The chosen base lacks its 180-degree clips: they stay without one.
    EXPECT_EQ(kneel.clips[1].animation, nullptr);
    EXPECT_EQ(kneel.clips[3].animation, nullptr);
}

TEST_F(SoldierAnimationSetTest, GaitsAndCrewClipsFollowTheirChainsAndFlags) {
    source.Add("ussoldierm4-crawl-long", 1000, 0.6f);
    source.Add("ussoldierm4-walk-level-long", 1000, 1.4f);
    source.Add("unarmed-vehicle-crew-exit-jump");
    const SoldierAnimationSet& s = Build(2);

    // A single-slope gait has no slope in its clip names: "crawl-long" against "walk-level-long".
    const GaitClipGroup& crawl = s.GaitGroup(1);
    EXPECT_TRUE(crawl.singleSlope);
    EXPECT_EQ(crawl.clips[0].animation, source.Served("ussoldierm4-crawl-long"));
    EXPECT_FLOAT_EQ(crawl.clips[0].animation->RootDx(), 0.6f);
    const std::vector<ClipRequest> crawlChain = RequestsWith("crawl-long");
    ASSERT_GE(crawlChain.size(), 2u);
    EXPECT_EQ(crawlChain[0].name, "ussoldierm240-crawl-long");
    EXPECT_TRUE(crawlChain[0].missingGivesNull);

    const GaitClipGroup& walk = s.GaitGroup(3);
    EXPECT_FALSE(walk.singleSlope);
    EXPECT_EQ(walk.clips[0].animation, source.Served("ussoldierm4-walk-level-long"));
    const std::vector<ClipRequest> runChain = RequestsWith("run-up-short");
    // Nothing was added for this name, and the third and last name is already asked for leniently,
    // so there is no extra request. The crew exit walk below differs: it tries three names
    // strictly and then repeats the last.
    ASSERT_EQ(runChain.size(), 3u);
    EXPECT_EQ(runChain[0].name, "ussoldierm240-run-up-short");
    EXPECT_FALSE(runChain[2].missingGivesNull);
    EXPECT_TRUE(runChain[2].rootX && runChain[2].rootZ && runChain[2].loop);

    EXPECT_EQ(s.CrewClip(1).animation, source.Served("unarmed-vehicle-crew-exit-jump"));
    const std::vector<ClipRequest> jump = RequestsWith("crew-exit-jump");
    // The third name, the "unarmed" one, was added, so the strict tries succeed there and no
    // lenient request follows.
    ASSERT_EQ(jump.size(), 3u);
    EXPECT_EQ(jump[0].name, "ussoldierm240-vehicle-crew-exit-jump");
    // The jump takes root motion in x and z and plays once, while the walk exit takes it in x only
    // and loops.
    for (const ClipRequest& r : jump) EXPECT_TRUE(r.rootX && r.rootZ && !r.loop);
    const std::vector<ClipRequest> walkExit = RequestsWith("crew-exit-walk");
    ASSERT_EQ(walkExit.size(), 4u);  // three strict tries, then the last leniently
    EXPECT_FALSE(walkExit[3].missingGivesNull);
    for (const ClipRequest& r : walkExit) EXPECT_TRUE(r.rootX && !r.rootZ && r.loop);
}

TEST_F(SoldierAnimationSetTest, HeavyAimGroupsFallBackWholeWithoutTheirAhead) {
    source.Add("ussoldierm240-aim-heavy-stand-left");
    source.Add("ussoldierm240-aim-stand-ahead");
    source.Add("ussoldierm240-aim-heavy-kneel-ahead");
    const SoldierAnimationSet& s = Build(2);

    const AimClipGroup& stand = s.HeavyAimGroup(0, 0);
    // A lone "-left" does not keep the heavy group: without "-ahead" the whole group is taken from
    // the ordinary aim clips, and the added clip is not used at index 6.
    EXPECT_EQ(stand.clips[0].animation, source.Served("ussoldierm240-aim-stand-ahead"));
    EXPECT_NE(stand.clips[6].animation, source.Served("ussoldierm240-aim-heavy-stand-left"));
    // The height and limits are filled in even though the clips are substitutes; 20 and 15 degrees
    // are stored as about 0.349 and 0.262 radians.
    EXPECT_FLOAT_EQ(stand.aimHeight, 0.44f);
    EXPECT_FLOAT_EQ(stand.leftLimit, 20 * 0.01745329f);
    EXPECT_FLOAT_EQ(stand.downLimit, 15 * 0.01745329f);

    // With its own "-ahead" the group stays, its other members without one.
    const AimClipGroup& kneel = s.HeavyAimGroup(0, 1);
    EXPECT_EQ(kneel.clips[0].animation, source.Served("ussoldierm240-aim-heavy-kneel-ahead"));
    for (int i = 1; i < AimClipGroup::kClipCount; ++i) EXPECT_EQ(kneel.clips[i].animation, nullptr) << i;
}

TEST_F(SoldierAnimationSetTest, HeavyIdleClipsTakeTheIdleClipWhenNoneExists) {
    source.Add("ussoldierm4-idle-kneel");
    source.Add("ussoldierm240-reload-heavy-a-prone");
    const SoldierAnimationSet& s = Build(1);
    EXPECT_EQ(s.HeavyIdleClip(0, 1).animation, source.Served("ussoldierm4-idle-kneel"));
    EXPECT_TRUE(s.HeavyIdleClip(0, 1).loop);
    // Set 1 receives a clip named for "ussoldierm240", so the heavy chain reaches beyond the set's
    // own names before it settles for the idle clip. A real reload clip does not loop.
    EXPECT_EQ(s.HeavyIdleClip(1, 2).animation, source.Served("ussoldierm240-reload-heavy-a-prone"));
    EXPECT_FALSE(s.HeavyIdleClip(1, 2).loop);
    // The substitute of a reload is the idle clip too, and loops as idle does.
    EXPECT_EQ(s.HeavyIdleClip(2, 1).animation, source.Served("ussoldierm4-idle-kneel"));
    EXPECT_TRUE(s.HeavyIdleClip(2, 1).loop);
}

TEST_F(SoldierAnimationSetTest, RowQueriesAnswerTheBuiltSetsRow) {
    struct Case {
        int set, hold, reload, delay;
    };
    // The sets are chosen so that each query gives at least two different answers; set 3 is the
    // one with a long delay.
    for (const Case& c : {Case{0, 2, 0, 1}, Case{3, 0, 0, 2000}, Case{4, 0, 1, 0}, Case{7, 2, 0, 1}}) {
        const SoldierAnimationSet& s = Build(c.set);
        EXPECT_EQ(AnimationSetHoldKind(s), c.hold) << c.set;
        EXPECT_EQ(AnimationSetReloadKind(s), c.reload) << c.set;
        EXPECT_EQ(AnimationSetFireDelay(s), c.delay) << c.set;
    }
    // A set that was never built has the number -1, which is no row, and its fire delay is
    // answered as 0.
    const SoldierAnimationSet unbuilt;
    EXPECT_EQ(unbuilt.Id(), -1);
    EXPECT_EQ(AnimationSetFireDelay(unbuilt), 0);
}

}  // namespace
