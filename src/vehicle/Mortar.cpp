#include "vehicle/Mortar.h"

#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "vehicle/MortarTypes.h"
#include "soldier/ExperienceLevels.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/WeaponRatings.h"

Mortar::Mortar(std::int32_t row, bool withMount) : Weapon(withMount) {
    typeRow = IsMortarTypeRow(row) ? row : 0;
    TakeRow();
    BindModelParts();
}

void Mortar::TakeRow() {
    family = kMortar;
    crewServed = true;
    defaultCalibreMm = AmmoTypeAt(kMortarTypes[typeRow].ammo[0].row).calibre;
}

float Mortar::TypeWeight() const { return Row().weightKg; }

std::string Mortar::DisplayName() const { return WeaponText("name", Row().nameLine); }

void Mortar::FireSounds(std::int32_t& first, std::int32_t& second) const {
    first = Row().fireCue;
    second = 0;
}

void Mortar::WriteBody(Stream& stream) const {
    stream.WriteU16(static_cast<std::uint16_t>(MortarTypeStoredId(typeRow)));
}

void CrewServedMortar::WriteTail(Stream& stream) const {
    stream.WriteFloat(fireTarget.x);
    stream.WriteFloat(fireTarget.y);
    stream.WriteFloat(fireTarget.z);
}

std::unique_ptr<Mortar> Mortar::ReadRecord(Stream& stream, bool withMount, std::int32_t fileVersion) {
    WeaponHead head;
    std::uint16_t typeId = 0;
    if (!head.Read(stream) || !stream.ReadU16(typeId)) return nullptr;
    std::unique_ptr<Mortar> mortar;
    CrewServedMortar* crewServed = nullptr;
    if (withMount) {
        crewServed = new CrewServedMortar(FromRecord{});
        mortar.reset(crewServed);
    } else {
        mortar.reset(new Mortar(FromRecord{}));
    }
    mortar->TakeHead(head);
    mortar->typeRow = MortarTypeIndexFromId(typeId);
    mortar->TakeRow();
    if (crewServed != nullptr) {
        Vector3 target;
        if (!mortar->MakeMount().ReadRecord(stream, fileVersion) || !ReadFiniteVector(stream, target)) return nullptr;
        crewServed->fireTarget = target;
    }
    if (!mortar->RegisterStoredId(head.id)) return nullptr;
    if (WeaponMount* mount = mortar->GetMount()) mount->StartRead();
    mortar->BindModelParts();
    return mortar;
}

CrewServedMortar* CreateMortar(std::int32_t row, const MountIdentity& identity) {
    auto* mortar = new CrewServedMortar(row);
    StartNewMount(*mortar, identity);
    return mortar;
}

void Mortar::RequiredEquipment(std::int32_t (&kinds)[2]) const {
    kinds[0] = kMortarTypes[IsMortarTypeRow(typeRow) ? typeRow : 0].requiredKinds[0];
    kinds[1] = kMortarTypes[IsMortarTypeRow(typeRow) ? typeRow : 0].requiredKinds[1];
}

const WeaponAmmoEntry* Mortar::AmmoList() const { return kMortarTypes[IsMortarTypeRow(typeRow) ? typeRow : 0].ammo; }

std::string Mortar::ModelName() const { return kMortarTypes[IsMortarTypeRow(typeRow) ? typeRow : 0].modelName; }

std::int32_t Mortar::HandlingClass() const {
    return kMortarTypes[IsMortarTypeRow(typeRow) ? typeRow : 0].handlingClass;
}

const MortarType& Mortar::Row() const { return kMortarTypes[IsMortarTypeRow(typeRow) ? typeRow : 0]; }

bool Mortar::ReloadPosture(std::int32_t posture, std::int32_t& out) const {
    out = posture;
    return false;
}

std::int32_t Mortar::ReadyState(std::int32_t situation, bool /*hurried*/) const {
    return situation == Row().readyComparison ? 0 : 3;
}

std::int32_t Mortar::SustainedRate() const { return Row().sustainedRate; }

std::int32_t Mortar::AimTime(float range, std::int32_t experience, bool randomise) const {
    return Weapon::AimTime(range, experience, randomise) +
           static_cast<std::int32_t>(ExperienceValue(experience, kMortarLayingColumn));
}

float Mortar::MaximumRange(std::int32_t ammunition) const {
    const std::int32_t index = AmmoIndex(AmmoRowOf(ammunition));
    return index >= 0 ? Row().ammo[index].speed : 1.0f;
}

std::int32_t Mortar::RatingClass() const { return kMortarRatingClass; }
