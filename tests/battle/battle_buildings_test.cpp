// The battle's building lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/Battle.h"
#include "battle/StandingBuildingGrid.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/EditorStructure.h"
#include "map/LineOfSight.h"
#include "map/GridCostTables.h"
#include "map/MapTile.h"
#include "support/BuildingGround.h"
#include "support/NoticeRecorders.h"
#include "support/TestStructures.h"

namespace {

// EXPECT and not ASSERT, because gtest's fatal checks compile only in functions that return void.
// The caller gets a raw pointer and passes ownership on by adding the building to a battle.
Building* NewBuilding(bool rubble) {
    auto* b = new Building(99);
    EXPECT_TRUE(b->LayOutFootprint(1, 2, 2));
    EXPECT_TRUE(b->MakeLevels(1, 0, rubble));
    return b;
}

// Each building sits in the full list and in exactly one of the standing and collapsed lists. The
// levels made as rubble decide where it starts, so r goes straight to the collapsed list.
TEST(BattleBuildings, ListsByIndexStandingAndCollapsed) {
    Battle battle(0);
    Building* a = NewBuilding(false);
    Building* r = NewBuilding(true);
    Building* c = NewBuilding(false);
    ASSERT_TRUE(battle.AddBuilding(a));
    ASSERT_TRUE(battle.AddBuilding(r));
    ASSERT_TRUE(battle.AddBuilding(c));
    // The index is the place in the full list at the time of adding, counted over standing and
    // collapsed buildings alike. That is why c gets 2 although it is only the second one standing.
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(r->index, 1);
    EXPECT_EQ(c->index, 2);
    EXPECT_EQ(battle.lists.standingBuildings, (std::vector<Building*>{a, c}));
    EXPECT_EQ(battle.lists.collapsedBuildings, (std::vector<Building*>{r}));

    EXPECT_TRUE(battle.SetBuildingCollapsed(a, true));
    EXPECT_FALSE(battle.SetBuildingCollapsed(a, true));  // already there
    EXPECT_EQ(battle.lists.standingBuildings, (std::vector<Building*>{c}));
    // A building that changes lists joins the end of the other one, so a comes after r despite its
    // lower index.
    EXPECT_EQ(battle.lists.collapsedBuildings, (std::vector<Building*>{r, a}));
    EXPECT_TRUE(battle.SetBuildingCollapsed(r, false));
    // Collapsing and rebuilding leave the full list in its order, so every index still names the
    // same building.
    EXPECT_EQ(battle.lists.buildings, (std::vector<Building*>{a, r, c}));
    // The battle deletes them (the leak check sees it).
}

TEST(BattleBuildings, RefusesMoreThanInteriorPositionsCanName) {
    Battle battle(0);
    // Bare buildings with no footprint or levels are enough here, as the limit goes by the count
    // alone.
    for (std::int32_t i = 0; i < Building::kMostBuildings; ++i) ASSERT_TRUE(battle.AddBuilding(new Building));
    EXPECT_EQ(battle.lists.buildings.back()->index, Building::kMostBuildings - 1);
    // Made on the stack because a refused building stays with its caller. The battle deletes the
    // buildings it accepts, so this one must never get into its list.
    Building extra;
    EXPECT_FALSE(battle.AddBuilding(&extra));
    EXPECT_EQ(battle.lists.buildings.size(), static_cast<std::size_t>(Building::kMostBuildings));
}

TEST(BattleBuildings, TheBuildingAtAGroundPoint) {
    Battle battle(0);
    BattleMap map(4, 4, nullptr);  // 64 m
    gBattleMap = &map;
    auto* near = new Building;
    ASSERT_TRUE(near->LayOutFootprint(1, 2, 2));  // 7.5 .. 15.5 m
    ASSERT_TRUE(near->MakeLevels(1, 0, false));
    near->RefreshBounds();
    auto* far = new Building;
    // A footprint starts half a metre before 4 times its unit, so this house covers 79.5 .. 87.5 m
    // on a map that ends at 64 m.
    ASSERT_TRUE(far->LayOutFootprint(1, 20, 20));  // off the map
    ASSERT_TRUE(far->MakeLevels(1, 0, false));
    far->RefreshBounds();
    auto* rubble = new Building;
    // Covers x from 19.5 m, so the query at x = 22 falls inside its footprint and finds nothing
    // only because it has collapsed.
    ASSERT_TRUE(rubble->LayOutFootprint(1, 5, 2));
    ASSERT_TRUE(rubble->MakeLevels(1, 0, true));
    rubble->RefreshBounds();
    ASSERT_TRUE(battle.AddBuilding(near));
    ASSERT_TRUE(battle.AddBuilding(far));
    ASSERT_TRUE(battle.AddBuilding(rubble));
    EXPECT_EQ(battle.BuildingAtGroundPoint(10.0f, 12.0f, true), near);
    // Half a metre past the east wall at 15.5. Passing false drops the demand that the point be on
    // the map, but does not widen the footprint.
    EXPECT_EQ(battle.BuildingAtGroundPoint(16.0f, 12.0f, false), nullptr);
    // The same point is asked twice: false finds the house off the map, true refuses any point out
    // there.
    EXPECT_EQ(battle.BuildingAtGroundPoint(84.0f, 84.0f, false), far);
    EXPECT_EQ(battle.BuildingAtGroundPoint(84.0f, 84.0f, true), nullptr);
    EXPECT_EQ(battle.BuildingAtGroundPoint(22.0f, 12.0f, false), nullptr);  // collapsed
    EXPECT_EQ(battle.BuildingAtGroundPoint(-1e30f, 12.0f, true), nullptr);
    // The test sets only gBattleMap; the battle has entered itself as the one to ask.
    EXPECT_EQ(gBattleQueries, &battle);
    // Locals die in reverse order, so the map goes before the battle does. Clearing the global
    // first keeps the battle's destructor from reaching a dead map through it.
    gBattleMap = nullptr;
}

// While the standing buildings are filed in a grid, every look-up answers
// what testing every building answers: on the ground and above it, loose and
// exact, near and between houses of one to three storeys on a slope, some
// adjoining, some collapsed, and off the map.
TEST(BattleBuildings, FiledBuildingsAnswerAsTestingEveryOne) {
    Battle battle(0);
    BattleMap map(8, 8, nullptr);  // 128 m
    for (std::int32_t y = 0; y < map.samplesY; ++y) {
        for (std::int32_t x = 0; x < map.samplesX; ++x) map.grid.Set(x, y, 0.05f * static_cast<float>(x));
    }
    gBattleMap = &map;
    std::int32_t made = 0;
    for (std::int32_t uy = 1; uy < 30; uy += 4) {
        // The start and the step both vary with the row, giving gaps of 3 to 5 units. In row 5,
        // for example, houses are tried at 3, 8, 12, 17, 21 and 26.
        for (std::int32_t ux = 1 + (uy % 3); ux < 30; ux += 3 + (ux + uy) % 3) {
            auto* b = new Building;
            // Type and storey count each run over 1 to 3, and the 4th, 11th, 18th and so on of the
            // houses made is rubble. A house that can't be laid out is deleted here, since the
            // battle has not taken it yet.
            if (!b->LayOutFootprint(1 + (ux * 7 + uy) % 3, ux, uy) || !b->MakeLevels(1 + (ux + uy) % 3, 0, made % 7 == 3)) {
                delete b;
                continue;
            }
            b->RefreshBounds();
            b->SetBaseHeight(map.HeightAt(b->position.x, b->position.y));
            // Refreshed again after the base height is set, so that the bounds belong to the house
            // at its height on the slope. It has to happen before a grid is made, because a later
            // refresh ends that grid's use.
            b->RefreshBounds();
            ASSERT_TRUE(battle.AddBuilding(b));
            ++made;
        }
    }
    // The grid needs enough houses to choose between, and the swap further down needs at least one
    // standing and one collapsed.
    ASSERT_GT(battle.lists.standingBuildings.size(), 30u);
    ASSERT_FALSE(battle.lists.collapsedBuildings.empty());
    // Asks the same 4000 points in the same order on each call, two answers a point, so two
    // results can be compared entry by entry. The multipliers scatter the points without a random
    // source: i = 1 gives x = -0.411 and y = -1.499, already off the map.
    const auto answers = [&] {
        std::vector<const Building*> out;
        for (std::int32_t i = 0; i < 4000; ++i) {
            const float x = -4.0f + 0.037f * static_cast<float>((i * 97) % 3700);
            const float y = -4.0f + 0.041f * static_cast<float>((i * 61) % 3300);
            // From 0.3 m under the ground to 8.7 m above it, which takes in points below, inside
            // and over the houses.
            const float z = map.HeightAt(x, y) + 0.9f * static_cast<float>(i % 11) - 0.3f;
            out.push_back(battle.BuildingAtGroundPoint(x, y, i % 2 == 0));
            out.push_back(battle.BuildingAt(Vector3{x, y, z}, i % 3 == 0));
        }
        return out;
    };
    // Taken while no grid exists, so this is the plain answer the filed look-ups have to match.
    const std::vector<const Building*> everyOne = answers();
    std::vector<const Building*> filed;
    std::vector<const Building*> filedAfterChange;
    {
        // The grid works through its lifetime: the static look-ups find it by the battle, and
        // nobody passes it along. The braces around it therefore decide which answers use it.
        const StandingBuildingGrid grid(battle);
        std::vector<std::uint32_t> near;
        ASSERT_TRUE(StandingBuildingGrid::Near(battle, 40.0f, 40.0f, near)) << "the grid answers";
        // Fewer than 8 candidates out of more than 30 standing houses shows that the grid really
        // narrows the search.
        EXPECT_LT(near.size(), 8u);
        filed = answers();
        // A house that falls and a ruin rebuilt keep the list's length but
        // shift its entries: the grid stands aside from then on.
        Building* first = battle.lists.standingBuildings.front();
        Building* ruin = battle.lists.collapsedBuildings.front();
        // One house out and one in leaves the standing list as long as before, so comparing
        // lengths would miss the change.
        ASSERT_TRUE(battle.SetBuildingCollapsed(first, true));
        ASSERT_TRUE(battle.SetBuildingCollapsed(ruin, false));
        EXPECT_FALSE(StandingBuildingGrid::Near(battle, 40.0f, 40.0f, near)) << "the list changed";
        // Asked while the outdated grid still exists; the look-ups must go back to testing every
        // building.
        filedAfterChange = answers();
    }
    {
        // A building moved or resized ends the grid's use too.
        const StandingBuildingGrid grid(battle);
        std::vector<std::uint32_t> near;
        ASSERT_TRUE(StandingBuildingGrid::Near(battle, 40.0f, 40.0f, near));
        // Nothing about the house changes here. The refresh alone is enough to end the grid's use,
        // as the grid does not ask whether the bounds differ.
        battle.lists.standingBuildings.back()->RefreshBounds();
        EXPECT_FALSE(StandingBuildingGrid::Near(battle, 40.0f, 40.0f, near)) << "a building's bounds changed";
    }
    std::vector<std::uint32_t> near;
    EXPECT_FALSE(StandingBuildingGrid::Near(battle, 40.0f, 40.0f, near)) << "gone with its scope";
    EXPECT_EQ(filed, everyOne);
    // No grid is left by now, so this is the plain answer for the changed lists. The refresh in
    // between moved no house, so the earlier answers can still be compared with it.
    const std::vector<const Building*> everyOneAfterChange = answers();
    EXPECT_EQ(filedAfterChange, everyOneAfterChange);
    EXPECT_NE(everyOneAfterChange, everyOne) << "the change moved some answers";
    // Guards against an equality that proves little: of the 8000 answers, more than 500 must name
    // a building and more than 500 must name none.
    std::size_t inside = 0;
    for (const Building* b : everyOne) inside += b != nullptr ? 1 : 0;
    EXPECT_GT(inside, 500u);
    EXPECT_LT(inside, everyOne.size() - 500);
    gBattleMap = nullptr;
}

// A disc the grid calls clear of buildings holds no point, at any height,
// where the battle finds a building; without a grid, or once the list
// changed, nothing is called clear.
TEST(BattleBuildings, ADiscClearOfBuildingsHoldsNoBuildingPoint) {
    Battle battle(0);
    BattleMap map(8, 8, nullptr);  // 128 m
    gBattleMap = &map;
    // Four houses in a row at units 2, 11, 20 and 29, which leaves most of the map open for discs
    // that touch none.
    for (std::int32_t ux = 2; ux < 30; ux += 9) {
        auto* b = new Building;
        ASSERT_TRUE(b->LayOutFootprint(2, ux, 10) && b->MakeLevels(2, 0, false));
        b->RefreshBounds();
        ASSERT_TRUE(battle.AddBuilding(b));
    }
    // False does not mean that a building is near. Callers may skip their building tests only on
    // true.
    EXPECT_FALSE(StandingBuildingGrid::NoneNear(battle, 100.0f, 100.0f, 1.0f)) << "no grid: not known";
    int clear = 0;
    int near = 0;
    {
        const StandingBuildingGrid grid(battle);
        for (std::int32_t i = 0; i < 300; ++i) {
            const float cx = static_cast<float>((i * 37) % 128);
            const float cy = static_cast<float>((i * 53) % 128);
            // Radii run from 0.5 to 24.5 m in steps of 4.
            const float r = 0.5f + static_cast<float>(i % 7) * 4.0f;
            if (!StandingBuildingGrid::NoneNear(battle, cx, cy, r)) {
                ++near;
                continue;
            }
            ++clear;
            for (std::int32_t k = 0; k < 49; ++k) {
                // A 7 by 7 pattern of points around the centre. The factor 0.7 keeps its corners
                // in the disc: with r = 4.5 a corner lies 3.15 m off on both axes, 4.455 m from
                // the centre.
                const float px = cx + r * (static_cast<float>(k % 7) / 3.0f - 1.0f) * 0.7f;
                const float py = cy + r * (static_cast<float>(k / 7) / 3.0f - 1.0f) * 0.7f;
                // Height 0 is answered by the footprint and the upper two by containment, so both
                // ways of finding a building are tried.
                for (const float z : {0.0f, 2.0f, 6.0f}) {
                    EXPECT_EQ(battle.BuildingAt(Vector3{px, py, z}, k % 2 == 0), nullptr) << px << ' ' << py << ' ' << z;
                }
            }
        }
        EXPECT_FALSE(StandingBuildingGrid::NoneNear(battle, 100.0f, 100.0f, 200.0f)) << "larger than the grid answers";
        battle.lists.standingBuildings.back()->RefreshBounds();
        EXPECT_FALSE(StandingBuildingGrid::NoneNear(battle, 100.0f, 100.0f, 1.0f)) << "a building's bounds changed";
    }
    // Both outcomes must come up often, or the loop above could pass with hardly a point tested.
    EXPECT_GT(clear, 20);
    EXPECT_GT(near, 20);
    gBattleMap = nullptr;
}

TEST(BattleBuildings, OneBuildingPerStructureInMapOrder) {
    Battle battle(0);
    std::vector<MapStructure> structures;
    for (std::int32_t i = 0; i < 4; ++i) {
        structures.push_back(PlacedStructure(1, 4 * i, 0, 1, 1));
        structures.back().id = 100 + i;
    }
    structures[1].startsAsRubble = 1;
    // Leaves a gap in the structures, so that building indices and structure positions differ from
    // here on.
    structures[2].buildingType = 0;  // names no building type: makes none
    const std::vector<Building*>& made = battle.CreateBuildings(structures);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0]->structureId, 100);
    EXPECT_EQ(made[1]->structureId, 101);
    EXPECT_EQ(made[2]->structureId, 103);
    // The fourth structure becomes the third building: indices count the buildings made, while
    // structureId keeps the link to the map's structure.
    EXPECT_EQ(made[2]->index, 2);
    EXPECT_EQ(battle.lists.standingBuildings, (std::vector<Building*>{made[0], made[2]}));
    EXPECT_EQ(battle.lists.collapsedBuildings, (std::vector<Building*>{made[1]}));
}

}  // namespace

