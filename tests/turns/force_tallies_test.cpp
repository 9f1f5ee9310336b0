// The measurements a battle's result is built from: terrain and unit
// objective states, the three side measures and the casualty count.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Random.h"
#include "turns/ForceTallies.h"
#include "turns/MissionParameters.h"

namespace {

// Builds small battles by hand and checks the measures ForceTallies takes from them. The fixture
// owns a mission and the tallies over it; a test fills in soldiers, vehicles, damage and objective
// kinds, then asks for an objective state, a side measure or the casualty counters. The surrender
// argument names the side that gave up, and this constant, being neither side 0 nor side 1, stands
// for no surrender. The casualty tally also draws on the global random generator, which TearDown
// resets for the next test.
constexpr std::int32_t kNobody = 2;

// A mission whose objective 0 of side 0 covers cell (0, 0), and tallies over it.
struct TalliesFixture : ::testing::Test {
    TalliesFixture() { Area(0, 0).insert({0, 0}); }
    void TearDown() override { ResetRandom(); }

    IntPairSet& Area(std::int32_t side, std::int32_t index) { return mission.terrainObjectives[side][index].area; }
    // The returned reference points into the vector and lasts only until the next AddSoldier,
    // since push_back may move the elements. Set a soldier's fields before adding another, or go
    // through tallies.soldiers by index.
    TallySoldier& AddSoldier(std::int32_t side, float x, float y) {
        TallySoldier soldier;
        soldier.side = side;
        soldier.position = {x, y, 0.0f};
        tallies.soldiers.push_back(soldier);
        return tallies.soldiers.back();
    }
    // The same limit holds here: the next AddVehicle may invalidate the reference.
    TallyVehicle& AddVehicle(std::int32_t side, std::int32_t targetClass) {
        TallyVehicle vehicle;
        vehicle.side = side;
        vehicle.targetClass = targetClass;
        tallies.vehicles.push_back(vehicle);
        return tallies.vehicles.back();
    }

    // Must stay declared before tallies, which is built from it. Tests change the mission after
    // that and the tallies see the change.
    MissionParameters mission;
    ForceTallies tallies{mission};
};

// ---- terrain objectives ----

TEST_F(TalliesFixture, HoldAreaWithAnEnemyInItFailsInEitherListOrder) {
    mission.terrainObjectives[0][0].kind = 0;
    // Both soldiers stand in cell (0, 0). Running both orders catches a scan that stops at the
    // first soldier it finds inside and never meets the enemy.
    for (const bool enemyFirst : {false, true}) {
        tallies.soldiers.clear();
        if (enemyFirst) AddSoldier(1, 3.0f, 3.0f);
        AddSoldier(0, 4.0f, 4.0f);
        if (!enemyFirst) AddSoldier(1, 3.0f, 3.0f);
        EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, kNobody), kObjectiveFailed) << enemyFirst;
    }
}

// Each row changes one thing about who holds the cell. The last two show that surrender overrides
// presence: side 0 fails although its soldier stands inside, and achieves the objective with its
// soldier outside once side 1 gives up.
TEST_F(TalliesFixture, HoldAreaCountsOnlyFitVisibleSoldiersInPlayInsideIt) {
    mission.terrainObjectives[0][0].kind = 0;
    struct Case {
        const char* name;
        bool ownInside, ownHidden, enemyPresent, enemyHidden, enemyCasualty, enemyInactive;
        std::int32_t surrender;
        std::int32_t expected;
    } cases[] = {
        {"own alone", true, false, false, false, false, false, kNobody, kObjectiveAchieved},
        {"own outside", false, false, false, false, false, false, kNobody, kObjectiveFailed},
        {"hidden own does not hold", true, true, false, false, false, false, kNobody, kObjectiveFailed},
        {"hidden enemy does not contest", true, false, true, true, false, false, kNobody, kObjectiveAchieved},
        {"fallen enemy does not contest", true, false, true, false, true, false, kNobody, kObjectiveAchieved},
        {"enemy out of play does not contest", true, false, true, false, false, true, kNobody, kObjectiveAchieved},
        {"own side surrendered", true, false, false, false, false, false, 0, kObjectiveFailed},
        {"other side surrendered", false, false, false, false, false, false, 1, kObjectiveAchieved},
    };
    for (const Case& c : cases) {
        tallies.soldiers.clear();
        // A cell is 8 m wide, so x = 7.9 lies in cell (0, 0) and x = 8.1 in the next one.
        AddSoldier(0, c.ownInside ? 7.9f : 8.1f, 1.0f).hidden = c.ownHidden;
        if (c.enemyPresent) {
            TallySoldier& enemy = AddSoldier(1, 1.0f, 1.0f);
            enemy.hidden = c.enemyHidden;
            enemy.casualty = c.enemyCasualty;
            enemy.active = !c.enemyInactive;
        }
        EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, c.surrender), c.expected) << c.name;
    }
}

