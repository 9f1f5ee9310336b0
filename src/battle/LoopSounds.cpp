/*
 * Shares a small number of looping voices among many vehicles. Each frame AssignVoices sorts and
 * cuts the candidates, then has its groups, one per loop sound, mark voices without a vehicle,
 * hand them on and stop what is left over. Voices move between a group's playing map and its free
 * list and are deleted only with the group. Pitch factors are shared by the categories through one
 * table for the whole program.
 */
#include "battle/LoopSounds.h"

#include <algorithm>

#include "platform/Environment.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "platform/SoundManager.h"
#include "platform/SoundVoice.h"

// Rows are found by position, so each index must equal its place in the table. Row 0 means no
// sound: StartLoopVoice refuses it and its maximum distance is 0. Rows 5 to 20, the driving
// sounds, open with volume control; the others do not.
const LoopSoundRow kLoopSounds[kLoopSoundCount] = {
    {0, "", 0.0f, 0.0f, 0.0f, 0, 0},
    {1, "vehicle loop engine idle", 1100.0f, 1.5f, 125.0f, 1, 0},
    {2, "vehicle loop engine idle heavy", 1200.0f, 4.5f, 140.0f, 1, 0},
    {3, "vehicle loop engine idle m1 abrams", 1300.0f, 3.7f, 140.0f, 1, 0},
    {4, "vehicle loop engine idle challenger2", 1300.0f, 1.3f, 140.0f, 1, 0},
    {5, "vehicle loop move wheeled light", 2000.0f, 8.0f, 250.0f, 1, 1},
    {6, "vehicle loop move wheeled medium", 2000.0f, 8.0f, 250.0f, 1, 1},
    {7, "vehicle loop move wheeled heavy", 2000.0f, 8.0f, 250.0f, 1, 1},
    {8, "vehicle loop move light track", 2200.0f, 8.0f, 260.0f, 1, 1},
    {9, "vehicle loop move medium track", 2400.0f, 8.0f, 280.0f, 1, 1},
    {10, "vehicle loop move heavy track", 2600.0f, 8.0f, 300.0f, 1, 1},
    {11, "vehicle loop move humvee", 2000.0f, 6.0f, 200.0f, 1, 1},
    {12, "vehicle loop move stryker", 2200.0f, 8.0f, 260.0f, 1, 1},
    {13, "vehicle loop move bradley", 2400.0f, 8.0f, 280.0f, 1, 1},
    {14, "vehicle loop move abrams", 2600.0f, 8.0f, 300.0f, 1, 1},
    {15, "vehicle loop move aav", 2200.0f, 8.0f, 260.0f, 1, 1},
    {16, "vehicle loop move lav", 2000.0f, 8.0f, 250.0f, 1, 1},
    {17, "vehicle loop move challenger2", 2600.0f, 4.7f, 300.0f, 1, 1},
    {18, "vehicle loop move warrior", 2400.0f, 8.0f, 280.0f, 1, 1},
    {19, "vehicle loop move jackal", 2000.0f, 6.0f, 200.0f, 1, 1},
    {20, "vehicle loop move landrover", 2000.0f, 6.0f, 200.0f, 1, 1},
    {21, "flames", 1000.0f, 5.0f, 100.0f, 1, 0},
};

// Indexed by LoopSoundKind, so the order must stay idle, moving, burning.
const LoopSoundCategoryRow kLoopSoundCategories[kLoopSoundCategoryCount] = {
    {3, false, false},
    {4, true, true},
    {2, false, false},
};

namespace {

constexpr std::uint32_t kStartOffsetRange = 5000;
constexpr float kPitchSpread = 0.05f;

std::array<float, kLoopPitchCount> gPitches{};
bool gPitchesDrawn = false;

// The flag makes later categories keep the factors already drawn, so a vehicle's pitch does not
// jump when another category is made.
void DrawPitches() {
    if (gPitchesDrawn) return;
    for (float& pitch : gPitches) pitch = RandomFactor(kPitchSpread);
    gPitchesDrawn = true;
}

}  // namespace

float LoopSoundMaxDistance(std::int32_t index) {
    if (index < 0 || index >= kLoopSoundCount) return 0.0f;
    return kLoopSounds[index].maximumDistance;
}

SoundVoice* StartLoopVoice(std::int32_t index, const Vector3& position) {
    if (index <= 0 || index >= kLoopSoundCount || gEnvironment == nullptr) return nullptr;
    const LoopSoundRow& row = kLoopSounds[index];
    const float u = RandomUniform();
    // A draw of 0.5 starts 2500 bytes in, so voices of the same row seldom run in step.
    const std::uint32_t offset = static_cast<std::uint32_t>(u * static_cast<float>(kStartOffsetRange));
    SoundVoice* voice = gEnvironment->Sound().StartVoice3D(row.name, row.minimumDistance, row.maximumDistance, true,
                                                           false, false, row.frequencyControl != 0,
                                                           row.volumeControl != 0, offset);
    if (voice == nullptr) return nullptr;
    voice->SetPriority(row.priority);
    voice->SetPosition(position);
    return voice;
}

float LoopSoundBasePitch(std::int32_t vehicleId) {
    DrawPitches();
    // The remainder of a negative id is negative in C++ and would index before the table: -1 gives
    // -1, then 136. Id 140 gives entry 3.
    std::int32_t entry = vehicleId % kLoopPitchCount;
    if (entry < 0) entry += kLoopPitchCount;
    return gPitches[entry];
}

