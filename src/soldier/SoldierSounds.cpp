#include "soldier/SoldierSounds.h"

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/SoundCueNames.h"
#include "battle/SoundCues.h"
#include "soldier/Soldier.h"
#include "unit/Nationalities.h"

namespace {

// The skill level's flag that lets both sides hear every soldier.
constexpr int kBothSidesHearFlag = 7;
constexpr std::int32_t kNobodyExcluded = 2;

}  // namespace

void PlaySoundAtSoldier(std::int32_t cue, const Soldier& soldier, bool record, std::int16_t delayMs,
                        bool noDistanceDelay) {
    BattleHost* host = GetBattleHost();
    const SkillLevel& skill = host != nullptr ? host->SkillSettings() : SkillLevelRow(0);
    std::int32_t excluded = kNobodyExcluded;
    if (skill.flags[kBothSidesHearFlag] == 0) {
        const std::int32_t enemy = 1 - soldier.side;
        excluded = enemy;
        if (gBattle != nullptr && gBattle->IsSeenBySide(&soldier, enemy)) excluded = kNobodyExcluded;
    }
    PlaySoundCue(cue, soldier.position, record, delayMs, noDistanceDelay, excluded);
}

void PlaySoldierSpeech(std::int32_t cue, const Soldier& soldier, std::int16_t delayMs, bool noDistanceDelay,
                       bool ownSideOnly) {
    std::int32_t variant = NationSpeechVariant(soldier.nation);
    if (variant < 0 || variant >= kCueGroupSize) variant = 0;
    cue += variant;
    if (ownSideOnly) {
        PlaySoundCue(cue, soldier.position, true, delayMs, noDistanceDelay, 1 - soldier.side);
    } else {
        PlaySoundAtSoldier(cue, soldier, true, delayMs, noDistanceDelay);
    }
}
