// Buildings put together from the data maker's pieces: the facades with
// their named nodes and textures, opening details, balconies, broken walls,
// roofs, floor and ceiling; where they stand; missing pieces; records read
// back and snapshots that rebuild only the sides whose layout changed; the
// editor's cycling with data behind it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/TextureCache.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/EditorStructure.h"
#include "model/MeshResource.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "support/GlTestContext.h"
#include "support/MadeDataTest.h"
#include "support/TestStructures.h"
#include "support/VectorExpect.h"

namespace {

// Layout numbers as the building tables have them. The tests below tie each to the middle part of
// a facade piece's name: 5 gives "window door window", 18 "window window window" and 2 "space door
// space". The side's length in metres goes in front, so 5 on an 8 m side is "8-window door
// window".
constexpr std::int8_t kWindowDoorWindow = 5;
constexpr std::int8_t kThreeWindows = 18;
constexpr std::int8_t kDoorMiddle = 2;
constexpr std::int8_t kBlank = 1;

class MadeBuildings : public MadeDataTest {
protected:
    // The context comes first, so that whatever the later steps load has OpenGL to load into. The
    // facade styles are counted last, once the made data is in place. The outcome of Make() is
    // only kept here, and SetUp turns it into a failure of the single test.
    static void SetUpTestSuite() {
        gl = new GlTestContext;
        glMade = gl->Make();
        MadeDataTest::SetUpTestSuite();
        CountFacadeStyles();
    }
    // The reverse of the set-up: the base class finishes while the context still exists, then the
    // context goes.
    static void TearDownTestSuite() {
        MadeDataTest::TearDownTestSuite();
        delete gl;
        gl = nullptr;
    }
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so without a context
    // no test reaches an OpenGL call.
    void SetUp() override {
        MadeDataTest::SetUp();
        ASSERT_TRUE(glMade) << gl->Error();
    }

    // A two-storey 8 m house at (10, 12) in 4 m units (corner 0 at 39.5,
    // 47.5): windows and a door at the front, three windows at the back, a
    // balconied door upstairs on side 1.
    static MapStructure House(std::int32_t type = 1) {
        // All sides start blank and only three are changed afterwards, so a test can count on any
        // other side having no openings. The corner follows from the place: 10 * 4 - 0.5 = 39.5
        // and 12 * 4 - 0.5 = 47.5.
        MapStructure s = PlacedStructure(type, 10, 12, 2, kBlank);
        s.storeys[0].sides[0].layout = kWindowDoorWindow;
        s.storeys[0].sides[2].layout = kThreeWindows;
        s.storeys[1].sides[1] = BuildingSideSpec{kDoorMiddle, 1};
        return s;
    }
    // Answers an empty string for a null node or a node without a model, so that a comparison with
    // a missing piece fails with readable text instead of crashing.
    static std::string ModelName(const ModelNode* node) {
        return node != nullptr && node->currentModel != nullptr ? node->currentModel->name : std::string();
    }
    static bool Cached(const std::string& texture) {
        return gEnvironment->Textures().CachedTexture(texture) != nullptr;
    }

    // Static because GoogleTest calls the suite hooks without a fixture object; one context serves
    // all tests of the suite.
    static GlTestContext* gl;
    static bool glMade;
};

GlTestContext* MadeBuildings::gl = nullptr;
bool MadeBuildings::glMade = false;

// With one style, every style number wraps to 1. The record and cycling tests below rest on this
// count.
TEST_F(MadeBuildings, OneCompleteFacadeStyleIsCounted) { EXPECT_EQ(FacadeStyleCount(), 1); }

TEST_F(MadeBuildings, AHouseIsAssembledFromTheMadePieces) {
    std::unique_ptr<Building> b = Building::FromPlacement(0, House());
    ASSERT_NE(b, nullptr);
    const BuildingSide& front = b->storeys[0].sides[0];
    EXPECT_EQ(ModelName(front.facadeModel.get()), "8-window door window");
    EXPECT_TRUE(front.facadeModel->HasTexture());
    // These are plain pointers to named parts found inside the models. A part that is not found
    // leaves null, as the test of missing pieces shows, so each is checked before its texture is
    // asked for.
    for (ModelNode* node : {front.wallInteriorNode, front.detailNode, front.doorNode, front.doorInteriorNode,
                            front.windowNode, front.windowInteriorNode}) {
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->HasTexture()) << ModelName(node);
    }
    // The slots are filled from the front in the order of the layout's name, and the unused fourth
    // stays null. The number in "detail-1-" follows the building's variant.
    EXPECT_EQ(ModelName(front.openingModels[0].get()), "detail-1-window");
    EXPECT_EQ(ModelName(front.openingModels[1].get()), "detail-1-door");
    EXPECT_EQ(ModelName(front.openingModels[2].get()), "detail-1-window");
    EXPECT_EQ(front.openingModels[3], nullptr);
    EXPECT_EQ(ModelName(front.rubbleWallModel.get()), "8-rubble-wall-1");
    EXPECT_EQ(front.balconyModel, nullptr);
    EXPECT_EQ(b->storeys[0].sides[1].doorNode, nullptr) << "a blank wall has no door";

