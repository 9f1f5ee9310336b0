#pragma once
// Id registries. In memory battle objects point to each other; in game files,
// snapshots, game events and network messages they name each other by small
// integer ids. One registry per object kind maps an id to the live object of
// that kind and hands out the ids of new objects. Each registered class
// carries an id entry part (SoldierIdEntry and the others at the end of this
// file) that enters the object when it is made and takes it out again when it
// is destroyed.
//
// Ids come back from files and from the peer, so the registries hold to these
// rules:
// - Ids 0 and -1 never name an object: 0 is written for "no object", -1 marks
//   an entry that is not registered. Lookups answer null for them (and for any
//   other id outside the kind's range) without looking.
// - Every kind has a largest id. Ids are written as 16 bits and read back as
//   signed, so most kinds use 1..32767; vehicle ids also travel in the 14-bit
//   compact form of the vehicle events (1..16383); projectile ids travel in
//   24 bits (1..16777215).
// - A counter that reaches its kind's largest id goes on with the lowest id not
//   in use, so no id is ever written cut short. When every id is taken a new
//   object stays unregistered (its id -1 is written as 0, no object).
// - A stored id outside the kind's range, or one that already names another
//   live object, is refused: the entry stays unregistered and the reader
//   refuses the record (and the file with it). AcceptsStoredId lets a reader
//   check before it builds anything.
// - An entry's destructor erases its id only while the registry still maps the
//   id to that very entry, so an id that was unregistered early and given to
//   another object stays with that object.
//
// The registries only hold pointers to the registered classes, so they are
// declared here and never completed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>

// The untyped half of a registry: the map, the counter and the id range.
class IdRegistryBase {
public:
    IdRegistryBase(const char* name, std::uint32_t maxId) : name_(name), maxId_(maxId) {}
    IdRegistryBase(const IdRegistryBase&) = delete;
    IdRegistryBase& operator=(const IdRegistryBase&) = delete;

    const char* Name() const { return name_; }
    // The largest id of the kind; ids run from 1 to it.
    std::uint32_t MaxId() const { return maxId_; }
    // The counter: the id the next new object is offered.
    std::uint32_t NextId() const { return nextId_; }
    std::size_t Size() const { return map_.size(); }
    bool Empty() const { return map_.empty(); }
    bool Contains(std::int32_t id) const { return InRange(id) && map_.count(static_cast<std::uint32_t>(id)) != 0; }

    // Whether a stored id may be registered: within the kind's range and not
    // naming a live object.
    bool AcceptsStoredId(std::int32_t id) const { return InRange(id) && !Contains(id); }
    // Erases an id whatever it maps to; true when it was present.
    bool Erase(std::int32_t id);
    // The id the object is registered under, 0 when it is not (or null): a
    // walk of the registry, for the writers of records that hold a pointer
    // to an object whose class they cannot see.
    std::int32_t IdOf(const void* object) const;
    // The counter goes back to 1 when no object is registered; a registry that
    // still holds objects keeps it.
    void ResetCounterIfEmpty();
    // Forgets every object and sets the counter to 1 (tests start from here;
    // entries still alive then unregister nothing).
    void Clear();

protected:
    // Registers under the next free id and answers it; -1 when none is left.
    std::int32_t InsertNew(void* object, const void* entry);
    // Registers under a stored id and raises the counter past it; false, with
    // nothing changed, when the id is refused.
    bool InsertStored(std::int32_t id, void* object, const void* entry);
    void* FindObject(std::int32_t id) const;
    // Erases the id only while it maps to this entry.
    bool EraseEntry(std::int32_t id, const void* entry);

private:
    struct Slot {
        void* object;
        const void* entry;
    };

    bool InRange(std::int32_t id) const {
        return id > 0 && static_cast<std::uint32_t>(id) <= maxId_;
    }
    // The lowest id of the range that names no object; 0 when all do.
    std::uint32_t LowestFreeId() const;

    const char* name_;
    std::uint32_t maxId_;
    std::uint32_t nextId_ = 1;
    std::unordered_map<std::uint32_t, Slot> map_;
};

// The registry of one kind of object.
template <class Object>
class IdRegistry : public IdRegistryBase {
public:
    using IdRegistryBase::IdRegistryBase;

