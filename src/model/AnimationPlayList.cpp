/*
 * Keeps the playing entries and moves their weights by the game clock. Play and Blend add an entry
 * or retarget one, Update advances ramps and states and drops what has faded out, and
 * UpdateWeights then writes the faded weight and local time into each entry. UpdateWeights
 * advances no ramp itself, so Update has to run first for current values. Wherever an entry is
 * erased, a cursor pointing at it is moved to the end first.
 */
#include "model/AnimationPlayList.h"

#include "model/Animation.h"
#include "model/AnimationClip.h"
#include "platform/Environment.h"
#include "platform/TimeCompare.h"

namespace {

std::uint32_t Now() { return gEnvironment != nullptr ? gEnvironment->GameTime() : 0; }

bool SameAnimation(const PlayingAnimation& entry, const AnimationClip& clip) {
    return entry.clip != nullptr && entry.clip->animation == clip.animation;
}

// A new entry of clip started now.
PlayingAnimation NewEntry(const AnimationClip& clip, float weight, std::uint32_t fadeMs, std::int32_t state) {
    PlayingAnimation entry;
    // Only the address is kept, so the clip must outlive the entry and keep its animation while it
    // is listed.
    entry.clip = &clip;
    entry.startTime = entry.fadeStart = Now();
    entry.fadeMs = fadeMs;
    entry.weight = entry.targetWeight = weight;
    entry.state = state;
    return entry;
}

}  // namespace

// ---- one entry ----

float PlayingAnimation::CurrentWeight() const {
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms. A
    // fade of 0 ms is over at once, giving the full weight or 0.
    const std::uint32_t e = Now() - fadeStart;
    const float share = fadeMs != 0 ? static_cast<float>(e) / static_cast<float>(fadeMs) : 1.0f;
    switch (state) {
        case kFadingIn:
            return e < fadeMs ? share * weight : weight;
        case kFadingOut:
            return e < fadeMs ? (1.0f - share) * weight : 0.0f;
        default:
            return weight;
    }
}

void PlayingAnimation::AdvanceRamp() {
    const std::uint32_t now = Now();
    const std::uint32_t d = now - rampStart;
    if (rampMs != 0 && d < rampMs) {
        // Each call covers its share of the time still left, which keeps the line straight. From 0
        // to 1 over 400 ms, 100 ms gives 0.25 with 300 left; another 100 ms adds 100/300 of 0.75,
        // giving 0.5.
        weight += (static_cast<float>(d) / static_cast<float>(rampMs)) * (targetWeight - weight);
        rampStart = now;
        rampMs -= d;
    } else {
        weight = targetWeight;
    }
}

void PlayingAnimation::Backdate(std::uint32_t ms) {
    if (startTime != Now()) return;
    startTime -= ms;
    fadeStart -= ms;
    // 0 means no stop time, so it must not be shifted into a real one.
    if (stopTime != 0) stopTime -= ms;
}

// ---- the list ----

bool AnimationPlayList::Find(const AnimationClip& clip, Position* out) {
    if (clip.animation == nullptr) return false;
    for (Position it = entries_.begin(); it != entries_.end(); ++it) {
        if (!SameAnimation(*it, clip)) continue;
        if (out != nullptr) *out = it;
        return true;
    }
    return false;
}

void AnimationPlayList::Update() {
    const std::uint32_t now = Now();
    for (Position it = entries_.begin(); it != entries_.end();) {
        PlayingAnimation& entry = *it;
        if (entry.weight != entry.targetWeight) entry.AdvanceRamp();
        if (entry.stopTime != 0 && TimeReached(now, entry.stopTime) && entry.state != PlayingAnimation::kFadingOut) {
            entry.state = PlayingAnimation::kFadingOut;
            entry.fadeStart = now;
            entry.fadeMs = entry.weight != 0.0f || entry.targetWeight != 0.0f ? PlayingAnimation::kStopFadeMs : 0;
        }
        const float faded = entry.CurrentWeight();
        if (entry.state == PlayingAnimation::kFadingOut && faded <= 0.0f) {
            if (cursor == it) cursor = entries_.end();
            it = entries_.erase(it);
            continue;
        }
        if (entry.state == PlayingAnimation::kFadingIn && faded >= entry.weight) entry.state = PlayingAnimation::kPlaying;
        ++it;
    }
}

void AnimationPlayList::FadeOutAll(std::uint32_t fadeMs, bool keepFirst) {
    if (keepFirst && entries_.size() < 2) return;
    const std::uint32_t now = Now();
    Position it = entries_.begin();
    if (keepFirst) ++it;
    for (; it != entries_.end(); ++it) {
        if (it->state == PlayingAnimation::kFadingOut) continue;
        it->state = PlayingAnimation::kFadingOut;
        it->fadeStart = now;
        it->fadeMs = it->weight == 0.0f && it->targetWeight == 0.0f ? 0 : fadeMs;
    }
}

bool AnimationPlayList::Play(const AnimationClip& clip, std::uint32_t fadeMs) {
    if (clip.animation == nullptr) return false;
    // Entries that have finished fading go first, so that the front compared below is one still in
    // play.
    Update();
    if (!entries_.empty() && SameAnimation(entries_.front(), clip)) {
        if (!entries_.front().clip->loop) entries_.front().startTime = Now();
        return false;
    }
    Position playing;
    // An older entry of this animation is removed rather than left to fade, so Play does not list
    // the animation twice.
    if (Find(clip, &playing)) {
        if (cursor == playing) cursor = entries_.end();
        entries_.erase(playing);
    }
    FadeOutAll(fadeMs, false);
    entries_.push_front(NewEntry(clip, 1.0f, fadeMs, PlayingAnimation::kPlaying));
    return true;
}

void AnimationPlayList::Blend(const AnimationClip& clip, float targetWeight, std::uint32_t fadeMs) {
    if (clip.animation == nullptr) return;
    if (entries_.empty()) {
        Play(clip, 0);
        return;
    }
    Position playing;
    if (Find(clip, &playing)) {
        if (playing->state != PlayingAnimation::kFadingOut) {
            // Brings weight up to now under the old target; otherwise the new ramp would start
            // from a stale value.
            if (playing->weight != playing->targetWeight) playing->AdvanceRamp();
            playing->targetWeight = targetWeight;
            playing->rampMs = fadeMs;
            playing->rampStart = Now();
            return;
        }
        if (cursor == playing) cursor = entries_.end();
        entries_.erase(playing);
        // The erased entry may have been the only one, and front() below needs a list that is not
        // empty.
        if (entries_.empty()) {
            Play(clip, 0);
            return;
        }
    }
    // Started in the same frame as the first entry: no fade-in.
    const std::int32_t state =
        entries_.front().startTime == Now() ? PlayingAnimation::kPlaying : PlayingAnimation::kFadingIn;
    // The new entry goes directly behind the first, ahead of earlier blends: A playing, then B and
    // C blended in, gives A, C, B.
    entries_.insert(std::next(entries_.begin()), NewEntry(clip, targetWeight, fadeMs, state));
}

void AnimationPlayList::UpdateWeights() {
    const std::uint32_t now = Now();
    for (PlayingAnimation& entry : entries_) {
        entry.currentWeight = entry.CurrentWeight();
        std::uint32_t d = now - entry.startTime;
        if (entry.clip->loop) {
            // 2350 ms into a 1000 ms loop gives local time 350. A length of 0 divides by 1 instead
            // and gives 0. Without looping, the time runs on past the length.
            const std::uint32_t length = entry.clip->animation->LengthMs();
            d %= length != 0 ? length : 1;
        }
        entry.localTime = d;
    }
}
