// The data maker's battle sounds as the cue tables find them: every file it
// writes is a row of the sound-cue, loop-sound or music table (after the
// cues' nationality names), and the rows the first battles play find files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "battle/LoopSounds.h"
#include "battle/SoundCueNames.h"
#include "battle/SoundCues.h"
#include "platform/Environment.h"
#include "platform/ResourceManager.h"
#include "support/MadeDataTest.h"

namespace {

class MadeBattleSoundsTest : public MadeDataTest {};

TEST_F(MadeBattleSoundsTest, EveryWrittenSoundIsARowOfTheTablesAndTheFirstBattlesCuesFindFiles) {
    ResetSoundCueNames();
    PrepareSoundCueNames({"afghan", "american", "arabic", "british", "russian"});
    std::set<std::string> rows;
    for (const SoundCueRow& row : kSoundCues) rows.insert(row.name);
    for (const LoopSoundRow& row : kLoopSounds) rows.insert(row.name);
    for (const MusicCueRow& row : kMusicCues) rows.insert(row.name);

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(rig->folder.Host("data/sounds"))) {
        const std::string name = entry.path().stem().string();
        EXPECT_TRUE(rows.count(name) == 1) << name << " is no row of the tables";
        ++files;
    }
    EXPECT_GE(files, 33);

    const ResourceManager& resources = rig->environment->Resources();
    for (std::int32_t cue : {2, 13, 74, 88, 110, 111, 135, 136, 137, 138, 139, 140}) EXPECT_TRUE(resources.HasSound(kSoundCues[cue].name)) << cue;
    for (std::int32_t k = 0; k < kCueGroupSize; ++k) {
        EXPECT_TRUE(resources.HasSound(kSoundCues[kFirstSpeechCue + k].name)) << k;
    }
    // The wounded's scream, and in every voice the casualty's cry and the
    // routing man's shout.
    EXPECT_TRUE(resources.HasSound(kSoundCues[115].name));
    for (std::int32_t k = 0; k < kCueGroupSize; ++k) {
        for (std::int32_t first : {156, 166}) {
            EXPECT_TRUE(resources.HasSound(kSoundCues[first + k].name)) << kSoundCues[first + k].name;
        }
    }
    for (std::int32_t loop : {1, 12, kFlamesLoopSound}) EXPECT_TRUE(resources.HasSound(kLoopSounds[loop].name));
    for (std::int32_t music = 0; music < kMusicCueCount; ++music) EXPECT_TRUE(resources.HasSound(kMusicCues[music].name));
    ResetSoundCueNames();
}

}  // namespace
