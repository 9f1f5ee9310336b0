#pragma once
// A call for off-map support and what it aims at. The support panel and the
// computer opponent fill a request and hand it to the asset
// (SupportAsset::SubmitRequest); a joining machine sends it to the host as
// order message 35 in its stored form.
//
// Stored forms (the asset's records, its state message and message 35):
// - SupportTarget: the target reference, a shape byte (0 line, 1 area, 2
//   point; any other byte reads as a point) and, for an area or a line, the
//   i32 extent. Files before version 40 hold an i16 shape code instead (one
//   lower in version 37 and older) and the extent only for an area or line.
// - SupportRequest: byte tubes firing, byte kind, the length (u16; a byte
//   before version 47), byte target class, byte delay minutes, i32 spotter
//   unit id (0 none), the target. Length class and flag are not stored.
//
// Declared here beside the assets the battle holds; read, written and fixed
// up by the support code (combat/SupportRequest.cpp), which reaches the
// units. A reader changes nothing when it answers false.
#include <cstdint>

#include "battle/TargetRef.h"

class Stream;
class SupportAsset;
class Team;
struct Vector3;

struct SupportTarget {
    enum Shape : std::int32_t { kPoint = 64, kArea = 65, kLine = 66 };

    TargetRef ref;  // kinds used: 0 unit, 2 vehicle, 3 map location, 9 none
    std::int32_t shape = kPoint;
    // An area's radius in metres, or the map tile index of a line's far end.
    std::int32_t extent = 0;

    void Write(Stream& stream) const;
    // False when cut short or the reference is refused.
    bool Read(Stream& stream, std::int32_t fileVersion);
    // A line's far end: the aim point, about a freshly drawn aim spot, of
    // the map location the extent names; false (out unchanged) when that
    // is no location of the map.
    bool LineEnd(Vector3& out) const;
};

struct SupportRequest {
    static constexpr std::int32_t kCancel = 6;

    Team* spotter = nullptr;
    SupportTarget target;
    std::int32_t tubesFiring = 0;
    std::int32_t kind = 0;  // mission kind 0 to 6; 6 cancels the running mission
    std::int32_t length = 0;  // rounds per firing tube
    std::int32_t targetClass = 0;  // 0 to 2
    std::int32_t delayMinutes = 0;
    std::uint8_t lengthClass = 0;  // 0 to 4, set with the length
    std::uint8_t flag = 0;  // carried along unchanged
    // The spotter's unit id as read, until ResolveIds.
    std::int32_t spotterId = 0;

    // The support panel's length commands: how many rounds each firing
    // tube fires.
    enum LengthCommand : std::int32_t {
        kLengthUntilCancelled = 79,  // class 0: 9999 rounds
        kLengthLong = 80,            // class 1: 22 to 31
        kLengthMedium = 81,          // class 2: 12 to 18; any other command too
        kLengthShort = 82,           // class 3: 6 to 11
        kLengthBrief = 83,           // class 4: 2 to 4
    };
    // Sets the length class and a length of the command's range; with an
    // asset the length follows the square root of its rate of fire.
    void SetDuration(std::int32_t command, const SupportAsset* asset);

    void Write(Stream& stream) const;
    bool Read(Stream& stream, std::int32_t fileVersion);
    // The spotter's id to its team (a squad or nobody gives none) and the
    // target's object.
    void ResolveIds();
};
