// A soldier's three weapon slots: taking and releasing weapons, the ranking
// of primary and secondary, closing the slots up after the weapons that
// belong to a vehicle left them, and stowing them for a vehicle seat.
// Every weapon in a slot has him as holder; one taken out has none.
#include <algorithm>
#include <utility>

#include "battle/BattleHost.h"
#include "battle/BattlePhases.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/ExplosiveTypes.h"
#include "vehicle/Gun.h"
#include "vehicle/Weapon.h"

namespace {

// Without a battle host this answers false, so PickUpWeapon then follows the rule for play outside
// the network.
bool NetworkPlay() {
    BattleHost* host = GetBattleHost();
    return host != nullptr && host->PlayMode() == PhasePlayMode::kNetwork;
}

// Null and a weapon that belongs to a vehicle both fail, so callers may test a slot without a null
// check of their own.
bool OnFoot(const Weapon* weapon) { return weapon != nullptr && weapon->vehicle == nullptr; }

}  // namespace

// Fills slot 0, then slot 1; the stowed slot 2 is not used. With both full, network play exchanges
// the primary for the new weapon, while other modes return false and change nothing. A weapon
// already in slot 0 or 1 counts as taken and leaves the motion command alone.
bool Soldier::PickUpWeapon(Weapon& weapon) {
    if (weapons[0] == &weapon || weapons[1] == &weapon) return true;
    if (weapons[0] == nullptr) {
        weapons[0] = &weapon;
    } else if (weapons[1] == nullptr) {
        weapons[1] = &weapon;
    } else if (NetworkPlay()) {
        // The old primary must lose its holder before the slot is overwritten, as the pointer to
        // it is gone afterwards.
        weapons[0]->ClearHolder();
        weapons[0] = &weapon;
    } else {
        return false;
    }
    motionCommandRebuild = true;
    weapon.SetHolder(this);
    return true;
}

// The holder is cleared even when the item was in none of the slots, so this also serves for items
// that are not weapons.
void Soldier::ReleaseWeapon(Item* item) {
    if (item == nullptr) return;
    for (Weapon*& slot : weapons) {
        if (slot != nullptr && static_cast<Item*>(slot) == item) slot = nullptr;
    }
    item->ClearHolder();
}

// Replaces slots 0 and 1, either of which may be given as null, and leaves the stowed slot 2 as it
// was. The old holders are cleared before the new ones are set, so a weapon that is both old and
// new, as when the two change places, still ends with this soldier as holder.
void Soldier::SetWeapons(Weapon* primary, Weapon* secondary) {
    if (weapons[0] != nullptr) weapons[0]->ClearHolder();
    if (weapons[1] != nullptr) weapons[1]->ClearHolder();
    weapons[0] = primary;
    weapons[1] = secondary;
    if (primary != nullptr) primary->SetHolder(this);
    if (secondary != nullptr) secondary->SetHolder(this);
    motionCommandRebuild = true;
}

void Soldier::SwapWeapons(bool resetTarget) {
    std::swap(weapons[0], weapons[1]);
    motionCommandRebuild = true;
    if (resetTarget) fireTarget.target = TargetRef();
}

// Reverses the state StowWeapons leaves, with slot 0 empty and the weapon in slot 1, and keeps the
// fire target.
void Soldier::UnslingWeapon() {
    if (weapons[0] == nullptr && weapons[1] != nullptr) SwapWeapons(false);
}

// A weapon whose IsSecondary is true goes behind one whose is false, whatever their priority
// classes. Only when both agree does PriorityClass decide: classes 2 and 3 change places, 3 and 3
// stay as they are. With slot 0 or 1 empty nothing moves.
void Soldier::SortWeapons() {
    Weapon* primary = weapons[0];
    Weapon* secondary = weapons[1];
    if (primary == nullptr || secondary == nullptr) return;
    const bool lightPrimary = primary->IsSecondary();
    const bool lightSecondary = secondary->IsSecondary();
    if (lightPrimary && !lightSecondary) {
        std::swap(weapons[0], weapons[1]);
    } else if (lightPrimary == lightSecondary && secondary->PriorityClass() > primary->PriorityClass()) {
        std::swap(weapons[0], weapons[1]);
    }
}

