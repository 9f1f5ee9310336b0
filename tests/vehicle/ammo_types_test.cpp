// The ammunition table: the rows the ammunition notes give, as given; the
// stored ids unique among the rows the program knows; a stored id no row
// carries read as row 1 and a row outside the table written as no
// ammunition; the supply factors; and the round-class effect rows the
// weapons read.
#include "vehicle/AmmoTypes.h"

#include <gtest/gtest.h>

#include <set>

#include "vehicle/RoundClasses.h"
#include "vehicle/WarheadTypes.h"

namespace {

TEST(AmmoTypesTest, TheGivenRowsHoldTheirGivenValues) {
    struct Row {
        std::int32_t row, id;
        float calibre, mass, filler;
        std::int32_t warhead, drag, kind, roundClass, model, category;
    };
    const Row rows[] = {
        {1, 1, 5.45f, 0.00325f, 0.0f, 0, 1, 0, 0, 0, 26},
        {18, 9, 12.7f, 0.0458f, 0.0f, 13, 1, 1, 0, 0, 25},
        {19, 10, 12.7f, 0.0435f, 0.00084f, 14, 1, 1, 0, 0, 25},
        {46, 157, 164.0f, 8.2f, 2.33f, 7, 2, 5, 0, 0, 0},
        {52, 162, 57.0f, 1.22f, 0.195f, 7, 6, 5, 1, 11, 17},
        {68, 256, 40.0f, 0.23f, 0.0575f, 5, 2, 2, 0, 6, 0},
        {100, 265, 75.0f, 4.1f, 0.0f, 21, 2, 5, 0, 0, 0},
        {200, 235, 355.6f, 578.3f, 47.27f, 1, 2, 5, 0, 0, 0},
        {263, 130, 149.0f, 15.86f, 12.4f, 11, 12, 5, 4, 19, 22},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        const AmmoType& t = kAmmoTypes[r.row];
        EXPECT_EQ(t.index, r.row);
        EXPECT_EQ(t.storedId, r.id);
        EXPECT_FLOAT_EQ(t.calibre, r.calibre);
        EXPECT_FLOAT_EQ(t.projectileMass, r.mass);
        EXPECT_FLOAT_EQ(t.fillerMass, r.filler);
        EXPECT_EQ(t.warhead, r.warhead);
        EXPECT_EQ(t.dragClass, r.drag);
        EXPECT_EQ(t.roundKind, r.kind);
        EXPECT_EQ(t.roundClass, r.roundClass);
        EXPECT_EQ(t.projectileModel, r.model);
        EXPECT_EQ(t.supplyCategory, r.category);
        EXPECT_FLOAT_EQ(t.ballisticCoefficient, 0.0f);
    }
    EXPECT_FLOAT_EQ(kAmmoTypes[100].coreDiameter, 45.5f);
    // The reference 7.62 mm round.
    EXPECT_FLOAT_EQ(kAmmoTypes[9].projectileMass, 0.009558f);
}

TEST(AmmoTypesTest, StoredIdsAreUniqueAndTranslateBothWays) {
    std::set<std::int32_t> ids;
    for (std::int32_t row = 1; row < kAmmoTypeCount; ++row) {
        if (!IsKnownAmmoType(row)) continue;
        EXPECT_TRUE(ids.insert(kAmmoTypes[row].storedId).second) << "row " << row << " repeats its id";
        EXPECT_EQ(AmmoTypeIndexFromId(AmmoTypeId(row)), row);
    }
    EXPECT_GT(ids.size(), 40u);
    // The rocket rows fired from launchers carry one of the two motors.
    for (std::int32_t row : {210, 211, 212, 213, 214, 215, 216, 217, 218, 226, 228, 229}) {
        const float thrust = kAmmoTypes[row].motorThrust;
        EXPECT_TRUE(thrust == 49.1f || thrust == 250.0f) << row;
    }
}

TEST(AmmoTypesTest, UnknownIdsReadAsRowOneAndRowsOutsideTheTableAsNone) {
    EXPECT_EQ(AmmoTypeIndexFromId(0), 0);
    EXPECT_EQ(AmmoTypeIndexFromId(9), 18);
    for (std::int32_t id : {2, 999, 65535, -7}) EXPECT_EQ(AmmoTypeIndexFromId(id), 1) << id;
    for (std::int32_t row : {-1, 264, 100000}) {
        EXPECT_EQ(AmmoTypeId(row), 0) << row;
        EXPECT_EQ(&AmmoTypeAt(row), &kAmmoTypes[0]) << "never used as an index";
        EXPECT_FALSE(IsKnownAmmoType(row));
    }
    EXPECT_FALSE(IsKnownAmmoType(0));
    EXPECT_FALSE(IsKnownAmmoType(2)) << "a row the program does not know";
}

TEST(AmmoTypesTest, SupplyLevelsGiveAFifthOfTheLoadEach) {
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int level = 0; level < kSupplyLevelCount; ++level) {
        EXPECT_FLOAT_EQ(kSupplyLevelFactors[level], expected[level]) << level;
    }
}

TEST(AmmoTypesTest, EffectRowsFollowTheRoundClass) {
    // An ordinary round: effect row 0, which alone may be fired from a
    // launcher on the move (byte 7) and is not special.
    EXPECT_FALSE(EffectOfAmmo(9).Special());
    EXPECT_TRUE(EffectOfAmmo(9).Flag(7));
    // Row 263, round class 4: effect row 5.
    EXPECT_EQ(&EffectOfAmmo(263), &kRoundClassEffects[5]);
    EXPECT_TRUE(EffectOfAmmo(263).Special());
    EXPECT_FALSE(EffectOfAmmo(263).Flag(12)) << "no such byte";
    // The smoke bombs are the rounds chosen only for area fire.
    EXPECT_TRUE(IsSmokeOrIllumination(WarheadTypeAt(kAmmoTypes[75].warhead)));
    EXPECT_FALSE(IsSmokeOrIllumination(WarheadTypeAt(kAmmoTypes[73].warhead)));
}

}  // namespace
