// The map's trees: where the tree groups put them, their thinning, their
// locations and the object tree, and their record in the map layers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gfx/Segment.h"
#include "map/BattleMap.h"
#include "map/MapObjectQuadTree.h"
#include "platform/Random.h"
#include "platform/MemoryStream.h"
#include "scene/Tree.h"
#include "scene/TreeSpecies.h"

namespace {

constexpr std::uint8_t kPavement = 30;  // a neighbour of trees, but no tree on it

class BattleMapTreesTest : public ::testing::Test {
protected:
    void TearDown() override {
        ResetRandom();
        Terrain::ResetDetailFactorMemory();
    }
    static std::vector<MapTile> Tiles(const BattleMap& map) {
        std::vector<MapTile> tiles(static_cast<std::size_t>(map.locationGrid.tilesPerRow * map.locationGrid.tilesPerColumn));
        map.AssignTileCoordinates(tiles);
        return tiles;
    }
};

TEST_F(BattleMapTreesTest, ACentreGroupStandsOnTheTileCentreWhenItMay) {
    BattleMap map(1, 1, nullptr);
    std::vector<MapTile> tiles = Tiles(map);
    tiles[3].treeGroup = 4;  // one tree1 with the centre flag
    map.PlaceTrees(tiles);
    ASSERT_EQ(map.trees.size(), 1u);
    EXPECT_EQ(map.trees[0]->position.x, 12.0f);
    EXPECT_EQ(map.trees[0]->position.y, 12.0f);
    EXPECT_EQ(map.trees[0]->speciesIndex, 0);
    EXPECT_EQ(map.CellAt(12, 12)->terrain, 13);
    // With the centre cell taken by pavement the tree stands on another cell
    // of the tile.
    BattleMap other(1, 1, nullptr);
    other.CellAt(12, 12)->terrain = kPavement;
    SeedRandom(3);
    other.PlaceTrees(tiles);
    ASSERT_EQ(other.trees.size(), 1u);
    const Vector3 p = other.trees[0]->position;
    EXPECT_TRUE(p.x >= 8 && p.x <= 15 && p.y >= 8 && p.y <= 15);
    EXPECT_FALSE(p.x == 12.0f && p.y == 12.0f);
    // A bush group (species 6 on, terrain 14).
    BattleMap bushes(1, 1, nullptr);
    tiles[3].treeGroup = 28;
    bushes.PlaceTrees(tiles);
    ASSERT_EQ(bushes.trees.size(), 1u);
    EXPECT_EQ(bushes.trees[0]->speciesIndex, 6);
    EXPECT_EQ(bushes.CellAt(12, 12)->terrain, 14);
}

TEST_F(BattleMapTreesTest, TreesNeverStandOnNeighbouringCells) {
    BattleMap map(2, 2, nullptr);
    std::vector<MapTile> tiles = Tiles(map);
    for (MapTile& t : tiles) t.treeGroup = 3;  // three tree1 each
    SeedRandom(11);
    map.PlaceTrees(tiles);
    EXPECT_EQ(map.trees.size(), 48u);
    for (std::size_t i = 0; i < map.trees.size(); ++i) {
        for (std::size_t j = i + 1; j < map.trees.size(); ++j) {
            const Vector3 a = map.trees[i]->position;
            const Vector3 b = map.trees[j]->position;
            EXPECT_FALSE(std::abs(a.x - b.x) <= 1.0f && std::abs(a.y - b.y) <= 1.0f) << i << " " << j;
        }
    }
    // Numbers count down in the group: the distance classes 2, 1, 0.
    EXPECT_EQ(map.trees[0]->distanceClass, 2);
    EXPECT_EQ(map.trees[2]->distanceClass, 0);
    // A tile with no allowed cell gets no tree.
    BattleMap paved(1, 1, nullptr);
    for (MapCell& c : paved.cells) c.terrain = kPavement;
    paved.PlaceTrees(tiles);
    EXPECT_TRUE(paved.trees.empty());
}

TEST_F(BattleMapTreesTest, OfThreeLoneTreesCloseTogetherTheFirstTakenIsCrowded) {
    BattleMap map(8, 1, nullptr);
    std::vector<MapTile> tiles = Tiles(map);
    // Centres (4, 4), (12, 4), (20, 4): within 20 m of each other; (52, 4)
    // alone, and the pair (100, 4) and (108, 4) far from the rest.
    for (std::int32_t i : {0, 1, 2, 6, 12, 13}) tiles[i].treeGroup = 4;
    map.PlaceTrees(tiles);
    ASSERT_EQ(map.trees.size(), 6u);
    EXPECT_EQ(map.trees[0]->crowded, 0);
    EXPECT_EQ(map.trees[1]->crowded, 0);
    EXPECT_EQ(map.trees[2]->crowded, 1);  // the last on the list, taken first
    for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(map.trees[i]->crowded, 0) << i;
}

// The thinning looks the neighbours up in squares of the map; on woods of
// every density it marks the trees the walk over the whole list marks.
TEST_F(BattleMapTreesTest, ThinningOnAWholeMapMarksWhatTheWalkOverTheListMarks) {
    BattleMap map(16, 16, nullptr);
    std::vector<MapTile> tiles = Tiles(map);
    SeedRandom(29);
    for (MapTile& t : tiles) {
        // Lone centre trees and groups of several, sparse to dense.
        const int draw = RandomDraw() % 8;
        t.treeGroup = draw < 3 ? 4 : draw < 5 ? 3 : 0;
    }
    map.PlaceTrees(tiles);
    std::vector<const Tree*> lone;
    for (const Tree* t : map.trees) {
        if (t->distanceClass == 0) lone.push_back(t);
    }
    ASSERT_GT(lone.size(), 400u);
    std::vector<const Tree*> kept;
    std::size_t crowded = 0;
    for (std::size_t n = lone.size(); n-- > 0;) {
        const Tree* t = lone[n];
        int near = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const float dx = t->position.x - lone[i]->position.x;
            const float dy = t->position.y - lone[i]->position.y;
            near += dx * dx + dy * dy <= 400.0f ? 1 : 0;
        }
        for (const Tree* k : kept) {
            const float dx = t->position.x - k->position.x;
            const float dy = t->position.y - k->position.y;
            near += dx * dx + dy * dy <= 400.0f ? 1 : 0;
        }
        const bool isCrowded = near >= 2;
        if (!isCrowded) kept.push_back(t);
        crowded += isCrowded ? 1 : 0;
        EXPECT_EQ(t->crowded, isCrowded ? 1 : 0) << n;
    }
    EXPECT_GT(crowded, 0u);
    EXPECT_GT(kept.size(), 0u);
}

