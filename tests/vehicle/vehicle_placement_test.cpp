// Putting vehicles on the map: the clamp inside the edges, the heading, the
// ground pose on flat, sloped, ditched and ridged ground, the rocking when the
// pose changes, emplacement spots and their deployment checks, PlaceNear's
// search, and an emplacement digging in.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "combat/VehicleFire.h"
#include "map/BattleMap.h"
#include "map/CellIndex.h"
#include "map/LocationTree.h"
#include "map/MapCell.h"
#include "map/MapLocation.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"
#include "soldier/Soldier.h"
#include "support/BattleObjects.h"
#include "support/BattleTest.h"
#include "support/FlatMap.h"
#include "support/PhaseRows.h"
#include "vehicle/Vehicle.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Terrain type 3: nothing enters it.
constexpr std::uint8_t kImpassable = 3;

using Ground = std::function<float(float x, float y)>;

struct VehiclePlacementTest : BattleTest {
    BattleMap map{8, 8, nullptr};
    Vehicle* vehicle = nullptr;
    void SetUp() override {
        BattleTest::SetUp();
        PrepareFlatMap(map);
        battle->map = &map;
        vehicle = AddBattleVehicle(*battle, 0, Vector3(60.0f, 60.0f, 0.0f));
    }
    void TearDown() override {
        battle->map = nullptr;
        gBattleMap = nullptr;
        BattleTest::TearDown();
    }
    void Shape(const Ground& ground) {
        for (std::int32_t j = 0; j < map.samplesY; ++j) {
            for (std::int32_t i = 0; i < map.samplesX; ++i) {
                map.grid.Set(i, j, ground(static_cast<float>(i), static_cast<float>(j)));
            }
        }
    }
    void SetHeading(float h) { vehicle->orientation = Quaternion(std::cos(h * 0.5f), 0.0f, 0.0f, -std::sin(h * 0.5f)); }
    // The angle of the hull's sway kick since the spring was reset, and the
    // axis it turns about.
    float KickAngle(Vector3* axis = nullptr) const {
        const Quaternion& q = vehicle->bodySway.velocity;
        const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
        if (axis != nullptr && s > 0.0f) *axis = Vector3(q.x / s, q.y / s, q.z / s);
        return 2.0f * std::atan2(s, q.w);
    }
};

struct PlacementCase {
    std::string name;
    Ground ground;
    Vector3 point;
    float startHeading;
    float heading;
    Vector3 expectedAt;
    float expectedHeading;
    float expectedPitch;  // the ground's pitch (the stored pitch is its negative)
    float expectedRoll;
};