TEST_F(TalliesFixture, EmptyAreaAndUnknownKindAreNotCounted) {
    mission.terrainObjectives[0][0].kind = 7;
    EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, kNobody), kObjectiveNotCounted);
    // Objective 1 has a known kind, but the fixture put a cell only into objective 0, so here the
    // empty area alone decides.
    mission.terrainObjectives[0][1].kind = 0;
    EXPECT_EQ(tallies.TerrainObjectiveState(0, 1, kNobody), kObjectiveNotCounted);
    EXPECT_EQ(tallies.TerrainObjectiveState(0, 8, kNobody), kObjectiveNotCounted);
}

TEST_F(TalliesFixture, ReachObjectiveIsAchievedWhenReachedOrTheOtherSideSurrendered) {
    TerrainObjective& objective = mission.terrainObjectives[0][0];
    objective.kind = TerrainObjective::kReachKind;
    // No soldiers are added in this test: the state follows from the reached flag and the
    // surrender argument alone.
    EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, kNobody), kObjectiveFailed);
    EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, 1), kObjectiveAchieved);
    objective.reached = 1;
    EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, kNobody), kObjectiveAchieved);
}

// One cell of area; the damage on it and the states of a spare (kind 1) and
// a destroy (kind 2) objective over it.
TEST_F(TalliesFixture, SpareAndDestroyThresholdsFollowTheAreaDamage) {
    // The expected values work out as damaged weight over total weight, with 20 for the cell's
    // ground, 3 for a tree, 7 for a wall and 250 for a building of size 1. Ten trees at 0.1 give
    // 10 x 3 x 0.1 = 3 over 30 + 20 = 50; a broken wall gives 7 over 7 + 20 = 27.
    struct Case {
        const char* name;
        TallyDamage damage;
        float value;
        std::int32_t spare, destroy;
    };
    auto trees = [](std::int32_t n, float each) {
        TallyDamage d;
        for (std::int32_t i = 0; i < n; ++i) d.trees.push_back({{2.0f, 2.0f, 0.0f}, each});
        return d;
    };
    TallyDamage wall;
    wall.walls.push_back({{4.0f, 4.0f, 0.0f}, 1.0f});
    // x = 44 lies in cell 5, outside the area, so this wall adds to neither the damage nor the
    // total.
    TallyDamage wallElsewhere;
    wallElsewhere.walls.push_back({{44.0f, 4.0f, 0.0f}, 1.0f});
    // An intact wall and 30 of craters: held to 20 for the one cell.
    TallyDamage craters;
    // The intact wall adds 7 to the total only. The two craters inside sum to 18 + 12 = 30, held
    // to 20, which gives 20 / 27.
    craters.walls.push_back({{4.0f, 4.0f, 0.0f}, 0.0f});
    craters.craters.push_back({1, 1, 18.0f});
    craters.craters.push_back({7, 7, 12.0f});
    craters.craters.push_back({8, 0, 50.0f});  // the next cell
    // Damage counts as a share of maxDamage, held to 1: 0.6 of 1 gives 250 x 0.6 = 150 over 270,
    // while 3 of 1 counts as fully destroyed, 250 over 270.
    auto building = [](float damage, float maxDamage) {
        TallyDamage d;
        // One storey on 8 x 8 m: size 1.
        d.buildings.push_back({{4.0f, 4.0f, 3.0f}, 1, {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}}, damage, maxDamage});
        return d;
    };
    const Case cases[] = {
        {"untouched", TallyDamage{}, 0.0f, kObjectiveAchieved, kObjectiveFailed},
        {"wall elsewhere", wallElsewhere, 0.0f, kObjectiveAchieved, kObjectiveFailed},
        {"trees lightly hit", trees(10, 0.1f), 3.0f / 50.0f, kObjectiveHalf, kObjectiveFailed},
        {"wall broken", wall, 7.0f / 27.0f, kObjectiveFailed, kObjectiveFailed},
        {"craters held to 20 a cell", craters, 20.0f / 27.0f, kObjectiveFailed, kObjectiveHalf},
        {"building half broken", building(0.6f, 1.0f), 150.0f / 270.0f, kObjectiveFailed, kObjectiveHalf},
        {"building destroyed", building(3.0f, 1.0f), 250.0f / 270.0f, kObjectiveFailed, kObjectiveAchieved},
    };
    // The rows bracket the thresholds. Spare is achieved at 0, half at 0.06 and failed from 0.26
    // up; destroy is still failed at 0.26, half at 0.56 and 0.74, and achieved at 0.93.
    for (const Case& c : cases) {
        tallies.damage = c.damage;
        EXPECT_NEAR(tallies.AreaDamage(Area(0, 0)), c.value, 1e-5f) << c.name;
        mission.terrainObjectives[0][0].kind = 1;
        EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, kNobody), c.spare) << c.name;
        mission.terrainObjectives[0][0].kind = 2;
        EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, kNobody), c.destroy) << c.name;
    }
    // Surrender decides before any damage is looked at.
    tallies.damage = TallyDamage{};
    // Without damage a destroy objective would fail and a spare objective would be achieved; the
    // surrender turns both answers round.
    EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, 1), kObjectiveAchieved);
    mission.terrainObjectives[0][0].kind = 1;
    EXPECT_EQ(tallies.TerrainObjectiveState(0, 0, 0), kObjectiveFailed);
}

