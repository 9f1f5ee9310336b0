// The stream forms of the vector, matrix, quaternion and box types, kept
// apart from the maths so that code using only the maths does not pull in
// the stream layer.
#include "gfx/AffineMatrix.h"
#include "gfx/AxisBox.h"
#include "gfx/BoundingVolumeSet.h"
#include "gfx/OrientedBox.h"
#include "gfx/Quaternion.h"
#include "gfx/Vector3.h"
#include "platform/Stream.h"

namespace {

constexpr int kQuantizedBits = 10;
constexpr std::uint32_t kQuantizedBytes = 5;

}  // namespace

void Vector3::Write(Stream& stream) const {
    stream.WriteFloat(x);
    stream.WriteFloat(y);
    stream.WriteFloat(z);
}

void Vector3::Read(Stream& stream) {
    x = stream.ReadFloat();
    y = stream.ReadFloat();
    z = stream.ReadFloat();
}

void AffineMatrix::Write(Stream& stream) const {
    for (float v : m) stream.WriteFloat(v);
}

void AffineMatrix::Read(Stream& stream) {
    for (float& v : m) v = stream.ReadFloat();
}

void AxisBox::Write(Stream& stream) const {
    stream.WriteFloat(xmin);
    stream.WriteFloat(xmax);
    stream.WriteFloat(ymin);
    stream.WriteFloat(ymax);
    stream.WriteFloat(zmin);
    stream.WriteFloat(zmax);
}

void AxisBox::Read(Stream& stream) {
    xmin = stream.ReadFloat();
    xmax = stream.ReadFloat();
    ymin = stream.ReadFloat();
    ymax = stream.ReadFloat();
    zmin = stream.ReadFloat();
    zmax = stream.ReadFloat();
}

void OrientedBox::WritePlanes(Stream& stream) const {
    for (const Plane& face : faces) {
        stream.WriteFloat(face.d);
        face.normal.Write(stream);
    }
}

void OrientedBox::ReadPlanes(Stream& stream) {
    for (Plane& face : faces) {
        face.d = stream.ReadFloat();
        face.normal.Read(stream);
    }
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

void Quaternion::ReadQuantized(Stream& stream) {
    stream.LoadBits(kQuantizedBytes);
    Vector3 axis;
    axis.x = stream.ReadQuantized(-1.0f, 1.0f, kQuantizedBits);
    axis.y = stream.ReadQuantized(-1.0f, 1.0f, kQuantizedBits);
    axis.z = stream.ReadQuantized(-1.0f, 1.0f, kQuantizedBits);
    const float angle = stream.ReadQuantized(0.0f, kTwoPi, kQuantizedBits);
    axis.Normalize();
    FromAxisAngle(axis, angle);
}

bool BoundingVolumeSet::Read(Stream& stream) {
    const bool whole = stream.Remaining() >= kRecordBytes;
    kind = stream.ReadI8();
    sphere.radius = stream.ReadFloat();
    sphere.centre.Read(stream);
    capsule.radius = stream.ReadFloat();
    capsule.axis.start.Read(stream);
    capsule.axis.delta.Read(stream);
    orientedBox.ReadPlanes(stream);
    for (float& side : orientedBox.sides) side = stream.ReadFloat();
    axisBox.Read(stream);
    return whole;
}
