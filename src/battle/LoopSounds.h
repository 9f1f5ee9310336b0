#pragma once
// The looping sounds of vehicles (kLoopSounds: engines idling, engines
// driving, fire) and the battle's three sound categories, each of which
// gives its few voices to the nearest vehicles that qualify (idle engines,
// moving engines, burning) and hands them from vehicle to vehicle rather
// than opening a sound again.
//
// The battle (battle/BattleVehicleSounds.cpp) picks each frame's candidates
// of a category among its vehicles and hands them to
// LoopSoundCategory::AssignVoices. Vehicles are known here by their ids.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/Vector3.h"

class SoundVoice;

constexpr std::int32_t kLoopSoundCount = 22;
constexpr std::int32_t kFlamesLoopSound = 21;

struct LoopSoundRow {
    std::int32_t index;
    char name[40];
    float priority;
    float minimumDistance;
    float maximumDistance;
    std::uint8_t frequencyControl;
    std::uint8_t volumeControl;
};
extern const LoopSoundRow kLoopSounds[kLoopSoundCount];

// The maximum distance of a row; 0 outside the table.
float LoopSoundMaxDistance(std::int32_t index);
// A caller-owned, looping, mono 3D voice of the row, playing from a random
// byte offset below 5000 with the row's priority, at the position; null
// outside the table.
SoundVoice* StartLoopVoice(std::int32_t index, const Vector3& position);

// The per-vehicle pitch factors, each 1 + 0.05 u or its reciprocal, drawn
// when the first category is made; a vehicle's base pitch is the entry at its
// id modulo 137.
constexpr std::int32_t kLoopPitchCount = 137;
float LoopSoundBasePitch(std::int32_t vehicleId);
// Forgets the pitch factors (tests); the next category draws them again.
void ResetLoopSoundPitches();

enum LoopSoundKind : std::int32_t { kEngineIdle = 0, kEngineMoving = 1, kBurning = 2 };
constexpr std::int32_t kLoopSoundCategoryCount = 3;

struct LoopSoundCategoryRow {
    std::int32_t maximumVoices;
    bool pitchFollowsThrottle;
    bool volumeFollowsSpeed;
};
extern const LoopSoundCategoryRow kLoopSoundCategories[kLoopSoundCategoryCount];

// A vehicle that qualifies for a category this frame.
struct LoopSoundCandidate {
    std::int32_t vehicleId = 0;
    float distance = 0.0f;    // from the sound listener
    std::int32_t loopSound = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    float throttle = 0.0f;    // -1 to 1
    float speed = 0.0f;       // m/s
};

// The voices of one loop sound within a category.
class LoopSoundGroup {
public:
    explicit LoopSoundGroup(std::int32_t loopSound) : loopSound_(loopSound) {}
    // Deletes every voice it holds.
    ~LoopSoundGroup();
    LoopSoundGroup(const LoopSoundGroup&) = delete;
    LoopSoundGroup& operator=(const LoopSoundGroup&) = delete;

    // The stale list becomes the vehicles of the map that are not among the
    // candidates; those that are leave the candidates (they keep their voice).
    void MarkStale(std::vector<LoopSoundCandidate>& candidates);
    // A voice for the vehicle: the last stale vehicle's, else the last
    // stopped one started again, else a new one.
    void AssignVoice(const LoopSoundCandidate& candidate);
    // Stops the voices of the vehicles still stale (they wait on the free
    // list) and lets those vehicles go.
    void StopStale();

    std::int32_t LoopSound() const { return loopSound_; }
    // Playing voices by vehicle id.
    const std::map<std::int32_t, SoundVoice*>& Voices() const { return voices_; }
    const std::vector<SoundVoice*>& FreeVoices() const { return free_; }

private:
    std::int32_t loopSound_;
    std::vector<SoundVoice*> free_;
    std::map<std::int32_t, SoundVoice*> voices_;
    std::vector<std::int32_t> stale_;
};

class LoopSoundCategory {
public:
    explicit LoopSoundCategory(std::int32_t category);
    LoopSoundCategory(const LoopSoundCategory&) = delete;
    LoopSoundCategory& operator=(const LoopSoundCategory&) = delete;

    // One frame: the candidates, nearest first, are cut to the category's
    // voice limit; vehicles that keep qualifying keep their voices, the
    // rest of the candidates get one, vehicles that no longer qualify stop
    // theirs; then every voice follows its vehicle (position, pitch and,
    // where the category says, volume).
    void AssignVoices(std::vector<LoopSoundCandidate> candidates);

    std::int32_t Category() const { return category_; }
    const std::map<std::int32_t, std::unique_ptr<LoopSoundGroup>>& Groups() const { return groups_; }
    // Voices playing in every group.
    std::size_t PlayingVoiceCount() const;

private:
    std::int32_t category_;
    std::map<std::int32_t, std::unique_ptr<LoopSoundGroup>> groups_;
};
