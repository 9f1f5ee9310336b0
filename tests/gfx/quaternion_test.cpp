#include "gfx/Quaternion.h"

#include <gtest/gtest.h>

#include "gfx/AffineMatrix.h"
#include "platform/Random.h"
#include "support/VectorExpect.h"

namespace {

constexpr float kTol = 1e-4f;
const Vector3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

void ExpectNear(const Quaternion& a, const Quaternion& e, float tol = kTol) {
    EXPECT_NEAR(a.w, e.w, tol);
    EXPECT_NEAR(a.x, e.x, tol);
    EXPECT_NEAR(a.y, e.y, tol);
    EXPECT_NEAR(a.z, e.z, tol);
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& e, float tol = kTol) {
    const float dot = a.w * e.w + a.x * e.x + a.y * e.y + a.z * e.z;
    const Quaternion s = dot < 0 ? Quaternion(-e.w, -e.x, -e.y, -e.z) : e;
    ExpectNear(a, s, tol);
}

Vector3 Turned(Vector3 v, const Quaternion& q) {
    v.Rotate(q);
    return v;
}

TEST(Quaternion, AxisAngleTurnsClockwise) {
    struct Case {
        Vector3 axis;
        float angle;
        Vector3 v, expected;
    } cases[] = {
        {kZ, kPi / 2, kX, {0, -1, 0}},
        {kZ, kPi / 2, kY, {1, 0, 0}},
        {kX, kPi / 2, kY, {0, 0, -1}},
        {kY, kPi / 2, kZ, {-1, 0, 0}},
        {kZ, -kPi / 2, kX, {0, 1, 0}},
        {kZ, kPi, kX, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        ExpectNear(Turned(c.v, AxisAngleQuaternion(c.axis, c.angle)), c.expected);
    }
}

TEST(Quaternion, EulerAnglesTurnCounterClockwiseAboutWorldAxes) {
    struct Case {
        float a, b, c;
        Vector3 v, expected;
    } cases[] = {
        {kPi / 2, 0, 0, {0, 1, 0}, {0, 0, 1}},
        {0, kPi / 2, 0, {1, 0, 0}, {0, 0, -1}},
        {0, 0, kPi / 2, {1, 0, 0}, {0, 1, 0}},
        {kPi / 2, kPi / 2, 0, {0, 1, 0}, {1, 0, 0}},
        {kPi / 2, kPi / 2, 0, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Quaternion q;
        q.FromEulerAngles(c.a, c.b, c.c);
        ExpectNear(Turned(c.v, q), c.expected);
    }
    Quaternion q;
    q.FromEulerAngles(kPi / 2, kPi / 2, 0);
    ExpectNear(q, Quaternion(0.5f, -0.5f, -0.5f, 0.5f));
    // It equals the product of the three clockwise turns by the negated angles.
    q.FromEulerAngles(0.3f, -0.7f, 1.1f);
    const Quaternion product = AxisAngleQuaternion(kX, -0.3f) * AxisAngleQuaternion(kY, 0.7f) *
                               AxisAngleQuaternion(kZ, -1.1f);
    ExpectNear(q, product);
}

TEST(Quaternion, ProductTurnsByFirstThenSecond) {
    const Quaternion a = AxisAngleQuaternion(kZ, kPi / 2);
    const Quaternion b = AxisAngleQuaternion(kX, kPi / 2);
    const Quaternion ab = a * b;
    ExpectNear(ab, Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    ExpectNear(Turned(kY, ab), kX);
    const Vector3 v(0.3f, -1.2f, 2.0f);
    ExpectNear(Turned(v, ab), Turned(Turned(v, a), b));
    // In-place products with aliased arguments.
    Quaternion c = a;
    c.SetProduct(c, b);
    ExpectNear(c, ab);
}

TEST(Quaternion, RotationAndInverseCancel) {
    const Quaternion q = AxisAngleQuaternion(Vector3(1, 2, 3).Normalized(), 1.3f);
    const Quaternion inverse(q.w, -q.x, -q.y, -q.z);
    const Vector3 v(4, -5, 6);
    ExpectNear(Turned(Turned(v, q), inverse), v);
    ExpectNear(q * inverse, Quaternion::Identity());
    EXPECT_NEAR(Turned(v, q).Length(), v.Length(), kTol);
}

TEST(Quaternion, FromArc) {
    Quaternion q;
    q.FromArc(kX, kY);
    ExpectNear(q, Quaternion(0.7071f, 0, 0, -0.7071f));
    q.FromArc(Vector3(2, 0, 0), Vector3(2, 0, 0));
    EXPECT_EQ(q, Quaternion::Identity());
    q.FromArc(kX, Vector3(-1, 0, 0));
    EXPECT_EQ(q.w, 0.0f);
    ExpectNear(q, Quaternion(0, 0, -0.7071f, -0.7071f));
    ExpectNear(Turned(kX, q), Vector3(-1, 0, 0));
    const Vector3 from(1, 2, -0.5f), to(-3, 0.2f, 1);
    q.FromArc(from, to);
    ExpectNear(Turned(from.Normalized(), q), to.Normalized());
}

TEST(Quaternion, FromFrames) {
    Quaternion q;
    q.FromFrames(kX, kZ, kX, Vector3(0, 0, -1));
    ExpectSameRotation(q, Quaternion(0, 1, 0, 0));
    const Vector3 f0(1, 0, 0), u0(0, 0, 1), f1 = Vector3(0, 1, 1).Normalized(),
                  u1 = Vector3(0, -1, 1).Normalized();
    q.FromFrames(f0, u0, f1, u1);
    ExpectNear(Turned(f0, q), f1);
    ExpectNear(Turned(u0, q), u1);
}

TEST(Quaternion, SlerpEndPointsAndCloseBranch) {
    const Quaternion a = AxisAngleQuaternion(Vector3(0, 1, 1).Normalized(), 0.4f);
    const Quaternion b = AxisAngleQuaternion(Vector3(1, 0, 0), 2.0f);
    Quaternion r;
    r.Slerp(a, b, 0.0f);
    ExpectNear(r, a);
    r.Slerp(a, b, 1.0f);
    ExpectNear(r, b);
    const Quaternion negB(-b.w, -b.x, -b.y, -b.z);
    ASSERT_LT(a.w * negB.w + a.x * negB.x + a.y * negB.y + a.z * negB.z, 0.0f);
    r.Slerp(a, negB, 1.0f);
    ExpectNear(r, b);  // the shorter arc ends at -(-b)
    r.Slerp(a, negB, 0.0f);
    ExpectNear(r, a);

    r.Slerp(Quaternion::Identity(), AxisAngleQuaternion(kZ, 0.3f), 0.5f);
    ExpectNear(r, Quaternion(1.00008f, 0, 0, 0.07515f), 2e-5f);

    // Halfway on the far branch is the rotation by half the angle.
    r.Slerp(Quaternion::Identity(), AxisAngleQuaternion(kZ, 2.0f), 0.5f);
    ExpectNear(r, AxisAngleQuaternion(kZ, 1.0f));
}

TEST(Quaternion, ToAxisAngle) {
    Vector3 axis;
    float angle;
    Quaternion::Identity().ToAxisAngle(axis, angle);
    EXPECT_EQ(axis, Vector3(1, 0, 0));
    EXPECT_EQ(angle, 0.0f);
    const Vector3 u = Vector3(1, -2, 2).Normalized();
    AxisAngleQuaternion(u, -2.0f).ToAxisAngle(axis, angle);
    ExpectNear(axis, -u);
    EXPECT_NEAR(angle, 2.0f, kTol);
    AxisAngleQuaternion(u, 5.0f).ToAxisAngle(axis, angle);
    ExpectNear(axis, u);
    EXPECT_NEAR(angle, 5.0f, kTol);
}

TEST(Quaternion, Power) {
    Quaternion q = AxisAngleQuaternion(kZ, 1.0f);
    q.Power(0.5f, false);
    ExpectNear(q, AxisAngleQuaternion(kZ, 0.5f));
    q = AxisAngleQuaternion(kZ, 1.0f);
    q.Power(-1.0f, false);
    ExpectNear(q, AxisAngleQuaternion(kZ, -1.0f));
    Quaternion id(1.0f, 1e-9f, 0, 0);
    id.Power(0.5f, true);
    EXPECT_EQ(id, Quaternion::Identity());
    Quaternion kept(1.0f, 1e-9f, 0, 0);
    kept.Power(0.5f, false);
    EXPECT_EQ(kept, Quaternion(1.0f, 1e-9f, 0, 0));
}

TEST(Quaternion, FromMatrixRoundTrip) {
    const Quaternion cases[] = {
        AxisAngleQuaternion(Vector3(1, 2, 3).Normalized(), 0.8f),  // trace > 0
        AxisAngleQuaternion(kX, 3.0f),                             // trace < 0, x largest
        AxisAngleQuaternion(kY, 3.0f),
        AxisAngleQuaternion(Vector3(0.2f, 0.3f, 1).Normalized(), 2.9f),
    };
    for (const Quaternion& q : cases) {
        AffineMatrix m;
        m.SetRotation(q);
        Quaternion back;
        back.FromMatrix(m);
        ExpectSameRotation(back, q);
    }
    AffineMatrix m;
    const Quaternion q = AxisAngleQuaternion(Vector3(1, 2, 3).Normalized(), 0.8f);
    m.SetRotation(q);
    Quaternion back;
    back.FromMatrix(m);
    ExpectNear(back, q);  // the positive-trace case gives q itself
}

TEST(Quaternion, RandomTakesFourDrawsAndIsAUnitRotation) {
    SeedRandom(1234);
    const int r1 = RandomDraw();
    const int r2 = RandomDraw();
    const int r3 = RandomDraw();
    const int r4 = RandomDraw();
    const std::uint32_t after = RandomState();
    SeedRandom(1234);
    Quaternion q;
    q.Random();
    EXPECT_EQ(RandomState(), after);
    const Vector3 axis = Vector3(float(r3), float(r2), float(r1)).Normalized();
    ExpectNear(q, AxisAngleQuaternion(axis, float(r4) * (kTwoPi / 32767.0f)));
    EXPECT_NEAR(q.NormSquared(), 1.0f, kTol);
    ResetRandom();
}

}  // namespace
