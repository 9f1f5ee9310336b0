// Every pair of the seven shape kinds, asked from both sides and through the
// virtual interface, with overlapping, touching and just-separated cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "gfx/AxisBox.h"
#include "gfx/BoundingShape.h"
#include "gfx/Capsule.h"
#include "gfx/OrientedBox.h"
#include "gfx/Plane.h"
#include "gfx/Segment.h"
#include "gfx/Sphere.h"

namespace {

using Shape = std::variant<Vector3, Segment, Plane, Sphere, Capsule, AxisBox, OrientedBox>;

template <class A, class B>
bool Ask(const A& a, const B& b) {
    if constexpr (std::is_same_v<B, Vector3>) return a.IntersectsPoint(b);
    if constexpr (std::is_same_v<B, Segment>) return a.IntersectsSegment(b);
    if constexpr (std::is_same_v<B, Plane>) return a.IntersectsPlane(b);
    if constexpr (std::is_same_v<B, Sphere>) return a.IntersectsSphere(b);
    if constexpr (std::is_same_v<B, Capsule>) return a.IntersectsCapsule(b);
    if constexpr (std::is_same_v<B, AxisBox>) return a.IntersectsAxisBox(b);
    if constexpr (std::is_same_v<B, OrientedBox>) return a.IntersectsOrientedBox(b);
}

// The same question asked of a shape held only as a BoundingShape.
template <class A, class B>
bool AskVirtual(const A& a, const B& b) {
    if constexpr (std::is_same_v<A, Vector3>) {
        const PointShape wrapped(a);
        const BoundingShape& base = wrapped;
        return Ask(base, b);
    } else {
        const BoundingShape& base = a;
        return Ask(base, b);
    }
}

Vector3 P(float x, float y, float z) { return Vector3(x, y, z); }
Segment Seg(const Vector3& s, const Vector3& d) { return Segment(s, d); }
Plane PlaneOf(const Vector3& n, float d) { return Plane(n, d); }
Sphere Ball(const Vector3& c, float r) { return Sphere(c, r); }
Capsule Cap(const Vector3& a, const Vector3& b, float r) { return Capsule(Segment(a, b - a), r); }
AxisBox Box(float x0, float x1, float y0, float y1, float z0, float z1) {
    return AxisBox(x0, x1, y0, y1, z0, z1);
}
AxisBox UnitBox() { return Box(0, 1, 0, 1, 0, 1); }
// A box turned by the angle about z (counter-clockwise).
OrientedBox OBox(const Vector3& c, float angle, float s0, float s1, float s2) {
    OrientedBox b;
    b.Set(c, Vector3(std::cos(angle), std::sin(angle), 0), Vector3(-std::sin(angle), std::cos(angle), 0),
          Vector3(0, 0, 1), s0, s1, s2);
    return b;
}
OrientedBox OUnit(const Vector3& c) { return OBox(c, 0, 1, 1, 1); }
// A unit cube turned 45 degrees about y.
OrientedBox YTurnedCube(const Vector3& c) {
    const float k = 0.70710678f;
    OrientedBox b;
    b.Set(c, Vector3(k, 0, -k), Vector3(0, 1, 0), Vector3(k, 0, k), 1, 1, 1);
    return b;
}
constexpr float kQuarter = 0.78539816f;

struct PairCase {
    const char* name;
    Shape a, b;
    bool expected;
};

const Capsule kPole = Cap(P(0, 0, 0), P(0, 0, 10), 1);

const PairCase kCases[] = {
    // point with point: per axis within 5e-7
    {"point same", P(1, 2, 3), P(1, 2, 3), true},
    {"point within tolerance per axis", P(0, 0, 0), P(4e-7f, -4e-7f, 4e-7f), true},
    {"point just apart", P(0, 0, 0), P(6e-7f, 0, 0), false},
    // segment with point: the whole line
    {"point on line beyond end", P(5, 0, 0), Seg(P(0, 0, 0), P(1, 0, 0)), true},
    {"point near line", P(0.5f, 0.0005f, 0), Seg(P(0, 0, 0), P(1, 0, 0)), true},
    {"point off line", P(0.5f, 0.001f, 0), Seg(P(0, 0, 0), P(1, 0, 0)), false},
    {"point at degenerate segment", P(1, 1, 1), Seg(P(1, 1, 1), P(0, 0, 0)), true},
    // segment with segment: lines meet
    {"lines cross beyond both ends", Seg(P(0, 0, 0), P(1, 0, 0)), Seg(P(5, -1, 0), P(0, 1, 0)), true},
    {"lines pass apart", Seg(P(0, 0, 0), P(1, 0, 0)), Seg(P(5, -1, 0.001f), P(0, 1, 0)), false},
    {"parallel lines apart", Seg(P(0, 0, 0), P(1, 0, 0)), Seg(P(0, 1, 0), P(2, 0, 0)), false},
    {"same line", Seg(P(0, 0, 0), P(1, 0, 0)), Seg(P(3, 0, 0), P(-2, 0, 0)), true},
    // plane with point: strictly within 5e-7
    {"point 4e-7 in front", P(1, 1, 4e-7f), PlaneOf(P(0, 0, 1), 0), true},
    {"point 5e-7 in front", P(1, 1, 5e-7f), PlaneOf(P(0, 0, 1), 0), false},
    {"point behind", P(1, 1, -1), PlaneOf(P(0, 0, 1), 0), false},
    // plane with segment: the line
    {"parallel segment off plane", Seg(P(0, 0, 1), P(1, 0, 0)), PlaneOf(P(0, 0, 1), 0), false},
    {"parallel segment in plane", Seg(P(0, 0, 1), P(1, 0, 0)), PlaneOf(P(0, 0, 1), -1), true},
    {"slanted segment far from plane", Seg(P(0, 0, 5), P(1, 0, 1)), PlaneOf(P(0, 0, 1), 0), true},
    // plane with plane
    {"crossing planes", PlaneOf(P(0, 0, 1), 0), PlaneOf(P(1, 0, 0), 0), true},
    {"parallel planes", PlaneOf(P(0, 0, 1), 0), PlaneOf(P(0, 0, 1), -1), false},
    {"parallel planes within tolerance", PlaneOf(P(0, 0, 1), 0), PlaneOf(P(0, 0, 1), -4e-7f), true},
    // sphere with point
    {"point on sphere", P(1, 0, 0), Ball(P(0, 0, 0), 1), true},
    {"point just outside sphere", P(1.001f, 0, 0), Ball(P(0, 0, 0), 1), false},
    // sphere with segment: the line
    {"line through sphere, ends short", Seg(P(0, 0, 0), P(1, 0, 0)), Ball(P(5, 0, 0), 1), true},
    {"line touching sphere", Seg(P(0, 1, 0), P(1, 0, 0)), Ball(P(5, 0, 0), 1), true},
    {"line missing sphere", Seg(P(0, 1.001f, 0), P(1, 0, 0)), Ball(P(5, 0, 0), 1), false},
    // sphere with plane
    {"sphere touching plane", PlaneOf(P(0, 0, 1), 0), Ball(P(0, 0, 1), 1), true},
    {"sphere behind plane touching", PlaneOf(P(0, 0, 1), 0), Ball(P(0, 0, -1), 1), true},
    {"sphere above plane", PlaneOf(P(0, 0, 1), 0), Ball(P(0, 0, 1.001f), 1), false},
    // sphere with sphere
    {"spheres touching", Ball(P(0, 0, 0), 1), Ball(P(3, 0, 0), 2), true},
    {"spheres apart", Ball(P(0, 0, 0), 1), Ball(P(3.001f, 0, 0), 2), false},
    // capsule with point
    {"point in end cap", P(0, 0.6f, 10.5f), kPole, true},
    {"point past end cap", P(0, 0, 11.5f), kPole, false},
    {"point on side", P(1, 0, 5), kPole, true},
    {"point off side", P(1.001f, 0, 5), kPole, false},
    // capsule with segment: the segment's line, the bounded axis
    {"line through axis", Seg(P(5, 0, 5), P(-1, 0, 0)), kPole, true},
    {"line touching side", Seg(P(5, 1, 5), P(1, 0, 0)), kPole, true},
    {"line missing side", Seg(P(5, 1.001f, 5), P(1, 0, 0)), kPole, false},
    {"line within reach of end", Seg(P(5, 0, 10.9f), P(1, 0, 0)), kPole, true},
    {"line past end", Seg(P(5, 0, 11.5f), P(1, 0, 0)), kPole, false},
    // capsule with plane
    {"capsule in front of plane", PlaneOf(P(0, 0, 1), 5), kPole, false},
    {"capsule through plane", PlaneOf(P(0, 0, 1), -5), kPole, true},
    {"capsule behind plane", PlaneOf(P(0, 0, 1), -15), kPole, false},
    {"capsule end near plane", PlaneOf(P(0, 0, 1), -10.5f), kPole, true},
    {"capsule end touching plane", PlaneOf(P(0, 0, 1), -11), kPole, true},
    // capsule with sphere
    {"sphere touching side", Ball(P(0, 3, 5), 2), kPole, true},
    {"sphere off side", Ball(P(0, 3.001f, 5), 2), kPole, false},
    {"sphere touching end", Ball(P(0, 0, 13), 2), kPole, true},
    // capsule with capsule: both bounded
    {"parallel capsules touching", kPole, Cap(P(2, 0, 0), P(2, 0, 10), 1), true},
    {"parallel capsules apart", kPole, Cap(P(2.001f, 0, 0), P(2.001f, 0, 10), 1), false},
    {"crossing capsules", kPole, Cap(P(-5, 0, 5), P(5, 0, 5), 0.1f), true},
    {"capsule past the other's end", kPole, Cap(P(-5, 0, 12.5f), P(5, 0, 12.5f), 1), false},
    // axis box with point
    {"point on box corner", P(1, 1, 1), UnitBox(), true},
    {"point just outside box", P(1.001f, 0.5f, 0.5f), UnitBox(), false},
    // axis box with segment: the line
    {"line through box, segment short", Seg(P(-1, 0.5f, 0.5f), P(0.5f, 0, 0)), UnitBox(), true},
    {"line along box face", Seg(P(-1, 1, 0.5f), P(1, 0, 0)), UnitBox(), true},
    {"line past box", Seg(P(-1, 1.001f, 0.5f), P(1, 0, 0)), UnitBox(), false},
    // axis box with plane
    {"box touching plane from front", PlaneOf(P(0, 0, 1), 0), UnitBox(), false},
    {"box touching plane from behind", PlaneOf(P(0, 0, -1), 0), UnitBox(), true},
    {"plane through box", PlaneOf(P(0, 0, 1), -0.5f), UnitBox(), true},
    {"box just in front", PlaneOf(P(0, 0, 1), 0.001f), UnitBox(), false},
    // axis box with sphere
    {"sphere near box edge", Ball(P(1.3f, 1.3f, 0.5f), 0.5f), UnitBox(), true},
    {"sphere off box edge", Ball(P(1.4f, 1.4f, 0.5f), 0.5f), UnitBox(), false},
    {"sphere touching box face", Ball(P(0.5f, 0.5f, 2), 1), UnitBox(), true},
    // axis box with capsule
    {"capsule reaching box corner", Cap(P(-0.5f, 1.5f, -1), P(-0.5f, 1.5f, 2), 0.8f), UnitBox(), true},
    {"capsule short of box corner", Cap(P(-0.5f, 1.5f, -1), P(-0.5f, 1.5f, 2), 0.7f), UnitBox(), false},
    {"capsule end in box", Cap(P(0.5f, 0.5f, 0.5f), P(5, 5, 5), 0.1f), UnitBox(), true},
    {"capsule axis through box", Cap(P(-2, 0.5f, 0.5f), P(3, 0.5f, 0.5f), 0.1f), UnitBox(), true},
    {"capsule one slab away", Cap(P(2.2f, 0, 0), P(2.2f, 1, 1), 1), UnitBox(), false},
    // the documented miss: the middle of the axis is within reach of the
    // corner (0, 1, 1), but every class is non-zero and neither end reaches
    {"capsule diagonal past corner (known miss)", Cap(P(-0.1f, 2.0f, 1.1f), P(-0.1f, 1.1f, 2.0f), 0.8f), UnitBox(), false},
    // axis box with axis box
    {"boxes touching faces", UnitBox(), Box(1, 2, 0, 1, 0, 1), true},
    {"boxes apart", UnitBox(), Box(1.001f, 2, 0, 1, 0, 1), false},
    {"box inside box", UnitBox(), Box(0.2f, 0.3f, 0.2f, 0.3f, 0.2f, 0.3f), true},
    // oriented box with point
    {"point at box centre", P(1, 2, 3), OBox(P(1, 2, 3), 0, 2, 4, 6), true},
    {"point above box", P(1, 2, 6.5f), OBox(P(1, 2, 3), 0, 2, 4, 6), false},
    {"point in turned box", P(0.7f, 0, 0), OBox(P(0, 0, 0), kQuarter, 1, 1, 1), true},
    {"point beside turned box", P(0.72f, 0, 0), OBox(P(0, 0, 0), kQuarter, 1, 1, 1), false},
    // oriented box with segment: the line
    {"line through turned box", Seg(P(-5, 0.7f, 0), P(1, 0, 0)), OBox(P(0, 0, 0), kQuarter, 1, 1, 1), true},
    {"line past turned box", Seg(P(-5, 0.72f, 0), P(1, 0, 0)), OBox(P(0, 0, 0), kQuarter, 1, 1, 1), false},
    // oriented box with plane
    {"oriented box touching plane from front", PlaneOf(P(0, 0, 1), 0), OBox(P(1, 2, 3), 0, 2, 4, 6), false},
    {"oriented box touching plane from behind", PlaneOf(P(0, 0, 1), -6), OBox(P(1, 2, 3), 0, 2, 4, 6), true},
    {"plane above oriented box", PlaneOf(P(0, 0, 1), -6.001f), OBox(P(1, 2, 3), 0, 2, 4, 6), false},
    {"tilted plane through turned box", PlaneOf(Vector3(1, 1, 1).Normalized(), 0), OBox(P(0, 0, 0), 0.3f, 1, 2, 3), true},
    // oriented box with sphere
    {"sphere reaching turned corner", Ball(P(1.2f, 0, 0), 0.5f), OBox(P(0, 0, 0), kQuarter, 1, 1, 1), true},
    {"sphere short of turned corner", Ball(P(1.2f, 0, 0), 0.49f), OBox(P(0, 0, 0), kQuarter, 1, 1, 1), false},
    // oriented box with capsule
    {"capsule reaching oriented corner", Cap(P(-0.5f, 1.5f, -1), P(-0.5f, 1.5f, 2), 0.8f), OUnit(P(0.5f, 0.5f, 0.5f)), true},
    {"capsule short of oriented corner", Cap(P(-0.5f, 1.5f, -1), P(-0.5f, 1.5f, 2), 0.7f), OUnit(P(0.5f, 0.5f, 0.5f)), false},
    // classes all 0, ends and corners out of reach: the axis itself decides
    {"capsule axis through turned box", Cap(P(0.5f, 0.5f, -5), P(0.5f, 0.5f, 5), 0.01f), OBox(P(0.5f, 0.5f, 0), 0.5f, 1, 1, 1), true},
    {"capsule axis beside turned box", Cap(P(0, 0, -5), P(0, 0, 5), 0.01f), OBox(P(0.5f, 0.5f, 0), 0.5f, 1, 1, 1), false},
    // oriented box with axis box
    {"axis box and turned box close", UnitBox(), OBox(P(1.7f, 0.5f, 0.5f), kQuarter, 1, 1, 1), true},
    {"axis box and turned box apart", UnitBox(), OBox(P(1.75f, 0.5f, 0.5f), kQuarter, 1, 1, 1), false},
    {"axis box touching oriented box", UnitBox(), OUnit(P(1.5f, 0.5f, 0.5f)), true},
    // oriented box with oriented box
    {"identical boxes", OBox(P(1, 1, 1), 0.4f, 1, 2, 3), OBox(P(1, 1, 1), 0.4f, 1, 2, 3), true},
    {"unit cubes touching", OUnit(P(0, 0, 0)), OUnit(P(1, 0, 0)), true},
    {"unit cubes apart", OUnit(P(0, 0, 0)), OUnit(P(1.001f, 0, 0)), false},
    {"cube and turned cube close", OUnit(P(0, 0, 0)), OBox(P(1.2f, 0, 0), kQuarter, 1, 1, 1), true},
    {"cube and turned cube apart", OUnit(P(0, 0, 0)), OBox(P(1.25f, 0, 0), kQuarter, 1, 1, 1), false},
    // cubes turned about z and about y meet edge to edge; only the axis
    // z x y (a cross product of their axes) separates them
    {"edge to edge apart", OBox(P(0, 0, 0), kQuarter, 1, 1, 1), YTurnedCube(P(1.43f, 0, 0)), false},
    {"edge to edge crossing", OBox(P(0, 0, 0), kQuarter, 1, 1, 1), YTurnedCube(P(1.40f, 0, 0)), true},
};

class ShapePairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(ShapePairs, SameAnswerFromEitherSide) {
    const PairCase& c = GetParam();
    std::visit(
        [&](const auto& a, const auto& b) {
            EXPECT_EQ(Ask(a, b), c.expected) << "asked of the first";
            EXPECT_EQ(Ask(b, a), c.expected) << "asked of the second";
            EXPECT_EQ(AskVirtual(a, b), c.expected) << "first through BoundingShape";
            EXPECT_EQ(AskVirtual(b, a), c.expected) << "second through BoundingShape";
        },
        c.a, c.b);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, ShapePairs, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name + "_" + std::to_string(info.index);
                         });

// The oriented box along the world axes answers as the axis box does.
TEST(ShapePairs, OrientedBoxOnWorldAxesMatchesAxisBox) {
    const AxisBox box = Box(-1, 2, 0, 1, 3, 5);
    const OrientedBox obox = OBox(P(0.5f, 0.5f, 4), 0, 3, 1, 2);
    const AxisBox others[] = {Box(2, 3, 0, 1, 3, 5), Box(2.01f, 3, 0, 1, 3, 5), Box(0, 0.1f, 0.5f, 0.6f, 4, 4.1f),
                              Box(-3, -1.01f, 0, 1, 3, 5), Box(-2, 4, -1, 2, 5, 6)};
    for (const AxisBox& other : others) {
        EXPECT_EQ(obox.IntersectsAxisBox(other), box.IntersectsAxisBox(other));
        const OrientedBox asOriented = OBox(P((other.xmin + other.xmax) / 2, (other.ymin + other.ymax) / 2,
                                              (other.zmin + other.zmax) / 2),
                                            0, other.xmax - other.xmin, other.ymax - other.ymin,
                                            other.zmax - other.zmin);
        EXPECT_EQ(obox.IntersectsOrientedBox(asOriented), box.IntersectsAxisBox(other));
    }
}

}  // namespace
