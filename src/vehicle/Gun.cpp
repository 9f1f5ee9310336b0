#include "vehicle/Gun.h"

#include "platform/Stream.h"
#include "vehicle/GunTypes.h"
#include "vehicle/WeaponModels.h"

namespace {

// A crew-served weapon of this weight or more (without rounds) is towed or
// emplaced: it starts set up and moves only with its crew.
constexpr float kHeavyWeaponKg = 100.0f;

}  // namespace

Gun::Gun(std::int32_t gunIndex, Vehicle* carrier, std::int32_t unitSystem, bool withMount) : Weapon(withMount) {
    vehicle = carrier;
    std::int32_t variant = 0;
    const std::int32_t row = ResolveGunVariant(PickWeaponFromSet(gunIndex, unitSystem), variant);
    typeRow = IsGunTypeRow(row) ? row : 0;
    variantRow = IsGunTypeRow(variant) ? variant : 0;
    TakeRow();
}

void Gun::TakeRow() {
    const GunType& type = kGunTypes[typeRow];
    family = kGun;
    crewServed = type.crewServed != 0;
    weightWithRoundsKg = type.weightKg;
}

void Gun::WriteBody(Stream& stream) const {
    stream.WriteU16(static_cast<std::uint16_t>(GunTypeStoredId(typeRow)));
    stream.WriteU16(static_cast<std::uint16_t>(GunTypeStoredId(variantRow)));
}

std::unique_ptr<Gun> Gun::ReadRecord(Stream& stream, bool withMount, std::int32_t fileVersion) {
    WeaponHead head;
    std::uint16_t typeId = 0, variantId = 0;
    if (!head.Read(stream) || !stream.ReadU16(typeId) || !stream.ReadU16(variantId)) return nullptr;
    std::unique_ptr<Gun> gun(new Gun(FromRecord{}));
    gun->TakeHead(head);
    gun->typeRow = GunTypeIndexFromId(typeId);
    gun->variantRow = GunTypeIndexFromId(variantId);
    gun->TakeRow();
    if (withMount && !gun->MakeMount().ReadRecord(stream, fileVersion)) return nullptr;
    if (!gun->RegisterStoredId(head.id)) return nullptr;
    if (WeaponMount* mount = gun->GetMount()) mount->StartRead();
    return gun;
}

void StartNewMount(Weapon& weapon, const MountIdentity& identity) {
    WeaponMount* mount = weapon.GetMount();
    if (mount == nullptr) return;
    mount->side = identity.side;
    mount->nation = identity.nation;
    mount->serviceBranch = identity.serviceBranch;
    mount->reinforcementGroup = identity.reinforcementGroup;
    mount->deployed = weapon.Weight(false) >= kHeavyWeaponKg;
    mount->SetActive(mount->deployed);
}

Gun* CreateGun(std::int32_t gunIndex, const MountIdentity& identity, std::int32_t unitSystem, Vehicle* carrier) {
    std::int32_t probe = gunIndex;
    if (probe >= kFirstWeaponSetIndex) {
        const std::int32_t set = probe - kFirstWeaponSetIndex;
        probe = set < kWeaponSetCount ? kWeaponSets[set].choices[0].gun : 1;
    }
    std::int32_t variant = 0;
    const std::int32_t row = ResolveGunVariant(probe, variant);
    const bool crewServed = IsGunTypeRow(row) && kGunTypes[row].crewServed != 0;
    if (!crewServed || carrier != nullptr) return new Gun(gunIndex, carrier, unitSystem);
    auto* gun = new CrewServedGun(gunIndex, unitSystem);
    StartNewMount(*gun, identity);
    return gun;
}

void Gun::RequiredEquipment(std::int32_t (&kinds)[2]) const {
    kinds[0] = kGunTypes[IsGunTypeRow(typeRow) ? typeRow : 0].requiredKinds[0];
    kinds[1] = kGunTypes[IsGunTypeRow(typeRow) ? typeRow : 0].requiredKinds[1];
}

const WeaponAmmoEntry* Gun::AmmoList() const { return kGunTypes[IsGunTypeRow(typeRow) ? typeRow : 0].ammo; }

std::string Gun::ModelName() const {
    const std::int32_t row = variantRow != 0 && IsGunTypeRow(variantRow) ? variantRow : typeRow;
    return WeaponModelOf(kGunTypes[IsGunTypeRow(row) ? row : 0].model).name;
}

std::int32_t Gun::HandlingClass() const {
    const std::int32_t row = variantRow != 0 && IsGunTypeRow(variantRow) ? variantRow : typeRow;
    return WeaponModelOf(kGunTypes[IsGunTypeRow(row) ? row : 0].model).handlingClass;
}
