// Sound cues: names, the speed-of-sound queue, who hears a cue, which
// recorded variant plays, recording, and the music rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/SoundCueNames.h"
#include "battle/SoundCues.h"
#include "platform/Random.h"
#include "platform/SoundManager.h"
#include "platform/SoundVoice.h"
#include "support/BattleSoundRig.h"
#include "turns/EventPosting.h"

namespace {

// Plays cues on a battle rig and checks which sound starts, when it starts and which cues are
// posted as events. A call can post its cue, drop the sound for the excluded side, start a voice
// at once or leave the cue in the battle's soundCueQueue until the rig's time advances. The phase
// row given to the rig decides whether cues sound and whether they are recorded. The cue table and
// the random generator are shared state, so the name tests reset the table first, and one test
// compares generator states to show which cues draw.
constexpr std::int32_t kRealTimeRow = 6;
constexpr std::int32_t kComputationRow = 12;  // records, silent
constexpr std::int32_t kHostRealTimeRow = 50;  // records on a network host

constexpr std::int32_t kRifle = 2;
constexpr std::int32_t kPistol = 1;

// Keeps sound cue events and ignores the other types. For these the object id carries the cue
// number, which is why the tests compare it with kRifle.
struct PostedCues final : EventPostingProbe {
    void Posted(std::int32_t type, std::int32_t objectId, std::uint32_t time) override {
        if (type == kSoundCueEvent) cues.push_back({objectId, time});
    }
    std::vector<std::pair<std::int32_t, std::uint32_t>> cues;
};

class SoundCueTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEventPostingProbe(&posted);
    }
    void TearDown() override {
        // The probe points at a member of this fixture, so it must be taken out before the fixture
        // is destroyed, or the next posted event would go to a dead object.
        SetEventPostingProbe(nullptr);
    }
    // Plays the cue and notes what started.
    void Play(BattleSoundRig& rig, std::int32_t cue, const Vector3& at, bool record, std::int16_t delay,
              bool noDistanceDelay, std::int32_t excluded) {
        PlaySoundCue(cue, at, record, delay, noDistanceDelay, excluded);
        rig.Collect();
    }
    PostedCues posted;
};

TEST(SoundCueNames, GroupsTakeTheirNationalityNamesUnlessTheNameWouldReachSixtyCharacters) {
    ResetSoundCueNames();
    PrepareSoundCueNames({"afghan", "american", "arabic", "british", "russian"});
    EXPECT_TRUE(SoundCueNamesPrepared());
    EXPECT_STREQ(kSoundCues[140].name, "crawl on pavement");
    // The words fill a group in the order given: offset 4 takes the fifth word, and offset 5
    // starts the next base name with the first word again. Rows before the speech cues, such as
    // 140 above, get no prefix.
    EXPECT_STREQ(kSoundCues[kFirstSpeechCue].name, "afghan chatter");
    EXPECT_STREQ(kSoundCues[kFirstSpeechCue + 4].name, "russian chatter");
    EXPECT_STREQ(kSoundCues[kFirstSpeechCue + 5].name, "afghan embark");
    EXPECT_STREQ(kSoundCues[kFirstRadioCue].name, "afghan requesting fire mission over");
    // Row 400 is the last of the table and so the last of its group of five, which gives it the
    // fifth word.
    EXPECT_STREQ(kSoundCues[400].name, "russian egressing from target helo");

    // "chatter" is 7 characters: a word of 52 makes 60 and keeps the base,
    // one of 51 makes 59 and is used.
    ResetSoundCueNames();
    // The joining space counts as well: 52 + 1 + 7 = 60, and 51 + 1 + 7 = 59.
    const std::string long52(52, 'w');
    const std::string long51(51, 'w');
    PrepareSoundCueNames({"a", "b", "c", long51, long52});
    EXPECT_STREQ(kSoundCues[kFirstSpeechCue + 3].name, (long51 + " chatter").c_str());
    EXPECT_STREQ(kSoundCues[kFirstSpeechCue + 4].name, "chatter");
    EXPECT_STREQ(kSoundCues[kFirstSpeechCue].name, "a chatter");
    ResetSoundCueNames();
    EXPECT_STREQ(kSoundCues[kFirstSpeechCue].name, "chatter");
}