TEST_F(VehiclePlacementTest, PlacementClampsHeadsAndPosesOnTheGround) {
    const Ground flat = [](float, float) { return 2.0f; };
    const Ground eastRise = [](float x, float) { return 0.25f * x; };
    // Low at x = 60, rising 0.5 m per metre to 1 m at 2 m off.
    const Ground ditch = [](float x, float) { return 0.5f * std::fmin(std::fabs(x - 60.0f), 2.0f); };
    const Ground ridge = [](float x, float) { return std::fmax(0.0f, 1.0f - 0.5f * std::fabs(x - 60.0f)); };
    // On a 0.25 slope the pitch is atan 0.25; the front sample at 2.4 m lies
    // 2.4 (0.25 - sin pitch) above the hull line, which lifts it.
    const float slope = std::atan(0.25f);
    const float slopeLift = 2.4f * (0.25f - std::sin(slope));
    const std::vector<PlacementCase> cases = {
        {"a point near the south-west corner moves 4 m inside", flat, {1.0f, 0.5f, 0.0f}, 0.0f, 0.0f,
         {4.0f, 4.0f, 2.0f}, 0.0f, 0.0f, 0.0f},
        {"a point near the north-east corner moves 4 m inside", flat, {127.5f, 126.0f, 0.0f}, 0.0f, 0.0f,
         {124.0f, 124.0f, 2.0f}, 0.0f, 0.0f, 0.0f},
        {"a negative heading keeps the heading it had", flat, {60.0f, 60.0f, 0.0f}, 1.0f, -1.0f,
         {60.0f, 60.0f, 2.0f}, 1.0f, 0.0f, 0.0f},
        {"a heading given turns it", flat, {60.0f, 60.0f, 0.0f}, 1.0f, 2.5f, {60.0f, 60.0f, 2.0f}, 2.5f, 0.0f, 0.0f},
        {"uphill along its heading it pitches up", eastRise, {60.0f, 60.0f, 0.0f}, 0.0f, 0.0f,
         {60.0f, 60.0f, 15.0f + slopeLift}, 0.0f, slope, 0.0f},
        {"across the slope it rolls instead", eastRise, {60.0f, 60.0f, 0.0f}, 0.0f, kPi / 2.0f,
         {60.0f, 60.0f, 15.0f}, kPi / 2.0f, 0.0f, -slope},
        {"over a ditch it rests on both edges", ditch, {60.0f, 60.0f, 0.0f}, 0.0f, 0.0f, {60.0f, 60.0f, 1.0f},
         0.0f, 0.0f, 0.0f},
        {"on a ridge it sits on the crest", ridge, {60.0f, 60.0f, 0.0f}, 0.0f, 0.0f, {60.0f, 60.0f, 1.0f}, 0.0f,
         0.0f, 0.0f},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        Shape(c.ground);
        vehicle->roll = Vehicle::kUnposedAngle;
        SetHeading(c.startHeading);
        vehicle->PlaceAt(c.point, c.heading, false);
        EXPECT_NEAR(vehicle->position.x, c.expectedAt.x, 1e-4f);
        EXPECT_NEAR(vehicle->position.y, c.expectedAt.y, 1e-4f);
        EXPECT_NEAR(vehicle->position.z, c.expectedAt.z, 1e-4f);
        EXPECT_NEAR(vehicle->Heading(false), c.expectedHeading, 1e-4f);
        EXPECT_NEAR(vehicle->pitch, -c.expectedPitch, 1e-4f);
        EXPECT_NEAR(vehicle->roll, c.expectedRoll, 1e-4f);
        // The hull's axes follow the ground: its nose rises uphill, and its
        // left side (across the heading) rises with a positive roll.
        Vector3 forward(1.0f, 0.0f, 0.0f), left(0.0f, 1.0f, 0.0f);
        forward.Rotate(vehicle->orientation);
        left.Rotate(vehicle->orientation);
        EXPECT_NEAR(forward.z, std::sin(c.expectedPitch), 1e-4f);
        EXPECT_NEAR(left.z, std::sin(c.expectedRoll), 1e-3f);
        EXPECT_NEAR(vehicle->heading, c.expectedHeading, 1e-4f);
    }
}

TEST_F(VehiclePlacementTest, TheSteepestShorterSampleOfTheSameSignGivesThePitch) {
    // Flat, then a step 1 m up over the metre from 1 m ahead: the samples
    // (2.4, 2.1, 1.8, 1.5 and 1.2 m each way) see it at different shares.
    Shape([](float x, float) { return x <= 61.0f ? 0.0f : std::fmin(x - 61.0f, 1.0f); });
    float clearance = -1.0f;
    const float pitch = vehicle->GroundPitch(&clearance);
    // At 2.1 m the whole step is ahead: atan2(1, 4.2) beats atan2(1, 4.8) at
    // the full length and atan2(0.8, 3.6) at 1.8 m.
    EXPECT_NEAR(pitch, std::atan2(1.0f, 4.2f), 1e-5f);
    EXPECT_GT(clearance, 0.0f);
    // An emplacement lies flat whatever the ground.
    vehicle->emplacement = true;
    EXPECT_EQ(vehicle->GroundPitch(&clearance), 0.0f);
    EXPECT_EQ(clearance, 0.0f);
}

