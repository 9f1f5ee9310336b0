// The vehicle type rows: their look-ups by stored id, reference and part
// code, part names, the mounts' arc clamps, the start-up preparation (heights,
// the hatches positions need, plate hardness) and that it runs once, and the
// shipped rows' definitions against their summaries.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "os/OsFakeBackend.h"
#include "platform/Environment.h"
#include "platform/StringTable.h"
#include "platform/StringTableWriter.h"
#include "unit/Nationalities.h"
#include "vehicle/TypeTables.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"

namespace {

// The clamps take an arc's centre and half width in degrees but the angle itself in radians, so
// the arc test converts its angles with this factor.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
// The rows that carry definitions. A row filled in the type table has to be added here too, or the
// buildable check fails; the loops over the shipped rows also run from this list.
const std::vector<std::int32_t> kFilledRows = {1, 2, 9, 21, 23, 25, 28};

// A stored id and a row index are different numbers: id 56 is row 28, and row 23 has id 31. An
// unknown id falls back to row 1, a buildable type, while a row outside the table answers id 0,
// the empty row's.
TEST(VehicleTypesTest, StoredIdsFindTheirRowsAndUnknownIdsFindRowOne) {
    EXPECT_EQ(FindVehicleTypeRow(0), 0) << "the empty row";
    EXPECT_EQ(FindVehicleTypeRow(9999), 1);
    EXPECT_EQ(FindVehicleTypeRow(56), 28);
    EXPECT_EQ(VehicleTypeStoredId(23), 31);
    EXPECT_EQ(VehicleTypeStoredId(30), 0) << "past the table";
    EXPECT_EQ(VehicleTypeStoredId(-1), 0);
}

TEST(VehicleTypesTest, OnlyTheFilledRowsCanBeBuiltAndTheyKeepTheirSummaries) {
    for (std::int32_t row = 0; row < kVehicleTypeCount; ++row) {
        const VehicleType& t = kVehicleTypes[static_cast<std::size_t>(row)];
        const bool filled = std::find(kFilledRows.begin(), kFilledRows.end(), row) != kFilledRows.end();
        EXPECT_EQ(t.IsBuildable(), filled) << row;
        // The free function must agree with the row's own method. After the loop it is also asked
        // for 30 and -1, where there is no row to read, and has to answer false.
        EXPECT_EQ(IsBuildableVehicleRow(row), filled) << row;
        EXPECT_EQ(t.index, row);
        // The checks below hold the definitions a row carries against the counts in its summary,
        // and are asked of filled rows only.
        if (!filled) continue;
        EXPECT_EQ(t.MountDefCount(), t.mountCount) << row;
        EXPECT_EQ(t.PositionDefCount(), t.positionCount) << row;
        EXPECT_EQ(t.HatchDefCount(), t.hatchCount) << row;
        EXPECT_EQ(t.ComponentDefCount(), t.componentCount) << row;
        EXPECT_EQ(t.PlateDefCount(), t.plateCount) << row;
        // In the filled rows a firstPlatePart of 1 and being armoured go together, so changing one
        // without the other fails here.
        EXPECT_EQ(t.IsArmoured(), t.firstPlatePart == 1) << row;
        EXPECT_EQ(t.IsEmplacement(), row == 28) << row;
    }
    EXPECT_FALSE(IsBuildableVehicleRow(30));
    EXPECT_FALSE(IsBuildableVehicleRow(-1));
}

// A failed look-up by position reference or by part answers 0, which is also the index of a real
// entry. A caller cannot tell such a miss from a match on entry 0 by the result alone.
TEST(VehicleTypesTest, LookupsByReferenceAndPartCodeAnswerTheFirstMatchOrTheirDefault) {
    const VehicleType& tank = kVehicleTypes[1];
    EXPECT_EQ(tank.FindPositionDef({19, 0}), 2);
    EXPECT_EQ(tank.FindPositionDef({22, 0}), 3);
    EXPECT_EQ(tank.FindPositionDef({19, 1}), 0) << "no such number: 0";
    EXPECT_EQ(tank.FindPositionDef({0, 0}), 0);
    EXPECT_EQ(tank.FindComponentDef(64, 1, false), 5);
    EXPECT_EQ(tank.FindComponentDef(64, 2, false), -1);
    // The third argument picks the answer for a miss: -1 when it is false, 0 when it is true.
    EXPECT_EQ(tank.FindComponentDef(64, 2, true), 0);
    EXPECT_EQ(tank.FindMountDef({3, 4}), 9);
    // Part {4, 3} is the mount called weapon4 at index 7, and {3, 4} is mount5 at index 9. The
    // name list further down has the same order.
    EXPECT_EQ(tank.FindMountDef({4, 3}), 7);
    EXPECT_EQ(tank.FindMountDef({3, 7}), 0) << "the hull";
}

// The counts overlap, because a seat open to anyone is counted both for crew and for passengers.
// Row 28's nine seats give nine under each of the two open counts and none under the two exclusive
// ones.
TEST(VehicleTypesTest, PositionCountsSplitCrewAndPassengers) {
    struct Case {
        std::int32_t row;
        std::int32_t all, openToCrew, crewOnly, openToPassengers, passengerOnly;
    };
    // The carrier's driver and commander are crew, its eleven seats
    // passengers'; the emplacement has no crew of its own, so every seat is
    // open to anyone.
    const Case cases[] = {
        {1, 4, 4, 4, 0, 0},
        {2, 13, 2, 2, 11, 11},
        {28, 9, 9, 0, 9, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountPositionDefs(c.row, PositionCount::kAll), c.all) << c.row;
        EXPECT_EQ(CountPositionDefs(c.row, PositionCount::kOpenToCrew), c.openToCrew) << c.row;
        EXPECT_EQ(CountPositionDefs(c.row, PositionCount::kCrewOnly), c.crewOnly) << c.row;
        EXPECT_EQ(CountPositionDefs(c.row, PositionCount::kOpenToPassengers), c.openToPassengers) << c.row;
        EXPECT_EQ(CountPositionDefs(c.row, PositionCount::kPassengerOnly), c.passengerOnly) << c.row;
    }
    for (std::int32_t row : kFilledRows) {
        const std::int32_t crewOnly = CountPositionDefs(row, PositionCount::kCrewOnly);
        const std::int32_t openToPassengers = CountPositionDefs(row, PositionCount::kOpenToPassengers);
        // A position is either crew only or open to passengers, so the two counts add up to the
        // total: 2 + 11 = 13 for row 2.
        EXPECT_EQ(crewOnly + openToPassengers, CountPositionDefs(row, PositionCount::kAll)) << row;
    }
    // An open position takes anyone even in a vehicle with its own crew.
    VehicleType carrier = kVehicleTypes[2];
    // The change goes to a copy, so the shared table keeps its row. Position 0 was crew only;
    // opening it takes one from the 2 crew-only seats and adds one to the 11 for passengers.
    carrier.positions[0].open = true;
    EXPECT_EQ(carrier.CountPositionDefs(PositionCount::kOpenToPassengers), 12);
    EXPECT_EQ(carrier.CountPositionDefs(PositionCount::kCrewOnly), 1);
}

// Numbers count from 0 but are written one higher, and 0 writes nothing: 1 becomes "2" and 3
// becomes "4". Letters do the same, with 0 silent, 1 as b and 2 as c.
TEST(VehicleTypesTest, PartNamesCarryTheirNumbersAndLeafLetters) {
    struct Case {
        std::int32_t number, letter;
        const char* suffix;
    };
    for (const Case& c : {Case{0, 0, ""}, Case{1, 0, "2"}, Case{3, 1, "4b"}, Case{0, 2, "c"}}) {
        std::string text = "hatch";
        AppendPartSuffix(text, c.number, c.letter);
        EXPECT_EQ(text, std::string("hatch") + c.suffix) << c.number << " " << c.letter;
    }
    const VehicleType& tank = kVehicleTypes[1];
    // A name follows the mount's part code and not its place in the list, which is why weapon3
    // stands before weapon here.
    const char* names[] = {"hull", "turret", "mount", "mount2", "mount3", "weapon3", "weapon", "weapon4",
                           "mount4", "mount5", "weapon2"};
    for (std::int32_t i = 0; i < 11; ++i) EXPECT_EQ(MountPartName(tank, i), names[i]) << i;
    // An index past the mounts and an unknown part kind both give an empty name, not a failure.
    EXPECT_EQ(MountPartName(tank, 11), "") << "past its mounts";
    EXPECT_EQ(PartNameOfCode({9, 0}), "") << "no such part kind";
}

TEST(VehicleTypesTest, ArcClampsHoldAnglesInsideTheirArcs) {
    struct Case {
        const char* what;
        bool pitch;
        // A half width of -1 marks a fixed mount, held at its centre. A half width of 180.1 for
        // yaw or 180 for pitch leaves the angle free.
        float centre, halfWidth, angleDegrees;
        // What the clamp returns: true when the angle had to be moved. Wrapping alone does not
        // count, so a yaw of -280 comes back as 80 with false.
        bool changed;
        float resultDegrees;
    };
    // In these cases an angle outside goes to the nearer end. Between 330 and 10, a yaw of 20 is
    // 10 past the upper end and becomes 10, while 300 is 30 short of the lower end and becomes
    // 330. A pitch centre of 10 with half width 15 spans -5 to 25.
    const Case cases[] = {
        // An arc from 330 to 10 degrees crosses 0.
        {"inside an arc across 0", false, 350.0f, 20.0f, 5.0f, false, 5.0f},
        {"past its upper end", false, 350.0f, 20.0f, 20.0f, true, 10.0f},
        {"past its lower end", false, 350.0f, 20.0f, 300.0f, true, 330.0f},
        {"a fixed yaw holds the centre", false, 0.0f, -1.0f, 40.0f, true, 0.0f},
        {"a fixed yaw already there", false, 0.0f, -1.0f, 0.0f, false, 0.0f},
        {"an unlimited yaw", false, 0.0f, 180.1f, 250.0f, false, 250.0f},
        {"a yaw is wrapped first", false, 90.0f, 30.0f, -280.0f, false, 80.0f},
        {"a plain arc", false, 90.0f, 30.0f, 200.0f, true, 120.0f},
        {"pitch above its arc", true, 10.0f, 15.0f, 40.0f, true, 25.0f},
        {"pitch below its arc", true, 10.0f, 15.0f, -10.0f, true, -5.0f},
        {"a fixed pitch", true, 5.0f, -1.0f, 20.0f, true, 5.0f},
        // Centre 170 and half width 20 wrap to bounds 150 and -170, which
        // are swapped: the arc kept runs from -170 to 150.
        {"swapped pitch bounds keep the inner span", true, 170.0f, 20.0f, 0.0f, false, 0.0f},
        {"swapped pitch bounds clamp the outer span", true, 170.0f, 20.0f, 160.0f, true, 150.0f},
        {"an unlimited pitch", true, 0.0f, 180.0f, 100.0f, false, 100.0f},
    };
    for (const Case& c : cases) {
        // The clamp corrects this variable in place, so each case starts from a fresh one.
        float angle = c.angleDegrees * kDeg;
        const bool changed = c.pitch ? ClampPitchToArc(c.centre, c.halfWidth, angle)
                                     : ClampYawToArc(c.centre, c.halfWidth, angle);
        EXPECT_EQ(changed, c.changed) << c.what;
        float expected = c.resultDegrees * kDeg;
        // Yaw results lie between 0 and a full turn, so a negative yaw written in the table would
        // be compared 360 degrees higher. Pitch keeps its sign, as in the case that ends at -5.
        if (!c.pitch && expected < 0.0f) expected += 2.0f * std::numbers::pi_v<float>;
        EXPECT_NEAR(angle, expected, 1e-5f) << c.what;
    }
}

TEST(VehicleTypesTest, PlateHardnessFollowsTheEquipmentClassBands) {
    struct Case {
        std::int32_t equipmentClass;
        float thickness;
        std::int32_t quality;
        std::int32_t hardness;
    };
    // The cast cuts off the fraction: 16 mm gives 317.3 and so 317, 60 mm gives 243. The curve
    // meets the fixed values at both ends, with about 320.0 at 15 mm and 220.2 at 119 mm, so there
    // is no jump.
    const auto curve = [](double t) {
        return static_cast<std::int32_t>(((-9.0354e-05 * t + 0.030232) * t - 3.5496) * t + 366.75);
    };
    // The thicknesses sit on both sides of the band limits, so a limit moved by one millimetre
    // shows up. Classes 9 and 12 behave as class 0. The nine tenths for quality turn 320 into 288
    // and 220 into 198.
    const Case cases[] = {
        // Class 0 bands are open above; a quality other than 0 takes nine
        // tenths; 19.5 mm rounds to 20.
        {0, 19.4f, 0, 320}, {0, 19.5f, 0, 310}, {0, 29.0f, 0, 310}, {0, 30.0f, 0, 280}, {0, 42.0f, 0, 280},
        {0, 43.0f, 0, 260}, {0, 56.0f, 0, 260}, {0, 57.0f, 0, 240}, {0, 127.0f, 0, 240}, {0, 128.0f, 0, 220},
        {0, 10.0f, 3, 288}, {0, 128.0f, 1, 198}, {9, 10.0f, 0, 320}, {12, 128.0f, 0, 220},
        // Classes 1 to 6 close their bands above; quality plays no part.
        {1, 30.0f, 3, 342}, {1, 31.0f, 0, 262}, {1, 80.0f, 0, 262}, {1, 81.0f, 0, 255}, {1, 120.0f, 0, 255},
        {1, 121.0f, 0, 241}, {2, 60.0f, 0, 430}, {2, 61.0f, 0, 340}, {2, 80.0f, 0, 340}, {2, 81.0f, 0, 300},
        {3, 15.0f, 0, 415}, {3, 16.0f, 0, 330}, {3, 30.0f, 0, 330}, {3, 31.0f, 0, 320}, {3, 50.0f, 0, 320},
        {3, 51.0f, 0, 285}, {3, 81.0f, 0, 266}, {4, 16.0f, 0, 309}, {4, 50.0f, 0, 309}, {4, 51.0f, 0, 285},
        {4, 81.0f, 0, 266}, {5, 31.0f, 0, 278}, {5, 80.0f, 0, 266}, {5, 81.0f, 0, 220}, {6, 80.0f, 0, 252},
        {6, 81.0f, 0, 220},
        // Classes 7 and 8 follow a curve between 15 and 120 mm.
        {7, 15.0f, 0, 320}, {7, 16.0f, 0, curve(16)}, {7, 60.0f, 0, curve(60)}, {8, 119.0f, 0, curve(119)},
        {8, 120.0f, 0, 220},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DefaultPlateHardness(c.equipmentClass, c.thickness, c.quality), c.hardness)
            << "class " << c.equipmentClass << " " << c.thickness << " mm quality " << c.quality;
    }
}

