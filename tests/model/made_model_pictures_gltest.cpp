// The data maker's soldier and vehicle drawn on the headless GL context as
// the program draws them: the body posed by the made walk clip at its
// widest stride beside its rest pose, and the vehicle tree with its turret
// at rest and turned. The pictures are written beside the test as
// "soldier walking.bmp" and "vehicle.bmp" for a look by eye.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/AffineMatrix.h"
#include "gfx/BmpWriter.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/Material.h"
#include "gfx/TextureCache.h"
#include "model/AnimatedModel.h"
#include "model/AnimationClip.h"
#include "model/ModelNode.h"
#include "model/SkinnedMesh.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/ResourceManager.h"
#include "support/MadeDataGlTest.h"

namespace {

constexpr int kSide = 256;
constexpr std::uint32_t kBackground = 0xffc8b4a0u;  // a pale blue-grey, as RGBA bytes

// A picture and the box of the pixels that are not background.
struct Picture {
    std::vector<std::uint32_t> pixels;
    int left = kSide, right = -1, bottom = kSide, top = -1;
    int covered = 0;
    bool Covered(int x, int y) const { return pixels[static_cast<std::size_t>(y * kSide + x)] != kBackground; }
    // Covered pixels of one row.
    int RowWidth(int y) const {
        int n = 0;
        for (int x = 0; x < kSide; ++x) n += Covered(x, y) ? 1 : 0;
        return n;
    }
};

class MadeModelPictures : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        if (HasFatalFailure()) return;
        ResetGlCapabilities();
        ASSERT_TRUE(gl_.Make(kSide, kSide)) << gl_.Error();
        LoadWglExtensions();
        ASSERT_TRUE(DetectGlCapabilities());
        ResetGlHelperState();
        ResetMaterialCache();
        gEnvironment->SetClockRunning(true);
        gEnvironment->SetGameTime(10000);
    }
    void TearDown() override {
        ResetGlHelperState();
        ResetMaterialCache();
        gEnvironment->SetCurrentCamera(nullptr);
        gEnvironment->SetAppliedCamera(nullptr);
        MadeDataGlTest::TearDown();
    }

    // Clears the view, applies the camera from eye toward target and lights
    // the scene with a grey ambient and a sun from the upper left behind
    // the camera.
    void BeginPicture(const Vector3& eye, const Vector3& target) {
        glViewport(0, 0, kSide, kSide);
        const auto r = static_cast<float>(kBackground & 0xff) / 255.0f;
        const auto g = static_cast<float>(kBackground >> 8 & 0xff) / 255.0f;
        const auto b = static_cast<float>(kBackground >> 16 & 0xff) / 255.0f;
        glClearColor(r, g, b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        SetCullMode(1);
        camera.SetEye(eye);
        camera.LookAt(target, nullptr);
        camera.SetFieldOfView(30.0f);
        camera.farDistance = 500.0f;
        camera.ApplyProjection(true);
        LightSet& lights = gEnvironment->Lights();
        lights.SetAmbient(0.45f, 0.45f, 0.45f);
        lights.SetColour(0, 0.75f, 0.75f, 0.72f);
        lights.Enable(true, 1);
        lights.SetPosition(0, eye.x - 40.0f, eye.y - 20.0f, eye.z + 60.0f, false);
        lights.ApplyPosition(0);
        ApplyDefaultMaterial();
    }
    Picture EndPicture() {
        gEnvironment->Lights().Enable(false);
        Picture p;
        const std::vector<std::uint8_t> bytes = gl_.ReadPixels(0, 0, kSide, kSide);
        p.pixels.resize(static_cast<std::size_t>(kSide) * kSide);
        for (std::size_t i = 0; i < p.pixels.size(); ++i) {
            p.pixels[i] = bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 | 0xffu << 24;
        }
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                if (!p.Covered(x, y)) continue;
                ++p.covered;
                p.left = std::min(p.left, x);
                p.right = std::max(p.right, x);
                p.bottom = std::min(p.bottom, y);
                p.top = std::max(p.top, y);
            }
        }
        return p;
    }
    static void Write(const Picture& picture, const char* name) {
        MemoryStream bmp(picture.pixels.size() * 3 + 64);
        ASSERT_TRUE(WriteBmp24(bmp, kSide, kSide, picture.pixels.data()));
        FILE* file = std::fopen(name, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bmp.Data(), 1, bmp.Size(), file);
        std::fclose(file);
    }
    // The window row of a world point.
    int RowOf(const Vector3& p) {
        std::int32_t x = 0, y = 0;
        camera.ProjectToScreen(kSide, kSide, p, x, y, true);
        return y;
    }

    PerspectiveCamera camera;
};

