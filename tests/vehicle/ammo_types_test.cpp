// The ammunition table: the rows the ammunition notes give, as given; the
// stored ids unique among the rows the program knows; a stored id no row
// carries read as row 1 and a row outside the table written as no
// ammunition; the supply factors; and the round-class effect rows the
// weapons read.
#include "vehicle/AmmoTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <memory>

#include "battle/Battle.h"
#include "map/BattleMap.h"
#include "map/Building.h"
#include "map/CoarseGrid.h"
#include "map/GridCostTables.h"
#include "map/MapLocation.h"
#include "os/OsFakeBackend.h"
#include "platform/Random.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"

#include "combat/Ballistics.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/TypeTables.h"
#include "vehicle/WarheadTypes.h"
#include "support/FlatMap.h"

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

namespace {

// The label over a small string table: " mm" as the unit, "Ball" as a
// round's name line and "HEAT" as a warhead's suffix line.
class AmmoLabelTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kNameLine = 2;
    OsFakeBackend fake;
    Environment environment{nullptr};

    void SetUp() override {
        StringTableWriter writer;
        ASSERT_TRUE(writer.BeginEntry("metric units"));
        for (const char* line : {"", " mm"}) ASSERT_TRUE(writer.AddLine(line));
        ASSERT_TRUE(writer.BeginEntry("name"));
        for (const char* line : {"", "", "Ball"}) ASSERT_TRUE(writer.AddLine(line));
        ASSERT_EQ(environment.Strings().LoadText(writer.Text().data(), writer.Text().size()), 0);
    }

    static std::string Label(const AmmoType& round, std::int32_t c, std::int32_t n, std::int32_t s,
                             std::string text = {}) {
        round.FormatName(c, n, s, text);
        return text;
    }
};

TEST_F(AmmoLabelTest, CalibresAreTrimmedByTheirSize) {
    struct Case {
        float calibre, shown;
        const char* label;
    };
    const Case cases[] = {{5.45f, 0, "5.45 mm"}, {5.56f, 0, "5.56 mm"}, {9.0f, 0, "9 mm"},
                          {7.9f, 0, "7.9 mm"},   {12.7f, 0, "12.7 mm"}, {12.0f, 0, "12 mm"},
                          {14.5f, 0, "14.5 mm"}, {30.0f, 0, "30 mm"},  {155.0f, 0, "155 mm"},
                          {7.8f, 7.62f, "7.62 mm"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AmmoType round;
        round.calibre = c.calibre;
        round.shownCalibre = c.shown;
        EXPECT_EQ(Label(round, 1, 0, 0), c.label);
    }
}

TEST_F(AmmoLabelTest, MasksSelectTheirPartsByTheEffectRowsFlag) {
    AmmoType plain;
    plain.calibre = 12.7f;
    plain.nameLine = kNameLine;
    AmmoType special = plain;  // a guided round: its effect row has flag byte 4
    special.roundClass = 5;
    ASSERT_TRUE(RoundClassEffectAt(kRoundClasses[5].effectClass).Special());
    ASSERT_FALSE(RoundClassEffectAt(kRoundClasses[0].effectClass).Special());
    struct Case {
        const AmmoType* round;
        std::int32_t calibreMask, nameMask;
        const char* label;
    };
    const Case cases[] = {
        {&plain, 1, 1, "12.7 mm Ball"}, {&plain, 2, 2, ""},   {&plain, 3, 0, "12.7 mm"}, {&plain, 0, 1, "Ball"},
        {&special, 1, 1, ""},           {&special, 2, 2, "12.7 mm Ball"},                {&special, 3, 3, "12.7 mm Ball"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.round->roundClass << " " << c.calibreMask << c.nameMask);
        EXPECT_EQ(Label(*c.round, c.calibreMask, c.nameMask, 0), c.label);
    }
    // The name after text already written takes a blank; the label appends.
    EXPECT_EQ(Label(plain, 0, 1, 0, "x"), "x Ball");
}

}  // namespace

