// Where a force node is placed: the record's bit byte and exact facing, the
// world point of each kind in a battle (storeys held to the building, open
// ground on the terrain) and the kind a map location or a placed unit gives.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/MapLocation.h"
#include "map/TerrainTypes.h"
#include "platform/MemoryStream.h"
#include "support/SlopedMap.h"
#include "unit/EditorLocation.h"
#include "unit/ForceNode.h"
#include "unit/Team.h"

namespace {

TEST(EditorLocationRecord, TheBitByteAndTheExactFacingSurviveWriteAndRead) {
    struct Case {
        std::int32_t kind;
        bool hidden, deployed;
        std::uint8_t bits;
        float facing;
    };
    const Case cases[] = {
        {3, true, false, 0xE0, 1.0f},
        {1, false, true, 0x50, -0.0f},
        {2, true, true, 0xB0, std::numeric_limits<float>::denorm_min()},
        {0, false, false, 0x00, std::bit_cast<float>(0x40490FDBu)},  // pi, last bit set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EditorLocation written;
        written.kind = c.kind;
        written.hidden = c.hidden;
        written.deployed = c.deployed;
        written.facing = c.facing;
        written.x = 12.5f;
        written.y = -3.25f;
        written.storey = 4;
        MemoryStream stream;
        written.Write(stream);
        ASSERT_EQ(stream.Size(), EditorLocation::kStoredBytes);
        EXPECT_EQ(stream.Data()[0], c.bits);
        stream.Seek(0, 0);
        EditorLocation read;
        ASSERT_TRUE(read.Read(stream));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read.facing), std::bit_cast<std::uint32_t>(c.facing));
        EXPECT_EQ(read, written);
    }
}

// A battle on a map rising 0.5 m per metre eastward with a two-storey house
// on it, its base 3 m up.
class EditorLocationPointTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle.AttachMap(MakeEastwardSlopeMap().release());
        gBattleMap = battle.map;
        house = new Building;
        ASSERT_TRUE(house->LayOutFootprint(1, 2, 2));  // 7.5 .. 15.5 m
        ASSERT_TRUE(house->MakeLevels(2, 0, false));
        house->RefreshBounds();
        house->SetBaseHeight(3.0f);
        house->RefreshBounds();
        ASSERT_TRUE(battle.AddBuilding(house));
    }
    void TearDown() override { gBattleMap = nullptr; }

    static Vector3 PointOf(std::int32_t kind, float x, float y, std::int32_t storey) {
        EditorLocation location;
        location.kind = kind;
        location.x = x;
        location.y = y;
        location.storey = storey;
        Vector3 point;
        location.ToPoint(point);
        return point;
    }

    Battle battle{0};
    Building* house = nullptr;
};

TEST_F(EditorLocationPointTest, StoreysAreHeldToTheBuildingAndEverythingElseStandsOnTheTerrain) {
    ASSERT_EQ(battle.BuildingAtGroundPoint(11.0f, 11.0f, false), house);
    struct Case {
        std::int32_t kind;
        float x, y;
        std::int32_t storey;
        float z;
    };
    const float storey = house->storeyHeight;
    const Case cases[] = {
        {1, 11.0f, 11.0f, 0, 3.0f},
        {1, 11.0f, 11.0f, 1, 3.0f + storey},
        {1, 11.0f, 11.0f, 5, 3.0f + storey},  // two storeys: the top one
        {1, 11.0f, 11.0f, -2, 3.0f},
        // Open ground: the terrain, whatever the storey says.
        {1, 24.0f, 11.0f, 1, 12.0f},
        // Ground, aboard a vehicle and the surface: the terrain, in the
        // building's footprint too.
        {0, 20.0f, 5.0f, 0, 10.0f},
        {2, 11.0f, 11.0f, 7, 5.5f},
        {3, 3.0f, 30.0f, 0, 1.5f},
    };
    for (const Case& c : cases) {
        const Vector3 p = PointOf(c.kind, c.x, c.y, c.storey);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.z, c.z) << c.kind << " at " << c.x << ", " << c.y << " storey " << c.storey;
    }
}

TEST(EditorLocationPoint, WithoutABattleThePointLiesAtHeightZero) {
    ASSERT_EQ(gBattle, nullptr);
    EditorLocation location;
    location.kind = 1;
    location.x = 4.0f;
    location.y = 6.0f;
    Vector3 point(1.0f, 1.0f, 9.0f);
    location.ToPoint(point);
    EXPECT_EQ(point, Vector3(4.0f, 6.0f, 0.0f));
}

TEST(EditorLocationFromMap, AStoreyGivesKindOneWithItsLevelOpenGroundKindZero) {
    Building house;
    house.firstLocation = 40;
    MapLocation storey;
    storey.type = kStoreyTerrainType;
    storey.building = &house;
    storey.index = 42;
    EditorLocation location;
    location.facing = 2.0f;
    location.x = 5.0f;
    location.hidden = true;
    SetLocationFromMapLocation(storey, location);
    EXPECT_EQ(location.kind, 1);
    EXPECT_EQ(location.storey, 2);
    // Only the kind and the storey change.
    EXPECT_EQ(location.facing, 2.0f);
    EXPECT_EQ(location.x, 5.0f);
    EXPECT_TRUE(location.hidden);

    MapLocation ground;
    ground.index = 42;
    SetLocationFromMapLocation(ground, location);
    EXPECT_EQ(location.kind, 0);
    EXPECT_EQ(location.storey, 0);
}

TEST(EditorLocationFromUnit, AUnitWithoutMenKeepsItsPlaceAndGivesItsFacingAndToggles) {
    Team team;
    team.facing = 1.5f;
    team.hideToggle = true;
    team.deployToggle = false;
    EditorLocation location;
    location.kind = 2;
    location.storey = 9;
    location.x = 7.0f;
    location.slot = 3;
    ForceNodeList nodes;
    SetLocationFromUnit(team, location, nodes);
    EXPECT_EQ(location.kind, 0);
    EXPECT_EQ(location.storey, 0);
    EXPECT_EQ(location.facing, 1.5f);
    EXPECT_TRUE(location.hidden);
    EXPECT_FALSE(location.deployed);
    EXPECT_EQ(location.x, 7.0f);
    EXPECT_EQ(location.slot, 3);
}

}  // namespace
