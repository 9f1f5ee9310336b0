// What a vehicle carries: its first rounds in the ready, stowed and cargo
// stocks (by the supply level, or as a campaign's force node left them),
// the weapons and charges of its components, the weapons it carries as
// cargo for soldiers, and what soldiers may take out of that cargo.
//
// A force node's state comes from a campaign file: rows, item types and
// counts that name nothing of the tables are left out.
#include <algorithm>
#include <cmath>

#include "battle/GameTimer.h"
#include "turns/EventPosting.h"
#include "unit/VehicleNodeState.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/DischargerKinds.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"
#include "vehicle/LauncherTypes.h"
#include "vehicle/Mortar.h"
#include "vehicle/MortarTypes.h"
#include "vehicle/ProtectionSystems.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleEvent.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/Weapon.h"

namespace {

// A burning wreck starts with nothing aboard.
constexpr std::int32_t kBurningWreck = 0;

// Creation kinds of the component classes.
constexpr std::int32_t kCreateDischarger = 1;
constexpr std::int32_t kCreateFixedCharges = 2;
constexpr std::int32_t kCreateGun = 3;
constexpr std::int32_t kCreateLauncher = 4;

// Classes of the cargo weapons.
constexpr std::int32_t kCargoGun = 0;
constexpr std::int32_t kCargoLauncher = 1;
constexpr std::int32_t kCargoMortar = 2;

// Adding a half before floor rounds halves up: 5 rounds at a factor of 0.5 give 2.5 + 0.5 = 3, and
// 1 round at 0.25 gives 0.
std::int32_t AtFactor(std::int32_t rounds, float factor) {
    return static_cast<std::int32_t>(std::floor(static_cast<float>(rounds) * factor + 0.5f));
}

// The rounds of the ready rack's entry for the row: the first entry of that
// row, the walk ending at an entry of no rounds (its value) or at the end
// of the list (0). A negative compiled value counts as none.
std::int32_t ReadyRackRounds(const VehicleType& type, std::int32_t row) {
    for (const VehicleLoadEntry& entry : type.readyLoad) {
        // This test comes before the row test, so an entry without rounds hides every entry behind
        // it, even one that names the wanted row.
        if (entry.rounds < 1) return std::max(entry.rounds, 0);
        if (entry.ammoRow == row) return entry.rounds;
    }
    return 0;
}

// The class of a carried item type (2 and 3 guns, 4 and 5 launchers, 6 and
// 7 mortars); -1 for any other.
std::int32_t CargoClassOfItemType(std::int32_t itemType) {
    if (itemType < 2 || itemType > 7) return -1;
    // Integer division pairs the types: 2 and 3 give 0, 4 and 5 give 1, 6 and 7 give 2. The
    // results must stay equal to kCargoGun, kCargoLauncher and kCargoMortar.
    return (itemType - 2) / 2;
}

// One weapon still to be created. Both sources of cargo weapons are first turned into these, so
// that a single loop can create them whatever their origin.
struct CargoWeaponOrder {
    std::int32_t weaponClass = 0;
    std::int32_t row = 0;
};

// The step between the smaller round counts offered below c.
std::int32_t OfferStep(std::int32_t c) {
    static constexpr std::pair<std::int32_t, std::int32_t> kSteps[] = {
        {5, 1},      {10, 2},      {25, 5},      {50, 10},      {100, 20},      {250, 50},
        {500, 100},  {1000, 200},  {2500, 500},  {5000, 1000},  {10000, 2000},
    };
    // The first limit not below c decides: 30 is over 25 but within 50, so its step is 10. Limits
    // must stay in ascending order for this walk to work.
    for (const auto& [upTo, step] : kSteps) {
        if (c <= upTo) return step;
    }
    return 5000;
}

}  // namespace

