#pragma once
// The compact encodings that the soldiers' and the vehicles' motion events
// share: a heading as one angle byte, and a map position as a 6-byte bit
// group of x and y over the map and the height above the ground.
//
//   angle byte: the heading brought into 0 .. 2 pi, times 255.5 / 2 pi,
//   truncated to a u8 (so a heading just below 2 pi writes 255); read as
//   b / 255 x 2 pi (255 as the float just below 2 pi, so that it writes 255
//   again rather than wrapping to 0). Streams of format version 8 and older
//   hold an f32.
//   position group (most significant bit first, 48 bits): x and y in 18
//   bits each over -1 .. 4000, the height above the ground in 12 bits over
//   -1 .. 30. The ground is the battle map's surface at the decoded x and y
//   (0 without a map). Streams of format version 8 and older hold three f32.
//
// Records come from saved battles, turn files and the network peer: every
// value the readers give back lies in the ranges above (an old stream's
// f32 that is not finite is refused), and a record cut short clears the
// source's ok flag.
// The writers put no NaN on the wire: a NaN angle, x, y or height writes 0.
//
//   object id of 24 bits: a u8 of bits 16 to 23, then a u16 of bits 0 to
//   15 (-1 writes 0); streams of format version 8 and older hold an i32.
//   height above the ground: the packed kinds write z less the battle map's
//   surface at the written x and y (as an object standing there is placed)
//   and add the surface at the decoded x and y back when reading.
//
//   power-companded float (n bits, exponent p, bound M): the sign of v times
//   |v|^p, quantised in -(M^p) .. M^p inside the caller's bit group; read as
//   the sign of the code's value times its magnitude^(1/p). With p below 1
//   small values keep fine steps and large ones coarse ones. A value beyond
//   M reads back as M; a NaN writes the code nearest 0.
#include <cstdint>

#include "platform/Vector3.h"
#include "turns/GameEvent.h"

class Stream;

// The first format version with the angle byte and the position group.
constexpr std::int32_t kFirstPackedMotionVersion = 9;

void WriteAngleByte(Stream& stream, float angle);
float ReadAngleByte(EventSource& source);

void WriteMapPositionGroup(Stream& stream, const Vector3& position);
Vector3 ReadMapPositionGroup(EventSource& source);
// The group's three fields alone, inside a larger bit group the caller opens
// or closes (the vehicle's move event).
void WriteMapPositionFields(Stream& stream, const Vector3& position);
Vector3 ReadMapPositionFields(Stream& stream);

void WriteObjectId24(Stream& stream, std::int32_t id);
std::int32_t ReadObjectId24(EventSource& source);

// Both work inside a bit group the caller opens (Stream::LoadBits) or closes
// (Stream::FlushBits). p and M are positive.
void WritePowerQuantized(Stream& stream, float value, float exponent, float bound, int bits);
float ReadPowerQuantized(Stream& stream, float exponent, float bound, int bits);
// The ground under a packed event height: the battle map's surface at x, y
// (0 without a map).
float EventGroundHeight(float x, float y);
// What writers put on the wire for a value that is no number: 0.
float NotNan(float v);

// Plain f32 fields of a record being read that must be finite numbers: one
// that is not refuses the record (source.ok cleared) and reads as 0. And
// the x, y, z of a vector as three f32.
void ReadFiniteField(EventSource& source, float& value);
void ReadFiniteVector(EventSource& source, Vector3& v);
void WriteVectorField(Stream& stream, const Vector3& v);
