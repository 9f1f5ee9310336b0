// Making and deleting the battle: the order of construction and what it
// leaves set, the host's part, and a deletion that leaves no object, timer
// or id behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "battle/IdRegistry.h"
#include "combat/Aircraft.h"
#include "combat/ArtilleryBattery.h"
#include "combat/Ied.h"
#include "combat/Minefield.h"
#include "combat/RubblePile.h"
#include "model/ModelCache.h"
#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/Random.h"
#include "soldier/Soldier.h"
#include "support/CountedBattleObjects.h"
#include "support/FakeBattleHost.h"
#include "support/FakeClock.h"
#include "unit/FormationNode.h"
#include "unit/Squad.h"
#include "unit/Team.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"

namespace {

// Makes and deletes battles against a fake host and checks what the constructor sets and what the
// destructor removes. The fixture makes no battle itself: the constructor reads the host's play
// mode, side and editor flag, so a test sets these first. Objects wrapped in Counted report to the
// shared BattleObjectCount, which SetUp resets and the deletion tests read for numbers and order.
// The id registries, the random generator and gBattle are global as well, and are put back between
// tests.
struct BattleTest : ::testing::Test {
    OsFakeBackend fake;
    FakeClock clock;
    Environment environment{nullptr};
    FakeBattleHost host;

