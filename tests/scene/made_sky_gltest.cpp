// The sky drawn on the GL context from the data maker's pictures: a clear
// day's sky seen level from the ground shows the dome's blue and the clouds
// above the horizon and the far ground below it, nothing black, and writes no
// depth; the horizon's depth pass writes the panels' depth and no colour;
// overcast hides the dome behind the grey layer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gfx/Camera.h"
#include "model/Sprite.h"
#include "scene/Sky.h"
#include "support/MadeDataGlTest.h"

namespace {

constexpr int kSide = 64;

int Red(std::uint32_t c) { return static_cast<int>(c & 255); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 255); }
int Blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 255); }

class MadeSkyGl : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        glViewport(0, 0, kSide, kSide);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // 10 m over the middle of a 2 km map, looking north and level.
        camera.SetEye(1000.0f, 1000.0f, 10.0f);
        camera.SetDirection(Vector3(0.0f, 1.0f, 0.0f), nullptr);
        camera.SetFieldOfView(38.0f);
        camera.farDistance = 3000.0f;
        camera.ApplyProjection(true);
    }
    void TearDown() override {
        sky.reset();
        MadeDataGlTest::TearDown();
    }

    // The battle's sky over a 2 km map with the clouds of the weather.
    void MakeSky(bool overcast, float hour = 12.0f) {
        sky = std::make_unique<Sky>(2008, 6, 1, hour, 33.5f, 0, nullptr, 2000.0f, 800.0f, 0.0f, 10.0f, 0.5f);
        if (overcast) {
            sky->SetLowClouds("overcast clouds", 250.0f, 0.0f, 7.0f);
        } else {
            sky->SetHighClouds("alpha clouds", 500.0f, 0.0f);
            sky->SetLowClouds("alpha clouds2", 200.0f, 0.0f, 10.0f);
        }
        sky->SetHorizonTextures("mountains", 0.52f);
        sky->SetGroundTexture("ground dirt");
        sky->UpdateSunlight(overcast ? 1.0f : 0.0f);
    }

    float DepthAt(int x, int y) {
        float depth = 0.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }

    PerspectiveCamera camera;
    std::unique_ptr<Sky> sky;
};

TEST_F(MadeSkyGl, AClearDayShowsBlueSkyAndCloudsOverTheFarGround) {
    MakeSky(false);
    ASSERT_NE(sky->List(Sky::kDomeList), 0u);
    ASSERT_NE(sky->List(Sky::kHighCloudList), 0u);
    ASSERT_NE(sky->List(Sky::kLowCloudList), 0u);
    ASSERT_NE(sky->List(Sky::kHorizonEastList), 0u);
    sky->Draw(camera);
    sky->DrawGroundPlane(camera);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int blue = 0;
    int black = 0;
    for (int y = kSide / 2 + 8; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const std::uint32_t c = gl_.Pixel(x, y);
            blue += Blue(c) > Red(c) + 30 ? 1 : 0;
            black += std::max({Red(c), Green(c), Blue(c)}) < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, kSide * 8) << "the dome's blue between the clouds";
    EXPECT_EQ(black, 0);
    // Below the horizon the far ground, lit, not the sky's blue.
    for (int x = 0; x < kSide; x += 8) {
        const std::uint32_t c = gl_.Pixel(x, 2);
        EXPECT_LT(Blue(c), Red(c) + 10) << std::hex << c;
        EXPECT_GT(Red(c), 40) << std::hex << c;
    }
    // Nothing of the sky is in the depth buffer.
    EXPECT_FLOAT_EQ(DepthAt(kSide / 2, kSide - 2), 1.0f);
    EXPECT_FLOAT_EQ(DepthAt(kSide / 2, 2), 1.0f);
}

TEST_F(MadeSkyGl, TheHorizonsDepthPassWritesDepthAndNoColour) {
    // An evening sun low in the west-north-west, the view level towards it.
    MakeSky(false, 18.5f);
    Vector3 toSun = sky->SunSprite()->position;
    toSun.z = 0.0f;
    camera.SetDirection(toSun.Normalized(), nullptr);
    camera.ApplyProjection(true);
    sky->UpdateSunlight(0.0f);
    sky->Draw(camera);
    ASSERT_FALSE(sky->SunHidden());
    glClear(GL_COLOR_BUFFER_BIT);
    sky->DrawHorizonDepth();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    bool panelDepth = false;
    for (int y = kSide / 2 - 2; y <= kSide / 2 + 6; ++y) panelDepth = panelDepth || DepthAt(kSide / 2, y) < 1.0f;
    EXPECT_TRUE(panelDepth) << "the panels along the horizon";
    EXPECT_FLOAT_EQ(DepthAt(kSide / 2, kSide - 2), 1.0f) << "the sky above them";
    for (int y = 0; y < kSide; y += 8) EXPECT_EQ(gl_.Pixel(kSide / 2, y) & 0xFFFFFFu, 0u) << y;
}

TEST_F(MadeSkyGl, OvercastHidesTheDomeBehindGrey) {
    MakeSky(true);
    sky->Draw(camera);
    const std::uint32_t c = gl_.Pixel(kSide / 2, kSide - 2);
    EXPECT_LT(std::abs(Blue(c) - Red(c)), 25) << std::hex << c;
    EXPECT_GT(Red(c), 80) << std::hex << c;
    EXPECT_TRUE(sky->SunHidden());
}

}  // namespace
