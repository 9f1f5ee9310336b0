// What segments and points meet of a building: inside and leaving shots,
// roof faces and roof bands, the wall surfaces of a storey, the storey test
// height, snapping onto a side, storey points and the 3D cell test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "battle/Battle.h"
#include "gfx/Segment.h"
#include "map/Building.h"
#include "map/BuildingTables.h"
#include "model/ModelHit.h"
#include "platform/Random.h"

namespace {

// An 8 m house over x and y 39.5 .. 47.5 with its centre at (43.5, 43.5).
void MakeHouse(Building& b, std::int32_t storeys, std::int32_t roof, std::int32_t x = 10) {
    ASSERT_TRUE(b.LayOutFootprint(1, x, 10));
    ASSERT_TRUE(b.MakeLevels(storeys, roof, false));
    b.RefreshBounds();
}

Segment From(const Vector3& a, const Vector3& b) { return Segment(a, b - a); }

// A point on the base pulled 1.5 m toward the building's position (which
// lies at half its height).
Vector3 PulledIn(const Building& b, Vector3 p) {
    p.MoveToward(b.position, 1.5f, true);
    return p;
}

class BuildingShots : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        MakeHouse(house, 2, 0);  // flat roof 0.3 m: the box reaches 5.3 m
    }
    // A level shot from the west at height z into the middle of side 3.
    std::int32_t WestShot(float z, Vector3* hit = nullptr, Vector3* normal = nullptr) const {
        return house.ClassifySegment(From({30.0f, 43.5f, z}, {43.5f, 43.5f, z}), hit, normal);
    }
    Building house;
};

