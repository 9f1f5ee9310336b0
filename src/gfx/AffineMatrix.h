#pragma once
// A rotation-and-translation (or any affine) transform of twelve floats: the
// three basis columns of the 3 x 3 part (the images of the x, y and z axes)
// followed by the translation, in the column order of a GL matrix. A point p
// maps to (m0 px + m3 py + m6 pz + m9, m1 px + m4 py + m7 pz + m10,
// m2 px + m5 py + m8 pz + m11). The 16-float GL form is m0, m1, m2, 0, m3,
// m4, m5, 0, m6, m7, m8, 0, m9, m10, m11, 1.
#include "gfx/Quaternion.h"
#include "platform/Vector3.h"

class Stream;

struct AffineMatrix {
    float m[12];

    void SetIdentity();
    void SetScale(float sx, float sy, float sz);
    void SetTranslation(float tx, float ty, float tz);
    void SetTranslationVector(const Vector3& t);
    // Counter-clockwise about the axis (right-hand rule): SetRotationZ(pi/2)
    // maps x to y.
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);
    // M v = v turned by q; q is not normalised first.
    void SetRotation(const Quaternion& q);
    void SetRotationTranslation(const Quaternion& q, const Vector3& t);
    // this = b a: a applied first, then b. this may be a or b.
    void SetProduct(const AffineMatrix& a, const AffineMatrix& b);
    // Inverse of a rotation-plus-translation matrix. this may be mm.
    void SetRigidInverse(const AffineMatrix& mm);
    // Scales each row, then each column of the 3 x 3 part to unit length
    // (a zero row or column becomes (1, 0, 0)); axes are not made
    // perpendicular and the translation is kept.
    void NormalizeRowsAndColumns();
    // Another name under which callers ask for NormalizeRowsAndColumns.
    void Orthonormalize() { NormalizeRowsAndColumns(); }

    // The transform of a point (with the translation) and of a direction
    // (without it).
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& v) const;
    // Fills the 16-float GL form.
    void ToGl(float out[16]) const;
    // Takes elements 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14 of a GL matrix.
    void FromGl(const float gl[16]);

    // GL matrix stack.
    void MultiplyGl() const;
    void LoadGl() const;
    void FromGlModelview();
    void FromGlModelviewInto(float out[16]);

    // 48 bytes: m0 to m11. Read answers whether all 48 bytes were there.
    void Write(Stream& stream) const;
    bool Read(Stream& stream);
};

static_assert(sizeof(AffineMatrix) == 48, "AffineMatrix must stay twelve floats");
static_assert(std::is_trivially_copyable_v<AffineMatrix>);
