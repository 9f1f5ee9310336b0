// The material cache on a real GL: what reaches GL's material state, when
// the cache filters it out, and when it must not.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>

#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "support/GlTestContext.h"

namespace {

struct Rgba4 {
    GLfloat v[4];
};

Rgba4 GlMaterial(GLenum which) {
    Rgba4 value{};
    glGetMaterialfv(GL_FRONT, which, value.v);
    return value;
}

float GlShininess() {
    GLfloat value = -1.0f;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &value);
    return value;
}

Material Red() {
    Material red;
    red.ambient[1] = red.ambient[2] = 0.0f;
    red.diffuse[1] = red.diffuse[2] = 0.0f;
    red.specular[0] = 0.5f;
    red.shininess = 10.0f;
    return red;
}

// Behind the cache's back: the GL material changed without Material::Apply.
void SetGlDiffuse(float r, float g, float b, float a) {
    const GLfloat value[4] = {r, g, b, a};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, value);
}
void SetGlAmbient(float r, float g, float b) {
    const GLfloat value[4] = {r, g, b, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT, value);
}

class MaterialCacheTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ResetMaterialCache();
        glEnable(GL_LIGHTING);
    }
    void TearDown() override {
        ResetMaterialCache();
        GlTest::TearDown();
    }
};

// The fault this guards against: a new context holds GL's own material
// (diffuse 0.8, ambient 0.2, shininess 0), so a default-equal material must
// still be sent although it equals the cache's initial value.
TEST_F(MaterialCacheTest, ADefaultEqualMaterialReachesAFreshContext) {
    ASSERT_FLOAT_EQ(GlMaterial(GL_DIFFUSE).v[0], 0.8f);
    Material copy = gDefaultMaterial;
    EXPECT_EQ(copy.Apply(1.0f), 0);
    EXPECT_FLOAT_EQ(GlMaterial(GL_DIFFUSE).v[0], 1.0f);
    EXPECT_FLOAT_EQ(GlMaterial(GL_AMBIENT).v[1], 1.0f);
    EXPECT_FLOAT_EQ(GlShininess(), 30.0f);
    EXPECT_FALSE(gCurrentMaterialUnknown);

    // The next material after it is sent as well.
    const Material red = Red();
    red.Apply(1.0f);
    const Rgba4 diffuse = GlMaterial(GL_DIFFUSE);
    EXPECT_FLOAT_EQ(diffuse.v[0], 1.0f);
    EXPECT_FLOAT_EQ(diffuse.v[1], 0.0f);
    EXPECT_FLOAT_EQ(GlMaterial(GL_SPECULAR).v[0], 0.5f);
    EXPECT_FLOAT_EQ(GlShininess(), 10.0f);
}

TEST_F(MaterialCacheTest, AContextMadeAgainGetsTheDefaultMaterialAgain) {
    const Material red = Red();
    red.Apply(1.0f);
    gDefaultMaterial.Apply(1.0f);
    // A new context: GL's own material again, and the cache told so.
    gl_.Release();
    ASSERT_TRUE(gl_.Make(64, 64));
    glEnable(GL_LIGHTING);
    MarkMaterialCacheUnknown();
    ApplyDefaultMaterial();
    EXPECT_FLOAT_EQ(GlMaterial(GL_DIFFUSE).v[1], 1.0f);
    EXPECT_FLOAT_EQ(GlMaterial(GL_AMBIENT).v[2], 1.0f);
    EXPECT_FLOAT_EQ(GlShininess(), 30.0f);
}

TEST_F(MaterialCacheTest, DestroyingTheCurrentMaterialLeavesTheCacheUnknown) {
    auto red = std::make_unique<Material>(Red());
    red->Apply(1.0f);
    red.reset();
    EXPECT_TRUE(gCurrentMaterialUnknown);
    // GL still holds red; the default must go out in full.
    gDefaultMaterial.Apply(1.0f);
    EXPECT_FLOAT_EQ(GlMaterial(GL_DIFFUSE).v[1], 1.0f);
    EXPECT_FLOAT_EQ(GlMaterial(GL_SPECULAR).v[0], 0.0f);
    EXPECT_FLOAT_EQ(GlShininess(), 30.0f);
}