    const BuildingSide& upper = b->storeys[1].sides[1];
    EXPECT_EQ(ModelName(upper.facadeModel.get()), "8-space door space");
    EXPECT_EQ(ModelName(upper.balconyModel.get()), "8-balcony-1");
    EXPECT_NE(upper.rubbleWallModel, nullptr) << "the top storey can be left on top";
    // Level 2 is the roof level above the two storeys. It has side records like the others but
    // gets no facades.
    for (const BuildingSide& roof : b->storeys[2].sides) EXPECT_EQ(roof.facadeModel, nullptr);

    for (const char* texture : {"facade1-exterior-bottom", "facade1-exterior-top", "facade1-interior",
                                "facade1-detail", "door 1", "window 1", "balcony1", "rubblewalldetail",
                                "roof1-facade1", "floor", "ceiling"}) {
        EXPECT_TRUE(Cached(texture)) << texture;
    }
    EXPECT_EQ(ModelName(b->roofModel.get()), "8x8-roof-1");
    EXPECT_EQ(ModelName(b->damagedRoofModel.get()), "8x8-roofdamaged-1");
    EXPECT_NE(b->roofInterior, nullptr);
    EXPECT_NE(b->damagedRoofInterior, nullptr);
    // 0 is OpenGL's name for no texture: floor and ceiling have been loaded, the rubble texture
    // has not.
    EXPECT_NE(b->floorTexture.texture, 0u);
    EXPECT_NE(b->ceilingTexture.texture, 0u);
    EXPECT_EQ(b->rubbleTexture.texture, 0u);
}

TEST_F(MadeBuildings, PiecesStandAlongTheirSidesFacingOut) {
    std::unique_ptr<Building> b = Building::FromPlacement(0, House());
    ASSERT_NE(b, nullptr);
    // Moving the base places the pieces again, so the transforms are read only after this call.
    b->SetBaseHeight(3.0f);
    const BuildingSide& upperFront = b->storeys[1].sides[0];
    ASSERT_TRUE(upperFront.facadeModel->hasLocalTransform);
    const AffineMatrix& m = upperFront.facadeModel->localTransform;
    // A facade's origin lies at the middle of its side: x = 39.5 + 8 / 2 = 43.5. The height is the
    // base plus one storey, 3 + 2.5 = 5.5.
    ExpectNear(m.TransformPoint({0.0f, 0.0f, 0.0f}), {43.5f, 47.5f, 5.5f});
    // Subtracting two transformed points cancels the translation and leaves the direction of the
    // model's x axis, which must point out of the house. For the front that is -y.
    ExpectNear(m.TransformPoint({1.0f, 0.0f, 0.0f}) - m.TransformPoint({0.0f, 0.0f, 0.0f}), {0.0f, -1.0f, 0.0f});
    // Side 1 runs north along x = 47.5 and faces east.
    const AffineMatrix& east = b->storeys[0].sides[1].facadeModel->localTransform;
    ExpectNear(east.TransformPoint({0.0f, 0.0f, 0.0f}), {47.5f, 51.5f, 3.0f});
    ExpectNear(east.TransformPoint({1.0f, 0.0f, 0.0f}) - east.TransformPoint({0.0f, 0.0f, 0.0f}), {1.0f, 0.0f, 0.0f});
    // The first window's detail sits at 0.17 of the 8 m facade.
    const ModelNode& window = *b->storeys[0].sides[0].openingModels[0];
    // Worked out: 43.5 + 8 * (0.17 - 0.5) = 40.86, the same as 39.5 + 8 * 0.17 from the corner.
    ExpectNear(window.localTransform.TransformPoint({0.0f, 0.0f, 0.0f}), {43.5f + 8.0f * (0.17f - 0.5f), 47.5f, 3.0f},
               1e-3f);
    // The roof stands over the middle of the footprint at 3 + 2 * 2.5 = 8.
    ExpectNear(b->roofModel->localTransform.TransformPoint({0.0f, 0.0f, 0.0f}), {43.5f, 51.5f, 8.0f});
}

TEST_F(MadeBuildings, MissingPiecesLeaveEmptyModelsAndNullNodes) {
    MapStructure s = House(13);  // diagonal 3 x 3: 17 m sides and a 17x17 roof, none made
    s.variant = 4;               // no "detail-4-" pieces either
    std::unique_ptr<Building> b = Building::FromPlacement(0, s);
    ASSERT_NE(b, nullptr);
    const BuildingSide& front = b->storeys[0].sides[0];
    ASSERT_NE(front.facadeModel, nullptr) << "forced: made from the name anyway";
    EXPECT_NE(ModelName(front.facadeModel.get()), "17-window door window") << "the model cache's stand-in";
    for (ModelNode* node : {front.wallInteriorNode, front.detailNode, front.doorNode, front.doorInteriorNode,
                            front.windowNode, front.windowInteriorNode}) {
        EXPECT_EQ(node, nullptr);
    }
    ASSERT_NE(front.openingModels[0], nullptr);
    EXPECT_NE(ModelName(front.openingModels[0].get()), "detail-4-window");
    EXPECT_NE(ModelName(b->roofModel.get()), "17x17-roof-1");
    EXPECT_EQ(b->roofInterior, nullptr);
    b->SetBaseHeight(1.0f);  // placing empty pieces is fine
    // AssembleSide takes the side before the storey and builds from the layout already stored
    // there, so the layout has to be set first.
    b->storeys[0].sides[3].layout = kThreeWindows;
    EXPECT_FALSE(b->AssembleSide(3, 0, false)) << "unforced, a missing facade is refused";
    EXPECT_EQ(b->storeys[0].sides[3].windowNode, nullptr);
}

