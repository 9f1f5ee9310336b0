// The sky by day and by night on the GL context from the data maker's
// pictures, at 45 degrees north: at noon no star shows in the blue; at
// midnight of a new moon the dome is dark with bright points on it; at
// midnight of a full moon the stars show and the moon's disc stands where
// the sky puts it. Last, the first scenario (its map, date and region) set
// at midnight: the battle's sky looking up is a dark dome with stars (the
// frame is written as "night sky.bmp" into WARGAME_SMOKE_SHOTS when that is
// set).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "gfx/BmpWriter.h"
#include "gfx/Camera.h"
#include "map/BattleMap.h"
#include "map/MapObjectMaker.h"
#include "model/Sprite.h"
#include "gfx/TextureCache.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "scene/MapObjects.h"
#include "scene/Sky.h"
#include "support/FirstMap.h"
#include "support/MadeDataGlTest.h"
#include "turns/MissionParameters.h"

namespace {

constexpr int kSide = 64;

int Red(std::uint32_t c) { return static_cast<int>(c & 255); }
int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 255); }
int Blue(std::uint32_t c) { return static_cast<int>((c >> 16) & 255); }
int Brightest(std::uint32_t c) { return std::max({Red(c), Green(c), Blue(c)}); }
int Dimmest(std::uint32_t c) { return std::min({Red(c), Green(c), Blue(c)}); }

// How the frame's pixels fall: dark ones, bright points and near-white ones.
struct Census {
    int dark = 0;
    int bright = 0;
    int white = 0;
};

class SkyNightGl : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        glViewport(0, 0, kSide, kSide);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        camera.SetEye(1000.0f, 1000.0f, 10.0f);
        camera.farDistance = 3000.0f;
    }
    void TearDown() override {
        sky.reset();
        // The next test draws in a context of its own: nothing cached from
        // this one may be handed to it.
        if (gEnvironment != nullptr) gEnvironment->Textures().PurgeTextures();
        MadeDataGlTest::TearDown();
    }

    // A clear sky (no cloud layers) of the date and hour at 45 degrees north.
    void MakeSky(std::int32_t month, std::int32_t day, float hour) {
        sky = std::make_unique<Sky>(2005, month, day, hour, 45.0f, 0, nullptr, 2000.0f, 800.0f, 0.0f, 10.0f, 0.5f);
        sky->SetHorizonTextures("mountains", 0.52f);
        sky->SetGroundTexture("ground dirt");
        sky->UpdateSunlight(0.0f);
    }
    // The sky drawn with the camera along the direction.
    void Draw(Sky& drawn, const Vector3& direction, float fov) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera.SetDirection(direction.Normalized(), nullptr);
        camera.SetFieldOfView(fov);
        camera.ApplyProjection(true);
        drawn.UpdateSunlight(0.0f);
        drawn.Draw(camera);
        drawn.DrawGroundPlane(camera);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // The frame as a picture in WARGAME_SMOKE_SHOTS, when that is set.
    void Save(const char* name) const {
        const char* shots = std::getenv("WARGAME_SMOKE_SHOTS");
        if (shots == nullptr) return;
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) pixels.push_back(gl_.Pixel(x, y));
        }
        MemoryStream bmp(0);
        if (!WriteBmp24(bmp, kSide, kSide, pixels.data())) return;
        std::filesystem::create_directories(shots);
        std::ofstream file(std::filesystem::path(shots) / name, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bmp.Data()), static_cast<std::streamsize>(bmp.StoredBytes()));
    }
    Census Count() const {
        Census census;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const std::uint32_t c = gl_.Pixel(x, y);
                census.dark += Brightest(c) < 50 ? 1 : 0;
                census.bright += Brightest(c) > 110 ? 1 : 0;
                census.white += Dimmest(c) > 200 && Brightest(c) - Dimmest(c) < 25 ? 1 : 0;
            }
        }
        return census;
    }

    PerspectiveCamera camera;
    std::unique_ptr<Sky> sky;
};

// Up towards the south, 50 degrees over the horizon.
const Vector3 kUpSouth(0.0f, -0.64f, 0.77f);

