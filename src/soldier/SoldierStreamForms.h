#pragma once
// The stream forms of a soldier's lists inside his saved record: lists of
// 4-byte values with a u16 or u32 count, lists of bytes, his path points and
// his memory of recent shots.
//
// The records come from other players' files: every reader checks its count
// against the bytes left before it allocates, and leaves the list unchanged
// unless the whole list was read.
#include <cstdint>
#include <deque>
#include <vector>

#include "battle/MapPoint.h"
#include "platform/Vector3.h"

class Stream;

// One remembered shot: where it was fired from, where it was aimed and the
// spread factor it had. Stored as seven 4-byte values.
struct ShotMemory {
    static constexpr std::uint32_t kStoredBytes = 28;
    Vector3 origin{0.0f, 0.0f, 0.0f};
    Vector3 aim{0.0f, 0.0f, 0.0f};
    float factor = 0.0f;

    bool operator==(const ShotMemory&) const = default;
};
// A soldier remembers at most this many shots.
constexpr std::uint32_t kMostShotMemories = 25;

// The count (u32 when wide, else u16), then each value as 4 bytes.
void WriteIntVector(Stream& stream, bool wideCount, const std::vector<std::int32_t>& values);
bool ReadIntVector(Stream& stream, bool wideCount, std::vector<std::int32_t>& values);
// The same with one byte per value (0 to 255).
void WriteByteVector(Stream& stream, bool wideCount, const std::vector<std::int32_t>& values);
bool ReadByteVector(Stream& stream, bool wideCount, std::vector<std::int32_t>& values);
// u32 count, then each point's record (14 bytes).
constexpr std::uint32_t kMapPointBytes = 14;
void WriteMapPointVector(Stream& stream, const std::vector<MapPoint>& points);
bool ReadMapPointVector(Stream& stream, std::vector<MapPoint>& points);
// u32 count, then the seven values of each record; more records than a
// soldier keeps, or a value that is not a number, refuse the list.
void WriteAimMemory(Stream& stream, const std::deque<ShotMemory>& memory);
bool ReadAimMemory(Stream& stream, std::deque<ShotMemory>& memory);
