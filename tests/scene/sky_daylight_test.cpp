// The daylight from the sun's and the moon's elevations and the cloud cover:
// the light fraction's ramp and the cloud's dimming; a sun 20 degrees up in
// clear weather (the full-day sky, light 0, the fill light, the ambient);
// full overcast (the sun hidden, no fill light, the light in the ambient);
// a night without moon (light 0 from below, the lowest light level, no
// shadows); the sun on the horizon with the moon up; when the moon's light
// gives shadows under cloud; the stars built once when the sky gets dark;
// and how far a low sun's light is raised with and without depth clamping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "model/Sprite.h"
#include "scene/Sky.h"
#include "support/RecordingSkyOutput.h"
#include "support/VectorExpect.h"

namespace {

constexpr float kToRadians = 0.017453292f;

// A direction at an elevation (degrees), towards the south-west.
Vector3 At(float elevationDegrees) {
    const float e = elevationDegrees * kToRadians;
    return Vector3(-0.6f * std::cos(e), -0.8f * std::cos(e), std::sin(e)) * 1000000.0f;
}

class SkyDaylight : public ::testing::Test {
protected:
    // A sky on the day of a full moon (2005-06-22) from the hour, its bodies
    // then put where the case wants them.
    void Make(float hour = 0.0f) {
        sky = std::make_unique<Sky>(2005, 6, 22, hour, 45.0f, 0, nullptr, 2000.0f, 800.0f, 0.0f, 10.0f, 0.5f,
                                    &out);
        ASSERT_LT(sky->Positions().moonPhase, 0.05f);
    }
    bool Light(float sunDegrees, float moonDegrees, float cover) {
        sky->SunSprite()->position = At(sunDegrees);
        sky->MoonSprite()->position = At(moonDegrees) * 1.01f;
        from = out.log.size();
        return sky->UpdateSunlight(cover);
    }
    bool Logged(const std::string& entry) const {
        const auto since = out.Since(from);
        return std::find(since.begin(), since.end(), entry) != since.end();
    }