    // The object registered under the id, or null.
    Object* Find(std::int32_t id) const { return static_cast<Object*>(FindObject(id)); }
    std::int32_t RegisterNew(Object* object, const void* entry) { return InsertNew(object, entry); }
    bool RegisterStored(std::int32_t id, Object* object, const void* entry) {
        return InsertStored(id, object, entry);
    }
    bool Unregister(std::int32_t id, const void* entry) { return EraseEntry(id, entry); }
};

// Largest ids: 16-bit ids read back as signed; the vehicles' compact 14-bit
// form; the projectiles' 24 bits.
inline constexpr std::uint32_t kMaxObjectId = 32767;
inline constexpr std::uint32_t kMaxVehicleId = 16383;
inline constexpr std::uint32_t kMaxProjectileId = 0xFFFFFF;

class Unit;
class EquipmentItem;
class FlavorObject;
class FormationNode;
class ExplosiveItem;
class ExplosiveCharge;
class Ied;
class Minefield;
class SupportAsset;
class Projectile;
class ReplayProjectile;
class RubblePile;
class Soldier;
class Vehicle;
class Weapon;
class ReplayCharge;

// The sixteen registries, in the order in which a new battle resets them.
extern IdRegistry<Unit> gUnitRegistry;                          // teams and squads
extern IdRegistry<EquipmentItem> gEquipmentRegistry;            // equipment items
extern IdRegistry<FlavorObject> gFlavorObjectRegistry;          // decorative map props
extern IdRegistry<FormationNode> gFormationNodeRegistry;        // command tree nodes
extern IdRegistry<ExplosiveItem> gExplosiveRegistry;            // grenades and charges carried
extern IdRegistry<ExplosiveCharge> gExplosiveChargeRegistry;    // charges thrown or placed
extern IdRegistry<Ied> gIedRegistry;
extern IdRegistry<Minefield> gMinefieldRegistry;
extern IdRegistry<SupportAsset> gSupportAssetRegistry;          // batteries and aircraft
extern IdRegistry<Projectile> gProjectileRegistry;
extern IdRegistry<ReplayProjectile> gReplayProjectileRegistry;  // replay copies, under the event's id
extern IdRegistry<RubblePile> gRubbleRegistry;
extern IdRegistry<Soldier> gSoldierRegistry;
extern IdRegistry<Vehicle> gVehicleRegistry;
extern IdRegistry<Weapon> gWeaponRegistry;                      // guns, launchers, mortars
// Replay copies of charges, under the event's id. Only those events raise its
// counter: a new battle leaves it alone.
extern IdRegistry<ReplayCharge> gReplayChargeRegistry;

// All sixteen in the order above, the replay charges last.
std::span<IdRegistryBase* const> AllIdRegistries();

// A new battle's start: every registry but the replay charges', in order, goes
// back to 1 when it is empty.
void ResetIdCounters();
// Empties every registry and sets every counter to 1 (tests).
void ClearIdRegistries();

// Lookups: the live object under the id, or null (always null for 0 and -1).
inline Soldier* FindSoldierById(std::int32_t id) { return gSoldierRegistry.Find(id); }
inline Unit* FindUnitById(std::int32_t id) { return gUnitRegistry.Find(id); }
inline Vehicle* FindVehicleById(std::int32_t id) { return gVehicleRegistry.Find(id); }
inline Weapon* FindWeaponById(std::int32_t id) { return gWeaponRegistry.Find(id); }
inline EquipmentItem* FindEquipmentItemById(std::int32_t id) { return gEquipmentRegistry.Find(id); }
inline ExplosiveItem* FindExplosiveItemById(std::int32_t id) { return gExplosiveRegistry.Find(id); }
inline SupportAsset* FindSupportAssetById(std::int32_t id) { return gSupportAssetRegistry.Find(id); }
inline Minefield* FindMinefieldById(std::int32_t id) { return gMinefieldRegistry.Find(id); }
inline Ied* FindIedById(std::int32_t id) { return gIedRegistry.Find(id); }
inline RubblePile* FindRubbleById(std::int32_t id) { return gRubbleRegistry.Find(id); }
inline ReplayProjectile* FindReplayProjectileById(std::int32_t id) { return gReplayProjectileRegistry.Find(id); }
inline ReplayCharge* FindReplayChargeById(std::int32_t id) { return gReplayChargeRegistry.Find(id); }
// The vehicle's id for a record (0 for null or unregistered).
inline std::int32_t VehicleIdOf(const Vehicle* vehicle) { return gVehicleRegistry.IdOf(vehicle); }
inline FormationNode* ResolveFormationNodeRef(std::int32_t id) { return gFormationNodeRegistry.Find(id); }
// Erases an id from the unit registry; true when it was present. The unit's
// entry keeps its number but no longer owns it.
inline bool UnregisterUnitId(std::int32_t id) { return gUnitRegistry.Erase(id); }