TEST_F(BuildingShots, InsideToInsideIsClassNineWithAUnitNormal) {
    Vector3 hit, normal;
    EXPECT_EQ(house.ClassifySegment(From({42.0f, 42.0f, 1.0f}, {44.0f, 45.0f, 2.0f}), &hit, &normal), kSurfaceInside);
    EXPECT_NEAR(normal.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(hit.x, 43.0f, 1e-5f);
    EXPECT_NEAR(hit.y, 43.5f, 1e-5f);
    EXPECT_NEAR(hit.z, 1.5f, 1e-5f);
}

TEST_F(BuildingShots, LeavingShotsReportWhereTheyLeave) {
    Vector3 hit, normal;
    EXPECT_EQ(house.ClassifySegment(From({43.5f, 43.0f, 1.0f}, {60.0f, 43.0f, 1.0f}), &hit, &normal), kSurfaceSolid);
    EXPECT_NEAR(hit.x, 47.5f, 0.01f);
    EXPECT_NEAR(hit.y, 43.0f, 1e-4f);
    EXPECT_NEAR(normal.x, 1.0f, 1e-5f);
    // A shot that never comes near, and one of no length.
    EXPECT_EQ(house.ClassifySegment(From({30.0f, 30.0f, 1.0f}, {30.0f, 60.0f, 1.0f}), &hit, &normal), kSurfaceMissed);
    normal = Vector3{7.0f, 7.0f, 7.0f};
    EXPECT_EQ(house.ClassifySegment(From({30.0f, 43.0f, 1.0f}, {30.0f, 43.0f, 1.0f}), &hit, &normal), kSurfaceMissed);
    EXPECT_EQ(normal, (Vector3{7.0f, 7.0f, 7.0f}));
}

TEST_F(BuildingShots, TheRoofFaceIsSolidIntactAndOpenDamaged) {
    const Segment down = From({43.0f, 44.0f, 30.0f}, {43.0f, 44.0f, 1.0f});
    Vector3 hit, normal;
    EXPECT_EQ(house.ClassifySegment(down, &hit, &normal), kSurfaceSolid);
    EXPECT_NEAR(hit.z, 5.3f, 0.01f);
    EXPECT_EQ(normal, (Vector3{0.0f, 0.0f, 1.0f}));
    house.damageState = 1;
    house.RefreshBounds();
    EXPECT_EQ(house.ClassifySegment(down, &hit, &normal), kSurfaceOpen);
    EXPECT_NEAR(hit.z, 5.0f, 0.01f);
}

TEST(BuildingRoofBand, ShotsAboveTheTopStoreyHitTheRoofTypesClass) {
    const struct {
        std::int32_t roof;
        float z;
        std::int32_t surface;
    } cases[] = {{0, 5.2f, 6}, {6, 5.05f, 6}, {1, 5.6f, 5}, {7, 7.0f, 0}};
    for (const auto& c : cases) {
        Building b;
        MakeHouse(b, 2, c.roof);
        EXPECT_EQ(b.ClassifySegment(From({30.0f, 43.5f, c.z}, {43.5f, 43.5f, c.z}), nullptr, nullptr), c.surface)
            << c.roof;
    }
}

TEST_F(BuildingShots, WallSurfacesFollowLayoutBalconyAndExits) {
    const struct {
        std::int32_t layout, balcony, exitKind;  // exitKind -1: none
        std::int32_t surface;
    } cases[] = {
        {1, 0, -1, kSurfaceSolid},                 // space space space
        {5, 0, -1, kSurfaceWindow},                // window door window
        {2, 0, -1, kSurfaceSolid},                 // a door is no window
        {2, 0, BuildingExit::kDoor, kSurfaceWindow},
        {2, 0, BuildingExit::kHole, kSurfaceWindow},
        {2, 0, BuildingExit::kBlockedExit, kSurfaceSolid},
        {2, 0, BuildingExit::kDoorSetting1, kSurfaceSolid},
        {kRubbleHoleLayout, 0, -1, kSurfaceOpen},
        {5, 4, -1, 3},                             // the balcony before the windows
        {5, 9, -1, kSurfaceOpen},
    };
    for (const auto& c : cases) {
        BuildingSide& side = house.storeys[1].sides[3];
        side.layout = c.layout;
        side.balcony = c.balcony;
        side.exits.clear();
        if (c.exitKind >= 0) side.exits.push_back(BuildingExit{c.exitKind, 2, 7, 0});
        Vector3 normal;
        EXPECT_EQ(WestShot(3.75f, nullptr, &normal), c.surface) << c.layout << " " << c.balcony << " " << c.exitKind;
        EXPECT_NEAR(normal.x, -1.0f, 1e-5f);
        // The storey below keeps its own plain wall.
        EXPECT_EQ(WestShot(1.25f), kSurfaceSolid);
    }
}

TEST_F(BuildingShots, StoreySegmentsRunAtFourTenthsOfTheStorey) {
    house.SetBaseHeight(2.0f);
    house.storeys[1].sides[3].layout = 5;
    Vector3 hit;
    EXPECT_EQ(house.StoreyBlocksSegment({30.0f, 43.5f, -50.0f}, 1, {43.5f, 43.5f, 80.0f}, &hit, nullptr),
              kSurfaceWindow);
    // 3.5 m above the base, and the end 0.1 m higher: 9.5 / 13.5 of it.
    EXPECT_NEAR(hit.z, 2.0f + 3.5f + 0.1f * 9.5f / 13.5f, 0.01f);
    EXPECT_NEAR(hit.x, 39.5f, 0.01f);
}

TEST_F(BuildingShots, HitsNearASideAreSnappedOntoItsPlane) {
    const Segment shot = From({30.0f, 43.0f, 1.0f}, {43.5f, 44.0f, 1.0f});
    const struct {
        float x;
        bool snaps;
    } cases[] = {{39.55f, true}, {39.42f, true}, {39.8f, false}};
    for (const auto& c : cases) {
        Vector3 hit{c.x, 43.7f, 1.0f};
        house.SnapToSidePlane(hit, shot);
        if (c.snaps) {
            EXPECT_NEAR(hit.x, 39.5f, 1e-4f) << c.x;
            EXPECT_NEAR(hit.y, 43.0f + 9.5f / 13.5f, 1e-4f) << c.x;
        } else {
            EXPECT_EQ(hit.x, c.x);
        }
    }
}

TEST_F(BuildingShots, SegmentTestsUseTheOuterBox) {
    house.storeys[1].sides[0].balcony = 3;
    house.UpdateBoxes(house.position);
    // Under the balcony, over the margin south of side 0.
    const Segment under = From({43.0f, 38.5f, 20.0f}, {43.0f, 38.5f, 0.5f});
    EXPECT_TRUE(house.HitsSegment(under));
    std::vector<ModelHit> hits;
    EXPECT_TRUE(house.IntersectSegment(under, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].point.z, 5.3f, 0.01f);
    EXPECT_NEAR(hits[0].t, (20.0f - 5.3f) / 19.5f, 1e-3f);
    const Segment beside = From({43.0f, 36.0f, 20.0f}, {43.0f, 36.0f, 0.5f});
    EXPECT_FALSE(house.HitsSegment(beside));
    EXPECT_FALSE(house.IntersectSegment(beside, hits));
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(BuildingShots, PointsAroundFloorsCountByTheStoreyFormula) {
    // Storey 1's cell under (43, 43) is marked outside, so the answer tells
    // which storey was read.
    house.storeys[1].cells->Set(5, 5, BuildingCellGrid::kOutside);
    const struct {
        float z;
        bool clamp;
        bool inside;
    } cases[] = {
        {2.5f - 0.005f * 2.5f, false, false},  // (s - 0.005) + 0.01: storey 1
        {2.5f - 0.02f * 2.5f, false, true},    // storey 0
        {2.6f, false, false},
        {1.0f, false, true},
        {6.0f, false, false},   // above the roof
        {100.0f, true, true},   // held under the roof: the roof level
        {-1.0f, false, false},  // below the base
        {-1.0f, true, true},
    };
    for (const auto& c : cases) EXPECT_EQ(house.ContainsPoint3D({43.0f, 43.0f, c.z}, c.clamp), c.inside) << c.z;
    EXPECT_FALSE(house.ContainsPoint3D({50.0f, 43.0f, 1.0f}, false));
    // Over a balcony strip: inside only where the strip's cells are marked.
    house.storeys[1].sides[0].balcony = 3;
    house.UpdateBoxes(house.position);
    EXPECT_FALSE(house.ContainsPoint3D({43.0f, 38.6f, 3.0f}, false));
    house.storeys[1].cells->Set(5, 1, 2);
    EXPECT_TRUE(house.ContainsPoint3D({43.0f, 38.6f, 3.0f}, false));
}

TEST_F(BuildingShots, StoreyPointsStayInsideForEveryDirection) {
    house.SetBaseHeight(1.0f);
    Vector3 p;
    house.StoreyPoint(1, p, nullptr, true);
    EXPECT_EQ(p, (Vector3{43.5f, 43.5f, 3.5f}));
    for (int k = 0; k < 16; ++k) {
        const float a = static_cast<float>(k) * kTwoPi / 16.0f;
        const Vector3 toward{43.5f + 30.0f * std::cos(a), 43.5f + 30.0f * std::sin(a), 0.0f};
        for (bool randomize : {false, true}) {
            house.StoreyPoint(1, p, &toward, randomize);
            EXPECT_TRUE(house.ContainsPoint(p.x, p.y, false)) << k << randomize;
            EXPECT_FLOAT_EQ(p.z, 3.5f);
            // Pulled in from the walls, corners included.
            EXPECT_LT(std::max(std::fabs(p.x - 43.5f), std::fabs(p.y - 43.5f)), 4.0f - 0.9f) << k;
        }
    }
}

TEST(BuildingStoreyPoint, SidesAgainstAnotherBuildingAreAvoided) {
    ResetRandom();
    Battle battle(0);
    auto* house = new Building;
    MakeHouse(*house, 2, 0);
    ASSERT_TRUE(battle.AddBuilding(house));
    const Vector3 east{100.0f, 43.5f, 0.0f};
    Vector3 p;
    house->StoreyPoint(0, p, &east, false);
    Vector3 want = PulledIn(*house, {47.5f, 43.5f, 0.0f});  // side 1's midpoint
    EXPECT_NEAR(p.x, want.x, 1e-4f);
    EXPECT_NEAR(p.y, want.y, 1e-4f);
    EXPECT_EQ(p.z, 0.0f);

    auto* neighbour = new Building;
    MakeHouse(*neighbour, 1, 0, 12);  // against side 1
    ASSERT_TRUE(battle.AddBuilding(neighbour));
    EXPECT_TRUE(SideTouchesOtherBuilding(Vector3{47.5f, 43.5f, 0.0f}, *house));
    EXPECT_FALSE(SideTouchesOtherBuilding(Vector3{43.5f, 39.5f, 0.0f}, *house));
    house->StoreyPoint(0, p, &east, false);
    want = PulledIn(*house, {43.5f, 39.5f, 0.0f});  // side 0's midpoint: its east corner touches too
    EXPECT_NEAR(p.x, want.x, 1e-4f);
    EXPECT_NEAR(p.y, want.y, 1e-4f);
}

}  // namespace
