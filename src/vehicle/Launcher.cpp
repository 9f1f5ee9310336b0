#include "vehicle/Launcher.h"

#include "platform/Stream.h"
#include "vehicle/LauncherTypes.h"
#include "vehicle/WeaponModels.h"

Launcher::Launcher(std::int32_t row, Vehicle* carrier, bool withMount) : Weapon(withMount) {
    vehicle = carrier;
    typeRow = IsLauncherTypeRow(row) ? row : 0;
    TakeRow();
}

void Launcher::TakeRow() {
    const LauncherType& type = kLauncherTypes[typeRow];
    family = kLauncher;
    crewServed = type.crewServed != 0;
    weightWithRoundsKg = type.weightKg;
}

void Launcher::WriteBody(Stream& stream) const {
    stream.WriteU16(static_cast<std::uint16_t>(LauncherTypeStoredId(typeRow)));
}

std::unique_ptr<Launcher> Launcher::ReadRecord(Stream& stream, bool withMount, std::int32_t fileVersion) {
    WeaponHead head;
    std::uint16_t typeId = 0;
    if (!head.Read(stream) || !stream.ReadU16(typeId)) return nullptr;
    std::unique_ptr<Launcher> launcher(new Launcher(FromRecord{}));
    launcher->TakeHead(head);
    launcher->typeRow = LauncherTypeIndexFromId(typeId);
    launcher->TakeRow();
    if (withMount && !launcher->MakeMount().ReadRecord(stream, fileVersion)) return nullptr;
    if (!launcher->RegisterStoredId(head.id)) return nullptr;
    if (WeaponMount* mount = launcher->GetMount()) mount->StartRead();
    return launcher;
}

Launcher* CreateLauncher(std::int32_t row, const MountIdentity& identity, Vehicle* carrier) {
    const bool crewServed = IsLauncherTypeRow(row) && kLauncherTypes[row].crewServed != 0;
    if (!crewServed || carrier != nullptr) return new Launcher(row, carrier);
    auto* launcher = new CrewServedLauncher(row);
    StartNewMount(*launcher, identity);
    return launcher;
}

void Launcher::RequiredEquipment(std::int32_t (&kinds)[2]) const {
    kinds[0] = kLauncherTypes[IsLauncherTypeRow(typeRow) ? typeRow : 0].requiredKinds[0];
    kinds[1] = kLauncherTypes[IsLauncherTypeRow(typeRow) ? typeRow : 0].requiredKinds[1];
}

const WeaponAmmoEntry* Launcher::AmmoList() const { return kLauncherTypes[IsLauncherTypeRow(typeRow) ? typeRow : 0].ammo; }

std::string Launcher::ModelName() const {
    return WeaponModelOf(kLauncherTypes[IsLauncherTypeRow(typeRow) ? typeRow : 0].model).name;
}

std::int32_t Launcher::HandlingClass() const {
    return WeaponModelOf(kLauncherTypes[IsLauncherTypeRow(typeRow) ? typeRow : 0].model).handlingClass;
}
