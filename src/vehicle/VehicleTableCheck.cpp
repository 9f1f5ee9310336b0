/*
 * Checks that the definitions inside each buildable vehicle type row fit together, and stops at
 * the first that does not. A RowCheck is made for one row and runs its stages in a fixed order,
 * since later stages index tables with values that earlier ones have proved. A misfit is handed as
 * a short text to the shared walk, which keeps the fault, and the false that comes back ends every
 * stage above it. Weapon and charge rows are followed through the same walk, so their faults end
 * the check in the same way.
 */
#include "vehicle/VehicleTableCheck.h"

#include <string>

#include "combat/ArmourKinds.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/SightTables.h"
#include "vehicle/VehicleHatchKinds.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/WeaponRatings.h"

namespace {

constexpr const char* kTable = "kVehicleTypes";

// True for 0 up to count - 1. Negative values are refused too, so a passed value can be used as an
// index.
bool Inside(std::int32_t value, std::int32_t count) { return value >= 0 && value < count; }

// The fault texts name a part or position by its two numbers: role 3, number 1 reads "3.1".
std::string RefText(const VehiclePositionRef& ref) {
    return std::to_string(ref.role) + "." + std::to_string(ref.number);
}
std::string PartText(const VehiclePartCode& part) {
    return std::to_string(part.kind) + "." + std::to_string(part.number);
}

class RowCheck {
public:
    // Keeps references to the walk and the row and a view of the roles, so it must not outlive
    // them; CheckVehicleTypes builds and runs it in one statement.
    RowCheck(WeaponTableWalk& walk, const VehicleType& type, std::span<const SoldierRole> roles)
        : walk_(walk), t_(type), roles_(roles) {}

    // The && chain stops at the first stage that fails. Mounts must come before Positions, which
    // uses a mount's part kind as an index without testing its range again.
    bool Run() {
        return Summary() && Columns() && Mounts() && Positions() && Hatches() && Components() && Plates() &&
               Loads();
    }

private:
    // The stages return this result directly, so a refusal both records the fault and ends the
    // check.
    bool Fail(const std::string& detail) { return walk_.RefuseValue(kTable, t_.index, detail); }

    bool HasMount(const VehiclePartCode& part) const {
        for (std::int32_t i = 0; i < t_.MountDefCount(); ++i) {
            if (t_.mounts[i].part == part) return true;
        }
        return false;
    }
    bool HasPosition(const VehiclePositionRef& ref) const {
        for (std::int32_t i = 0; i < t_.PositionDefCount(); ++i) {
            if (t_.positions[i].ref == ref) return true;
        }
        return false;
    }
    bool HasComponent(const VehicleComponentRef& ref) const {
        return t_.FindComponentDef(ref.code, ref.number, false) >= 0;
    }
    // A reference that is none (role 0) or names a position of the row.
    bool PositionFits(const VehiclePositionRef& ref) const { return ref.role == 0 || HasPosition(ref); }
    // Code 0 stands for no component and passes, as role 0 does for positions.
    bool ComponentFits(const VehicleComponentRef& ref) const { return ref.code == 0 || HasComponent(ref); }

    bool Summary() {
        const std::int32_t counts[5] = {t_.MountDefCount(), t_.PositionDefCount(), t_.ComponentDefCount(),
                                        t_.PlateDefCount(), t_.HatchDefCount()};
        const std::int32_t summary[5] = {t_.mountCount, t_.positionCount, t_.componentCount, t_.plateCount,
                                         t_.hatchCount};
        const char* names[5] = {"mounts", "positions", "components", "plates", "hatches"};
        for (int i = 0; i < 5; ++i) {
            // Index 4 is the hatches: 3 defined against a summary of 2 pass, while 3 mounts
            // against 2 fail.
            const bool fits = i == 4 ? counts[i] >= summary[i] : counts[i] == summary[i];
            if (!fits) {
                return Fail(std::string(names[i]) + " " + std::to_string(counts[i]) + " against the summary's " +
                            std::to_string(summary[i]));
            }
        }
        if (t_.plates[0].part.kind != t_.firstPlatePart) {
            return Fail("first plate's part kind differs from the summary");
        }
        return true;
    }

