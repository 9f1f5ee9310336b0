#pragma once
// Soldier animation sets: every clip and clip group a soldier can play with
// one kind of weapon in hand (or none), loaded by name when the set is first
// asked for. A clip name is the set's name, "-", the action and a posture
// suffix ("ussoldierm4-turn-kneel"); where a set has no animation of its own
// the chains fall back to its parent set, then to a fixed fallback set and
// posture of the action, and finally bind the empty animation under the
// last name, so a set with missing files still plays (the figure holds its
// pose). The battle owns the table of the eight sets.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/AnimationClip.h"
#include "model/ClipGroup.h"
#include "model/ClipSource.h"

// ---- the static tables (SoldierAnimationTables.cpp) ----

constexpr int kSoldierAnimationSetCount = 8;
constexpr int kAnimationPostureCount = 3;  // stand, kneel, prone
constexpr int kNoPostureSuffix = 4;        // BuildClipName's suffix index without a suffix

struct SoldierAnimationSetRow {
    std::int32_t id;
    const char* name;
    std::int32_t holdKind;          // weapon-hold kind read by the soldier code
    float aimHeights[3];            // metres, stand, kneel, prone
    float aimLimits[4];             // degrees left, right, up, down
    float heavyAimHeights[3];
    float heavyAimLimits[4];
    std::int32_t fireDelay;         // ms from the start of aiming; 0: when the clip has ended
    std::int32_t reloadKind;
    std::int32_t parentSet;
};

struct AimClipKind {
    const char* name;
    std::int32_t fallbackSet;
    std::int32_t fallbackPosture;
};

struct HeavyAimClipKind {
    const char* name;
    std::int32_t fallbackSet;
    std::int32_t aimKind;  // the kAimClipKinds row loaded when none is found
};

struct PostureClipKind {
    const char* name;
    bool loop;
    std::int32_t fallbackSet;
    std::int32_t fallbackPosture;
};

struct HeavyIdleClipKind {
    const char* name;
    bool loop;
    std::int32_t fallbackSet;
    std::int32_t substituteKind;  // the kPostureClipKinds row loaded when none is found
};

struct GaitClipKind {
    const char* name;
    bool longShortOnly;
    std::int32_t fallbackSet;
};

struct CrewClipKind {
    const char* name;
    bool loop;
    bool verticalRootMotion;
    std::int32_t fallbackSet;
};

constexpr int kAimClipKindCount = 3;
constexpr int kHeavyAimClipKindCount = 2;
constexpr int kPostureClipKindCount = 18;
constexpr int kHeavyIdleClipKindCount = 5;
constexpr int kGaitClipKindCount = 4;
constexpr int kCrewClipKindCount = 19;

extern const SoldierAnimationSetRow kSoldierAnimationSets[kSoldierAnimationSetCount];
extern const char* const kPostureSuffixes[4];
extern const AimClipKind kAimClipKinds[kAimClipKindCount];
extern const HeavyAimClipKind kHeavyAimClipKinds[kHeavyAimClipKindCount];
extern const PostureClipKind kPostureClipKinds[kPostureClipKindCount];
extern const HeavyIdleClipKind kHeavyIdleClipKinds[kHeavyIdleClipKindCount];
extern const GaitClipKind kGaitClipKinds[kGaitClipKindCount];
extern const CrewClipKind kCrewClipKinds[kCrewClipKindCount];

// The set's name, "-", the action, then kPostureSuffixes[suffix] (none for
// kNoPostureSuffix or any index outside the table). An unknown set gives
// the action alone after "-".
std::string BuildClipName(int set, const std::string& action, int suffix);

// ---- one built set ----

class SoldierAnimationSet {
public:
    SoldierAnimationSet() = default;
    SoldierAnimationSet(const SoldierAnimationSet&) = delete;
    SoldierAnimationSet& operator=(const SoldierAnimationSet&) = delete;

    // Loads every clip and group for the set index (nothing when already
    // built for it). Missing files never fail the build.
    void Build(int set, ClipSource& source = ResourceClipSource());

    std::int32_t Id() const { return id_; }

    // The members, without range checks.
    const TurnClipGroup& TurnGroup(int posture) const { return turnGroups_[posture]; }
    const AimClipGroup& AimGroup(int kind, int posture) const { return aimGroups_[kind][posture]; }
    const AnimationClip& PostureClip(int kind, int posture) const { return postureClips_[kind][posture]; }
    const GaitClipGroup& GaitGroup(int gait) const { return gaitGroups_[gait]; }
    const AnimationClip& CrewClip(int index) const { return crewClips_[index]; }
    const AimClipGroup& HeavyAimGroup(int kind, int posture) const { return heavyAimGroups_[kind][posture]; }
    const AnimationClip& HeavyIdleClip(int kind, int posture) const { return heavyIdleClips_[kind][posture]; }

private:
    void LoadPostureClip(AnimationClip& clip, int kind, int posture, ClipSource& source);
    void LoadAimGroup(AimClipGroup& group, int aimKind, int posture, const float heights[3], const float limits[4],
                      ClipSource& source);

    std::int32_t id_ = -1;
    TurnClipGroup turnGroups_[kAnimationPostureCount];
    AimClipGroup aimGroups_[kAimClipKindCount][kAnimationPostureCount];
    AnimationClip postureClips_[kPostureClipKindCount][kAnimationPostureCount];
    GaitClipGroup gaitGroups_[kGaitClipKindCount];
    AnimationClip crewClips_[kCrewClipKindCount];
    AimClipGroup heavyAimGroups_[kHeavyAimClipKindCount][kAnimationPostureCount];
    AnimationClip heavyIdleClips_[kHeavyIdleClipKindCount][kAnimationPostureCount];
};

// The battle's sets by index; a null entry is not built yet.
using SoldierAnimationSetTable = std::array<std::unique_ptr<SoldierAnimationSet>, kSoldierAnimationSetCount>;

// The set, built on first use; null for an index outside the table.
SoldierAnimationSet* GetSoldierAnimationSet(SoldierAnimationSetTable& table, int set,
                                            ClipSource& source = ResourceClipSource());
// No set built (a new battle).
void ClearSoldierAnimationSets(SoldierAnimationSetTable& table);
// Destroys every built set with its clips (the battle's end).
void DeleteSoldierAnimationSets(SoldierAnimationSetTable& table);

// The row values of a built set (0 for a set not built).
std::int32_t AnimationSetHoldKind(const SoldierAnimationSet& set);
std::int32_t AnimationSetReloadKind(const SoldierAnimationSet& set);
std::int32_t AnimationSetFireDelay(const SoldierAnimationSet& set);