// Returns what is still in the stowed slot after the vehicle's weapons are out, or null.
Weapon* Soldier::DropVehicleWeapons() {
    for (Weapon*& slot : weapons) {
        if (slot != nullptr && slot->vehicle != nullptr) slot = nullptr;
    }
    return weapons[2];
}

// Closes the gaps from the front. With a vehicle weapon, A and a stowed B, the slots go from
// {none, A, B} to {A, none, B} and then {A, B, none}. Moving slot 1 forward first is what makes
// room for the stowed weapon.
void Soldier::NormaliseWeapons() {
    DropVehicleWeapons();
    if (weapons[0] == nullptr && weapons[1] != nullptr) SwapWeapons(true);
    if (weapons[1] == nullptr) std::swap(weapons[1], weapons[2]);
}

void Soldier::ClearTarget() {
    fireTarget.target = TargetRef();
    // Closing up comes before sorting, so a weapon brought back from slot 2 is ranked too and may
    // become the primary.
    NormaliseWeapons();
    SortWeapons();
}

// ClearTarget runs first, so the weapon given up is the lower ranked one after closing up, not
// simply what stood in slot 1. The target is lost even when there is nothing to drop and null is
// returned.
Weapon* Soldier::DropSecondary() {
    ClearTarget();
    Weapon* dropped = weapons[1];
    if (dropped == nullptr) return nullptr;
    dropped->ClearHolder();
    weapons[1] = nullptr;
    return dropped;
}

// Leaves slot 0 empty for the seat. A lone primary moves to slot 1. With two weapons nothing moves
// unless withBoth is set; then {A, B, none} becomes {none, A, B}.
void Soldier::StowWeapons(bool withBoth) {
    if (weapons[0] != nullptr && weapons[1] == nullptr) SwapWeapons(true);
    if (!withBoth || weapons[0] == nullptr) return;
    Weapon* secondary = weapons[1];
    if (weapons[2] == nullptr && secondary != nullptr && !secondary->IsDeployed() && secondary->vehicle == nullptr) {
        weapons[2] = secondary;
        weapons[1] = nullptr;
        SwapWeapons(true);
        return;
    }
    // When the secondary cannot go to slot 2, because that is taken or the weapon is deployed or a
    // vehicle's, it is given up and the primary takes its place.
    if (secondary != nullptr) secondary->ClearHolder();
    weapons[1] = weapons[0];
    weapons[0] = nullptr;
}

Weapon* Soldier::ReadyWeapon() const {
    if (OnFoot(weapons[0]) && weapons[0]->IsCrewServed()) return weapons[0];
    if (OnFoot(weapons[1]) && weapons[1]->IsCrewServed()) return weapons[1];
    return nullptr;
}

Weapon* Soldier::FirstUsableWeapon() const {
    if (weapons[0] != nullptr && weapons[0]->IsHeavyWeapon()) return weapons[0];
    if (weapons[1] != nullptr && weapons[1]->IsHeavyWeapon()) return weapons[1];
    return nullptr;
}

// Category and type row must both agree, as an equal row in another category is no match. Stowed
// weapons and a vehicle's weapons do not count.
bool Soldier::HasMatchingWeapon(const Weapon& weapon) const {
    if (weapon.IsDisposable()) return false;
    for (int i = 0; i < 2; ++i) {
        const Weapon* mine = weapons[i];
        if (OnFoot(mine) && mine->Category() == weapon.Category() && mine->typeRow == weapon.typeRow) return true;
    }
    return false;
}