// Exits asked of the battle: the building at a point, and the preview
// stage that keeps buildings unlinked.
class BattleBuildingExits : public ::testing::Test {
protected:
    BattleBuildingExits() : map(4, 4, nullptr) {
        // The move costs are built before the tile locations, and storey locations are added by
        // each test once its houses are in the battle's list.
        BuildTerrainMoveCosts();
        map.BuildTileLocations({});
        gBattleMap = &map;
    }
    // A test's battle is local to its body and is gone by now, while the map, a member, still
    // lives. The battle thus never outlasts the map it uses.
    ~BattleBuildingExits() override { gBattleMap = nullptr; }

    // An 8 m house of one storey (no roof level) at (x, y) in 4 m units
    // with a door in the middle of the given side; its cells building ground.
    Building* House(Battle& battle, std::int32_t x, std::int32_t y, std::int32_t doorSide) {
        auto* b = new Building();
        EXPECT_TRUE(b->LayOutFootprint(1, x, y));
        EXPECT_TRUE(b->MakeLevels(1, 7, false));
        b->RefreshBounds();
        for (BuildingSide& side : b->storeys[0].sides) side.layout = 1;
        // Must follow the loop, which gives all four sides the blank layout and would wipe out the
        // door. Side 0 faces south and side 1 east.
        b->storeys[0].sides[doorSide].layout = 2;
        PaintBuildingGround(map, *b);
        EXPECT_TRUE(battle.AddBuilding(b));
        return b;
    }

