// The battle's sky and cameras at set-up: the sky made from the mission
// (its month counted from 1, the haze level's dome) with the clouds, the
// horizon and the ground each weather asks for and the cloud shadows set
// drifting with the wind; the daylight read from the sky; the cameras held
// to the ground between 1.7 m and 2000 m above it, placed at the sides'
// start views for each local side with equal overview cameras, and a camera
// panned over a hill keeping its height above the ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/CloudShadowTexture.h"
#include "platform/Random.h"
#include "scene/Sky.h"
#include "support/FakeBattleHost.h"
#include "support/RecordingSkyOutput.h"
#include "turns/MissionParameters.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kPlateau = 20.0f;

// A 128 m square map with a hill whose flat top (20 m up, 20 m across the
// middle) slopes to the plain 40 m from the centre.
BattleMap* MakeHillMap() {
    auto* map = new BattleMap(8, 8, nullptr);
    for (std::int32_t j = 0; j < map->samplesY; ++j) {
        for (std::int32_t i = 0; i < map->samplesX; ++i) {
            const float r = std::hypot(static_cast<float>(i) - 64.0f, static_cast<float>(j) - 64.0f);
            map->grid.Set(i, j, kPlateau * std::clamp((40.0f - r) / 20.0f, 0.0f, 1.0f));
        }
    }
    return map;
}

// The texture name of a recorded load (its last three words are modes).
std::string LoadedName(std::string entry) {
    for (int word = 0; word < 3; ++word) entry.erase(entry.rfind(' '));
    return entry.substr(5);
}

class BattleSceneSetUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        gMissionParameters = MissionParameters{};
        ResetRandom();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->AttachMap(MakeHillMap());
        battle->skyOutput = &out;
        out.alphaModes = {{"alpha clouds", 2}, {"alpha clouds2", 2}};
    }

    // The cloud shadow's drift angle, from how far it moves in a second.
    static float DriftAngle(CloudShadowTexture& shadow) {
        const float u = shadow.U();
        const float v = shadow.V();
        shadow.Update(shadow.StartTime() + 100000u);
        return std::atan2(v - shadow.V(), u - shadow.U());
    }

    FakeBattleHost host;
    RecordingSkyOutput out;
    std::unique_ptr<Battle> battle;
};

