/*
 * Weighs pieces of equipment and carries them to and from saved records. Write and ReadRecord must
 * keep the same field order and widths, except that the type byte is consumed before ReadRecord is
 * called.
 */
#include "vehicle/EquipmentItem.h"

#include "platform/Stream.h"

constinit const EquipmentKind kEquipmentKinds[kEquipmentKindRows] = {
    {0.0f, 0},     {8.8451f, 0},  {19.9581f, 0}, {7.49f, 0},    {11.86f, 0},   {9.2f, 0},    {6.9f, 0},
    {1.6f, 0},     {30.9f, 0},    {11.0f, 0},    {21.2327f, 0}, {6.3503f, 0},  {20.5f, 0},   {21.092f, 0},
    {7.4389f, 0},  {18.1437f, 0}, {20.4117f, 0}, {5.806f, 0},   {19.9581f, 0},
};

void EquipmentItem::Write(Stream& stream, bool withType) const {
    if (withType) stream.WriteU8(kEquipmentRecord);
    WriteHead(stream);
    stream.WriteU16(StoredItemId(Id()));
    stream.WriteU16(static_cast<std::uint16_t>(kind));
}

float EquipmentItem::Weight(bool /*withRounds*/) const { return IsEquipmentKind(kind) ? kEquipmentKinds[kind].weightKg : 0.0f; }

std::unique_ptr<EquipmentItem> EquipmentItem::ReadRecord(Stream& stream) {
    std::uint16_t holder = 0, id = 0, kind = 0;
    // The kind is checked before an item is made, so a refused record has nothing to undo.
    if (!stream.ReadU16(holder) || !stream.ReadU16(id) || !stream.ReadU16(kind) || !IsEquipmentKind(kind)) {
        return nullptr;
    }
    std::unique_ptr<EquipmentItem> item(new EquipmentItem(FromRecord{}));
    item->storedHolderId = holder;
    item->kind = kind;
    // Id 0 skips registration; when an id is refused, the unique_ptr destroys the half-read item
    // on return.
    if (id != 0 && !item->RegisterStored(item.get(), id)) return nullptr;
    return item;
}
