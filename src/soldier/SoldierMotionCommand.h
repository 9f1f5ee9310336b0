#pragma once
// The motion command a soldier carries out on his figure: a type 0 to 8
// (0 move to a point, 1 turn, 2 a crew clip in place, 3 a transition to a
// point, 4 the fire pose, 5 a crew clip, 6 an upper-body turn, 7 an action
// clip, 8 a heavy clip), a point (types 0, 3 and 4) and parameters whose
// meaning depends on the type. A 4-byte parameter holds an f32 or an i32 as
// the command's setter fills it and is kept bit for bit.
//
// Record (little-endian), after the type byte:
//   0: a bit group (flag A, flag B, most significant first), the first
//      parameter (4 bytes), the second (1 byte), the third (1 byte, only
//      with flag B), then the point;
//   1, 6, 7, 8: first parameter (1 byte), posture (1 byte), second (4 bytes);
//   2, 5: first parameter (1 byte);
//   3: first parameter (1 byte), second and third (4 bytes each), the point;
//   4: a bit group (flag 1 bit, posture 7 bits), the value (4 bytes), then
//      the second alternative (1 byte) with the flag, else the first, then
//      the point;
//   other types: nothing more.
// The point is three f32. Bytes read back are sign-extended.
//
// The record comes in saved battles, turn files and the peer's motion
// events: Read refuses it cut short or with a point that is not a number,
// and changes nothing then. The clip indices it carries are checked by
// whoever plays them.
#include <cstdint>

#include "platform/Vector3.h"

class Stream;

struct SoldierMotionCommand {
    static constexpr std::int32_t kMostType = 8;
    static constexpr std::uint32_t kMostRecordBytes = 1 + 1 + 4 + 1 + 1 + 12;

    std::int32_t type = 5;
    Vector3 point{0.0f, 0.0f, 0.0f};
    // The first parameter (type 0: the corner turn angle, f32 bits; else a
    // clip index), or the fire pose's first alternative.
    std::int32_t first = 0;
    std::int32_t posture = 0;
    // The second and third parameters (f32 or i32 bits, or a sign-extended
    // byte), and the fire pose's second alternative in third.
    std::int32_t second = 0;
    std::int32_t third = 0;
    bool flagA = false;  // type 0: a move inside a building; type 4: the heavy fire pose
    bool flagB = false;  // type 0: an arrival transition follows
    std::int32_t value = 0;  // type 4

    // The bits of a 4-byte parameter as the f32 its setter stored.
    static float AsFloat(std::int32_t bits);
    static std::int32_t FloatBits(float value);

    void Write(Stream& stream) const;
    bool Read(Stream& stream);

    bool operator==(const SoldierMotionCommand& other) const = default;
};