// A row with a hull, three positions and a few plates, prepared on its own.
struct PreparedRow : testing::Test {
    // Row 0 is the empty row that preparation has to leave alone; row 1 is the one under test.
    std::vector<VehicleType> rows = std::vector<VehicleType>(2);
    // A reference into the vector, so it must be declared after it, and it dangles once the vector
    // grows. A test that adds a row has to index the rows from then on.
    VehicleType& type = rows[1];

    void SetUp() override {
        type.index = 1;
        type.equipmentClass = 3;
        // Hull and aim height are left at their defaults here, so preparation has to derive them
        // from this value.
        type.height = 2.0f;
        type.mounts[0].part = {1, 0};
        type.positions[0].ref = {24, 0};                 // no exit hatch, no via: gains one
        type.positions[1].ref = {19, 0};
        type.positions[1].via = {24, 0};                 // leaves through the driver's
        type.positions[2].ref = {18, 0};
        type.positions[2].exitHatch = 0;                 // the first hatch, already there
        type.positions[2].ownHatch = 1;                  // the flag: gains its own
        // Slot 0 is taken, so the first hatch that preparation adds lands in slot 1.
        type.hatches[0] = {5, 18, 0, 9, 11, 0, 0};
        type.plates[0] = {{1, 0}, 1, 0, 7, 40.0f, 0.0f, 0, 0.0f, 0};   // class 3, kind 7, 30-50 mm: kind 8
        type.plates[1] = {{1, 0}, 3, 0, 1, 600.0f, 0.0f, 0, 0.0f, 0};  // soft material
        type.plates[2] = {{1, 0}, 6, 0, -1, 10.0f, 0.0f, 0, 0.0f, 0};  // kind outside the table: steel
        type.plates[3] = {{1, 0}, 7, 0, 7, 20.0f, 0.0f, 0, 0.0f, 333}; // has its hardness
        type.plates[4] = {{1, 0}, 8, 0, 7, 0.0f, 0.0f, 0, 0.0f, 0};    // no thickness
    }
};