TEST_F(VehiclePlacementTest, ChangesOfPoseRockTheHullButNeverTheFirstPose) {
    struct RockCase {
        std::string name;
        float firstPitch;
        float secondPitch;
        float strength;
        float axisY;  // the kick's axis: +y rocks the nose down, -y up
    };
    const std::vector<RockCase> cases = {
        {"0.05 rad up is held to 0.2", 0.0f, 0.05f, 0.2f, 1.0f},
        {"0.01 rad up gives 0.08", 0.0f, 0.01f, 0.08f, 1.0f},
        {"0.01 rad down rocks the other way", 0.0f, -0.01f, 0.08f, -1.0f},
        {"no change gives no kick", 0.03f, 0.03f, 0.0f, 0.0f},
    };
    for (const RockCase& c : cases) {
        SCOPED_TRACE(c.name);
        vehicle->roll = Vehicle::kUnposedAngle;
        vehicle->bodySway.Reset();
        vehicle->SetGroundPose(0.3f, 0.0f, true, false);
        EXPECT_NEAR(KickAngle(), 0.0f, 1e-6f) << "the first pose never rocks";
        vehicle->SetGroundPose(c.firstPitch, 0.0f, false, false);
        vehicle->bodySway.Reset();
        vehicle->SetGroundPose(c.secondPitch, 0.0f, true, false);
        Vector3 axis(0.0f, 0.0f, 0.0f);
        EXPECT_NEAR(KickAngle(&axis), c.strength, 1e-4f);
        if (c.strength > 0.0f) {
            EXPECT_NEAR(axis.y, c.axisY, 1e-4f);
        }
    }
}

TEST_F(VehiclePlacementTest, TheHullBoxesLieAlongItsTwoFlanks) {
    SetHeading(kPi / 2.0f);
    OrientedBox left, right;
    vehicle->HullBox(left, true);
    vehicle->HullBox(right, false);
    // Heading north, its left flank lies west: 1.4 m off the centre line.
    EXPECT_TRUE(left.IntersectsPoint(Vector3(58.6f, 60.0f, 0.0f)));
    EXPECT_FALSE(left.IntersectsPoint(Vector3(61.4f, 60.0f, 0.0f)));
    EXPECT_TRUE(right.IntersectsPoint(Vector3(61.4f, 60.0f, 0.0f)));
    EXPECT_TRUE(right.IntersectsPoint(Vector3(61.4f, 62.8f, 0.0f)));
    EXPECT_FALSE(right.IntersectsPoint(Vector3(61.4f, 63.0f, 0.0f)));
    EXPECT_FALSE(right.IntersectsPoint(Vector3(60.0f, 60.0f, 0.0f)));
}

struct SpotCase {
    std::string name;
    float heading;
    // The spot's centre: toward the faced edge of the location's block
    // (cells 56 to 63) on the axes the heading points along; about the
    // block's middle (one cell either way, as the heading's cosine or sine
    // rounds) on the other.
    float x;
    float y;
    bool facesX;
    bool facesY;
};

TEST_F(VehiclePlacementTest, AnEmplacementStandsTowardTheEdgeItFaces) {
    vehicle->emplacement = true;
    Shape([](float, float) { return 2.0f; });
    map.grid.Set(60, 59, 1.5f);
    const std::vector<SpotCase> cases = {
        {"east", 0.0f, 63.0f, 60.0f, true, false},
        {"north", kPi / 2.0f, 60.0f, 63.0f, false, true},
        {"west", kPi, 56.0f, 60.0f, true, false},
        {"south", 1.5f * kPi, 60.0f, 56.0f, false, true},
        {"north-east", kPi / 4.0f, 63.0f, 63.0f, true, true},
    };
    for (const SpotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 at(60.0f, 60.0f, 2.0f);
        Vehicle::EmplacementSpotRecord spot;
        EXPECT_TRUE(vehicle->EmplacementSpot(&c.heading, &at, spot));
        EXPECT_NEAR(spot.x, c.x, c.facesX ? 0.0f : 1.0f);
        EXPECT_NEAR(spot.y, c.y, c.facesY ? 0.0f : 1.0f);
        // Four cells each way round the spot's cell of the block.
        EXPECT_EQ(spot.lastX - spot.firstX, 8);
        EXPECT_EQ(spot.lastY - spot.firstY, 8);
    }
    // Its height is the lowest ground of its cells, 0.3 m lower.
    const float east = 0.0f;
    Vehicle::EmplacementSpotRecord spot;
    const Vector3 at(60.0f, 60.0f, 2.0f);
    vehicle->EmplacementSpot(&east, &at, spot);
    EXPECT_NEAR(spot.z, 1.2f, 1e-5f);
    // Placed there it stands in the spot, flat; a vehicle that is no
    // emplacement is refused a spot.
    vehicle->PlaceAt(Vector3(60.0f, 60.0f, 0.0f), 0.0f, false);
    EXPECT_FLOAT_EQ(vehicle->position.x, 63.0f);
    EXPECT_FLOAT_EQ(vehicle->position.y, 60.0f);
    EXPECT_EQ(vehicle->pitch, 0.0f);
    EXPECT_EQ(vehicle->roll, 0.0f);
    vehicle->emplacement = false;
    EXPECT_FALSE(vehicle->EmplacementSpot(&east, &at, spot));
}

