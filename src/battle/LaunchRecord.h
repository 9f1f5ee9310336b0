#pragma once
// One timed artillery launch of the battle's launch queue: which round, when
// it fires, from where and how fast, and who hears the radio calls. A battery
// queues its salvo's rounds; the simulation step fires each once it is due.
//
// Saved form (little-endian, 42 bytes; the queue is saved with the battle):
//   u16 stored ammunition id, i32 due time, f32 parameter, 3 x f32 origin,
//   3 x f32 velocity, i32 spotter unit id (0 none), i16 first cue,
//   i16 second cue.
// Files of version 23 end after the first cue (40 bytes), older ones after
// the velocity (34 bytes: no spotter, no cues).
//
// Saved battles and turn files come from other players: a record cut short
// is refused, and the record read into is left as it was. The ammunition is
// named by the ammunition table's stored id (an id no row carries reads as
// row 1).
#include <cstdint>

#include "platform/Vector3.h"

class Stream;
class Unit;

struct LaunchRecord {
    // Saved sizes by format version.
    static constexpr std::int32_t kSpotterVersion = 23;
    static constexpr std::int32_t kSecondCueVersion = 24;
    static constexpr std::uint32_t kBytes = 42;
    static constexpr std::uint32_t kBytesVersion23 = 40;
    static constexpr std::uint32_t kBytesBeforeVersion23 = 34;
    static std::uint32_t BytesInVersion(std::int32_t version);

    // Row of the ammunition table for the new projectile.
    std::int32_t kind = 0;
    // Game ms at or after which it fires.
    std::uint32_t dueTime = 0;
    Vector3 origin{0.0f, 0.0f, 0.0f};
    Vector3 velocity{0.0f, 0.0f, 0.0f};
    // The round's burst height (m above the ground, 0 for a ground burst),
    // handed to the projectile.
    float parameter = 0.0f;
    // The unit that hears the radio calls, or null, and its id, which is what
    // is saved: Battle::QueueLaunch takes it from the unit, and after reading
    // it waits there until ResolveIds.
    Unit* spotter = nullptr;
    std::int32_t spotterId = 0;
    // Voice cues played at the spotter shortly after the launch and about
    // 4.5 s after it; 0 for none.
    std::int32_t firstCue = 0;
    std::int32_t secondCue = 0;

    void Write(Stream& stream) const;
    // False, with the record unchanged, when the bytes end early.
    bool Read(Stream& stream, std::int32_t version);
    // The stored spotter id becomes the unit (none when it names no unit).
    void ResolveIds();
};

// The list reader's and writer's forms.
void WriteLaunchRecord(Stream& stream, const LaunchRecord& record);
bool ReadLaunchRecord(Stream& stream, LaunchRecord& record, std::int32_t version);
