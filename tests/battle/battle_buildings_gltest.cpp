// The battle draws its buildings: a small village of the data maker's
// houses, one of them in ruins, seen from a hill. The picture is written
// beside the test as "village.bmp" for a look by eye.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "battle/Battle.h"
#include "gfx/BmpWriter.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "map/Building.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/MadeBuildingsGlTest.h"
#include "support/TestStructures.h"

namespace {

constexpr int kWidth = 384;
constexpr int kHeight = 256;
constexpr float kGround[3] = {0.33f, 0.45f, 0.22f};

class BattleBuildingPictures : public MadeBuildingsGlTest<kWidth, kHeight> {
protected:
    // A house of a type at (x, y) in 4 m units with storeys, a roof type,
    // and every wall one layout (the front another).
    static MapStructure House(std::int32_t type, std::int32_t x, std::int32_t y, std::int32_t storeys,
                              std::int8_t front, std::int8_t others, std::int32_t roof = 0) {
        MapStructure s = PlacedStructure(type, x, y, storeys, others);
        for (StructureStorey& storey : s.storeys) storey.sides[0].layout = front;
        s.roofType = roof;
        return s;
    }

    // The ground as one flat field under the village, unlit.
    static void DrawGround() {
        glDisable(GL_TEXTURE_2D);
        glColor3f(kGround[0], kGround[1], kGround[2]);
        glBegin(GL_QUADS);
        glVertex3f(-500.0f, -500.0f, 0.0f);
        glVertex3f(600.0f, -500.0f, 0.0f);
        glVertex3f(600.0f, 600.0f, 0.0f);
        glVertex3f(-500.0f, 600.0f, 0.0f);
        glEnd();
        glColor3f(1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
    }

    void BeginPicture(Camera& camera) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.62f, 0.72f, 0.85f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        SetCullMode(1);
        camera.ApplyProjection(true);
        DrawGround();
        LightSet& lights = gEnvironment->Lights();
        lights.SetAmbient(0.42f, 0.42f, 0.42f);
        lights.SetColour(0, 0.8f, 0.78f, 0.72f);
        lights.Enable(true, 1);
        lights.SetPosition(0, -300.0f, -500.0f, 600.0f, true);
        lights.ApplyPosition(0);
        ApplyDefaultMaterial();
    }
    std::uint32_t PixelAt(Camera& camera, const Vector3& p) {
        std::int32_t x = 0, y = 0;
        EXPECT_TRUE(camera.ProjectToScreen(kWidth, kHeight, p, x, y, false));
        return gl->Pixel(x, y) & 0xffffffu;
    }
    static bool IsGround(std::uint32_t c) {
        const int r = static_cast<int>(c & 0xff), g = static_cast<int>(c >> 8 & 0xff);
        return g > r + 20;
    }
    static void Write(const char* name) {
        const std::vector<std::uint8_t> bytes = gl->ReadPixels(0, 0, kWidth, kHeight);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | 0xffu << 24;
        }
        MemoryStream bmp(pixels.size() * 3 + 64);
        ASSERT_TRUE(WriteBmp24(bmp, kWidth, kHeight, pixels.data()));
        FILE* file = std::fopen(name, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bmp.Data(), 1, bmp.Size(), file);
        std::fclose(file);
    }

};

TEST_F(BattleBuildingPictures, AVillageWithARuinSeenFromAHill) {
    Battle battle(0);
    battle.sunShadows = false;  // no shadow passes: the final pass draws the rubble
    MapStructure ruin = House(1, 13, 6, 1, 5, 1);
    ruin.startsAsRubble = 1;
    const std::vector<MapStructure> village{
        House(1, 4, 6, 2, 5, 14),        // x 15.5 .. 23.5, y 23.5 .. 31.5
        House(2, 8, 5, 1, 3, 18),        // 12 x 8 m
        House(6, 4, 12, 3, 9, 27, 0),    // 12 x 12 m, three storeys
        House(3, 9, 11, 2, 4, 15),       // 8 x 12 m
        ruin,                            // x 51.5 .. 59.5
        House(1, 40, 40, 2, 5, 14),      // far off, small in the picture
    };
    const std::vector<Building*>& made = battle.CreateBuildings(village);
    ASSERT_EQ(made.size(), village.size());
    for (Building* b : made) b->SetBaseHeight(0.0f);
    ASSERT_EQ(battle.lists.collapsedBuildings.size(), 1u);

    PerspectiveCamera camera;
    camera.nearDistance = 1.0f;
    camera.farDistance = 2000.0f;
    camera.SetFieldOfView(38.0f);
    camera.SetEye(6.0f, -14.0f, 20.0f);
    camera.LookAt(Vector3{36.0f, 36.0f, 0.0f}, nullptr);
    battle.camera = &camera;

    BeginPicture(camera);
    // Without shadows: the shadowed pass draws the ruin, the final pass the
    // standing houses.
    battle.DrawScenePass(2, nullptr);
    battle.DrawScenePass(0, nullptr);
    Write("village.bmp");

    const std::uint32_t frontWall = PixelAt(camera, {19.5f, 23.5f, 1.0f});
    EXPECT_FALSE(IsGround(frontWall)) << std::hex << frontWall;
    const std::uint32_t tallHouse = PixelAt(camera, {22.0f, 47.5f, 6.5f});
    EXPECT_FALSE(IsGround(tallHouse)) << "the three-storey house stands above the ground: " << std::hex << tallHouse;
    const std::uint32_t rubble = PixelAt(camera, {55.5f, 27.5f, 0.0f});
    EXPECT_FALSE(IsGround(rubble)) << "the ruin's rubble ground: " << std::hex << rubble;
    const std::uint32_t beside = PixelAt(camera, {47.0f, 35.0f, 0.0f});
    EXPECT_TRUE(IsGround(beside)) << std::hex << beside;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
