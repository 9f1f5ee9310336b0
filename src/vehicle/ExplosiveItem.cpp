/*
 * Saves, restores, weighs and names the model of a carried grenade or charge, leaning on the
 * explosive type table for each.
 */
#include "vehicle/ExplosiveItem.h"

#include "platform/Stream.h"
#include "vehicle/ExplosiveTypes.h"

void ExplosiveItem::Write(Stream& stream, bool withType) const {
    if (withType) stream.WriteU8(kExplosiveRecord);
    WriteHead(stream);
    stream.WriteU16(StoredItemId(Id()));
    // The stored id is written, not the row: type 17 goes out as 20, and ReadRecord turns 20 back
    // into 17.
    stream.WriteU16(static_cast<std::uint16_t>(ExplosiveTypeStoredId(type)));
}

std::string ExplosiveItem::ModelName() const { return ExplosiveModelName(type); }

float ExplosiveItem::Weight(bool /*withRounds*/) const { return IsExplosiveType(type) ? kExplosiveTypes[type].weightKg : 0.0f; }

std::unique_ptr<ExplosiveItem> ExplosiveItem::ReadRecord(Stream& stream) {
    std::uint16_t holder = 0, id = 0, typeId = 0;
    if (!stream.ReadU16(holder) || !stream.ReadU16(id) || !stream.ReadU16(typeId)) return nullptr;
    std::unique_ptr<ExplosiveItem> item(new ExplosiveItem(FromRecord{}));
    item->storedHolderId = holder;
    item->type = ExplosiveTypeIndexFromId(typeId);
    if (id != 0 && !item->RegisterStored(item.get(), id)) return nullptr;
    // The record constructor's body does not bind the parts as the public one does, so it happens
    // here, once the type is set.
    item->BindModelParts();
    return item;
}
