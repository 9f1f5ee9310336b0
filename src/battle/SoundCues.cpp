#include "battle/SoundCues.h"

#include <algorithm>
#include <array>
#include <string>

#include "battle/Battle.h"
#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "battle/GameTimer.h"
#include "battle/SoundCueNames.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "platform/ResourceManager.h"
#include "platform/SoundManager.h"
#include "platform/SoundVoice.h"
#include "turns/EventPosting.h"

const MusicCueRow kMusicCues[kMusicCueCount] = {
    {0, "music splash", 100000.0f, 1},          {1, "music intro", 100000.0f, 1},
    {2, "music end of battle", 100000.0f, 1},   {3, "background day combat", 90000.0f, 1},
    {4, "background night combat", 90000.0f, 1}, {5, "chat squawk", 50000.0f, 0},
};

namespace {

// The speed of sound, metres per ms.
constexpr float kSoundMetresPerMs = 0.334029f;
// Cues whose sound arrives within this (or within the last frame, when
// longer) play at once.
constexpr std::int32_t kMinimumDelayThresholdMs = 200;

std::array<std::int16_t, kSoundCueCount> gVariantCounts{};

bool InSilentPhase() { return gBattle != nullptr && BattlePhaseRow(gBattle->Phase()).silent != 0; }

std::int32_t LocalSide() {
    BattleHost* host = GetBattleHost();
    return host != nullptr ? host->LocalSide() : 0;
}

std::string Numbered(const char* name, std::int32_t n) { return std::string(name) + " " + std::to_string(n); }

std::int16_t CountVariants(const ResourceManager& resources, const char* name) {
    if (name[0] == '\0') return -2;
    if (resources.HasSound(name) && !resources.HasSound(Numbered(name, 0))) return -1;
    std::int16_t found = 0;
    while (found < 32767 && resources.HasSound(Numbered(name, found))) ++found;
    return found > 0 ? found : static_cast<std::int16_t>(-2);
}

}  // namespace

std::int16_t SoundCueVariantCount(std::int32_t cue) {
    if (cue < 0 || cue >= kSoundCueCount) return -2;
    return gVariantCounts[cue];
}

void ResetSoundCueVariants() { gVariantCounts.fill(0); }

void PlaySoundCueNow(std::int32_t cue, const Vector3& position) {
    if (InSilentPhase() || cue < 0 || cue >= kSoundCueCount || gEnvironment == nullptr) return;
    const SoundCueRow& row = kSoundCues[cue];
    std::int16_t& count = gVariantCounts[cue];
    if (count == 0) count = CountVariants(gEnvironment->Resources(), row.name);
    if (count == -2) return;
    std::string file = row.name;
    if (count > 0) {
        const float u = RandomUniform();
        std::int32_t variant = static_cast<std::int32_t>(u * static_cast<float>(count));
        variant = std::min<std::int32_t>(variant, count - 1);
        file = Numbered(row.name, variant);
    }
    const float pitch = row.pitchSpread != 0.0f ? RandomFactor(row.pitchSpread) : 1.0f;
    gEnvironment->Sound().PlayEffectAt(file, row.minimumDistance, row.maximumDistance, row.priority, position,
                                       pitch);
}

void PlaySoundCue(std::int32_t cue, const Vector3& position, bool record, std::int16_t delayMs,
                  bool noDistanceDelay, std::int32_t excludedSide) {
    if (cue == 0) return;
    if (excludedSide != LocalSide() && gBattle != nullptr) {
        if (!gBattle->QueueDelayedSoundCue(cue, position, delayMs, noDistanceDelay)) PlaySoundCueNow(cue, position);
    }
    // Recorded whether or not this machine heard it.
    if (record && Battle::RecordsEvents()) PostSoundCue(cue, position, delayMs, noDistanceDelay, excludedSide, GameTimeNow());
}

bool Battle::QueueDelayedSoundCue(std::int32_t cue, const Vector3& position, std::int16_t delayMs,
                                  bool noDistanceDelay) {
    if (BattlePhaseRow(phase_).silent != 0) return false;
    float distance = 0.0f;
    if (!noDistanceDelay && camera != nullptr) distance = (camera->eye - position).Length();
    const std::int32_t delay = static_cast<std::int32_t>(distance / kSoundMetresPerMs + static_cast<float>(delayMs));
    std::int32_t threshold = kMinimumDelayThresholdMs;
    if (gEnvironment != nullptr) {
        threshold = std::max<std::int32_t>(threshold, static_cast<std::int32_t>(gEnvironment->FrameDelta()));
    }
    if (delay <= threshold) return false;
    soundCueQueue.Push(cue, position, GameTimeNow() + static_cast<std::uint32_t>(delay - threshold));
    return true;
}

void Battle::PlayDueSoundCues() {
    const std::uint32_t now = GameTimeNow();
    while (!soundCueQueue.Empty() && !TimeIsAfter(soundCueQueue.First().due, now)) {
        const QueuedSoundCue entry = soundCueQueue.First();
        soundCueQueue.Pop();
        PlaySoundCueNow(entry.cue, entry.position);
    }
}

void PlayMusic(std::int32_t index, float volume) {
    if (index < 0 || index >= kMusicCueCount || gEnvironment == nullptr) return;
    const MusicCueRow& row = kMusicCues[index];
    gEnvironment->Sound().PlayEffect(row.name, row.priority, false, false, 1.0f, volume);
}

SoundVoice* StartMusicVoice(std::int32_t index, bool looping) {
    if (index < 0 || index >= kMusicCueCount || gEnvironment == nullptr) return nullptr;
    const MusicCueRow& row = kMusicCues[index];
    SoundVoice* voice =
        gEnvironment->Sound().StartVoice2D(row.name, looping, false, true, false, row.volumeControl != 0);
    if (voice != nullptr) voice->SetPriority(row.priority);
    return voice;
}