// ---- unit objectives ----

TEST_F(TalliesFixture, DestroyObjectiveFactorGrowsWithTheTaggedForceLost) {
    for (std::int32_t i = 0; i < 4; ++i) {
        TallySoldier& soldier = AddSoldier(1, 0.0f, 0.0f);
        // The tag is the objective's index plus one: tag 1 belongs to objective 0, and 0 is no
        // objective's tag.
        soldier.objectiveTag = 1;
        soldier.casualty = i < 3;
    }
    AddSoldier(1, 0.0f, 0.0f).objectiveTag = 2;  // another objective's
    float factor = -1.0f;
    mission.unitObjectives[1][0].kind = 0;
    EXPECT_EQ(tallies.UnitObjectiveState(1, 0, kNobody, factor), kObjectiveHalf);
    // Three of four tagged soldiers are lost, a share of 0.75. Kind 0 bends it slightly, to 0.718,
    // while kind 1 squares it to 0.5625; the soldier with tag 2 enters neither figure.
    EXPECT_NEAR(factor, 0.718f, 0.001f);
    mission.unitObjectives[1][0].kind = 1;  // squared
    EXPECT_EQ(tallies.UnitObjectiveState(1, 0, kNobody, factor), kObjectiveHalf);
    EXPECT_NEAR(factor, 0.5625f, 1e-6f);
    // Objectives of side 1 here track side 1's own losses, so its surrender counts as the whole
    // force lost and sets the factor to 1.
    EXPECT_EQ(tallies.UnitObjectiveState(1, 0, 1, factor), kObjectiveAchieved);
    EXPECT_EQ(factor, 1.0f);
}

TEST_F(TalliesFixture, DestroyObjectiveWeighsVehiclesByTargetClassAndCountsOnlyLostOnes) {
    mission.unitObjectives[0][0].kind = 1;
    TallyVehicle& lost = AddVehicle(0, 8);  // weight 15
    lost.objectiveTag = 1;
    lost.status = 3;
    TallyVehicle& wreck = AddVehicle(0, 8);  // knocked out from the start
    wreck.objectiveTag = 1;
    wreck.status = 3;
    wreck.initialCondition = 1;
    float factor = 0.0f;
    EXPECT_EQ(tallies.UnitObjectiveState(0, 0, kNobody, factor), kObjectiveFailed);
    // The wreck is no loss but stays in the total: 15 of 30 is 0.5, squared 0.25. Left out of the
    // total it would give 1.
    EXPECT_NEAR(factor, 0.25f, 1e-6f);
}