TEST_F(VehiclePlacementTest, AnEmplacementIsRefusedWhereOthersStand) {
    vehicle->emplacement = true;
    // It stands elsewhere: its own place is among its side's parked vehicles.
    vehicle->position = Vector3(20.0f, 20.0f, 0.0f);
    MapLocation& location = *map.LocationAt(Vector3(60.0f, 60.0f, 0.0f));
    EXPECT_TRUE(vehicle->CanDeployAt(location, false)) << "nobody there";
    // A refused spot without force leaves it where it stood.
    Vehicle* other = AddBattleVehicle(*battle, 0, Vector3(58.0f, 58.0f, 0.0f));
    other->UpdateBounds();
    EXPECT_FALSE(vehicle->CanDeployAt(location, false)) << "another vehicle there";
    vehicle->position = Vector3(20.0f, 20.0f, 0.0f);
    vehicle->PlaceAt(Vector3(60.0f, 60.0f, 0.0f), 0.0f, false);
    EXPECT_FLOAT_EQ(vehicle->position.x, 20.0f);
    vehicle->PlaceAt(Vector3(60.0f, 60.0f, 0.0f), 0.0f, true);
    EXPECT_FLOAT_EQ(vehicle->position.x, 63.0f) << "forced, it stands in its spot all the same";
    vehicle->position = Vector3(20.0f, 20.0f, 0.0f);
    other->position = Vector3(100.0f, 100.0f, 0.0f);
    EXPECT_TRUE(vehicle->CanDeployAt(location, false));
    AddActiveSoldier(1, Vector3(61.0f, 61.0f, 0.0f));
    EXPECT_FALSE(vehicle->CanDeployAt(location, false)) << "a soldier there";
}

TEST_F(VehiclePlacementTest, DeploymentNeedsGroundItCanStandOnAndEnter) {
    vehicle->position = Vector3(20.0f, 20.0f, 0.0f);
    MapLocation& location = *map.LocationAt(Vector3(60.0f, 60.0f, 0.0f));
    EXPECT_TRUE(vehicle->CanDeployAt(location, false));
    const MapCell* cell = nullptr;
    location.GroundTypeRecord(&cell);
    ASSERT_NE(cell, nullptr);
    MapCell& ground = const_cast<MapCell&>(*cell);
    ground.SetObstacleDistance(2);
    EXPECT_FALSE(vehicle->CanDeployAt(location, false)) << "2 m from an obstacle";
    ground.SetObstacleDistance(3);
    EXPECT_TRUE(vehicle->CanDeployAt(location, false));
    ground.terrain = kImpassable;
    EXPECT_FALSE(vehicle->CanDeployAt(location, false)) << "ground it cannot enter";
    ground.terrain = kNewCellTerrainType;
    location.type = kImpassable;
    EXPECT_FALSE(vehicle->CanDeployAt(location, false)) << "a location it cannot enter";
}

