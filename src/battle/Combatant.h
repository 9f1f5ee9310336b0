#pragma once
// The part of every soldier, vehicle and crew-served weapon that can be
// spotted and fired at: what the battle's spotting and knowledge queries ask
// of an object without knowing its class, and the marks spotting leaves on
// it (its concealment, how far the other side has it, the nearest enemy
// noted). The contact stores that teams keep of combatants are here too,
// since every knowledge query reads them.
//
// Both stores are ordered by the object's kind and id (the id of its
// registry; a mount answers its weapon's), never by its address, so that
// every run walks them alike and the records, events and saves made from
// them come out the same. Each entry keeps the kind and id it was stored
// under, so a lookup compares only the probe's kind and id with stored
// numbers and never reaches into another stored object. An object's kind
// and id must not change while it is stored (ids are fixed once an object
// is registered). Two objects without an id (their registry was full)
// cannot be told apart by number; they fall back to their address, the
// only case where it counts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>

#include "battle/GameTimer.h"
#include "platform/Vector3.h"

struct MapLocation;
class Soldier;
class Stream;
struct TargetRef;
class Unit;
class Vehicle;
class WeaponMount;

// Saved record (inside the soldier, vehicle and weapon-mount records): a
// 1-byte bit group, concealment 2 bits, spotted level 3 and level A 3, most
// significant first; the i32 value; the f32 nearest-threat distance only
// while concealed. Files before version 38 store no record for a weapon
// mount. The record comes from other players' files: a cut record or a
// distance that is not a number refuses it, with nothing changed.
class Combatant {
public:
    enum Kind : std::int32_t { kSoldierKind = 0, kVehicleKind = 1, kWeaponKind = 2 };
    // The nearest-threat distance while no enemy was noted.
    static constexpr float kNoThreat = 1.0e20f;
    // The concealment check's period.
    static constexpr std::int32_t kConcealmentPeriodMs = 4000;
    // The first file version that stores a weapon mount's record.
    static constexpr std::int32_t kWeaponRecordVersion = 38;

    explicit Combatant(Kind kind) : combatantKind_(kind) {}
    virtual ~Combatant() = default;
    Combatant(const Combatant&) = delete;
    Combatant& operator=(const Combatant&) = delete;

    // 0 soldier, 1 vehicle, 2 crew-served weapon.
    std::int32_t CombatantKind() const { return combatantKind_; }
    // The id of its registry (a mount answers its weapon's; -1 while not
    // registered), which with the kind orders the contact stores.
    virtual std::int32_t CombatantId() const = 0;

    // 0 or 1.
    virtual std::int32_t Side() const = 0;
    // Where it stands in the world.
    virtual Vector3 Position() const = 0;
    // Belongs to the local player's side (side 0 without a battle host).
    bool IsLocalSide() const;
    // Moving now; the flag asks for the movement spotting notices.
    virtual bool IsMoving(bool flag) const = 0;
    // The map location at its position (null without a battle map).
    virtual MapLocation* GetLocation() = 0;
    // How far it can be seen, in metres, when the fraction of it is visible.
    virtual float SpottingSignatureScaled(float fraction) = 0;
    // The eye level row it is seen at (the sight test's height classes).
    virtual std::int32_t GetExposureClass() const = 0;
    // Ends its concealment (the hide mark goes to 0); notify tells the
    // object's own people.
    virtual void ClearMark(bool /*notify*/) { hideMark = 0; }
    // Not a casualty, not knocked out.
    virtual bool IsAlive() const = 0;
    // Whether the local player sees it now, for drawing and contact icons
    // only (a soldier's answer reads the renderer's state, which no
    // simulation may depend on); notify queues a contact marker for an
    // unseen object that a spotter reported. The base asks the battle.
    virtual bool IsSeenByPlayer(bool notify);
    // The unit it belongs to (a soldier's commanding unit, a vehicle's
    // commanding unit, a mount's operator's); null for none.
    virtual Unit* GetUnit() = 0;
    // It stands inside a building (on a storey below the roof).
    virtual bool IsInBuilding() { return false; }
    // The movement value the concealment check adds (how much its way of
    // moving gives it away the less).
    virtual std::int32_t MoveSpeedClass() { return 0; }
    // It carries a weapon of the flagged class (a thermal sight); false until
    // the weapons' sight classes join with the combatants.
    virtual bool HasWeaponClass(bool /*flag*/) { return false; }
    // Whether a side is its enemy: any side other than its own, and side 2
    // (both sides) always; the two further values are the owning classes'.
    virtual bool IsHostileTo(std::int32_t side, std::int32_t /*a*/, std::int32_t /*b*/) const {
        return side != Side() || side == 2;
    }
    // The target reference that names it: kind 1 for a soldier, 2 for a
    // vehicle, 5 for a crew-served weapon; kind 9 (none) for an object of no
    // such kind.
    void MakeTargetRef(TargetRef& out) const;
    // The concealment check, run by the owners' per-step updates. While it
    // is concealed, an enemy was noted (nearestThreat) and the concealment
    // timer is due while the world runs, it scores its cover: its unit's
    // average experience, the mission's civilians, its movement value, 2
    // more for a better footing and 2 more on foot; then by the enemy's
    // distance +5 from 500 m down to -2 from 10 m (an enemy nearer than
    // 10 m ends it whatever the cover); then its ground's cover (a
    // vehicle's concealment value of the ground, a building's infantry
    // value inside one, and outside the infantry value of the ground or
    // that of a building nearby, less a point per 50 m to the nearest
    // standing building, whichever is more). 13 or more keeps it concealed
    // (the noted distance is forgotten, the timer re-armed on its phase);
    // less ends the concealment (ClearMark with notify). A combatant
    // without a unit scores as if the enemy were at arm's length.
    void UpdateThreatLevel();
    // The score below which the check ends concealment.
    static constexpr std::int32_t kStayConcealedScore = 13;
    // ---- record ----
    void Write(Stream& stream) const;
    // Reads the record (or, for a weapon mount in a file before version 38,
    // takes the plain values without reading) and restarts the concealment
    // timer; false, with nothing changed, when refused.
    bool Read(Stream& stream, std::int32_t fileVersion);
    // The concealment timer starts over at a random phase of its period.
    void RestartTimer();

