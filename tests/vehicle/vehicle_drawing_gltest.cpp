// Each vehicle type the data maker makes a model of, built as a battle
// builds it and drawn on the headless GL context through its own draw: near
// the camera at its full level, far (by the detail factor) at its coarsest,
// both times inside the screen box of its bounding sphere; the tank's
// tracks bent by its speed, frame after frame the same; a replay's carried
// point shown by the draw alone; a reactive element set off no longer drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Battle.h"
#include "battle/IdRegistry.h"
#include "combat/Projectile.h"
#include "gfx/Camera.h"
#include "gfx/GlCapabilities.h"
#include "gfx/GlHelpers.h"
#include "gfx/Material.h"
#include "gfx/Segment.h"
#include "model/MeshResource.h"
#include "model/ModelNode.h"
#include "model/RigidMesh.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "support/BattleObjects.h"
#include "support/BoxVehicleModel.h"
#include "support/FakeBattleHost.h"
#include "support/MadeDataGlTest.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleHitRecord.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

constexpr int kSide = 256;

// The box of the pixels a draw covered (the clear colour is black).
struct Covered {
    int left = kSide, right = -1, bottom = kSide, top = -1, count = 0;
};

class VehicleDrawing : public MadeDataGlTest {
protected:
    void SetUp() override {
        MadeDataGlTest::SetUp();
        if (HasFatalFailure()) return;
        MakeDrawingContext(kSide);
        if (HasFatalFailure()) return;
        ClearIdRegistries();
        ResetRandom();
        battle = std::make_unique<Battle>(Battle::kNewGamePhase);
        battle->camera = &camera;
        battle->detailScale = 1.0f;
    }
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        ClearIdRegistries();
        ResetGlHelperState();
        ResetMaterialCache();
        MadeDataGlTest::TearDown();
    }

    std::vector<std::uint8_t> DrawPixels(Vehicle& vehicle) {
        glViewport(0, 0, kSide, kSide);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        camera.ApplyProjection(true);
        ApplyDefaultMaterial();
        vehicle.Draw(1.0f);
        return gl_.ReadPixels(0, 0, kSide, kSide);
    }
    Covered Draw(Vehicle& vehicle) {
        const std::vector<std::uint8_t> bytes = DrawPixels(vehicle);
        lastPixels = bytes;
        Covered c;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const std::size_t i = 4 * static_cast<std::size_t>(y * kSide + x);
                if (bytes[i] == 0 && bytes[i + 1] == 0 && bytes[i + 2] == 0) continue;
                ++c.count;
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.bottom = std::min(c.bottom, y);
                c.top = std::max(c.top, y);
            }
        }
        return c;
    }
    // The screen box of the vehicle's bounding sphere (its enclosing cube's
    // corners projected).
    Covered SphereBox(const Vehicle& vehicle) {
        Covered box;
        const Vector3 c = vehicle.bounds.centre;
        const float r = vehicle.bounds.radius;
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner(c.x + (i & 1 ? r : -r), c.y + (i & 2 ? r : -r), c.z + (i & 4 ? r : -r));
            std::int32_t x = 0, y = 0;
            camera.ProjectToScreen(kSide, kSide, corner, x, y, true);
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
        return box;
    }

    // The drawn pixels inside the screen box of the world box (lo, hi).
    int CoveredWithin(const Vector3& lo, const Vector3& hi) {
        Covered box;
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
            std::int32_t x = 0, y = 0;
            camera.ProjectToScreen(kSide, kSide, corner, x, y, true);
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
        int count = 0;
        for (int y = std::max(box.bottom, 0); y <= std::min(box.top, kSide - 1); ++y) {
            for (int x = std::max(box.left, 0); x <= std::min(box.right, kSide - 1); ++x) {
                const std::size_t i = 4 * static_cast<std::size_t>(y * kSide + x);
                if (lastPixels[i] != 0 || lastPixels[i + 1] != 0 || lastPixels[i + 2] != 0) ++count;
            }
        }
        return count;
    }

    FakeBattleHost host;
    std::unique_ptr<Battle> battle;
    PerspectiveCamera camera;
    std::vector<std::uint8_t> lastPixels;
};

