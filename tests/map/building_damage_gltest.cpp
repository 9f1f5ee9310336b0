// A building made from the data maker's pieces taken through its damage
// states by blasts, drawn once in each on the headless GL context: the
// storeys a state stands show their walls and the lost ones show nothing
// above their broken walls; as rubble the building draws no walls and its
// collapse's falling pieces are drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/MeshDrawing.h"
#include "map/Building.h"
#include "map/BuildingCollapse.h"
#include "map/BuildingDamageHooks.h"
#include "platform/Environment.h"
#include "support/MadeBuildingsGlTest.h"
#include "support/TestStructures.h"
#include "support/ViewBattle.h"

namespace {

constexpr int kSide = 160;
constexpr std::int8_t kBlank = 1;

// A piece that counts its draws.
class CountedPiece final : public CollapsePiece {
public:
    explicit CountedPiece(int& draws) : draws_(draws) {}
    bool IsActive() const override { return true; }
    void Advance(std::uint32_t, std::uint32_t) override {}
    void Draw() override { ++draws_; }

private:
    int& draws_;
};

// A fixed overpressure; every falling piece counted.
class BlastHooks final : public BuildingDamageHooks {
public:
    BlastHooks() { SetBuildingDamageHooks(this); }
    ~BlastHooks() { SetBuildingDamageHooks(nullptr); }
    float BlastOverpressure(float, float, float) override { return pressure; }
    std::unique_ptr<CollapsePiece> MakeCollapsePiece(const CollapsePieceSpec& spec) override {
        EXPECT_NE(spec.model, nullptr);
        ++pieces;
        return std::make_unique<CountedPiece>(draws);
    }
    float pressure = 0.0f;
    int pieces = 0;
    int draws = 0;
};

class BuildingDamageDrawing : public MadeBuildingsGlTest<kSide, kSide> {
protected:
    void SetUp() override {
        MadeBuildingsGlTest::SetUp();
        if (HasFatalFailure()) return;
        battle.camera = &camera;
        battle.shadows = false;
        gEnvironment->SetGameTime(10000);
        // The front of a three-storey house at (10, 12) in 4 m units, from
        // 50 m south.
        const Vector3 target{43.5f, 47.5f, 3.75f};
        camera.SetEye(target.x, target.y - 50.0f, target.z + 2.5f);
        camera.LookAt(target, nullptr);
        camera.SetSquareFieldOfView(20.0f);
        camera.nearDistance = 1.0f;
        camera.farDistance = 2000.0f;
    }

    void BeginPicture() { BeginLitPicture(camera); }
    // Whether anything was drawn on the front wall 2 m above a storey's floor
    // (above any broken wall left standing there).
    bool FrontShown(int storey) {
        std::int32_t x = 0, y = 0;
        const Vector3 p{42.2f, 47.5f, 2.0f + 2.5f * static_cast<float>(storey)};
        EXPECT_TRUE(camera.ProjectToScreen(kSide, kSide, p, x, y, false));
        const std::uint32_t c = gl->Pixel(x, y);
        return (c & 0xff) + (c >> 8 & 0xff) + (c >> 16 & 0xff) >= 8;
    }

    PerspectiveCamera camera;
    ViewBattle battle;
    BlastHooks hooks;
};

TEST_F(BuildingDamageDrawing, EachDamageStateDrawsItsStandingStoreys) {
    std::unique_ptr<Building> b = Building::FromPlacement(0, PlacedStructure(1, 10, 12, 3, kBlank));
    ASSERT_NE(b, nullptr);
    b->SetBaseHeight(0.0f);
    const float s = b->strength;
    const Vector3 top{43.5f, 51.5f, 7.0f};
    const Vector3 high{43.5f, 45.0f, 6.0f};
    hooks.pressure = 0.1f * s / 3.5f;

    struct Step {
        int state;
        float damage, upper, topDamage;  // the sums before the blast, as shares
        const Vector3* at;
        bool shown[3];
    };
    const Step steps[] = {
        {0, 0.0f, 0.0f, 0.0f, nullptr, {true, true, true}},
        {1, 0.1f, 0.1f, 0.3f, &top, {true, true, true}},
        {2, 0.2f, 0.4f, 0.4f, &high, {true, true, false}},
        {3, 0.3f, 0.55f, 0.4f, &high, {true, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.state);
        if (step.at != nullptr) {
            b->damage = step.damage * s;
            b->upperDamage = step.upper * s;
            b->topDamage = step.topDamage * s;
            b->ApplyBlast(*step.at, 1.0f, false);
        }
        ASSERT_EQ(b->damageState, step.state);
        BeginPicture();
        b->Draw(1.0f);
        for (int storey = 0; storey < 3; ++storey) EXPECT_EQ(FrontShown(storey), step.shown[storey]) << storey;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // Rubble: one storey stood, so its facades and the broken walls of the
    // storey above fall (two pieces a side), and no wall is drawn.
    b->damage = 0.95f * s;
    b->ApplyBlast(high, 1.0f, false);
    ASSERT_TRUE(b->IsRubble());
    EXPECT_EQ(hooks.pieces, 8);
    BeginPicture();
    b->Draw(1.0f);
    b->DrawRubbleAndPieces();
    EXPECT_FALSE(FrontShown(0));
    EXPECT_EQ(hooks.draws, 8);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