    BattleMap map;
};

TEST_F(BattleBuildingExits, ADoorIntoTheNextBuildingLinksTheirStoreysAndGivesItAnExitBack) {
    Battle battle(1);  // a phase of stage 0
    ASSERT_EQ(battle.PhaseStage(), 0);
    Building* a = House(battle, 10, 10, 1);  // door east
    // House a ends at x = 47.5, just where b begins, so the door in a's east wall opens straight
    // into b.
    Building* b = House(battle, 12, 10, 0);  // wall to wall east of it, door south
    map.BuildStoreyLocations(battle.lists.buildings, true);
    EXPECT_EQ(battle.BuildingAt(Vector3{49.0f, 44.0f, 0.5f}, false), b);
    EXPECT_EQ(battle.BuildingAt(Vector3{30.0f, 44.0f, 0.5f}, false), nullptr);
    // Exits are placed on every side of both houses before any is linked, and only a's are linked
    // afterwards. What b gains must then come from linking a.
    for (Building* h : {a, b}) {
        for (std::int32_t s = 0; s < 4; ++s) h->PlaceSideExits(0, s, true, 0, true);
    }
    a->LinkAllExits();
    const BuildingExit& door = a->storeys[0].sides[1].exits.at(0);
    EXPECT_EQ(door.location, b->firstLocation);
    const LocationLink* link = map.locationGrid.locations[std::size_t(a->firstLocation)].LinkTo(b->firstLocation);
    ASSERT_NE(link, nullptr);
    // Adding 53 before the integer division by 54 rounds up: 1100 / 54 is about 20.4 and the cost
    // becomes 21.
    EXPECT_EQ(link->cost[0], (1100 + 53) / 54);
    // The side of b that faces a has the blank layout, so this exit was not there by design of the
    // wall.
    EXPECT_TRUE(b->HasOpenExitTo(0, a->firstLocation)) << "the exit back is a hole";
}

