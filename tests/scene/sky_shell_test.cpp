// The sky's shells: the cloud layers' caps and ring counts for a map's size
// (the battle's values, and a line that meets nothing), the dome reaching just below
// the horizon, and the vertices and texture coordinates each kind of shell
// generates: the dome's and the polar layer's fan and strips, the planar
// layer's repeats and the horizon panels' one band.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "scene/SkyShell.h"

namespace {

constexpr float kPi = 3.14159265f;

// The battle's sky over a map of 2 km: half extent 1,000 m, reach 800 m, an
// eye 10 m up, layers 15,000 m and 7,500 m over an earth of 6,378 km.
SkyShell Layer(float altitude, float halfExtent = 1000.0f) {
    SkyShell shell;
    shell.InitLayer(halfExtent, 800.0f, 0.0f, 10.0f, altitude, 6378000.0f);
    return shell;
}

struct Point {
    float s, t, x, y, z;
};

// Collects the shell as primitives of points.
class VectorSink final : public ShellVertexSink {
public:
    struct Primitive {
        bool fan;
        std::vector<Point> points;
    };
    void BeginFan() override { primitives.push_back({true, {}}); }
    void BeginStrip() override { primitives.push_back({false, {}}); }
    void TexCoord(float s, float t) override {
        s_ = s;
        t_ = t;
    }
    void Vertex(float x, float y, float z) override { primitives.back().points.push_back({s_, t_, x, y, z}); }
    void End() override {}

