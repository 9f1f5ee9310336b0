/*
 * Follows row numbers from one weapon table into the next until everything a weapon depends on is
 * reached or a row fails. Gun resolves sets and variants down to GunRow; GunRow, Launcher and
 * Mortar go on to the ammunition, the first two also to ratings, sights and models. The first
 * failure is kept in fault_, and the steps that look at a table return false from then on, so a
 * new check needs a new walk object.
 */
#include "vehicle/WeaponTableCheck.h"

namespace {

// A row index inside a table of n rows.
bool Inside(std::int32_t row, std::size_t n) { return row >= 0 && static_cast<std::size_t>(row) < n; }

}  // namespace

// A detail takes precedence over the missing flag, which is read only when detail is empty.
std::string TableFault::Text() const {
    const std::string head = table + " row " + std::to_string(row);
    if (!detail.empty()) return head + ": " + detail;
    return head + (missing ? " is missing" : " is empty");
}

// The constant false lets a step record its fault and leave in one statement, and lets Gun end a
// set with an "or" expression.
bool WeaponTableWalk::Refuse(const char* table, std::int32_t row, bool missing) {
    if (!fault_) fault_ = TableFault{table, row, missing, {}};
    return false;
}

bool WeaponTableWalk::RefuseValue(const char* table, std::int32_t row, std::string detail) {
    if (!fault_) fault_ = TableFault{table, row, false, std::move(detail)};
    return false;
}

bool WeaponTableWalk::Gun(std::int32_t index) {
    if (fault_) return false;
    // Sets must be tested before variants, since their indexes lie above the first variant index
    // too. In the other order 78 would be taken for variant 6 (78 - 72). Faults carry the full
    // index, not the offset into the set table.
    if (index >= kFirstWeaponSetIndex) {
        const std::int32_t set = index - kFirstWeaponSetIndex;
        if (!Inside(set, t_.weaponSets.size())) return Refuse("kWeaponSets", index, true);
        bool any = false;
        std::int32_t firstCrewServed = -1;
        for (const WeaponSetChoice& choice : t_.weaponSets[set].choices) {
            // The first choice without a positive weight ends the list; choices behind it are not
            // walked.
            if (choice.weight <= 0) break;
            any = true;
            if (!Gun(choice.gun)) return false;
            const std::int32_t crewServed = CrewServed(choice.gun);
            // CrewServed answers 0 or 1, so -1 can only mean that no choice has been compared yet.
            if (firstCrewServed < 0) firstCrewServed = crewServed;
            if (crewServed != firstCrewServed) {
                return RefuseValue("kWeaponSets", index, "choices differ in the crew-served flag");
            }
        }
        // Reached with any still false when the very first choice has no weight: such a set counts
        // as empty.
        return any || Refuse("kWeaponSets", index, false);
    }
    if (index >= kFirstGunVariantIndex) {
        const std::int32_t i = index - kFirstGunVariantIndex;
        if (!Inside(i, t_.gunVariants.size())) return Refuse("kGunVariants", index, true);
        // A variant depends on two gun rows, and both have to pass.
        return GunRow(t_.gunVariants[i].row) && GunRow(t_.gunVariants[i].variantRow);
    }
    return GunRow(index);
}

bool WeaponTableWalk::GunRow(std::int32_t row) {
    if (fault_) return false;
    if (!Inside(row, t_.guns.size())) return Refuse("kGunTypes", row, true);
    const GunType& gun = t_.guns[row];
    // Row 0 is refused even if it has a weight. Elsewhere a weight of 0 or less marks a row that
    // holds no weapon, the same mark by which AllWeapons skips rows.
    if (row == 0 || gun.weightKg <= 0.0f) return Refuse("kGunTypes", row, false);
    if (!Inside(gun.gunClass, t_.gunClasses.size())) return Refuse("kGunClasses", gun.gunClass, true);
    return Rating(gun.ratingClass) && AmmoList(gun.ammo) && ViewDevice(gun.viewDevice) && WeaponModel(gun.model) &&
           WeaponModel(gun.variantModel);
}

