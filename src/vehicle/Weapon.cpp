#include "vehicle/Weapon.h"

#include "battle/LaunchRecord.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "vehicle/EquipmentItem.h"
#include "vehicle/Vehicle.h"

Weapon::Weapon(bool withMount) : WeaponIdEntry(this) {
    if (withMount) mount_ = std::make_unique<WeaponMount>(*this);
}

EquipmentItem* Weapon::PopAttachment() {
    if (attachments.empty()) return nullptr;
    EquipmentItem* last = attachments.back();
    attachments.pop_back();
    return last;
}

void Weapon::RequiredEquipment(std::int32_t (&kinds)[2]) const {
    kinds[0] = 0;
    kinds[1] = 0;
}

void Weapon::CollectRequiredKinds(std::set<std::int32_t>& kinds) const {
    std::int32_t required[2];
    RequiredEquipment(required);
    for (std::int32_t kind : required) {
        if (kind == 0) break;
        kinds.insert(kind);
    }
}

bool Weapon::HasRequiredKinds(const std::set<std::int32_t>& kinds) const {
    std::int32_t required[2];
    RequiredEquipment(required);
    for (std::int32_t kind : required) {
        if (kind == 0) break;
        if (kinds.count(kind) == 0) return false;
    }
    return true;
}

bool Weapon::NeedsEquipment() const {
    std::int32_t kinds[2];
    RequiredEquipment(kinds);
    return vehicle == nullptr && kinds[0] != 0;
}

bool Weapon::IsAssembled() const {
    if (vehicle != nullptr) return true;
    std::int32_t kinds[2];
    RequiredEquipment(kinds);
    for (std::int32_t kind : kinds) {
        if (kind == 0) break;
        bool attached = false;
        for (const EquipmentItem* item : attachments) attached = attached || (item != nullptr && item->kind == kind);
        if (!attached) return false;
    }
    return true;
}

bool Weapon::CanFire() const {
    if (mount_ != nullptr && mount_->state == WeaponMount::kMovingWithCrew) return false;
    return !NeedsEquipment() || !IsAssembled() || (mount_ != nullptr && mount_->deployed) || vehicle != nullptr;
}

std::int32_t Weapon::DefaultAmmo() const {
    const WeaponAmmoEntry* list = AmmoList();
    return list != nullptr ? list[0].row : 0;
}

std::int32_t Weapon::CurrentAmmo() const { return ammoRow > 0 ? ammoRow : DefaultAmmo(); }

std::int32_t Weapon::AmmoIndex(std::int32_t row) const {
    const WeaponAmmoEntry* list = AmmoList();
    if (list == nullptr) return -1;
    for (std::int32_t i = 0; i < kWeaponAmmoEntries && list[i].row != 0; ++i) {
        if (list[i].row == row) return i;
    }
    return -1;
}

void Weapon::ResolveIds() {
    Item::ResolveIds();
    vehicle = FindVehicleById(storedVehicleId);
    attachments.clear();
    for (std::int32_t id : storedAttachmentIds) {
        if (EquipmentItem* item = FindEquipmentItemById(id)) attachments.push_back(item);
    }
}

bool WeaponHead::Read(Stream& stream) {
    std::uint16_t holder = 0, storedId = 0, carrier = 0, ammoId = 0, loaded = 0, home = 0;
    std::uint8_t count = 0;
    if (!stream.ReadU16(holder) || !stream.LoadBits(1)) return false;
    projectileShown = stream.ReadBits(1) != 0;
    groundKind = static_cast<std::int32_t>(stream.ReadBits(7));
    if (!stream.ReadU16(storedId) || !stream.ReadU16(carrier) || !stream.ReadU16(ammoId) || !stream.ReadU16(loaded) ||
        !stream.ReadU16(home) || !stream.ReadU8(count) || stream.Remaining() < 2u * count) {
        return false;
    }
    // Id 0 is a weapon that had none; any other must be free to take.
    if (storedId != 0 && !gWeaponRegistry.AcceptsStoredId(storedId)) return false;
    std::int32_t row = -1;
    if (ammoId != 0) {
        row = CurrentAmmoIdMapping().rowOfId(ammoId);
        if (row < 0) return false;
    }
    std::vector<std::int32_t> ids(count);
    for (std::int32_t& id : ids) {
        std::uint16_t value = 0;
        if (!stream.ReadU16(value)) return false;
        id = value;
    }
    holderId = holder;
    id = storedId;
    vehicleId = carrier;
    ammoRow = row;
    rounds = loaded;
    homeVehicleId = home;
    attachmentIds = std::move(ids);
    return true;
}

void Weapon::TakeHead(const WeaponHead& head) {
    storedHolderId = head.holderId;
    projectileShown = head.projectileShown;
    groundKind = head.groundKind;
    storedVehicleId = head.vehicleId;
    ammoRow = head.ammoRow;
    rounds = head.rounds;
    homeVehicleId = head.homeVehicleId;
    storedAttachmentIds = head.attachmentIds;
}

bool Weapon::RegisterStoredId(std::int32_t id) { return id == 0 || RegisterStored(this, id); }

WeaponMount& Weapon::MakeMount() {
    mount_ = std::make_unique<WeaponMount>(*this);
    return *mount_;
}

void Weapon::WriteWeaponHead(Stream& stream) const {
    WriteHead(stream);
    stream.WriteBits(projectileShown ? 1u : 0u, 1);
    stream.WriteBits(static_cast<std::uint32_t>(groundKind) & 0x7Fu, 7);
    stream.FlushBits();
    stream.WriteU16(StoredItemId(WeaponIdEntry::Id()));
    stream.WriteU16(vehicle != nullptr ? StoredItemId(vehicle->VehicleIdEntry::Id()) : 0);
    stream.WriteU16(ammoRow > 0 ? CurrentAmmoIdMapping().idOfRow(ammoRow) : 0);
    stream.WriteU16(static_cast<std::uint16_t>(rounds));
    stream.WriteU16(static_cast<std::uint16_t>(homeVehicleId));
    // The count is a byte: a weapon never holds more than a few parts.
    const std::size_t count = attachments.size() < 255 ? attachments.size() : 255;
    stream.WriteU8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        stream.WriteU16(attachments[i] != nullptr ? StoredItemId(attachments[i]->EquipmentIdEntry::Id()) : 0);
    }
}

void Weapon::WriteBody(Stream& stream) const {
    stream.WriteU16(static_cast<std::uint16_t>(GunTypeStoredId(typeRow)));
    stream.WriteU16(0);
}

void Weapon::Write(Stream& stream, bool withType) const {
    if (withType) {
        const std::int32_t family = Family() >= kGun && Family() <= kMortar ? Family() : kGun;
        stream.WriteU8(static_cast<std::uint8_t>(kGunRecord + 2 * family + (mount_ != nullptr ? 1 : 0)));
    }
    WriteWeaponHead(stream);
    WriteBody(stream);
    if (mount_ != nullptr) mount_->WriteRecord(stream);
    WriteTail(stream);
}
