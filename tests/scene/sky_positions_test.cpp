// Where the sky puts the sun, the moon and the planets: at 45 degrees north
// on 21 June 2005 the sun stands 68.44 degrees up due south at noon and
// 21.56 degrees down due north at midnight, and it turns with the game clock;
// the sun's orbit needs no Newton steps and the moon's does; a full moon's
// phase is near 0 and a new moon's near 1; magnitudes are stored truncated;
// the meridian's north of a zenith; the battle's sky takes the mission's
// month counted from 0.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "scene/Sky.h"
#include "scene/SkyPositions.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "support/RecordingSkyOutput.h"
#include "support/VectorExpect.h"
#include "turns/MissionParameters.h"

namespace {

constexpr float kToDegrees = 57.29578f;

std::unique_ptr<Sky> MakeSky(RecordingSkyOutput& out, float hour, std::int32_t year = 2005, std::int32_t month = 6,
                             std::int32_t day = 21, float latitude = 45.0f) {
    return std::make_unique<Sky>(year, month, day, hour, latitude, 0, nullptr, 2000.0f, 800.0f, 0.0f, 10.0f, 0.5f,
                                 &out);
}

// A body's direction in the local frame at the sky's current hour.
Vector3 Local(const Sky& sky, std::int32_t body) {
    Vector3 v = sky.Positions().bodies[body].Normalized();
    v.Rotate(sky.CurrentRotation());
    return v;
}

float ElevationDegrees(const Vector3& v) { return v.Elevation() * kToDegrees; }

TEST(SkyPositions, TheSunAtMidsummerNoonAndMidnightAt45North) {
    struct Case {
        float hour;
        float elevation;
        float northward;  // the sign of y: +1 due north, -1 due south
    } cases[] = {{12.0f, 68.44f, -1.0f}, {0.0f, -21.56f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour);
        RecordingSkyOutput out;
        const auto sky = MakeSky(out, c.hour);
        const Vector3 sun = Local(*sky, kSkySun);
        EXPECT_NEAR(ElevationDegrees(sun), c.elevation, 0.05f);
        EXPECT_NEAR(sun.x, 0.0f, 0.01f) << "on the meridian";
        EXPECT_GT(sun.y * c.northward, 0.0f);
        // The sprite stands there, far out.
        ExpectNear(sky->SunSprite()->position, sun * 1000000.0f, 20.0f);
    }
}

TEST(SkyPositions, TheSkyTurnsWithTheGameClock) {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    RecordingSkyOutput out;
    environment.SetGameTime(1);
    const auto sky = MakeSky(out, 6.0f);
    environment.SetGameTime(6u * 3600000u);
    EXPECT_NEAR(sky->CurrentHour(), 12.0f, 1e-4f);
    EXPECT_FLOAT_EQ(sky->StartHour(), 6.0f) << "the positions keep the start";
    RecordingSkyOutput noon;
    const auto atNoon = MakeSky(noon, 12.0f);
    environment.SetGameTime(1);
    const Vector3 expected = Local(*atNoon, kSkySun);
    environment.SetGameTime(6u * 3600000u);
    ExpectNear(Local(*sky, kSkySun), expected, 2e-3f);
    // Past midnight the sky keeps turning.
    environment.SetGameTime(20u * 3600000u);
    EXPECT_NEAR(sky->CurrentHour(), 26.0f, 1e-4f);
    EXPECT_LT(Local(*sky, kSkySun).z, 0.0f) << "two in the morning";
}

TEST(SkyPositions, OnlyTheMoonsOrbitIsIterated) {
    const SkyBodyPositions p = SunMoonPosition(2005, 6, 21, 12.0f);
    EXPECT_EQ(p.sunIterations, 0);
    EXPECT_GT(p.moonIterations, 0);
    // Kepler's equation with and without the Newton steps.
    EXPECT_EQ(SolveKepler(0.05f, 1.0f, 1.0f).iterations, 0);
    const KeplerOrbit solved = SolveKepler(0.2f, 1.0f, 1.0f);
    EXPECT_GT(solved.iterations, 0);
    EXPECT_LE(solved.iterations, 100);
    // The true anomaly's eccentric anomaly solves E - e sin E = M.
    const float e = 0.2f;
    const float big = 2.0f * std::atan(std::sqrt((1.0f - e) / (1.0f + e)) * std::tan(solved.trueAnomaly / 2.0f));
    EXPECT_NEAR(big - e * std::sin(big), 1.0f, 1e-5f);
}

TEST(SkyPositions, TheMoonsPhaseRunsFromFullToNew) {
    struct Case {
        std::int32_t month, day;
        float hour;
        bool full;
    } cases[] = {{6, 22, 4.0f, true}, {6, 6, 21.0f, false}, {1, 25, 10.0f, true}, {1, 10, 12.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        const SkyBodyPositions p = SunMoonPosition(2005, c.month, c.day, c.hour);
        if (c.full) {
            EXPECT_LT(p.moonPhase, 0.03f);
        } else {
            EXPECT_GT(p.moonPhase, 0.97f);
        }
        EXPECT_GE(p.moonPhase, 0.0f);
        EXPECT_LE(p.moonPhase, 1.0f);
        EXPECT_NEAR(p.moonDistanceFactor, 1.0f, 0.03f);
        // The moon some 56 to 64 earth radii away.
        const float r = p.bodies[kSkyMoon].Length();
        EXPECT_GT(r, 55.0f);
        EXPECT_LT(r, 65.0f);
    }
}

TEST(SkyPositions, PlanetMagnitudesAreStoredTruncated) {
    EXPECT_EQ(MagnitudeHundredths(-4.349f), -434);
    EXPECT_EQ(MagnitudeHundredths(1.239f), 123);
    const SkyBodyPositions p = SunMoonPosition(2005, 6, 21, 12.0f);
    // Venus is the brightest planet, Uranus the faintest; every planet's
    // direction is scaled out to the stars.
    EXPECT_LT(p.magnitudes[3], -350);
    EXPECT_GT(p.magnitudes[3], -480);
    EXPECT_GT(p.magnitudes[7], 540);
    EXPECT_LT(p.magnitudes[7], 600);
    for (std::int32_t row = kSkyFirstPlanet; row < kSkyBodyCount; ++row) {
        EXPECT_NEAR(p.bodies[row].Length(), kSkyPointDistance, 2.0f) << row;
    }
    // Saturn's rings: the same planet seen with and without them.
    const float plain = PlanetMagnitude(6, 9.0f, 0.0f, 0.0f, 9.5f, 2000.0f, 0.0f, 0.0f);
    EXPECT_NE(plain, PlanetMagnitude(6, 9.0f, 0.0f, 0.0f, 9.5f, 2000.0f, 1.5f, 0.0f));
}

TEST(SkyPositions, MeridianNorthPointsUpInTheZenithsVerticalPlane) {
    const float phi = 45.0f * kSkyDegreesToRadians;
    ExpectNear(MeridianNorth(Vector3(0.0f, -std::cos(phi), std::sin(phi))),
               Vector3(0.0f, std::sin(phi), std::cos(phi)), 1e-6f);
    ExpectNear(MeridianNorth(Vector3(0.3f, -0.6f, 0.0f)), Vector3(0.0f, 0.0f, 1.0f), 0.0f);
    ExpectNear(MeridianNorth(Vector3(0.0f, 0.0f, 1.0f)), Vector3(-1.0f, 0.0f, 0.0f), 0.0f);
    // Off the y-z plane: perpendicular to v, unit, upwards.
    const Vector3 v(0.4f, -0.5f, 0.7f);
    const Vector3 n = MeridianNorth(v);
    EXPECT_NEAR(n.Dot(v), 0.0f, 1e-6f);
    EXPECT_NEAR(n.Length(), 1.0f, 1e-6f);
    EXPECT_GT(n.z, 0.0f);
    EXPECT_NEAR(n.Cross(v).z, 0.0f, 1e-6f) << "in v's vertical plane";
    // The frame's rotation takes north and up where they belong.
    const Quaternion q = FrameRotation(n, v.Normalized());
    Vector3 a = n;
    a.Rotate(q);
    ExpectNear(a, Vector3(0.0f, 1.0f, 0.0f), 1e-5f);
}

TEST(SkyPositions, TheBattlesSkyTakesTheMissionsMonthFromZero) {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;
    RecordingSkyOutput out;
    gMissionParameters = MissionParameters{};
    gMissionParameters.year = 2005;
    gMissionParameters.month = 5;
    gMissionParameters.day = 21;
    gMissionParameters.startTime = 12 * 60;
    auto battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    battle->skyOutput = &out;
    battle->CreateSky();
    ASSERT_NE(battle->sky, nullptr);
    EXPECT_EQ(battle->sky->Month(), 6);
    EXPECT_FLOAT_EQ(battle->sky->StartHour(), 12.0f);
    // The region's latitude (33.5 degrees north): the noon sun higher.
    EXPECT_NEAR(ElevationDegrees(Local(*battle->sky, kSkySun)), 90.0f - 33.5f + 23.44f, 0.1f);
    battle.reset();
    gBattle = nullptr;
    gMissionParameters = MissionParameters{};
}

}  // namespace