    bool Columns() {
        if (!Inside(t_.equipmentClass, kVehicleEquipmentClassCount)) return Fail("equipment class outside its table");
        if (!Inside(t_.mobilityClass, kVehicleMobilityClassCount)) return Fail("mobility class outside its table");
        if (!Inside(t_.engineKind, kVehicleEngineKindCount)) return Fail("engine kind outside its table");
        if (!Inside(t_.eraKind, kVehicleEraKindCount)) return Fail("add-on protection kind outside its table");
        if (!Inside(t_.targetClass, kRatingTargetClasses)) return Fail("target class outside the ratings");
        // This is a quantity and not an index, hence the + 1: a count equal to the maximum passes,
        // and so does 0.
        if (!Inside(t_.steeringWheelCount, kMaxSteeringWheels + 1)) return Fail("more steering wheels than four");
        return true;
    }

    bool Mounts() {
        const std::int32_t n = t_.MountDefCount();
        // The parent walk below ends at mount 0, so the hull has to be there before any other
        // mount is looked at.
        if (t_.mounts[0].part != VehiclePartCode{MountPartKind::kHull, 0}) return Fail("mount 0 is not the hull");
        for (std::int32_t i = 0; i < n; ++i) {
            const VehicleMountDef& m = t_.mounts[i];
            const std::string at = "mount " + PartText(m.part);
            if (!Inside(m.part.kind, kMountPartKindCount)) return Fail(at + " has no part kind");
            if (!Inside(m.hitLocation, kArmourLayoutCount)) return Fail(at + " names no armour layout");
            if (!PositionFits(m.operatorPosition)) {
                return Fail(at + " names no operator " + RefText(m.operatorPosition));
            }
            // Part kind 0 means that the mount has no separate sight mount.
            if (m.sightMount.kind != 0 && !HasMount(m.sightMount)) return Fail(at + " names no sight mount");
            if (i == 0) {
                if (m.parent.kind != 0) return Fail(at + " has a parent");
                continue;
            }
            // The parents lead to the hull within as many steps as there are
            // mounts; a missing parent or a loop does not.
            VehiclePartCode parent = m.parent;
            std::int32_t steps = 0;
            while (parent != t_.mounts[0].part) {
                // Every link is tested before it is followed, so the lookup below is made only for
                // a part the row lists.
                if (parent.kind == 0 || !HasMount(parent)) return Fail(at + " names no parent " + PartText(parent));
                // A chain without a loop passes each mount at most once and cannot take more than
                // n steps. With three mounts, two of which name each other as parent, the fourth
                // step fails.
                if (++steps > n) return Fail(at + " has parents that turn in a loop");
                parent = t_.mounts[t_.FindMountDef(parent)].parent;
            }
        }
        return true;
    }

