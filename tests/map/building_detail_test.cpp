// The level-of-detail choices of building drawing, checked as the plain
// functions the drawing calls.
#include <gtest/gtest.h>

#include <vector>

#include "map/BuildingDetail.h"
#include "map/BuildingTables.h"

namespace {

// Feeds made-up distances, damage states and layouts straight into the choice functions and
// compares the returned mode, flag or list of levels, with no drawing context needed. The two
// helpers flatten a FloorPlan into the levels it answers true for, so that a plan can be compared
// with a literal list. The tests go from the standing floors, through the detail of facades and
// walls, to the opening of the interior and the storeys then cut away. Each test builds its own
// inputs and shares no state, so they can run in any order.
std::vector<int> FloorLevels(const FloorPlan& plan) {
    std::vector<int> out;
    // Probing one level past topLevel makes a floor reported just above the top appear as an extra
    // entry and fail the comparison. A topLevel below -1 skips the loop and gives an empty list.
    for (int l = 0; l <= plan.topLevel + 1; ++l) {
        if (plan.Floor(l)) out.push_back(l);
    }
    return out;
}

// Ceilings go by the level they lie at, so the ground storey's ceiling is level 1 in the expected
// lists. Level 0 is probed too, and no case expects a ceiling there.
std::vector<int> CeilingLevels(const FloorPlan& plan) {
    std::vector<int> out;
    for (int l = 0; l <= plan.topLevel + 1; ++l) {
        if (plan.Ceiling(l)) out.push_back(l);
    }
    return out;
}

TEST(BuildingFloorPlan, FloorsAndCeilingsFollowTheStandingStoreys) {
    struct Case {
        const char* what;
        int damageState;
        int storeys;
        bool groundOnly;
        bool pickingFromOutside;
        std::vector<int> floors;
        std::vector<int> ceilings;
    };
    // State 1 costs no storey and each state above it costs one: state 3 of four storeys leaves 4
    // - 2 = 2, hence floors 0 and 1 under ceilings 1 and 2. The ground-only plan has no ceiling,
    // while picking from outside keeps the ground storey's.
    const Case cases[] = {
        {"intact two storeys", 0, 2, false, false, {0, 1}, {1, 2}},
        {"damaged roof keeps every storey", 1, 2, false, false, {0, 1}, {1, 2}},
        {"state 3 of four storeys", 3, 4, false, false, {0, 1}, {1, 2}},
        {"state 2 of three storeys", 2, 3, false, false, {0, 1}, {1, 2}},
        {"state 2 of one storey draws nothing", 2, 1, false, false, {}, {}},
        {"the ground only", 0, 4, true, false, {0}, {}},
        {"picking a shown interior from outside", 0, 4, false, true, {0}, {1}},
    };
    for (const Case& c : cases) {
        const FloorPlan plan = BuildingFloorPlan(c.damageState, c.storeys, c.groundOnly, c.pickingFromOutside);
        EXPECT_EQ(FloorLevels(plan), c.floors) << c.what;
        EXPECT_EQ(CeilingLevels(plan), c.ceilings) << c.what;
    }
}

TEST(FacadeDetailMode, DistanceInteriorAndShadowDepthChooseTheMode) {
    struct Case {
        bool interiorShown;
        bool shadowDepth;
        float v;
        int mode;
    };
    // Both limits belong to the nearer mode, so 90 m is still full and 800 m still has openings. A
    // shown interior outranks both the distance and the shadow depth pass, which otherwise takes
    // the quad even at 5 m.
    const Case cases[] = {
        {false, false, 10.0f, kFacadeFull},
        {false, false, 90.0f, kFacadeFull},
        {false, false, 90.5f, kFacadeQuadAndOpenings},
        {false, false, 800.0f, kFacadeQuadAndOpenings},
        {false, false, 800.5f, kFacadeQuad},
        {false, true, 5.0f, kFacadeQuad},
        {true, false, 5000.0f, kFacadeFull},
        {true, true, 5.0f, kFacadeFull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FacadeDetailMode(c.interiorShown, c.shadowDepth, c.v), c.mode)
            << "shown " << c.interiorShown << " depth " << c.shadowDepth << " at " << c.v;
    }
}

TEST(FacadeDetailMode, ABreachedWallIsNeverAMidRangeQuad) {
    // The side's layout refines the mode already chosen by distance: a breach lifts the middle
    // mode to full, but leaves the plain quad as it is.
    EXPECT_EQ(SideDetailMode(kFacadeQuadAndOpenings, kRubbleHoleLayout), kFacadeFull);
    EXPECT_EQ(SideDetailMode(kFacadeFull, kRubbleHoleLayout), kFacadeFull);
    EXPECT_EQ(SideDetailMode(kFacadeQuad, kRubbleHoleLayout), kFacadeQuad) << "beyond 800 m only the quad";
    EXPECT_EQ(SideDetailMode(kFacadeQuadAndOpenings, 5), kFacadeQuadAndOpenings);
}

TEST(SideFacesEye, BackFacingSidesAreSkippedBeyondTheBypass) {
    Plane side;  // the side x = 10, its normal pointing out along +x
    // The second argument is the negated offset, so a point's signed distance is x - 10: 40 for
    // outside, 0 for onPlane and -35 for farBehind.
    side.Set(Vector3{1.0f, 0.0f, 0.0f}, -10.0f);
    const Vector3 outside{50.0f, 0.0f, 2.0f};
    const Vector3 onPlane{10.0f, 7.0f, 2.0f};
    const Vector3 farBehind{-25.0f, 0.0f, 2.0f};
    EXPECT_TRUE(SideFacesEye(side, outside, false));
    EXPECT_TRUE(SideFacesEye(side, onPlane, false)) << "on the plane counts as facing";
    EXPECT_FALSE(SideFacesEye(side, farBehind, false));

    EXPECT_FALSE(DrawsEverySide(false, 30.5f));
    EXPECT_TRUE(DrawsEverySide(false, 30.0f)) << "the bypass holds at 30 m exactly";
    EXPECT_TRUE(DrawsEverySide(true, 5000.0f)) << "the shadow shell is closed";
    // The bypass result goes in as the last argument and overrides the plane test, so the point
    // that failed above now passes.
    EXPECT_TRUE(SideFacesEye(side, farBehind, DrawsEverySide(false, 29.0f)));
}

TEST(DrawsWallDetails, WallDetailLevelsAtTwentyAndTwoHundredMetres) {
    // The level is the number of thresholds passed, and a distance equal to a threshold has not
    // passed it.
    EXPECT_EQ(DistanceLevel(20.0f, BuildingDetail::kWallDetailThresholds, 2), 0);
    EXPECT_EQ(DistanceLevel(20.5f, BuildingDetail::kWallDetailThresholds, 2), 1);
    EXPECT_EQ(DistanceLevel(200.5f, BuildingDetail::kWallDetailThresholds, 2), 2);
    struct Case {
        bool picking;
        bool shadowDepth;
        float v;
        bool drawn;
    };
    // The normal pass draws levels 0 and 1, the depth pass level 0 alone: 150 m is level 1, drawn
    // in the first and left out in the second. Picking ignores distance.
    const Case cases[] = {
        {false, false, 150.0f, true}, {false, false, 250.0f, false}, {false, true, 15.0f, true},
        {false, true, 150.0f, false}, {true, false, 5000.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawsWallDetails(c.picking, c.shadowDepth, c.v), c.drawn)
            << "picking " << c.picking << " depth " << c.shadowDepth << " at " << c.v;
    }
}

TEST(InteriorViewMode, TheInteriorOpensForAReasonOrWhenNear) {
    // The scenes below are copies of this one with a single reason or distance changed, so a
    // changed result can only come from that.
    InteriorScene intact;
    intact.plainDistance = 100.0f;
    intact.zoomScaledDistance = 100.0f;
    intact.cutAwayDistance = 40.0f;
    EXPECT_EQ(InteriorViewMode(intact), 0) << "an intact, empty, whole building at 100 m";

    InteriorScene occupied = intact;
    occupied.anyOccupied = true;
    EXPECT_EQ(InteriorViewMode(occupied), 1);
    occupied.zoomScaledDistance = occupied.plainDistance = 200.0f;
    EXPECT_EQ(InteriorViewMode(occupied), 0) << "beyond 150 m without a breach";

    InteriorScene breached = intact;
    breached.anyBreached = true;
    breached.zoomScaledDistance = breached.plainDistance = 700.0f;
    EXPECT_EQ(InteriorViewMode(breached), 1);
    // Only the zoom-scaled distance moves and the plain one stays at 700 m, which shows that the
    // range limit reads the scaled value.
    breached.zoomScaledDistance = 760.0f;
    EXPECT_EQ(InteriorViewMode(breached), 0);

    InteriorScene damaged = intact;
    damaged.damageState = 1;
    EXPECT_EQ(InteriorViewMode(damaged), 1);

    InteriorScene near = intact;
    // Here the scaled distance stays at 100 m: the cut-away test reads the plain distance, 39
    // against 40.
    near.plainDistance = 39.0f;
    EXPECT_EQ(InteriorViewMode(near), 2) << "within the cut-away distance";

    InteriorScene shown = intact;
    shown.interiorShown = true;
    shown.zoomScaledDistance = shown.plainDistance = 5000.0f;
    EXPECT_EQ(InteriorViewMode(shown), 2) << "a shown interior opens at any distance";
}

TEST(StoreyCutAway, OpenStoreysAndTheTopsOfDamagedBuildingsAreCutAway) {
    struct Case {
        const char* what;
        int mode;
        int storey;
        int standing;
        int damageState;
        bool occupied;
        bool breached;
        bool openSide;
        bool cut;
    };
    // Mode 0 cuts nothing even with every reason set, mode 2 cuts without one, and mode 1 needs
    // one. Storeys count from 0, so standing - storey is the place from the top: 3 - 2 = 1 is cut
    // in state 1, 2 - 0 = 2 in state 2, but 3 - 0 = 3 is kept in state 3.
    const Case cases[] = {
        {"no interior view", 0, 0, 3, 0, true, true, true, false},
        {"every storey in mode 2", 2, 0, 3, 0, false, false, false, true},
        {"an empty whole storey stays", 1, 0, 3, 0, false, false, false, false},
        {"occupied", 1, 0, 3, 0, true, false, false, true},
        {"breached", 1, 1, 3, 0, false, true, false, true},
        {"a damaged side", 1, 1, 3, 0, false, false, true, true},
        {"the top in state 1", 1, 2, 3, 1, false, false, false, true},
        {"below the top in state 1", 1, 1, 3, 1, false, false, false, false},
        {"second from the top in state 2", 1, 0, 2, 2, false, false, false, true},
        {"third from the top in state 3", 1, 0, 3, 3, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoreyCutAway(c.mode, c.storey, c.standing, c.damageState, c.occupied, c.breached, c.openSide),
                  c.cut)
            << c.what;
    }
}

TEST(SideIsDamaged, WallDamageOrABreachCount) {
    EXPECT_FALSE(SideIsDamaged(0.0f, 5));
    EXPECT_TRUE(SideIsDamaged(0.5f, 5));
    // The breach layout is enough by itself, with no wall damage recorded.
    EXPECT_TRUE(SideIsDamaged(0.0f, kRubbleHoleLayout));
    EXPECT_TRUE(LayoutHasNoFacade(kRubbleHoleLayout));
    EXPECT_TRUE(LayoutHasNoFacade(kRoofLevelLayout));
    EXPECT_FALSE(LayoutHasNoFacade(5));
    // A layout number without a table row must give false, so such a side counts as having a
    // facade.
    EXPECT_FALSE(LayoutHasNoFacade(99)) << "no row, no answer";
}

}  // namespace