// Fills the stocks that BuildComponents and CreateCargoWeapons load weapons from, so it has to run
// before them. Ready and stowed rounds are added to what those stocks already hold; a second call
// would count them twice.
void Vehicle::LoadInitialAmmo(std::int32_t supply, const VehicleNodeState* nodeState) {
    if (initialCondition == kBurningWreck || type == nullptr) return;
    if (nodeState != nullptr && nodeState->holdsState) {
        // A saved state replaces cargo and charges outright, and the supply level plays no part in
        // this branch.
        cargoAmmo = nodeState->cargo;
        carriedCharges.clear();
        for (const auto& [row, count] : nodeState->carriedCharges) {
            if (row >= 0 && row < kExplosiveTypeCount && count > 0) carriedCharges[row] = count;
        }
        for (const auto& [row, n] : nodeState->ammunition) {
            if (row <= 0 || !IsAmmoTypeRow(row) || n <= 0) continue;
            // The saved state has one count per row, so the type's rack decides the split. With 8
            // rack rounds for the row, a count of 20 becomes 8 ready and 12 stowed, while a count
            // of 5 is all ready. A row the rack lacks gives r = 0 and is stowed whole.
            const std::int32_t r = ReadyRackRounds(*type, row);
            if (r < n) {
                readyAmmo.Add(row, r);
                stowedAmmo.Add(row, n - r);
            } else {
                readyAmmo.Add(row, n);
            }
        }
        return;
    }
    const std::int32_t level = std::clamp(supply, 0, kSupplyLevelCount - 1);
    const float fs = kSupplyLevelFactors[static_cast<std::size_t>(level)];
    // The ready rack is filled by the factor one level above that of the stowed and cargo stocks.
    // At the highest level the index is held back, so all three use the same factor.
    const float fr = kSupplyLevelFactors[static_cast<std::size_t>(std::min(level + 1, kSupplyLevelCount - 1))];
    const auto fill = [](AmmoStock& stock, const VehicleLoadEntry (&list)[kMaxVehicleLoadEntries], float f) {
        for (const VehicleLoadEntry& entry : list) {
            // Row 0 ends the list, whereas a nonzero row that is no ammunition type is only passed
            // over and the walk goes on.
            if (entry.ammoRow == 0) break;
            if (IsAmmoTypeRow(entry.ammoRow)) stock.Add(entry.ammoRow, AtFactor(entry.rounds, f));
        }
    };
    fill(readyAmmo, type->readyLoad, fr);
    fill(stowedAmmo, type->stowedLoad, fs);
    fill(cargoAmmo, type->cargoLoad, fs);
    // Charges come in the type's full number; the supply level does not scale them.
    if (type->chargeCount >= 1 && type->chargeRow >= 0 && type->chargeRow < kExplosiveTypeCount) {
        carriedCharges[type->chargeRow] += type->chargeCount;
    }
}

// Component c belongs to type->components[c], and ComponentPoint relies on that pairing. Without
// create the records are only sized and left at their defaults, with no weapons made and no stock
// touched. A missing type gives an empty list.
void Vehicle::BuildComponents(bool create, std::int32_t equipmentQuality) {
    const std::int32_t count = type != nullptr ? std::min(type->ComponentDefCount(), kMaxVehicleComponents) : 0;
    components.assign(static_cast<std::size_t>(count), VehicleComponent{});
    if (!create) return;
    const MountIdentity mountIdentity{identity.side, identity.nation, identity.serviceBranch, 0, 0};
    for (std::int32_t c = 0; c < count; ++c) {
        const VehicleComponentDef& def = type->components[c];
        VehicleComponent& component = components[static_cast<std::size_t>(c)];
        const VehicleComponentKind& kind = ComponentKindRow(def.ref.code);
        // A component of an unknown class keeps its default record instead of being removed, which
        // would shift the indices of those after it.
        if (kind.componentClass < 0 || kind.componentClass >= kVehicleComponentClassCount) continue;
        const std::int32_t x = kind.index;
        switch (kVehicleComponentClasses[static_cast<std::size_t>(kind.componentClass)].creationKind) {
            case kCreateDischarger: {
                const DischargerKind* discharger = DischargerKindAt(x);
                if (discharger == nullptr) break;
                // Dischargers draw from the carried charges in component order, so an earlier one
                // may leave less for a later one of the same charge type. With 4 per salvo, 2 per
                // counted round and 5 held, it gets min(8, 5) = 5 and the emptied entry is erased.
                const auto held = carriedCharges.find(discharger->chargeType);
                if (held == carriedCharges.end()) break;
                const std::int32_t charges =
                    std::min(discharger->chargesPerSalvo * discharger->chargesPerCountedRound, held->second);
                component.charges = charges;
                held->second -= charges;
                if (held->second <= 0) carriedCharges.erase(held);
                break;
            }
            case kCreateFixedCharges:
                // These charges come from the system's own row and take nothing from
                // carriedCharges. The vehicle's flag is set even if the row names no system.
                if (const ProtectionSystem* system = ProtectionSystemAt(x)) component.charges = system->startCharges;
                fixedCharges = true;
                break;
            case kCreateGun: {
                Gun* gun = CreateGun(x, mountIdentity, equipmentQuality, this);
                if (gun == nullptr) break;
                component.item = gun;
                std::int32_t firstBarrel = 0;
                const std::int32_t barrels = gun->BurstLength(firstBarrel);
                // Barrels occupy consecutive part numbers from the component's own: part number 2
                // with 3 barrels looks for mounts 2, 3 and 4 of the same part kind, and flags the
                // first match for each.
                for (std::int32_t b = 0; b < barrels; ++b) {
                    const VehiclePartCode part{def.part.kind, def.part.number + b};
                    // The search runs over mountStates, so BuildMounts must have sized them
                    // earlier; with none there, no recoil flag is set. Index m stands for the same
                    // mount in both arrays.
                    for (std::size_t m = 0; m < mountStates.size() && m < kMaxVehicleMounts; ++m) {
                        if (type->mounts[m].part == part) {
                            mountStates[m].recoilFlag = true;
                            break;
                        }
                    }
                }
                ReloadWeaponFromStocks(*gun);
                break;
            }
            case kCreateLauncher: {
                if (!IsLauncherTypeRow(x)) break;
                Launcher* launcher = CreateLauncher(x, mountIdentity, this);
                if (launcher == nullptr) break;
                component.item = launcher;
                ReloadWeaponFromStocks(*launcher);
                break;
            }
            default:
                break;
        }
    }
}

