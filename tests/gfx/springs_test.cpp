#include <gtest/gtest.h>

#include <cmath>

#include "gfx/AngularSpring.h"
#include "gfx/DampedSpring.h"
#include "platform/Environment.h"

namespace {

TEST(AngularSpring, InitSetsSubStep) {
    AngularSpring s;
    s.Init(3, 100);
    EXPECT_EQ(s.subStep, 333);
    EXPECT_FLOAT_EQ(s.stiffness, -0.003f);
    EXPECT_FLOAT_EQ(s.damping, 0.9f);
    s.Init(200, 100);
    EXPECT_EQ(s.subStep, 10);
    EXPECT_EQ(s.offset, Quaternion::Identity());
    EXPECT_EQ(s.velocity, Quaternion::Identity());
}

TEST(AngularSpring, RestStaysExactlyAtRestAndZeroStepChangesNothing) {
    AngularSpring s;
    s.Init(20, 5);
    s.Step(16);
    EXPECT_EQ(s.offset, Quaternion::Identity());
    EXPECT_EQ(s.velocity, Quaternion::Identity());
    s.Kick(AxisAngleQuaternion(Vector3(0, 0, 1), 1.0f));
    const AngularSpring before = s;
    s.Step(0);
    EXPECT_EQ(s.offset, before.offset);
    EXPECT_EQ(s.velocity, before.velocity);
}

TEST(AngularSpring, LongFramesAdvanceOnly75Ms) {
    AngularSpring a, b;
    a.Init(20, 5);
    b.Init(20, 5);
    const Quaternion kick = AxisAngleQuaternion(Vector3(1, 0, 0), 0.8f);
    a.Kick(kick);
    b.Kick(kick);
    a.Step(200);
    b.Step(75);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.velocity, b.velocity);
}

TEST(AngularSpring, KickedSpringSwingsAndSettles) {
    AngularSpring s;
    s.Init(20, 5);
    s.Kick(AxisAngleQuaternion(Vector3(0, 0, 1), 1.0f));
    // The offset turns the way of the kick at first.
    s.Step(30);
    Vector3 axis;
    float angle;
    s.offset.ToAxisAngle(axis, angle);
    EXPECT_GT(angle, 0.0f);
    EXPECT_NEAR(axis.z, 1.0f, 1e-3f);
    EXPECT_NEAR(s.offset.NormSquared(), 1.0f, 1e-4f);
    for (int i = 0; i < 2000; ++i) s.Step(16);
    s.offset.ToAxisAngle(axis, angle);
    EXPECT_LT(angle < kPi ? angle : kTwoPi - angle, 0.01f);
}

TEST(DampedSpring, StepFormula) {
    DampedSpring s;
    s.Init(10, 2);
    EXPECT_FLOAT_EQ(s.stiffness, -0.01f);
    EXPECT_FLOAT_EQ(s.damping, 0.998f);
    s.position = 1.0f;
    s.Step(0);
    EXPECT_EQ(s.position, 1.0f);
    EXPECT_EQ(s.velocity, 0.0f);
    s.Step(10);
    const float v = (0.0f + 1.0f * -0.01f * 10.0f) * std::pow(0.998f, 10.0f);
    EXPECT_NEAR(s.velocity, v, 1e-6f);
    EXPECT_NEAR(s.position, 1.0f + 10.0f * 0.001f * v, 1e-6f);

    DampedSpring a, b;
    a.Init(10, 2);
    b.Init(10, 2);
    a.velocity = b.velocity = 3.0f;
    a.Step(500);
    b.Step(75);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.velocity, b.velocity);
    s.Reset();
    EXPECT_EQ(s.position, 0.0f);
    EXPECT_EQ(s.velocity, 0.0f);
}

}  // namespace

namespace {

TEST(Springs, FrameStepWithoutEnvironmentIsZero) {
    ASSERT_EQ(gEnvironment, nullptr);
    AngularSpring a;
    a.Init(20, 5);
    a.Kick(AxisAngleQuaternion(Vector3(0, 1, 0), 0.5f));
    const AngularSpring before = a;
    a.Step();
    EXPECT_EQ(a.offset, before.offset);
    EXPECT_EQ(a.velocity, before.velocity);
    DampedSpring d;
    d.Init(10, 2);
    d.velocity = 2;
    d.Step();
    EXPECT_EQ(d.position, 0.0f);
    EXPECT_EQ(d.velocity, 2.0f);
}

}  // namespace
