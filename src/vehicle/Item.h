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

#include "model/ModelNode.h"

class AnimatedModel;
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

    // ---- the item operations, in their order ----
    // The stored ids back to objects: the holder (and what the class adds);
    // an id that names nothing gives none.
    virtual void ResolveIds();
    // The item's record, after its type byte when withType.
    virtual void Write(Stream& stream, bool withType) const = 0;
    // Hangs the model on the hand of the soldier given, else of its holder
    // (SoldierHandAttachment), drawing it at the GL matrix when draw is set
    // and recording the parts' world transforms in the holder's frame
    // either way. Nothing without a soldier or a hand to hang on.
    virtual void PoseInHands(Soldier* soldier, bool draw);
    // The name shown for the item: the model's name here, a weapon's type
    // name; and a second line under it (none here).
    virtual std::string DisplayName() const { return ModelName(); }
    virtual std::string SecondName() const { return {}; }
    // The model's name ("" for none) and the weight in kg (with the loaded
    // rounds when withRounds).
    virtual std::string ModelName() const { return {}; }
    virtual float Weight(bool withRounds) const = 0;
    virtual std::int32_t HandlingClass() const { return 0; }
    // Loads the model by ModelName with its level-of-detail variants and
    // default textures; a model without a name stays empty.
    virtual void BindModelParts();

    // The soldier who carries it becomes its holder; the model's pose
    // belongs to the old holder and is posed afresh.
    void SetHolder(Soldier* soldier) {
        holder = soldier;
        modelPosed = false;
    }
    // Nobody carries it any more.
    void ClearHolder() {
        holder = nullptr;
        modelPosed = false;
    }
    Soldier* holder = nullptr;
    // The holder's id as a record stored it, until ResolveIds.
    std::int32_t storedHolderId = 0;
    // The item's model and whether its parts' world transforms hold the
    // pose in its holder's hands.
    ModelNode model;
    bool modelPosed = false;

protected:
    // Hangs a part of the model (or the whole) on the named bone of the
    // skeleton, placed where the skeleton's figure stands; drawn when draw
    // is set. False when nothing was posed (no such bone, no model).
    static bool PoseNodeOnBone(ModelNode& node, AnimatedModel& skeleton, const std::string& bone, bool draw);
    // The item head: the holder's soldier id (0 for none).
    void WriteHead(Stream& stream) const;
};

// The id an entry of a registry is written under: 0 for -1 (none).
inline std::uint16_t StoredItemId(std::int32_t id) { return static_cast<std::uint16_t>(id == -1 ? 0 : id); }