TEST_F(VehicleDrawing, EachMadeTypeDrawsInsideItsBoundsAtItsFullAndCoarsestLevels) {
    for (std::int32_t row : {1, 2, 9, 28}) {
        SCOPED_TRACE(kVehicleTypes[static_cast<std::size_t>(row)].modelName);
        Vehicle* vehicle = AddTypedVehicle(0, row, Vector3(0.0f, 0.0f, 0.0f));
        vehicle->orientation = AxisAngleQuaternion(Vector3(0.0f, 0.0f, 1.0f), 0.6f);
        vehicle->UpdateBounds();
        camera.SetEye(Vector3(9.0f, -11.0f, 6.0f));
        camera.LookAt(vehicle->bounds.centre, nullptr);
        camera.SetFieldOfView(60.0f);
        camera.farDistance = 500.0f;
        const Covered bounds = SphereBox(*vehicle);
        const std::int32_t last = static_cast<std::int32_t>(vehicle->lodModels.size()) - 1;
        for (const float detail : {1.0f, 100.0f}) {
            battle->detailFactor = detail;
            vehicle->ClearPosedFlags();
            const Covered drawn = Draw(*vehicle);
            EXPECT_EQ(vehicle->levelOfDetail, detail == 1.0f ? 0 : last);
            EXPECT_GT(drawn.count, 2000) << detail;
            EXPECT_GE(drawn.left, bounds.left - 1) << detail;
            EXPECT_LE(drawn.right, bounds.right + 1) << detail;
            EXPECT_GE(drawn.bottom, bounds.bottom - 1) << detail;
            EXPECT_LE(drawn.top, bounds.top + 1) << detail;
        }
    }
}

TEST_F(VehicleDrawing, ATankAtSpeedDrawsItsBentTracksFromItsArraysTheSameFrameAfterFrame) {
    constexpr std::int32_t kTankRow = 1;
    Vehicle* tank = AddTypedVehicle(0, kTankRow, Vector3(0.0f, 0.0f, 0.0f));
    tank->orientation = Quaternion::Identity();
    tank->UpdateBounds();
    ASSERT_FALSE(tank->lodModels.empty());
    ASSERT_FALSE(tank->lodModels[0].leftTracks.empty());
    RigidMesh* track = tank->lodModels[0].leftTracks[0]->CurrentMesh();
    ASSERT_NE(track, nullptr);
    ASSERT_FALSE(track->vertexGroups.empty()) << "the made tank's tracks name their runs";
    const std::vector<float> loaded = track->positions;
    // Side on, low, close: the top of the near track shows against the hull.
    camera.SetEye(Vector3(0.0f, 9.0f, 1.2f));
    camera.LookAt(Vector3(0.0f, 0.0f, 0.9f), nullptr);
    camera.SetFieldOfView(60.0f);
    camera.farDistance = 500.0f;
    battle->detailFactor = 1.0f;
    const auto frame = [&] {
        tank->ClearPosedFlags();
        return DrawPixels(*tank);
    };
    const std::vector<std::uint8_t> atRest = frame();
    tank->velocity = Vector3(tank->type->topSpeed, 0.0f, 0.0f);
    const std::vector<std::uint8_t> first = frame();
    for (int i = 0; i < 4; ++i) frame();
    const std::vector<std::uint8_t> fifth = frame();
    EXPECT_EQ(tank->levelOfDetail, 0);
    EXPECT_NE(atRest, first) << "the upper run sags at rest and lifts at speed";
    EXPECT_EQ(first, fifth) << "the runs do not climb from frame to frame";
    EXPECT_EQ(track->positions, loaded) << "the draw leaves the loaded shape behind";
    EXPECT_EQ(track->displayList, 0u) << "a bent track is never drawn from a list compiled once";
}

