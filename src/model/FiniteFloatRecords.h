// Float fields of the model layer's saved records (world object state, figure
// motion): written as plain little-endian floats, read back only when every
// value is finite. These records come from saved battles and network state, so
// a NaN or infinity refuses the record instead of reaching the simulation.
#pragma once

#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

class Stream;

void WriteRecordVector(Stream& stream, const Vector3& v);
// w, x, y, z.
void WriteRecordQuaternion(Stream& stream, const Quaternion& q);

// Reads n floats; false when the stream ends first or one is not finite.
bool ReadFiniteFloats(Stream& stream, float* out, int n);
bool ReadFiniteFloat(Stream& stream, float& value);
bool ReadFiniteVector(Stream& stream, Vector3& v);
bool ReadFiniteQuaternion(Stream& stream, Quaternion& q);