TEST_F(MadeModelPictures, TheSoldierStridesOutInTheWalkClip) {
    AnimatedModel body;
    body.Load("ussoldierm4", "");
    ASSERT_NE(body.CurrentMesh(), nullptr);
    ASSERT_NE(body.SetTexture(0, body.BaseMesh()->drawGroups[0].textureName, kTextureGeneratedMipmaps), 0u);
    // The rifle hangs in his right hand by its "link" point.
    ModelNode rifle;
    rifle.Load("m4", false);
    int group = -2;
    rifle.LoadDefaultTextures(&group, kTextureGeneratedMipmaps);
    const int hand = static_cast<int>(gEnvironment->Resources().NameId("bip01 r hand", true));
    // Seen from his right side: he faces +x, the camera looks north.
    const Vector3 eye(0.0f, -6.0f, 1.0f);
    const Vector3 target(0.0f, 0.0f, 0.9f);
    const Vector3 at(0.0f, 0.0f, 0.0f);

    BeginPicture(eye, target);
    body.Draw(&at, 1.0f);
    const Picture rest = EndPicture();

    // The walk with its stride taken out, a quarter into the step: the
    // thighs swing widest there.
    AnimationClip walk;
    ASSERT_TRUE(walk.Load("ussoldierm4-walk-level-long", true, true, true, true, false, false));
    ASSERT_TRUE(body.primaryAnimations.Play(walk, 0));
    gEnvironment->SetGameTime(10250);
    body.lastPoseTime = 0;
    BeginPicture(eye, target);
    body.Draw(&at, 1.0f);
    rifle.PoseOnSkeleton(&at, 1.0f, &body, true, hand);
    const Picture walking = EndPicture();
    Write(walking, "soldier walking.bmp");
    // The grip is where the hand is.
    Vector3 grip, palm;
    ASSERT_TRUE(rifle.HotSpotPosition("link", &grip, false));
    ASSERT_TRUE(body.BoneTransform(hand, false, &palm, nullptr));
    EXPECT_LT((grip - palm).Length(), 0.15f);
    body.primaryAnimations.Items().clear();

    for (const Picture* p : {&rest, &walking}) {
        // A man about 1.8 m tall stands on the ground in both.
        EXPECT_GT(p->covered, 1500);
        EXPECT_NEAR(p->bottom, RowOf(Vector3(0, 0, 0)), 4);
        EXPECT_NEAR(p->top, RowOf(Vector3(0, 0, 1.8f)), 12);
        // Lit and textured: more than one shade shows.
        int shades = 0;
        std::uint32_t first = 0;
        for (std::uint32_t pixel : p->pixels) {
            if (pixel == kBackground) continue;
            if (first == 0) first = pixel;
            if (pixel != first) ++shades;
        }
        EXPECT_GT(shades, 100);
    }
    // Knee height: the legs stand together at rest and apart in the stride.
    const int knees = RowOf(Vector3(0, 0, 0.45f));
    EXPECT_GT(walking.RowWidth(knees), rest.RowWidth(knees) * 3 / 2);
    EXPECT_GT(walking.right - walking.left, rest.right - rest.left);
}

TEST_F(MadeModelPictures, TheVehicleStandsOnItsWheelsAndItsTurretTurns) {
    ModelNode vehicle;
    vehicle.Load("stryker", true);
    ASSERT_NE(vehicle.CurrentMesh(), nullptr);
    int group = -2;
    vehicle.LoadDefaultTextures(&group, kTextureGeneratedMipmaps);
    ModelNode* turret = vehicle.FindNode("mount");
    ASSERT_NE(turret, nullptr);
    // From the front left, above.
    const Vector3 eye(9.0f, -13.0f, 7.0f);
    const Vector3 target(0.0f, 0.0f, 1.2f);
    const Vector3 at(0.0f, 0.0f, 0.0f);

    BeginPicture(eye, target);
    vehicle.Draw(&at, 1.0f);
    const Picture ahead = EndPicture();

    // The turret a quarter turn to the right, about its ring.
    AffineMatrix turn;
    turn.SetRotationZ(-1.5707964f);
    turret->ApplyTransform(turn);
    BeginPicture(eye, target);
    vehicle.Draw(&at, 1.0f);
    const Picture turned = EndPicture();
    Write(turned, "vehicle.bmp");

    EXPECT_GT(ahead.covered, 6000);
    // The wheels on the ground: the lowest pixel is the lowest wheel corner.
    int lowest = kSide;
    for (int i = 0; i < 4; ++i) {
        for (const float dx : {-0.55f, 0.55f}) {
            for (const float y : {-1.45f, -0.95f, 0.95f, 1.45f}) {
                lowest = std::min(lowest, RowOf(Vector3(2.2f - 1.45f * static_cast<float>(i) + dx, y, 0)));
            }
        }
    }
    EXPECT_NEAR(ahead.bottom, lowest, 2);
    // Below the hull's deck nothing changed; above it the turret and gun did.
    const int deck = std::min({RowOf(Vector3(-3.45f, -1.35f, 2.1f)), RowOf(Vector3(2.8f, -1.35f, 2.1f))}) - 6;
    int changedBelow = 0, changedAbove = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            if (ahead.pixels[static_cast<std::size_t>(y * kSide + x)] == turned.pixels[static_cast<std::size_t>(y * kSide + x)]) continue;
            ++(y < deck ? changedBelow : changedAbove);
        }
    }
    EXPECT_GT(changedAbove, 200);
    EXPECT_EQ(changedBelow, 0);
}

}  // namespace
