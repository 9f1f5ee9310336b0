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

// The length of a row's ammunition list: its entries up to the first empty
// one.
template <typename Row>
std::size_t ListLength(const Row& row) {
    std::size_t n = 0;
    while (n < static_cast<std::size_t>(kWeaponAmmoEntries) && row.ammo[n].row != 0) ++n;
    return n;
}

// A built curve of the family's rows up to lastRow with the same inputs:
// many rows are one weapon fielded by several armies, and integrating its
// trajectories again would only repeat the same arithmetic. Slots not built
// yet are passed over.
template <typename Row, typename SameInputs>
const FiringCurve* BuiltTwin(const FiringCurveTable& table, const Row* rows, std::int32_t lastRow, std::int32_t typeRow,
                             const WeaponAmmoEntry& ammo, SameInputs sameInputs) {
    for (std::int32_t t = 0; t <= lastRow && static_cast<std::size_t>(t) < table.size(); ++t) {
        const FiringCurveEntry& built = table[t];
        for (std::size_t i = 0; i < built.size(); ++i) {
            if (built[i] != nullptr && sameInputs(rows[t], rows[t].ammo[i], rows[typeRow], ammo)) return built[i].get();
        }
    }
    return nullptr;
}

// The curve of one entry: a copy of a built twin among rows up to lastRow,
// else built.
template <typename Row, typename MakeCurve, typename SameInputs>
std::unique_ptr<FiringCurve> CurveOf(const FiringCurveTable& table, const Row* rows, std::int32_t lastRow,
                                     std::int32_t typeRow, std::int32_t entry, MakeCurve makeCurve,
                                     SameInputs sameInputs) {
    const WeaponAmmoEntry& ammo = rows[typeRow].ammo[entry];
    const FiringCurve* twin = BuiltTwin(table, rows, lastRow, typeRow, ammo, sameInputs);
    std::unique_ptr<FiringCurve> curve = twin != nullptr ? CopyOf(*twin) : nullptr;
    return curve != nullptr ? std::move(curve) : makeCurve(rows[typeRow], ammo);
}

// One family's build: walks the type rows from the cursor, appending an
// entry per row (on first reaching it) and a curve per ammunition entry up
// to the list's first empty one. makeCurve(row, entry) builds one curve;
// sameInputs(row, entry, row, entry) says two entries would build the same
// one, which is then copied. Without buildAll it returns after one curve; a
// row without ammunition costs no curve and is passed over at once.
//
// With buildAll the rest of the family gets its slots, every entry of every
// row, and the cursor goes past the last row; a slot is integrated when its
// curve is first asked for (BuiltFiringCurve). A curve depends on nothing but
// the constant tables, so it is the same curve whenever it is built, and a
// battle integrates only the rounds its weapons fire.
template <typename Row, typename MakeCurve, typename SameInputs>
void BuildFamily(FiringCurveTable& table, CurveBuildCursor& cursor, const Row* rows, std::int32_t rowCount,
                 bool buildAll, MakeCurve makeCurve, SameInputs sameInputs) {
    for (; cursor.type < rowCount; ++cursor.type, cursor.ammo = 0) {
        if (table.size() <= static_cast<std::size_t>(cursor.type)) table.resize(cursor.type + 1);
        const Row& row = rows[cursor.type];
        FiringCurveEntry& entry = table[cursor.type];
        if (buildAll) {
            entry.resize(std::max(entry.size(), ListLength(row)));
            continue;
        }
        if (cursor.ammo < kWeaponAmmoEntries && row.ammo[cursor.ammo].row != 0) {
            entry.push_back(CurveOf(table, rows, cursor.type, cursor.type, cursor.ammo, makeCurve, sameInputs));
            ++cursor.ammo;
            return;
        }
    }
}

