#pragma once
// How the battle's own code posts the game events of its kinds: the event
// kinds live with the turns, above the battle, so the program installs a
// poster per kind when it prepares the event kinds (PrepareGameEvents).
// Nothing is posted while none is installed. Posters are called only while
// the battle records events.
#include <cstdint>

#include "platform/Vector3.h"

// Event 80: a sound cue.
using SoundCuePoster = void (*)(std::int32_t cue, const Vector3& position, std::int16_t delayMs,
                                bool noDistanceDelay, std::int32_t excludedSide, std::uint32_t time);
void SetSoundCuePoster(SoundCuePoster poster);
SoundCuePoster InstalledSoundCuePoster();

// Event 76: a blast shake with the sides that saw its source.
using BlastShakePoster = void (*)(const Vector3& centre, float power, bool seenBySide0, bool seenBySide1,
                                  std::uint32_t time);
void SetBlastShakePoster(BlastShakePoster poster);
BlastShakePoster InstalledBlastShakePoster();