bool WeaponTableWalk::Launcher(std::int32_t row) {
    if (fault_) return false;
    if (!Inside(row, t_.launchers.size())) return Refuse("kLauncherTypes", row, true);
    const LauncherType& launcher = t_.launchers[row];
    if (row == 0 || launcher.weightKg <= 0.0f) return Refuse("kLauncherTypes", row, false);
    return Rating(launcher.ratingClass) && AmmoList(launcher.ammo) && ViewDevice(launcher.viewDevice) && WeaponModel(launcher.model);
}

// Checks only the row and its ammunition; no rating class, sight or model is followed for a
// mortar.
bool WeaponTableWalk::Mortar(std::int32_t row) {
    if (fault_) return false;
    if (!Inside(row, t_.mortars.size())) return Refuse("kMortarTypes", row, true);
    if (row == 0 || t_.mortars[row].weightKg <= 0.0f) return Refuse("kMortarTypes", row, false);
    return AmmoList(t_.mortars[row].ammo);
}

// Explosives lead to no other table here. AllWeapons does not visit them, so a caller has to ask
// for each row it needs.
bool WeaponTableWalk::Explosive(std::int32_t row) {
    if (fault_) return false;
    if (!Inside(row, t_.explosives.size())) return Refuse("kExplosiveTypes", row, true);
    if (row == 0 || t_.explosives[row].weightKg <= 0.0f) return Refuse("kExplosiveTypes", row, false);
    return true;
}

bool WeaponTableWalk::AmmoList(const WeaponAmmoEntry (&list)[kWeaponAmmoEntries]) {
    for (const WeaponAmmoEntry& entry : list) {
        // Row 0 ends the list, so a list that begins with 0 passes as having no rounds, and
        // entries behind a 0 are not looked at.
        if (entry.row == 0) break;
        if (!Ammo(entry.row)) return false;
    }
    return true;
}

bool WeaponTableWalk::Ammo(std::int32_t row) {
    if (fault_) return false;
    if (!Inside(row, t_.ammo.size())) return Refuse("kAmmoTypes", row, true);
    const AmmoType& round = t_.ammo[row];
    if (row == 0 || round.storedId == 0) return Refuse("kAmmoTypes", row, false);
    // Each index is tested before it is used to reach the next table. The fault names the row that
    // failed, here the warhead's, not the round that led to it.
    if (!Inside(round.warhead, t_.warheads.size())) return Refuse("kWarheadTypes", round.warhead, true);
    if (t_.warheads[round.warhead].fraction <= 0.0f) return Refuse("kWarheadTypes", round.warhead, false);
    const std::int32_t penetrator = t_.warheads[round.warhead].PenetratorKind();
    if (!Inside(penetrator, t_.penetrators.size())) return Refuse("kPenetratorKinds", penetrator, true);
    // Size class 0 skips this test. The comparisons are negated as a whole so that a
    // floating-point value that is not a number is refused as well.
    if (t_.penetrators[penetrator].sizeClass >= 1 &&
        !(round.PenetratorDiameter() > 0.0f && round.calibre > 0.0f && round.projectileMass > 0.0f)) {
        return RefuseValue("kAmmoTypes", row, "a penetrating round without a core diameter, calibre or weight");
    }
    if (!Inside(round.roundClass, t_.roundClasses.size())) return Refuse("kRoundClasses", round.roundClass, true);
    // Only the place of the effect row is tested, not what the row holds.
    const std::int32_t effect = t_.roundClasses[round.roundClass].effectClass;
    if (!Inside(effect, t_.effects.size())) return Refuse("kRoundClassEffects", effect, true);
    if (!Inside(round.projectileModel, t_.projectileModels.size())) {
        return Refuse("kProjectileModels", round.projectileModel, true);
    }
    // Model 0 may be nameless; any other model a round names must have a name.
    if (round.projectileModel != 0 && t_.projectileModels[round.projectileModel].name[0] == '\0') {
        return Refuse("kProjectileModels", round.projectileModel, false);
    }
    return true;
}

bool WeaponTableWalk::ViewDevice(std::int32_t row) {
    if (fault_) return false;
    if (!Inside(row, t_.viewDevices.size())) return Refuse("kViewDevices", row, true);
    // Row 0 gets no exception here: a weapon that names view device 0 needs that row to have a
    // positive arc.
    if (t_.viewDevices[row].arcWidth <= 0.0f) return Refuse("kViewDevices", row, false);
    const std::int32_t sight = t_.viewDevices[row].sightType;
    if (!Inside(sight, t_.sightTypes.size())) return Refuse("kSightTypes", sight, true);
    const std::int32_t night = t_.sightTypes[sight].nightVisionLevel;
    if (!Inside(night, t_.nightDevices.size())) return Refuse("kNightDevices", night, true);
    return true;
}