    void SetUp() override {
        ClearIdRegistries();
        ResetRandom();
        BattleObjectCount::Reset();
    }
    void TearDown() override {
        ClearIdRegistries();
        ResetRandom();
        gBattle = nullptr;
    }
};

TEST_F(BattleTest, ConstructionStartsTheClockAtOneAndNumbersEmptyKindsFromOne) {
    // A time far from 1 shows that the constructor itself resets the clock.
    environment.SetGameTime(90000);
    // An earlier battle's team raised the unit counter and is gone; a soldier
    // still alive keeps the soldier counter where it is.
    delete new Team;
    Soldier survivor;
    // The deleted team had used id 1, and its deletion did not lower the counter.
    ASSERT_EQ(gUnitRegistry.NextId(), 2u);

    auto battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    EXPECT_EQ(gBattle, battle.get());
    EXPECT_EQ(GameTimeNow(), 1u);
    EXPECT_EQ(battle->Phase(), Battle::kNewGamePhase);
    EXPECT_EQ(battle->camera, &battle->mainCamera1);
    EXPECT_EQ(battle->followedUnit, nullptr);
    EXPECT_EQ(host.selectionClears, 1);
    EXPECT_EQ(host.tablePreparations, 1);
    EXPECT_EQ(host.lastLoadCategory, 2);
    EXPECT_EQ(host.lastLoadSteps, 1);

    Team team;
    // No team was alive when the battle was made, so teams start again at 1; the surviving soldier
    // holds 1, so the recruit below gets 2.
    EXPECT_EQ(team.Id(), 1);
    Soldier recruit;
    EXPECT_EQ(recruit.Id(), 2);
    // The units would be deleted by the battle; these live on the stack.
    battle->lists.activeOrderTakers.Clear();
}

TEST_F(BattleTest, TheGeneratorIsSeededAfreshAtConstruction) {
    ResetRandom();
    // Only a change of state is checked, not which seed was used.
    const std::uint32_t before = RandomState();
    Battle battle(Battle::kNewGamePhase);
    EXPECT_NE(RandomState(), before);
}

// side0 and side1 are the expected endRequests entries, by side index.
struct EndRequestCase {
    std::int32_t playMode;
    std::int32_t localSide;
    std::int32_t side0;
    std::int32_t side1;
};

TEST_F(BattleTest, AComputerSideStartsWithACeaseFireOffer) {
    // In play modes 0 and 1 the offer stands for the side that is not the local one: local side 0
    // gives {0, 1}, local side 1 gives {1, 0}. In modes 2 to 4 neither side has one.
    const EndRequestCase cases[] = {
        {0, 0, 0, 1}, {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 1, 1, 0}, {2, 0, 0, 0}, {3, 1, 0, 0}, {4, 0, 0, 0},
    };
    for (const EndRequestCase& c : cases) {
        host.playMode = c.playMode;
        host.localSide = c.localSide;
        // Declared inside the loop, so each battle is gone before the host is set up for the next
        // case.
        Battle battle(Battle::kNewGamePhase);
        EXPECT_EQ(battle.endRequests[0], c.side0) << "play mode " << c.playMode << " side " << c.localSide;
        EXPECT_EQ(battle.endRequests[1], c.side1) << "play mode " << c.playMode << " side " << c.localSide;
    }
}

struct PhaseCase {
    std::int32_t playMode;
    std::int32_t localSide;
    std::int32_t initial;
    std::int32_t expected;
};

TEST_F(BattleTest, TurnFilePlayStartsInTheLocalSidesRowUnlessLoadedAsPhaseOne) {
    // Only mode 3 replaces the phase asked for, with 28 for side 0 and 34 for side 1; an initial 1
    // is kept even there. The other modes pass the value through.
    const PhaseCase cases[] = {
        {2, 0, 52, 52}, {2, 1, 6, 6}, {3, 0, 52, 28}, {3, 1, 52, 34},
        {3, 0, 6, 28},  {3, 1, 0, 34}, {3, 1, 1, 1},  {0, 0, 0, 0},
    };
    for (const PhaseCase& c : cases) {
        host.playMode = c.playMode;
        host.localSide = c.localSide;
        Battle battle(c.initial);
        EXPECT_EQ(battle.Phase(), c.expected) << "play mode " << c.playMode << " from " << c.initial;
    }
}

struct MusicCase {
    bool editor;
    std::int32_t initial;
    bool startsMusic;
};

TEST_F(BattleTest, NoMusicOrTexturePurgeForThePreviewOrALoadedPhaseOne) {
    // Music starts only when the editor flag is off and the initial phase is not 1; either
    // condition alone is enough to prevent it.
    const MusicCase cases[] = {
        {false, 52, true}, {false, 6, true}, {false, 1, false}, {true, 0, false}, {true, 52, false},
    };
    for (const MusicCase& c : cases) {
        host.editor = c.editor;
        host.musicStarts = 0;
        // The host outlives the battles, and deleting the previous case's battle may have purged
        // textures too, so the count restarts just before construction.
        host.texturePurges = 0;
        Battle battle(c.initial);
        EXPECT_EQ(host.musicStarts, c.startsMusic ? 1 : 0) << "editor " << c.editor << " from " << c.initial;
        EXPECT_EQ(host.texturePurges, c.startsMusic ? 1 : 0) << "editor " << c.editor << " from " << c.initial;
        if (c.startsMusic) {
            EXPECT_EQ(host.lastCue, 0);
            EXPECT_TRUE(host.lastLooping);
            EXPECT_TRUE(host.lastRestart);
            EXPECT_FLOAT_EQ(host.lastVolume, 0.2f);
        }
    }
}

TEST_F(BattleTest, DeletionClearsTheBattleAndPurgesTexturesOutsideTheEditor) {
    for (const bool editor : {false, true}) {
        host.editor = editor;
        auto battle = std::make_unique<Battle>(Battle::kLoadedPhase);
        // Zeroed after construction, so that only what the deletion does is counted.
        host.texturePurges = 0;
        host.selectionEmptied = 0;
        battle.reset();
        EXPECT_EQ(gBattle, nullptr);
        EXPECT_EQ(host.selectionEmptied, 1);
        EXPECT_EQ(host.texturePurges, editor ? 0 : 1);
    }
}

TEST_F(BattleTest, TheShutdownPathLeavesGBattleAndTheListsAlone) {
    auto* battle = new Battle(Battle::kNewGamePhase);
    auto* team = new Counted<Team>;
    team->SetActive(true);
    // This flag alone selects the shutdown path: the destructor then skips the selection, the
    // lists and gBattle, and the active team survives.
    environment.SetRunning(false);
    delete battle;
    // Only the pointer's value is compared; the battle it pointed to is already deleted.
    EXPECT_EQ(gBattle, battle);
    EXPECT_EQ(BattleObjectCount::destroyed, 0);
    EXPECT_EQ(host.selectionEmptied, 0);
    // The process would end here; the test frees what the lists held.
    gBattle = nullptr;
    // By now gBattle no longer points at the deleted battle, so the team can be deleted without
    // it.
    environment.SetRunning(true);
    delete team;
}

// One object of every kind the battle owns, in every list that owns.
void FillEveryList(Battle& battle) {
    // SetActive decides whether a taker goes among the active or the inactive ones, so teams,
    // squads and soldiers are each made once with true and once with false.
    auto activate = [](OrderTaker* taker, bool active) {
        taker->SetActive(active);
        return taker;
    };
    activate(new Counted<Team>, true);
    activate(new Counted<Team>, false);
    auto* squad = new Counted<Squad>;
    squad->SetActive(true);
    auto* split = new Counted<Team>;
    // The team refers to a squad the battle also owns. It was activated after the squad, and lists
    // are emptied from the last entry, so it goes first.
    split->originSquad = squad;
    split->SetActive(true);
    activate(new Counted<Squad>, false);
    activate(new Counted<Soldier>, true);
    activate(new Counted<Soldier>, false);
    battle.lists.waitingSquads.Append(new Counted<Squad>);
    battle.lists.waitingTeams.Append(new Counted<Team>);
    battle.lists.waitingSoldiers.Append(new Counted<Soldier>);

    battle.AddVehicle(new Counted<Vehicle>);
    auto* waiting = new Counted<Vehicle>;
    battle.AddVehicle(waiting);
    // Remove takes the entry out without deleting the vehicle, and the waiting list takes it over
    // with the same deleter. Left in both lists, it would be deleted twice.
    battle.lists.vehicles.Remove(waiting);
    battle.lists.waitingVehicles.Append(waiting, battle.lists.vehicles.GetDeleter());

    new Counted<ExplosiveItem>(ExplosiveItem::kSpareGrenadeType);
    auto* gun = new Counted<Weapon>(true);
    // One active and one inactive mount give each of the two mount lists the single entry that the
    // deletion test expects.
    gun->GetMount()->SetActive(true);
    auto* mortar = new Counted<Weapon>(true);
    mortar->GetMount()->SetActive(false);

    new Counted<ArtilleryBattery>;
    new Counted<Aircraft>;
    battle.lists.waitingBatteries.Append(new Counted<ArtilleryBattery>);
    battle.lists.waitingAircraft.Append(new Counted<Aircraft>);
    // Batteries and aircraft enter the battle's lists on construction, so the waiting ones must be
    // taken out again, or two lists would own the same object.
    battle.lists.batteries.Remove(battle.lists.waitingBatteries[0]);
    battle.lists.aircraft.Remove(battle.lists.waitingAircraft[0]);

    new Counted<Minefield>;
    new Counted<Ied>(true);
    new Counted<Ied>(false);
    auto* node = new Counted<FormationNode>;
    // A running timer gives the deletion test something that could be left behind in gGameTimers.
    node->replicationTimer.Start(1000);
}

// The lists go in their order, each from its last entry: the units, the
// items, vehicles, support, mines and IEDs, the waiting reinforcements, the
// formation nodes, then what lies on the ground.
TEST_F(BattleTest, DeletionGoesThroughTheListsInTheirOrder) {
    {
        // The objects are made in a different order from the one expected at deletion, so the
        // result cannot simply mirror creation. The inner block ends the battle before the order
        // is read.
        Battle battle(Battle::kNewGamePhase);
        (new Counted<Team>)->SetActive(true);
        (new Counted<Soldier>)->SetActive(true);
        new Counted<Weapon>;
        battle.lists.rubble.Append(new Counted<RubblePile>(Vector3(), false, nullptr), &DestroyListed<RubblePile>);
        new Counted<FormationNode>;
        battle.lists.waitingSquads.Append(new Counted<Squad>);
        battle.AddVehicle(new Counted<Vehicle>);
        new Counted<ArtilleryBattery>;
        new Counted<Aircraft>;
        new Counted<Minefield>;
        new Counted<Ied>(true);
    }
    // The text of type_info::name() varies between compilers, so the expected names are computed,
    // not written out.
    auto name = [](const std::type_info& type) { return std::string(type.name()); };
    // The soldier precedes the team because both are in one list, emptied from its end, and he was
    // activated last.
    EXPECT_EQ(BattleObjectCount::order,
              (std::vector<std::string>{name(typeid(Soldier)), name(typeid(Team)), name(typeid(Weapon)),
                                        name(typeid(Vehicle)), name(typeid(ArtilleryBattery)), name(typeid(Aircraft)),
                                        name(typeid(Minefield)), name(typeid(Ied)), name(typeid(Squad)),
                                        name(typeid(FormationNode)), name(typeid(RubblePile))}));
}

// The simulation pools and the replay's copy pools are made with the battle,
// each with its initial pages; deleting the battle lets the models go.
TEST_F(BattleTest, ThePoolsAreMadeWithTheBattleAndItsDeletionDropsTheModels) {
    auto battle = std::make_unique<Battle>(Battle::kNewGamePhase);
    // The pointers are borrowed from the battle and are good only until the reset below.
    const struct {
        const char* what;
        const ObjectPool* pool;
        std::size_t pages;
    } pools[] = {{"projectiles", battle->projectilePool.get(), 4},
                 {"charges", battle->chargePool.get(), 1},
                 {"status icons", battle->statusIconPool.get(), 2},
                 {"casings", battle->casingPool.get(), 1},
                 {"replay projectiles", battle->replayProjectilePool.get(), 4},
                 {"replay charges", battle->replayChargePool.get(), 1}};
    for (const auto& p : pools) {
        SCOPED_TRACE(p.what);
        ASSERT_NE(p.pool, nullptr);
        EXPECT_EQ(p.pool->PageCount(), p.pages);
    }
    EXPECT_GE(battle->replayProjectilePool->SlotsPerPage(), 128u);
    EXPECT_GE(battle->replayChargePool->SlotsPerPage(), 32u);

    // A missing model is cached as its placeholder.
    environment.Models().LoadRigidMeshFile("no such model", false);
    // Without a cached model beforehand, a count of zero after the deletion would prove nothing.
    ASSERT_EQ(environment.Models().CachedModelCount(), 1u);
    battle.reset();
    EXPECT_EQ(environment.Models().CachedModelCount(), 0u);
}

TEST_F(BattleTest, DeletingABattleLeavesNoObjectTimerOrIdBehind) {
    // Compared with the count at the start, not with zero, so timers that already existed do not
    // matter.
    const std::size_t timersBefore = gGameTimers.size();
    {
        Battle battle(Battle::kNewGamePhase);
        FillEveryList(battle);
        // Ten order takers, two vehicles, one item, two weapons, four batteries and aircraft,
        // three mines and IEDs and one node make 23. An object added to FillEveryList changes this
        // number and the one below.
        EXPECT_EQ(BattleObjectCount::live, 23);
        EXPECT_EQ(battle.lists.activeMounts.Size(), 1u);
        EXPECT_EQ(battle.lists.inactiveMounts.Size(), 1u);
    }
    EXPECT_EQ(BattleObjectCount::live, 0);
    // Together with a live count of 0, this shows that each object was destroyed exactly once.
    EXPECT_EQ(BattleObjectCount::destroyed, 23);
    EXPECT_EQ(gGameTimers.size(), timersBefore);
    for (IdRegistryBase* registry : AllIdRegistries()) EXPECT_TRUE(registry->Empty()) << registry->Name();

    // The next battle numbers every kind from 1 again.
    Battle next(Battle::kNewGamePhase);
    Vehicle* vehicle = new Vehicle;
    next.AddVehicle(vehicle);
    // Two vehicles were numbered in the earlier battle, so a counter that carried on would give 3.
    EXPECT_EQ(vehicle->Id(), 1);
}

}  // namespace
