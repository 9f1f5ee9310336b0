// What a building's damage does through the application's hooks: a collapse
// takes the building's storeys out of the battle's lists and location graph
// (routes avoid them, sight passes where it stood, its ground is rubble), a lost storey tells the
// order-takers, and the damage and broken-wall events are posted while the
// battle records and applied from records that may name anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "application/Application.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/OrderTaker.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/BuildingDamageHooks.h"
#include "map/BuildingTables.h"
#include "map/GridCostTables.h"
#include "map/LineOfSight.h"
#include "map/MapLocation.h"
#include "map/RouteSearch.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/MemoryStream.h"
#include "platform/Random.h"
#include "support/BuildingGround.h"
#include "turns/BuildingEvents.h"
#include "turns/EventKinds.h"
#include "turns/EventLog.h"

namespace {

constexpr std::int32_t kBlank = 1;
constexpr std::int32_t kDoorMiddle = 2;
constexpr std::int32_t kNoRoofLevel = 7;

// Records the locations it is told are gone.
class TellingTaker final : public OrderTaker {
public:
    void OnLocationsRemoved(const Vector3&, std::int32_t first, std::int32_t last, bool /*single*/,
                            bool flag) override {
        told.emplace_back(first, last, flag);
    }
    std::vector<std::tuple<std::int32_t, std::int32_t, bool>> told;
};

std::int32_t RecordingPhase() {
    for (std::int32_t i = 0; i < kBattlePhaseCount; ++i) {
        if (BattlePhaseRow(i).isActionPhase != 0) return i;
    }
    return 0;
}

// A 64 x 64 m map, a battle that keeps it, a game clock and the
// application's hooks.
class ApplicationBuildingDamage : public ::testing::Test {
protected:
    ApplicationBuildingDamage() {
        fake.desktop = {1024, 768, 32, 60};
        environment = std::make_unique<Environment>(nullptr);
        BuildTerrainMoveCosts();
        ResetRandom();
        battle = std::make_unique<Battle>(1);
        environment->SetGameTime(5000);
        battle->map = new BattleMap(4, 4, nullptr);
        map().AllocateLocations();
        map().BuildTileLocations({});
        gBattleMap = battle->map;
        battle->ResetLosCache();
        SetBuildingDamageHooks(&ApplicationBuildingDamageHooks());
        RegisterEventKind<BuildingDamageEvent>();
        RegisterEventKind<BuildingWallPartEvent>();
        battle->lists.activeOrderTakers.Append(&taker);
    }
    ~ApplicationBuildingDamage() override {
        ClearEventLog();
        ForgetEventReaders();
        SetBuildingDamageHooks(nullptr);
        battle->lists.activeOrderTakers.Clear();
        battle.reset();
        gBattleMap = nullptr;
        environment.reset();
        ResetRandom();
    }
    BattleMap& map() { return *battle->map; }
    MapLocation& L(std::int32_t i) { return map().locationGrid.locations[std::size_t(i)]; }

    // An 8 m house of the given storeys (no roof level) at (4 ux, 4 uy) m
    // with blank walls and a door in the middle of the south side, linked.
    Building& House(std::int32_t ux, std::int32_t uy, std::int32_t storeys) {
        auto* b = new Building;
        EXPECT_TRUE(MakeTestHouse(map(), *b, ux, uy, storeys, kNoRoofLevel, kBlank));
        b->ComputeStrength();
        b->storeys[0].sides[0].layout = kDoorMiddle;
        EXPECT_TRUE(battle->AddBuilding(b));
        map().BuildStoreyLocations({b}, true);
        b->PlaceSideExits(0, 0, true, 0, true);
        b->LinkAllExits();
        b->LinkStoreys();
        return *b;
    }
    std::int32_t Route(std::int32_t from, std::int32_t to) {
        std::vector<std::int32_t> path;
        return map().StartLocationRoute(from, to, &path, true, nullptr, 0, 0, 0, nullptr);
    }
    // An event list of one record, read back.
    bool ReadOne(const std::vector<std::uint8_t>& record) {
        MemoryStream s;
        s.WriteU32(1);
        s.Write(record.data(), static_cast<std::uint32_t>(record.size()));
        s.Seek(0, 0);
        return ReadEventList(s, true, 52);
    }

