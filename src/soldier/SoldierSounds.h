#pragma once
// Sound cues played at a soldier (here, with the teams whose sight decides
// who hears them): who hears them follows who may know of
// him. His own side always does; the enemy only while it has him in sight,
// or always at the skill level that lets both sides hear every soldier.
#include <cstdint>

class Soldier;

// The cue at the soldier's position, heard by his side, and by the enemy
// when it sees him or the skill level says so.
void PlaySoundAtSoldier(std::int32_t cue, const Soldier& soldier, bool record, std::int16_t delayMs,
                        bool noDistanceDelay);
// A speech or radio cue (the first row of its group) in the soldier's voice;
// always recorded. ownSideOnly keeps it from the enemy whatever it sees.
void PlaySoldierSpeech(std::int32_t cue, const Soldier& soldier, std::int16_t delayMs, bool noDistanceDelay,
                       bool ownSideOnly);
