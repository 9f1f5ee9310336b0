#pragma once
// The animations an animated model is playing, in play order (the first is
// the list's primary animation), each with its start time and a weight that
// fades in, fades out or ramps in a straight line; the pose evaluation
// blends the entries' samples by those weights. Times are game-clock
// milliseconds (the Environment's game time), so a stopped game clock
// freezes every fade and ramp; differences of times are unsigned.
//
// A clip without an animation (a missing file asked for as null) is never
// played: Play and Blend refuse it and Find matches nothing for it, so no
// entry without an animation reaches the weights or the pose.
#include <cstdint>
#include <list>

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

class AnimationClip;

// One entry of a play list.
struct PlayingAnimation {
    static constexpr std::uint32_t kStopFadeMs = 500;
    enum State : std::int32_t { kFadingIn = 0, kPlaying = 1, kFadingOut = 2 };

    const AnimationClip* clip = nullptr;  // not owned; holds an animation
    std::uint32_t startTime = 0;          // the animation's local time counts from here
    std::uint32_t stopTime = 0;           // 0: none; reached, the entry fades out over 500 ms
    std::uint32_t fadeStart = 0;
    std::uint32_t fadeMs = 0;
    float weight = 0.0f;                  // before fading
    float targetWeight = 0.0f;            // what weight ramps toward
    float currentWeight = 0.0f;           // faded, set by UpdateWeights
    std::uint32_t localTime = 0;          // set by UpdateWeights
    std::uint32_t rampStart = 0;          // when the ramp last advanced
    std::uint32_t rampMs = 0;             // how long it still runs
    std::int32_t state = kPlaying;

    // The weight after the fade in or out, now.
    float CurrentWeight() const;
    // Moves weight along its straight ramp to targetWeight up to now (to the
    // target once the ramp is over).
    void AdvanceRamp();
    // An entry started this very frame is moved ms earlier (start, fade and
    // a set stop time); any other stays.
    void Backdate(std::uint32_t ms);
};

class AnimationPlayList {
public:
    using Entries = std::list<PlayingAnimation>;
    using Position = Entries::iterator;

    AnimationPlayList() = default;
    // The cursor points into this list's own entries.
    AnimationPlayList(const AnimationPlayList&) = delete;
    AnimationPlayList& operator=(const AnimationPlayList&) = delete;

    // The first entry, from the front, whose clip holds the same animation
    // as clip (clips match by animation); its position goes to out.
    bool Find(const AnimationClip& clip, Position* out = nullptr);
    // Advances ramps, starts the fade-out of entries whose stop time has
    // come, removes entries faded out and ends finished fade-ins.
    void Update();
    // Every entry (from the second with keepFirst, which needs two entries)
    // not yet fading out fades out over fadeMs (0 when its weight and target
    // are both 0).
    void FadeOutAll(std::uint32_t fadeMs, bool keepFirst);
    // Plays clip alone at full weight, the others fading out beneath it over
    // fadeMs. When clip's animation is already first, a looping one goes on
    // and another restarts, and the answer is false.
    bool Play(const AnimationClip& clip, std::uint32_t fadeMs);
    // Blends clip in after the first entry, fading in over fadeMs to
    // targetWeight; an entry already playing it ramps to the new target
    // instead. Into an empty list the clip plays alone.
    void Blend(const AnimationClip& clip, float targetWeight, std::uint32_t fadeMs);
    // Each entry's faded weight and local time (wrapped at the animation's
    // length for a looping clip).
    void UpdateWeights();

    // ---- pose sampling (model/PoseEvaluation.cpp) ----
    // A bone's sample from the entry at the cursor and those after it, which
    // the cursor is left on: usable entries have weight, a track for the
    // bone and (unless allowRootTracks) a parent bone; the first usable is
    // the base, later ones averaged by weight and laid over it by their
    // summed weight (at most fully). Answers the weight; 0 leaves the
    // outputs untouched.
    float SamplePrimary(std::uint32_t boneId, Quaternion& rotation, Vector3& position,
                        bool allowRootTracks);
    // The same for layered animations: never a root track; an entry of
    // weight 1 or more decides alone. Answers the largest weight used.
    float SampleSecondary(std::uint32_t boneId, Quaternion& rotation, Vector3& position);

    Entries& Items() { return entries_; }
    const Entries& Items() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
private:
    Entries entries_;

public:
    // The position the pose evaluation walks the list with (the end when it
    // points nowhere; an entry removed under it moves it to the end).
    Position cursor = entries_.end();
};
