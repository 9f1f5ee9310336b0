// Materials as mesh files hold them: the 48-byte form read with its clamps.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "gfx/Material.h"
#include "platform/MemoryStream.h"

namespace {

void WriteFloats(MemoryStream& stream, std::initializer_list<float> values) {
    for (float value : values) stream.WriteFloat(value);
}

TEST(MaterialRead, ReadsTheTwelveFieldsInOrder) {
    MemoryStream stream(64);
    WriteFloats(stream, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 12.0f, 0.25f, 7.0f});
    stream.Seek(0, 0);
    Material material;
    ASSERT_TRUE(material.Read(stream));
    EXPECT_EQ(stream.Position(), Material::kStreamBytes);
    const float expected[12] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 12.0f, 0.25f, 7.0f};
    const float got[12] = {material.ambient[0],  material.ambient[1],  material.ambient[2],
                           material.diffuse[0],  material.diffuse[1],  material.diffuse[2],
                           material.specular[0], material.specular[1], material.specular[2],
                           material.shininess,   material.alpha,       material.extra};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], expected[i]) << "field " << i;
}

TEST(MaterialRead, NegativeSpecularShininessAndAlphaAreHeldToTheirRanges) {
    struct Case {
        float specular, shininess, alpha;
        float wantSpecular, wantShininess, wantAlpha;
    };
    for (const Case& c : {Case{-0.2f, 200.0f, 1.5f, 0.0f, 128.0f, 1.0f},
                          Case{0.5f, -3.0f, -0.5f, 0.5f, 0.0f, 0.0f},
                          Case{1.0f, 128.0f, 0.0f, 1.0f, 128.0f, 0.0f}}) {
        MemoryStream stream(64);
        WriteFloats(stream, {1, 1, 1, 1, 1, 1, c.specular, 0.3f, c.specular, c.shininess, c.alpha, 0});
        stream.Seek(0, 0);
        Material material;
        ASSERT_TRUE(material.Read(stream));
        EXPECT_EQ(material.specular[0], c.wantSpecular);
        EXPECT_EQ(material.specular[1], 0.3f);
        EXPECT_EQ(material.specular[2], c.wantSpecular);
        EXPECT_EQ(material.shininess, c.wantShininess);
        EXPECT_EQ(material.alpha, c.wantAlpha);
    }
}

TEST(MaterialRead, AShortRecordIsReportedAndItsMissingFieldsReadAsZero) {
    MemoryStream stream(64);
    WriteFloats(stream, {0.5f, 0.5f, 0.5f, 0.25f});
    stream.Seek(0, 0);
    Material material;
    EXPECT_FALSE(material.Read(stream));
    EXPECT_EQ(material.diffuse[0], 0.25f);
    EXPECT_EQ(material.diffuse[1], 0.0f);
    EXPECT_EQ(material.alpha, 0.0f);
}

TEST(MaterialRead, NotANumberReadsAsZeroSoThatNoFieldReachesGlAsNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MemoryStream stream(64);
    WriteFloats(stream, {nan, 1, 1, 1, nan, 1, nan, 1, 1, nan, nan, nan});
    stream.Seek(0, 0);
    Material material;
    ASSERT_TRUE(material.Read(stream));
    EXPECT_EQ(material.ambient[0], 0.0f);
    EXPECT_EQ(material.diffuse[1], 0.0f);
    EXPECT_EQ(material.specular[0], 0.0f);
    EXPECT_EQ(material.shininess, 0.0f);
    EXPECT_EQ(material.alpha, 0.0f);
    EXPECT_EQ(material.extra, 0.0f);
}

TEST(MaterialRead, WriteAndReadGiveTheSameMaterial) {
    Material written;
    written.diffuse[1] = 0.125f;
    written.shininess = 64.0f;
    written.extra = 3.0f;
    MemoryStream stream(64);
    written.Write(stream);
    ASSERT_EQ(stream.Size(), Material::kStreamBytes);
    stream.Seek(0, 0);
    Material read;
    read.ambient[0] = 0.0f;
    ASSERT_TRUE(read.Read(stream));
    EXPECT_TRUE(read.SameValues(written));
}

TEST(MaterialDefaults, TheDefaultMaterialIsOpaqueWhiteWithoutSpecular) {
    EXPECT_EQ(gDefaultMaterial.ambient[2], 1.0f);
    EXPECT_EQ(gDefaultMaterial.diffuse[0], 1.0f);
    EXPECT_EQ(gDefaultMaterial.specular[1], 0.0f);
    EXPECT_EQ(gDefaultMaterial.shininess, 30.0f);
    EXPECT_EQ(gDefaultMaterial.alpha, 1.0f);
    EXPECT_EQ(gDefaultMaterial.extra, 0.0f);
    EXPECT_TRUE(Material().SameValues(gDefaultMaterial));
}

}  // namespace