void Vehicle::ReloadWeaponFromStocks(Weapon& weapon) {
    // Cargo is a fallback only for when the ready stock holds no type the weapon can use. The
    // stowed stock is not consulted here.
    if (readyAmmo.HasUsableType(weapon)) {
        readyAmmo.ReloadWeapon(weapon, 0);
    } else {
        cargoAmmo.ReloadWeapon(weapon, 0);
    }
}

// Works in two passes: it lists the weapons from the saved state or, without one, from the type's
// definitions, then creates them one by one. Cargo rounds must already be in place, since guns and
// launchers are loaded from them first.
void Vehicle::CreateCargoWeapons(const VehicleNodeState* nodeState, std::int32_t equipmentQuality) {
    if (type == nullptr) return;
    std::vector<CargoWeaponOrder> orders;
    if (nodeState != nullptr && nodeState->holdsState) {
        for (const VehicleNodeState::CarriedItem& item : nodeState->carriedItems) {
            const std::int32_t weaponClass = CargoClassOfItemType(item.itemType);
            // An item type outside 2 to 7 ends the reading of the list, so items after it give no
            // orders.
            if (weaponClass < 0) break;
            orders.push_back({weaponClass, item.row});
        }
    } else {
        for (const VehicleCargoWeaponDef& def : type->cargoWeapons) {
            if (def.row == 0 || def.count == 0) break;
            // A definition with a count of 3 becomes three separate orders, each giving its own
            // weapon. A negative count adds none, but the walk continues.
            for (std::int32_t k = 0; k < def.count; ++k) orders.push_back({def.weaponClass, def.row});
        }
    }
    const MountIdentity mountIdentity{identity.side, identity.nation, identity.serviceBranch, 0, 0};
    for (const CargoWeaponOrder& order : orders) {
        Weapon* weapon = nullptr;
        if (order.weaponClass == kCargoGun) {
            Gun* gun = CreateGun(order.row, mountIdentity, equipmentQuality, nullptr);
            if (gun != nullptr) {
                cargoAmmo.ReloadWeapon(*gun, 0);
                // If cargo supplied no rounds, the gun still starts with a full magazine of its
                // default ammunition. That load is not taken from the cargo stock. A launcher gets
                // a single round in the same case.
                if (gun->rounds <= 0) gun->LoadAmmo(gun->DefaultAmmo(), gun->MagazineSize());
            }
            weapon = gun;
        } else if (order.weaponClass == kCargoLauncher) {
            Launcher* launcher = IsLauncherTypeRow(order.row) ? CreateLauncher(order.row, mountIdentity, nullptr) : nullptr;
            if (launcher != nullptr) {
                cargoAmmo.ReloadWeapon(*launcher, 0);
                if (launcher->rounds <= 0) launcher->LoadAmmo(launcher->DefaultAmmo(), 1);
            }
            weapon = launcher;
        } else if (order.weaponClass == kCargoMortar) {
            // Mortars are created without any loading step, unlike the other two classes.
            if (IsMortarTypeRow(order.row)) weapon = CreateMortar(order.row, mountIdentity);
        }
        // An order whose weapon could not be created is dropped without affecting the rest, so
        // cargoItems gains no null entries here.
        if (weapon == nullptr) continue;
        // An id of -1 is stored as 0; other ids are stored unchanged.
        weapon->homeVehicleId = Id() == -1 ? 0 : Id();
        cargoItems.push_back(weapon);
    }
}

