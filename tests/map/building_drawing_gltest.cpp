// Buildings made from the data maker's pieces, drawn on the headless GL
// context in the scene's passes: the facade levels of detail at 50, 200 and
// 900 m in the final and the shadow depth pass, a storey cut away for the
// soldiers in it, the transparent queue, selection picking of a click, and
// rubble with the falling pieces of a collapse.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ui/Widget.h"
#include "gfx/Camera.h"
#include "gfx/GlHelpers.h"
#include "gfx/LightSet.h"
#include "gfx/MeshDrawing.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/BuildingCollapse.h"
#include "model/TransparentQueue.h"
#include "model/WorldObjectPicking.h"
#include "platform/Environment.h"
#include "support/MadeBuildingsGlTest.h"
#include "support/TestStructures.h"
#include "support/ViewBattle.h"

namespace {

constexpr int kSide = 160;
constexpr std::int8_t kWindowDoorWindow = 5;
constexpr std::uint32_t kBackground = 0xff000000u;  // black, as RGBA bytes

// A piece of a collapse that counts what is asked of it.
class CountedPiece final : public CollapsePiece {
public:
    bool IsActive() const override { return active; }
    void Advance(std::uint32_t fromMs, std::uint32_t toMs) override {
        from = fromMs;
        to = toMs;
        ++advances;
    }
    void Draw() override { ++draws; }
    bool active = true;
    std::uint32_t from = 0, to = 0;
    int advances = 0, draws = 0;
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool Glass() const { return b > r + 10; }                         // the window panes
    bool Brick() const { return r > 40 && 2 * r > 3 * b && g < r * 3 / 4; }  // the outer walls
    bool Plaster() const { return r > 60 && g > r * 4 / 5 && b > r * 3 / 4; }  // the inner walls
    bool Empty() const { return r + g + b < 8; }
};

class BuildingDrawing : public MadeBuildingsGlTest<kSide, kSide> {
protected:
    void SetUp() override {
        MadeBuildingsGlTest::SetUp();
        if (HasFatalFailure()) return;
        ResetCameraFlags();
        ClearTransparentQueue();
        battle.camera = &camera;
        gEnvironment->SetGameTime(10000);
    }
    void TearDown() override {
        ClearTransparentQueue();
        ResetCameraFlags();
        MadeBuildingsGlTest::TearDown();
    }

    // A two-storey 8 m house at (10, 12) in 4 m units (x 39.5 to 47.5, y
    // 47.5 to 55.5): window, door, window on both storeys of the front
    // (side 0, facing south), blank walls elsewhere.
    static std::unique_ptr<Building> House(bool rubble = false) {
        MapStructure s = PlacedStructure(1, 10, 12, 2, 1);
        s.storeys[0].sides[0].layout = kWindowDoorWindow;
        s.storeys[1].sides[0].layout = kWindowDoorWindow;
        s.startsAsRubble = rubble ? 1 : 0;
        std::unique_ptr<Building> b = Building::FromPlacement(0, s);
        if (b != nullptr) b->SetBaseHeight(0.0f);  // on the ground, its models placed
        return b;
    }
    // The front's left window on a storey, the wall beside it, the door.
    static Vector3 Window(int storey) { return {40.86f, 47.5f, 1.45f + 2.5f * static_cast<float>(storey)}; }
    static Vector3 Wall(int storey) { return {42.2f, 47.5f, 1.5f + 2.5f * static_cast<float>(storey)}; }

