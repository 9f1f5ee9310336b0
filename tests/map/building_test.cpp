// The building's frame, cells, storeys, heights, footprint and packed
// interior positions.
#include "map/Building.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "gfx/Camera.h"
#include "map/BattleMap.h"
#include "map/BuildingTables.h"
#include "support/ViewBattle.h"

namespace {

// An 8 m square house (type 1) with its south-west corner at (40, 40) m.
void MakeHouse(Building& b, std::int32_t storeys, std::int32_t roof) {
    ASSERT_TRUE(b.LayOutFootprint(1, 10, 10));
    ASSERT_TRUE(b.MakeLevels(storeys, roof, false));
    b.RefreshBounds();
}

// The fields of an interior position as the map position layout places them.
struct Interior {
    std::uint32_t index, x, y, storey;
};
Interior Decode(std::uint32_t packed) {
    EXPECT_EQ(packed >> 30, 2u);
    return {(packed >> 18) & 0xfffu, (packed >> 12) & 0x3fu, (packed >> 6) & 0x3fu, packed & 0x3fu};
}

TEST(BuildingFrame, SquareHouseHasItsGridAndCorners) {
    Building b;
    MakeHouse(b, 2, 0);
    EXPECT_EQ(b.gridWidth, 12);
    EXPECT_EQ(b.gridDepth, 12);
    EXPECT_EQ(b.levelCount, 3);  // the flat roof has a roof level
    const float expected[4][2] = {{39.5f, 39.5f}, {47.5f, 39.5f}, {47.5f, 47.5f}, {39.5f, 47.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b.corners[i].x, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(b.corners[i].y, expected[i][1], 1e-4f) << i;
    }
    // Side planes face out: the centre lies behind every one.
    for (const Plane& p : b.sidePlanes) EXPECT_LT(p.SignedDistance(b.position), -3.9f);
    // The footprint's first metre is cell (margin, margin), centred on a whole metre.
    float x = 0, y = 0;
    b.CellToWorld(2, 2, x, y);
    EXPECT_NEAR(x, 40.0f, 1e-4f);
    EXPECT_NEAR(y, 40.0f, 1e-4f);
    EXPECT_EQ(b.storeys[2].sides[1].layout, kRoofLevelLayout);
    EXPECT_EQ(b.storeys[1].sides[1].layout, 0);
}

TEST(BuildingFrame, DiagonalBuildingMatchesHandComputedCorners) {
    Building b;
    ASSERT_TRUE(b.LayOutFootprint(10, 10, 10));
    ASSERT_TRUE(b.MakeLevels(1, 0, false));
    b.RefreshBounds();
    // Sides of 2 x 4 x 1.41421 m turned by 45 degrees: corner 0 lies 8 m
    // east and 8 m south of the unturned origin (39.5, 39.5).
    EXPECT_EQ(b.gridWidth, 15);
    EXPECT_EQ(b.gridDepth, 15);
    const float expected[4][2] = {{47.5f, 31.5f}, {55.5f, 39.5f}, {47.5f, 47.5f}, {39.5f, 39.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(b.corners[i].x, expected[i][0], 2e-3f) << i;
        EXPECT_NEAR(b.corners[i].y, expected[i][1], 2e-3f) << i;
    }
    float x = 0, y = 0;
    b.CellToWorld(2, 2, x, y);  // half a cell diagonal up the turned axes
    EXPECT_NEAR(x, 47.5f, 2e-3f);
    EXPECT_NEAR(y, 31.5f + 0.70711f, 2e-3f);
    std::int32_t mx = 0, my = 0;
    b.CellToMapCell(3, 2, mx, my);  // (48.21, 32.91)
    EXPECT_EQ(mx, 48);
    EXPECT_EQ(my, 33);
    // The world-to-grid frame is the inverse: the centre cell comes back.
    std::int32_t cx = 0, cy = 0;
    b.CellToWorld(7, 9, x, y);
    b.WorldToCell(Vector3{x, y, 0.0f}, cx, cy);
    EXPECT_EQ(cx, 7);
    EXPECT_EQ(cy, 9);
    EXPECT_TRUE(b.ContainsPoint(47.5f, 39.5f, false));
    EXPECT_FALSE(b.ContainsPoint(40.5f, 32.5f, false));  // inside the unturned square only
}

TEST(BuildingFrame, RefusesWhatInteriorPositionsCannotName) {
    Building b;
    EXPECT_FALSE(b.LayOutFootprint(0, 1, 1));
    EXPECT_FALSE(b.LayOutFootprint(14, 1, 1));
    EXPECT_FALSE(b.MakeLevels(1, 0, false));  // no footprint yet
    ASSERT_TRUE(b.LayOutFootprint(9, 1, 1));
    EXPECT_FALSE(b.MakeLevels(Building::kMostStoreys + 1, 7, false));
    EXPECT_FALSE(b.MakeLevels(-1, 7, false));
    EXPECT_FALSE(b.MakeLevels(2, kRoofTypeCount, false));
    EXPECT_FALSE(b.MakeLevels(0, 7, false));  // no level at all
    EXPECT_TRUE(b.MakeLevels(Building::kMostStoreys, 0, false));
    EXPECT_EQ(b.levelCount, 16);
    EXPECT_TRUE(b.MakeLevels(3, 0, true));
    EXPECT_EQ(b.levelCount, 1);
    EXPECT_TRUE(b.IsRubble());
}

TEST(BuildingCells, NewGridsMarkFootprintAndFloor) {
    Building b;
    MakeHouse(b, 1, 7);
    const BuildingCellGrid& g = *b.storeys[0].cells;
    ASSERT_EQ(g.Width(), 12);
    for (std::int32_t x = 0; x < 12; ++x) {
        for (std::int32_t y = 0; y < 12; ++y) {
            const bool footprint = x >= 2 && x <= 9 && y >= 2 && y <= 9;
            const bool floor = x >= 3 && x <= 8 && y >= 3 && y <= 8;
            const std::uint8_t want = floor ? 1 : footprint ? 254 : 255;
            EXPECT_EQ(g.At(x, y), want) << x << "," << y;
        }
    }
    EXPECT_EQ(g.At(-1, 0), BuildingCellGrid::kOutside);
    EXPECT_EQ(g.At(0, 12), BuildingCellGrid::kOutside);
}

TEST(BuildingCells, WallAndOutsideBlockWhileOpeningsAndStripsAreWalkable) {
    const struct {
        std::uint8_t value;
        bool walkable;
    } cases[] = {{255, false}, {254, false}, {1, true}, {2, true}, {5, true}, {30, true}};
    BuildingCellGrid g(4, 3, 255);
    for (const auto& c : cases) {
        g.Set(3, 2, c.value);
        EXPECT_EQ(g.IsWalkable(3, 2), c.walkable) << int(c.value);
    }
    // values[y + x * depth]
    EXPECT_EQ(g.Values()[2 + 3 * 3], 30);
    g.Set(4, 0, 1);  // off the grid: ignored
    EXPECT_FALSE(g.IsWalkable(4, 0));
}

TEST(BuildingCells, WorldToCellHasNoUpperClamp) {
    Building b;
    MakeHouse(b, 1, 0);
    std::int32_t x = 0, y = 0;
    b.WorldToCell(Vector3{140.0f, 41.0f, 3.0f}, x, y);
    EXPECT_EQ(x, 102);
    EXPECT_EQ(y, 3);
    b.WorldToCell(Vector3{-500.0f, 1e30f, 0.0f}, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_GT(y, 1000000);
}

TEST(BuildingInteriorPosition, RoundTripsAtTheLimits) {
    Building b;
    MakeHouse(b, 1, 0);
    b.index = 4095;
    // A grid as large as the fields hold.
    b.gridWidth = Building::kMostGridCells;
    b.gridDepth = Building::kMostGridCells;
    float x0 = 0, y0 = 0, x63 = 0, y63 = 0;
    b.CellToWorld(0, 0, x0, y0);
    b.CellToWorld(63, 63, x63, y63);
    Interior low = Decode(b.PackedInteriorPosition(x0, y0, 0));
    EXPECT_EQ(low.index, 4095u);
    EXPECT_EQ(low.x, 0u);
    EXPECT_EQ(low.y, 0u);
    EXPECT_EQ(low.storey, 0u);
    Interior high = Decode(b.PackedInteriorPosition(x63, y63, 15));
    EXPECT_EQ(high.index, 4095u);
    EXPECT_EQ(high.x, 63u);
    EXPECT_EQ(high.y, 63u);
    EXPECT_EQ(high.storey, 15u);
}

TEST(BuildingInteriorPosition, PointsOffTheGridStayInTheirFields) {
    Building b;
    MakeHouse(b, 2, 0);
    b.index = 3;
    const struct {
        float x, y;
        std::uint32_t cx, cy;
    } cases[] = {
        {41.2f, 44.6f, 3, 7},     // inside
        {10.0f, 44.0f, 0, 6},     // far west
        {300.0f, 20.0f, 11, 0},   // far east and south: the last column
        {1e9f, -1e9f, 11, 0},
    };
    for (const auto& c : cases) {
        const Interior p = Decode(b.PackedInteriorPosition(c.x, c.y, 1));
        EXPECT_EQ(p.index, 3u) << c.x;
        EXPECT_EQ(p.x, c.cx) << c.x;
        EXPECT_EQ(p.y, c.cy) << c.x;
        EXPECT_EQ(p.storey, 1u) << c.x;
    }
}

TEST(BuildingStoreys, StoreyAtHeightTruncatesAndClamps) {
    Building b;
    MakeHouse(b, 2, 0);  // three levels over a base at 10 m
    b.SetBaseHeight(10.0f);
    const struct {
        float z;
        std::int32_t unclamped, clamped;
    } cases[] = {
        {10.0f - 1.25f, 0, 0},   // half a storey below the base: -0.2 truncates to 0
        {10.0f - 3.5f, -1, 0},   // over 1.3 storeys below
        {11.74f, 0, 0},
        {11.76f, 1, 1},          // within 0.3 storeys under the next floor
        {16.0f, 2, 2},
        {17.5f, -1, 2},          // the very top of the last level
        {1e30f, -1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(b.StoreyAtHeight(c.z, false), c.unclamped) << c.z;
        EXPECT_EQ(b.StoreyAtHeight(c.z, true), c.clamped) << c.z;
    }
}

TEST(BuildingStoreys, StoreyLocationsClampToTheLevels) {
    BattleMap map(1, 1, nullptr);
    gBattleMap = &map;
    map.locationGrid.locations.resize(12);
    for (std::uint32_t i = 0; i < 12; ++i) map.locationGrid.locations[i].index = i;
    Building b;
    MakeHouse(b, 2, 0);  // levels 0 to 2
    b.firstLocation = 5;
    EXPECT_EQ(b.StoreyLocation(-4)->index, 5u);
    EXPECT_EQ(b.StoreyLocation(1)->index, 6u);
    EXPECT_EQ(b.StoreyLocation(40)->index, 7u);
    EXPECT_EQ(b.LocationAtHeight(-30.0f)->index, 5u);
    EXPECT_EQ(b.LocationAtHeight(5.1f)->index, 7u);
    b.firstLocation = 10;  // the roof level's location is not in the map
    EXPECT_EQ(b.StoreyLocation(2), nullptr);
    gBattleMap = nullptr;
    EXPECT_EQ(b.StoreyLocation(0), nullptr);
}

TEST(BuildingStoreys, HeightsFollowRoofAndDamage) {
    Building b;
    MakeHouse(b, 2, 7);  // the dome: 4 m, no roof level
    EXPECT_EQ(b.levelCount, 2);
    b.SetBaseHeight(3.0f);
    const struct {
        std::int32_t state;
        float withRoof, withoutRoof, blastCover;
        std::int32_t visible;
    } cases[] = {
        {0, 9.0f, 5.0f, 3.0f + 3.75f, 2},
        {1, 5.0f, 5.0f, 3.0f + 1.25f, 2},
        {2, 3.75f, 3.75f, 3.0f + 1.25f, 1},
        {3, 1.25f, 1.25f, 3.0f - 1.25f, 0},
        {4, 2.5f, 2.5f, -9999.0f, 2},
    };
    for (const auto& c : cases) {
        b.damageState = c.state;
        EXPECT_FLOAT_EQ(b.Height(true, false), c.withRoof) << c.state;
        EXPECT_FLOAT_EQ(b.Height(false, false), c.withoutRoof) << c.state;
        EXPECT_FLOAT_EQ(b.Height(true, true), c.withRoof + 3.0f) << c.state;
        EXPECT_FLOAT_EQ(b.BlastCoverHeight(), c.blastCover) << c.state;
        EXPECT_EQ(b.VisibleStoreyCount(), c.visible) << c.state;
    }
}

TEST(BuildingStoreys, BoundsSitAtHalfTheHeightWithRoof) {
    Building b;
    MakeHouse(b, 2, 7);
    b.SetBaseHeight(3.0f);
    EXPECT_NEAR(b.position.x, 43.5f, 1e-4f);
    EXPECT_NEAR(b.position.z, 3.0f + 4.5f, 1e-4f);
    EXPECT_NEAR(b.bounds.radius, 1.01f * std::sqrt(6.0f * 6.0f * 2.0f + 4.5f * 4.5f), 1e-3f);
    EXPECT_TRUE(b.footprintBox.IntersectsPoint(Vector3{40.0f, 47.0f, 11.9f}));
    EXPECT_FALSE(b.footprintBox.IntersectsPoint(Vector3{40.0f, 47.0f, 12.1f}));
    EXPECT_FALSE(b.footprintBox.IntersectsPoint(Vector3{40.0f, 47.0f, 2.9f}));
}

TEST(BuildingFootprint, OverhangCountsUpperBalconiesOnly) {
    Building b;
    MakeHouse(b, 3, 0);
    // Just south of side 0, over the margin.
    const float x = 43.0f, y = 38.5f;
    b.storeys[0].sides[0].balcony = 3;  // a ground storey never carries one
    b.UpdateBoxes(b.position);
    EXPECT_TRUE(b.outerBox.IntersectsPoint(Vector3{x, y, b.position.z}));
    EXPECT_FALSE(b.ContainsPoint(x, y, true));
    b.storeys[2].sides[0].balcony = 3;
    EXPECT_TRUE(b.ContainsPoint(x, y, true));
    EXPECT_FALSE(b.ContainsPoint(x, y, false));
    EXPECT_TRUE(b.ContainsPoint(43.0f, 43.0f, false));
    // The roof level (storey 3 of 3 storeys) does not count either.
    b.storeys[2].sides[0].balcony = 0;
    b.storeys[3].sides[0].balcony = 3;
    EXPECT_FALSE(b.ContainsPoint(x, y, true));
    // Beyond the margin nothing holds the point.
    b.storeys[1].sides[0].balcony = 3;
    EXPECT_TRUE(b.ContainsPoint(x, y, true));
    EXPECT_FALSE(b.ContainsPoint(x, 36.0f, true));
}

TEST(BuildingFootprint, NearestSideAndItsHeading) {
    Building b;
    MakeHouse(b, 2, 0);
    const struct {
        Vector3 p;
        std::int32_t side;
        float heading;
    } cases[] = {
        {{43.5f, 38.0f, 1.0f}, 0, 1.5f * kPi},
        {{49.0f, 43.5f, 1.0f}, 1, 0.0f},
        {{43.5f, 49.0f, 1.0f}, 2, 0.5f * kPi},
        {{38.0f, 43.5f, 1.0f}, 3, kPi},
        {{39.5f, 39.5f, 1.0f}, 3, kPi},  // a corner: the higher side
    };
    for (const auto& c : cases) {
        std::int32_t storey = 0, side = 0;
        const float heading = b.NearestSide(c.p, storey, side);
        EXPECT_EQ(side, c.side) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(heading, c.heading, 1e-4f);
        EXPECT_EQ(storey, 0);
    }
}

TEST(BuildingFlags, OccupiedStoreysAndTheInteriorShownNearTheCamera) {
    Building b;
    MakeHouse(b, 2, 0);
    // The camera 120 m from the house's centre, seen at half zoom.
    PerspectiveCamera camera;
    camera.SetEye(b.position.x, b.position.y - 60.0f, b.position.z);
    ViewBattle battle;
    battle.camera = &camera;
    battle.zoom = 2.0f;
    b.storeys[1].sides[2].layout = kRubbleHoleLayout;
    b.ResetStoreyFlags();
    EXPECT_EQ(b.storeys[1].breached, 1);
    EXPECT_EQ(b.storeys[0].breached, 0);

    b.MarkStoreyOccupied(5.2f, true);  // the roof level: no interior
    EXPECT_EQ(b.storeys[2].occupied, 1);
    EXPECT_FALSE(b.interiorShown);
    b.MarkStoreyOccupied(2.6f, false);
    EXPECT_EQ(b.storeys[1].occupied, 1);
    EXPECT_FALSE(b.interiorShown);
    b.MarkStoreyOccupied(-9.0f, true);  // below the building: nothing
    EXPECT_EQ(b.storeys[0].occupied, 0);
    b.MarkStoreyOccupied(0.0f, true);
    EXPECT_TRUE(b.interiorShown);

    b.ResetStoreyFlags();
    EXPECT_FALSE(b.interiorShown);
    EXPECT_EQ(b.storeys[0].occupied + b.storeys[1].occupied + b.storeys[2].occupied, 0);
    battle.zoom = 5.0f;  // 300 m
    b.ShowInteriorIfNear();
    EXPECT_FALSE(b.interiorShown);
    battle.zoom = 0.1f;
    b.damageState = Building::kRubbleState;
    b.ShowInteriorIfNear();
    EXPECT_FALSE(b.interiorShown);
    battle.camera = nullptr;
    b.damageState = 0;
    b.ShowInteriorIfNear();
    EXPECT_FALSE(b.interiorShown);
}

TEST(BuildingTables, ClassesAndLayoutsAnswerTheirRows) {
    Building b;
    MakeHouse(b, 1, 0);
    const float armour[4] = {42.0f, 94.0f, 210.0f, 1000.0f};
    const float concealment[4] = {0.5f, 0.8f, 0.9f, 0.93f};
    for (std::int32_t c = 0; c < 4; ++c) {
        b.constructionClass = c;
        EXPECT_FLOAT_EQ(b.WallArmour(false), armour[c]);
        EXPECT_FLOAT_EQ(b.WallArmour(true), armour[c] * 0.1f);
        EXPECT_FLOAT_EQ(b.Concealment(), concealment[c]);
    }
    for (std::int32_t r = 0; r < kWallLayoutCount; ++r) EXPECT_EQ(kWallLayouts[r].row, r);
    EXPECT_STREQ(kWallLayouts[kRubbleHoleLayout].name, "rubble-hole");
    EXPECT_TRUE(kWallLayouts[kRubbleHoleLayout].rubbleHole && kWallLayouts[kRubbleHoleLayout].noFacade);
    EXPECT_TRUE(kWallLayouts[kRoofLevelLayout].noFacade && !kWallLayouts[kRoofLevelLayout].rubbleHole);
    EXPECT_TRUE(kWallLayouts[19].longWindows && kWallLayouts[20].longWindows && !kWallLayouts[21].longWindows);
    EXPECT_EQ(kWallLayouts[28].parts[4].part, 1);
    EXPECT_FLOAT_EQ(kWallLayouts[28].parts[4].gridPosition, 0.96f);
    EXPECT_STREQ(kRoofTypes[7].nodeTexture, "roof-mosque");
}

}  // namespace

namespace {

TEST(BuildingView, TheOuterBoxAgainstTheFrustum) {
    Building b;
    MakeHouse(b, 2, 0);  // x and y 39.5 .. 47.5, 5 m high
    PerspectiveCamera camera;
    camera.nearDistance = 1.0f;
    camera.farDistance = 500.0f;
    camera.SetSquareFieldOfView(20.0f);
    camera.SetEye(43.5f, 0.0f, 3.0f);
    camera.LookAt(Vector3{43.5f, 43.5f, 3.0f}, nullptr);
    camera.ExtractFrustum();
    EXPECT_TRUE(b.IsInView(camera));

    camera.LookAt(Vector3{43.5f, -40.0f, 3.0f}, nullptr);  // turned round
    camera.ExtractFrustum();
    EXPECT_FALSE(b.IsInView(camera));

    // Just past the left edge of a narrow view: the house still meets the
    // frustum's bounding sphere, but lies wholly outside the left plane.
    camera.SetSquareFieldOfView(4.0f);
    camera.LookAt(Vector3{58.0f, 43.5f, 3.0f}, nullptr);
    camera.ExtractFrustum();
    ASSERT_TRUE(b.outerBox.IntersectsSphere(camera.frustumSphere));
    EXPECT_FALSE(b.IsInView(camera));

    camera.farDistance = 20.0f;  // too short to reach it
    camera.LookAt(Vector3{43.5f, 43.5f, 3.0f}, nullptr);
    camera.ExtractFrustum();
    EXPECT_FALSE(b.IsInView(camera));
}

}  // namespace
