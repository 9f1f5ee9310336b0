// The start-up data check: the program's own tables hold together, and a
// fixture table that names an empty or missing row is refused with that
// row's table and number (the first fault found), from a soldier kind's
// role down to a round's warhead and a sight's night device.
#include "soldier/SoldierTableCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

TEST(SoldierTableCheckTest, TheProgramsTablesHoldTogether) {
    const std::optional<TableFault> fault = CheckStaticTables();
    // The text is evaluated only when the expectation fails, that is when a fault exists, so an
    // empty optional is not dereferenced here.
    EXPECT_FALSE(fault.has_value()) << fault->Text();
}

// Copies of the program's tables, each spoiled in one place by a case.
struct Fixture {
    // Rows are copied in order from the start, so an index into a copy is the row number that the
    // fault text gives. The copies can be written to without touching the program's tables, which
    // the other tests also start from.
    std::vector<SoldierKindInfo> kinds{kSoldierKinds.begin(), kSoldierKinds.end()};
    std::vector<SoldierRole> roles{kSoldierRoles.begin(), kSoldierRoles.end()};
    std::vector<SoldierKitInfo> kits{kSoldierKits.begin(), kSoldierKits.end()};
    std::vector<SoldierLoadoutInfo> loadouts{kSoldierLoadouts.begin(), kSoldierLoadouts.end()};
    std::vector<SoldierModelInfo> models{kSoldierModels.begin(), kSoldierModels.end()};
    std::vector<BodyKitInfo> bodyKits{kBodyKits.begin(), kBodyKits.end()};
    // std::begin and std::end also accept built-in arrays, which have no begin() member.
    std::vector<GunType> guns{std::begin(kGunTypes), std::end(kGunTypes)};
    std::vector<LauncherType> launchers{std::begin(kLauncherTypes), std::end(kLauncherTypes)};
    std::vector<AmmoType> ammo{kAmmoTypes.begin(), kAmmoTypes.end()};
    std::vector<WarheadType> warheads{kWarheadTypes.begin(), kWarheadTypes.end()};
    std::vector<ViewDevice> viewDevices{kViewDevices.begin(), kViewDevices.end()};
    std::vector<SightType> sightTypes{kSightTypes.begin(), kSightTypes.end()};
    std::vector<ArtilleryWeaponInfo> artillery{kArtilleryWeapons.begin(), kArtilleryWeapons.end()};
    std::vector<NationRow> nations{std::begin(kNations), std::end(kNations)};
    std::vector<TeamType> teamTypes{kTeamTypes.begin(), kTeamTypes.end()};
    std::vector<SquadType> squadTypes{kSquadTypes.begin(), kSquadTypes.end()};
    std::vector<FormationType> formationTypes{std::begin(kFormationTypes), std::end(kFormationTypes)};

    // Gathers the vectors as they stand at the moment of the call, so it has to be called again
    // after a case has spoiled one. Tables that have no copy here, such as the mortars, penetrator
    // kinds, night devices and fitness weights, keep what SoldierTables starts with; the cases
    // reach them by spoiling the row that refers to them.
    SoldierTables Tables() const {
        SoldierTables t;
        t.kinds = kinds;
        t.roles = roles;
        t.kits = kits;
        t.loadouts = loadouts;
        t.models = models;
        t.bodyKits = bodyKits;
        t.weapons.guns = guns;
        t.weapons.launchers = launchers;
        t.weapons.ammo = ammo;
        t.weapons.warheads = warheads;
        t.weapons.viewDevices = viewDevices;
        t.weapons.sightTypes = sightTypes;
        t.weapons.artillery = artillery;
        t.units.nations = nations;
        t.units.teamTypes = teamTypes;
        t.units.squadTypes = squadTypes;
        t.units.formationTypes = formationTypes;
        return t;
    }
};