TEST_F(VehicleDrawing, AReplayCarriesTheDrawnHullOnBetweenSamplesAndNothingElse) {
    constexpr std::int32_t kTankRow = 1;
    Vehicle* tank = AddTypedVehicle(0, kTankRow, Vector3(0.0f, 0.0f, 0.0f));
    tank->orientation = Quaternion::Identity();
    tank->UpdateBounds();
    camera.SetEye(Vector3(0.0f, -30.0f, 12.0f));
    camera.LookAt(Vector3(0.0f, 0.0f, 1.0f), nullptr);
    camera.SetFieldOfView(60.0f);
    camera.farDistance = 500.0f;
    battle->detailFactor = 1.0f;
    const Vector3 own = tank->position;
    const auto drawnAt = [&](std::uint32_t frame) {
        gEnvironment->SetGameTime(frame);
        tank->ClearPosedFlags();
        return Draw(*tank);
    };
    const Covered still = drawnAt(5000);
    // Its last samples were 200 ms apart, 3 m east: 100 ms on it is drawn
    // 1.5 m further east.
    tank->earlierSample = {4700, Vector3(-3.0f, 0.0f, 0.0f)};
    tank->laterSample = {4900, own};
    gEnvironment->SetGameTime(5000);
    tank->UpdateReplayVisuals();
    ASSERT_NEAR(tank->replayDrawOffset.x, 1.5f, 1e-4f);
    const Covered carried = drawnAt(5000);
    EXPECT_GT(carried.left, still.left) << "drawn further east";
    EXPECT_GT(carried.right, still.right);
    EXPECT_EQ(tank->position, own) << "its position stays the replayed one";
    // What is posed after the draw (hit tests, model points) stands where
    // it is.
    tank->UpdatePose();
    ModelNode* root = tank->lodModels[static_cast<std::size_t>(tank->levelOfDetail)].root.get();
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(root->OwnTransform().m[9], own.x, 1e-3f) << "the root's translation";
    // Another frame without a replay's update draws it at its position.
    const Covered later = drawnAt(5050);
    EXPECT_EQ(later.left, still.left);
    EXPECT_EQ(later.right, still.right);
}

// The made tank with a reactive element standing before its hull's front
// (drawn with the hull's texture), seen from its right side: a shaped
// charge sets the element off, and the tank draws without it.
TEST_F(VehicleDrawing, ATankDrawsWithoutTheReactiveElementARoundSetOff) {
    Vehicle* tank = AddTypedVehicle(0, 1, Vector3(0.0f, 0.0f, 0.0f));
    const auto nodes = AddBoxPart(*tank, "era1", Vector3(4.6f, 0.0f, 0.9f), Vector3(0.4f, 1.0f, 0.4f));
    ASSERT_EQ(nodes.size(), tank->lodModels.size());
    for (std::size_t level = 0; level < nodes.size(); ++level) {
        nodes[level]->textureSlots = tank->lodModels[level].root->textureSlots;
    }
    camera.SetEye(Vector3(0.0f, -16.0f, 2.0f));
    camera.LookAt(Vector3(1.0f, 0.0f, 1.0f), nullptr);
    camera.SetFieldOfView(60.0f);
    camera.farDistance = 500.0f;
    battle->detailFactor = 1.0f;
    tank->ClearPosedFlags();
    const Covered armoured = Draw(*tank);
    ASSERT_GT(armoured.count, 2000);
    // Where the element stands, below the gun and before the hull.
    const Vector3 lo(4.25f, -1.0f, 0.55f);
    const Vector3 hi(4.95f, 1.0f, 1.25f);
    const int element = CoveredWithin(lo, hi);
    ASSERT_GT(element, 50);

    std::int32_t shaped = 0;
    for (std::int32_t row = 1; row < kAmmoTypeCount && shaped == 0; ++row) {
        const AmmoType& a = AmmoTypeAt(row);
        if (a.projectileMass > 0.0f && IsKnownWarhead(a.warhead) && WarheadTypeAt(a.warhead).WarheadClass() == 3) {
            shaped = row;
        }
    }
    ASSERT_GT(shaped, 0);
    Projectile round;
    round.ammunition = shaped;
    round.position = Vector3(30.0f, 0.0f, 0.9f);
    round.velocity = Vector3(-300.0f, 0.0f, 0.0f);
    const Segment path(round.position, Vector3(-40.0f, 0.0f, 0.0f));
    tank->ClearPosedFlags();
    ASSERT_TRUE(tank->ShapeIntersects(&path, &path));
    ASSERT_EQ(tank->partHits.front().node->currentModel->name, "era1");
    VehicleHitRecord record;
    record.projectile = &round;
    tank->HitReactiveArmour(tank->partHits.front(), record, true);
    tank->partHits.clear();
    EXPECT_EQ(tank->lostEraBlocks.count("1"), 1u);

    tank->ClearPosedFlags();
    const Covered bare = Draw(*tank);
    EXPECT_LT(bare.count, armoured.count - element / 2);
    // What is left there is the hull and tracks the box's far corners take in.
    EXPECT_LT(CoveredWithin(lo, hi), element / 2);
}

}  // namespace