TEST_F(MadeBuildings, ARecordReadBackIsAssembledAgainWithItsStyleInRange) {
    std::unique_ptr<Building> b = Building::FromPlacement(0, House());
    ASSERT_NE(b, nullptr);
    b->facadeStyle = 3;  // more than the data has
    MemoryStream s;
    b->Write(s);
    // Writing leaves the position at the end of the stream, so it goes back to the start before
    // reading.
    s.Seek(0, 0);
    std::unique_ptr<Building> back = Building::ReadFromStream(s);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->facadeStyle, 1) << "(3 mod 1) + 1";
    EXPECT_EQ(ModelName(back->storeys[0].sides[0].facadeModel.get()), "8-window door window");
    EXPECT_NE(back->storeys[0].sides[0].windowNode, nullptr);
    EXPECT_EQ(ModelName(back->roofModel.get()), "8x8-roof-1");
    EXPECT_TRUE(back->storeys[0].sides[0].facadeModel->hasLocalTransform) << "placed";
}

TEST_F(MadeBuildings, ASnapshotRebuildsOnlyTheSidesWhoseLayoutChanged) {
    std::unique_ptr<Building> b = Building::FromPlacement(0, House());
    ASSERT_NE(b, nullptr);
    MemoryStream saved;
    b->WriteSnapshot(saved);
    // A rebuild makes a new facade, which has none of these marks.
    b->storeys[0].sides[0].facadeModel->skipOwnModelOnce = true;
    // Storing a layout does not touch the models; AssembleSide has to follow. The new facade is
    // marked only after that, because a mark on the old one would go away with it.
    b->storeys[0].sides[2].layout = kBlank;
    ASSERT_TRUE(b->AssembleSide(2, 0, true));
    b->storeys[0].sides[2].facadeModel->skipOwnModelOnce = true;

    saved.Seek(0, 0);
    // Side 0 still has the saved layout 5 and keeps its marked facade. Side 2 now holds 1 where 18
    // was saved, so it gets a new one without the mark.
    ASSERT_EQ(b->ReadSnapshot(saved), BuildingRecordResult::kRead);
    EXPECT_TRUE(b->storeys[0].sides[0].facadeModel->skipOwnModelOnce) << "unchanged: not rebuilt";
    EXPECT_EQ(b->storeys[0].sides[2].layout, kThreeWindows);
    EXPECT_FALSE(b->storeys[0].sides[2].facadeModel->skipOwnModelOnce);
    EXPECT_EQ(ModelName(b->storeys[0].sides[2].facadeModel.get()), "8-window window window");
}

TEST_F(MadeBuildings, WallLayoutsCycleToTheNextOneThatRebuilds) {
    std::unique_ptr<Building> b = Building::FromPlacement(0, House());
    ASSERT_NE(b, nullptr);
    // A point 0.1 m outside the front wall at y = 47.5, and 1.2 m up, which is within the 2.5 m
    // ground storey.
    const Vector3 front{43.5f, 47.4f, 1.2f};
    b->CycleWallLayoutAt(front, false, nullptr);
    EXPECT_EQ(b->storeys[0].sides[0].layout, 6) << "the ground storey takes the next layout with a facade";
    EXPECT_EQ(ModelName(b->storeys[0].sides[0].facadeModel.get()), "8-door space space");
    // Upstairs without a balcony only layouts without a door are taken.
    const Vector3 back{43.5f, 55.6f, 3.7f};
    // This point is 0.1 m behind the back wall at 47.5 + 8 = 55.5, and 3.7 - 2.5 = 1.2 m up in the
    // upper storey. From blank, 1, the cycle passes over 2 to 13 and stops at 14.
    b->CycleWallLayoutAt(back, false, nullptr);
    EXPECT_EQ(b->storeys[1].sides[2].layout, 14);
    EXPECT_EQ(ModelName(b->storeys[1].sides[2].facadeModel.get()), "8-space window space");
    // With one style the cycle comes back to 1. The sides are built again from their stored
    // layouts, so the window chosen above stays.
    b->CycleFacadeStyle();
    EXPECT_EQ(b->facadeStyle, 1);
    EXPECT_EQ(ModelName(b->storeys[1].sides[2].facadeModel.get()), "8-space window space");
}

}  // namespace
