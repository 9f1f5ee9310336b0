// The names a building's pieces are found under, the order roof textures
// are tried in, which storeys carry a broken wall, and the count of complete
// facade styles in a data index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/BattleMap.h"
#include "map/BuildingModelNames.h"
#include "map/BuildingTables.h"
#include "platform/ResourceManager.h"

namespace {

TEST(BuildingModelNames, PiecesAreNamedBySideLayoutVariantAndStyle) {
    EXPECT_EQ(FacadeModelName(8, 2), "8-space door space");
    // The leading number is the side's length in metres, so a 12 m wall has layouts of five pieces
    // where an 8 m wall has three.
    EXPECT_EQ(FacadeModelName(12, 28), "12-window window door window window");
    EXPECT_EQ(FacadeModelName(8, kRubbleHoleLayout), "8-rubble-hole");
    EXPECT_EQ(DetailModelName(3, 1), "detail-3-window");
    EXPECT_EQ(DetailModelName(1, 2), "detail-1-door");
    EXPECT_EQ(BalconyModelName(8, 2), "8-balcony-2");
    EXPECT_EQ(RubbleWallModelName(12), "12-rubble-wall-1");
    // The last word comes from the storey's position: storey 0 of 3 is the bottom one, while
    // storey 0 of 1 would be "single".
    EXPECT_EQ(FacadeExteriorTextureName(2, 0, 3), "facade2-exterior-bottom");
    EXPECT_EQ(FacadeTextureStem(4) + "interior", "facade4-interior");
    // The stem brings its own trailing space, and only the number is added.
    EXPECT_EQ(AppendFacadeStyle("door ", 2), "door 2");
    EXPECT_EQ(RoofModelName(8, 12, 2, false), "8x12-roof-2");
    EXPECT_EQ(RoofModelName(8, 12, 2, true), "8x12-roofdamaged-2");
    EXPECT_EQ(RoofTextureName(2, 3), "roof2-facade3");
}

TEST(BuildingModelNames, StoreyPositions) {
    struct Case {
        std::int32_t storey, count;
        const char* name;
    };
    // A count of 0 is treated like 1. Storey 3 of 3 is the roof level and counts as "top", and
    // with two storeys the upper one is "top", so "middle" needs at least three.
    const Case cases[] = {{0, 1, "single"}, {0, 0, "single"}, {0, 3, "bottom"}, {1, 3, "middle"},
                          {2, 3, "top"},    {3, 3, "top"},    {1, 2, "top"}};
    for (const Case& c : cases) EXPECT_STREQ(StoreyPositionName(c.storey, c.count), c.name) << c.storey << "/" << c.count;
}

TEST(BuildingModelNames, SideLengthsOfStraightAndDiagonalTypes) {
    struct Case {
        std::int32_t type;
        std::int32_t sides[4];
    };
    // The diagonal types' 11 and 17 are whole metres: 8 x 1.414 is 11.3 and 12 x 1.414 is 16.97.
    // Opposite sides are equal, so types 2 and 11 alternate between two lengths.
    const Case cases[] = {
        {1, {8, 8, 8, 8}}, {2, {12, 8, 12, 8}}, {9, {16, 16, 16, 16}},
        {10, {11, 11, 11, 11}}, {11, {17, 11, 17, 11}}, {13, {17, 17, 17, 17}},
    };
    for (const Case& c : cases) {
        for (std::int32_t s = 0; s < 4; ++s) EXPECT_EQ(BuildingSideLength(c.type, s), c.sides[s]) << c.type << " " << s;
    }
    // Types 0 and 14 lie just outside the range 1 to 13 and give a length of 0.
    EXPECT_EQ(BuildingSideLength(0, 0), 0);
    EXPECT_EQ(BuildingSideLength(14, 0), 0);
}

TEST(BuildingModelNames, RoofFootprintsTurnWithTheOrientation) {
    struct Case {
        std::int32_t type, octant, a, b;
    };
    // For type 2 the two lengths change places at octants 2 and 6 only, a quarter turn either way.
    // Octants 3 and 7 keep 12 by 8, so testing for "not 0 or 4" would be wrong.
    const Case cases[] = {
        {2, 0, 12, 8}, {2, 2, 8, 12}, {2, 3, 12, 8}, {2, 4, 12, 8}, {2, 6, 8, 12}, {2, 7, 12, 8},
        {10, 1, 11, 11}, {9, 2, 16, 16}, {11, 2, 11, 17},
    };
    for (const Case& c : cases) {
        std::int32_t a = 0, b = 0;
        RoofFootprintOf(c.type, c.octant, a, b);
        EXPECT_EQ(a, c.a) << c.type << " octant " << c.octant;
        EXPECT_EQ(b, c.b) << c.type << " octant " << c.octant;
    }
}

TEST(BuildingModelNames, RoofTexturesAreTriedFromTheOwnStyleOnCyclically) {
    EXPECT_EQ(RoofTextureStyleOrder(3, 4), (std::vector<std::int32_t>{3, 4, 1, 2}));
    EXPECT_EQ(RoofTextureStyleOrder(1, 1), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(RoofTextureStyleOrder(0, 3), (std::vector<std::int32_t>{3, 1, 2})) << "a style of 0 still tries all";
    // The start wraps into 1 to 3: -4 - 1 = -5, which is 1 modulo 3, plus 1 gives 2. The remainder
    // has to be made positive, since -5 % 3 is -2 in C++.
    EXPECT_EQ(RoofTextureStyleOrder(-4, 3), (std::vector<std::int32_t>{2, 3, 1}));
    // With no styles the list is empty, and the count must not be used as a divisor.
    EXPECT_TRUE(RoofTextureStyleOrder(2, 0).empty());
}

TEST(BuildingModelNames, BrokenWallsStandWhereDamageCanLeaveAStoreyOnTop) {
    // One storey: its ground storey only.
    EXPECT_TRUE(HasBrokenWallModel(0, 1));
    // Three storeys (and a roof level): damage state 2 shows storey 2's
    // broken walls, state 3 storey 1's; storey 0 is the last to stand.
    for (std::int32_t s = 0; s < 3; ++s) EXPECT_TRUE(HasBrokenWallModel(s, 3)) << s;
    // Five storeys: only the ground storey and the top two.
    const bool five[5] = {true, false, false, true, true};
    // The ground storey qualifies, and so does any storey from count - 2 upward: 3 and 4 of five.
    // With three storeys that bound is 1, which is why all of them pass above.
    for (std::int32_t s = 0; s < 5; ++s) EXPECT_EQ(HasBrokenWallModel(s, 5), five[s]) << s;
}

// A data index holding the named images (no files behind them).
class FacadeStyleIndex : public ::testing::Test {
protected:
    // The count depends on an entry being present under its name with the extension, so an empty
    // entry is enough.
    void Add(const std::string& name) { index.AddEntry(name + ".bmp", ResourceEntry{}); }
    // Adds the nine images of a complete style, with one roof texture among them. The name left
    // out must match in full, number included, or nothing is omitted.
    void AddStyle(std::int32_t n, const char* leaveOut = "") {
        const std::string s = std::to_string(n);
        const std::vector<std::string> names = {
            "facade" + s + "-interior",      "facade" + s + "-exterior-bottom", "facade" + s + "-exterior-middle",
            "facade" + s + "-exterior-single", "facade" + s + "-exterior-top",  "door " + s,
            "window " + s,                   "longwindow " + s,                 "roof2-facade" + s,
        };
        for (const std::string& name : names) {
            if (name != leaveOut) Add(name);
        }
    }
    ResourceManager index;
};

TEST_F(FacadeStyleIndex, AnIndexWithoutFacadesStillHasOneStyle) { EXPECT_EQ(CountFacadeStyles(index), 1); }

TEST_F(FacadeStyleIndex, TheFirstIncompleteStyleEndsTheCount) {
    AddStyle(1);
    AddStyle(2);
    AddStyle(4);  // after a gap: not counted
    EXPECT_EQ(CountFacadeStyles(index), 2);
    AddStyle(3, "longwindow 3");
    // Style 3 lacks one image, so the count still ends at 2 although style 4 is complete.
    EXPECT_EQ(CountFacadeStyles(index), 2);
    Add("longwindow 3");
    // The last image closes the gap and the count jumps from 2 to 4. Each call looks through the
    // index afresh and keeps no earlier result.
    EXPECT_EQ(CountFacadeStyles(index), 4);
}

TEST_F(FacadeStyleIndex, AStyleNeedsARoofTextureOfSomeRoofRow) {
    // Everything but the roof texture is present, so this alone decides whether style 1 counts.
    AddStyle(1, "roof2-facade1");
    AddStyle(2);
    EXPECT_EQ(CountFacadeStyles(index), 1) << "style 1 is incomplete, so the count stays at the minimum";
    // Any one roof texture that a roof row uses will do. Style 1 is now complete, and style 2
    // behind it counts as well.
    Add("roof1-facade1");  // roof row 0's texture number
    EXPECT_EQ(CountFacadeStyles(index), 2);
    Add("roof9-facade3");  // no roof row uses texture 9
    // Style 3 has only the unused texture 9 for its roof, so it stays incomplete and the count
    // remains 2.
    AddStyle(3, "roof2-facade3");
    EXPECT_EQ(CountFacadeStyles(index), 2);
}

}  // namespace