// A reference outside a table, below zero or past the end, is reported as missing, while a row
// that exists but has no content is reported as empty. The row named is the one referred to, not
// the one holding the reference: kind 300 with role 40 yields kSoldierRoles row 40. Faults within
// a row, such as a bad symbol or a repeated code, name that row itself.
TEST(SoldierTableCheckTest, ATableNamingAnEmptyOrMissingRowIsRefusedByTableAndRow) {
    struct Case {
        const char* what;
        // Changes one copied table in place; it runs only after the untouched copies have passed
        // the check.
        std::function<void(Fixture&)> spoil;
        const char* text;
    };
    // The cases lean on the real contents of the tables: emptying role 2 or round 3 is noticed
    // only because some other row refers to it, so a change to the program's data may call for new
    // row numbers here. Bounds are tested at the edge in places: kSoldierKindCount is 563, the
    // first row past the kinds. For a repeated code or stored id the later row is named first,
    // then the earlier one. A composition entry's type is looked up among squads, teams or
    // formations, depending on the entry.
    const Case cases[] = {
        {"a kind whose role is empty", [](Fixture& f) { f.roles[2].name = ""; }, "kSoldierRoles row 2 is empty"},
        {"a kind whose role is past the table",
         [](Fixture& f) { f.kinds[300] = SoldierKindInfo{300, 901, 40, 1, 1, 1, 1}; }, "kSoldierRoles row 40 is missing"},
        {"a kind whose kit is empty", [](Fixture& f) { f.kinds[3].kit = 60; }, "kSoldierKits row 60 is empty"},
        {"a kind whose loadout is past the table", [](Fixture& f) { f.kinds[4].loadout = 140; },
         "kSoldierLoadouts row 140 is missing"},
        {"a kind whose model has no name", [](Fixture& f) { f.models[4].name[0] = '\0'; },
         "kSoldierModels row 4 is empty"},
        {"a kit whose body kit has no code", [](Fixture& f) { f.kits[19].bodyKit = 6; }, "kBodyKits row 6 is empty"},
        {"a kit naming an empty mortar", [](Fixture& f) { f.kits[14].mortar = 3; }, "kMortarTypes row 3 is missing"},
        {"a loadout naming an empty launcher", [](Fixture& f) { f.loadouts[100].launcher = 5; },
         "kLauncherTypes row 5 is empty"},
        {"a rifle whose round is empty", [](Fixture& f) { f.ammo[3] = AmmoType{3}; }, "kAmmoTypes row 3 is empty"},
        {"a gun naming a round past the table", [](Fixture& f) { f.guns[4].ammo[0].row = 264; },
         "kAmmoTypes row 264 is missing"},
        {"a round whose warhead is empty", [](Fixture& f) { f.warheads[13] = WarheadType{13}; },
         "kWarheadTypes row 13 is empty"},
        {"a round whose warhead names a penetrator kind past the table", [](Fixture& f) { f.warheads[13].kind = 12; },
         "kPenetratorKinds row 12 is missing"},
        {"a penetrating round without a core diameter", [](Fixture& f) { f.ammo[3].coreDiameter = 0.0f; },
         "kAmmoTypes row 3: a penetrating round without a core diameter, calibre or weight"},
        {"a penetrating round without a weight", [](Fixture& f) { f.ammo[3].projectileMass = -1.0f; },
         "kAmmoTypes row 3: a penetrating round without a core diameter, calibre or weight"},
        {"a launcher whose sight is empty", [](Fixture& f) { f.launchers[16].viewDevice = 12; },
         "kViewDevices row 12 is empty"},
        {"a sight bringing a night device past the table", [](Fixture& f) { f.sightTypes[17].nightVisionLevel = 5; },
         "kNightDevices row 5 is missing"},
        {"a weapon set naming an empty gun", [](Fixture& f) { f.guns[31] = GunType{31, 131}; },
         "kGunTypes row 31 is empty"},
        {"a battery's load naming an empty round", [](Fixture& f) { f.artillery[2].load[0].ammoRow = 2; },
         "kAmmoTypes row 2 is empty"},
        {"a nation's branch naming a fitness profile past the table",
         [](Fixture& f) { f.nations[3].services[7].fitnessProfile = 3; }, "kFitnessWeights row 3 is missing"},
        {"a nation's empty branch naming a negative leadership profile",
         [](Fixture& f) { f.nations[0].services[0].leadershipProfile = -1; }, "kLeadershipWeights row -1 is missing"},
        {"a nation whose soldiers' nationality is past the table",
         [](Fixture& f) { f.nations[4].nationality = 5; }, "kNationalityNames row 5 is missing"},
        {"a team type naming a soldier kind past the table",
         [](Fixture& f) { f.teamTypes[3].soldierKinds[1] = kSoldierKindCount; }, "kSoldierKinds row 563 is missing"},
        {"a squad type naming a team type past the table", [](Fixture& f) { f.squadTypes[66].teamTypes[1] = 457; },
         "kTeamTypes row 457 is missing"},
        {"a squad type of one team", [](Fixture& f) { f.squadTypes[66].teamTypes[1] = 0; },
         "kSquadTypes row 66: 1 teams"},
        {"a squad type repeating a code", [](Fixture& f) { f.squadTypes[66].code = 39; },
         "kSquadTypes row 66: code 39 also in row 3"},
        {"a squad type of an unknown symbol", [](Fixture& f) { f.squadTypes[1].symbol = 3; },
         "kSquadTypes row 1: symbol 3"},
        {"a squad type naming a team after its list's end", [](Fixture& f) {
             // Zero ends a squad's list of teams, so the 19 behind it stands past the end. The gap
             // is what must be reported, not the single team left before it.
             f.squadTypes[1].teamTypes[1] = 0;
             f.squadTypes[1].teamTypes[2] = 19;
         },
         "kSquadTypes row 1: a team after the list's end"},
        {"a composition naming a squad type past the table",
         [](Fixture& f) { f.formationTypes[210].composition[1].type = 67; }, "kSquadTypes row 67 is missing"},
        {"a composition naming a team type past the table",
         [](Fixture& f) { f.formationTypes[210].composition[0].type = -1; }, "kTeamTypes row -1 is missing"},
        {"a formation type naming a nation past the table", [](Fixture& f) { f.formationTypes[200].nationality = 5; },
         "kNations row 5 is missing"},
        {"a formation type naming a service branch past the table",
         [](Fixture& f) { f.formationTypes[1].branches[2] = 16; }, "kServiceBranches row 16 is missing"},
        {"a formation type whose index is not its row", [](Fixture& f) { f.formationTypes[210].index = 211; },
         "kFormationTypes row 210: index 211"},
        {"a formation type repeating a stored id", [](Fixture& f) { f.formationTypes[211].storedId = 1001; },
         "kFormationTypes row 211: stored id 1001 also in row 210"},
        {"a formation type of an unknown echelon class", [](Fixture& f) { f.formationTypes[5].echelonClass = 7; },
         "kFormationTypes row 5: echelon class 7"},
        {"a real formation without a long name", [](Fixture& f) { f.formationTypes[240].name.longName = 0; },
         "kFormationTypes row 240: no name"},
        {"a composition entry of an unknown kind", [](Fixture& f) { f.formationTypes[241].composition[3].kind = 11; },
         "kFormationTypes row 241: element kind 11"},
        {"an availability value without a line", [](Fixture& f) { f.formationTypes[1].availability.keyed.value = 11; },
         "kFormationTypes row 1: availability 11"},
        {"a composition naming a formation past the table",
         [](Fixture& f) { f.formationTypes[211].composition[1].type = 321; }, "kFormationTypes row 321 is missing"},
    };
    // Each case gets a fresh fixture, so one case's damage cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // Passing here first shows that the fault found later comes from the spoiling alone. Being
        // an ASSERT, a failure leaves the whole test, and the remaining cases do not run.
        ASSERT_FALSE(CheckStaticTables(f.Tables()).has_value()) << "the copies hold together";
        c.spoil(f);
        const std::optional<TableFault> fault = CheckStaticTables(f.Tables());
        // Must hold before the text is read, because the optional may be empty.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->Text(), c.text);
    }
}

// The values planted here would be faults in a row that is checked: 9999 lies past the soldier
// kinds and the team types, and 99 past the nations. The test holds only while row 2 of these
// tables stays unused, so if the program's data ever fills one, another unused row has to be
// chosen. Nations are treated differently: the cases above expect a bad profile to be found even
// in an empty branch.
TEST(SoldierTableCheckTest, RowsNoTableUsesAreNotWalked) {
    Fixture f;
    f.teamTypes[2].soldierKinds[0] = 9999;  // a team type without a code
    f.squadTypes[2].teamTypes[0] = 9999;
    f.formationTypes[2].nationality = 99;  // a formation type without a stored id
    EXPECT_FALSE(CheckStaticTables(f.Tables()).has_value());
}

// Either fault is reported when it stands alone, as the cases above show. With both present the
// role is the one named, so the walk must reach the roles of the soldier kinds before the rounds.
// Reordering the checks would change the answer here.
TEST(SoldierTableCheckTest, OnlyTheFirstFaultIsNamed) {
    Fixture f;
    f.roles[2].name = "";
    f.ammo[3] = AmmoType{3};
    EXPECT_EQ(CheckStaticTables(f.Tables())->Text(), "kSoldierRoles row 2 is empty");
}

}  // namespace