namespace {

// A flat 64 x 64 m map with a three-storey house.
class AmmoBurstTest : public ::testing::Test {
protected:
    AmmoBurstTest() : map(4, 4, nullptr) {
        PrepareFlatMap(map);
        house = new Building;
        EXPECT_TRUE(house->LayOutFootprint(1, 12, 8));  // 47.5 .. 55.5 x 31.5 .. 39.5
        EXPECT_TRUE(house->MakeLevels(3, 7, false));
        house->RefreshBounds();
        EXPECT_TRUE(battle.AddBuilding(house));
        map.BuildStoreyLocations(battle.lists.buildings, true);
    }
    ~AmmoBurstTest() override {
        gBattleMap = nullptr;
        ResetRandom();
    }

    BattleMap map;
    Battle battle{0};
    Building* house = nullptr;
};

TEST_F(AmmoBurstTest, OnlyAnAirBurstRoundBurstsAboveAndNeverInsideAStorey) {
    const Vector3 open{20.0f, 20.0f, 0.0f};
    const Vector3 inside{51.5f, 35.5f, house->Base() + 3.5f};
    ASSERT_NE(map.LocationAt(inside), nullptr);
    ASSERT_TRUE(map.LocationAt(inside)->IsStorey());
    for (std::int32_t warhead = 0; warhead < kWarheadTypeCount; ++warhead) {
        SCOPED_TRACE(warhead);
        AmmoType round;
        round.warhead = warhead;
        const bool airBurst = kWarheadTypes[warhead].WarheadClass() == 12;
        EXPECT_EQ(round.BurstsAbove(open), airBurst);
        EXPECT_FALSE(round.BurstsAbove(inside));
    }
    ASSERT_EQ(kWarheadTypes[8].WarheadClass(), 12);
}

// Start-up fills the ballistic coefficient of every row but row 0 by the
// drag law (a missile of drag class 11 counts 100 mm more for its fins);
// the terminal speed of a falling round follows from it, and a round
// without drag has none.
TEST(AmmoBallisticsTest, StartUpFillsTheCoefficientsAndTheTerminalSpeedFollows) {
    ResetTypeTablePreparation();
    EXPECT_FLOAT_EQ(kAmmoTypes[46].TerminalSpeed(), 0.0f) << "not filled yet";
    PrecomputeAmmoBallistics();
    EXPECT_TRUE(AmmoTypesPrepared());
    EXPECT_FLOAT_EQ(kAmmoTypes[0].ballisticCoefficient, 0.0f);
    for (const std::int32_t row : {1, 9, 46, 200, 235, 263}) {
        const AmmoType& round = kAmmoTypes[row];
        EXPECT_FLOAT_EQ(round.ballisticCoefficient,
                        SectionalDragFactor(round.projectileDiameter, round.projectileMass, round.dragClass))
            << row;
    }
    const AmmoType& missile = kAmmoTypes[235];
    ASSERT_EQ(missile.dragClass, 11);
    const float d = missile.projectileDiameter + 100.0f;
    EXPECT_FLOAT_EQ(missile.ballisticCoefficient, d * d / missile.projectileMass);

    // The 164 mm shell falls at sqrt(0.0098 / (DragTerm(1) x c)).
    const AmmoType& shell = kAmmoTypes[46];
    const float expected = std::sqrt(0.0098f / (DragTerm(1.0f, shell.dragClass, shell.dragAdjustment) *
                                                shell.ballisticCoefficient));
    EXPECT_FLOAT_EQ(shell.TerminalSpeed(), expected);
    EXPECT_GT(shell.TerminalSpeed(), 0.0f);
    ASSERT_EQ(kAmmoTypes[263].dragClass, kDragFreeClass);
    EXPECT_FLOAT_EQ(kAmmoTypes[263].TerminalSpeed(), 0.0f);

    // A second run changes nothing; the reset empties the column again.
    const float before = shell.ballisticCoefficient;
    PrecomputeAmmoBallistics();
    EXPECT_FLOAT_EQ(shell.ballisticCoefficient, before);
    ResetTypeTablePreparation();
    EXPECT_FLOAT_EQ(shell.ballisticCoefficient, 0.0f);
}

}  // namespace