    bool Positions() {
        const std::int32_t n = t_.PositionDefCount();
        const std::int32_t hatches = t_.HatchDefCount();
        for (std::int32_t i = 0; i < n; ++i) {
            const VehiclePositionDef& p = t_.positions[i];
            const std::string at = "position " + RefText(p.ref);
            // The range test must come first because it guards the index into roles_. A role row
            // with an empty name counts as no role.
            if (!Inside(p.ref.role, static_cast<std::int32_t>(roles_.size())) || roles_[p.ref.role].name[0] == '\0') {
                return Fail(at + " names no soldier role");
            }
            // The lookup by reference must lead back to this same row. Of two rows sharing a
            // reference it can return only one, so the other fails here.
            if (t_.FindPositionDef(p.ref) != i) return Fail(at + " is named twice");
            // HasMount also guards the index: it finds only parts of this row, whose kinds Mounts
            // has already held inside the table.
            if (!HasMount(p.mount) || !kMountPartKinds[static_cast<std::size_t>(p.mount.kind)].body) {
                return Fail(at + " rides on no hull or turret " + PartText(p.mount));
            }
            if (p.secondMount.kind != 0 && !HasMount(p.secondMount)) return Fail(at + " works no second mount");
            if (!Inside(p.kind, kVehiclePositionKindCount)) return Fail(at + " names no position kind");
            if (p.exitHatch != kNoVehicleHatch && !Inside(p.exitHatch, hatches)) {
                return Fail(at + " names no exit hatch");
            }
            // The exit hatch must be one of the row's defined hatches, but the own hatch is held
            // only to the largest number a vehicle can have.
            if (p.ownHatch != kNoVehicleHatch && !Inside(p.ownHatch, kMaxVehicleHatches)) {
                return Fail(at + " names no own hatch");
            }
            // Day and night devices are both tested for every exposure of the position.
            for (const VehicleExposureDef& e : p.exposures) {
                if (!Inside(e.viewDevice, kViewDeviceCount) || !Inside(e.nightViewDevice, kViewDeviceCount)) {
                    return Fail(at + " names a view device outside kViewDevices");
                }
            }
            if (!PositionFits(p.via)) return Fail(at + " names no via position " + RefText(p.via));
            // Following the via positions must end at one without.
            VehiclePositionRef via = p.via;
            std::int32_t steps = 0;
            while (via.role != 0) {
                if (++steps > n) return Fail(at + " has via positions that turn in a loop");
                via = t_.positions[t_.FindPositionDef(via)].via;
            }
        }
        return true;
    }

    bool Hatches() {
        for (std::int32_t i = 0; i < t_.HatchDefCount(); ++i) {
            const VehicleHatchDef& h = t_.hatches[i];
            const std::string at = "hatch " + std::to_string(i);
            if (!Inside(h.kind, kVehicleHatchKindCount)) return Fail(at + " names no hatch kind");
            // The hatch keeps role and number in separate columns, joined here into a reference;
            // role 0 passes as no position.
            if (!PositionFits({h.role, h.positionNumber})) return Fail(at + " names no position");
            if (!ComponentFits({h.componentCode, h.componentNumber})) return Fail(at + " names no component");
        }
        return true;
    }

    bool Components() {
        for (std::int32_t i = 0; i < t_.ComponentDefCount(); ++i) {
            const VehicleComponentDef& c = t_.components[i];
            const std::string at = "component " + std::to_string(c.ref.code) + "." + std::to_string(c.ref.number);
            const VehicleComponentKind& kind = ComponentKindRow(c.ref.code);
            // Code 0 is the mark for "none" in references, so no component may carry it. A kind
            // row of class 0 is refused as empty.
            if (c.ref.code <= 0 || kind.componentClass == 0) return Fail(at + " names no component kind");
            // The same test as for positions: a repeated code and number leads back to a different
            // row.
            if (t_.FindComponentDef(c.ref.code, c.ref.number, false) != i) return Fail(at + " is named twice");
            if (!HasMount(c.part)) return Fail(at + " sits on no mount " + PartText(c.part));
            // Unused entries hold code 0 and pass, so the whole array can be walked without a
            // count.
            for (const VehicleComponentRef& other : c.dependsOn) {
                if (!ComponentFits(other)) return Fail(at + " depends on no component");
            }
            for (const VehicleComponentRef& other : c.linked) {
                if (!ComponentFits(other)) return Fail(at + " is linked to no component");
            }
            for (const VehicleCrewSlot& slot : c.crew) {
                if (!PositionFits(slot.position)) return Fail(at + " names no crew position " + RefText(slot.position));
                // Exposures 0 to 3 are accepted. Unused crew slots go through this test too, so
                // their exposure must also be in range.
                if (!Inside(slot.exposure, 4)) return Fail(at + " names no exposure");
            }
            // A plain false is enough here, because the walk has already kept the fault under the
            // weapon table's name. Components of other classes have no weapon row to follow.
            if (kind.componentClass == VehicleComponentClass::kGun && !walk_.Gun(kind.index)) return false;
            if (kind.componentClass == VehicleComponentClass::kLauncher && !walk_.Launcher(kind.index)) return false;
        }
        return true;
    }