// A family's slot, integrated on the first ask; null outside the slots the
// table holds.
template <typename Row, typename MakeCurve, typename SameInputs>
const FiringCurve* SlotCurve(FiringCurveTable& table, const Row* rows, std::int32_t rowCount, std::int32_t typeRow,
                             std::int32_t entry, MakeCurve makeCurve, SameInputs sameInputs) {
    if (typeRow < 0 || entry < 0 || static_cast<std::size_t>(typeRow) >= table.size()) return nullptr;
    FiringCurveEntry& curves = table[typeRow];
    if (static_cast<std::size_t>(entry) >= curves.size()) return nullptr;
    std::unique_ptr<FiringCurve>& slot = curves[entry];
    if (slot == nullptr) slot = CurveOf(table, rows, rowCount - 1, typeRow, entry, makeCurve, sameInputs);
    return slot.get();
}

// Guns and launchers: the same round at the same speed, to the same range
// (as held to the curves' limits).
template <typename Row>
bool SameDirectInputs(const Row& a, const WeaponAmmoEntry& x, const Row& b, const WeaponAmmoEntry& y) {
    const auto held = [](float range) { return std::clamp(range, kShortestCurveRange, kLongestCurveRange); };
    return x.row == y.row && x.speed == y.speed && held(a.maxRange) == held(b.maxRange);
}

std::unique_ptr<FiringCurve> MakeGunCurve(const GunType& row, const WeaponAmmoEntry& ammo) {
    return MakeFiringCurve(row.maxRange, ammo.row, ammo.speed, 0.0f, 0, 0);
}

std::unique_ptr<FiringCurve> MakeLauncherCurve(const LauncherType& row, const WeaponAmmoEntry& ammo) {
    const AmmoType& round = AmmoTypeAt(ammo.row);
    return MakeFiringCurve(row.maxRange, ammo.row, ammo.speed, round.motorThrust, round.motorStartStep,
                           round.motorEndStep);
}

std::unique_ptr<FiringCurve> MakeMortarTableCurve(const MortarType& row, const WeaponAmmoEntry& ammo) {
    // A mortar's list stores each round's greatest range.
    const AmmoType& round = AmmoTypeAt(ammo.row);
    auto curve = std::make_unique<MortarCurve>();
    BuildMortarCurve(round.DragDiameter(), round.projectileMass, round.dragClass, round.DragModifier(), ammo.speed,
                     row.maxElevation, *curve);
    return curve;
}

bool SameMortarInputs(const MortarType& a, const WeaponAmmoEntry& x, const MortarType& b, const WeaponAmmoEntry& y) {
    return x.row == y.row && x.speed == y.speed && a.maxElevation == b.maxElevation;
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
    BuildFamily(gGunCurves, gGunCurveCursor, kGunTypes, kGunTypeCount, buildAll, MakeGunCurve,
                SameDirectInputs<GunType>);
    BuildFamily(gLauncherCurves, gLauncherCurveCursor, kLauncherTypes, kLauncherTypeCount, buildAll,
                MakeLauncherCurve, SameDirectInputs<LauncherType>);
    BuildFamily(gMortarCurves, gMortarCurveCursor, kMortarTypes, kMortarTypeCount, buildAll, MakeMortarTableCurve,
                SameMortarInputs);
}

bool BallisticTablesComplete() {
    return gGunCurveCursor.type >= kGunTypeCount && gLauncherCurveCursor.type >= kLauncherTypeCount &&
           gMortarCurveCursor.type >= kMortarTypeCount;
}

const FiringCurve* BuiltFiringCurve(std::int32_t family, std::int32_t typeRow, std::int32_t entry) {
    switch (family) {
        case CrewWeapon::kGun:
            return SlotCurve(gGunCurves, kGunTypes, kGunTypeCount, typeRow, entry, MakeGunCurve,
                             SameDirectInputs<GunType>);
        case CrewWeapon::kLauncher:
            return SlotCurve(gLauncherCurves, kLauncherTypes, kLauncherTypeCount, typeRow, entry, MakeLauncherCurve,
                             SameDirectInputs<LauncherType>);
        case CrewWeapon::kMortar:
            return SlotCurve(gMortarCurves, kMortarTypes, kMortarTypeCount, typeRow, entry, MakeMortarTableCurve,
                             SameMortarInputs);
        default: return nullptr;
    }
}

void ResetBallisticTables() {
    gGunCurves.clear();
    gLauncherCurves.clear();
    gMortarCurves.clear();
    gGunCurveCursor = {};
    gLauncherCurveCursor = {};
    gMortarCurveCursor = {};
}