TEST(SoundCueNames, RowsCarryTheirNumbersAndValues) {
    // Rows 265 and 266 are compared by base name, which holds only while no nationality words have
    // been put in front.
    ResetSoundCueNames();
    struct Row {
        std::int32_t cue;
        const char* name;
        float priority, spread, minimum, maximum;
        int variants;
    };
    const Row rows[] = {
        {0, "", 0.0f, 0.0f, 0.0f, 0.0f, 0},
        {7, "gun 5 m249", 1250.0f, 0.17f, 10.0f, 800.0f, 0},
        {33, "gun 73 bmp", 5500.0f, 0.17f, 26.0f, 1500.0f, 0},
        {47, "gun 155", 10000.0f, 0.17f, 40.0f, 2700.0f, 0},
        {53, "air cannon 30mm 3900 1500", 10500.0f, 0.17f, 210.0f, 5800.0f, 0},
        {72, "grenade launcher mk19", 1200.0f, 0.0f, 5.5f, 200.0f, 0},
        {74, "explosion a", 1800.0f, 0.05f, 13.0f, 550.0f, 0},
        {88, "explosion o", 46000.0f, 0.05f, 300.0f, 7000.0f, 0},
        {109, "bullet penetrate metal h", 800.0f, 0.1f, 5.0f, 200.0f, 0},
        {120, "incoming artillery - superheavy", 10000.0f, 0.15f, 100.0f, 1200.0f, 0},
        {131, "jet strike 4", 7000.0f, 0.1f, 2000.0f, 20000.0f, 0},
        {265, "heavy target vehicle", 550.0f, 0.06f, 0.7f, 60.0f, 1},
        {266, "requesting fire mission over", 5000.0f, 0.06f, 1e21f, 1.1e21f, 1},
    };
    for (const Row& row : rows) {
        const SoundCueRow& cue = kSoundCues[row.cue];
        EXPECT_EQ(cue.index, row.cue);
        EXPECT_STREQ(cue.name, row.name) << row.cue;
        EXPECT_FLOAT_EQ(cue.priority, row.priority) << row.cue;
        EXPECT_FLOAT_EQ(cue.pitchSpread, row.spread) << row.cue;
        EXPECT_FLOAT_EQ(cue.minimumDistance, row.minimum) << row.cue;
        EXPECT_FLOAT_EQ(cue.maximumDistance, row.maximum) << row.cue;
        EXPECT_EQ(cue.nationalityVariants, row.variants) << row.cue;
    }
    // Cue numbers are used directly as subscripts, so a row that is inserted or moved has to keep
    // its index equal to its position.
    for (std::int32_t i = 0; i < kSoundCueCount; ++i) EXPECT_EQ(kSoundCues[i].index, i);
    // Every group is five rows of one base name.
    for (std::int32_t first = kFirstSpeechCue; first < kSoundCueCount; first += kCueGroupSize) {
        // Comparing with the first row works only on the reset table; once prepared, the five
        // names differ by their nationality word.
        for (std::int32_t k = 1; k < kCueGroupSize; ++k) EXPECT_STREQ(kSoundCues[first + k].name, kSoundCues[first].name);
    }
}