TEST_F(BattleBuildingExits, TheMapPreviewLinksNoExits) {
    Battle battle(0);  // the editor preview
    ASSERT_EQ(battle.PhaseStage(), 2);
    Building* a = House(battle, 10, 10, 0);
    map.BuildStoreyLocations(battle.lists.buildings, false);
    a->PlaceSideExits(0, 0, true, 0, true);
    a->LinkAllExits();
    // The exit has been placed, but -1 says that it leads to no location yet.
    EXPECT_EQ(a->storeys[0].sides[0].exits.at(0).location, -1);
    EXPECT_EQ(map.locationGrid.locations[std::size_t(a->firstLocation)].linkCount, 0);
    // Row 1 is the stage 0 phase of the test before. The exits already placed now get linked
    // without being placed again, so linking can be repeated once the phase allows it.
    battle.SetPhaseRow(1);
    a->LinkAllExits();
    EXPECT_GE(a->storeys[0].sides[0].exits.at(0).location, 0);
}

namespace {

// Two 8 m houses with blank walls side by side along y = 11.5, their
// storey locations on a 64 m map.
TEST(BattleBuildings, SightSegmentsMeetOtherBuildingsButNotTheEndsOwn) {
    Battle battle(0);
    BattleMap map(4, 4, nullptr);
    BuildTerrainMoveCosts();
    map.BuildTileLocations({});
    gBattleMap = &map;
    Building* houses[2] = {new Building, new Building};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(houses[i]->LayOutFootprint(1, 2 + 4 * i, 2));  // x 7.5 .. 15.5, 23.5 .. 31.5
        ASSERT_TRUE(houses[i]->MakeLevels(1, 7, false));
        houses[i]->RefreshBounds();
        for (BuildingSide& side : houses[i]->storeys[0].sides) side.layout = 1;
        ASSERT_TRUE(battle.AddBuilding(houses[i]));
    }
    map.BuildStoreyLocations(battle.lists.buildings, true);
    const MapLocation* inFirst = map.LocationAt({11.5f, 11.5f, 0.0f});
    const MapLocation* inSecond = map.LocationAt({27.5f, 11.5f, 0.0f});
    ASSERT_EQ(inFirst->building, houses[0]);
    ASSERT_EQ(inSecond->building, houses[1]);

