#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/AxisBox.h"
#include "gfx/BoundingVolumeSet.h"
#include "gfx/OrientedBox.h"
#include "gfx/Quaternion.h"
#include "platform/MemoryStream.h"

namespace {

std::vector<std::uint8_t> Bytes(MemoryStream& s) {
    return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
}

std::vector<float> Floats(MemoryStream& s) {
    std::vector<float> out(s.Size() / 4);
    std::memcpy(out.data(), s.Data(), out.size() * 4);
    return out;
}

TEST(MathStreamForms, VectorMatrixAndBoxLayouts) {
    MemoryStream s;
    Vector3(1.5f, -2, 3).Write(s);
    EXPECT_EQ(Floats(s), (std::vector<float>{1.5f, -2, 3}));
    s.Seek(0, 0);
    Vector3 v;
    v.Read(s);
    EXPECT_EQ(v, Vector3(1.5f, -2, 3));

    MemoryStream m;
    AffineMatrix matrix;
    for (int i = 0; i < 12; ++i) matrix.m[i] = float(i) * 0.5f - 1;
    matrix.Write(m);
    ASSERT_EQ(m.Size(), 48u);
    m.Seek(0, 0);
    AffineMatrix back;
    back.Read(m);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back.m[i], matrix.m[i]);

    MemoryStream b;
    AxisBox(1, 2, 3, 4, 5, 6).Write(b);
    EXPECT_EQ(Floats(b), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    b.Seek(0, 0);
    AxisBox box;
    box.Read(b);
    EXPECT_EQ(box.zmax, 6.0f);

    MemoryStream o;
    OrientedBox obox;
    obox.Set(Vector3(1, 2, 3), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), 2, 4, 6);
    obox.WritePlanes(o);
    ASSERT_EQ(o.Size(), 96u);
    const std::vector<float> f = Floats(o);
    // Each face as d, nx, ny, nz: face 0 (+x, d 0), face 1 (-x, d 2), ...
    EXPECT_EQ((std::vector<float>(f.begin(), f.begin() + 8)), (std::vector<float>{0, 1, 0, 0, 2, -1, 0, 0}));
    o.Seek(0, 0);
    OrientedBox read;
    read.ReadPlanes(o);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(read.faces[k].d, obox.faces[k].d);
        EXPECT_EQ(read.faces[k].normal, obox.faces[k].normal);
    }
}

TEST(MathStreamForms, QuantizedQuaternionBitLayout) {
    MemoryStream s;
    AxisAngleQuaternion(Vector3(0, 0, 1), kPi / 2).WriteQuantized(s);
    // axis x 512, y 512, z 1023, angle 256, ten bits each, first field first.
    EXPECT_EQ(Bytes(s), (std::vector<std::uint8_t>{0x80, 0x20, 0x0F, 0xFD, 0x00}));
}

TEST(MathStreamForms, QuantizedQuaternionRoundTrips) {
    const Quaternion cases[] = {
        AxisAngleQuaternion(Vector3(0, 0, 1), kPi / 2),
        AxisAngleQuaternion(Vector3(1, 2, 3).Normalized(), 1.0f),
        AxisAngleQuaternion(Vector3(-0.3f, 0.9f, 0.1f).Normalized(), -2.5f),
        AxisAngleQuaternion(Vector3(0, -1, 0), 6.0f),
    };
    MemoryStream s;
    for (const Quaternion& q : cases) q.WriteQuantized(s);
    ASSERT_EQ(s.Size(), 5u * 4);
    s.Seek(0, 0);
    for (const Quaternion& q : cases) {
        Quaternion back;
        back.ReadQuantized(s);
        EXPECT_NEAR(back.NormSquared(), 1.0f, 1e-4f);
        const Vector3 probes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (const Vector3& p : probes) {
            Vector3 expected = p, got = p;
            expected.Rotate(q);
            got.Rotate(back);
            EXPECT_LT((expected - got).Length(), 0.01f);
        }
    }
}