TEST_F(VehiclePlacementTest, PlaceNearKeepsAClearPointAndOtherwiseSearchesItsLocation) {
    // The point's cell is clear of obstacles: it stays, and nothing is drawn.
    const std::uint32_t before = RandomState();
    vehicle->PlaceNear(Vector3(60.0f, 60.0f, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(vehicle->position.x, 60.0f);
    EXPECT_FLOAT_EQ(vehicle->position.y, 60.0f);
    EXPECT_EQ(RandomState(), before);

    // Every cell of the location lies 3 m from an obstacle but one cell,
    // which is clear: the search finds that cell (or one as clear).
    for (std::int32_t y = 56; y < 64; ++y) {
        for (std::int32_t x = 56; x < 64; ++x) map.CellAt(x, y)->SetObstacleDistance(3);
    }
    map.CellAt(58, 62)->SetObstacleDistance(0);
    map.CellAt(60, 60)->SetObstacleDistance(1);
    vehicle->PlaceNear(Vector3(60.0f, 60.0f, 0.0f), -1.0f);
    EXPECT_EQ(CellOf(vehicle->position.x), 58);
    EXPECT_EQ(CellOf(vehicle->position.y), 62);

    // Nowhere better than class 1 in the location: the point itself.
    map.CellAt(58, 62)->SetObstacleDistance(1);
    for (std::int32_t y = 56; y < 64; ++y) {
        for (std::int32_t x = 56; x < 64; ++x) map.CellAt(x, y)->SetObstacleDistance(1);
    }
    vehicle->PlaceNear(Vector3(60.0f, 60.0f, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(vehicle->position.x, 60.0f);
    EXPECT_FLOAT_EQ(vehicle->position.y, 60.0f);
}

TEST_F(VehiclePlacementTest, PlacingMovesTheMenOnFootAtItsLocationAgain) {
    Team* team = AddActiveTeam(0);
    Soldier* soldier = AddActiveSoldier(0, Vector3(61.0f, 61.0f, 0.0f), team);
    vehicle->PlaceAt(Vector3(60.0f, 60.0f, 0.0f), 0.0f, false);
    // The team moved to the point: its men stand there (the formation
    // spreads them when its moves join).
    EXPECT_NEAR(soldier->position.x, 60.0f, 4.0f);
    EXPECT_NE(soldier->position.x, 61.0f);
}

TEST_F(VehiclePlacementTest, InSetUpItTurnsTowardAPointAndMovesWhereItMayStand) {
    struct Case {
        std::string name;
        std::int32_t stage;
        Vector3 toward;
        float heading;
    };
    const std::vector<Case> cases = {
        {"set-up: north", 1, {60.0f, 70.0f, 0.0f}, kPi / 2.0f},
        {"preview: south-west", 2, {50.0f, 50.0f, 0.0f}, 1.25f * kPi},
        {"its own point: east", 1, {60.0f, 60.0f, 0.0f}, 0.0f},
        {"in battle it keeps its heading", 0, {60.0f, 70.0f, 0.0f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        battle->SetPhaseRow(FindStageRow(c.stage));
        vehicle->position = Vector3(60.0f, 60.0f, 0.0f);
        SetHeading(1.0f);
        vehicle->FaceTowards(c.toward);
        EXPECT_NEAR(vehicle->Heading(false), c.heading, 1e-4f);
    }
    battle->SetPhaseRow(FindStageRow(1));
    SetHeading(1.0f);
    // Checked, it does not move onto ground it cannot stand on, nor off the
    // map; unchecked it is placed all the same.
    for (std::int32_t y = 80; y < 88; ++y) {
        for (std::int32_t x = 80; x < 88; ++x) map.CellAt(x, y)->terrain = kImpassable;
    }
    vehicle->MoveTo(Vector3(84.0f, 84.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(vehicle->position.x, 60.0f);
    vehicle->MoveTo(Vector3(-5.0f, 84.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(vehicle->position.x, 60.0f);
    vehicle->MoveTo(Vector3(30.0f, 40.0f, 0.0f), true);
    EXPECT_FLOAT_EQ(vehicle->position.x, 30.0f);
    EXPECT_FLOAT_EQ(vehicle->position.y, 40.0f);
    EXPECT_NEAR(vehicle->Heading(false), 1.0f, 1e-4f);
    vehicle->MoveTo(Vector3(84.0f, 84.0f, 0.0f), false);
    EXPECT_FLOAT_EQ(vehicle->position.x, 84.0f);
}

TEST_F(VehiclePlacementTest, PlacingABurningVehicleLaysItsFiresAgain) {
    vehicle->fireSeed = 12345;
    const std::uint32_t before = RandomState();
    vehicle->PlaceAt(Vector3(50.0f, 50.0f, 0.0f), 0.0f, false);
    EXPECT_EQ(vehicle->fireSeed, 12345) << "not burning: no new fires";
    EXPECT_EQ(RandomState(), before);
    vehicle->AddFire(0, Vector3(0.0f, 0.0f, 1.0f), 1.0f);
    ASSERT_TRUE(vehicle->IsBurning());
    vehicle->PlaceAt(Vector3(60.0f, 60.0f, 0.0f), 0.0f, false);
    EXPECT_NE(vehicle->fireSeed, 12345) << "a fresh seed for the fires on its new pose";
}

struct DigInTest : VehiclePlacementTest {
    void SetUp() override {
        VehiclePlacementTest::SetUp();
        LinkFlatMapTiles(map);
    }
};

TEST_F(DigInTest, AnEmplacementLowersItsGroundFellsTreesAndDigsItsCells) {
    vehicle->emplacement = true;
    Shape([](float x, float) { return 2.0f + 0.01f * x; });
    SetHeading(0.0f);
    // Trees on a tree cell of the spot (within 0.5 m of it) and just
    // outside that reach.
    map.CellAt(62, 61)->terrain = 13;
    auto* near = new Tree(62.3f, 61.3f, 0, &map, kTreeSpecies[0]);
    auto* far = new Tree(62.45f, 61.45f, 0, &map, kTreeSpecies[0]);
    map.trees.push_back(near);
    map.trees.push_back(far);
    map.BuildTreeIndex();
    Vehicle::EmplacementSpotRecord spot;
    vehicle->EmplacementSpot(nullptr, nullptr, spot);
    ASSERT_EQ(spot.firstX, 59);
    ASSERT_EQ(spot.lastX, 67);
    const float outsideBefore = map.grid.At(58, 60);
    const std::uint32_t dugLocation = map.locationGrid.At(60, 60)->index;
    ASSERT_GT(map.locationGrid.locations[dugLocation].linkCount, 0);

    vehicle->DigIn();
    EXPECT_FLOAT_EQ(vehicle->position.x, spot.x);
    EXPECT_FLOAT_EQ(vehicle->position.z, spot.z);
    for (std::int32_t y = spot.firstY; y <= spot.lastY; ++y) {
        for (std::int32_t x = spot.firstX; x <= spot.lastX; ++x) {
            ASSERT_LE(map.grid.At(x, y), spot.z + 1e-6f) << x << "," << y;
            ASSERT_EQ(map.CellAt(x, y)->terrain, 19) << x << "," << y;
        }
    }
    EXPECT_EQ(map.grid.At(58, 60), outsideBefore) << "the ground outside stays";
    EXPECT_EQ(map.CellAt(58, 60)->terrain, kNewCellTerrainType);
    EXPECT_GE(near->FallProgress(), 1.0f);
    EXPECT_LT(far->FallProgress(), 1.0f);
    // Its locations lost their links until their update links them again.
    EXPECT_EQ(map.locationGrid.locations[dugLocation].linkCount, 0);
    EXPECT_GT(battle->jobScheduler.MapUpdateCount(), 0u);

    // A vehicle that is no emplacement leaves the ground alone.
    Vehicle* mobile = AddBattleVehicle(*battle, 0, Vector3(20.0f, 20.0f, 0.0f));
    const float under = map.grid.At(20, 20);
    mobile->DigIn();
    EXPECT_EQ(map.grid.At(20, 20), under);
    EXPECT_EQ(map.CellAt(20, 20)->terrain, kNewCellTerrainType);
}

}  // namespace
