#pragma once
// The soldier's animation clips (".ani" under data/anims): the gaits, turns,
// aims and fire kinds, idles, deaths, reloads, grenades, posture transitions
// and crew clips that the soldier animation sets' fallback chains end on,
// for the rifleman "ussoldierm4" and the few "unarmed-" (and two other
// sets') clips the chains name. Every clip has a track for each of the 58
// skeleton bones, keys from 0 ms at least 34 ms apart, and moves its root
// where the figure code takes root motion: a stride along +x for the gaits,
// the turn about z for the turns.
#include <filesystem>

namespace datamaker {

bool MakeFigureClips(const std::filesystem::path& data);

}  // namespace datamaker
