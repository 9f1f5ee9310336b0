// Readying a battle for play: the first phase a new game chooses, the
// ambient loop by the start time, the wind held to its table, what a loaded
// battle keeps, map labels lifted onto buildings, and the in-battle widget
// tree on screens of two widths.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/ui/Widget.h"
#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/IdRegistry.h"
#include "combat/MapLabel.h"
#include "hud/ChatLine.h"
#include "hud/CommandPanel.h"
#include "hud/GameView.h"
#include "hud/SoldierView.h"
#include "hud/SupportPanel.h"
#include "hud/UnitPanel.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/WindField.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/FakeBattleHost.h"
#include "support/WidgetTestRig.h"
#include "turns/MissionParameters.h"
#include "vehicle/Item.h"
#include "vehicle/Vehicle.h"

namespace {

// A soldier that counts how often he was put on his carrier.
class RidingSoldier : public Soldier {
public:
    void FollowCarrier() override { ++placements; }
    int placements = 0;
};

struct BattleSetUpTest : WidgetTest {
    FakeBattleHost host;
    // A copy of a global the tests here overwrite, taken before SetUp resets it and put back in
    // TearDown so that no mission leaks into another test.
    MissionParameters savedMission;

    void SetUp() override {
        WidgetTest::SetUp();
        ClearIdRegistries();
        ResetRandom();
        savedMission = gMissionParameters;
        gMissionParameters = MissionParameters();
    }
    // The battle goes first, while the widget rig its interface hangs under and the id registries
    // still stand. gBattle is then nulled, since the battle is gone.
    void TearDown() override {
        battle.reset();
        gBattle = nullptr;
        gMissionParameters = savedMission;
        ClearIdRegistries();
        WidgetTest::TearDown();
    }
    // The new battle is built before the assignment destroys an old one, so a test that makes
    // several resets the pointer in between to keep two battles from overlapping.
    Battle& MakeBattle(std::int32_t phase) {
        battle = std::make_unique<Battle>(phase);
        return *battle;
    }