    // A segment is a start and an extent, not two end points: this one runs from x = 2 to x = 40,
    // through both houses.
    const Segment across({2.0f, 11.5f, 1.6f}, {38.0f, 0.0f, 0.0f});
    const Segment outOfFirst({11.5f, 11.5f, 1.6f}, {7.0f, 0.0f, 0.0f});  // ends between the houses
    // Ends at x = 27.5, inside the second house, so each end has a building of its own.
    const Segment between({11.5f, 11.5f, 1.6f}, {16.0f, 0.0f, 0.0f});
    const Segment over({2.0f, 11.5f, 30.0f}, {38.0f, 0.0f, 0.0f});
    EXPECT_TRUE(battle.SegmentHitsBuilding(across, nullptr, false, nullptr, false));
    EXPECT_FALSE(battle.SegmentHitsBuilding(over, nullptr, false, nullptr, false));
    // The flag after each location says whether that end's own building counts as an obstacle.
    // With false, a line out of the first house ignores its walls.
    EXPECT_FALSE(battle.SegmentHitsBuilding(outOfFirst, inFirst, false, nullptr, false));
    EXPECT_TRUE(battle.SegmentHitsBuilding(outOfFirst, inFirst, true, nullptr, false));  // its blank walls
    EXPECT_FALSE(battle.SegmentHitsBuilding(between, inFirst, false, inSecond, false));
    EXPECT_TRUE(battle.SegmentHitsBuilding(between, inFirst, false, inSecond, true));
    // Rubble stands in no way.
    ASSERT_TRUE(battle.SetBuildingCollapsed(houses[1], true));
    // No location is given for the far end, so only its collapse keeps the second house from being
    // hit.
    EXPECT_FALSE(battle.SegmentHitsBuilding(between, inFirst, false, nullptr, false));