TEST_F(MaterialCacheTest, DestroyingAnotherMaterialKeepsTheCache) {
    const Material red = Red();
    red.Apply(1.0f);
    { Material other = Red(); }
    EXPECT_FALSE(gCurrentMaterialUnknown);
}

TEST_F(MaterialCacheTest, TheSameMaterialTwiceIsSentOnlyOnce) {
    const Material red = Red();
    red.Apply(1.0f);
    SetGlDiffuse(0.0f, 0.0f, 1.0f, 1.0f);
    SetGlAmbient(0.0f, 0.0f, 1.0f);
    red.Apply(1.0f);
    // Nothing was sent the second time: GL keeps what was set behind the cache.
    EXPECT_FLOAT_EQ(GlMaterial(GL_DIFFUSE).v[2], 1.0f);
    EXPECT_FLOAT_EQ(GlMaterial(GL_AMBIENT).v[2], 1.0f);
}

TEST_F(MaterialCacheTest, AChangedFactorResendsOnlyTheDiffuseColour) {
    const Material red = Red();
    red.Apply(1.0f);
    SetGlAmbient(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(red.Apply(0.5f), 2);
    const Rgba4 diffuse = GlMaterial(GL_DIFFUSE);
    EXPECT_FLOAT_EQ(diffuse.v[0], 1.0f);
    EXPECT_FLOAT_EQ(diffuse.v[3], 0.5f);
    EXPECT_FLOAT_EQ(GlMaterial(GL_AMBIENT).v[2], 1.0f);  // not re-sent
    EXPECT_FLOAT_EQ(gCurrentMaterialAlpha, 0.5f);
}

TEST_F(MaterialCacheTest, OneChangedGroupIsTheOnlyOneSent) {
    const Material red = Red();
    red.Apply(1.0f);
    SetGlDiffuse(0.0f, 0.0f, 1.0f, 1.0f);
    Material shinier = red;
    shinier.shininess = 90.0f;
    shinier.Apply(1.0f);
    EXPECT_FLOAT_EQ(GlShininess(), 90.0f);
    EXPECT_FLOAT_EQ(GlMaterial(GL_DIFFUSE).v[2], 1.0f);  // diffuse equal to the cache: not sent
    EXPECT_EQ(gCurrentMaterial.shininess, 90.0f);
}

TEST_F(MaterialCacheTest, WithLightingOffOnlyTheColourIsSetAndTheCacheStays) {
    const Material red = Red();
    red.Apply(1.0f);
    glDisable(GL_LIGHTING);
    Material half = gDefaultMaterial;
    half.alpha = 0.5f;
    EXPECT_EQ(half.Apply(1.0f), 2);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    EXPECT_FLOAT_EQ(colour[3], 0.5f);
    EXPECT_TRUE(gCurrentMaterial.SameValues(red));
    EXPECT_FLOAT_EQ(GlMaterial(GL_DIFFUSE).v[1], 0.0f);
    EXPECT_EQ(half.Apply(2.0f), 0);
}

TEST_F(MaterialCacheTest, TheLightSetDecidesWhenOneIsGiven) {
    LightSet lights;  // switches GL lighting off
    SetMaterialLightSet(&lights);
    EXPECT_FALSE(MaterialLightingOn());
    const Material red = Red();
    red.Apply(1.0f);
    EXPECT_TRUE(gCurrentMaterialUnknown);  // lighting off: nothing cached
    lights.Enable(true, 0);
    EXPECT_TRUE(MaterialLightingOn());
    red.Apply(1.0f);
    EXPECT_FALSE(gCurrentMaterialUnknown);
    EXPECT_FLOAT_EQ(GlMaterial(GL_DIFFUSE).v[1], 0.0f);
    SetMaterialLightSet(nullptr);
}

}  // namespace