TEST_F(PreparedRow, HeightsFollowTheOverallHeight) {
    rows.push_back(type);  // moves the rows: read them by index below
    // This row has the same overall height as row 1 but brings its own two heights, which
    // preparation must not overwrite.
    rows[2].hullHeight = 1.2f;
    rows[2].aimHeight = 0.7f;
    PrepareVehicleTypeRows(rows);
    // Nine tenths of the overall height: 2.0 gives 1.8.
    EXPECT_FLOAT_EQ(rows[1].hullHeight, 1.8f);
    EXPECT_FLOAT_EQ(rows[1].aimHeight, 1.8f);
    EXPECT_FLOAT_EQ(rows[2].hullHeight, 1.2f) << "a stored hull height stays";
    EXPECT_FLOAT_EQ(rows[2].aimHeight, 0.7f);
    EXPECT_EQ(rows[0].hullHeight, 0.0f) << "row 0 stays empty";
}

TEST_F(PreparedRow, PositionsGainTheHatchesTheyNeedInTheFirstFreeSlots) {
    PrepareVehicleTypeRows(rows);
    // One stored hatch and two added ones: position 0's exit takes slot 1 and position 2's own
    // hatch takes slot 2.
    ASSERT_EQ(type.HatchDefCount(), 3);
    EXPECT_EQ(type.positions[0].exitHatch, 1);
    EXPECT_EQ(type.hatches[1].kind, 2);
    EXPECT_EQ(type.hatches[1].role, 24);
    EXPECT_EQ(type.hatches[1].poseInHatch, 9);
    EXPECT_EQ(type.hatches[1].poseOutside, 11);
    EXPECT_EQ(type.positions[1].exitHatch, kNoVehicleHatch) << "it passes through the driver's position";
    // The field changes its meaning during preparation. It goes in as a flag, here 1, and comes
    // out as the index of the hatch that was added, here 2.
    EXPECT_EQ(type.positions[2].ownHatch, 2);
    EXPECT_EQ(type.hatches[2].role, 18);
    // A flag of 0 has to be rewritten, because as an index 0 would name the first hatch.
    EXPECT_EQ(type.positions[0].ownHatch, kNoVehicleHatch) << "a clear flag means none";
    EXPECT_EQ(type.positions[1].ownHatch, kNoVehicleHatch);
}