TEST_F(BattleSceneSetUpTest, EachWeatherGetsItsCloudsHorizonAndGround) {
    struct Case {
        const char* name;
        std::int32_t weather;  // a row of the weather table
        std::vector<std::string> clouds;
        const char* horizon;
        bool cloudShadows;
    } cases[] = {
        {"clear", 0, {"alpha clouds", "alpha clouds2"}, "mountains", true},
        {"haze", 1, {"alpha clouds"}, "mountains haze", false},
        {"thick haze", 2, {}, "mountains thick haze", false},
        {"overcast", 3, {"overcast clouds"}, "mountains", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.log.clear();
        gMissionParameters.weather = c.weather;
        gMissionParameters.windDirection = 2;  // from the east: W = 270 degrees
        battle->map->cloudShadow = std::make_unique<CloudShadowTexture>(nullptr, "alpha clouds2", 1.0f, 100.0f, 1.0f);
        battle->CreateSky();
        ASSERT_NE(battle->sky, nullptr);
        std::vector<std::string> clouds;
        for (const std::string& load : out.Starting("load ")) {
            const std::string name = LoadedName(load);
            if (name.find("clouds") != std::string::npos) clouds.push_back(name);
        }
        EXPECT_EQ(clouds, c.clouds);
        EXPECT_EQ(out.Starting("load " + std::string(c.horizon) + " north").size(), 1u);
        EXPECT_EQ(out.Starting("load mountains").size(), 4u);
        EXPECT_EQ(out.log.back().rfind("load ground dirt ", 0), 0u);
        EXPECT_EQ(battle->sky->HighCloudTexture().texture != 0, !c.clouds.empty() && c.clouds[0] == "alpha clouds");
        EXPECT_EQ(battle->sky->LowCloudTexture().texture != 0, c.clouds.size() == 2 || c.weather == 3);
        EXPECT_EQ(battle->sky->HazeLevel(), c.weather == 3 ? 0 : c.weather);
        CloudShadowTexture& shadow = *battle->map->cloudShadow;
        if (c.cloudShadows) {
            EXPECT_FLOAT_EQ(shadow.Speed(), 14.0f);
            const float w = 1.5f * kPi;
            float d = DriftAngle(shadow) - w;
            while (d < -kPi) d += 2.0f * kPi;
            while (d > kPi) d -= 2.0f * kPi;
            EXPECT_LE(std::abs(d), 10.0f * kPi / 180.0f + 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(shadow.Speed(), 0.0f);
        }
    }
}

TEST_F(BattleSceneSetUpTest, TheSkyTakesTheMissionsDatePlaceAndWindFromOne) {
    gMissionParameters.year = 2008;
    gMissionParameters.month = 5;  // June, counted from 0
    gMissionParameters.day = 21;
    gMissionParameters.startTime = 750;
    battle->CreateSky();
    const Sky& sky = *battle->sky;
    EXPECT_EQ(sky.Year(), 2008);
    EXPECT_EQ(sky.Month(), 6);
    EXPECT_EQ(sky.Day(), 21);
    EXPECT_FLOAT_EQ(sky.StartHour(), 12.5f);
    EXPECT_NEAR(sky.Latitude(), 33.5f * kPi / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(sky.CentreX(), 64.0f);
    EXPECT_FLOAT_EQ(sky.CentreY(), 64.0f);
    // The map's extent sets the layers: a 128 m map, 800 m beyond it.
    SkyShell high;
    high.InitLayer(64.0f, 800.0f, 0.0f, 10.0f, 15000.0f, 6378000.0f);
    EXPECT_FLOAT_EQ(sky.HighShell().capAngle, high.capAngle);
    // The clouds drift away from where the wind comes from.
    EXPECT_FLOAT_EQ(Battle::SkyCloudAngle(0), kPi);
    EXPECT_FLOAT_EQ(Battle::SkyCloudAngle(4), 0.0f);
    EXPECT_FLOAT_EQ(Battle::SkyCloudAngle(6), 0.5f * kPi);
}

TEST_F(BattleSceneSetUpTest, TheDaylightIsTheSkysOnceThereIsOne) {
    battle->daylightLevel = 0.25f;
    EXPECT_FLOAT_EQ(battle->DaylightLevel(), 0.25f) << "no sky yet";
    battle->CreateSky();
    EXPECT_FLOAT_EQ(battle->DaylightLevel(), battle->sky->LightLevel());
}

TEST_F(BattleSceneSetUpTest, CamerasAreHeldBetweenOneMetreSevenAndTwoKilometresOverTheGround) {
    struct Case {
        const char* name;
        Vector3 eye;
        float held;  // the height kept over the ground
    } cases[] = {
        {"below the plain", {10.0f, 10.0f, -5.0f}, 1.7f},
        {"inside the hill", {64.0f, 64.0f, 5.0f}, 1.7f},
        {"over the plain", {10.0f, 10.0f, 30.0f}, 30.0f},
        {"far up", {10.0f, 10.0f, 3000.0f}, 2000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle->PlaceMainCamera(c.eye, Vector3(1.0f, 0.0f, 0.0f));
        const Camera& camera = battle->mainCamera1;
        EXPECT_EQ(camera.terrain, battle->map);
        EXPECT_FLOAT_EQ(camera.heightAboveGround, c.held);
        EXPECT_FLOAT_EQ(camera.terrainSampleRadius, 5.0f);
        EXPECT_NEAR(camera.eye.z - battle->map->HeightAt(c.eye.x, c.eye.y), c.held, 1e-3f);
    }
}

TEST_F(BattleSceneSetUpTest, ACameraPannedOverAHillKeepsItsHeightAboveTheGround) {
    battle->SetUpCameraBounds();
    battle->PlaceMainCamera(Vector3(10.0f, 64.0f, 12.0f), Vector3(1.0f, 0.0f, 0.0f));
    Camera& camera = battle->mainCamera1;
    for (int step = 0; step < 54; ++step) {
        camera.MoveForward(1.0f, true);
        const float ground = battle->map->HeightAt(camera.eye.x, camera.eye.y);
        // The ground just ahead may stand higher than under the eye.
        ASSERT_GE(camera.eye.z - ground, 12.0f - 1e-3f) << camera.eye.x;
        ASSERT_LE(camera.eye.z - ground, 12.0f + 5.5f) << camera.eye.x;
    }
    // On the hill's flat top.
    EXPECT_NEAR(camera.eye.x, 64.0f, 1e-3f);
    EXPECT_NEAR(camera.eye.z, kPlateau + 12.0f, 1e-3f);
}

TEST_F(BattleSceneSetUpTest, TheCamerasStartAtTheSidesViewsAndTheOverviewsAgree) {
    battle->startViews[0] = {Vector3(10.0f, 10.0f, 20.0f), Vector3(1.0f, 0.0f, 0.0f)};
    battle->startViews[1] = {Vector3(120.0f, 120.0f, 40.0f), Vector3(-1.0f, 0.0f, 0.0f)};
    struct Case {
        std::int32_t localSide;
        int first;   // the start view of player 1's main camera
        int second;  // and of player 2's
    } cases[] = {{0, 0, 1}, {1, 1, 0}, {5, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.localSide);
        host.localSide = c.localSide;
        battle->SetUpCameraBounds();
        battle->InitCameras();
        const auto& one = battle->startViews[c.first];
        const auto& two = battle->startViews[c.second];
        EXPECT_FLOAT_EQ(battle->mainCamera1.eye.x, one.eye.x);
        EXPECT_FLOAT_EQ(battle->mainCamera1.direction.x, one.direction.x);
        EXPECT_FLOAT_EQ(battle->mainCamera2.eye.x, two.eye.x);
        EXPECT_FLOAT_EQ(battle->mainCamera2.direction.x, two.direction.x);
        // Both held to the ground at the start view's height over it.
        EXPECT_NEAR(battle->mainCamera1.eye.z, one.eye.z, 1e-3f);
        EXPECT_NEAR(battle->mainCamera2.eye.z, two.eye.z, 1e-3f);
        EXPECT_EQ(battle->mainCamera2.terrain, battle->map);
        EXPECT_FLOAT_EQ(battle->mainCamera1.verticalFov, 38.0f);
        EXPECT_FLOAT_EQ(battle->mainCamera2.verticalFov, 38.0f);
        // The overview: straight down from 2000 m over the centre, and
        // player 2's the same camera.
        const Camera& overview = battle->overviewCamera1;
        EXPECT_FLOAT_EQ(overview.eye.x, 64.0f);
        EXPECT_FLOAT_EQ(overview.eye.y, 64.0f);
        EXPECT_FLOAT_EQ(overview.eye.z, 2000.0f);
        EXPECT_FLOAT_EQ(overview.direction.z, -1.0f);
        EXPECT_FLOAT_EQ(overview.nearDistance, 20.0f);
        EXPECT_FLOAT_EQ(overview.farDistance, 3000.0f);
        const Camera& copy = battle->overviewCamera2;
        EXPECT_EQ(copy.eye, overview.eye);
        EXPECT_EQ(copy.direction, overview.direction);
        EXPECT_EQ(copy.up, overview.up);
        EXPECT_FLOAT_EQ(copy.verticalFov, overview.verticalFov);
        EXPECT_FLOAT_EQ(copy.horizontalFov, overview.horizontalFov);
        EXPECT_FLOAT_EQ(copy.nearDistance, overview.nearDistance);
        EXPECT_FLOAT_EQ(copy.farDistance, overview.farDistance);
        EXPECT_EQ(copy.boundsMode, overview.boundsMode);
    }
}

TEST_F(BattleSceneSetUpTest, TheMainCameraIsBoundedAroundTheMap) {
    battle->SetUpCameraBounds();
    const Camera& camera = battle->mainCamera1;
    EXPECT_EQ(camera.boundsMode, 1);
    EXPECT_FLOAT_EQ(camera.bounds.xmin, -150.0f);
    EXPECT_FLOAT_EQ(camera.bounds.xmax, 128.0f + 150.0f);
    EXPECT_FLOAT_EQ(camera.bounds.zmin, 1.7f);
    EXPECT_EQ(camera.terrain, battle->map) << "held to the ground";
    EXPECT_EQ(battle->mainCamera2.terrain, battle->map);
}

}  // namespace
