#pragma once
// The start-up check of the weapon and ammunition tables: every row a
// weapon, a mortar, a battery or a soldier's kit names must be a row the
// program knows, down to the rounds' warheads, round classes and models and
// the sights' types and night devices. The walk stops at the first empty or
// missing row and names its table and row; start-up then ends
// (soldier/SoldierTableCheck.h walks from the soldier kinds and calls this
// walk for what a kind issues).
//
// The tables are handed in as views so that a test can walk fixture tables;
// the defaults are the program's own.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "combat/ArtilleryWeapons.h"
#include "combat/PenetrationModel.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/GunTypes.h"
#include "vehicle/LauncherTypes.h"
#include "vehicle/MortarTypes.h"
#include "vehicle/RoundClasses.h"
#include "vehicle/SightTables.h"
#include "vehicle/WarheadTypes.h"
#include "vehicle/WeaponModels.h"
#include "vehicle/WeaponRatings.h"

// The empty or missing row the walk stopped at, or a row whose own values
// do not hold together (detail says which).
struct TableFault {
    std::string table;
    std::int32_t row = 0;
    // "<table> row <row> is empty", or "... is missing" for a row past the
    // table's end; with a detail "<table> row <row>: <detail>".
    bool missing = false;
    std::string detail;
    std::string Text() const;
};

struct WeaponTables {
    std::span<const GunType> guns{kGunTypes};
    std::span<const GunVariant> gunVariants{kGunVariants};
    std::span<const WeaponSet> weaponSets{kWeaponSets};
    std::span<const GunClass> gunClasses{kGunClasses};
    std::span<const LauncherType> launchers{kLauncherTypes};
    std::span<const MortarType> mortars{kMortarTypes};
    std::span<const ExplosiveType> explosives{kExplosiveTypes};
    std::span<const AmmoType> ammo{kAmmoTypes};
    std::span<const WarheadType> warheads{kWarheadTypes};
    std::span<const PenetratorKind> penetrators{kPenetratorKinds};
    std::span<const RoundClass> roundClasses{kRoundClasses};
    std::span<const RoundClassEffect> effects{kRoundClassEffects};
    std::span<const ProjectileModel> projectileModels{kProjectileModels};
    std::span<const ViewDevice> viewDevices{kViewDevices};
    std::span<const SightType> sightTypes{kSightTypes};
    std::span<const NightDevice> nightDevices{kNightDevices};
    std::span<const WeaponModelRow> weaponModels{kWeaponModelNames};
    std::span<const ArtilleryWeaponInfo> artillery{kArtilleryWeapons};
    std::span<const WeaponRating> ratings{kWeaponRatings};
};

// One walk over the tables; each step answers false once a fault was found
// (the first fault is kept).
class WeaponTableWalk {
public:
    explicit WeaponTableWalk(const WeaponTables& tables) : t_(tables) {}

    // A gun index as a kit names it: a row, a variant (72 to 76) or a
    // weapon set (78 and above), each choice walked. A set whose choices
    // differ in the crew-served flag is refused: the weapon made of a set
    // takes its form from the first choice.
    bool Gun(std::int32_t index);
    bool Launcher(std::int32_t row);
    bool Mortar(std::int32_t row);
    bool Explosive(std::int32_t row);
    // A round: its warhead with the warhead's penetrator kind, round class,
    // effect row and model. A round whose penetrator penetrates (size class
    // 1 or more) needs a core diameter, a calibre and a weight above 0: the
    // penetration laws divide by them.
    bool Ammo(std::int32_t row);
    // A sight: its type and night device.
    bool ViewDevice(std::int32_t row);
    // A rating class: inside kWeaponRatings and, unless it is class 0 (which
    // rates nothing), holding some value. With a target class, the row must
    // rate that class.
    bool Rating(std::int32_t ratingClass, std::int32_t targetClass = -1);
    // Every row of the weapon tables that holds a weapon, and every load of
    // the batteries.
    bool AllWeapons();

    const std::optional<TableFault>& Fault() const { return fault_; }
    // Records the fault (the first one only); false.
    bool Refuse(const char* table, std::int32_t row, bool missing);
    // The same for a row whose values do not hold together.
    bool RefuseValue(const char* table, std::int32_t row, std::string detail);

private:
    bool GunRow(std::int32_t row);
    bool AmmoList(const WeaponAmmoEntry (&list)[kWeaponAmmoEntries]);
    bool WeaponModel(std::int32_t row);
    // The crew-served flag of what a gun index makes (a set: its first
    // choice's).
    std::int32_t CrewServed(std::int32_t index) const;

    const WeaponTables& t_;
    std::optional<TableFault> fault_;
};