// Posts the loads of mounted weapons only, so it is of use once BuildComponents has created them.
// Weapons in cargoItems get no event.
void Vehicle::RecordWeaponLoads() {
    if (!PostingVehicleEvents()) return;
    for (const VehicleComponent& component : components) {
        if (component.item != nullptr) PostWeaponAmmoEvent(component.item->Id(), GameTimeNow());
    }
}

// ---- stock queries ----

std::int32_t Vehicle::GetAmmoTotal() const {
    // Rounds already loaded in mounted or carried weapons are not in this sum; CollectLoadedAmmo
    // and CollectCargoAmmo reach those.
    return stowedAmmo.TotalRounds() + readyAmmo.TotalRounds() + cargoAmmo.TotalRounds();
}

void Vehicle::CollectCargoAmmo(AmmoStock& out) const {
    // The assignment discards what the caller had in out. Rounds loaded in carried weapons are
    // then added on top of the loose cargo.
    out = cargoAmmo;
    for (const Weapon* weapon : cargoItems) {
        if (weapon != nullptr && weapon->LoadedRow() > 0) out.Add(weapon->LoadedRow(), weapon->rounds);
    }
}

void Vehicle::CollectLoadedAmmo(AmmoStock& stock, bool unload) {
    stock.Clear();
    for (VehicleComponent& component : components) {
        Weapon* weapon = component.item;
        if (weapon == nullptr || weapon->LoadedRow() <= 0) continue;
        // The load is tallied before unloading, because afterwards the weapon no longer tells what
        // it held. The values UnloadAmmo hands back are therefore ignored, and the caller's stock
        // becomes the record of those rounds.
        stock.Add(weapon->LoadedRow(), weapon->rounds);
        if (unload) {
            std::int32_t row = 0;
            std::int32_t rounds = 0;
            weapon->UnloadAmmo(row, rounds);
        }
    }
}

void Vehicle::CollectCargoEquipment(std::span<std::int32_t> tallies, bool clear) const {
    // Passing clear as false adds to the existing tallies, which lets a caller sum several
    // vehicles in one array.
    if (clear) std::fill(tallies.begin(), tallies.end(), 0);
    cargoAmmo.CountByCategory(tallies);
    for (const Weapon* weapon : cargoItems) {
        if (weapon != nullptr) weapon->AddTallies(tallies);
    }
}

// Lists alternatives, not a load to be taken together: each ammunition offer is tested alone
// against totalLimit. Weapons are tested against itemLimit only. Returns false when nothing can be
// offered.
bool Vehicle::CargoSupply(std::vector<CargoSupplyEntry>& out, float totalLimit, float itemLimit) const {
    out.clear();
    for (Weapon* weapon : cargoItems) {
        if (weapon != nullptr && weapon->Weight(true) <= itemLimit) out.push_back({1, weapon, 0, 0});
    }
    for (const auto& [row, n] : cargoAmmo.Entries()) {
        const float w = AmmoTypeAt(row).projectileMass;
        // Written as a negated comparison so that a mass that is not a number is rejected too.
        if (!(w <= itemLimit)) continue;
        const auto fits = [&](std::int32_t k) { return w * static_cast<float>(k) <= totalLimit; };
        std::int32_t c = n;
        if (!fits(c)) {
            // Division gives an estimate and the two loops after it correct float rounding. With a
            // mass of 2.5, a limit of 21 and 20 rounds, 21 / 2.5 = 8.4 is cut to 8; 9 would weigh
            // 22.5, so 8 stands.
            c = w > 0.0f ? std::clamp(static_cast<std::int32_t>(totalLimit / w), 0, n) : n;
            while (c > 0 && !fits(c)) --c;
            while (c < n && fits(c + 1)) ++c;
        }
        if (c <= 0) continue;
        out.push_back({0, nullptr, row, c});
        const std::int32_t s = OfferStep(c);
        // Using c - 1 keeps the largest offer from appearing twice. For c = 8 the step is 2 and k
        // starts at 2 * (7 / 2) = 6, so the offers are 8, 6, 4 and 2. For c = 10 they are 10, 8,
        // 6, 4 and 2.
        for (std::int32_t k = s * ((c - 1) / s); k > 0; k -= s) {
            if (fits(k)) out.push_back({0, nullptr, row, k});
        }
    }
    return !out.empty();
}
