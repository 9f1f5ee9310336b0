#pragma once
// Playing the battle's sound cues (battle/SoundCueNames.h) and the music and
// interface sounds (kMusicCues) through the Environment's sound engine.
//
// Who hears a cue: PlaySoundCue is heard on this machine unless its excluded
// side is the local side (2 excludes nobody); far cues wait in the battle's
// queue for the sound to arrive at the camera (0.334029 m per ms), and a
// recorded cue is posted as a game event whether or not it was heard here, so
// that a replay or the network peer plays it too.
//
// Which file plays: the first time a cue plays, the resource index is asked
// for its variants, and the answer is kept for the run: files named by the cue
// name, a blank and 0, 1, ... (one is chosen at random), else the plain name,
// else none (the cue stays silent; a missing sound is normal).
#include <cstdint>

#include "platform/Vector3.h"

class SoundVoice;

// The cue at the position for everyone but excludedSide (0 or 1; 2 for
// nobody), delayed by delayMs and (unless noDistanceDelay) the distance from
// the camera; with record it is posted while the battle records events.
// Cue 0 does nothing.
void PlaySoundCue(std::int32_t cue, const Vector3& position, bool record, std::int16_t delayMs,
                  bool noDistanceDelay, std::int32_t excludedSide);
// The cue at once, with no side test and no recording. Nothing in a silent
// phase, for a cue outside 0 to 400 or one with no file.
void PlaySoundCueNow(std::int32_t cue, const Vector3& position);

// The variant count of a cue as far as known: 0 not looked up yet, -2 no
// file, -1 the plain name only, n >= 1 the numbered files 0 to n - 1.
std::int16_t SoundCueVariantCount(std::int32_t cue);
// Forgets every variant count (tests, and a data folder indexed again).
void ResetSoundCueVariants();

// ---- music and interface sounds ----
constexpr std::int32_t kMusicCueCount = 6;
struct MusicCueRow {
    std::int32_t index;
    char name[24];
    float priority;
    std::uint8_t volumeControl;
};
extern const MusicCueRow kMusicCues[kMusicCueCount];
constexpr std::int32_t kMusicSplash = 0;
constexpr std::int32_t kMusicIntro = 1;
constexpr std::int32_t kMusicEndOfBattle = 2;
constexpr std::int32_t kBackgroundDay = 3;
constexpr std::int32_t kBackgroundNight = 4;
constexpr std::int32_t kChatSquawk = 5;

// A one-shot mono 2D sound of the row at a linear volume, released by the
// sound engine when it ends. Nothing for an index outside the table.
void PlayMusic(std::int32_t index, float volume);
// A playing stereo 2D voice of the row with the row's priority, owned by the
// caller; null for an index outside the table or without an Environment.
SoundVoice* StartMusicVoice(std::int32_t index, bool looping);