TEST_F(PreparedRow, AFullHatchListAddsNothing) {
    // Every slot gets a kind, so no free one is left for the exit position 0 needs or for position
    // 2's own hatch.
    for (VehicleHatchDef& hatch : type.hatches) hatch = {9, 0, 0, 9, 11, 0, 0};
    PrepareVehicleTypeRows(rows);
    EXPECT_EQ(type.HatchDefCount(), kMaxVehicleHatches);
    EXPECT_EQ(type.positions[0].exitHatch, kNoVehicleHatch);
    EXPECT_EQ(type.positions[2].ownHatch, 1) << "the flag keeps its value";
    EXPECT_EQ(type.hatches[19].kind, 9);
}

TEST_F(PreparedRow, PlatesGetTheirHardnessFromMaterialAndClass) {
    PrepareVehicleTypeRows(rows);
    // Equipment class 3 at 40 mm falls in the band from 31 to 50 mm, which gives 320.
    EXPECT_EQ(type.plates[0].hardness, 320);
    EXPECT_EQ(type.plates[0].armourKind, 8);
    // The material decides here: 600 mm in class 3 would give 266 as steel.
    EXPECT_EQ(type.plates[1].hardness, 250) << "soft material";
    EXPECT_EQ(type.plates[1].armourKind, 1);
    EXPECT_EQ(type.plates[2].hardness, 415) << "an unknown kind counts as steel";
    // A stored hardness wins over the derived one, which would be 330 for 20 mm in class 3.
    EXPECT_EQ(type.plates[3].hardness, 333);
    // A plate without thickness keeps hardness 0 and does not get the value of the thinnest band.
    EXPECT_EQ(type.plates[4].hardness, 0);
}

