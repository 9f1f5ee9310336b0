/*
 * Turns vectors and quaternions into runs of consecutive floats and back, every read passing
 * through ReadFiniteFloats, which stops at the first value that fails.
 */
#include "model/FiniteFloatRecords.h"

#include <cmath>

#include "platform/Stream.h"

void WriteRecordVector(Stream& stream, const Vector3& v) {
    stream.WriteFloat(v.x);
    stream.WriteFloat(v.y);
    stream.WriteFloat(v.z);
}

void WriteRecordQuaternion(Stream& stream, const Quaternion& q) {
    stream.WriteFloat(q.w);
    stream.WriteFloat(q.x);
    stream.WriteFloat(q.y);
    stream.WriteFloat(q.z);
}

bool ReadFiniteFloats(Stream& stream, float* out, int n) {
    for (int i = 0; i < n; ++i) {
        if (!stream.ReadFloat(out[i]) || !std::isfinite(out[i])) return false;
    }
    return true;
}

bool ReadFiniteFloat(Stream& stream, float& value) { return ReadFiniteFloats(stream, &value, 1); }

bool ReadFiniteVector(Stream& stream, Vector3& v) {
    // The local array keeps v unchanged when a later float is refused; ReadFiniteFloats by itself
    // may already have overwritten the earlier elements of out.
    float f[3];
    if (!ReadFiniteFloats(stream, f, 3)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

bool ReadFiniteQuaternion(Stream& stream, Quaternion& q) {
    float f[4];
    if (!ReadFiniteFloats(stream, f, 4)) return false;
    q = {f[0], f[1], f[2], f[3]};
    return true;
}
