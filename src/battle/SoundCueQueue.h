#pragma once
// The battle's queue of sound cues waiting for their sound to reach the
// camera: the earliest due first, cues due together in the order queued.
#include <cstdint>
#include <queue>
#include <vector>

#include "platform/Vector3.h"
#include "platform/TimeCompare.h"

struct QueuedSoundCue {
    std::int32_t cue = 0;
    Vector3 position{0.0f, 0.0f, 0.0f};
    std::uint32_t due = 0;       // game ms
    std::uint32_t sequence = 0;  // order of queueing
};

struct SoundCuePlaysLater {
    bool operator()(const QueuedSoundCue& a, const QueuedSoundCue& b) const {
        if (a.due != b.due) return TimeIsAfter(a.due, b.due);
        return a.sequence > b.sequence;
    }
};

class SoundCueQueue {
public:
    void Push(std::int32_t cue, const Vector3& position, std::uint32_t due) {
        queue_.push(QueuedSoundCue{cue, position, due, next_++});
    }
    bool Empty() const { return queue_.empty(); }
    std::size_t Size() const { return queue_.size(); }
    const QueuedSoundCue& First() const { return queue_.top(); }
    void Pop() { queue_.pop(); }
    // Drops every waiting cue (a seek must not sound what it skipped).
    void Clear() { queue_ = {}; }

private:
    std::priority_queue<QueuedSoundCue, std::vector<QueuedSoundCue>, SoundCuePlaysLater> queue_;
    std::uint32_t next_ = 0;
};
