// Weapons drawn in their holders' hands on the headless GL context, as the
// battle's soldier pass draws them: the data maker's rifle hangs by its grip
// on the kneeling man's right hand, and the launcher shows its loaded rocket
// at its mouth until it is unloaded. The pictures are written beside the
// test as "weapons in hands.bmp" and "launcher in hands.bmp" for a look by
// eye.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "gfx/BmpWriter.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "gfx/TextureCache.h"
#include "model/AnimationClip.h"
#include "model/SkinnedMesh.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierHandAttachment.h"
#include "support/BattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/MadeDataGlTest.h"
#include "support/PhaseRows.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"

namespace {

constexpr int kSide = 256;
constexpr float kBackground[3] = {0.0f, 0.0f, 1.0f};  // pure blue
// The rifle's row (model "m4") and the rocket launcher's ("rpg-7") with its
// first rocket, whose model shows on the loaded launcher.
constexpr std::int32_t kRifle = 3;
constexpr std::int32_t kRocketLauncher = 16;
constexpr std::int32_t kRocket = 210;

class WeaponInHandsGlTest : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        if (HasFatalFailure()) return;
        MakeDrawingContext(kSide);
        if (HasFatalFailure()) return;
        gEnvironment->SetClockRunning(true);
        gEnvironment->SetGameTime(10000);
        battle = std::make_unique<Battle>(FindPhaseRow(true, 2, 0));
        camera.nearDistance = 0.3f;
        camera.farDistance = 100.0f;
        camera.SetFieldOfView(30.0f);
        // On his right side (he faces +x), level with his hands.
        camera.SetEye(0.3f, -4.0f, 1.0f);
        camera.LookAt(Vector3(0.3f, 0.0f, 0.8f), nullptr);
        battle->camera = &camera;
        ASSERT_TRUE(kneel.Load("ussoldierm4-idle-kneel", true, true, true, true, false, false));
    }
    void TearDown() override {
        battle.reset();
        // The next test's context has texture names of its own: what this
        // one loaded is given back while its context lives.
        gEnvironment->Textures().PurgeTextures();
        ResetGlHelperState();
        ResetMaterialCache();
        gEnvironment->SetCurrentCamera(nullptr);
        gEnvironment->SetAppliedCamera(nullptr);
        gEnvironment->Lights().Enable(false);
        MadeDataGlTest::TearDown();
    }
    // A kneeling soldier of the made body at the origin, holding the weapon.
    Soldier* Man(Weapon* weapon) {
        Soldier* s = AddActiveSoldier(0, Vector3(0.0f, 0.0f, 0.0f), AddActiveTeam(0));
        s->LoadModel(nullptr, "ussoldierm4", "");
        if (s->model.BaseMesh() != nullptr) {
            s->model.SetTexture(0, s->model.BaseMesh()->drawGroups[0].textureName, kTextureGeneratedMipmaps);
        }
        s->model.primaryAnimations.Play(kneel, 0);
        s->posture = 1;
        s->UpdateBounds();
        s->SetWeapons(weapon, nullptr);
        return s;
    }
    void DrawFrame() {
        glViewport(0, 0, kSide, kSide);
        glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        camera.ApplyProjection(true);
        LightSet& lights = gEnvironment->Lights();
        lights.SetAmbient(0.45f, 0.45f, 0.45f);
        lights.SetColour(0, 0.75f, 0.75f, 0.72f);
        lights.Enable(true, 1);
        lights.SetPosition(0, -40.0f, -60.0f, 60.0f, false);
        lights.ApplyPosition(0);
        ApplyDefaultMaterial();
        battle->DrawSoldiers();
        glFinish();
        gEnvironment->Lights().Enable(false);
    }
    bool ShowsBackground(const Vector3& p) {
        std::int32_t x = 0, y = 0;
        if (!camera.ProjectToScreen(kSide, kSide, p, x, y, false)) return true;
        const std::vector<std::uint8_t> bytes = gl_.ReadPixels(x, y, 1, 1);
        return (bytes[0] | bytes[1] << 8 | bytes[2] << 16) == 0xff0000u;
    }
    // A point of the figure's frame (where the posed parts' transforms
    // are) in the world.
    static Vector3 InWorld(const Soldier& s, const Vector3& local) { return s.model.localTransform.TransformPoint(local); }
    void WritePicture(const char* name) {
        std::vector<std::uint8_t> bytes = gl_.ReadPixels(0, 0, kSide, kSide);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | 0xffu << 24;
        }
        MemoryStream bmp(pixels.size() * 3 + 64);
        ASSERT_TRUE(WriteBmp24(bmp, kSide, kSide, pixels.data()));
        FILE* file = std::fopen(name, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bmp.Data(), 1, bmp.Size(), file);
        std::fclose(file);
    }

    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    PerspectiveCamera camera;
    AnimationClip kneel;
};

