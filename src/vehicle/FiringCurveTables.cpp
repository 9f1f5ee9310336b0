#include "vehicle/FiringCurveTables.h"

#include <algorithm>

#include "map/CrewWeapon.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/GunTypes.h"
#include "vehicle/LauncherTypes.h"
#include "vehicle/MortarTypes.h"
#include "vehicle/RoundClasses.h"

FiringCurveTable gGunCurves;
FiringCurveTable gLauncherCurves;
FiringCurveTable gMortarCurves;

CurveBuildCursor gGunCurveCursor;
CurveBuildCursor gLauncherCurveCursor;
CurveBuildCursor gMortarCurveCursor;

namespace {

constexpr float kShortestCurveRange = 300.0f;
constexpr float kLongestCurveRange = 6000.0f;

// One family's build: walks the type rows from the cursor, appending an
// entry per row (on first reaching it) and a curve per ammunition entry up
// to the list's first empty one. makeCurve(row, entry) builds one curve.
// Without buildAll it returns after one curve; a row without ammunition
// costs no curve and is passed over at once.
template <typename Row, typename MakeCurve>
void BuildFamily(FiringCurveTable& table, CurveBuildCursor& cursor, const Row* rows, std::int32_t rowCount,
                 bool buildAll, MakeCurve makeCurve) {
    for (; cursor.type < rowCount; ++cursor.type, cursor.ammo = 0) {
        if (table.size() <= static_cast<std::size_t>(cursor.type)) table.resize(cursor.type + 1);
        const Row& row = rows[cursor.type];
        FiringCurveEntry& entry = table[cursor.type];
        while (cursor.ammo < kWeaponAmmoEntries && row.ammo[cursor.ammo].row != 0) {
            entry.push_back(makeCurve(row, row.ammo[cursor.ammo]));
            ++cursor.ammo;
            if (!buildAll) return;
        }
    }
}

void BuildGunCurves(bool buildAll) {
    BuildFamily(gGunCurves, gGunCurveCursor, kGunTypes, kGunTypeCount, buildAll,
                [](const GunType& row, const WeaponAmmoEntry& ammo) {
                    return MakeFiringCurve(row.maxRange, ammo.row, ammo.speed, 0.0f, 0, 0);
                });
}

void BuildLauncherCurves(bool buildAll) {
    BuildFamily(gLauncherCurves, gLauncherCurveCursor, kLauncherTypes, kLauncherTypeCount, buildAll,
                [](const LauncherType& row, const WeaponAmmoEntry& ammo) {
                    const AmmoType& round = AmmoTypeAt(ammo.row);
                    return MakeFiringCurve(row.maxRange, ammo.row, ammo.speed, round.motorThrust,
                                           round.motorStartStep, round.motorEndStep);
                });
}

void BuildMortarCurves(bool buildAll) {
    BuildFamily(gMortarCurves, gMortarCurveCursor, kMortarTypes, kMortarTypeCount, buildAll,
                [](const MortarType& row, const WeaponAmmoEntry& ammo) -> std::unique_ptr<FiringCurve> {
                    // A mortar's list stores each round's greatest range.
                    const AmmoType& round = AmmoTypeAt(ammo.row);
                    auto curve = std::make_unique<MortarCurve>();
                    BuildMortarCurve(round.DragDiameter(), round.projectileMass, round.dragClass,
                                     round.DragModifier(), ammo.speed, row.maxElevation, *curve);
                    return curve;
                });
}

const FiringCurveTable* TableOf(std::int32_t family) {
    switch (family) {
        case CrewWeapon::kGun: return &gGunCurves;
        case CrewWeapon::kLauncher: return &gLauncherCurves;
        case CrewWeapon::kMortar: return &gMortarCurves;
        default: return nullptr;
    }
}

}  // namespace

std::unique_ptr<FiringCurve> MakeFiringCurve(float maximumRange, std::int32_t ammoRow, float muzzleSpeed,
                                             float motorThrust, std::int32_t motorStart, std::int32_t motorEnd) {
    const float range = std::clamp(maximumRange, kShortestCurveRange, kLongestCurveRange);
    const AmmoType& round = AmmoTypeAt(ammoRow);
    const RoundClassEffect& effect = EffectOfAmmo(ammoRow);
    if (effect.Flag(4)) {
        return std::make_unique<FlatFireCurve>(muzzleSpeed, RoundClassAt(round.roundClass).flightSpeed,
                                               !effect.Flag(5));
    }
    auto curve = std::make_unique<DirectFireCurve>();
    BuildDirectFireCurve(muzzleSpeed, round.DragDiameter(), round.projectileMass, round.dragClass,
                         round.DragModifier(), motorThrust, motorStart, motorEnd, range, *curve);
    return curve;
}

void BuildBallisticTables(bool buildAll) {
    BuildGunCurves(buildAll);
    BuildLauncherCurves(buildAll);
    BuildMortarCurves(buildAll);
}

bool BallisticTablesComplete() {
    return gGunCurveCursor.type >= kGunTypeCount && gLauncherCurveCursor.type >= kLauncherTypeCount &&
           gMortarCurveCursor.type >= kMortarTypeCount;
}

const FiringCurve* BuiltFiringCurve(std::int32_t family, std::int32_t typeRow, std::int32_t entry) {
    const FiringCurveTable* table = TableOf(family);
    if (table == nullptr || typeRow < 0 || entry < 0 || static_cast<std::size_t>(typeRow) >= table->size()) {
        return nullptr;
    }
    const FiringCurveEntry& curves = (*table)[typeRow];
    return static_cast<std::size_t>(entry) < curves.size() ? curves[entry].get() : nullptr;
}

void ResetBallisticTables() {
    gGunCurves.clear();
    gLauncherCurves.clear();
    gMortarCurves.clear();
    gGunCurveCursor = {};
    gLauncherCurveCursor = {};
    gMortarCurveCursor = {};
}