    // Whether the reference names this very object: a soldier by a
    // reference of kind 1, a vehicle of kind 2, a crew-served weapon of kind
    // 5 (never by id alone: two unregistered objects share id -1).
    bool IsTargetRef(const TargetRef& ref) const;

    // The soldier working a crew-served weapon; null for none and for the
    // other kinds.
    virtual Soldier* OperatorSoldier() { return nullptr; }
    // The object as its own class; null for the other kinds.
    virtual Soldier* AsSoldier() { return nullptr; }
    virtual Vehicle* AsVehicle() { return nullptr; }
    virtual WeaponMount* AsWeapon() { return nullptr; }

    // Nonzero while it lies hidden (0 not concealed, 1 concealed, 2
    // concealed with better footing).
    std::int32_t hideMark = 0;
    // How far the other side has it (0 to 7; 1 suspected or remembered, 2
    // sighted); only team spotting raises it.
    std::int32_t spottedLevel = 0;
    // Metres to the nearest enemy that had it in sight while it lay hidden.
    float nearestThreat = kNoThreat;
    // A 0-7 level the owning class sets (a soldier's or vehicle's from its
    // force node) and a value it keeps with the part (the rounds carried).
    std::int32_t levelA = 0;
    std::int32_t value = 0;
    // Where the other side last knew it to be.
    Vector3 lastKnownPosition{-9994.0f, -9993.0f, -9992.0f};
    // The concealment check's timer (4000 ms).
    GameTimer concealmentTimer;

private:
    Kind combatantKind_;
};

// Where and when a contact was last seen; time 0 means no memory, 1 an
// entry that intel gave.
struct ContactMemory {
    Vector3 position{0.0f, 0.0f, 0.0f};
    std::uint32_t time = 0;
};

// The stable order of the stores: kind, then id, then (only for objects
// without an id) the address.
struct CombatantKey {
    std::int32_t kind = 0;
    std::int32_t id = 0;
    const Combatant* object = nullptr;

    static CombatantKey Of(const Combatant* object);
    bool operator<(const CombatantKey& other) const;
};

// The iteration of a store in key order, yielding what each entry holds.
template <class Entry, class Value>
class CombatantStoreIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    using pointer = const Value*;
    using reference = const Value&;
    using Base = typename std::map<CombatantKey, Entry>::const_iterator;
    explicit CombatantStoreIterator(Base at) : at_(at) {}
    const Value& operator*() const { return Project(at_->second); }
    const Value* operator->() const { return &Project(at_->second); }
    CombatantStoreIterator& operator++() {
        ++at_;
        return *this;
    }
    CombatantStoreIterator operator++(int) {
        CombatantStoreIterator before = *this;
        ++at_;
        return before;
    }
    bool operator==(const CombatantStoreIterator& other) const { return at_ == other.at_; }
    bool operator!=(const CombatantStoreIterator& other) const { return at_ != other.at_; }

private:
    static const Value& Project(const Entry& entry) { return entry; }
    Base at_;
};

// The combatants a team sees now, in kind and id order.
class SightedSet {
public:
    using const_iterator = CombatantStoreIterator<const Combatant*, const Combatant*>;

    // False when it was there already (or is null).
    bool insert(const Combatant* object);
    // False when it was not there.
    bool erase(const Combatant* object);
    bool contains(const Combatant* object) const;
    void clear() {
        entries_.clear();
        shareCounts_.fill(0);
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }
    bool operator==(const SightedSet& other) const;

private:
    // How many entries fall in each share of the keys: a share with none
    // answers "not there" without a look into the map (the knowledge
    // queries ask every team of a side, most of which do not hold the
    // object). A key's share comes from its kind and id only.
    static constexpr std::size_t kShares = 256;
    static std::size_t ShareOf(const CombatantKey& key);

    std::map<CombatantKey, const Combatant*> entries_;
    std::array<std::uint32_t, kShares> shareCounts_{};
};

// A contact a team lost sight of or only suspects, with its memory.
struct KnownContact {
    const Combatant* object = nullptr;
    ContactMemory memory;
};

// A team's lost and suspected contacts, in kind and id order.
class KnownContactsMap {
public:
    using const_iterator = CombatantStoreIterator<KnownContact, KnownContact>;

    // Stores the memory unless the object has an entry already (that entry
    // is left unchanged); false then, or for null.
    bool insert(const Combatant* object, const ContactMemory& memory);
    // Stores the memory, replacing an entry the object has.
    void assign(const Combatant* object, const ContactMemory& memory);
    // The object's memory, or null without an entry.
    ContactMemory* find(const Combatant* object);
    const ContactMemory* find(const Combatant* object) const;
    bool erase(const Combatant* object);
    bool contains(const Combatant* object) const { return find(object) != nullptr; }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }
    // The same objects with the same positions and times.
    bool operator==(const KnownContactsMap& other) const;

private:
    std::map<CombatantKey, KnownContact> entries_;
};