TEST_F(WeaponInHandsGlTest, TheRifleHangsByItsGripOnTheRightHand) {
    auto* rifle = new Gun(kRifle, nullptr, 0);  // the battle's weapon list owns it
    ASSERT_NE(rifle->parts.weapon, nullptr) << "the made rifle with its parts";
    ASSERT_NE(rifle->parts.bipod, nullptr);
    Soldier* man = Man(rifle);
    ASSERT_EQ(rifle->holder, man);

    DrawFrame();
    WritePicture("weapons in hands.bmp");
    ASSERT_TRUE(rifle->modelPosed);
    Vector3 grip, palm;
    ASSERT_TRUE(rifle->parts.weapon->HotSpotPosition("link", &grip, false));
    const int hand = static_cast<int>(gEnvironment->Resources().NameId(SoldierHandAttachment::kHandBone, true));
    ASSERT_TRUE(man->model.BoneTransform(hand, false, &palm, nullptr));
    EXPECT_LT((grip - palm).Length(), 0.15f) << "the grip is where the hand is";
    // The barrel halfway to the muzzle shows on the screen.
    const Vector3 barrel = InWorld(*man, rifle->parts.weapon->worldTransform.TransformPoint(Vector3(0.45f, 0.0f, 0.042f)));
    EXPECT_FALSE(ShowsBackground(barrel));

    // Without a weapon in his hands the same point is open sky.
    man->SetWeapons(nullptr, nullptr);
    DrawFrame();
    EXPECT_TRUE(ShowsBackground(barrel));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WeaponInHandsGlTest, TheLoadedLauncherShowsItsRocketAtItsMouth) {
    auto* launcher = new Launcher(kRocketLauncher, nullptr);
    ASSERT_NE(launcher->parts.weapon, nullptr) << "the made launcher";
    ASSERT_TRUE(launcher->LoadAmmo(kRocket, 1));
    ASSERT_TRUE(launcher->projectileShown);
    Soldier* man = Man(launcher);

    DrawFrame();
    WritePicture("launcher in hands.bmp");
    ASSERT_TRUE(launcher->modelPosed);
    ASSERT_TRUE(launcher->projectileShownAt);
    ASSERT_NE(launcher->projectileModel, nullptr);
    ASSERT_NE(launcher->projectileModel->CurrentMesh(), nullptr) << "the made rocket";
    // The rocket sits at the launcher's mouth, its warhead ahead of it.
    Vector3 mouth;
    ASSERT_TRUE(launcher->parts.weapon->HotSpotPosition("muzzle", &mouth, false));
    const Vector3 seat = launcher->projectileAt.TransformPoint(Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_LT((seat - mouth).Length(), 1e-3f);
    const Vector3 warhead = InWorld(*man, launcher->projectileAt.TransformPoint(Vector3(0.15f, 0.0f, 0.045f)));
    const Vector3 tube = InWorld(*man, launcher->parts.weapon->worldTransform.TransformPoint(Vector3(-0.3f, 0.0f, 0.045f)));
    EXPECT_FALSE(ShowsBackground(warhead)) << "the rocket's head";
    EXPECT_FALSE(ShowsBackground(tube)) << "the tube on his shoulder";

    // Fired or unloaded, the mouth is empty.
    std::int32_t row = 0, count = 0;
    launcher->UnloadAmmo(row, count);
    DrawFrame();
    EXPECT_TRUE(ShowsBackground(warhead));
    EXPECT_FALSE(ShowsBackground(tube));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WeaponInHandsGlTest, ARiflemanMadeForTheBattleCarriesHisRifleInHisHands) {
    // The rifleman as the battle makes him, his kit and weapons by his kind.
    SoldierSpawnParams params;
    params.supply = 4;
    Soldier* man = Soldier::Create(3, 1, params, nullptr);
    ASSERT_NE(man, nullptr);
    Weapon* rifle = man->weapons[0];
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->ModelName(), "m4");
    ASSERT_NE(rifle->parts.weapon, nullptr);
    man->SetActive(true);
    man->position = Vector3(0.0f, 0.0f, 0.0f);
    if (man->model.BaseMesh() == nullptr) man->LoadModel(nullptr, "ussoldierm4", "");
    if (man->model.BaseMesh() != nullptr && !man->model.HasTexture()) {
        man->model.SetTexture(0, man->model.BaseMesh()->drawGroups[0].textureName, kTextureGeneratedMipmaps);
    }
    if (man->model.primaryAnimations.Empty()) man->model.primaryAnimations.Play(kneel, 0);
    man->UpdateBounds();

    DrawFrame();
    EXPECT_TRUE(rifle->modelPosed);
    const Vector3 barrel = InWorld(*man, rifle->parts.weapon->worldTransform.TransformPoint(Vector3(0.45f, 0.0f, 0.042f)));
    EXPECT_FALSE(ShowsBackground(barrel));
}

}  // namespace