TEST_F(PreparedRow, RunningTheStepsTwiceAddsHatchesTwiceSoTheProgramRunsThemOnce) {
    PrepareVehicleTypeRows(rows);
    // The first run leaves three hatches. The second adds one for each of the three positions,
    // because kNoVehicleHatch reads as a set flag as well, and that makes 6.
    PrepareVehicleTypeRows(rows);
    // Every own-hatch index written by the first run reads as a set flag.
    EXPECT_EQ(type.HatchDefCount(), 6);

    // The program's own table: a row given a position without a way out
    // gains one hatch however often start-up asks.
    ResetTypeTablePreparation();
    // The writable view of the same table that kVehicleTypes reads, so the edit below shows up in
    // the checks.
    VehicleType& pickup = VehicleTypesForPreparation()[25];
    pickup.positions[2].exitHatch = kNoVehicleHatch;
    PrepareVehicleTypes();
    // The second call finds the table already prepared and changes nothing, so the count is 3 + 1
    // = 4 and not higher.
    PrepareVehicleTypes();
    EXPECT_TRUE(VehicleTypesPrepared());
    EXPECT_EQ(kVehicleTypes[25].HatchDefCount(), 4);
    // The edited row is shared by the whole program, so it has to be put back before another test
    // reads it.
    ResetTypeTablePreparation();
    EXPECT_EQ(kVehicleTypes[25].HatchDefCount(), 3) << "the reset puts the rows back as compiled";
    EXPECT_EQ(kVehicleTypes[25].positions[2].exitHatch, 2);
    EXPECT_FALSE(VehicleTypesPrepared());
}

