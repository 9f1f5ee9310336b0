/*
 * Defines the registries and the untyped map work behind them. InsertNew offers ids from a rising
 * counter and falls back to a search for a gap, while InsertStored takes an id the caller
 * supplies. Both record the object together with its entry, and EraseEntry checks that entry
 * before it gives up an id. The functions over all registries walk one fixed table, whose order is
 * the reset order.
 */
#include "battle/IdRegistry.h"

#include <array>

IdRegistry<Unit> gUnitRegistry("units", kMaxObjectId);
IdRegistry<EquipmentItem> gEquipmentRegistry("equipment", kMaxObjectId);
IdRegistry<FlavorObject> gFlavorObjectRegistry("props", kMaxObjectId);
IdRegistry<FormationNode> gFormationNodeRegistry("formation nodes", kMaxObjectId);
IdRegistry<ExplosiveItem> gExplosiveRegistry("explosive items", kMaxObjectId);
IdRegistry<ExplosiveCharge> gExplosiveChargeRegistry("explosive charges", kMaxObjectId);
IdRegistry<Ied> gIedRegistry("IEDs", kMaxObjectId);
IdRegistry<Minefield> gMinefieldRegistry("minefields", kMaxObjectId);
IdRegistry<SupportAsset> gSupportAssetRegistry("support assets", kMaxObjectId);
IdRegistry<Projectile> gProjectileRegistry("projectiles", kMaxProjectileId);
IdRegistry<ReplayProjectile> gReplayProjectileRegistry("replay projectiles", kMaxProjectileId);
IdRegistry<RubblePile> gRubbleRegistry("rubble", kMaxObjectId);
IdRegistry<Soldier> gSoldierRegistry("soldiers", kMaxObjectId);
IdRegistry<Vehicle> gVehicleRegistry("vehicles", kMaxVehicleId);
IdRegistry<Weapon> gWeaponRegistry("weapons", kMaxObjectId);
IdRegistry<ReplayCharge> gReplayChargeRegistry("replay charges", kMaxObjectId);

namespace {
const std::array<IdRegistryBase*, 16> kRegistries = {
    &gUnitRegistry,          &gEquipmentRegistry,        &gFlavorObjectRegistry, &gFormationNodeRegistry,
    &gExplosiveRegistry,     &gExplosiveChargeRegistry,  &gIedRegistry,          &gMinefieldRegistry,
    &gSupportAssetRegistry,  &gProjectileRegistry,       &gReplayProjectileRegistry,
    &gRubbleRegistry,        &gSoldierRegistry,          &gVehicleRegistry,      &gWeaponRegistry,
    &gReplayChargeRegistry,
};
}  // namespace

std::span<IdRegistryBase* const> AllIdRegistries() { return kRegistries; }

void ResetIdCounters() {
    for (IdRegistryBase* registry : kRegistries) {
        if (registry != &gReplayChargeRegistry) registry->ResetCounterIfEmpty();
    }
}

void ClearIdRegistries() {
    for (IdRegistryBase* registry : kRegistries) registry->Clear();
}

bool IdRegistryBase::Erase(std::int32_t id) {
    // The range test comes before the cast, since -1 as unsigned would become the key 4294967295.
    return InRange(id) && map_.erase(static_cast<std::uint32_t>(id)) != 0;
}

void IdRegistryBase::ResetCounterIfEmpty() {
    if (map_.empty()) nextId_ = 1;
}

void IdRegistryBase::Clear() {
    map_.clear();
    nextId_ = 1;
}

std::uint32_t IdRegistryBase::LowestFreeId() const {
    // Keys always lie in 1..maxId_, so this size means that all ids are taken, and below it the
    // loop is bound to find a gap.
    if (map_.size() >= maxId_) return 0;
    for (std::uint32_t id = 1; id <= maxId_; ++id) {
        if (map_.count(id) == 0) return id;
    }
    return 0;
}

std::int32_t IdRegistryBase::InsertNew(void* object, const void* entry) {
    std::uint32_t id = nextId_;
    // Past the kind's range (or on an id still held after the counter went
    // round) the lowest free id is taken instead.
    if (id == 0 || id > maxId_ || map_.count(id) != 0) id = LowestFreeId();
    // IdEntry keeps this -1 as its id, which is its mark for not registered; the counter is left
    // as it was.
    if (id == 0) return -1;
    map_.emplace(id, Slot{object, entry});
    // The counter follows the id really used. For vehicles, after 16383 it stands at 16384; if the
    // search then gives 5, the next object is offered 6, and a new search runs if 6 is taken.
    nextId_ = id + 1;
    return static_cast<std::int32_t>(id);
}

bool IdRegistryBase::InsertStored(std::int32_t id, void* object, const void* entry) {
    if (!AcceptsStoredId(id)) return false;
    const auto key = static_cast<std::uint32_t>(id);
    map_.emplace(key, Slot{object, entry});
    // The counter only rises here: at 10, a stored id 40 moves it to 41, while a stored id 7
    // leaves it at 10.
    if (nextId_ < key + 1) nextId_ = key + 1;
    return true;
}

std::int32_t IdRegistryBase::IdOf(const void* object) const {
    if (object == nullptr) return 0;
    // The map is keyed by id, so finding an object takes a walk whose cost grows with the
    // registry's size.
    for (const auto& [id, slot] : map_) {
        if (slot.object == object) return static_cast<std::int32_t>(id);
    }
    return 0;
}

void* IdRegistryBase::FindObject(std::int32_t id) const {
    if (!InRange(id)) return nullptr;
    auto it = map_.find(static_cast<std::uint32_t>(id));
    // The pointer was stored from an Object* by the typed registry, so the static_cast in Find
    // gives back the same object.
    return it == map_.end() ? nullptr : it->second.object;
}

bool IdRegistryBase::EraseEntry(std::int32_t id, const void* entry) {
    if (!InRange(id)) return false;
    auto it = map_.find(static_cast<std::uint32_t>(id));
    // IdEntry::Unregister ignores this false and sets its own id to -1 either way.
    if (it == map_.end() || it->second.entry != entry) return false;
    map_.erase(it);
    return true;
}
