#pragma once
// Directional clip groups: a figure's turning, aiming and walking are each a
// small group of clips loaded by suffix from one base name and blended on
// the model's primary play list by one continuous value (the turn angle, the
// direction to a target, the speed and the ground slope).
//
// Starting a group plays its clip 0 alone unless that is already the first
// animation; every Play then retargets the other members' weights, so a
// repeated Play never restarts the group.
//
// A member without an animation (a base lacking some of its clips, a strict
// load that found nothing) is left out of the weights; a group whose clip 0
// has none plays nothing and answers false, as a group that was never
// loaded. Members that play clip 0's own animation are left out too: their
// weight would land on clip 0's entry.
#include <cstdint>
#include <span>
#include <string>

#include "platform/Vector3.h"
#include "model/AnimationClip.h"
#include "model/ClipSource.h"

class AnimatedModel;
class AnimationPlayList;

// The two play lists of an animated model that a group plays on. When Play
// answers true the model's pose is stale (clip 0 was started anew); the
// AnimatedModel forms then make the model recompute it.
struct ClipGroupLists {
    AnimationPlayList& primary;
    AnimationPlayList& secondary;
};

// Base names for the candidate chains, tried in order; empty names are
// skipped.
using ClipBases = std::span<const std::string>;

// Loads clip as each base + suffix in turn until one loads. Every attempt
// but the one with the last non-empty base gives null for a missing file;
// that last one binds the empty animation unless strict. True when the
// clip holds an animation.
bool LoadClipCandidates(AnimationClip& clip, ClipBases bases, const char* suffix, bool strict, ClipRequest flags,
                        ClipSource& source);

// Four turn clips blended by the turn angle.
class TurnClipGroup {
public:
    static constexpr int kClipCount = 4;
    static constexpr const char* kSuffixes[kClipCount] = {"-right-90", "-right-180", "-left-90", "-left-180"};
    static constexpr std::uint32_t kFadeMs = 400;

    TurnClipGroup() = default;
    virtual ~TurnClipGroup();
    TurnClipGroup(const TurnClipGroup&) = delete;
    TurnClipGroup& operator=(const TurnClipGroup&) = delete;

    // Clip i is base + suffix i, null when missing with strict, else the
    // empty animation. True when clip 0 ("-right-90") was found.
    bool Load(const std::string& base, bool strict, ClipSource& source = ResourceClipSource());
    // Angle in radians, negative to the right (clockwise); beyond +-pi it
    // counts as pi. No fade with instant, else 400 ms. True when clip 0 was
    // started anew.
    bool Play(ClipGroupLists lists, float angle, bool instant) const;
    // On the model's lists; a new start makes the model recompute its pose.
    bool Play(AnimatedModel& model, float angle, bool instant) const;

    AnimationClip clips[kClipCount];
};

// Seven aim clips blended by the direction from the eye to a target.
class AimClipGroup {
public:
    static constexpr int kClipCount = 7;
    static constexpr const char* kSuffixes[kClipCount] = {"-ahead",      "-right-up", "-left-up", "-left-down",
                                                          "-right-down", "-right",    "-left"};

    AimClipGroup() = default;
    virtual ~AimClipGroup();
    AimClipGroup(const AimClipGroup&) = delete;
    AimClipGroup& operator=(const AimClipGroup&) = delete;

    // Each clip through LoadVariant over up to four bases; stores the aim
    // height (m) and the limits (radians). True when clip 0 was found.
    bool Load(ClipBases bases, bool strict, float height, float left, float right, float up, float down,
              ClipSource& source = ResourceClipSource());
    // Clip `index` through the candidate chain of the bases with the suffix.
    bool LoadVariant(int index, ClipBases bases, const char* suffix, bool strict, ClipSource& source);
    // Starts the group, then BlendToward from position raised by aimHeight.
    bool Play(ClipGroupLists lists, const Vector3& position, float heading, const Vector3& target, float pitch,
              std::uint32_t fadeMs) const;
    bool Play(AnimatedModel& model, const Vector3& position, float heading, const Vector3& target, float pitch,
              std::uint32_t fadeMs) const;
    // The six directional weights only (clips 1 to 6).
    void BlendToward(ClipGroupLists lists, const Vector3& eye, float heading, const Vector3& target, float pitch,
                     std::uint32_t fadeMs) const;
    // The weights of clips 1 to 6 (out[0] is clip 1) for the direction.
    void DirectionalWeights(const Vector3& eye, float heading, const Vector3& target, float pitch,
                            float out[kClipCount - 1]) const;

    AnimationClip clips[kClipCount];
    float leftLimit = 0.0f;   // radians to the left where the left clips reach full effect
    float rightLimit = 0.0f;
    float upLimit = 0.0f;
    float downLimit = 0.0f;
    float aimHeight = 0.0f;   // metres above the figure's position
};

// Six stride clips blended by speed and ground slope.
class GaitClipGroup {
public:
    static constexpr int kClipCount = 6;
    static constexpr const char* kSlopeSuffixes[kClipCount] = {"-level-long", "-level-short", "-up-long",
                                                               "-up-short",   "-down-long",   "-down-short"};
    static constexpr const char* kLongShortSuffixes[kClipCount] = {"-long", "-short", "-long",
                                                                   "-short", "-long", "-short"};
    static constexpr std::uint32_t kFadeMs = 100;

    GaitClipGroup() = default;
    virtual ~GaitClipGroup();
    GaitClipGroup(const GaitClipGroup&) = delete;
    GaitClipGroup& operator=(const GaitClipGroup&) = delete;

    // The six slope clips through LoadVariant over up to three bases.
    bool LoadSlopes(ClipBases bases, bool strict, ClipSource& source = ResourceClipSource());
    bool LoadVariant(int index, ClipBases bases, const char* suffix, bool strict, ClipSource& source);
    // base + "-long" / "-short", null when missing with strict. True when
    // "-long" was found.
    bool LoadLongShort(const std::string& base, bool strict, ClipSource& source = ResourceClipSource());

    // Speed fraction 0..1 of the gait's full speed; slope positive uphill.
    bool Play(ClipGroupLists lists, float speedFraction, float slope, bool instant) const;
    bool Play(AnimatedModel& model, float speedFraction, float slope, bool instant) const;
    void Blend(ClipGroupLists lists, float strideFraction, float slope, bool instant) const;
    // How far the speed lies from the short stride's toward the long one's
    // (0 at or below the short stride). 1 when the strides give no ratio
    // (a long stride of 0, a short one as long or longer).
    float StrideFraction(float speedFraction) const;

    AnimationClip clips[kClipCount];
    bool singleSlope = false;  // loaded long/short: only clip 1 is blended
};