TEST(VehicleTypesTest, TheShippedRowsPrepareWithoutAddedHatchesAndWithHardPlates) {
    // Starts from the compiled rows, whatever an earlier test left in the shared table.
    ResetTypeTablePreparation();
    PrepareVehicleTypes();
    for (std::int32_t row : kFilledRows) {
        const VehicleType& t = kVehicleTypes[static_cast<std::size_t>(row)];
        // Each position in the shipped rows already has its way out, so preparation has nothing to
        // add. A new row that forgets an exit hatch makes this count differ.
        EXPECT_EQ(t.HatchDefCount(), t.hatchCount) << row;
        EXPECT_GT(t.aimHeight, 0.0f) << row;
        for (std::int32_t i = 0; i < t.PositionDefCount(); ++i) {
            EXPECT_EQ(t.positions[i].ownHatch, kNoVehicleHatch) << row << " position " << i;
        }
        for (std::int32_t i = 0; i < t.PlateDefCount(); ++i) {
            EXPECT_GT(t.plates[i].hardness, 0) << row << " plate " << i;
        }
    }
    EXPECT_EQ(kVehicleTypes[28].plates[0].hardness, 250) << "the bunker's earth and logs";
    ResetTypeTablePreparation();
}

// Display names over a small string table: row 23 has a variant and a
// qualifier, row 25 neither.
class VehicleNamesTest : public testing::Test {
protected:
    // Declared before the environment, so it is built first and destroyed last.
    OsFakeBackend fake;
    Environment environment{nullptr};