// The id entry part of a registered class: a base of the class, given the
// object itself by the class's constructors.
//   class Soldier : ..., public SoldierIdEntry {
//       Soldier() : SoldierIdEntry(this) {}                   // a new soldier
//       Soldier(Stream& s) { ... if (!RegisterStored(this, id)) refuse ... }
//   };
template <class Object, IdRegistry<Object>& kRegistry>
class IdEntry {
public:
    // Not registered yet (id -1): a reader registers the stored id once read.
    IdEntry() = default;
    // A new object: the next id of its kind (-1 when none is left).
    explicit IdEntry(Object* self) : id_(kRegistry.RegisterNew(self, this)) {}
    // A loaded object under its stored id; a refused id leaves it unregistered.
    IdEntry(Object* self, std::int32_t storedId) { RegisterStored(self, storedId); }
    virtual ~IdEntry() { Unregister(); }
    IdEntry(const IdEntry&) = delete;
    IdEntry& operator=(const IdEntry&) = delete;

    // The object's id; -1 while it is not registered.
    std::int32_t Id() const { return id_; }
    bool IsRegistered() const { return id_ != -1; }
    // Registers a not yet registered entry under a stored id, raising the
    // counter past it; false, with nothing changed, when refused.
    bool RegisterStored(Object* self, std::int32_t storedId) {
        if (id_ != -1 || !kRegistry.RegisterStored(storedId, self, this)) return false;
        id_ = storedId;
        return true;
    }
    // Registers a not yet registered entry under the next id of its kind (an
    // object that takes its id part-way through being built); false when it
    // has one already or none is left.
    bool RegisterNext(Object* self) {
        if (id_ != -1) return false;
        id_ = kRegistry.RegisterNew(self, this);
        return id_ != -1;
    }
    // Takes the object out of its registry now; a second call does nothing.
    void Unregister() {
        if (id_ == -1) return;
        kRegistry.Unregister(id_, this);
        id_ = -1;
    }

private:
    std::int32_t id_ = -1;
};

using UnitIdEntry = IdEntry<Unit, gUnitRegistry>;
using EquipmentIdEntry = IdEntry<EquipmentItem, gEquipmentRegistry>;
using FlavorObjectIdEntry = IdEntry<FlavorObject, gFlavorObjectRegistry>;
using FormationNodeIdEntry = IdEntry<FormationNode, gFormationNodeRegistry>;
using ExplosiveIdEntry = IdEntry<ExplosiveItem, gExplosiveRegistry>;
using ExplosiveChargeIdEntry = IdEntry<ExplosiveCharge, gExplosiveChargeRegistry>;
using IedIdEntry = IdEntry<Ied, gIedRegistry>;
using MinefieldIdEntry = IdEntry<Minefield, gMinefieldRegistry>;
using SupportAssetIdEntry = IdEntry<SupportAsset, gSupportAssetRegistry>;
using ProjectileIdEntry = IdEntry<Projectile, gProjectileRegistry>;
using ReplayProjectileIdEntry = IdEntry<ReplayProjectile, gReplayProjectileRegistry>;
using RubbleIdEntry = IdEntry<RubblePile, gRubbleRegistry>;
using SoldierIdEntry = IdEntry<Soldier, gSoldierRegistry>;
using VehicleIdEntry = IdEntry<Vehicle, gVehicleRegistry>;
using WeaponIdEntry = IdEntry<Weapon, gWeaponRegistry>;
using ReplayChargeIdEntry = IdEntry<ReplayCharge, gReplayChargeRegistry>;