TEST_F(SoundCueTest, FarCuesWaitForTheirSoundAndNearOnesPlayNow) {
    struct Case {
        float distance;
        std::int16_t delayMs;
        bool noDistanceDelay;
        std::int32_t dueAfter;  // -1: plays at once
    };
    // The wait is the sound's travel time, or the given delay when distance is left out, less 200
    // ms. A delay of 500 is due after 500 - 200 = 300, while 150 stays under the threshold and
    // plays now. Sound covers 334.1 m in 1,000 ms, so 66.8 m takes 199.9 ms and just escapes the
    // queue.
    const Case cases[] = {
        {334.1f, 0, false, 800},  // 1,000 ms of sound less the 200 ms threshold
        {0.0f, 150, true, -1},
        {850.0f, 150, true, -1},  // far (still in range), but no distance delay
        {0.0f, 500, true, 300},
        {60.0f, 0, false, -1},  // 179 ms
        {66.8f, 0, false, -1},  // 199 ms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        BattleSoundRig rig(kRealTimeRow);
        rig.AddSound("gun rifle");
        const Vector3 at{c.distance, 0.0f, 0.0f};
        // The sides here are 0 and 1, so an excluded side of 2 matches nobody and the cue is
        // heard.
        Play(rig, kRifle, at, false, c.delayMs, c.noDistanceDelay, 2);
        if (c.dueAfter < 0) {
            EXPECT_EQ(rig.Played().size(), 1u);
            EXPECT_TRUE(rig.battle->soundCueQueue.Empty());
            continue;
        }
        EXPECT_TRUE(rig.Played().empty());
        ASSERT_EQ(rig.battle->soundCueQueue.Size(), 1u);
        // Stops one millisecond before the cue is due, so that the next step pins the moment
        // exactly.
        rig.Advance(static_cast<std::uint32_t>(c.dueAfter - 1));
        EXPECT_TRUE(rig.Played().empty());
        rig.Advance(1);
        EXPECT_EQ(rig.Played(), std::vector<std::string>{"gun rifle"});
        EXPECT_TRUE(rig.battle->soundCueQueue.Empty());
    }
}

TEST_F(SoundCueTest, CuesDueTogetherPlayInTheOrderQueued) {
    BattleSoundRig rig(kRealTimeRow);
    rig.AddSound("gun rifle");
    rig.AddSound("gun pistol");
    rig.AddSound("gun 12");
    Play(rig, kRifle, Vector3{}, false, 600, true, 2);
    Play(rig, kPistol, Vector3{}, false, 600, true, 2);
    Play(rig, 23, Vector3{}, false, 300, true, 2);
    // Less the threshold of 200 ms, the first two cues are due at 400 and the last at 100. One
    // step makes all three due, so the result shows the order: earlier due time first, then the
    // order of queuing for the two that tie.
    rig.Advance(400);
    EXPECT_EQ(rig.Played(), (std::vector<std::string>{"gun 12", "gun rifle", "gun pistol"}));
}

// Hearing and posting are decided apart. An excluded side silences the cue but does not keep it
// from being posted, and leaving out the record flag stops the posting but not the sound.
TEST_F(SoundCueTest, WhoHearsACueAndWhetherItIsRecorded) {
    struct Case {
        std::int32_t row;
        std::int32_t localSide;
        std::int32_t excluded;
        bool record;
        bool heard;
        bool posted;
    };
    const Case cases[] = {
        {kRealTimeRow, 0, 2, true, true, false},       // not recording here
        {kRealTimeRow, 0, 1, false, true, false},
        {kRealTimeRow, 0, 0, false, false, false},
        {kHostRealTimeRow, 1, 1, true, false, true},   // excluded here, still posted
        {kHostRealTimeRow, 1, 0, true, true, true},
        {kHostRealTimeRow, 1, 0, false, true, false},  // not asked to record
        {kComputationRow, 0, 2, true, false, true},    // silent row, still recorded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " excluded " << c.excluded);
        BattleSoundRig rig(c.row);
        rig.host.localSide = c.localSide;
        rig.host.playMode = c.row == kHostRealTimeRow ? 4 : 2;
        // True for each case, so the plain real-time row's failure to post does not come from a
        // missing host flag.
        rig.host.networkHost = true;
        rig.AddSound("gun rifle");
        // The probe belongs to the fixture and outlives each rig, so it still holds what the
        // previous case posted.
        posted.cues.clear();
        Play(rig, kRifle, Vector3{5.0f, 0.0f, 0.0f}, c.record, 0, false, c.excluded);
        EXPECT_EQ(rig.Played().size(), c.heard ? 1u : 0u);
        // Has to stop the test on a mismatch, since the first element is read below.
        ASSERT_EQ(posted.cues.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(posted.cues[0].first, kRifle);
            EXPECT_EQ(posted.cues[0].second, 1000u);
        }
    }
}