TEST_F(TalliesFixture, SpotObjectiveCountsSpottedSoldiersAndThoseInSpottedVehicles) {
    mission.unitObjectives[0][2].kind = 2;
    float factor = -1.0f;
    // With nobody tagged there is nothing to divide by: the objective is not counted, and the
    // factor is overwritten with 0 rather than left at -1.
    EXPECT_EQ(tallies.UnitObjectiveState(0, 2, kNobody, factor), kObjectiveNotCounted);
    EXPECT_EQ(factor, 0.0f);
    AddSoldier(0, 0, 0).objectiveTag = 3;
    AddSoldier(0, 0, 0).objectiveTag = 3;
    AddVehicle(0, 3).objectiveTag = 3;
    for (TallySoldier& s : tallies.soldiers) s.spottedLevel = 2;
    EXPECT_EQ(tallies.UnitObjectiveState(0, 2, kNobody, factor), kObjectiveHalf);
    // The vehicle counts as one, like a soldier, and is not weighed by its class: two spotted out
    // of three.
    EXPECT_NEAR(factor, 2.0f / 3.0f, 1e-6f);
    tallies.vehicles[0].spottedLevel = 2;
    EXPECT_EQ(tallies.UnitObjectiveState(0, 2, kNobody, factor), kObjectiveAchieved);
    EXPECT_EQ(factor, 1.0f);
    tallies.soldiers[0].spottedLevel = 1;
    // Level 1 with a spotted carrier counts like level 2, so the share stays at 1.
    tallies.soldiers[0].carrierSpotted = true;
    EXPECT_EQ(tallies.UnitObjectiveState(0, 2, kNobody, factor), kObjectiveAchieved);
}

// ---- side measures ----

TEST_F(TalliesFixture, LossesMeasureWeighsLostAndImmobilisedVehicles) {
    // An empty side has lost nothing and measures 0, while surrender gives 1 without any losses to
    // look at.
    EXPECT_EQ(tallies.SideMeasure1(0, kNobody, false), 0.0f);
    EXPECT_EQ(tallies.SideMeasure1(0, 0, false), 1.0f);
    TallyVehicle& wreck = AddVehicle(0, 3);
    wreck.status = 3;
    wreck.initialCondition = 1;
    EXPECT_EQ(tallies.SideMeasure1(0, kNobody, false), 0.0f);
    tallies.vehicles[0].initialCondition = 3;
    tallies.vehicles[0].status = 0;
    tallies.vehicles[0].mobilityStatus = 2;  // intact, immobilised, in action: half of 4
    EXPECT_EQ(tallies.SideMeasure1(0, kNobody, false), 0.5f);
    // The flag lowers this vehicle's weight from 4 to 3, and halving is done in whole numbers, so
    // the result is 1 / 3 and not 0.5.
    EXPECT_NEAR(tallies.SideMeasure1(0, kNobody, true), 1.0f / 3.0f, 1e-6f);  // half of 3 is 1
    AddSoldier(0, 0, 0).casualty = true;
    AddSoldier(1, 0, 0).casualty = true;
    // A fallen soldier adds 1 to both parts: (2 + 1) / (4 + 1). The one of side 1 must not show up
    // here; it makes side 1's own measure 1 / 1.
    EXPECT_NEAR(tallies.SideMeasure1(0, kNobody, false), 3.0f / 5.0f, 1e-6f);
    EXPECT_EQ(tallies.SideMeasure1(1, kNobody, false), 1.0f);
}

// An empty or surrendered side measures 0, the low end; a fresh soldier scores 1 and the tired one
// below 0.28.
TEST_F(TalliesFixture, ConditionMeasureAveragesFitSoldiersWithAUnit) {
    EXPECT_EQ(tallies.SideMeasure2(0, kNobody), 0.0f);
    TallySoldier& fresh = AddSoldier(0, 0, 0);
    fresh.hasUnit = true;
    EXPECT_NEAR(tallies.SideMeasure2(0, kNobody), 1.0f, 1e-6f);
    TallySoldier& tired = AddSoldier(0, 0, 0);
    tired.hasUnit = true;
    tired.exertion = 5;
    tired.moraleState = 2;
    tired.suppression = 100;
    tired.woundLevel = 1;
    EXPECT_NEAR(tallies.SideMeasure2(0, kNobody), (1.0f + 0.28f) / 2.0f, 1e-6f);
    AddSoldier(0, 0, 0).casualty = true;  // neither counted
    AddSoldier(0, 0, 0).hasUnit = false;
    // Still 1.28 / 2: the casualty and the soldier without a unit are left out of the divisor as
    // well as the sum.
    EXPECT_NEAR(tallies.SideMeasure2(0, kNobody), 0.64f, 1e-6f);
    EXPECT_EQ(tallies.SideMeasure2(0, 0), 0.0f);
}