    void SetUp() override {
        // The nations outlive a single test, so they are reset both before and after each one.
        ResetNations();
        // Keys are line numbers in the "name" entry. Row 23 takes its class from 776 and the short
        // form from 777, and its name, variant and qualifier from 784 to 786. Row 25 uses 780 and
        // 781 for the class and 787 for the name.
        const std::map<int, const char*> names = {
            {776, "Carrier"}, {777, "APC"}, {780, "Truck"}, {781, "Trk"},
            {784, "Tracked carrier"}, {785, "P"}, {786, "missile"}, {787, "Pickup"},
        };
        StringTableWriter writer;
        ASSERT_TRUE(writer.BeginEntry("name"));
        for (int line = 0; line <= names.rbegin()->first; ++line) {
            const auto at = names.find(line);
            ASSERT_TRUE(writer.AddLine(at != names.end() ? at->second : ""));
        }
        ASSERT_TRUE(writer.BeginEntry("headquarters"));
        ASSERT_TRUE(writer.AddLine("HQ"));
        ASSERT_TRUE(writer.BeginEntry("ordinalnumbers"));
        // The ordinal for unit number n stands on line n - 1, so number 2 reads "2nd".
        for (const char* ordinal : {"1st", "2nd", "3rd"}) ASSERT_TRUE(writer.AddLine(ordinal));
        ASSERT_EQ(environment.Strings().LoadText(writer.Text().data(), writer.Text().size()), 0);
    }
    void TearDown() override { ResetNations(); }
};

TEST_F(VehicleNamesTest, TheTypeNameTakesItsVariantUnlessShortAndItsQualifier) {
    std::string text;
    AppendVehicleTypeName(text, false, 23);
    EXPECT_EQ(text, "Tracked carrier P (missile)");
    // The name is appended, so text already in the string stays in front. The short form drops the
    // variant P but keeps the qualifier.
    text = "> ";
    AppendVehicleTypeName(text, true, 23);
    EXPECT_EQ(text, "> Tracked carrier (missile)");
    text.clear();
    AppendVehicleTypeName(text, false, 25);
    EXPECT_EQ(text, "Pickup");
}

TEST_F(VehicleNamesTest, EachStyleBuildsItsForm) {
    struct Case {
        const char* what;
        std::int32_t row;
        VehicleNameParts parts;
        const char* name;
    };
    // Builds the parts of a name in the order the table below uses. The nation is 0 unless a case
    // names one, and the service branch is 1 throughout.
    const auto parts = [](std::int32_t style, std::int32_t number, bool hq, const char* custom, bool shortName,
                          std::int32_t nation = 0) {
        VehicleNameParts p;
        p.style = style;
        p.unitNumber = number;
        p.headquarters = hq;
        p.customName = custom;
        p.shortName = shortName;
        p.nation = nation;
        p.serviceBranch = 1;
        return p;
    };
    // A custom name takes the place of number and class and is followed by a blank, which remains
    // when nothing comes after it: "Rust ". In style 5 the parentheses bring a blank of their own,
    // hence the two blanks after "Ox".
    const Case cases[] = {
        {"style 0: type name, a blank, the class", 23, parts(0, 2, false, "", false),
         "Tracked carrier P (missile) Carrier"},
        {"style 0 short", 23, parts(0, 2, false, "", true), "Tracked carrier (missile) APC"},
        {"style 0 with a custom name it does not write", 25, parts(0, 0, false, "Rust", false), "Pickup Truck"},
        {"style 1: the type name alone", 23, parts(1, 2, true, "Rust", false), "Tracked carrier P (missile)"},
        {"style 2: the number in digits and the class", 25, parts(2, 2, false, "", false), "2 Truck"},
        {"style 3: the number in words", 25, parts(3, 2, false, "", true, 1), "2nd Trk"},
        {"style 4: a headquarters", 25, parts(4, 2, true, "", false), "HQ Truck"},
        {"style 4: a custom name stands for the number and class", 25, parts(4, 2, false, "Rust", false), "Rust "},
        {"style 4: a headquarters with a custom name", 25, parts(4, 2, true, "Rust", false), "HQ Rust "},
        {"style 2 without number", 23, parts(2, 0, false, "", false), "Carrier"},
        {"style 5: the type name in parentheses", 25, parts(5, 3, false, "", false), "3 Truck (Pickup)"},
        {"style 5 with a custom name", 23, parts(5, 0, false, "Ox", true), "Ox  (Tracked carrier (missile))"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so that no text is carried over from the case before.
        std::string text;
        FormatVehicleName(c.row, text, c.parts);
        EXPECT_EQ(text, c.name) << c.what;
    }
    // Style 5 with nothing else to write: a row without class text.
    std::string text;
    FormatVehicleName(0, text, parts(5, 0, false, "", false));
    EXPECT_EQ(text, "") << "row 0 has no texts: line 0 is empty";
}

}  // namespace
