// A building's answers to picking and queries and the editor's cycling of
// its look, without data (no piece exists, so no facade rebuilds), and the
// copy of the edited look back into the structure record.
#include <gtest/gtest.h>

#include <memory>

#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "map/BuildingTypes.h"
#include "map/EditorStructure.h"
#include "model/WorldObjectQuery.h"
#include "platform/Random.h"
#include "support/TestStructures.h"

namespace {

constexpr std::int8_t kBlank = 1;         // "space space space"
constexpr std::int8_t kWindows = 18;      // "window window window"
constexpr std::int8_t kDoorMiddle = 2;    // "space door space"

// A three-storey 8 m house at (10, 12) in 4 m units (corner 0 at 39.5,
// 47.5), its storeys blank but for a door at the front.
std::unique_ptr<Building> House(std::int32_t roof = 0) {
    // Every side of all three storeys starts as layout 1. The two lines after this change only the
    // roof and the ground storey's south side, so a test can tell an edited side from an untouched
    // one.
    MapStructure s = PlacedStructure(1, 10, 12, 3, kBlank, 9);
    s.roofType = roof;
    s.storeys[0].sides[0].layout = kDoorMiddle;
    return Building::FromPlacement(0, s);
}

// A point just outside side 0 (south) at the height of a storey.
Vector3 OnSouthWall(const Building& b, std::int32_t storey) {
    // The x lies halfway along the wall (39.5 to 47.5), and the y is 0.1 outside its face at 47.5.
    // Storeys are 2.5 high, so storey 1 gives Base() + 3.7, well inside its band of 2.5 to 5.0.
    return Vector3{43.5f, 47.4f, b.Base() + 2.5f * static_cast<float>(storey) + 1.2f};
}

TEST(BuildingQueries, AnswersAnyObjectAndBuildingOnly) {
    std::unique_ptr<Building> b = House();
    // An arbitrary starting value: if it is still there after both calls, a true answer leaves the
    // output alone.
    std::int32_t out = 77;
    EXPECT_TRUE(b->Query(kQueryPickable, &out));
    EXPECT_TRUE(b->Query(kQueryBuilding, &out));
    EXPECT_EQ(out, 77) << "no value is written";
    for (std::int32_t key : {1, 2, 4, 5, 9, -1}) EXPECT_FALSE(b->Query(key, &out)) << key;
}

TEST(BuildingQueries, TheRoofSurfaceIsOpenOnRoofLevelsOfSurfaceClassFive) {
    for (std::int32_t roof = 0; roof < kRoofTypeCount; ++roof) {
        std::unique_ptr<Building> b = House(roof);
        // The expectation is worked out from the same table the building uses, so a new roof row
        // is covered without an edit here. Both conditions must hold; a roof level of another
        // surface class is not open.
        const bool open = kRoofTypes[roof].hasRoofLevel != 0 && kRoofTypes[roof].surfaceClass == 5;
        EXPECT_EQ(b->RoofSurfaceIsOpen(), open) << roof;
    }
    std::unique_ptr<Building> lowered = House(1);
    // With a roof level, levelCount is greater than storeyCount. Making them equal takes that
    // level away while roofType stays 1, so the answer has to depend on the levels still standing
    // and not on the roof's table row alone.
    lowered->levelCount = lowered->storeyCount;  // the roof level fell
    EXPECT_FALSE(lowered->RoofSurfaceIsOpen());
}

// The handler lambda below captures nothing, so it reports the clicked building through this
// global.
Building* gClicked = nullptr;

TEST(BuildingQueries, AClickGoesToTheInstalledHandler) {
    std::unique_ptr<Building> b = House();
    b->OnClick();  // no handler: nothing
    Building::SetClickHandler([](Building& building) { gClicked = &building; });
    b->OnClick();
    // The handler belongs to the class, not to one building, and would stay installed for later
    // tests in the same process.
    Building::SetClickHandler(nullptr);
    EXPECT_EQ(gClicked, b.get());
    gClicked = nullptr;
}

TEST(BuildingEditing, StyleAndVariantCycleThroughTheirRanges) {
    std::unique_ptr<Building> b = House();
    // The lower bound of 1 keeps the starting style valid even for a count of 0. Starting on the
    // last style makes a single step wrap, and it has to wrap to 1, since styles are not numbered
    // from 0.
    const std::int32_t styles = std::max(1, FacadeStyleCount());
    b->facadeStyle = styles;
    b->CycleFacadeStyle();
    EXPECT_EQ(b->facadeStyle, 1);
    // Variants run from 1 to 10: 9 steps to 10, and 10 wraps to 1, not to 0.
    b->variant = 9;
    b->CycleVariant();
    EXPECT_EQ(b->variant, 10);
    b->CycleVariant();
    EXPECT_EQ(b->variant, 1);
}

TEST(BuildingEditing, ARoofClickCyclesTheRoofAndThenTurnsTheBuilding) {
    std::unique_ptr<Building> b = House(5);
    // A point over the middle of the footprint (47.5 + 4 = 51.5), 0.9 above the top of three 2.5
    // storeys. That height makes the click count as one on the roof, though the call is the one
    // used for walls.
    const Vector3 roof{43.5f, 51.5f, b->Base() + 3.0f * 2.5f + 0.9f};
    b->CycleWallLayoutAt(roof, false, nullptr);
    EXPECT_EQ(b->roofType, 6);
    b->CycleWallLayoutAt(roof, false, nullptr);
    EXPECT_EQ(b->roofType, 7);
    EXPECT_EQ(b->facingOctant, 0);
    // Roof 7 is the last type, so this click wraps to 0 and turns the house as well. Facing is
    // counted in eighths of a turn, hence a quarter turn takes it from 0 to 2.
    b->CycleWallLayoutAt(roof, false, nullptr);
    EXPECT_EQ(b->roofType, 0) << "every roof fits: the first one after a quarter turn";
    EXPECT_EQ(b->facingOctant, 2);
}

TEST(BuildingEditing, WallLayoutsStayWhenNoFacadeRebuildsAndOpenWhenSeenFromInside) {
    std::unique_ptr<Building> b = House();
    const Vector3 wall = OnSouthWall(*b, 1);
    b->CycleWallLayoutAt(wall, false, nullptr);
    EXPECT_EQ(b->storeys[1].sides[0].layout, kBlank) << "no data: no other layout rebuilds";
    // A viewpoint over the centre of the footprint, which the call below receives together with
    // its inside flag.
    const Vector3 inside{43.5f, 51.5f, 3.0f};
    b->CycleWallLayoutAt(wall, true, &inside);
    // The click was at the height of storey 1, yet side 0 opens on all three storeys. Seen from
    // inside, the whole height of the wall changes.
    for (std::int32_t s = 0; s < 3; ++s) EXPECT_EQ(b->storeys[s].sides[0].layout, kRoofLevelLayout) << s;
    EXPECT_EQ(b->storeys[0].sides[2].layout, kBlank) << "only the nearest side";
}

TEST(BuildingEditing, BalconiesCycleOnUpperStoreysWithDoorsToMatch) {
    std::unique_ptr<Building> b = House();
    // Three windows hold no door, so the balcony cannot keep this layout and the edit has to
    // choose another.
    b->storeys[1].sides[0].layout = kWindows;
    b->CycleBalconyAt(OnSouthWall(*b, 1));
    BuildingSide& side = b->storeys[1].sides[0];
    EXPECT_EQ(side.balcony, 1);
    std::int32_t part = 0;
    EXPECT_TRUE(LayoutHasDoor(side.layout, part)) << "a balcony needs a door onto it";
    // The breached wall must not be picked as the replacement layout, because that would leave a
    // hole in an undamaged house.
    EXPECT_NE(side.layout, kRubbleHoleLayout);
    EXPECT_EQ(b->storeys[2].sides[0].balcony, 0) << "a click on storey 1 edits storey 1 alone";
    EXPECT_FALSE(side.exits.empty()) << "the grid is rebuilt: the door leads onto the balcony";

    // A click on the ground storey edits storeys 1 to the top.
    b->CycleBalconyAt(OnSouthWall(*b, 0));
    // Storey 1 goes from 1 to 2, but storey 2 jumps from 0 to 2. One new type is therefore worked
    // out and given to all upper storeys; they do not each step on from their own. The ground
    // storey never gets a balcony.
    EXPECT_EQ(b->storeys[1].sides[0].balcony, 2);
    EXPECT_EQ(b->storeys[2].sides[0].balcony, 2);
    EXPECT_EQ(b->storeys[0].sides[0].balcony, 0);

    // Back to none after the last type: the door goes again.
    for (std::int32_t i = 2; i < kBalconyTypeCount; ++i) b->CycleBalconyAt(OnSouthWall(*b, 2));
    // The loop starts at 2 because storey 2 already has type 2. With a count of 8, say, six clicks
    // go 3, 4, 5, 6, 7 and back to 0.
    EXPECT_EQ(b->storeys[2].sides[0].balcony, 0);
    EXPECT_FALSE(LayoutHasDoor(b->storeys[2].sides[0].layout, part));
}

TEST(BuildingEditing, CopyToPlacementInvertsTheStructuresPlacement) {
    // Types 1 and 10 have four equal sides, 2 and 11 have two lengths, and 10 and 11 stand
    // diagonally. All four rotations are tried on each, as the order of the sides may depend on
    // both.
    for (const std::int32_t type : {1, 2, 10, 11}) {
        for (std::int8_t rotation = 0; rotation < 4; ++rotation) {
            ResetRandom();
            EditorStructure e(6, 8, rotation, type, false, 3);
            e.roofType = 4;
            e.facadeStyle = 1;
            e.variant = 7;
            // One balcony on one side of one storey makes the record lopsided, so a side copied to
            // the wrong index shows up in the comparison.
            e.storeys[1].sides[2].balcony = 5;
            e.storeys[1].sides[2].layout = 9;  // a door onto it
            const MapStructure m = e.ToMapStructure(0, 0, 3);
            std::unique_ptr<Building> b = Building::FromPlacement(0, m);
            ASSERT_NE(b, nullptr);
            EditorStructure copy = e;
            // Each field is first given a value that differs from e, so a match afterwards can
            // only come from the copy. The rotation moves on by one, modulo 4, and so never equals
            // the original.
            copy.rotation = static_cast<std::int8_t>((rotation + 1) % 4);
            copy.roofType = 0;
            copy.facadeStyle = -1;
            copy.variant = -1;
            for (StructureStorey& storey : copy.storeys) {
                for (BuildingSideSpec& side : storey.sides) side = BuildingSideSpec{};
            }
            b->CopyToPlacement(copy);
            // The cast makes the rotation print as a number; an int8_t would be streamed as a
            // character.
            SCOPED_TRACE(::testing::Message() << "type " << type << " rotation " << int(rotation));
            EXPECT_EQ(copy.rotation, rotation);
            EXPECT_EQ(copy.roofType, 4);
            EXPECT_EQ(copy.facadeStyle, 1);
            EXPECT_EQ(copy.variant, 7);
            for (std::size_t s = 0; s < 3; ++s) {
                for (std::int32_t d = 0; d < 4; ++d) {
                    // Sides are compared under the record's own numbering, so the copy has to undo
                    // any turn the placement gave them.
                    EXPECT_EQ(copy.storeys[s].sides[d].layout, e.storeys[s].sides[d].layout) << s << " " << d;
                    EXPECT_EQ(copy.storeys[s].sides[d].balcony, e.storeys[s].sides[d].balcony) << s << " " << d;
                }
            }
        }
    }
    // A record of another storey count is left alone.
    std::unique_ptr<Building> b = House();
    // Two storeys against the house's three. The house has roof 0, so a copy that went ahead would
    // replace the 3 set below.
    EditorStructure other(0, 0, 0, 1, false, 2);
    other.roofType = 3;
    b->CopyToPlacement(other);
    EXPECT_EQ(other.roofType, 3);
}

}  // namespace
