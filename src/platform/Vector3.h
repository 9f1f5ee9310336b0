#pragma once
// A 3D vector of three single-precision floats: positions, directions and
// velocities everywhere in the program. It is stored in mesh arrays, handed
// to GL and written to streams as its three floats, so it stays a plain
// 12-byte value without a vtable.
//
// It is also the point kind (kind 1) of the bounding shapes. Its shape tests
// are ordinary members: the test against a higher kind asks that shape's own
// point test. Code that must hold a point as a BoundingShape wraps it in a
// PointShape (gfx/BoundingShape.h).
//
// It lives with the platform, its lowest user (the sound places voices with
// it); the members that need nothing else are defined in
// platform/Vector3.cpp, the quaternion turns and the shape tests in
// gfx/Vector3.cpp, Write and Read in gfx/MathStreamForms.cpp.
#include <type_traits>

#include "platform/NumericHelpers.h"  // kPi, kTwoPi

class Stream;
struct Quaternion;
class Segment;
class Plane;
class Sphere;
class Capsule;
class AxisBox;
class OrientedBox;

// The zero tolerance of the geometric tests and solvers: a value strictly
// between -kGeometryEpsilon and kGeometryEpsilon counts as zero.
inline constexpr float kGeometryEpsilon = 5e-7f;

struct Vector3 {
    float x, y, z;

    // Leaves the coordinates unset (arrays are built with it and then filled).
    Vector3() = default;
    constexpr Vector3(float px, float py, float pz) : x(px), y(py), z(pz) {}

    // ---- value arithmetic ----
    constexpr Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    constexpr Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& b) { x += b.x; y += b.y; z += b.z; return *this; }
    Vector3& operator-=(const Vector3& b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vector3& b) const { return x == b.x && y == b.y && z == b.z; }
    constexpr bool operator!=(const Vector3& b) const { return !(*this == b); }

    constexpr float Dot(const Vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    // a x b = (ay bz - az by, az bx - ax bz, ax by - ay bx)
    constexpr Vector3 Cross(const Vector3& b) const {
        return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
    }
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    float Length() const;
    // Divides by the length (no check for a zero vector).
    void Normalize();
    Vector3 Normalized() const;

    // ---- operations ----

    // this = conj(q) (0, this) q.
    void Rotate(const Quaternion& q);
    // Angle between this and b, 0..pi; 0 when either is the zero vector.
    float AngleTo(const Vector3& b) const;
    // Moves toward the target by the step length (away for a negative step);
    // with snap, lands on the target when the step would reach it.
    void MoveToward(const Vector3& target, float step, bool snap);
    // Normalises this; side = normalise(this x up); up = side x this.
    void BuildFrame(Vector3& up, Vector3& side);
    // As BuildFrame; the side is written only when side is not null.
    void OrthogonalizeUp(Vector3& up, Vector3* side = nullptr);
    // Angle above the x-y plane, -pi/2..pi/2 (0 for the zero vector).
    float Elevation() const;
    // Elevation(b) - Elevation(this), wrapped into -pi..pi.
    float ElevationDifference(const Vector3& b) const;
    // Turns this up (toward +z) by the angle, keeping its length.
    void Pitch(float angle);
    // The rotation Pitch would apply; this is unchanged.
    void PitchRotation(float angle, Quaternion& out) const;
    // Turns this by the angle about a random perpendicular axis (one draw).
    void Deviate(float angle, Quaternion* out = nullptr);
    // Sets this to a unit vector perpendicular to n.
    void AnyPerpendicular(const Vector3& n);
    // Sets this to a random unit vector perpendicular to the unit vector n
    // (one draw).
    void RandomPerpendicular(const Vector3& n);
    // True when this point lies within the infinite prism over triangle abc.
    bool InsideTriangle(const Vector3& a, const Vector3& b, const Vector3& c) const;
    // True when this, b and c lie on one line.
    bool IsCollinear(const Vector3& b, const Vector3& c) const;

    // 12 bytes: x, y, z. Read answers whether all 12 bytes were there (the
    // missing coordinates read as 0).
    void Write(Stream& stream) const;
    bool Read(Stream& stream);

    // ---- point kind of the bounding shapes ----
    // Each coordinate within kGeometryEpsilon (per axis, not a distance).
    bool IntersectsPoint(const Vector3& q) const;
    bool IntersectsSegment(const Segment& s) const;
    bool IntersectsPlane(const Plane& p) const;
    bool IntersectsSphere(const Sphere& s) const;
    bool IntersectsCapsule(const Capsule& c) const;
    bool IntersectsAxisBox(const AxisBox& b) const;
    bool IntersectsOrientedBox(const OrientedBox& b) const;
    // The point itself; takes no random draw.
    void RandomInteriorPoint(Vector3& out) const { out = *this; }
};

static_assert(sizeof(Vector3) == 12, "Vector3 must stay three floats");
static_assert(std::is_standard_layout_v<Vector3>, "Vector3 must stay a plain record");
static_assert(std::is_trivially_copyable_v<Vector3>, "Vector3 must copy as bytes");
static_assert(!std::is_polymorphic_v<Vector3>, "Vector3 must not gain a vtable");

inline constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

// Angle between the plane vectors (ax, ay) and (bx, by), 0..pi.
float Vector2AngleBetween(float ax, float ay, float bx, float by);

// The squared distance between a and b in the horizontal plane (x, y).
inline constexpr float HorizontalDistanceSquared(const Vector3& a, const Vector3& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}