    OsFakeBackend fake;
    std::unique_ptr<Environment> environment;
    std::unique_ptr<Battle> battle;
    TellingTaker taker;
};

TEST_F(ApplicationBuildingDamage, ACollapseTakesTheStoreysOutOfTheGraphAndRoutesAvoidThem) {
    Building& b = House(6, 6, 2);
    const std::int32_t outside = std::int32_t(map().locationGrid.At(30, 20)->index);
    ASSERT_EQ(Route(outside, b.firstLocation + 1), kRouteFound);

    b.Collapse(false, 2);
    EXPECT_EQ(battle->lists.standingBuildings, (std::vector<Building*>{&b})) << "until the step's collapse pass";
    battle->ApplyCollapseQueue();
    EXPECT_EQ(battle->lists.collapsedBuildings, (std::vector<Building*>{&b}));
    EXPECT_TRUE(battle->lists.standingBuildings.empty());
    for (std::int32_t level = 0; level < 2; ++level) EXPECT_EQ(L(b.firstLocation + level).linkCount, 0) << level;
    for (const MapLocation& l : map().locationGrid.locations) {
        EXPECT_EQ(l.LinkTo(std::uint32_t(b.firstLocation)), nullptr) << l.index;
    }
    EXPECT_EQ(Route(outside, b.firstLocation + 1), kRouteNone);
    EXPECT_EQ(map().CellAt(27, 27)->terrain, kRubbleTerrainType) << "its ground is rubble";
    EXPECT_EQ(map().CellAt(20, 27)->terrain, kNewCellTerrainType);
    ASSERT_EQ(taker.told.size(), 1u);
    EXPECT_EQ(taker.told[0], std::make_tuple(b.firstLocation, b.firstLocation + 1, true));
}

TEST_F(ApplicationBuildingDamage, SightPassesWhereACollapsedBuildingStood) {
    Building& b = House(6, 6, 2);
    LineOfSight& sight = *battle->losCache;
    const Vector3 west{10.0f, 28.0f, 0.0f};
    const Vector3 east{50.0f, 28.0f, 0.0f};
    EXPECT_FALSE(sight.TestPoints(west, 2, nullptr, east, 2, nullptr, false, 3, nullptr));
    environment->SetGameTime(6000);
    b.Collapse(false, 2);
    battle->ApplyCollapseQueue();
    EXPECT_EQ(sight.buildingsChangedAt, 6000);
    environment->SetGameTime(7000);
    EXPECT_TRUE(sight.TestPoints(west, 2, nullptr, east, 2, nullptr, false, 3, nullptr));
}

TEST_F(ApplicationBuildingDamage, ALostStoreyTellsTheOrderTakersAndEventsArePostedWhileTheBattleRecords) {
    Building& b = House(6, 6, 3);
    b.DamageWall(-1.0f, Vector3{27.5f, 22.0f, b.Base() + 1.0f});
    EXPECT_EQ(gEventLog.Size(), 0u) << "this phase records nothing";

    battle->SetPhaseRow(RecordingPhase());
    ASSERT_TRUE(Battle::RecordsEvents());
    b.DamageWall(-1.0f, Vector3{27.5f, 22.0f, b.Base() + 3.5f});
    b.upperDamage = 0.5f * b.strength;
    b.LoseTopLevels(false);
    PostBuildingDamage(b, 2, 3);
    ASSERT_EQ(gEventLog.Size(), 2u);
    MemoryStream s;
    WriteEventLog(s);
    const std::vector<std::uint8_t> bytes(s.Data(), s.Data() + s.Size());
    const std::vector<std::uint8_t> expected = {2, 0, 0, 0,                         // count
                                                70, 0, 0x88, 0x13, 0, 0, 1, 0,     // side 0 of storey 1
                                                69, 0, 0x88, 0x13, 0, 0, 2, 3};    // state 2, 3 stood
    EXPECT_EQ(bytes, expected);
    const std::int32_t top = b.firstLocation + 2;
    ASSERT_EQ(taker.told.size(), 1u);
    EXPECT_EQ(taker.told[0], std::make_tuple(top, top, false));
}

TEST_F(ApplicationBuildingDamage, RecordsThatNameNothingChangeNothing) {
    Building& b = House(6, 6, 2);
    // Refused when read: a negative building, one beyond the battle's list
    // (it holds one), a state above rubble, a side above 3, a record cut
    // short.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {69, 0, 0, 0, 0xff, 0xff, 1, 0}, {69, 0, 0, 0, 1, 0, 1, 0}, {70, 0, 0, 0, 7, 0, 0, 0},
        {69, 0, 0, 0, 0, 0, 5, 0},       {70, 0, 0, 0, 0, 0, 0, 4}, {70, 0, 0, 0, 0, 0, 0}};
    for (const auto& record : damaged) EXPECT_FALSE(ReadOne(record)) << int(record[0]) << " " << record.size();
    EXPECT_EQ(gEventLog.Size(), 0u);

    // Read, but naming no building, storey or side of it: applying changes
    // nothing.
    BuildingDamageEvent{0, 7, 4, 0}.Apply();
    BuildingDamageEvent{0, 0, 4, 9}.Apply();
    BuildingWallPartEvent{0, 7, 0, 0}.Apply();
    BuildingWallPartEvent{0, 0, 2, 0}.Apply();
    EXPECT_EQ(b.damageState, 0);
    EXPECT_EQ(battle->lists.standingBuildings.size(), 1u);
    for (const BuildingStorey& s : b.storeys) {
        for (const BuildingSide& side : s.sides) EXPECT_NE(side.layout, kRubbleHoleLayout);
    }

    // What the program wrote applies.
    ASSERT_TRUE(ReadOne({70, 0, 0, 0, 0, 0, 1, 2}));
    ASSERT_TRUE(ReadOne({69, 0, 0, 0, 0, 0, 4, 2}));
    ASSERT_EQ(gEventLog.Size(), 1u);
    gEventLog[0]->Apply();
    EXPECT_TRUE(b.IsRubble());
    EXPECT_EQ(battle->lists.collapsedBuildings, (std::vector<Building*>{&b}));
    BuildingWallPartEvent{0, 0, 1, 2}.Apply();
    EXPECT_EQ(b.storeys[1].sides[2].layout, kRubbleHoleLayout);
}

}  // namespace