// A negative target class means that a value against any class will do. Class 26 alone passes at
// the second band of target class 0, but class 26 with target class 3 is refused, as that part of
// its row is all zeros.
bool WeaponTableWalk::Rating(std::int32_t ratingClass, std::int32_t targetClass) {
    if (fault_) return false;
    if (!Inside(ratingClass, t_.ratings.size())) return Refuse("kWeaponRatings", ratingClass, true);
    // Class 0 passes only when no target class is asked for; with one it is searched like the
    // others.
    if (ratingClass == 0 && targetClass < 0) return true;
    const WeaponRating& rating = t_.ratings[ratingClass];
    for (std::int32_t target = 0; target < kRatingTargetClasses; ++target) {
        if (targetClass >= 0 && target != targetClass) continue;
        for (const std::int32_t value : rating.values[target]) {
            if (value != 0) return true;
        }
    }
    if (targetClass < 0) return Refuse("kWeaponRatings", ratingClass, false);
    return RefuseValue("kWeaponRatings", ratingClass, "rates no target of class " + std::to_string(targetClass));
}

// Records no fault and answers 0 for an index outside the tables. Gun calls it only after the
// choice itself has passed. A variant takes the flag of its row, not of its variantRow.
std::int32_t WeaponTableWalk::CrewServed(std::int32_t index) const {
    std::int32_t row = index;
    if (index >= kFirstGunVariantIndex && index < kFirstWeaponSetIndex) {
        const std::int32_t i = index - kFirstGunVariantIndex;
        row = Inside(i, t_.gunVariants.size()) ? t_.gunVariants[i].row : 0;
    }
    if (index >= kFirstWeaponSetIndex) {
        const std::int32_t set = index - kFirstWeaponSetIndex;
        if (!Inside(set, t_.weaponSets.size())) return 0;
        row = t_.weaponSets[set].choices[0].gun;
        // A set as first choice of a set counts as 0, so the recursion goes no deeper than one
        // call.
        return row >= kFirstWeaponSetIndex ? 0 : CrewServed(row);
    }
    return Inside(row, t_.guns.size()) && t_.guns[row].crewServed != 0 ? 1 : 0;
}

bool WeaponTableWalk::WeaponModel(std::int32_t row) {
    if (fault_) return false;
    if (!Inside(row, t_.weaponModels.size())) return Refuse("kWeaponModelNames", row, true);
    return true;
}

bool WeaponTableWalk::AllWeapons() {
    // Starts at 1 because GunRow would refuse row 0. Gun, launcher and mortar rows without a
    // weight are passed over as unused, while each variant and set below has to hold.
    for (std::size_t row = 1; row < t_.guns.size(); ++row) {
        if (t_.guns[row].weightKg > 0.0f && !GunRow(static_cast<std::int32_t>(row))) return false;
    }
    for (std::size_t i = 0; i < t_.gunVariants.size(); ++i) {
        if (!Gun(kFirstGunVariantIndex + static_cast<std::int32_t>(i))) return false;
    }
    for (std::size_t i = 0; i < t_.weaponSets.size(); ++i) {
        if (!Gun(kFirstWeaponSetIndex + static_cast<std::int32_t>(i))) return false;
    }
    for (std::size_t row = 1; row < t_.launchers.size(); ++row) {
        if (t_.launchers[row].weightKg > 0.0f && !Launcher(static_cast<std::int32_t>(row))) return false;
    }
    for (std::size_t row = 1; row < t_.mortars.size(); ++row) {
        if (t_.mortars[row].weightKg > 0.0f && !Mortar(static_cast<std::int32_t>(row))) return false;
    }
    for (const ArtilleryWeaponInfo& weapon : t_.artillery) {
        for (const ArtilleryLoadEntry& load : weapon.load) {
            // Loads without rounds are skipped, whatever ammunition row they name.
            if (load.roundsPerTube > 0 && !Ammo(load.ammoRow)) return false;
        }
    }
    // Also false when a fault was recorded before this call and no step ran that would have
    // noticed it.
    return !fault_;
}
