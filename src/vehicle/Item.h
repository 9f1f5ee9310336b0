#pragma once
// The base of every carried item: equipment, grenades and charges
// (ExplosiveItem) and weapons (Weapon and its families). An item knows the
// soldier who holds it and has an id in the registry of its class, by which
// records, events and messages name it. Each new item enters the battle's
// weapon-object list and is deleted with the battle, through this base.
//
// Items are saved as self-describing records (vehicle/ItemRecords.h): a
// type byte names the class and ReadItem builds the object from it. The ids
// inside a record wait in the item until the battle's fix-up pass calls
// ResolveIds.
//
// A destructor of an item reaches no other listed object (its holder or
// vehicle may be gone); what an item owns itself, as a crew-served weapon its
// mount, goes with it.
#include <cstdint>
#include <string>

class Soldier;
class Stream;

class Item {
public:
    // The type bytes of the item records, one per class.
    enum TypeByte : std::uint8_t {
        kEquipmentRecord = 0,
        kExplosiveRecord = 1,
        kGunRecord = 2,
        kCrewServedGunRecord = 3,
        kLauncherRecord = 4,
        kCrewServedLauncherRecord = 5,
        kMortarRecord = 6,
        kCrewServedMortarRecord = 7,
    };
    static constexpr std::uint8_t kRecordKinds = 8;

    // Appended to the battle's weapon-object list when a battle exists.
    Item();
    // An item being read from a record: the reader files it once the whole
    // record was taken.
    struct FromRecord {};
    explicit Item(FromRecord) {}
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // The stored ids back to objects: the holder (and what the class adds);
    // an id that names nothing gives none.
    virtual void ResolveIds();
    // The item's record, after its type byte when withType.
    virtual void Write(Stream& stream, bool withType) const = 0;
    // The model's name ("" for none) and the weight in kg (with the loaded
    // rounds when withRounds).
    virtual std::string ModelName() const { return {}; }
    virtual float Weight(bool withRounds) const = 0;
    virtual std::int32_t HandlingClass() const { return 0; }
    // Drawn in its holder's hands in the scene pass (0 final, 1 shadow
    // casters, 2 shadow receivers). Items are drawn once their models hang
    // on the holder's hand bones; until then nothing is drawn.
    virtual void DrawHeld(Soldier& /*holder*/, std::int32_t /*pass*/) {}

    // The soldier who carries it becomes its holder.
    void SetHolder(Soldier* soldier) { holder = soldier; }
    // Nobody carries it any more.
    void ClearHolder() { holder = nullptr; }
    Soldier* holder = nullptr;
    // The holder's id as a record stored it, until ResolveIds.
    std::int32_t storedHolderId = 0;

protected:
    // The item head: the holder's soldier id (0 for none).
    void WriteHead(Stream& stream) const;
};

// The id an entry of a registry is written under: 0 for -1 (none).
inline std::uint16_t StoredItemId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }
