#pragma once
// The names of the battle's positional sound cues, built once at start-up.
#include <string>
#include <vector>

void BuildSoundCueNames();
// The names built (empty before BuildSoundCueNames).
const std::vector<std::string>& SoundCueNames();
bool SoundCueNamesBuilt();
void ResetSoundCueNames();