    bool Plates() {
        for (std::int32_t i = 0; i < t_.PlateDefCount(); ++i) {
            const VehicleArmourDef& a = t_.plates[i];
            const std::string at = "plate " + std::to_string(i);
            if (!HasMount(a.part)) return Fail(at + " covers no mount " + PartText(a.part));
            if (!Inside(a.facing, kPlateFacingCount) || !Inside(a.zone, kPlateZoneCount)) {
                return Fail(at + " names no facing or zone");
            }
            if (!Inside(a.armourKind, kArmourKindCount)) return Fail(at + " names no armour kind");
            if (!Inside(a.quality, kPlateQualityCount)) return Fail(at + " names no plate quality");
            // Written as a negated >= so that a NaN is refused as well: every comparison with NaN
            // is false, and a plain < 0 would let it through.
            if (!(a.thickness >= 0.0f) || !(a.spacedThickness >= 0.0f)) return Fail(at + " has a negative thickness");
        }
        return true;
    }

    // The list is taken as a reference to the whole array, which keeps its length for the loop; a
    // pointer would lose it.
    bool LoadList(const VehicleLoadEntry (&list)[kMaxVehicleLoadEntries], const char* name) {
        for (const VehicleLoadEntry& entry : list) {
            // The first entry with row 0 ends the list, and whatever stands after it is not looked
            // at. A full list has no such entry and ends with the array.
            if (entry.ammoRow == 0) break;
            // A negative row is not the end mark, so it gets this far and is refused.
            if (!Inside(entry.ammoRow, kAmmoTypeCount)) return walk_.Refuse("kAmmoTypes", entry.ammoRow, true);
            if (entry.rounds <= 0) return Fail(std::string(name) + " load of no rounds");
        }
        return true;
    }

    bool Loads() {
        if (!LoadList(t_.readyLoad, "ready") || !LoadList(t_.stowedLoad, "stowed") ||
            !LoadList(t_.cargoLoad, "cargo")) {
            return false;
        }
        // The charge row matters only when charges are carried; with a count of 0 it may hold
        // anything.
        if (t_.chargeCount > 0 && !walk_.Explosive(t_.chargeRow)) return false;
        for (const VehicleCargoWeaponDef& w : t_.cargoWeapons) {
            // Either a row of 0 or a count of 0 ends the list, so a gap hides the entries behind
            // it.
            if (w.row == 0 || w.count == 0) break;
            // Only the chosen branch is evaluated, so one table is walked per weapon; a class
            // other than 0, 1 or 2 records its fault through Fail.
            const bool walked = w.weaponClass == 0   ? walk_.Gun(w.row)
                                : w.weaponClass == 1 ? walk_.Launcher(w.row)
                                : w.weaponClass == 2 ? walk_.Mortar(w.row)
                                                     : Fail("cargo weapon of no weapon class");
            if (!walked) return false;
        }
        return true;
    }

    WeaponTableWalk& walk_;
    const VehicleType& t_;
    std::span<const SoldierRole> roles_;
};

}  // namespace

bool CheckVehicleTypes(WeaponTableWalk& walk, std::span<const VehicleType> types, std::span<const SoldierRole> roles) {
    // Row 0 is left out, and an empty table passes without a single row being checked.
    for (std::size_t row = 1; row < types.size(); ++row) {
        if (!types[row].IsBuildable()) continue;
        if (!RowCheck(walk, types[row], roles).Run()) return false;
    }
    // The walk may already hold a fault from before this call, so the answer is false even when
    // every vehicle row passed.
    return !walk.Fault().has_value();
}
