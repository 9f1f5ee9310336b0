// Explosions as far as they are built: where the blast stands, its
// fragments, the crater it digs into the battle's map, and the map's placed
// craters, which lie in the same places whatever the generator did before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "combat/BlastLaw.h"
#include "combat/Explosion.h"
#include "map/BattleMap.h"
#include "map/BattleQueries.h"
#include "map/Building.h"
#include "map/MapTile.h"
#include "platform/Random.h"
#include "turns/MissionParameters.h"

namespace {

constexpr std::uint8_t kSand = 3;  // not diggable
constexpr float kGroundFactor = 0.5f;  // the default mission's

// A battle whose only building question answers a given building.
class OneBuilding final : public BattleQueries {
public:
    Building* BuildingAtGroundPoint(float, float, bool) override { return nullptr; }
    Building* BuildingByIndex(std::int32_t) override { return nullptr; }
    Building* BuildingAt(const Vector3&, bool) override { return building; }
    bool SetBuildingCollapsed(Building*, bool) override { return false; }
    int PhaseStage() const override { return 0; }
    float ZoomFactor() const override { return 1.0f; }
    Building* building = nullptr;
};

class ExplosionTest : public ::testing::Test {
protected:
    ExplosionTest() {
        map = std::make_unique<BattleMap>(2, 2, nullptr);
        map->BuildTileLocations({});
        gBattleMap = map.get();
    }
    ~ExplosionTest() override {
        gBattleQueries = nullptr;
        gBattleMap = nullptr;
        map.reset();
        gMissionParameters = MissionParameters();
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
    std::unique_ptr<BattleMap> map;
};

TEST_F(ExplosionTest, AGrenadeOnOpenGroundHasItsFragmentsAndDigsItsCrater) {
    map->grid.Set(10, 10, 2.0f);
    const Explosion e({10.0f, 10.0f, 2.0f}, 0.3969f, 0.1842f, false, false, 0, 2, 0, 0);
    EXPECT_FALSE(e.airBurst);
    EXPECT_FLOAT_EQ(e.point.z, 2.4f);
    EXPECT_NEAR(Explosion::FragmentFactor(std::log(0.1842f)), 0.7633f, 1e-3f);
    EXPECT_NEAR(e.fragmentCount, 12.53f, 0.01f);
    EXPECT_NEAR(e.fragmentReach, 22.5f, 0.05f);
    EXPECT_NEAR(e.crater, 0.407f * (1.43f - 1.08f * kGroundFactor), 1e-3f);
    ASSERT_EQ(map->craters.count({10, 10}), 1u);
    EXPECT_LT(map->grid.At(10, 10), 2.0f);
}

TEST_F(ExplosionTest, TheBurstsPlaceAndGroundShapeItsCrater) {
    struct Case {
        float height;       // above the ground
        bool groundContact;
        bool sand;
        bool airBurst;
        float crater;       // of a 1 kg charge
    };
    const float plain = (3.0f * std::pow(1.0f, 0.3334f) - 1.3f) * (1.43f - 1.08f * kGroundFactor);
    const Case cases[] = {
        {0.0f, false, false, false, plain},
        {0.3f, false, false, false, plain},         // lifted to 0.4 m
        {0.5f, false, false, true, plain - 1.0f},  // less twice its height
        {1.5f, false, false, true, 0.0f},
        {0.0f, true, false, false, plain * 1.1f},
        {0.0f, false, true, false, 0.0f},
    };
    float x = 4.0f;  // each on untouched ground
    for (const Case& c : cases) {
        x += 4.0f;
        map->CellAt(static_cast<std::int32_t>(x), 10)->terrain = c.sand ? kSand : 20;
        const Explosion e({x, 10.0f, c.height}, 5.0f, 1.0f, c.groundContact, false, 1, 2, 0, 0);
        EXPECT_EQ(e.airBurst, c.airBurst) << c.height;
        EXPECT_NEAR(e.crater, c.crater, 1e-4f) << c.height << " " << c.groundContact;
        if (!c.airBurst) EXPECT_FLOAT_EQ(e.point.z, 0.4f);
    }
    // No casing, no fragments.
    const Explosion bare({20.0f, 20.0f, 0.0f}, 1.0f, 1.0f, false, false, 0, 2, 0, 0);
    EXPECT_EQ(bare.fragmentCount, 0.0f);
    EXPECT_EQ(bare.fragmentReach, 0.0f);
    // Charges that are no numbers count as the least charge.
    const Explosion none({20.0f, 20.0f, 0.0f}, NAN, -1.0f, false, false, 0, 2, 0, 0);
    EXPECT_EQ(none.charge, Explosion::kLeastCharge);
    EXPECT_EQ(none.crater, 0.0f);
}

TEST_F(ExplosionTest, ChargesOfOneClassShareTheRadiiOfTheFirstOne) {
    struct Case {
        float charge;
        std::int32_t key;
    };
    // 1.04 kg is the class's last charge: its sum, 1000.999997, is cut to
    // 1000, where single precision would round it up to 1001.
    const Case cases[] = {{0.98f, 999}, {1.00f, 1000}, {1.02f, 1000}, {1.04f, 1000}, {1.041f, 1001},
                          {0.0f, -999999}, {-1.0f, -999999}};
    for (const Case& c : cases) EXPECT_EQ(BlastRadii::ClassOf(c.charge), c.key) << c.charge;

    BlastRadii::ClearCache();
    const BlastRadii first = BlastRadii::ForCharge(1.02f);
    EXPECT_FLOAT_EQ(first[BlastRadii::k3], BlastRange(1.02f, 3.0f));
    for (const float charge : {1.00f, 1.04f}) {
        EXPECT_EQ(BlastRadii::ForCharge(charge).range, first.range) << charge << " takes 1.02 kg's radii";
    }
    EXPECT_FLOAT_EQ(BlastRadii::ForCharge(0.98f)[BlastRadii::k3], BlastRange(0.98f, 3.0f)) << "a class of its own";
    BlastRadii::ClearCache();
    EXPECT_FLOAT_EQ(BlastRadii::ForCharge(1.04f)[BlastRadii::k3], BlastRange(1.04f, 3.0f)) << "forgotten";
    BlastRadii::ClearCache();
}

TEST_F(ExplosionTest, InsideABuildingAnEnclosedChargeDoublesAndDigsNothing) {
    Building house;
    OneBuilding battle;
    battle.building = &house;
    gBattleQueries = &battle;
    const Explosion e({10.0f, 10.0f, 0.0f}, 2.0f, 1.0f, true, true, 0, 2, 0, 0);
    EXPECT_EQ(e.building, &house);
    EXPECT_EQ(e.charge, 2.0f);
    EXPECT_EQ(e.crater, 0.0f);
    EXPECT_TRUE(map->craters.empty());
    battle.building = nullptr;
    const Explosion outside({10.0f, 10.0f, 0.0f}, 2.0f, 1.0f, false, true, 0, 2, 0, 0);
    EXPECT_EQ(outside.charge, 0.75f);
}

TEST_F(ExplosionTest, AnExplosionWithoutAMapDigsNothing) {
    gBattleMap = nullptr;
    const Explosion e({10.0f, 10.0f, 0.0f}, 5.0f, 1.0f, false, false, 0, 2, 0, 0);
    EXPECT_EQ(e.crater, 0.0f);
    EXPECT_FLOAT_EQ(e.point.z, 0.4f);
    EXPECT_TRUE(map->craters.empty());
}

// ---- placed craters ----

std::vector<MapTile> CraterTiles() {
    std::vector<MapTile> tiles(16);
    for (std::int32_t i = 0; i < 16; ++i) {
        tiles[i].column = i % 4;
        tiles[i].row = i / 4;
    }
    tiles[5].craterSet = 3;   // 12 to 18 small craters
    tiles[10].craterSet = 6;  // 3 to 5 medium ones
    tiles[3].craterSet = 9;   // one or two large ones
    return tiles;
}

TEST_F(ExplosionTest, PlacedCratersLieInTheSamePlacesWhateverTheGeneratorDidBefore) {
    const std::vector<MapTile> tiles = CraterTiles();
    SeedRandom(12345);
    map->PlaceCraters(tiles);
    // The rest of the map build draws on as if no crater had been placed.
    EXPECT_EQ(RandomState(), 12345u);
    const std::map<MapCellKey, float> first = map->craters;
    const std::vector<float> firstHeights = map->grid.samples;
    ASSERT_FALSE(first.empty());

    map = std::make_unique<BattleMap>(2, 2, nullptr);
    map->BuildTileLocations({});
    gBattleMap = map.get();
    SeedRandom(999);
    RandomDraw();
    map->PlaceCraters(tiles);
    EXPECT_EQ(map->craters, first);
    EXPECT_EQ(map->grid.samples, firstHeights);

    // Each tile's craters lie around it: the small set's within its tile
    // and a crater's reach (at most 1.1 m).
    std::int32_t inTileFive = 0;
    for (const auto& [cell, depth] : first) {
        EXPECT_GT(depth, 0.0f);
        if (cell.first >= 7 && cell.first <= 17 && cell.second >= 7 && cell.second <= 17) ++inTileFive;
    }
    EXPECT_GT(inTileFive, 0);
    // A map without crater sets gets none, and no tile outside the map.
    map = std::make_unique<BattleMap>(2, 2, nullptr);
    map->BuildTileLocations({});
    gBattleMap = map.get();
    std::vector<MapTile> plain = CraterTiles();
    for (MapTile& t : plain) t.craterSet = 0;
    plain[0].craterSet = 10;  // no such set
    map->PlaceCraters(plain);
    EXPECT_TRUE(map->craters.empty());
}

}  // namespace