TEST_F(SkyNightGl, AtNoonNoStarShows) {
    MakeSky(6, 21, 12.0f);
    Draw(*sky, Vector3(0.0f, 0.64f, 0.77f), 60.0f);
    EXPECT_FALSE(sky->StarsBuilt());
    const Census census = Count();
    EXPECT_EQ(census.white, 0);
    EXPECT_EQ(census.dark, 0) << "a day's blue";
}

TEST_F(SkyNightGl, AtMidnightOfANewMoonBrightPointsStandOnADarkDome) {
    MakeSky(12, 1, 0.0f);
    ASSERT_GT(sky->Positions().moonPhase, 0.9f);
    Draw(*sky, kUpSouth, 60.0f);
    Save("new moon.bmp");
    ASSERT_TRUE(sky->StarsBuilt());
    const Census census = Count();
    EXPECT_GT(census.dark, kSide * kSide * 8 / 10);
    EXPECT_GE(census.bright, 5) << "stars";
}

TEST_F(SkyNightGl, AtMidnightOfAFullMoonTheStarsAndTheMoonsDiscShow) {
    MakeSky(12, 16, 0.0f);
    ASSERT_LT(sky->Positions().moonPhase, 0.1f);
    const Vector3 moon = sky->MoonSprite()->position.Normalized();
    ASSERT_GT(moon.z, 0.5f) << "the December full moon stands high";
    // Away from the moon: stars.
    Draw(*sky, Vector3(-moon.x, -moon.y, moon.z), 60.0f);
    Save("full moon stars.bmp");
    EXPECT_GE(Count().bright, 5);
    // On the moon, narrowly: a bright grey disc in the middle, dark around.
    Draw(*sky, moon, 4.0f);
    Save("full moon.bmp");
    const std::uint32_t centre = gl_.Pixel(kSide / 2, kSide / 2);
    EXPECT_GT(Brightest(centre), 150);
    EXPECT_LT(Brightest(centre) - Dimmest(centre), 30) << "grey";
    const Census census = Count();
    EXPECT_GT(census.bright, 80) << "the disc";
    EXPECT_LT(census.bright, kSide * kSide / 2);
    EXPECT_LT(Brightest(gl_.Pixel(1, 1)), 40) << "night around it";
    // Textured, not the bare white square it is drawn on: the picture's
    // grey has a touch less blue, and its corners are clear.
    int white = 0;
    for (int y = kSide / 2 - 12; y < kSide / 2 + 12; ++y) {
        for (int x = kSide / 2 - 12; x < kSide / 2 + 12; ++x) {
            const std::uint32_t c = gl_.Pixel(x, y);
            white += Red(c) == 255 && Green(c) == 255 && Blue(c) == 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(white, 0);
    EXPECT_LT(Blue(centre), Red(centre));
}

TEST_F(SkyNightGl, TheFirstScenarioSetAtNightShowsADarkDomeWithStars) {
    SeedRandom(3);
    MapObjectMaker* previous = SetMapObjectMaker(InstallMapObjectMaker());
    gMissionParameters = MissionParameters{};
    gMissionParameters.region = 0;
    gMissionParameters.year = 2008;
    gMissionParameters.month = 4;
    gMissionParameters.day = 10;
    gMissionParameters.startTime = 0;
    {
        Battle battle(0);
        ASSERT_NE(BuildFirstBattleMap(battle), nullptr);
        battle.CreateSky();
        ASSERT_NE(battle.sky, nullptr);
        Draw(*battle.sky, kUpSouth, 60.0f);
        const Census census = Count();
        EXPECT_GT(census.dark, kSide * kSide * 8 / 10);
        EXPECT_GE(census.bright, 4);
        EXPECT_FLOAT_EQ(battle.DaylightLevel(), battle.sky->LightLevel());
        EXPECT_LT(battle.DaylightLevel(), 0.35f);
        Save("night sky.bmp");
        battle.sky.reset();
    }
    gBattle = nullptr;
    gMissionParameters = MissionParameters{};
    SetMapObjectMaker(previous);
    ResetRandom();
    Terrain::ResetDetailFactorMemory();
}

}  // namespace
