#pragma once
// The table of the battle's positional sound cues (kSoundCues): one row per
// cue number, 0 to 400, played by number at a point of the world. Row 0 is
// empty (cue 0 is no sound). Rows 1 to 140 are single cues; rows 141 to 400
// are 52 groups of five consecutive rows (25 of soldiers' speech from 141,
// 27 of radio calls from 266) whose k-th row is the group's words spoken in
// the k-th nationality's voice. Start-up gives those rows their nationality
// names once (PrepareSoundCueNames); until then every row of a group carries
// the group's base name.
#include <array>
#include <cstdint>
#include <string_view>

constexpr std::int32_t kSoundCueCount = 401;
constexpr std::int32_t kFirstSpeechCue = 141;
constexpr std::int32_t kFirstRadioCue = 266;
constexpr std::int32_t kCueGroupSize = 5;
// A name and its terminator fit in 60 bytes.
constexpr std::size_t kSoundCueNameSize = 60;

struct SoundCueRow {
    std::int32_t index;
    char name[kSoundCueNameSize];  // WAV resource name without extension
    float priority;
    float pitchSpread;      // 0 plays at the recorded pitch
    float minimumDistance;  // metres: full volume up to here
    float maximumDistance;  // metres: not heard beyond
    std::uint8_t nationalityVariants;
};

extern std::array<SoundCueRow, kSoundCueCount> kSoundCues;

// Gives each row of a group the name "<word k> <base name>" for its k-th
// nationality word, where that is shorter than 60 characters (a row whose
// name would be longer keeps its base name). The Application's construction
// calls it once with the five nationality words, before any cue plays.
void PrepareSoundCueNames(const std::array<std::string_view, kCueGroupSize>& nationalityWords);
bool SoundCueNamesPrepared();
// Puts every row back to its base name (tests).
void ResetSoundCueNames();
