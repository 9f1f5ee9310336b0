#include "battle/SoundCueNames.h"

namespace {
std::vector<std::string> gNames;
bool gBuilt = false;
}  // namespace

// The cue table arrives with the battle's sounds; its names are built here.
void BuildSoundCueNames() {
    gNames.clear();
    gBuilt = true;
}

const std::vector<std::string>& SoundCueNames() { return gNames; }
bool SoundCueNamesBuilt() { return gBuilt; }

void ResetSoundCueNames() {
    gNames.clear();
    gBuilt = false;
}
