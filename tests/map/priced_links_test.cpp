// Location links priced ahead on several threads: a map built so is the map
// built on one thread, byte for byte, and the prices handed out in the
// recorded order are the prices the map finds itself.
#include "map/PricedLinks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "map/BattleMap.h"
#include "map/GridCostTables.h"
#include "map/MapLocation.h"
#include "map/MapSection.h"
#include "map/MapFile.h"
#include "map/MapSectionBuilder.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"

namespace {

constexpr std::int32_t kTiles = 40;

// Hills; grass with woods, grain and a stream in its marsh; hedges and stone
// walls whose tiles have alternate locations, some side by side, so that every
// form of the pair rule and of the better-of rule is priced.
MapData MadeMap() {
    MapSectionBuilder b(50, 50, kTiles, kTiles);
    for (std::int32_t y = 0; y < kTiles; ++y) {
        for (std::int32_t x = 0; x < kTiles; ++x) {
            const std::uint32_t h = static_cast<std::uint32_t>(x * 7919 + y * 104729) % 11;
            b.Ground(x, y, h < 6 ? 1 : h < 8 ? 2 : h < 10 ? 8 : 6);
        }
    }
    for (std::int32_t y = 0; y < kTiles; ++y) {
        b.Ground(12, y, 10);
        b.Ground(11, y, 9);
        b.Ground(13, y, 9);
    }
    for (std::int32_t y = 3; y < 30; ++y) b.Feature(20, y, 5, 0).Feature(21, y, 4, 0);
    for (std::int32_t x = 22; x < 38; ++x) b.Feature(x, 18, 5, 1);
    for (std::int32_t x = 0; x < kTiles; ++x) b.Feature(x, 34, 3, 1);
    b.ControlPoint(0, 0, 200).ControlPoint(kTiles - 1, kTiles - 1, 240);
    b.ControlPoint(30, 8, 420).ControlPoint(6, 30, 330).ControlPoint(12, 20, 160);
    MemoryStream s;
    b.Write(s);
    s.Seek(0, 0);
    MapData data;
    EXPECT_EQ(LoadMapSection(s, kMapFileVersion, data), MapSectionResult::kRead);
    return data;
}

struct PricedLinksTest : ::testing::Test {
    void SetUp() override { BuildTerrainMoveCosts(); }
    void TearDown() override {
        SetLinkPricingThreads(0);
        gBattleMap = nullptr;
        ResetRandom();
    }

    static std::unique_ptr<BattleMap> Build(std::int32_t threads) {
        SetLinkPricingThreads(threads);
        SeedRandom(77);
        MapData data = MadeMap();
        return BattleMap::FromMapData(data, MapBuildOptions{});
    }
    static std::vector<std::uint8_t> Written(const BattleMap& map) {
        MemoryStream s;
        map.Write(s);
        return std::vector<std::uint8_t>(s.Data(), s.Data() + s.Size());
    }
};

TEST_F(PricedLinksTest, AMapWhoseLinksArePricedOnFourThreadsIsTheSingleThreadedMapByteForByte) {
    const std::unique_ptr<BattleMap> alone = Build(1);
    const std::unique_ptr<BattleMap> shared = Build(4);
    // The scene prices what it is meant to: split tiles and many links.
    std::int32_t alternates = 0;
    std::int64_t links = 0;
    for (const MapLocation& l : alone->locationGrid.locations) {
        if (l.HasPartner() && l.partner < static_cast<std::int32_t>(l.index)) ++alternates;
        links += l.linkCount;
    }
    EXPECT_GT(alternates, 60);
    EXPECT_GT(links, 6 * kTiles * kTiles);
    const std::vector<std::uint8_t> one = Written(*alone);
    const std::vector<std::uint8_t> four = Written(*shared);
    ASSERT_EQ(one.size(), four.size());
    EXPECT_TRUE(one == four) << "the graph or another layer differs";
}

TEST_F(PricedLinksTest, PricesAreHandedOutInTheRecordedOrderAsTheMapPricesThem) {
    const std::unique_ptr<BattleMap> map = Build(1);
    const std::vector<MapLocation>& locations = map->locationGrid.locations;
    const auto count = static_cast<std::uint32_t>(locations.size());
    // Tile neighbours both ways round (the stream's water has no route),
    // split tiles with their alternates, and a location that does not exist.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::uint32_t i = 0; i + kTiles + 1 < kTiles * kTiles; i += 3) {
        pairs.emplace_back(i, i + 1);
        pairs.emplace_back(i + kTiles + 1, i);
        pairs.emplace_back(i, i + kTiles);
    }
    for (const MapLocation& l : locations) {
        if (l.HasPartner() && l.partner < static_cast<std::int32_t>(l.index)) {
            pairs.emplace_back(l.index, static_cast<std::uint32_t>(l.partner));
        }
    }
    pairs.emplace_back(count, 0);
    PricedLinks priced;
    for (const auto& [a, b] : pairs) priced.Record(a, b);
    ASSERT_TRUE(priced.Recording());
    priced.PriceAll(*map, 4);
    EXPECT_FALSE(priced.Recording());

    PricedLinks::Price price;
    EXPECT_FALSE(priced.Take(pairs[0].second, pairs[0].first, price)) << "not the next pair";
    std::int32_t routes = 0;
    for (const auto& [a, b] : pairs) {
        std::int32_t direct[3];
        const std::int32_t answer = map->LinkCosts(a, b, direct);
        ASSERT_TRUE(priced.Take(a, b, price)) << a << " " << b;
        EXPECT_EQ(price.answer, answer) << a << " " << b;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(price.costs[k], direct[k]) << a << " " << b << " class " << k;
        routes += answer > 0 ? 1 : 0;
    }
    EXPECT_GT(routes, static_cast<std::int32_t>(pairs.size()) / 2);
    EXPECT_LT(routes, static_cast<std::int32_t>(pairs.size()));
    EXPECT_FALSE(priced.Take(0, 1, price)) << "every price was taken";
}

}  // namespace