TEST_F(BattleMapTreesTest, AFallReachesTheTreeAtThePointElseTheNearest) {
    BattleMap map(8, 1, nullptr);
    std::vector<MapTile> tiles = Tiles(map);
    // Trees at (4, 4), (12, 4) and (52, 4).
    for (std::int32_t i : {0, 1, 6}) tiles[i].treeGroup = 4;
    map.PlaceTrees(tiles);
    ASSERT_EQ(map.trees.size(), 3u);
    struct Case {
        float x, y, amount;
        std::size_t felled;
        float progress;
    };
    // The felled tree's progress is the logged amount itself, whatever the
    // tree's fall rate.
    map.trees[1]->fallRate = 0.25f;
    const Case cases[] = {
        {12.2f, 4.1f, 0.4f, 1, 0.4f},    // within 0.1 square metres
        {12.0f, 4.4f, 0.4f, 1, 0.4f},    // 0.4 m off: the nearest
        {30.0f, 4.0f, 0.3f, 1, 0.3f},    // none there: the nearest (18 m against 22 m)
        {52.0f, 4.3f, 2.0f, 2, 1.0f},    // held to lying down
        {4.0f, 4.0f, -1.0f, 0, 0.0f},    // a fall starts again from standing
    };
    for (const Case& c : cases) {
        for (Tree* t : map.trees) t->fallProgress = 0.5f;
        map.FellTreeNear(c.x, c.y, c.amount);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(map.trees[i]->fallProgress, i == c.felled ? c.progress : 0.5f) << c.x << " " << i;
        }
    }
    // A point that is no number fells nothing.
    for (Tree* t : map.trees) t->fallProgress = 0.5f;
    map.FellTreeNear(NAN, 4.0f, 1.0f);
    for (Tree* t : map.trees) EXPECT_EQ(t->fallProgress, 0.5f);
}

TEST_F(BattleMapTreesTest, ALocationKeepsThreeTreesWhileTheObjectTreeHoldsAll) {
    BattleMap map(1, 1, nullptr);
    map.locationGrid.MakeTileLocations();
    std::vector<MapTile> tiles = Tiles(map);
    tiles[0].treeGroup = 3;
    map.PlaceTrees(tiles);
    map.trees.push_back(new Tree(6.0f, 6.0f, 0, &map, kTreeSpecies[1]));
    map.BuildTreeIndex();
    const MapLocation* location = map.locationGrid.At(0, 0);
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->treeCount, 3);
    EXPECT_EQ(location->trees[2], map.trees[2]);
    ASSERT_NE(map.objectTree, nullptr);
    EXPECT_TRUE(map.objectTree->IsLeaf());
    EXPECT_EQ(map.objectTree->objects.size(), 4u);
}

