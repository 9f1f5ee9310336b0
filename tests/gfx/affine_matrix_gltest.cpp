// The matrix's GL forms against a real GL matrix stack.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "gfx/AffineMatrix.h"
#include "support/GlTestContext.h"

namespace {

class AffineMatrixGl : public GlTest {};

AffineMatrix Sample() {
    AffineMatrix m;
    m.SetRotationTranslation(AxisAngleQuaternion(Vector3(0.6f, 0, 0.8f), 0.7f), Vector3(1, -2, 3));
    return m;
}

TEST_F(AffineMatrixGl, LoadAndReadBack) {
    glMatrixMode(GL_MODELVIEW);
    const AffineMatrix m = Sample();
    m.LoadGl();
    AffineMatrix back;
    back.FromGlModelview();
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(back.m[i], m.m[i]);
    float full[16];
    AffineMatrix into;
    into.FromGlModelviewInto(full);
    EXPECT_EQ(full[3], 0.0f);
    EXPECT_EQ(full[15], 1.0f);
    EXPECT_FLOAT_EQ(full[12], 1.0f);
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(into.m[i], m.m[i]);
}

TEST_F(AffineMatrixGl, MultiplyComposesLikeSetProduct) {
    glMatrixMode(GL_MODELVIEW);
    AffineMatrix first = Sample(), second;
    second.SetRotationZ(0.3f);
    second.m[9] = 5;
    // GL applies the matrix multiplied last to points first.
    second.LoadGl();
    first.MultiplyGl();
    AffineMatrix gl, product;
    gl.FromGlModelview();
    product.SetProduct(first, second);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(gl.m[i], product.m[i], 1e-5f);
}

}  // namespace
