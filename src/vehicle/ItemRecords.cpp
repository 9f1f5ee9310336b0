/*
 * Reads one item from a stream by taking its type byte and handing the rest of the record to the
 * static reader of the class that byte names.
 */
#include "vehicle/ItemRecords.h"

#include "platform/Stream.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/ExplosiveItem.h"
#include "vehicle/Gun.h"
#include "vehicle/Launcher.h"
#include "vehicle/Mortar.h"

std::unique_ptr<Item> ReadItem(Stream& stream, std::int32_t fileVersion) {
    std::uint8_t type = 0;
    if (!stream.ReadU8(type)) return nullptr;
    switch (type) {
        case Item::kEquipmentRecord: return EquipmentItem::ReadRecord(stream);
        case Item::kExplosiveRecord: return ExplosiveItem::ReadRecord(stream);
        // Paired type bytes share a reader: the crew-served one passes true, so
        // Launcher::ReadRecord, for instance, goes on to read the mount's record after the body.
        case Item::kGunRecord:
        case Item::kCrewServedGunRecord:
            return Gun::ReadRecord(stream, type == Item::kCrewServedGunRecord, fileVersion);
        case Item::kLauncherRecord:
        case Item::kCrewServedLauncherRecord:
            return Launcher::ReadRecord(stream, type == Item::kCrewServedLauncherRecord, fileVersion);
        case Item::kMortarRecord:
        case Item::kCrewServedMortarRecord:
            return Mortar::ReadRecord(stream, type == Item::kCrewServedMortarRecord, fileVersion);
        default: return nullptr;
    }
}