TEST(MathStreamForms, QuantizedIdentityIsExact) {
    MemoryStream s;
    Quaternion::Identity().WriteQuantized(s);
    ASSERT_EQ(s.Size(), 5u);
    s.Seek(0, 0);
    Quaternion back(0, 0, 0, 0);
    back.ReadQuantized(s);
    EXPECT_EQ(back, Quaternion::Identity());
}

TEST(MathStreamForms, ShortReadsAreReported) {
    MemoryStream s;
    s.WriteFloat(7);
    s.WriteFloat(8);
    s.Seek(0, 0);
    Vector3 v(1, 1, 1);
    EXPECT_FALSE(v.Read(s));
    EXPECT_EQ(v, Vector3(7, 8, 0));

    MemoryStream q;
    q.WriteU8(0x80);
    q.WriteU8(0x20);
    q.Seek(0, 0);
    Quaternion r;
    EXPECT_FALSE(r.ReadQuantized(q));
    EXPECT_NEAR(r.NormSquared(), 1.0f, 1e-4f);  // still a rotation

    MemoryStream whole;
    Quaternion::Identity().WriteQuantized(whole);
    whole.Seek(0, 0);
    EXPECT_TRUE(r.ReadQuantized(whole));
}

void PutFloats(MemoryStream& s, std::initializer_list<float> values) {
    for (float v : values) s.WriteFloat(v);
}

TEST(BoundingVolumeSet, ReadsThe177ByteRecord) {
    MemoryStream s;
    s.WriteU8(0xFF);
    PutFloats(s, {2.5f, 1, 2, 3});                 // sphere radius, centre
    PutFloats(s, {0.5f, 0, 0, 0, 0, 0, 4});        // capsule radius, start, delta
    const float faces[6][4] = {{0, 1, 0, 0}, {2, -1, 0, 0}, {0, 0, 1, 0},
                               {4, 0, -1, 0}, {0, 0, 0, 1}, {6, 0, 0, -1}};
    for (const auto& face : faces) PutFloats(s, {face[0], face[1], face[2], face[3]});
    PutFloats(s, {9, 8, 7});                       // sides as stored
    PutFloats(s, {-1, 1, -2, 2, -3, 3});           // axis box
    s.WriteU8(0x5A);                               // the next record's first byte
    ASSERT_EQ(s.Size(), BoundingVolumeSet::kRecordBytes + 1);
    s.Seek(0, 0);

    BoundingVolumeSet set;
    ASSERT_TRUE(set.Read(s));
    EXPECT_EQ(s.Position(), 177u);
    EXPECT_EQ(set.kind, -1);
    EXPECT_EQ(set.sphere.radius, 2.5f);
    EXPECT_EQ(set.sphere.centre, Vector3(1, 2, 3));
    EXPECT_EQ(set.capsule.radius, 0.5f);
    EXPECT_EQ(set.capsule.axis.delta, Vector3(0, 0, 4));
    EXPECT_EQ(set.orientedBox.faces[3].d, 4.0f);
    EXPECT_EQ(set.orientedBox.faces[3].normal, Vector3(0, -1, 0));
    EXPECT_EQ(set.orientedBox.sides[0], 9.0f);  // not recomputed from the faces
    EXPECT_EQ(set.axisBox.xmin, -1.0f);
    EXPECT_EQ(set.axisBox.zmax, 3.0f);
}

TEST(BoundingVolumeSet, ShortRecordIsReportedAndZeroFilled) {
    MemoryStream s;
    s.WriteU8(3);
    PutFloats(s, {2.5f, 1, 2});
    s.Seek(0, 0);
    BoundingVolumeSet set;
    EXPECT_FALSE(set.Read(s));
    EXPECT_EQ(set.kind, 3);
    EXPECT_EQ(set.sphere.radius, 2.5f);
    EXPECT_EQ(set.sphere.centre.z, 0.0f);
    EXPECT_EQ(set.axisBox.zmax, 0.0f);
}

}  // namespace
