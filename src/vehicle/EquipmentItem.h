#pragma once
// A piece of equipment carried as an item: tripods, mounts and the other
// parts that some weapons need attached before they can be set up. Each has
// an id of the equipment registry and a kind, a row of kEquipmentKinds. It
// has no model of its own.
//
// Record after the type byte 0 (little-endian): u16 holder soldier id (0
// none), u16 item id, u16 kind. A kind outside the table refuses the record.
#include <cstdint>
#include <memory>

#include "battle/IdRegistry.h"
#include "vehicle/Item.h"

struct EquipmentKind {
    float weightKg = 0.0f;
    std::int32_t followingKind = 0;
};
inline constexpr std::int32_t kEquipmentKindRows = 19;
extern const EquipmentKind kEquipmentKinds[kEquipmentKindRows];
inline bool IsEquipmentKind(std::int32_t kind) { return kind >= 0 && kind < kEquipmentKindRows; }

class EquipmentItem : public Item, public EquipmentIdEntry {
public:
    // A new item of the kind under the next equipment id; it enters the
    // battle's weapon-object list.
    explicit EquipmentItem(std::int32_t itemKind) : EquipmentIdEntry(this), kind(itemKind) {}
    ~EquipmentItem() override = default;

    void Write(Stream& stream, bool withType) const override;
    // Its kind's weight (a kind outside the table weighs nothing).
    float Weight(bool withRounds) const override;

    // The body after the type byte; null, with nothing registered, for a
    // record cut short, a kind outside the table or an id that is taken or
    // out of range (id 0 stays unregistered).
    static std::unique_ptr<EquipmentItem> ReadRecord(Stream& stream);

    std::int32_t kind = 0;

private:
    explicit EquipmentItem(FromRecord tag) : Item(tag) {}
};