    RecordingSkyOutput out;
    std::unique_ptr<Sky> sky;
    std::size_t from = 0;
};

TEST(SkyLight, TheLightFractionRampsOverTenDegreesAndCloudDimsIt) {
    EXPECT_FLOAT_EQ(ElevationLight(-0.1f), 0.0f);
    EXPECT_FLOAT_EQ(ElevationLight(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(ElevationLight(5.0f * kToRadians), 0.5f);
    EXPECT_FLOAT_EQ(ElevationLight(0.17453292f), 1.0f);
    EXPECT_FLOAT_EQ(ElevationLight(1.2f), 1.0f);
    struct Case {
        float c, v, expected;
    } cases[] = {{0.0f, 0.9f, 0.9f}, {0.5f, 0.2f, 0.1f}, {0.5f, 0.3f, 0.2f}, {1.0f, 1.0f, 0.8f}, {-1.0f, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        float v = c.v;
        ApplyCloudCover(c.c, v);
        EXPECT_FLOAT_EQ(v, c.expected) << c.c << " " << c.v;
    }
}

TEST(SkyLight, ALowLightIsRaisedLessWithDepthClamping) {
    struct Case {
        float e;
        bool clamp;
        float raise;
    } cases[] = {{0.0f, true, 5.0f},   {4.0f, true, 3.0f},   {10.0f, true, 0.0f},      {0.0f, false, 10.0f},
                 {6.0f, false, 6.0f},  {15.0f, false, 0.0f}, {-3.0f, false, 0.0f},     {30.0f, true, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(LightRaiseDegrees(c.e, c.clamp), c.raise, 1e-4f) << c.e << " " << c.clamp;
    }
}

TEST_F(SkyDaylight, TheLightIsRaisedByTheOutputsDepthClamping) {
    Make();
    for (const bool clamp : {false, true}) {
        out.depthClamp = clamp;
        Light(4.0f, -30.0f, 0.0f);
        const float raised = out.lightPosition[0].Elevation() / kToRadians;
        EXPECT_NEAR(raised, 4.0f + LightRaiseDegrees(4.0f, clamp), 0.01f) << clamp;
        EXPECT_TRUE(out.lightDirectional[0]);
    }
}

TEST_F(SkyDaylight, TheSunTwentyDegreesUpInClearWeather) {
    Make();
    EXPECT_FALSE(Light(20.0f, -30.0f, 0.0f));
    EXPECT_FLOAT_EQ(sky->SkyColour()[0], 0.6f);
    EXPECT_FLOAT_EQ(sky->SkyColour()[1], 1.0f);
    EXPECT_FLOAT_EQ(sky->SkyColour()[2], 1.0f);
    EXPECT_FLOAT_EQ(sky->Brightness(), 1.0f);
    EXPECT_TRUE(Logged("light 0 colour 0.919 0.920 0.920"));
    EXPECT_TRUE(Logged("light 1 colour 0.371 0.371 0.371"));
    EXPECT_NEAR(out.lightColour[1].x, 0.3705f, 1e-5f);
    ExpectNear(out.ambient, Vector3(0.3198f, 0.3198f, 0.3198f), 1e-5f);
    EXPECT_EQ(out.lights, 2);
    EXPECT_FLOAT_EQ(sky->LightLevel(), 1.0f);
    EXPECT_FALSE(sky->SunHidden());
    // Light 0 along the sun (high enough not to be raised); the fill light
    // from the other side, above.
    ExpectNear(out.lightPosition[0].Normalized(), At(20.0f).Normalized(), 1e-5f);
    ExpectNear(out.lightPosition[1], Vector3(9000.0f * 0.6f, 9000.0f * 0.8f, 5000.0f), 0.05f);
    EXPECT_NEAR(sky->LightAngle(), 20.0f * kToRadians, 1e-5f);
}

TEST_F(SkyDaylight, FullOvercastHidesTheSunAndPutsTheLightInTheAmbient) {
    Make();
    EXPECT_FALSE(Light(20.0f, -30.0f, 1.0f));
    EXPECT_TRUE(sky->SunHidden());
    EXPECT_EQ(out.lights, 1) << "no fill light";
    EXPECT_FALSE(Logged("light 1 at"));
    // s = 0.8: the light colour (0.8, 0.8, 0.8), a = 0.15, k = 0.39; x =
    // 1.19 scales it by 0.9525.
    EXPECT_TRUE(Logged("light 0 colour 0.156 0.156 0.156"));
    ExpectNear(out.ambient, Vector3(0.762f, 0.762f, 0.762f), 1e-4f);
    EXPECT_FLOAT_EQ(sky->Brightness(), 0.85f);
    // At night the ambient stays at 0.18 at least.
    Light(-30.0f, -30.0f, 1.0f);
    ExpectNear(out.ambient, Vector3(0.18f, 0.18f, 0.18f), 1e-6f);
}

TEST_F(SkyDaylight, ANightWithoutMoonIsLitFromBelowAtTheLowestLevel) {
    Make();
    EXPECT_TRUE(Light(-20.0f, -10.0f, 0.0f));
    ExpectNear(out.lightPosition[0], Vector3(0.0f, 0.0f, -50000.0f), 0.0f);
    EXPECT_TRUE(Logged("light 0 colour 0.000 0.000 0.000"));
    EXPECT_EQ(out.lights, 1);
    EXPECT_FLOAT_EQ(sky->LightLevel(), 0.02f);
    EXPECT_FLOAT_EQ(sky->Brightness(), 0.0f);
    EXPECT_FLOAT_EQ(sky->SkyColour()[2], 0.0f);
    EXPECT_TRUE(sky->SunHidden());
    EXPECT_FLOAT_EQ(sky->CloudNightFloor(), 0.04f);
}

TEST_F(SkyDaylight, TheSunOnTheHorizonLeavesTheSceneToTheMoon) {
    Make();
    for (const float c : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(c);
        Light(0.0f, 30.0f, c);
        EXPECT_NEAR(sky->Brightness(), 0.2f * (1.0f - 0.15f * c), 1e-6f);
    }
    Light(0.0f, 30.0f, 0.0f);
    // The full moon's light (0.3 times its lit share) lights the scene
    // from the moon.
    const float m = 0.3f * (1.0f - sky->Positions().moonPhase);
    ExpectNear(out.lightColour[0], Vector3(m, m, m), 1e-6f);
    ExpectNear(out.lightPosition[0].Normalized(), At(30.0f).Normalized(), 1e-5f);
    EXPECT_FLOAT_EQ(sky->LightLevel(), m);
    EXPECT_NEAR(sky->CloudNightFloor(), 0.3f * m + 0.04f, 1e-6f);
}

TEST_F(SkyDaylight, UnderHeavyCloudTheMoonGivesNoShadows) {
    Make();
    EXPECT_TRUE(Light(-30.0f, 40.0f, 0.5f));
    EXPECT_FALSE(Light(-30.0f, 40.0f, 0.4f));
    EXPECT_EQ(out.lights, 2) << "the moon's fill light";
}

TEST_F(SkyDaylight, TheStarsAreBuiltOnceWhenTheSkyGetsDark) {
    Make(12.0f);
    const auto built = [&] { return out.Starting("points").size(); };
    Light(20.0f, -30.0f, 0.0f);
    Light(0.0f, -30.0f, 0.0f);
    EXPECT_NEAR(sky->Brightness(), 0.2f, 1e-6f);
    EXPECT_FALSE(sky->StarsBuilt());
    EXPECT_EQ(built(), 0u);
    Light(-4.0f, -30.0f, 0.0f);
    EXPECT_LT(sky->Brightness(), 0.15f);
    EXPECT_TRUE(sky->StarsBuilt());
    EXPECT_EQ(built(), 1u + 2u * Sky::kStarGroups);
    Light(20.0f, -30.0f, 0.0f);
    Light(-30.0f, -30.0f, 0.0f);
    EXPECT_EQ(built(), 1u + 2u * Sky::kStarGroups) << "never again";
}

}  // namespace
