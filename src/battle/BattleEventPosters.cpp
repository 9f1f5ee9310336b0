/*
 * Keeps one installed poster per event kind in two file-wide pointers that start out null;
 * installing another replaces it, and null uninstalls it.
 */
#include "battle/BattleEventPosters.h"

namespace {
SoundCuePoster gSoundCuePoster = nullptr;
BlastShakePoster gBlastShakePoster = nullptr;
}  // namespace

void SetSoundCuePoster(SoundCuePoster poster) { gSoundCuePoster = poster; }
SoundCuePoster InstalledSoundCuePoster() { return gSoundCuePoster; }
void SetBlastShakePoster(BlastShakePoster poster) { gBlastShakePoster = poster; }
BlastShakePoster InstalledBlastShakePoster() { return gBlastShakePoster; }