TEST_F(SoundCueTest, CueZeroAndCuesOutsideTheTableDoNothing) {
    BattleSoundRig rig(kHostRealTimeRow);
    rig.host.playMode = 4;
    rig.host.networkHost = true;
    // Cue 0 is the row without a sound, -1 and 401 lie just outside the table on either side, and
    // 100000 lies far beyond it.
    for (std::int32_t cue : {0, -1, 401, 100000}) {
        Play(rig, cue, Vector3{}, true, 0, true, 2);
        PlaySoundCueNow(cue, Vector3{});
    }
    rig.Collect();
    EXPECT_TRUE(rig.Played().empty());
    // Cues outside the table are posted as asked (only cue 0 is no sound).
    EXPECT_EQ(posted.cues.size(), 3u);
}

TEST_F(SoundCueTest, NumberedVariantsWinOverThePlainNameAndEachIsChosen) {
    struct Case {
        std::vector<std::string> files;
        // A positive count is the number of numbered files, -1 means that only the plain name
        // exists, and -2 that nothing usable was found. With "gun rifle", "gun rifle 0" and "gun
        // rifle 1" the count is 2, and the plain file is never played.
        std::int16_t count;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {{"gun rifle", "gun rifle 0", "gun rifle 1"}, 2, {"gun rifle 0", "gun rifle 1"}},
        {{"gun rifle"}, -1, {"gun rifle"}},
        {{"gun rifle 0"}, 1, {"gun rifle 0"}},
        {{"gun rifle 1"}, -2, {}},  // numbering starts at 0
        {{}, -2, {}},
    };
    for (const Case& c : cases) {
        BattleSoundRig rig(kRealTimeRow);
        for (const std::string& file : c.files) rig.AddSound(file, 882000);
        // Zero means not looked up yet. The files are searched for when the cue is first played,
        // so they have to be added before that.
        EXPECT_EQ(SoundCueVariantCount(kRifle), 0);
        // Enough plays to make both variants turn up: at even odds a given one stays out with a
        // chance of 0.5 to the 40th power.
        for (int i = 0; i < 40; ++i) {
            PlaySoundCueNow(kRifle, Vector3{1.0f, 0.0f, 0.0f});
            rig.Collect();
        }
        EXPECT_EQ(SoundCueVariantCount(kRifle), c.count);
        std::vector<std::string> heard = rig.Played();
        // Checked before duplicates are removed, to show that each play started one voice, or none
        // when no file fits.
        EXPECT_EQ(heard.size(), c.heard.empty() ? 0u : 40u);
        // std::unique drops only neighbouring duplicates, so the names are sorted first. The
        // expected lists must be in sorted order too.
        std::sort(heard.begin(), heard.end());
        heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(SoundCueTest, ARadioCallIsHeardAtFullVolumeAnywhereAndASilentPhasePlaysNothing) {
    BattleSoundRig rig(kRealTimeRow);
    rig.AddSound("requesting fire mission over");
    const Vector3 far{3900.0f, 3900.0f, 0.0f};
    PlaySoundCueNow(kFirstRadioCue, far);
    ASSERT_EQ(rig.environment->Sound().Voices().size(), 1u);
    const SoundVoice* voice = rig.environment->Sound().Voices()[0];
    EXPECT_EQ(voice->Name(), "requesting fire mission over");
    // A voice loses volume only beyond its minimum distance. Radio rows have one of 1e21, and this
    // point is about 5,515 away, so the call keeps its full volume.
    EXPECT_GT(voice->MinimumDistance(), far.Length());

    rig.battle->SetPhaseRow(kComputationRow);
    // The file is there, so the silence that follows comes from the phase row and not from a
    // missing sound.
    rig.AddSound("gun rifle");
    PlaySoundCueNow(kRifle, Vector3{});
    EXPECT_FALSE(rig.battle->QueueDelayedSoundCue(kRifle, far, 0, false));
    // Still just the radio call's voice: the silent phase started none for the rifle, and the
    // queue turned the cue away as well.
    EXPECT_EQ(rig.environment->Sound().Voices().size(), 1u);
}

TEST_F(SoundCueTest, AnUnheardCueDrawsNothingAndAHeardOneDrawsItsVariantAndPitch) {
    BattleSoundRig rig(kRealTimeRow);
    rig.AddSound("gun rifle 0");
    rig.AddSound("gun rifle 1");
    rig.AddSound("engine shutdown");  // no pitch spread
    // All draws come from one generator, so a draw made for a cue that nobody hears would shift
    // the numbers that later code gets.
    const std::uint32_t start = RandomState();
    PlaySoundCue(kRifle, Vector3{}, false, 0, true, 0);  // excluded here
    PlaySoundCueNow(kPistol, Vector3{});                 // no file
    EXPECT_EQ(RandomState(), start);
    PlaySoundCueNow(112, Vector3{});  // one file, no spread
    EXPECT_EQ(RandomState(), start);
    PlaySoundCueNow(kRifle, Vector3{});
    // Two draws for the variant, four for the pitch.
    std::uint32_t expected = start;
    for (int i = 0; i < 6; ++i) {
        SeedRandom(expected);
        RandomDraw();
        expected = RandomState();
    }
    EXPECT_EQ(RandomState(), expected);
}

TEST(MusicCues, RowsPlayAsOneShotsOrAsTheCallersVoices) {
    BattleSoundRig rig(kRealTimeRow);
    rig.AddSound("chat squawk");
    rig.AddSound("background day combat");
    SoundManager& sound = rig.environment->Sound();

    PlayMusic(kChatSquawk, 0.5f);
    ASSERT_EQ(sound.Voices().size(), 1u);
    const SoundVoice* squawk = sound.Voices()[0];
    EXPECT_EQ(squawk->Name(), "chat squawk");
    EXPECT_FALSE(squawk->Is3D());
    // PlayMusic leaves its voice to the manager and returns nothing to hold on to, while
    // StartMusicVoice below hands its voice to the caller.
    EXPECT_TRUE(squawk->ManagerOwned());
    EXPECT_FALSE(squawk->Stereo());

    SoundVoice* day = StartMusicVoice(kBackgroundDay, true);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->Name(), "background day combat");
    EXPECT_TRUE(day->Looping());
    EXPECT_TRUE(day->Stereo());
    EXPECT_TRUE(day->Playing());
    EXPECT_FALSE(day->ManagerOwned());
    EXPECT_TRUE(day->VolumeControl());
    EXPECT_FLOAT_EQ(day->Priority(), 90000.0f);
    // The caller has to delete its own voice. That also takes it out of the manager's list, so the
    // count of 1 further down is the squawk alone.
    delete day;

    // The count is one past the last row. Numbers outside the table give null here, and PlayMusic
    // ignores them without starting a voice.
    EXPECT_EQ(StartMusicVoice(kMusicCueCount, false), nullptr);
    EXPECT_EQ(StartMusicVoice(-1, false), nullptr);
    PlayMusic(kMusicCueCount, 1.0f);
    EXPECT_EQ(sound.Voices().size(), 1u);
    EXPECT_STREQ(kMusicCues[kMusicSplash].name, "music splash");
    EXPECT_STREQ(kMusicCues[kMusicIntro].name, "music intro");
    EXPECT_FALSE(kMusicCues[kChatSquawk].volumeControl);
}

}  // namespace