    std::unique_ptr<Battle> battle;
};

TEST(BattleFirstPhase, ANewGameStartsInTheRowOfItsPlayModeRoleAndIntel) {
    struct Case {
        std::int32_t playMode;
        bool networkHost;
        std::int32_t localSide;
        std::int32_t intelSide;
        std::int32_t phase;
    };
    // Intel side 2 matches neither local side used here. A network host then gets 41, as if the
    // other side held the intel. In mode 3 the two rows with intel side 2 differ in the local side
    // alone: 0 gives 28 and 1 gives 34.
    const Case cases[] = {
        // Network play: the host's rows 41 and 42, the joiner's 45 and 46,
        // by whether the local side holds the intel.
        {4, true, 0, 0, 42},  {4, true, 0, 1, 41},  {4, false, 1, 1, 46}, {4, false, 1, 0, 45},
        {4, true, 1, 2, 41},
        // The other modes: the first side to set up by the intel side.
        {0, false, 0, 0, 4},  {0, false, 0, 1, 2},  {1, false, 0, 0, 9},  {1, false, 0, 1, 7},
        {2, false, 0, 0, 21}, {2, false, 0, 1, 14}, {3, false, 0, 1, 28}, {3, false, 1, 2, 34},
        {3, false, 0, 2, 28}, {7, false, 0, 0, 4},  {7, false, 0, 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Battle::FirstPhase(c.playMode, c.networkHost, c.localSide, c.intelSide), c.phase)
            << "mode " << c.playMode << " host " << c.networkHost << " local " << c.localSide << " intel "
            << c.intelSide;
    }
}

TEST(BattleAmbientLoop, TheDayLoopPlaysFromFourUntilHalfPastSixInclusive) {
    constexpr std::int32_t kDay = 3;
    constexpr std::int32_t kNight = 4;
    // Minutes since midnight, probed on both sides of each edge: 239 is 3:59 and night, 240 is
    // 4:00 and day, 1110 is 18:30 and still day, 1111 is night again.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {239, kNight}, {240, kDay}, {540, kDay}, {18 * 60 + 30, kDay}, {18 * 60 + 31, kNight}, {0, kNight}};
    for (const auto& [minutes, row] : cases) EXPECT_EQ(Battle::AmbientLoopRow(minutes), row) << minutes;
}

TEST(BattleWind, AStrengthOutsideTheTableIsHeldToItsEnds) {
    EXPECT_FLOAT_EQ(Battle::WindStrengthSpeed(-1), 0.32186f);
    EXPECT_FLOAT_EQ(Battle::WindStrengthSpeed(0), 0.32186f);
    EXPECT_FLOAT_EQ(Battle::WindStrengthSpeed(2), 8.0465f);
    EXPECT_FLOAT_EQ(Battle::WindStrengthSpeed(4), 40.2325f);
    EXPECT_FLOAT_EQ(Battle::WindStrengthSpeed(9), 40.2325f);
}

TEST_F(BattleSetUpTest, ANetworkHostStartsInItsSetUpRowWithItsGoPending) {
    host.playMode = 4;
    host.networkHost = true;
    host.localSide = 0;
    gMissionParameters.intelSide = 0;
    // kNewGamePhase makes SetUp choose the row from the fields set above: mode 4, host, local side
    // 0 and intel side 0 give 42, as in the FirstPhase table.
    Battle& b = MakeBattle(Battle::kNewGamePhase);
    b.SetUp(&Root(), true);
    EXPECT_EQ(b.Phase(), 42);
    EXPECT_TRUE(b.networkGoPending);
    EXPECT_EQ(host.lastLoadCategory, 4);
    EXPECT_EQ(host.lastLoadSteps, 8);
}

TEST_F(BattleSetUpTest, AJoinerStartsInItsSetUpRowWithNoGoPending) {
    host.playMode = 4;
    host.networkJoiner = true;
    host.localSide = 1;
    gMissionParameters.intelSide = 0;
    Battle& b = MakeBattle(Battle::kNewGamePhase);
    b.SetUp(&Root(), true);
    EXPECT_EQ(b.Phase(), 45);
    EXPECT_FALSE(b.networkGoPending);
}

TEST_F(BattleSetUpTest, ABattleThatComesWithItsRowKeepsIt) {
    // kSavedGamePhase is taken as it stands and not run through FirstPhase, so a saved game
    // resumes in its own row.
    Battle& b = MakeBattle(Battle::kSavedGamePhase);
    b.SetUp(&Root(), false);
    EXPECT_EQ(b.Phase(), Battle::kSavedGamePhase);
    EXPECT_FALSE(b.networkGoPending);
}

TEST_F(BattleSetUpTest, TheSpareGrenadeStaysOutOfTheItemListAndTheTimersRun) {
    Battle& b = MakeBattle(Battle::kNewGamePhase);
    // Counted before SetUp, so a listed grenade would show as one entry more. The battle holds the
    // grenade through a smart pointer of its own, and a listing would add a second holder.
    const std::size_t items = b.lists.items.Size();
    b.SetUp(&Root(), true);
    ASSERT_NE(b.spareGrenade, nullptr);
    EXPECT_FALSE(b.lists.items.Contains(b.spareGrenade.get()));
    EXPECT_EQ(b.lists.items.Size(), items);
    EXPECT_EQ(b.objectiveTimer.period, 10000);
    EXPECT_EQ(b.losTimer.period, 60000);
    EXPECT_EQ(b.formationTimer.period, 15000);
    EXPECT_EQ(b.reinforcementTimer.period, 5000);
}

TEST_F(BattleSetUpTest, TheWindFieldTakesTheMissionsDirectionAndAHeldStrength) {
    gMissionParameters.windDirection = 2;
    gMissionParameters.windStrength = 9;
    Battle& b = MakeBattle(Battle::kNewGamePhase);
    b.SetUp(&Root(), true);
    ASSERT_TRUE(b.wind.IsInitialised());
    // Direction 2 becomes a quarter turn in radians. Strength 9 lies past the table and comes out
    // as the speed of row 4.
    EXPECT_NEAR(b.wind.directionAngle, 3.14159265f / 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(b.wind.strength, 40.2325f);
}

TEST_F(BattleSetUpTest, ALoadedBattleKeepsItsCamerasAndRidersAndANewOneIsPlaced) {
    for (const bool newlyStarted : {false, true}) {
        ClearIdRegistries();
        // Both passes use kSavedGamePhase, so the newlyStarted flag alone decides whether the
        // camera and the rider are placed.
        Battle& b = MakeBattle(Battle::kSavedGamePhase);
        // The start view and the camera get different eyes, so the x read afterwards tells which
        // one won: 100 for the start view, 7 for the camera's own.
        b.startViews[0].eye = {100.0f, 200.0f, 30.0f};
        b.mainCamera1.SetEye(7.0f, 8.0f, 9.0f);
        auto* vehicle = new Vehicle;
        vehicle->position = {50.0f, 60.0f, 2.0f};
        b.lists.vehicles.Append(vehicle, [](Vehicle* v) { delete v; });
        auto* rider = new RidingSoldier;
        rider->vehicle = vehicle;
        // The rider stands in two lists, yet he must be placed once, not once for each list that
        // holds him.
        b.lists.activeOrderTakers.Append(rider);
        b.lists.soldiers.Append(rider);

        b.SetUp(&Root(), newlyStarted);
        if (newlyStarted) {
            EXPECT_FLOAT_EQ(b.mainCamera1.eye.x, 100.0f);
            EXPECT_FLOAT_EQ(b.mainCamera1.eye.y, 200.0f);
            EXPECT_EQ(rider->placements, 1) << "the rider is put on his carrier";
        } else {
            EXPECT_FLOAT_EQ(b.mainCamera1.eye.x, 7.0f) << "a loaded battle keeps its camera";
            EXPECT_EQ(rider->placements, 0) << "and its riders where they were saved";
        }
        battle.reset();
    }
}

// The building of the label tests: 7.5 .. 15.5 m on both axes, one storey.
struct LabelOnBuildingTest : BattleSetUpTest {
    // The footprint comes first, then the level, then the bounds, so that AddBuilding receives a
    // finished shape. If an ASSERT_TRUE fails here, gtest skips the test body but still runs
    // TearDown.
    void SetUp() override {
        BattleSetUpTest::SetUp();
        Battle& b = MakeBattle(Battle::kNewGamePhase);
        map = new BattleMap(4, 4, nullptr);  // 64 m
        b.map = map;
        gBattleMap = map;
        building = new Building;
        ASSERT_TRUE(building->LayOutFootprint(1, 2, 2));
        ASSERT_TRUE(building->MakeLevels(1, 0, false));
        building->RefreshBounds();
        ASSERT_TRUE(b.AddBuilding(building));
    }
    // The map's label list is emptied while the map still exists, before the base destroys the
    // battle. gBattleMap stays set until that is done.
    void TearDown() override {
        // The labels are the test's.
        if (map != nullptr) map->labels.clear();
        BattleSetUpTest::TearDown();
        gBattleMap = nullptr;
    }
    // Each label sits in its own allocation, so the returned pointer and the one in the map stay
    // valid when the vector grows.
    MapLabel* AddLabel(float x, float y) {
        labels.push_back(std::make_unique<MapLabel>(Vector3{x, y, 4.0f}, "label"));
        map->labels.push_back(labels.back().get());
        return labels.back().get();
    }

    BattleMap* map = nullptr;
    Building* building = nullptr;
    std::vector<std::unique_ptr<MapLabel>> labels;
};

TEST_F(LabelOnBuildingTest, ALabelInOrBesideABuildingStandsFourMetresOverItsRoof) {
    MapLabel* inside = AddLabel(11.0f, 11.0f);
    MapLabel* beside = AddLabel(6.5f, 11.0f);  // 1 m west of the wall
    MapLabel* below = AddLabel(11.0f, 6.5f);   // 1 m south of it
    // At 7.5 - 5 = 2.5 m this label stays put while those at 1 m are lifted, which puts the reach
    // of the lift somewhere between the two.
    MapLabel* away = AddLabel(5.0f, 11.0f);    // 2.5 m from it
    battle->StartFromScenario(&Root(), nullptr, 0, 0);
    const float roof = building->Height(true, true) + 4.0f;
    EXPECT_FLOAT_EQ(inside->position.z, roof);
    EXPECT_FLOAT_EQ(beside->position.z, roof);
    EXPECT_FLOAT_EQ(below->position.z, roof);
    EXPECT_FLOAT_EQ(away->position.z, 4.0f);
    EXPECT_FLOAT_EQ(beside->bounds.centre.z, roof) << "the bounds follow";
}

TEST_F(BattleSetUpTest, TheMissionGivenIsCopiedAndItsObjectivesMoved) {
    MissionParameters mission;
    mission.startTime = 1111;
    mission.terrainObjectives[0][0].area.insert({10, 20});
    Battle& b = MakeBattle(Battle::kNewGamePhase);
    // The shift of (5, -3) turns (10, 20) into (15, 17). It is applied to the copy in
    // gMissionParameters, so the copying has to come first and the caller's mission can be used
    // again unshifted.
    b.StartFromScenario(&Root(), &mission, 5, -3);
    EXPECT_EQ(gMissionParameters.startTime, 1111);
    const IntPairSet moved{{15, 17}};
    EXPECT_EQ(gMissionParameters.terrainObjectives[0][0].area, moved);
    const IntPairSet kept{{10, 20}};
    EXPECT_EQ(mission.terrainObjectives[0][0].area, kept) << "the caller's mission is left alone";
}

// The in-battle widgets on a screen of a width (widget positions are
// screen positions).
struct InterfaceCase {
    int width;
    int height;
    // Width of the strip on each side of the 1024 wide panel bar: (1280 - 1024) / 2 = 128, and 0
    // on a screen of 1024.
    int filler;
};

TEST_F(BattleSetUpTest, TheInterfaceLaysOutItsWidgetsInDrawingOrder) {
    for (const InterfaceCase c : {InterfaceCase{1024, 768, 0}, InterfaceCase{1280, 1024, 128}}) {
        SCOPED_TRACE(c.width);
        // A local of this pass, destroyed at its end. The battle's tree hangs under it, so the
        // battle is reset inside the loop.
        Widget screen(&Root(), 0, 0, c.width, c.height, false, true, false);
        Battle& b = MakeBattle(Battle::kNewGamePhase);
        b.BuildInterface(&screen);
        ASSERT_NE(b.rootWidget, nullptr);
        EXPECT_FALSE(b.rootWidget->Visible()) << "the frame update shows it";
        const std::vector<Widget*>& children = b.rootWidget->Children();
        // Two children are the game view and the panel host. On the wider screen the two filler
        // strips come between them, which makes four.
        ASSERT_EQ(children.size(), c.filler == 0 ? 2u : 4u);
        EXPECT_EQ(children.front(), b.gameView);
        EXPECT_EQ(children.back(), b.panelHost);
        EXPECT_EQ(b.gameView->Y(), 155);
        EXPECT_EQ(b.gameView->Width(), c.width);
        EXPECT_EQ(b.gameView->Height(), c.height - 155);
        if (c.filler != 0) {
            EXPECT_EQ(children[1]->X(), 0);
            EXPECT_EQ(children[2]->X(), c.width - c.filler);
            EXPECT_EQ(children[1]->Width(), c.filler);
            EXPECT_EQ(children[1]->Height(), 155);
        }
        EXPECT_EQ(b.panelHost->X(), c.filler);
        EXPECT_EQ(b.panelHost->Width(), 1024);
        EXPECT_EQ(b.panelHost->Height(), 164);
        // Three panels tile the bar: 0 + 409 = 409, 409 + 295 = 704, 704 + 320 = 1024. The support
        // panel spans 304 to 704, over the end of the unit panel and the whole soldier view, so it
        // comes last and starts hidden.
        const std::vector<Widget*> bar = {b.unitPanel, b.soldierView, b.commandPanel, b.supportPanel};
        EXPECT_EQ(b.panelHost->Children(), bar);
        EXPECT_EQ(b.unitPanel->X() - c.filler, 0);
        EXPECT_EQ(b.unitPanel->Width(), 409);
        EXPECT_EQ(b.soldierView->X() - c.filler, 409);
        EXPECT_EQ(b.soldierView->Width(), 295);
        EXPECT_EQ(b.commandPanel->X() - c.filler, 704);
        EXPECT_EQ(b.commandPanel->Width(), 320);
        EXPECT_EQ(b.supportPanel->X() - c.filler, 304);
        EXPECT_EQ(b.supportPanel->Width(), 400);
        EXPECT_EQ(b.supportPanel->Height(), 164);
        EXPECT_FALSE(b.supportPanel->Visible());
        EXPECT_EQ(b.chatLine, nullptr);
        battle.reset();
        Frame();  // the closed tree goes
    }
}

TEST_F(BattleSetUpTest, TheChatLineExistsOnlyInNetworkPlay) {
    for (std::int32_t mode = 0; mode <= 4; ++mode) {
        host.playMode = mode;
        Battle& b = MakeBattle(Battle::kNewGamePhase);
        b.BuildInterface(&Root());
        if (mode == 4) {
            ASSERT_NE(b.chatLine, nullptr);
            EXPECT_EQ(b.chatLine->Parent(), b.gameView);
            // Positions are screen positions, so the view's own Y is subtracted: the line sits 30
            // above the bottom edge of the game view.
            EXPECT_EQ(b.chatLine->Y() - b.gameView->Y(), b.gameView->Height() - 30);
            EXPECT_EQ(b.chatLine->Width(), 598);
            EXPECT_FALSE(b.chatLine->Visible());
        } else {
            EXPECT_EQ(b.chatLine, nullptr) << mode;
        }
        battle.reset();
        Frame();
    }
}

}  // namespace
