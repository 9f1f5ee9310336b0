// The stream forms of the vector, matrix, quaternion and box types, kept
// apart from the maths so that code using only the maths does not pull in
// the stream layer.
#include "gfx/AffineMatrix.h"
#include "gfx/AxisBox.h"
#include "gfx/BoundingVolumeSet.h"
#include "gfx/OrientedBox.h"
#include "gfx/Quaternion.h"
#include "platform/Vector3.h"
#include "platform/Stream.h"

namespace {

constexpr int kQuantizedBits = 10;
constexpr std::uint32_t kQuantizedBytes = 5;

// One float; a missing value reads as 0.
bool ReadField(Stream& stream, float& value) {
    if (stream.ReadFloat(value)) return true;
    value = 0.0f;
    return false;
}

}  // namespace

void Vector3::Write(Stream& stream) const {
    stream.WriteFloat(x);
    stream.WriteFloat(y);
    stream.WriteFloat(z);
}

bool Vector3::Read(Stream& stream) {
    bool whole = ReadField(stream, x);
    whole = ReadField(stream, y) && whole;
    whole = ReadField(stream, z) && whole;
    return whole;
}

void AffineMatrix::Write(Stream& stream) const {
    for (float v : m) stream.WriteFloat(v);
}

bool AffineMatrix::Read(Stream& stream) {
    bool whole = true;
    for (float& v : m) whole = ReadField(stream, v) && whole;
    return whole;
}

void AxisBox::Write(Stream& stream) const {
    stream.WriteFloat(xmin);
    stream.WriteFloat(xmax);
    stream.WriteFloat(ymin);
    stream.WriteFloat(ymax);
    stream.WriteFloat(zmin);
    stream.WriteFloat(zmax);
}

bool AxisBox::Read(Stream& stream) {
    bool whole = ReadField(stream, xmin);
    whole = ReadField(stream, xmax) && whole;
    whole = ReadField(stream, ymin) && whole;
    whole = ReadField(stream, ymax) && whole;
    whole = ReadField(stream, zmin) && whole;
    whole = ReadField(stream, zmax) && whole;
    return whole;
}

void OrientedBox::WritePlanes(Stream& stream) const {
    for (const Plane& face : faces) {
        stream.WriteFloat(face.d);
        face.normal.Write(stream);
    }
}

bool OrientedBox::ReadPlanes(Stream& stream) {
    bool whole = true;
    for (Plane& face : faces) {
        whole = ReadField(stream, face.d) && whole;
        whole = face.normal.Read(stream) && whole;
    }
    return whole;
}

void Quaternion::WriteQuantized(Stream& stream) const {
    Vector3 axis;
    float angle;
    ToAxisAngle(axis, angle);
    stream.WriteQuantized(axis.x, -1.0f, 1.0f, kQuantizedBits);
    stream.WriteQuantized(axis.y, -1.0f, 1.0f, kQuantizedBits);
    stream.WriteQuantized(axis.z, -1.0f, 1.0f, kQuantizedBits);
    stream.WriteQuantized(angle, 0.0f, kTwoPi, kQuantizedBits);
    stream.FlushBits();
}

bool Quaternion::ReadQuantized(Stream& stream) {
    const bool whole = stream.LoadBits(kQuantizedBytes);
    Vector3 axis;
    axis.x = stream.ReadQuantized(-1.0f, 1.0f, kQuantizedBits);
    axis.y = stream.ReadQuantized(-1.0f, 1.0f, kQuantizedBits);
    axis.z = stream.ReadQuantized(-1.0f, 1.0f, kQuantizedBits);
    const float angle = stream.ReadQuantized(0.0f, kTwoPi, kQuantizedBits);
    axis.Normalize();
    FromAxisAngle(axis, angle);
    return whole;
}

bool BoundingVolumeSet::Read(Stream& stream) {
    std::int8_t kindByte = 0;
    bool whole = stream.ReadI8(kindByte);
    kind = whole ? kindByte : 0;
    whole = ReadField(stream, sphere.radius) && whole;
    whole = sphere.centre.Read(stream) && whole;
    whole = ReadField(stream, capsule.radius) && whole;
    whole = capsule.axis.start.Read(stream) && whole;
    whole = capsule.axis.delta.Read(stream) && whole;
    whole = orientedBox.ReadPlanes(stream) && whole;
    for (float& side : orientedBox.sides) whole = ReadField(stream, side) && whole;
    whole = axisBox.Read(stream) && whole;
    return whole;
}

void BoundingVolumeSet::Write(Stream& stream) const {
    stream.WriteI8(static_cast<std::int8_t>(kind));
    stream.WriteFloat(sphere.radius);
    sphere.centre.Write(stream);
    stream.WriteFloat(capsule.radius);
    capsule.axis.start.Write(stream);
    capsule.axis.delta.Write(stream);
    orientedBox.WritePlanes(stream);
    for (float side : orientedBox.sides) stream.WriteFloat(side);
    axisBox.Write(stream);
}