// Both slots must hold guns, though one with a launcher is enough; a launcher gun beside a mortar
// gives false.
bool Soldier::HasGunWithLauncher() const {
    if (weapons[0] == nullptr || weapons[1] == nullptr) return false;
    if (weapons[0]->Category() != Weapon::kGun || weapons[1]->Category() != Weapon::kGun) return false;
    auto withLauncher = [](const Weapon* w) {
        const auto* gun = dynamic_cast<const Gun*>(w);
        return gun != nullptr && gun->variantRow != 0;
    };
    return withLauncher(weapons[0]) || withLauncher(weapons[1]);
}

void Soldier::AddGrenade(ExplosiveItem* grenade) {
    if (grenade == nullptr) return;
    // The type is checked before it indexes the table; a type outside it counts as an ordinary
    // grenade.
    const bool special = IsExplosiveType(grenade->type) && kExplosiveTypes[grenade->type].category != 0;
    (special ? specialGrenades : grenades).push_back(grenade);
    grenade->SetHolder(this);
}

void Soldier::AddEquipment(EquipmentItem* item) {
    if (item == nullptr) return;
    equipmentItems.push_back(item);
    // The kind is listed beside the item, so TakeEquipment has to remove an entry from both lists.
    equipment.push_back(item->kind);
    item->SetHolder(this);
}

Weapon* Soldier::CrewWeapon() const {
    if (weapons[0] != nullptr && weapons[0]->IsTeamWeapon()) return weapons[0];
    if (weapons[1] != nullptr && weapons[1]->IsTeamWeapon()) return weapons[1];
    return nullptr;
}

// Gives 0 for a casualty, 20 for a man without a weapon, 10 for one whose weapon is no gun, 11 for
// a gun and 12 for a gun that ranks as secondary.
std::int32_t Soldier::CrewPriority() const {
    if (casualty || casualtyTime != 0) return 0;
    const Weapon* w = AnyWeapon();
    if (w == nullptr) return 20;
    if (w->Category() != Weapon::kGun) return 10;
    return w->IsSecondary() ? 12 : 11;
}

// Answers for mortars and grenades only; other weapons do not make it true.
bool Soldier::CanFireAt(float range) const {
    auto mortarReaches = [this, range](const Weapon* w) {
        return w != nullptr && w->Category() == Weapon::kMortar &&
               w->CanEngage(range, team, nullptr, false);
    };
    // Aboard a vehicle only a primary mortar that belongs to a vehicle counts; his own mortars and
    // grenades need him on foot.
    if (mortarReaches(weapons[0]) && (vehicle == nullptr || weapons[0]->vehicle != nullptr)) return true;
    if (vehicle != nullptr) return false;
    if (mortarReaches(weapons[1])) return true;
    if (grenades.empty()) return false;
    // Only the last grenade in the list is tested, with its throwing range in his present posture.
    const std::int32_t type = grenades.back()->type;
    return IsExplosiveType(type) && kExplosiveTypes[type].ThrowRange(posture) >= range;
}

EquipmentItem* Soldier::TakeEquipment(std::int32_t kind) {
    for (std::size_t i = 0; i < equipmentItems.size(); ++i) {
        EquipmentItem* item = equipmentItems[i];
        if (item->kind != kind) continue;
        equipmentItems.erase(equipmentItems.begin() + static_cast<std::ptrdiff_t>(i));
        const auto listed = std::find(equipment.begin(), equipment.end(), kind);
        // One entry goes for each item taken: from kinds {3, 5, 3}, taking 3 leaves {5, 3}, so the
        // second item stays listed.
        if (listed != equipment.end()) equipment.erase(listed);
        item->ClearHolder();
        return item;
    }
    return nullptr;
}

bool Soldier::HasEquipmentKind(std::int32_t kind) const {
    return std::any_of(equipmentItems.begin(), equipmentItems.end(),
                       [kind](const EquipmentItem* item) { return item->kind == kind; });
}

void Soldier::CollectEquipmentKinds(std::set<std::int32_t>& kinds) const {
    for (const EquipmentItem* item : equipmentItems) kinds.insert(item->kind);
}