// Clears only the flag; the old factors stay in the table until the next draw overwrites them.
void ResetLoopSoundPitches() { gPitchesDrawn = false; }

// ---- groups ----

LoopSoundGroup::~LoopSoundGroup() {
    // A voice is either free or playing, not both, so the two loops delete each one once.
    for (SoundVoice* voice : free_) delete voice;
    for (auto& [vehicle, voice] : voices_) delete voice;
}

// Must run before AssignVoice and StopStale, which both work from the list it builds. Matching
// goes by vehicle id.
void LoopSoundGroup::MarkStale(std::vector<LoopSoundCandidate>& candidates) {
    stale_.clear();
    for (const auto& [vehicle, voice] : voices_) {
        auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [id = vehicle](const LoopSoundCandidate& c) { return c.vehicleId == id; });
        if (found != candidates.end()) {
            candidates.erase(found);
        } else {
            stale_.push_back(vehicle);
        }
    }
}

void LoopSoundGroup::AssignVoice(const LoopSoundCandidate& candidate) {
    SoundVoice* voice = nullptr;
    if (!stale_.empty()) {
        // The voice plays on and moves to the new vehicle.
        const std::int32_t from = stale_.back();
        stale_.pop_back();
        // Found without a check because stale ids are taken from this map in the same frame and
        // leave the list when their entry goes.
        auto it = voices_.find(from);
        voice = it->second;
        voices_.erase(it);
    } else if (!free_.empty()) {
        voice = free_.back();
        free_.pop_back();
        voice->Play();
    } else {
        voice = StartLoopVoice(loopSound_, candidate.position);
        // Without a voice the vehicle gets no entry, so it counts as new and is tried again if it
        // qualifies next frame.
        if (voice == nullptr) return;
    }
    // The vehicle must not have an entry here yet, or the pointer to its old voice would be lost;
    // MarkStale has taken such vehicles out of the candidates.
    voices_[candidate.vehicleId] = voice;
}

void LoopSoundGroup::StopStale() {
    for (std::int32_t vehicle : stale_) {
        auto it = voices_.find(vehicle);
        if (it == voices_.end()) continue;
        // Stopped but kept, so AssignVoice can restart it with Play instead of opening the sound
        // again.
        it->second->Stop();
        free_.push_back(it->second);
        voices_.erase(it);
    }
    stale_.clear();
}

// ---- categories ----

LoopSoundCategory::LoopSoundCategory(std::int32_t category) : category_(category) { DrawPitches(); }

void LoopSoundCategory::AssignVoices(std::vector<LoopSoundCandidate> candidates) {
    // Stable, so vehicles at equal distance keep the caller's order when the cut falls between
    // them.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const LoopSoundCandidate& a, const LoopSoundCandidate& b) { return a.distance < b.distance; });
    const LoopSoundCategoryRow& row = kLoopSoundCategories[category_];
    if (candidates.size() > static_cast<std::size_t>(row.maximumVoices)) candidates.resize(row.maximumVoices);
    // Copied before MarkStale removes the vehicles that keep their voices, since those need their
    // position and pitch updated below as well.
    const std::vector<LoopSoundCandidate> chosen = candidates;

    // All groups are marked before any voice is assigned, and stopping waits until after, so that
    // a stale voice can pass to a new vehicle while still playing.
    for (auto& [index, group] : groups_) group->MarkStale(candidates);
    for (const LoopSoundCandidate& candidate : candidates) {
        std::unique_ptr<LoopSoundGroup>& group = groups_[candidate.loopSound];
        // Groups are made on first use and then stay, along with their free voices.
        if (!group) group = std::make_unique<LoopSoundGroup>(candidate.loopSound);
        group->AssignVoice(candidate);
    }
    for (auto& [index, group] : groups_) {
        group->StopStale();
        for (const auto& [vehicle, voice] : group->Voices()) {
            auto found = std::find_if(chosen.begin(), chosen.end(),
                                      [id = vehicle](const LoopSoundCandidate& c) { return c.vehicleId == id; });
            if (found == chosen.end()) continue;
            voice->SetPosition(found->position);
            const float throttle = std::clamp(found->throttle, -1.0f, 1.0f);
            float pitch = LoopSoundBasePitch(vehicle);
            // Full throttle gives 0.5 * 0.22 + 1.05 = 1.16 times the base pitch; zero throttle or
            // reverse gives 0.94.
            if (row.pitchFollowsThrottle) pitch *= (std::max(throttle, 0.0f) - 0.5f) * 0.22f + 1.05f;
            voice->SetFrequencyScale(pitch);
            if (row.volumeFollowsSpeed) {
                // At 10 m/s the volume is 0.74, and full forward throttle raises it to 0.99.
                // Reverse throttle adds nothing.
                float volume = found->speed * 0.014f + 0.6f;
                if (throttle > 0.0f) volume += throttle * 0.25f;
                voice->SetVolume(volume);
            }
        }
    }
}

std::size_t LoopSoundCategory::PlayingVoiceCount() const {
    std::size_t count = 0;
    for (const auto& [index, group] : groups_) count += group->Voices().size();
    return count;
}
