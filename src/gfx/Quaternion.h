#pragma once
// A rotation as four floats w, x, y, z (scalar first). A vector v is turned
// as conj(q) (0, v) q, so FromAxisAngle(u, a) turns clockwise by a about u as
// seen from the tip of u, and the product a b turns by a first, then by b.
// Orientations are unit quaternions; operations that do not normalise say so.
#include "platform/Vector3.h"

class Stream;
struct AffineMatrix;

struct Quaternion {
    float w, x, y, z;

    Quaternion() = default;
    constexpr Quaternion(float pw, float px, float py, float pz) : w(pw), x(px), y(py), z(pz) {}
    static constexpr Quaternion Identity() { return {1.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr bool operator==(const Quaternion& b) const {
        return w == b.w && x == b.x && y == b.y && z == b.z;
    }
    constexpr bool operator!=(const Quaternion& b) const { return !(*this == b); }

    // Sum of the four squares.
    constexpr float NormSquared() const { return w * w + x * x + y * y + z * z; }
    // Divides all four components by the length.
    void Normalize();

    // (cos a/2, axis sin a/2); the axis is not normalised here.
    void FromAxisAngle(const Vector3& axis, float angle);
    // Axis and angle 0..2 pi of this; the identity gives (1, 0, 0) and 0.
    void ToAxisAngle(Vector3& axis, float& angle) const;
    // Turns about world x by a, then world y by b, then world z by c, each
    // counter-clockwise.
    void FromEulerAngles(float a, float b, float c);
    // The rotation of the matrix's 3 x 3 part.
    void FromMatrix(const AffineMatrix& m);
    // The shortest turn taking the direction of from onto that of to.
    void FromArc(const Vector3& from, const Vector3& to);
    // The turn carrying forward f0 onto f1 and up u0 as near to u1 as the
    // forward allows.
    void FromFrames(const Vector3& f0, const Vector3& u0, const Vector3& f1, const Vector3& u1);
    // this = a b (turn by a, then by b). this may be a or b.
    void SetProduct(const Quaternion& a, const Quaternion& b);
    // From a (t = 0) to b (t = 1) on the shorter arc. this may be a or b.
    void Slerp(const Quaternion& a, const Quaternion& b, float t);
    // Scales the turn's angle by t. When the turn is negligible: with
    // identityFlag this becomes exactly the identity, otherwise it stays.
    // Clamps w to -1..1 in place.
    void Power(float t, bool identityFlag);
    // A random rotation (four draws).
    void Random();

    // Five bytes: one bit group of the axis x, y, z over -1..1 and the angle
    // over 0..2 pi, 10 bits each. ReadQuantized answers whether all 5 bytes
    // were there.
    void WriteQuantized(Stream& stream) const;
    bool ReadQuantized(Stream& stream);
};

static_assert(sizeof(Quaternion) == 16, "Quaternion must stay four floats");
static_assert(std::is_trivially_copyable_v<Quaternion>);

// a b, turning by a first and then by b.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
// Convenience constructors returning the value.
Quaternion AxisAngleQuaternion(const Vector3& axis, float angle);