    float fraction = 0.0f;
    EXPECT_FLOAT_EQ(battle.WallSightFactor(across), 1.0f);
    EXPECT_FALSE(battle.SmokeAlongSegment(across, fraction, 0.1f, 3));
    // The fraction started at 0, so it is written even when no smoke is found.
    EXPECT_FLOAT_EQ(fraction, 1.0f);

    EXPECT_EQ(battle.losCache, nullptr);
    battle.map = &map;
    battle.ResetLosCache();
    ASSERT_NE(battle.losCache, nullptr);
    EXPECT_FLOAT_EQ(battle.losCache->gridScaleX, 128.0f);
    battle.losCache->pairCount = 9;
    // A second reset empties a cache that is in use; the made-up count of 9 must not survive it.
    battle.ResetLosCache();
    EXPECT_EQ(battle.losCache->pairCount, 0);
    // The battle was declared before the map and outlives it, so its own pointer is cleared along
    // with the global.
    battle.map = nullptr;
    gBattleMap = nullptr;
}

}  // namespace

// A collapse: the queue, the notices and the step's pass.
TEST_F(BattleBuildingExits, ACollapseIsQueuedAndEveryoneHearsOfItsStoreys) {
    Battle battle(1);
    Building* a = House(battle, 10, 10, 1);
    Building* b = House(battle, 2, 2, 0);
    map.BuildStoreyLocations(battle.lists.buildings, true);
    ASSERT_NE(a->StoreyLocation(0), nullptr);
    std::vector<LocationNotice> log;
    auto* leaver = new NoticeRecorder(log, true);
    auto* stayer = new NoticeRecorder(log, false);
    auto* battery = new CollapseRecorder;
    auto* plane = new CollapseRecorder;
    battle.lists.batteries.Append(battery, &DestroyListed<SupportAsset>);
    battle.lists.aircraft.Append(plane, &DestroyListed<SupportAsset>);

    // Reported in the opposite order to the building list, so the checks can tell the order of
    // reports from the order of indices.
    battle.OnBuildingCollapsed(b, 1);
    battle.OnBuildingCollapsed(a, 2);
    // Until the step's pass both stand; the queue keeps the order.
    EXPECT_EQ(battle.lists.standingBuildings, (std::vector<Building*>{a, b}));
    ASSERT_EQ(battle.lists.collapseQueue.size(), 2u);
    EXPECT_EQ(battle.lists.collapseQueue[1].building, a);
    EXPECT_EQ(battle.lists.collapseQueue[1].storeys, 2);
    // The leaver stepped out on its first notice; the one behind it still
    // heard both, from the copy of the list.
    const std::int32_t fa = a->firstLocation, fb = b->firstLocation;
    // A notice names the first and last storey location, the last being first + storeys - 1. One
    // storey gives fb .. fb, two give fa .. fa + 1.
    EXPECT_EQ(log, (std::vector<LocationNotice>{{leaver, fb, fb, false, true},
                                                {stayer, fb, fb, false, true},
                                                {stayer, fa, fa + 1, false, true}}));
    Vector3 storeyPoint;
    a->StoreyLocation(0)->GroundPoint(storeyPoint, nullptr);
    // The recorder keeps the point of its latest notice, which was a's, and that point is the
    // ground point of a's lowest storey.
    EXPECT_EQ(stayer->point, storeyPoint);
    EXPECT_EQ(battery->heard, (std::vector<Building*>{b, a}));
    EXPECT_EQ(plane->heard, (std::vector<Building*>{b, a}));

    battle.ApplyCollapseQueue();
    EXPECT_TRUE(battle.lists.standingBuildings.empty());
    // The pass works through the queue from the front, so b comes first although a has the lower
    // index.
    EXPECT_EQ(battle.lists.collapsedBuildings, (std::vector<Building*>{b, a}));
    EXPECT_TRUE(battle.lists.collapseQueue.empty());
    EXPECT_FALSE(battle.SetBuildingCollapsed(a, true)) << "already collapsed: nothing moves";
    EXPECT_EQ(battle.lists.collapsedBuildings, (std::vector<Building*>{b, a}));
}

