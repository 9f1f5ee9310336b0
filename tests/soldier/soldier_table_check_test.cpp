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
    EXPECT_FALSE(fault.has_value()) << fault->Text();
}

// Copies of the program's tables, each spoiled in one place by a case.
struct Fixture {
    std::vector<SoldierKindInfo> kinds{kSoldierKinds.begin(), kSoldierKinds.end()};
    std::vector<SoldierRole> roles{kSoldierRoles.begin(), kSoldierRoles.end()};
    std::vector<GunType> guns{std::begin(kGunTypes), std::end(kGunTypes)};
    std::vector<LauncherType> launchers{std::begin(kLauncherTypes), std::end(kLauncherTypes)};
    std::vector<AmmoType> ammo{kAmmoTypes.begin(), kAmmoTypes.end()};
    std::vector<WarheadType> warheads{kWarheadTypes.begin(), kWarheadTypes.end()};
    std::vector<ViewDevice> viewDevices{kViewDevices.begin(), kViewDevices.end()};
    std::vector<SightType> sightTypes{kSightTypes.begin(), kSightTypes.end()};
    std::vector<ArtilleryWeaponInfo> artillery{kArtilleryWeapons.begin(), kArtilleryWeapons.end()};

    SoldierTables Tables() const {
        SoldierTables t;
        t.kinds = kinds;
        t.roles = roles;
        t.weapons.guns = guns;
        t.weapons.launchers = launchers;
        t.weapons.ammo = ammo;
        t.weapons.warheads = warheads;
        t.weapons.viewDevices = viewDevices;
        t.weapons.sightTypes = sightTypes;
        t.weapons.artillery = artillery;
        return t;
    }
};

TEST(SoldierTableCheckTest, ATableNamingAnEmptyOrMissingRowIsRefusedByTableAndRow) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> spoil;
        const char* text;
    };
    const Case cases[] = {
        {"a kind whose role is empty", [](Fixture& f) { f.roles[2].name = ""; }, "kSoldierRoles row 2 is empty"},
        {"a kind whose role is past the table",
         [](Fixture& f) { f.kinds[300] = SoldierKindInfo{300, 901, 40, 1, 1, 1, 1}; }, "kSoldierRoles row 40 is missing"},
        {"a rifle whose round is empty", [](Fixture& f) { f.ammo[3] = AmmoType{3}; }, "kAmmoTypes row 3 is empty"},
        {"a gun naming a round past the table", [](Fixture& f) { f.guns[4].ammo[0].row = 264; },
         "kAmmoTypes row 264 is missing"},
        {"a round whose warhead is empty", [](Fixture& f) { f.warheads[13] = WarheadType{13}; },
         "kWarheadTypes row 13 is empty"},
        {"a launcher whose sight is empty", [](Fixture& f) { f.launchers[16].viewDevice = 12; },
         "kViewDevices row 12 is empty"},
        {"a sight bringing a night device past the table", [](Fixture& f) { f.sightTypes[17].nightVisionLevel = 5; },
         "kNightDevices row 5 is missing"},
        {"a weapon set naming an empty gun", [](Fixture& f) { f.guns[31] = GunType{31, 131}; },
         "kGunTypes row 31 is empty"},
        {"a battery's load naming an empty round", [](Fixture& f) { f.artillery[2].load[0].ammoRow = 2; },
         "kAmmoTypes row 2 is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        ASSERT_FALSE(CheckStaticTables(f.Tables()).has_value()) << "the copies hold together";
        c.spoil(f);
        const std::optional<TableFault> fault = CheckStaticTables(f.Tables());
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->Text(), c.text);
    }
}

TEST(SoldierTableCheckTest, OnlyTheFirstFaultIsNamed) {
    Fixture f;
    f.roles[2].name = "";
    f.ammo[3] = AmmoType{3};
    EXPECT_EQ(CheckStaticTables(f.Tables())->Text(), "kSoldierRoles row 2 is empty");
}

}  // namespace
