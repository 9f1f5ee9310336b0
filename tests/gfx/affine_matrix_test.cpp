#include "gfx/AffineMatrix.h"

#include <gtest/gtest.h>

#include "support/VectorExpect.h"

namespace {

constexpr float kTol = 1e-4f;

TEST(AffineMatrix, AxisRotationsTurnCounterClockwise) {
    struct Case {
        int axis;
        Vector3 v, expected;
    } cases[] = {
        {2, {1, 0, 0}, {0, 1, 0}},
        {1, {1, 0, 0}, {0, 0, -1}},
        {0, {0, 1, 0}, {0, 0, 1}},
        {2, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        AffineMatrix m;
        if (c.axis == 0) m.SetRotationX(kPi / 2);
        if (c.axis == 1) m.SetRotationY(kPi / 2);
        if (c.axis == 2) m.SetRotationZ(kPi / 2);
        ExpectNear(m.TransformPoint(c.v), c.expected);
    }
}

TEST(AffineMatrix, RotationFromQuaternionMatchesRotate) {
    const Quaternion q = AxisAngleQuaternion(Vector3(1, -2, 0.5f).Normalized(), 1.7f);
    AffineMatrix m;
    m.SetRotationTranslation(q, Vector3(5, 6, 7));
    const Vector3 vectors[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -4, 2}};
    for (const Vector3& v : vectors) {
        Vector3 turned = v;
        turned.Rotate(q);
        ExpectNear(m.TransformDirection(v), turned);
        ExpectNear(m.TransformPoint(v), turned + Vector3(5, 6, 7));
    }
    // FromAxisAngle about z by pi/2 is clockwise, SetRotationZ counter-clockwise.
    m.SetRotation(AxisAngleQuaternion(Vector3(0, 0, 1), kPi / 2));
    ExpectNear(m.TransformPoint(Vector3(1, 0, 0)), Vector3(0, -1, 0));
}

TEST(AffineMatrix, ProductAppliesFirstArgumentFirst) {
    AffineMatrix rotate, move, product;
    rotate.SetRotationZ(kPi / 2);
    move.SetTranslation(10, 0, 0);
    product.SetProduct(rotate, move);  // rotate, then move
    ExpectNear(product.TransformPoint(Vector3(1, 0, 0)), Vector3(10, 1, 0));
    product.SetProduct(move, rotate);  // move, then rotate
    ExpectNear(product.TransformPoint(Vector3(1, 0, 0)), Vector3(0, 11, 0));
    // In place, with the result aliasing an argument.
    AffineMatrix aliased = rotate;
    aliased.SetProduct(aliased, move);
    ExpectNear(aliased.TransformPoint(Vector3(1, 0, 0)), Vector3(10, 1, 0));
}

TEST(AffineMatrix, RigidInverseUndoesTheTransform) {
    AffineMatrix m, inverse, both;
    m.SetRotationTranslation(AxisAngleQuaternion(Vector3(0.6f, 0.8f, 0), 0.9f), Vector3(1, -2, 3));
    inverse.SetRigidInverse(m);
    both.SetProduct(m, inverse);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(both.m[i], (i == 0 || i == 4 || i == 8) ? 1.0f : 0.0f, kTol);
    const Vector3 p(7, 8, -9);
    ExpectNear(inverse.TransformPoint(m.TransformPoint(p)), p);
    AffineMatrix self = m;
    self.SetRigidInverse(self);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(self.m[i], inverse.m[i], kTol);
}

TEST(AffineMatrix, SimpleBuilders) {
    AffineMatrix m;
    m.SetScale(2, 3, 4);
    ExpectNear(m.TransformPoint(Vector3(1, 1, 1)), Vector3(2, 3, 4));
    m.SetTranslationVector(Vector3(1, 2, 3));
    ExpectNear(m.TransformPoint(Vector3(1, 1, 1)), Vector3(2, 3, 4));
    m.SetIdentity();
    ExpectNear(m.TransformPoint(Vector3(1, 2, 3)), Vector3(1, 2, 3));
}

TEST(AffineMatrix, NormalizeRowsThenColumns) {
    AffineMatrix m;
    m.SetScale(2, 3, 0);
    m.m[9] = 5;
    m.NormalizeRowsAndColumns();
    // Rows first: the zero third row becomes (1, 0, 0), so the first column is
    // (1, 0, 1) before the columns are normalised; the third column is still
    // zero then and becomes (1, 0, 0) too.
    const float expected[12] = {0.7071f, 0, 0.7071f, 0, 1, 0, 1, 0, 0, 5, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(m.m[i], expected[i], kTol) << i;
    AffineMatrix alias;
    alias.SetScale(2, 3, 0);
    alias.m[9] = 5;
    alias.Orthonormalize();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(alias.m[i], m.m[i]);
}

TEST(AffineMatrix, GlFormIsColumnMajorWithTranslationLast) {
    AffineMatrix m;
    for (int i = 0; i < 12; ++i) m.m[i] = float(i + 1);
    float gl[16];
    m.ToGl(gl);
    const float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(gl[i], expected[i]);
    AffineMatrix back;
    back.FromGl(gl);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back.m[i], m.m[i]);
}

}  // namespace
