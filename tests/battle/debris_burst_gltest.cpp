// A debris burst drawn on the headless Mesa context: its points in its
// colour with lighting and texturing off meanwhile, the colour and texturing
// back afterwards, and no random draws.
#include <GL/gl.h>

#include "battle/DebrisBurst.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/SceneGlTest.h"

namespace {

class DebrisBurstGl : public SceneGlTest {
protected:
    void SetUp() override {
        SceneGlTest::SetUp();
        ResetRandom();
        environment->SetGameTime(1000);
        ClearView();
    }
    std::uint32_t PixelAt(const Vector3& p) {
        int x = 0;
        int y = 0;
        if (!WindowOf(p, x, y)) return 0;
        return gl_.Pixel(x, y) | 0xFF000000u;
    }
};

TEST_F(DebrisBurstGl, ABurstDrawsItsPointsInItsColourAndPutsTheStateBack) {
    DebrisBurst burst(2, 1.0f, Vector3{0.0f, 0.0f, 0.0f});
    // Every particle at the centre, drawn big enough to see.
    burst.pointSize = 6.0f;
    glEnable(GL_TEXTURE_2D);
    const std::uint32_t state = RandomState();
    burst.Draw(1.0f);
    EXPECT_EQ(RandomState(), state) << "drawing draws no numbers";
    const std::uint32_t pixel = PixelAt(Vector3{0.0f, 0.0f, 0.0f});
    const DebrisKind& row = kDebrisKinds[2];
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), static_cast<int>(row.colour[0] * 255.0f), 2);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(row.colour[1] * 255.0f), 2);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>(row.colour[2] * 255.0f), 2);
    EXPECT_EQ(PixelAt(Vector3{6.0f, 0.0f, 6.0f}) & 0xFFFFFFu, 0u) << "nothing away from the points";
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glDisable(GL_TEXTURE_2D);
}

}  // namespace