    std::vector<Primitive> primitives;

private:
    float s_ = 0.0f;
    float t_ = 0.0f;
};

TEST(SkyShell, CloudLayersCoverTheMapWithRingsOfAtMostATenthOfADegree) {
    struct Case {
        const char* name;
        float altitude;
        float halfExtent;
        float cap;
        std::int32_t rings;
    } cases[] = {
        {"high layer over 2 km", 15000.0f, 1000.0f, 0.082094f, 48},
        {"low layer over 2 km", 7500.0f, 1000.0f, 0.062485f, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SkyShell shell = Layer(c.altitude, c.halfExtent);
        EXPECT_NEAR(shell.capAngle, c.cap, 2e-5f);
        EXPECT_EQ(shell.ringCount, c.rings);
        EXPECT_FLOAT_EQ(shell.ringStep * static_cast<float>(shell.ringCount), shell.capAngle);
        // Centred at the earth's centre, its top at the altitude.
        EXPECT_FLOAT_EQ(shell.centreZ, -6378000.0f);
        EXPECT_FLOAT_EQ(shell.radius + shell.centreZ, c.altitude);
    }
    // A layer over no map with no reach from an eye on the ground: the line
    // meets nothing, which stands for the whole sphere.
    SkyShell degenerate;
    degenerate.InitLayer(0.0f, 0.0f, 0.0f, 0.0f, 15000.0f, 6378000.0f);
    EXPECT_FLOAT_EQ(degenerate.capAngle, kPi);
    EXPECT_FLOAT_EQ(ShellCapAngle(0.0f, 0.0f, 0.0f, 15000.0f, 6393000.0f), kPi);
}

TEST(SkyShell, TheDomeReachesJustBelowTheHorizonInSixRings) {
    SkyShell dome;
    const SkyShell high = Layer(15000.0f);
    dome.InitDome(high);
    EXPECT_EQ(dome.ringCount, 6);
    EXPECT_NEAR(dome.ringStep * 6.0f * 180.0f / kPi, 90.76f, 0.01f);
    EXPECT_FLOAT_EQ(dome.radius, 0.45f * high.radius);
    EXPECT_FLOAT_EQ(dome.centreZ, 0.0f);
}

TEST(SkyShell, TheDomeAndThePolarLayerAreAFanAndStripsOverTheCircle) {
    const SkyShell high = Layer(15000.0f);
    for (const std::int32_t kind : {kShellDome, kShellHighLayer}) {
        SCOPED_TRACE(kind);
        VectorSink sink;
        BuildShellGeometry(sink, high, kind, 0.0f);
        ASSERT_EQ(sink.primitives.size(), static_cast<std::size_t>(high.ringCount));
        const auto& fan = sink.primitives[0];
        ASSERT_TRUE(fan.fan);
        ASSERT_EQ(fan.points.size(), 18u);  // the apex and 17 azimuths
        EXPECT_FLOAT_EQ(fan.points[0].z, high.centreZ + high.radius);
        EXPECT_FLOAT_EQ(fan.points[0].s, 0.5f);
        EXPECT_FLOAT_EQ(fan.points[0].t, kind == kShellDome ? 1.0f : 0.5f);
        for (std::size_t i = 1; i < sink.primitives.size(); ++i) {
            EXPECT_FALSE(sink.primitives[i].fan);
            EXPECT_EQ(sink.primitives[i].points.size(), 34u);
        }
        // The last strip's lower points lie on the rim, the circle closed.
        const auto& rim = sink.primitives.back().points;
        const float rimRadius = high.radius * std::sin(high.capAngle);
        EXPECT_NEAR(std::hypot(rim[1].x, rim[1].y), rimRadius, rimRadius * 1e-5f);
        EXPECT_NEAR(rim[1].x, rim[33].x, 1.0f);
        EXPECT_NEAR(rim[1].y, rim[33].y, 1.0f);
        if (kind == kShellDome) {
            EXPECT_FLOAT_EQ(rim[1].t, 0.0f);
            EXPECT_NEAR(rim[0].t, 1.0f / static_cast<float>(high.ringCount), 1e-6f);
            EXPECT_FLOAT_EQ(rim[33].s, 1.0f);
        } else {
            // The cap onto the disc of radius 0.5 about the texture's centre.
            EXPECT_NEAR(std::hypot(rim[1].s - 0.5f, rim[1].t - 0.5f), 0.5f, 1e-5f);
            EXPECT_NEAR(rim[17].s, 0.0f, 1e-5f);  // azimuth 180 degrees
        }
    }
}

TEST(SkyShell, ThePlanarLayerRepeatsItsTextureByPosition) {
    const SkyShell low = Layer(7500.0f);
    const float p = 10.0f / (low.radius * std::sin(low.capAngle));
    VectorSink sink;
    BuildShellGeometry(sink, low, kShellLowLayer, p);
    for (const auto& primitive : sink.primitives) {
        for (const Point& point : primitive.points) {
            EXPECT_FLOAT_EQ(point.s, point.x * p);
            EXPECT_FLOAT_EQ(point.t, point.y * p);
        }
    }
    // Across the rim's radius: ten repeats.
    EXPECT_NEAR(sink.primitives.back().points[1].s, 10.0f, 1e-3f);
}

TEST(SkyShell, HorizonPanelsAreTheDomesLowestBandOverAQuarterEach) {
    SkyShell dome;
    dome.InitDome(Layer(15000.0f));
    const float p = 1.0f / 0.52f;
    struct Case {
        std::int32_t kind;
        float firstAzimuthDegrees;
        float firstS;
    } cases[] = {
        {kShellHorizonEast, 315.0f, 0.0f},
        {kShellHorizonNorth, 45.0f, 1.0f},
        {kShellHorizonWest, 135.0f, 3.0f},
        {kShellHorizonSouth, 225.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        VectorSink sink;
        BuildShellGeometry(sink, dome, c.kind, p);
        ASSERT_EQ(sink.primitives.size(), 1u);
        const auto& band = sink.primitives[0].points;
        ASSERT_EQ(band.size(), 10u);  // five azimuths, four quads
        EXPECT_NEAR(std::atan2(band[0].y, band[0].x) * 180.0f / kPi + (c.firstAzimuthDegrees > 180.0f ? 360.0f : 0.0f),
                    c.firstAzimuthDegrees, 1e-3f);
        EXPECT_NEAR(band[0].s, c.firstS, 1e-5f);
        EXPECT_NEAR(band[8].s, c.firstS - 1.0f, 1e-5f);
        // The upper ring at p, the horizon ring at 0 (just below z = 0).
        EXPECT_FLOAT_EQ(band[0].t, p);
        EXPECT_FLOAT_EQ(band[1].t, 0.0f);
        EXPECT_LT(band[1].z, 0.0f);
        EXPECT_GT(band[0].z, 0.0f);
    }
}

}  // namespace
