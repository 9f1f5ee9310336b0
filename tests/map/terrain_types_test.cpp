// The terrain classification tables: their sizes and the properties the map's
// rules rely on, checked against each other rather than restated.
#include <gtest/gtest.h>

#include "map/ConcealmentClasses.h"
#include "map/CoverClasses.h"
#include "map/TerrainTypes.h"

namespace {

constexpr std::int32_t kImpassable = 9999999;

TEST(TerrainTypes, RowsAreTheirOwnIdsAndNameOnlyRowsThatExist) {
    static_assert(sizeof(kTerrainTypes) / sizeof(kTerrainTypes[0]) == 59);
    static_assert(sizeof(kConcealmentClasses) / sizeof(kConcealmentClasses[0]) == 17);
    static_assert(sizeof(kCoverClasses) / sizeof(kCoverClasses[0]) == 5);
    for (std::int32_t t = 0; t < kTerrainTypeCount; ++t) {
        const TerrainTypeRow& r = kTerrainTypes[t];
        EXPECT_EQ(r.id, t);
        EXPECT_TRUE(IsConcealmentClass(r.concealment)) << t;
        // The second class is spread as a 4-bit edge code.
        EXPECT_TRUE(r.secondConcealment >= 0 && r.secondConcealment < 16) << t;
        for (std::uint8_t v : r.variants) EXPECT_TRUE(IsTerrainType(v)) << t;
        EXPECT_EQ(r.variants[0] == t || r.variants[0] >= 30, true) << t;
        for (std::int32_t c = 0; c < 3; ++c) EXPECT_GE(r.moveCosts[c], 10) << t;
        EXPECT_GE(r.passChance, 0.0f);
        EXPECT_LE(r.passChance, 1.0f);
        EXPECT_GE(r.vegetationTransmission, 0.0f);
        EXPECT_LE(r.vegetationTransmission, 1.0f);
    }
    for (std::int32_t c = 0; c < kConcealmentClassCount; ++c) {
        EXPECT_EQ(kConcealmentClasses[c].id, c);
        EXPECT_TRUE(kConcealmentClasses[c].spreadRadius >= 0 && kConcealmentClasses[c].spreadRadius <= 3);
        EXPECT_EQ(kConcealmentClasses[c].spare, 0);
    }
}

// The ground's first concealment value, as the route costs on foot use it.
TEST(TerrainTypes, FirstConcealmentValuesAreThoseOfTheFootCosts) {
    const float expected[kTerrainTypeCount] = {
        0.1f, 0.1f, 0.1f, 0.1f, 0.0f, 0.0f, 0.4f, 0.4f, 0.4f, 0.85f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
        0.6f, 0.25f, 0.0f, 0.0f, 0.0f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,
        0.0f, 0.0f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.0f,
        0.0f, 0.0f, 0.1f, 0.1f, 0.1f, 0.3f, 0.3f, 0.3f, 0.1f, 0.1f, 0.1f, 0.0f, 0.1f, 0.0f};
    for (std::int32_t t = 0; t < kTerrainTypeCount; ++t) {
        EXPECT_FLOAT_EQ(kConcealmentClasses[kTerrainTypes[t].concealment].general, expected[t]) << t;
    }
}

TEST(TerrainTypes, TellingRowsAreWhatTheMapRulesTakeThemFor) {
    // New cells: open, blendable, plantable, diggable ground that falls back
    // on its location.
    const TerrainTypeRow& fresh = kTerrainTypes[kNewCellTerrainType];
    EXPECT_TRUE(fresh.openGround && fresh.blendable && fresh.treeAllowed && fresh.treeNeighbour &&
                fresh.diggable && fresh.locationFallback);
    EXPECT_FALSE(fresh.featureProtect || fresh.wallRubble);
    EXPECT_LT(fresh.moveCosts[0], kImpassable);
    // Cratered ground stays open and diggable; no trees grow in it.
    const TerrainTypeRow& crater = kTerrainTypes[kCrateredTerrainType];
    EXPECT_TRUE(crater.openGround && crater.diggable);
    EXPECT_FALSE(crater.treeAllowed);
    // Rubble: open, cover against sight, no way for vehicles, no digging.
    const TerrainTypeRow& rubble = kTerrainTypes[kRubbleTerrainType];
    EXPECT_TRUE(rubble.openGround && rubble.cornerProtect);
    EXPECT_FALSE(rubble.diggable);
    EXPECT_GT(rubble.vegetationHeight, 0.0f);
    EXPECT_LT(rubble.vegetationTransmission, 1.0f);
    EXPECT_EQ(rubble.moveCosts[1], kImpassable);
    EXPECT_EQ(rubble.moveCosts[2], kImpassable);
    // Building ground keeps its type under features and is no open ground.
    for (std::int32_t t : {kStoreyTerrainType, kStoreyCellTerrainType}) {
        EXPECT_TRUE(kTerrainTypes[t].featureProtect) << t;
        EXPECT_FALSE(kTerrainTypes[t].openGround || kTerrainTypes[t].diggable) << t;
        EXPECT_EQ(kTerrainTypes[t].moveCosts[1], kImpassable) << t;
    }
    // Cliffs: no flag at all, impassable to every class, their own variants.
    for (std::int32_t t = kFirstCliffTerrainType; t <= kLastCliffTerrainType; ++t) {
        const TerrainTypeRow& cliff = kTerrainTypes[t];
        EXPECT_FALSE(cliff.locationFallback || cliff.featureProtect || cliff.openGround || cliff.wallRubble ||
                     cliff.cornerFill || cliff.cornerProtect || cliff.blendable || cliff.treeAllowed ||
                     cliff.treeNeighbour || cliff.diggable)
            << t;
        for (std::int32_t c = 0; c < 3; ++c) EXPECT_EQ(cliff.moveCosts[c], kImpassable) << t;
        EXPECT_EQ(cliff.variants[0], t);
        EXPECT_EQ(cliff.variants[1], t);
    }
    // Every other row falls back on its location.
    for (std::int32_t t = 0; t < kTerrainTypeCount; ++t) {
        if (t == kFirstCliffTerrainType || t == kLastCliffTerrainType) continue;
        EXPECT_TRUE(kTerrainTypes[t].locationFallback) << t;
    }
}

TEST(CoverClasses, BlockingClassesCostMoreOnFootThanTheOpen) {
    EXPECT_EQ(kCoverClasses[0].blocking, 0);
    for (std::int32_t c = 1; c < kCoverClassCount; ++c) {
        EXPECT_GE(kCoverClasses[c].stepCosts[0], kCoverClasses[c - 1].stepCosts[0]) << c;
    }
    for (std::int32_t c = 2; c < kCoverClassCount; ++c) EXPECT_EQ(kCoverClasses[c].blocking, 1) << c;
    // Only the class of walls counts its obstacle distance from 1.
    int kindTwo = 0;
    for (const CoverClassRow& r : kCoverClasses) kindTwo += r.blockingKind == 2;
    EXPECT_EQ(kindTwo, 1);
    EXPECT_EQ(kCoverClasses[4].stepCosts[0], kImpassable);
    EXPECT_LT(kCoverClasses[4].stepCosts[2], kImpassable) << "the heaviest vehicles cross class 4";
}

TEST(TerrainConcealment, BuildingsHideAManBestAndCoverCountsByItsHeight) {
    EXPECT_EQ(InfantryConcealment(kStoreyTerrainType), 6);
    EXPECT_EQ(InfantryConcealment(kStoreyCellTerrainType), 6);
    EXPECT_EQ(VehicleConcealment(kStoreyTerrainType), 0);
    for (std::int32_t t = 0; t < kTerrainTypeCount; ++t) {
        const TerrainTypeRow& r = kTerrainTypes[t];
        const std::int32_t man = InfantryConcealment(t);
        const std::int32_t vehicle = VehicleConcealment(t);
        EXPECT_GE(man, 0) << t;
        EXPECT_LE(man, 6) << t;
        if (t != kStoreyTerrainType && t != kStoreyCellTerrainType) {
            EXPECT_LE(vehicle, man) << "a vehicle hides no better than a man: " << t;
        }
        if (r.moveCosts[0] >= kImpassable) EXPECT_EQ(man, 0) << t;
        if (r.vegetationHeight >= 1.2f && r.moveCosts[0] < kImpassable) {
            EXPECT_EQ(man, 4) << t;
            EXPECT_EQ(vehicle, 2) << t;
        }
    }
    EXPECT_EQ(InfantryConcealment(-1), 0);
    EXPECT_EQ(VehicleConcealment(kTerrainTypeCount), 0);
}

}  // namespace
