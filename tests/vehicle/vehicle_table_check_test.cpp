// The start-up check of the vehicle rows: the shipped rows hold together,
// and a copy spoilt in one place is refused naming the table and row (the
// vehicle row, or the weapon row a component reaches).
#include "vehicle/VehicleTableCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "soldier/SoldierTableCheck.h"

namespace {

// Spoils copies of the shipped vehicle and soldier role rows and compares the fault that the table
// check reports with the exact text expected. The fixture holds the copies, and its Check puts
// them in place of the vehicle and role tables before running CheckStaticTables, so an edit stays
// inside the fixture of the test that made it. One test checks the unspoilt copies, one goes
// through single faults, and one covers rows that the check passes over.
struct Fixture {
    std::vector<VehicleType> vehicles{kVehicleTypes.begin(), kVehicleTypes.end()};
    std::vector<SoldierRole> roles{kSoldierRoles.begin(), kSoldierRoles.end()};

    // The result is empty when no fault is found. Just the vehicles and roles are replaced, and
    // the other tables keep what SoldierTables starts with, so a text that names kGunTypes or
    // kLauncherTypes comes from a reference in a vehicle row and not from a change to the gun or
    // launcher rows.
    std::optional<TableFault> Check() const {
        SoldierTables tables;
        tables.vehicles = vehicles;
        tables.roles = roles;
        return CheckStaticTables(tables);
    }
};

// The spoil cases lean on this one: Check returns at most one fault, so a fault already in the
// shipped rows could be reported there in place of the expected one.
TEST(VehicleTableCheckTest, TheShippedRowsHoldTogether) {
    const Fixture f;
    const std::optional<TableFault> fault = f.Check();
    // The message after << is evaluated when the expectation fails, which is when a fault exists,
    // so an empty optional is not dereferenced on success.
    EXPECT_FALSE(fault.has_value()) << fault->Text();
}

TEST(VehicleTableCheckTest, ARowThatDoesNotHoldTogetherIsRefusedByTableAndRow) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> spoil;
        const char* text;
    };
    // The indexes are places in the arrays, while the texts name components, positions and mounts
    // by their two-number reference: mounts[8] of row 1 is reported as mount 3.3. Hatches and
    // plates are reported by index, so plates[7] is plate 7. The text can also name another row
    // than the one edited: blanking role 27 is reported at vehicle row 2, and ammoRow 264 as a
    // missing row of kAmmoTypes. Reordering a shipped row's entries can therefore change both the
    // index and the text needed here.
    const Case cases[] = {
        {"a component whose gun row is empty", [](Fixture& f) { f.vehicles[2].components[0].ref.code = 4; },
         "kGunTypes row 69 is empty"},
        {"a component whose launcher row is empty", [](Fixture& f) { f.vehicles[23].components[2].ref.code = 9; },
         "kLauncherTypes row 5 is empty"},
        {"a code no component kind has", [](Fixture& f) { f.vehicles[9].components[1].ref.code = 78; },
         "kVehicleTypes row 9: component 78.0 names no component kind"},
        {"a crew slot naming a position the row has not",
         [](Fixture& f) { f.vehicles[21].components[2].crew[0].position = {22, 0}; },
         "kVehicleTypes row 21: component 25.0 names no crew position 22.0"},
        {"a dependency on a component the row has not",
         [](Fixture& f) { f.vehicles[1].components[0].dependsOn[0] = {76, 1}; },
         "kVehicleTypes row 1: component 2.0 depends on no component"},
        {"via positions that lead back",
         [](Fixture& f) { f.vehicles[1].positions[1].via = {19, 0}; },
         "kVehicleTypes row 1: position 18.0 has via positions that turn in a loop"},
        {"a via position the row has not", [](Fixture& f) { f.vehicles[9].positions[2].via = {18, 1}; },
         "kVehicleTypes row 9: position 21.0 names no via position 18.1"},
        {"two positions of one reference", [](Fixture& f) { f.vehicles[25].positions[3].ref = {27, 0}; },
         "kVehicleTypes row 25: position 27.0 is named twice"},
        {"a role that is empty", [](Fixture& f) { f.roles[27].name = ""; },
         "kVehicleTypes row 2: position 27.0 names no soldier role"},
        {"an exit hatch past the hatches", [](Fixture& f) { f.vehicles[23].positions[4].exitHatch = 10; },
         "kVehicleTypes row 23: position 27.1 names no exit hatch"},
        {"a view device past the table", [](Fixture& f) { f.vehicles[1].positions[0].exposures[1].viewDevice = 55; },
         "kVehicleTypes row 1: position 24.0 names a view device outside kViewDevices"},
        {"a position riding on a gun mount", [](Fixture& f) { f.vehicles[1].positions[3].mount = {3, 1}; },
         "kVehicleTypes row 1: position 22.0 rides on no hull or turret 3.1"},
        {"a position kind past the table", [](Fixture& f) { f.vehicles[28].positions[8].kind = 11; },
         "kVehicleTypes row 28: position 27.6 names no position kind"},
        {"mounts whose parents turn in a loop",
         [](Fixture& f) { f.vehicles[1].mounts[3].parent = {3, 2}; },
         "kVehicleTypes row 1: mount 3.1 has parents that turn in a loop"},
        {"a parent the row has not", [](Fixture& f) { f.vehicles[21].mounts[7].parent = {3, 5}; },
         "kVehicleTypes row 21: mount 4.2 names no parent 3.5"},
        {"a sight mount the row has not", [](Fixture& f) { f.vehicles[1].mounts[8].sightMount = {3, 9}; },
         "kVehicleTypes row 1: mount 3.3 names no sight mount"},
        {"a hatch of a kind past the table", [](Fixture& f) { f.vehicles[2].hatches[2].kind = 16; },
         "kVehicleTypes row 2: hatch 2 names no hatch kind"},
        {"a plate on a part the row has not", [](Fixture& f) { f.vehicles[28].plates[7].part = {2, 0}; },
         "kVehicleTypes row 28: plate 7 covers no mount 2.0"},
        {"an armour kind past the table", [](Fixture& f) { f.vehicles[23].plates[3].armourKind = 14; },
         "kVehicleTypes row 23: plate 3 names no armour kind"},
        {"a mobility class past its table", [](Fixture& f) { f.vehicles[25].mobilityClass = 10; },
         "kVehicleTypes row 25: mobility class outside its table"},
        {"an engine kind past its table", [](Fixture& f) { f.vehicles[9].engineKind = 4; },
         "kVehicleTypes row 9: engine kind outside its table"},
        {"an add-on protection kind past its table", [](Fixture& f) { f.vehicles[21].eraKind = 4; },
         "kVehicleTypes row 21: add-on protection kind outside its table"},
        {"a target class past the ratings", [](Fixture& f) { f.vehicles[28].targetClass = 10; },
         "kVehicleTypes row 28: target class outside the ratings"},
        {"an equipment class past its table", [](Fixture& f) { f.vehicles[2].equipmentClass = 9; },
         "kVehicleTypes row 2: equipment class outside its table"},
        {"definitions that lose the summary's count",
         [](Fixture& f) { f.vehicles[9].components[1] = VehicleComponentDef{}; },
         "kVehicleTypes row 9: components 1 against the summary's 2"},
        {"a load of a round past the table", [](Fixture& f) { f.vehicles[2].cargoLoad[1].ammoRow = 264; },
         "kAmmoTypes row 264 is missing"},
        {"carried charges of an empty explosive row", [](Fixture& f) { f.vehicles[1].chargeRow = 0; },
         "kExplosiveTypes row 0 is empty"},
        {"a cargo weapon of an empty launcher row", [](Fixture& f) { f.vehicles[23].cargoWeapons[0].row = 5; },
         "kLauncherTypes row 5 is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, as a fault left from an earlier case could be reported in
        // place of this one's.
        Fixture f;
        c.spoil(f);
        const std::optional<TableFault> fault = f.Check();
        // The fault is dereferenced next, so an empty result has to end the test here; the cases
        // after it are then not run.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->Text(), c.text);
    }
}

TEST(VehicleTableCheckTest, RowsThatCannotBeBuiltAreNotWalked) {
    Fixture f;
    // A summary row naming nothing of its own, and a filled row whose hull
    // is taken away: neither can be built, so neither is checked.
    f.vehicles[10].mobilityClass = 99;
    f.vehicles[2].mounts[0].part = {};
    // The same edit is refused as gun row 69 in the cases above, where row 2 still has its hull.
    // Finding no fault here thus shows that the row was passed over, not that the edit is
    // harmless.
    f.vehicles[2].components[0].ref.code = 4;
    EXPECT_FALSE(f.Check().has_value());
}

}  // namespace