    // Looks at the front from distance m south, a little from above, with a
    // field of view that keeps the house the same size on the screen.
    void LookAtFront(float m) {
        const Vector3 target{43.5f, 47.5f, 2.5f};
        camera.SetEye(target.x, target.y - m, target.z + m * 0.05f);
        camera.LookAt(target, nullptr);
        camera.SetSquareFieldOfView(1000.0f / m);
        camera.nearDistance = 1.0f;
        camera.farDistance = 2000.0f;
    }
    void BeginPicture() { BeginLitPicture(camera); }
    Rgb At(const Vector3& p) {
        std::int32_t x = 0, y = 0;
        EXPECT_TRUE(camera.ProjectToScreen(kSide, kSide, p, x, y, false));
        const std::uint32_t c = gl->Pixel(x, y);
        return Rgb{static_cast<int>(c & 0xff), static_cast<int>(c >> 8 & 0xff), static_cast<int>(c >> 16 & 0xff)};
    }
    // The depth buffer there: 1 where nothing was drawn.
    float DepthAt(const Vector3& p) {
        std::int32_t x = 0, y = 0;
        EXPECT_TRUE(camera.ProjectToScreen(kSide, kSide, p, x, y, false));
        float depth = 1.0f;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }
    // Every pixel of the view.
    std::vector<std::uint8_t> Picture() const { return gl->ReadPixels(0, 0, kSide, kSide); }