TEST_F(TalliesFixture, AmmunitionMeasureCountsFitSoldiersAndVehiclesInAction) {
    EXPECT_EQ(tallies.SideMeasure3(0, kNobody), 0.0f);
    TallySoldier& soldier = AddSoldier(0, 0, 0);
    soldier.initialAmmo = 100;
    soldier.ammo = 40;
    TallySoldier& fallen = AddSoldier(0, 0, 0);
    fallen.casualty = true;
    fallen.initialAmmo = 1000;
    TallyVehicle& damaged = AddVehicle(0, 3);
    damaged.status = 1;
    damaged.initialAmmo = 100;
    damaged.ammo = 60;
    TallyVehicle& out = AddVehicle(0, 3);
    out.status = 2;
    out.initialAmmo = 1000;
    // Rounds are summed before dividing: (40 + 60) / (100 + 100). The fallen soldier and the
    // vehicle of status 2 would each add 1000 to the divisor if they were counted; status 1 still
    // counts as in action.
    EXPECT_NEAR(tallies.SideMeasure3(0, kNobody), 0.5f, 1e-6f);
    EXPECT_EQ(tallies.SideMeasure3(0, 0), 0.0f);
}

// ---- casualties ----

TEST_F(TalliesFixture, CasualtiesAreSortedByWoundRoutAndVehicleSymbol) {
    // The soldier with wound 2 is out of play on purpose: in play, that wound is settled by a
    // random draw and the expected counts would not be fixed.
    struct Soldier {
        std::int32_t wound;
        bool routed, active;
    } soldiers[] = {{3, true, true}, {0, true, true}, {0, false, true}, {1, false, true}, {2, false, false}};
    for (const Soldier& s : soldiers) {
        TallySoldier& soldier = AddSoldier(1, 0, 0);
        soldier.woundLevel = s.wound;
        soldier.routed = s.routed;
        soldier.active = s.active;
    }
    for (const std::int32_t symbolClass : {1, 2, 3, 4, 4, 5}) {
        TallyVehicle& vehicle = AddVehicle(0, 3);
        vehicle.status = 2;
        vehicle.symbolClass = symbolClass;
    }
    TallyVehicle& waiting = AddVehicle(0, 3);
    waiting.status = 3;
    waiting.symbolClass = 2;
    waiting.waiting = true;
    TallyVehicle& wreck = AddVehicle(0, 3);
    wreck.status = 3;
    wreck.initialCondition = 0;
    wreck.symbolClass = 2;
    CasualtyTally counted[2];
    tallies.TallyCasualties(counted);
    // Side 0 has only vehicles and fills counters 3 to 5; side 1 has only soldiers and fills 0 to
    // 2 and 6. Side 1's counts add up to its five soldiers, so the one both wounded and routed is
    // counted once. Only four of the eight vehicles are counted.
    const std::int32_t side0[] = {0, 0, 0, 1, 1, 2, 0};
    const std::int32_t side1[] = {1, 1, 1, 0, 0, 0, 2};
    for (std::int32_t i = 0; i < CasualtyTally::kCounters; ++i) {
        EXPECT_EQ(counted[0].counts[i], side0[i]) << i;
        EXPECT_EQ(counted[1].counts[i], side1[i]) << i;
    }
}

TEST_F(TalliesFixture, SeriouslyWoundedInPlayCountAsKilledAboutOneTimeInFour) {
    for (std::int32_t i = 0; i < 4000; ++i) AddSoldier(0, 0, 0).woundLevel = 2;
    SeedRandom(12345);
    CasualtyTally first[2];
    tallies.TallyCasualties(first);
    EXPECT_EQ(first[0].counts[CasualtyTally::kKilled] + first[0].counts[CasualtyTally::kWounded], 4000);
    // For 4000 independent draws at one in four the standard deviation is about 27, so 120 leaves
    // over four of them on either side.
    EXPECT_NEAR(first[0].counts[CasualtyTally::kKilled], 1000, 120);
    // The same seed draws the same tally.
    SeedRandom(12345);
    CasualtyTally again[2];
    tallies.TallyCasualties(again);
    EXPECT_EQ(again[0].counts[CasualtyTally::kKilled], first[0].counts[CasualtyTally::kKilled]);
}

}  // namespace
