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

// A copy of a built curve (the same trajectories as building it again).
std::unique_ptr<FiringCurve> CopyOf(const FiringCurve& curve) {
    if (const auto* direct = dynamic_cast<const DirectFireCurve*>(&curve)) {
        return std::make_unique<DirectFireCurve>(*direct);
    }
    if (const auto* flat = dynamic_cast<const FlatFireCurve*>(&curve)) return std::make_unique<FlatFireCurve>(*flat);
    if (const auto* mortar = dynamic_cast<const MortarCurve*>(&curve)) return std::make_unique<MortarCurve>(*mortar);
    return nullptr;
}

// An earlier built curve of the family with the same inputs: many rows are
// one weapon fielded by several armies, and integrating its trajectories
// again would only repeat the same arithmetic.
template <typename Row, typename SameInputs>
const FiringCurve* BuiltTwin(const FiringCurveTable& table, const Row* rows, std::int32_t typeRow,
                             const WeaponAmmoEntry& ammo, SameInputs sameInputs) {
    for (std::int32_t t = 0; t <= typeRow && static_cast<std::size_t>(t) < table.size(); ++t) {
        const FiringCurveEntry& built = table[t];
        for (std::size_t i = 0; i < built.size(); ++i) {
            if (built[i] != nullptr && sameInputs(rows[t], rows[t].ammo[i], rows[typeRow], ammo)) return built[i].get();
        }
    }
    return nullptr;
}

// One family's build: walks the type rows from the cursor, appending an
// entry per row (on first reaching it) and a curve per ammunition entry up
// to the list's first empty one. makeCurve(row, entry) builds one curve;
// sameInputs(row, entry, row, entry) says two entries would build the same
// one, which is then copied. Without buildAll it returns after one curve; a
// row without ammunition costs no curve and is passed over at once.
template <typename Row, typename MakeCurve, typename SameInputs>
void BuildFamily(FiringCurveTable& table, CurveBuildCursor& cursor, const Row* rows, std::int32_t rowCount,
                 bool buildAll, MakeCurve makeCurve, SameInputs sameInputs) {
    for (; cursor.type < rowCount; ++cursor.type, cursor.ammo = 0) {
        if (table.size() <= static_cast<std::size_t>(cursor.type)) table.resize(cursor.type + 1);
        const Row& row = rows[cursor.type];
        while (cursor.ammo < kWeaponAmmoEntries && row.ammo[cursor.ammo].row != 0) {
            const WeaponAmmoEntry& ammo = row.ammo[cursor.ammo];
            const FiringCurve* twin = BuiltTwin(table, rows, cursor.type, ammo, sameInputs);
            std::unique_ptr<FiringCurve> curve = twin != nullptr ? CopyOf(*twin) : nullptr;
            table[cursor.type].push_back(curve != nullptr ? std::move(curve) : makeCurve(row, ammo));
            ++cursor.ammo;
            if (!buildAll) return;
        }
    }
}

// Guns and launchers: the same round at the same speed, to the same range
// (as held to the curves' limits).
template <typename Row>
bool SameDirectInputs(const Row& a, const WeaponAmmoEntry& x, const Row& b, const WeaponAmmoEntry& y) {
    const auto held = [](float range) { return std::clamp(range, kShortestCurveRange, kLongestCurveRange); };
    return x.row == y.row && x.speed == y.speed && held(a.maxRange) == held(b.maxRange);
}

void BuildGunCurves(bool buildAll) {
    BuildFamily(gGunCurves, gGunCurveCursor, kGunTypes, kGunTypeCount, buildAll,
                [](const GunType& row, const WeaponAmmoEntry& ammo) {
                    return MakeFiringCurve(row.maxRange, ammo.row, ammo.speed, 0.0f, 0, 0);
                },
                SameDirectInputs<GunType>);
}

void BuildLauncherCurves(bool buildAll) {
    BuildFamily(gLauncherCurves, gLauncherCurveCursor, kLauncherTypes, kLauncherTypeCount, buildAll,
                [](const LauncherType& row, const WeaponAmmoEntry& ammo) {
                    const AmmoType& round = AmmoTypeAt(ammo.row);
                    return MakeFiringCurve(row.maxRange, ammo.row, ammo.speed, round.motorThrust,
                                           round.motorStartStep, round.motorEndStep);
                },
                SameDirectInputs<LauncherType>);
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
                },
                [](const MortarType& a, const WeaponAmmoEntry& x, const MortarType& b, const WeaponAmmoEntry& y) {
                    return x.row == y.row && x.speed == y.speed && a.maxElevation == b.maxElevation;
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