    PerspectiveCamera camera;
    ViewBattle battle;
};

TEST_F(BuildingDrawing, FacadesDrawAsTheirDistanceLevelsSay) {
    std::unique_ptr<Building> b = House();
    ASSERT_NE(b, nullptr);
    std::vector<std::uint8_t> pictures[3];
    const float distances[3] = {50.0f, 200.0f, 900.0f};
    for (int i = 0; i < 3; ++i) {
        LookAtFront(distances[i]);
        BeginPicture();
        b->Draw(1.0f);
        pictures[i] = Picture();
        const Rgb window = At(Window(0));
        const Rgb wall = At(Wall(0));
        EXPECT_TRUE(wall.Brick()) << "at " << distances[i] << " m: " << wall.r << " " << wall.g << " " << wall.b;
        if (i < 2) {
            EXPECT_TRUE(window.Glass()) << "the window mesh at " << distances[i] << " m";
        } else {
            EXPECT_TRUE(window.Brick()) << "beyond 800 m the wall is a quad alone";
        }
    }
    // Between 50 and 200 m the opening models go and the wall becomes a quad.
    EXPECT_NE(pictures[0], pictures[1]);

    // In the shadow depth pass the walls are quads at any distance.
    for (const float m : distances) {
        LookAtFront(m);
        BeginPicture();
        gShadowPassMode = 1;
        b->Draw(1.0f);
        gShadowPassMode = 0;
        EXPECT_FALSE(At(Window(0)).Glass()) << "depth pass at " << m << " m";
        EXPECT_FALSE(At(Window(0)).Empty()) << "the shell is closed at " << m << " m";
    }
    EXPECT_EQ(gPolygonOffset, 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BuildingDrawing, ZoomingInCountsAsComingNear) {
    std::unique_ptr<Building> b = House();
    ASSERT_NE(b, nullptr);
    LookAtFront(50.0f);
    battle.zoom = 18.0f;  // 50 m seen as 900 m
    BeginPicture();
    b->Draw(1.0f);
    EXPECT_TRUE(At(Window(0)).Brick());
    battle.zoom = 1.0f;
    BeginPicture();
    b->Draw(1.0f);
    EXPECT_TRUE(At(Window(0)).Glass());
}

TEST_F(BuildingDrawing, AnOccupiedStoreyIsCutAwayBehindItsWindows) {
    std::unique_ptr<Building> b = House();
    ASSERT_NE(b, nullptr);
    LookAtFront(80.0f);
    BeginPicture();
    b->Draw(1.0f);
    EXPECT_TRUE(At(Window(1)).Glass());
    EXPECT_TRUE(At(Window(0)).Glass());

    b->storeys[1].occupied = 1;
    BeginPicture();
    b->Draw(1.0f);
    const Rgb upper = At(Window(1));
    EXPECT_TRUE(upper.Plaster()) << "the back wall's inside through the open window: " << upper.r << " " << upper.g
                                 << " " << upper.b;
    EXPECT_TRUE(At(Window(0)).Glass()) << "the storey below is not cut away";
    EXPECT_TRUE(At(Wall(1)).Brick()) << "the wall itself still stands";

    b->storeys[1].occupied = 0;
    BeginPicture();
    b->Draw(1.0f);
    EXPECT_TRUE(At(Window(1)).Glass()) << "the window comes back once the storey is empty";
}

TEST_F(BuildingDrawing, AShownInteriorLeavesTheWallsOutSeenFromOutside) {
    std::unique_ptr<Building> b = House();
    ASSERT_NE(b, nullptr);
    LookAtFront(80.0f);
    b->interiorShown = true;
    BeginPicture();
    b->Draw(1.0f);
    const Rgb wall = At(Wall(0));
    EXPECT_TRUE(wall.Plaster()) << "the inside of the back wall: " << wall.r << " " << wall.g << " " << wall.b;
}

TEST_F(BuildingDrawing, ATranslucentBuildingWaitsForTheTransparentQueue) {
    std::unique_ptr<Building> b = House();
    ASSERT_NE(b, nullptr);
    LookAtFront(50.0f);
    BeginPicture();
    b->Draw(1.0f);
    const Rgb opaque = At(Wall(0));

    BeginPicture();
    b->Draw(0.5f);
    ASSERT_EQ(gTransparentQueue.size(), 1u);
    EXPECT_TRUE(At(Wall(0)).Empty()) << "nothing is drawn until the queue is";
    DrawTransparentObjects();
    const Rgb faded = At(Wall(0));
    EXPECT_GT(faded.r, 10);
    EXPECT_LT(faded.r, opaque.r - 10) << "blended over the black background";
    EXPECT_TRUE(gTransparentQueue.empty());
}

TEST_F(BuildingDrawing, AClickOnTheBuildingPicksIt) {
    std::unique_ptr<Building> b = House();
    ASSERT_NE(b, nullptr);
    b->RefreshBounds();
    LookAtFront(60.0f);
    Widget view(nullptr, 0, 0, kSide, kSide, true, false, false);
    view.Begin3D();
    camera.ApplyProjection(true);
    std::int32_t x = 0, y = 0;
    ASSERT_TRUE(camera.ProjectToScreen(kSide, kSide, Wall(0), x, y, false));
    const std::vector<WorldObject*> candidates{b.get()};
    Vector3 hit;
    EXPECT_EQ(PickWorldObject(view, true, x, y, camera, candidates, nullptr, &hit), b.get());
    EXPECT_NEAR(hit.y, 47.5f, 0.5f) << "on the front wall";
    EXPECT_EQ(PickWorldObject(view, true, 2, kSide - 3, camera, candidates, nullptr, nullptr), nullptr)
        << "the sky above it";
    EXPECT_FALSE(gPicking);
}

TEST_F(BuildingDrawing, TwoLostStoreysLeaveBrokenWallsOnTheStandingOnes) {
    MapStructure s = PlacedStructure(1, 10, 12, 4, 1);
    std::unique_ptr<Building> b = Building::FromPlacement(0, s);
    ASSERT_NE(b, nullptr);
    b->SetBaseHeight(0.0f);
    const Vector3 lowWall{43.5f, 47.5f, 3.7f};    // storey 1
    const Vector3 brokenWall{43.5f, 47.5f, 5.3f};  // the foot of storey 2
    const Vector3 above{43.5f, 47.5f, 6.6f};
    LookAtFront(80.0f);
    BeginPicture();
    b->Draw(1.0f);
    EXPECT_TRUE(At(above).Brick()) << "intact, storey 2 stands";

    b->damageState = 3;
    BeginPicture();
    b->Draw(1.0f);
    EXPECT_TRUE(At(lowWall).Brick());
    EXPECT_FALSE(At(brokenWall).Empty()) << "the broken wall of storey 2";
    EXPECT_TRUE(At(above).Empty()) << "nothing above the broken wall, no roof";
}

TEST_F(BuildingDrawing, ASideWithoutFacadeIsPickedOnlyInThePreview) {
    MapStructure s = PlacedStructure(1, 10, 12, 2, 1);
    s.storeys[0].sides[1].layout = kRoofLevelLayout;  // the east wall of the ground storey has no facade
    std::unique_ptr<Building> b = Building::FromPlacement(0, s);
    ASSERT_NE(b, nullptr);
    b->SetBaseHeight(0.0f);
    ASSERT_EQ(b->storeys[0].sides[1].facadeModel, nullptr);
    camera.SetEye(107.5f, 51.5f, 4.0f);
    camera.LookAt(Vector3{47.5f, 51.5f, 1.25f}, nullptr);
    camera.SetSquareFieldOfView(20.0f);
    camera.nearDistance = 1.0f;
    camera.farDistance = 2000.0f;
    Widget view(nullptr, 0, 0, kSide, kSide, true, false, false);
    view.Begin3D();
    camera.ApplyProjection(true);
    std::int32_t x = 0, y = 0;
    ASSERT_TRUE(camera.ProjectToScreen(kSide, kSide, Vector3{47.5f, 51.5f, 1.25f}, x, y, false));
    const std::vector<WorldObject*> candidates{b.get()};
    EXPECT_EQ(PickWorldObject(view, true, x, y, camera, candidates, nullptr, nullptr), nullptr)
        << "in battle the click passes through the open side";
    battle.stage = 2;
    EXPECT_EQ(PickWorldObject(view, true, x, y, camera, candidates, nullptr, nullptr), b.get())
        << "the preview draws a pick quad for it";
}

TEST_F(BuildingDrawing, RubbleShowsWithinItsRangeAndTheFallingPiecesRunOut) {
    std::unique_ptr<Building> b = House(true);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->IsRubble());
    ASSERT_NE(b->rubbleTexture.texture, 0u);
    // From above, so the rubble ground fills the middle of the view.
    camera.SetEye(43.5f, 30.0f, 40.0f);
    camera.LookAt(Vector3{43.5f, 51.5f, 0.0f}, nullptr);
    camera.SetSquareFieldOfView(20.0f);
    camera.nearDistance = 1.0f;
    camera.farDistance = 2000.0f;
    const Vector3 middle{43.5f, 51.5f, 0.0f};

    b->collapsePieces = std::make_unique<BuildingCollapse>();
    b->collapsePieces->time = 9000;
    auto* falling = new CountedPiece;
    auto* resting = new CountedPiece;
    resting->active = false;
    b->collapsePieces->sides[1].emplace_back(falling);
    b->collapsePieces->sides[2].emplace_back(resting);

    BeginPicture();
    b->DrawRubbleAndPieces();
    EXPECT_TRUE(At(middle).Empty()) << "the final pass with shadows leaves the ground to the shadowed pass";
    EXPECT_EQ(DepthAt(middle), 1.0f);
    EXPECT_EQ(falling->advances, 1);
    EXPECT_EQ(falling->from, 9000u);
    EXPECT_EQ(falling->to, 10000u);
    EXPECT_EQ(falling->draws, 1);
    EXPECT_EQ(resting->advances + resting->draws, 0);

    battle.shadows = false;
    BeginPicture();
    b->DrawRubbleAndPieces();
    EXPECT_FALSE(At(middle).Empty()) << "without shadows the final pass draws it";
    battle.shadows = true;

    // (The pass mode alone stands in for the renderer's shadowed pass.)
    gShadowPassMode = 2;
    BeginPicture();
    b->DrawRubbleAndPieces();
    gShadowPassMode = 0;
    EXPECT_LT(DepthAt(middle), 1.0f) << "the shadowed pass lays the rubble ground";

    battle.shadows = false;
    battle.zoom = 10.0f;  // beyond 300 m
    falling->active = false;
    BeginPicture();
    b->DrawRubbleAndPieces();
    EXPECT_TRUE(At(middle).Empty());
    ASSERT_NE(b->collapsePieces, nullptr) << "nothing at all is done out of range";

    battle.zoom = 1.0f;
    BeginPicture();
    b->DrawRubbleAndPieces();
    EXPECT_EQ(b->collapsePieces, nullptr) << "no piece still falls: the record goes";
    EXPECT_EQ(CurrentCullMode(), 1) << "culling back as it was";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