TEST_F(BattleBuildingExits, PointsNearTheGroundAreFoundByTheFootprintAndHigherOnesByContainment) {
    Battle battle(1);
    Building* a = House(battle, 10, 10, 1);  // 40 .. 48 m
    // A base 1 m above the ground (a house on a plinth): only the footprint
    // test finds a point under it.
    for (Vector3& corner : a->corners) corner.z = 1.0f;
    // The corners were changed by hand, so the bounds must be taken again before the battle is
    // asked.
    a->RefreshBounds();
    struct Case {
        float z;
        bool loose;
        bool found;
    };
    // The ground band ends somewhere between 0.4 and 0.6 m. Inside it height is not compared with
    // the building; above it the strict test wants the point within the building's own height.
    const Case cases[] = {
        {0.4f, false, true},   // within the ground band: the footprint
        {0.6f, false, false},  // above it, under the base: not contained
        {0.6f, true, true},    // loosely, the height held to the building
        {2.0f, false, true},   // inside the storey
        {50.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(battle.BuildingAt(Vector3{44.0f, 44.0f, c.z}, c.loose) == a, c.found);
    }
    // Loose stretches only the height: 10 m west of the house there is still nothing to find.
    EXPECT_EQ(battle.BuildingAt(Vector3{30.0f, 44.0f, 0.4f}, true), nullptr);
}

TEST_F(BattleBuildingExits, PackedPositionsHoldPointsToTheMap) {
    Battle battle(1);
    Building* a = House(battle, 10, 10, 1);  // 40 .. 48 m
    const std::uint32_t last = static_cast<std::uint32_t>(map.width - 1);
    const float edge = static_cast<float>(map.width - 1);
    struct Case {
        const char* what;
        Vector3 point;
        std::uint32_t packed;
    };
    // Outdoors the column is shifted up 15 bits and the row fills the low ones, each rounded to
    // the nearest cell: 10.4 and 20.6 give 10 and 21. Converting a huge float or a NaN to an
    // integer is undefined in C++, so coordinates must be held to the map before the cast.
    const Case cases[] = {
        {"a cell by its centre rule", {10.4f, 20.6f, 0.0f}, (10u << 15) | 21u},
        {"below the map", {-5.0f, -1e30f, 0.0f}, 0u},
        {"the far edge: the last cell", {edge, edge, 0.0f}, (last << 15) | last},
        {"far beyond it", {1e30f, 3.0f, 0.0f}, (last << 15) | 3u},
        {"not a number", {std::nanf(""), 3.0f, 0.0f}, 3u},
        {"inside the house", {44.2f, 45.7f, 0.0f}, a->PackedInteriorPosition(44.2f, 45.7f, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(battle.PackedPositionAt(c.point), c.packed);
    }
    // Shows that the house row means something: the plain cell for that point would be 44, 46, and
    // an interior position must not look like it.
    EXPECT_NE(a->PackedInteriorPosition(44.2f, 45.7f, 0), (44u << 15) | 46u);
}

TEST(BattleView, TheCameraElevationIsInDegreesAndDaylightIsFullWithoutASky) {
    Battle battle(1);
    EXPECT_EQ(battle.CameraElevationDegrees(), 0.0f) << "no camera";
    PerspectiveCamera camera;
    battle.camera = &camera;
    struct Case {
        Vector3 direction;
        float degrees;
    };
    // The last direction has length 2, so the angle must not depend on a unit vector. Looking down
    // is negative.
    const Case cases[] = {{{1.0f, 0.0f, 0.0f}, 0.0f}, {{1.0f, 0.0f, -1.0f}, -45.0f}, {{0.0f, 0.0f, 2.0f}, 90.0f}};
    for (const Case& c : cases) {
        camera.direction = c.direction;
        EXPECT_NEAR(battle.CameraElevationDegrees(), c.degrees, 1e-3f);
    }
    // The camera was declared after the battle and dies first, so the battle must let go of it
    // here.
    battle.camera = nullptr;
    EXPECT_EQ(battle.DaylightLevelAt(Vector3{1.0f, 2.0f, 3.0f}), 1.0f);
}