TEST_F(BattleMapTreesTest, TheTreeRecordReadsBackAndRefusesDamage) {
    HeightGrid g;
    g.Allocate(17, 17, false);
    for (float& h : g.samples) h = 2.0f;
    BattleMap map(1, 1, &g);
    Tree tree(5.5f, 6.25f, 2, &map, kTreeSpecies[4]);
    EXPECT_EQ(tree.position.z, 2.0f);
    tree.fallProgress = 0.5f;
    MemoryStream out;
    tree.WriteState(out);
    EXPECT_EQ(out.Size(), Tree::kRecordBytes);
    out.Seek(0, 0);
    std::int16_t species = -1;
    ASSERT_TRUE(Tree::ReadSpeciesIndex(out, species));
    EXPECT_EQ(species, 4);
    std::unique_ptr<Tree> back(Tree::FromStream(out, &map, kTreeSpecies[species]));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->position.x, 5.5f);
    EXPECT_EQ(back->distanceClass, 2);
    EXPECT_EQ(back->fallProgress, 0.5f);
    EXPECT_FLOAT_EQ(back->CoverValue(), 0.08f);
    MemoryStream again;
    back->WriteState(again);
    ASSERT_EQ(again.Size(), out.Size());
    // Cut short, a class above 2 or a fall outside 0 .. 1: refused.
    struct Case {
        std::uint32_t keep;
        std::int32_t patchAt;
        std::uint8_t value;
    };
    const Case cases[] = {{14, -1, 0}, {5, -1, 0}, {15, 10, 3}, {15, 14, 0x7f}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(out.Size());
        out.Seek(0, 0);
        out.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        if (c.patchAt >= 0) bytes[static_cast<std::size_t>(c.patchAt)] = c.value;
        MemoryStream in;
        in.Write(bytes.data() + 2, c.keep - 2);
        in.Seek(0, 0);
        EXPECT_EQ(Tree::FromStream(in, &map, kTreeSpecies[0]), nullptr) << c.keep << " " << c.patchAt;
    }
}

TEST(TreeShape, TrunkAndCrownRiseFromTheGroundWithinTheBounds) {
    ResetRandom();
    const TreeSpeciesRow& species = kTreeSpecies[0];  // capsule radius 0.9
    struct Case {
        float height, trunk, crown;
    };
    const Case cases[] = {{0.0f, 0.1f, 0.1f}, {12.0f, 11.1f, 9.75f}, {2.0f, 1.1f, 0.1f}};
    for (const Case& c : cases) {
        Tree tree(10.0f, 20.0f, 0, nullptr, species);
        tree.ShapeForHeight(c.height);
        EXPECT_FLOAT_EQ(tree.trunk.axis.delta.z, c.trunk) << c.height;
        EXPECT_FLOAT_EQ(tree.crown.axis.delta.z, c.crown) << c.height;
        EXPECT_FLOAT_EQ(tree.trunk.radius, 0.9f);
        EXPECT_FLOAT_EQ(tree.crown.radius, 2.25f);
        EXPECT_FLOAT_EQ(tree.trunk.axis.start.x, 10.0f);
        // The top of the crown and the rim of its lowest cap lie inside.
        const Vector3 top = tree.crown.axis.End() + Vector3{0.0f, 0.0f, 2.25f};
        const Vector3 rim = tree.crown.axis.start + Vector3{2.25f, 0.0f, 0.0f};
        const Vector3 trunkTop = tree.trunk.axis.End() + Vector3{0.0f, 0.0f, 0.9f};
        for (const Vector3& p : {top, rim, trunkTop}) {
            EXPECT_LE((p - tree.bounds.centre).Length(), tree.bounds.radius + 1e-4f) << c.height;
        }
        EXPECT_EQ(&tree.SightBounds(), &tree.bounds);
    }
    ResetRandom();
}

}  // namespace

TEST(TreeFall, APushReportsHalfWayAndTheFallOnceAndTheTrunkHoldsTheHeight) {
    Tree tree(1.0f, 1.0f, 0, nullptr, kTreeSpecies[0]);
    tree.fallRate = 1.0f;
    bool crossed = true;
    EXPECT_FALSE(tree.AdvanceFall(0.3f, crossed));
    EXPECT_FALSE(crossed);
    EXPECT_FALSE(tree.AdvanceFall(0.25f, crossed));
    EXPECT_TRUE(crossed) << "0.3 to 0.55 passes half way";
    EXPECT_TRUE(tree.AdvanceFall(0.5f, crossed));
    EXPECT_TRUE(crossed);
    EXPECT_EQ(tree.fallProgress, 1.0f);
    EXPECT_FALSE(tree.AdvanceFall(0.5f, crossed)) << "a fallen tree stays down";
    EXPECT_FALSE(crossed);

    Tree slow(1.0f, 1.0f, 0, nullptr, kTreeSpecies[0]);
    slow.fallRate = 0.5f;
    EXPECT_FALSE(slow.AdvanceFall(0.5f, crossed));
    EXPECT_FLOAT_EQ(slow.fallProgress, 0.25f);

    tree.trunk.axis = Segment(Vector3(1.0f, 1.0f, 2.0f), Vector3(0.0f, 0.0f, 3.0f));
    EXPECT_FLOAT_EQ(tree.ClampToTrunkHeight(0.4f), 2.0f);
    EXPECT_FLOAT_EQ(tree.ClampToTrunkHeight(3.0f), 3.0f);
    EXPECT_FLOAT_EQ(tree.ClampToTrunkHeight(9.0f), 5.0f);
}
