/*
 * Builds mortars from a row of kMortarTypes or from a saved record, and works out their ranges,
 * times, dispersion and readiness to fire. As with launchers, typeRow is set before TakeRow copies
 * from the row, and later answers go through the row again. The firing curve of a round supplies
 * the muzzle speed and the minimum range, while the maximum range comes from the ammunition list.
 * The crew-served form adds a fire target, which is saved after the mount and read back in that
 * order.
 */
#include "vehicle/Mortar.h"

#include <algorithm>
#include <cmath>

#include "battle/Battle.h"
#include "combat/FiringCurve.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Stream.h"
#include "vehicle/MortarTypes.h"
#include "soldier/ExperienceLevels.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Vehicle.h"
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

// ReadRecord takes this target back straight after the mount's record, so a change to the fields
// or their order here must be matched there.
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
    // A second, non-owning pointer to the object mortar holds, kept because fireTarget belongs to
    // the crew-served form only. It stays null without a mount, which is how the later steps tell
    // the two forms apart.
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
    // Comes after every read, so a record that breaks off in the mount or the target registers no
    // id.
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

// The laying time is added to the finished base result, so randomise reaches only the base part.
std::int32_t Mortar::AimTime(float range, std::int32_t experience, bool randomise) const {
    return Weapon::AimTime(range, experience, randomise) +
           static_cast<std::int32_t>(ExperienceValue(experience, kMortarLayingColumn));
}

float Mortar::MaximumRange(std::int32_t ammunition) const {
    const std::int32_t index = AmmoIndex(AmmoRowOf(ammunition));
    // In a mortar's ammunition list the speed field serves as the round's maximum range; the real
    // speed is solved in MuzzleSpeed. A round that is not in the list gets 1.
    return index >= 0 ? Row().ammo[index].speed : 1.0f;
}

std::int32_t Mortar::RatingClass() const { return kMortarRatingClass; }

float Mortar::MuzzleSpeed(std::int32_t ammunition, const Vector3* target) const {
    const ::FiringCurve* curve = FiringCurve(ammunition);
    if (curve == nullptr) return 0.0f;
    // Without a target the curve is asked for a range past every charge.
    float distance = 29999.0f;
    float height = 0.0f;
    const Vector3* from = vehicle != nullptr ? &vehicle->position : holder != nullptr ? &holder->position : nullptr;
    // Distance is measured on the ground and height kept apart: a target 300 by 400 away and 20
    // higher gives 500 and 20. With neither vehicle nor holder to measure from, the far default
    // stays even when a target is given.
    if (target != nullptr && from != nullptr) {
        const float dx = target->x - from->x;
        const float dy = target->y - from->y;
        distance = std::sqrt(dx * dx + dy * dy);
        height = target->z - from->z;
    }
    float speed = 0.0f;
    curve->Solve(distance, height, nullptr, nullptr, &speed, nullptr);
    return speed;
}

float Mortar::MinimumRange(std::int32_t ammunition) const {
    const ::FiringCurve* curve = FiringCurve(ammunition);
    return curve != nullptr ? curve->MinimumRange() : 0.0f;
}

// A mortar on a vehicle never fires. The rounds are counted over the holder's whole team, so a
// mortar without a holder, or whose holder has no team, cannot fire either.
bool Mortar::CanFire(bool needsRounds) const {
    if (!Weapon::CanFire(needsRounds) || vehicle != nullptr || !MountIsSetUp()) return false;
    if (holder == nullptr || holder->team == nullptr) return false;
    return holder->team->CountAmmunitionFor(*this) > 0;
}

CrewSpot Mortar::CrewSpot(std::int32_t index) const {
    const std::int32_t set = Row().crewSpotSet;
    if (set < 0 || set >= kCrewSpotSetCount) return {};
    return kCrewSpotSets[set].spots[std::clamp(index, 0, std::clamp(CrewSpotCount() - 1, 0, 4))];
}

// Rises with weight but levels off below 120.078: a weight of 0 gives 7 and one of 43 gives 78,
// for which PackTime takes three quarters, cut to 58.
std::int32_t Mortar::SetupTime() const {
    const float w = TypeWeight();
    return static_cast<std::int32_t>(-112.799f * std::exp(-0.0232544f * w) + 120.078f);
}

std::int32_t Mortar::PackTime() const {
    return std::max(HolderPackingExtra(), static_cast<std::int32_t>(0.75f * static_cast<float>(SetupTime())));
}

std::int32_t Mortar::ExposureClass() const {
    const float w = Row().weightKg;
    return w < 13.0f ? 0 : w < 50.0f ? 1 : 2;
}

// At range 1000 without weather s is 0.4 * 0.046467762, about 0.0186. Kind 1 makes that 0.0242,
// kind 2 adds 2.7 degrees in radians for 0.0713, and kind 3 adds one degree for 0.0416. A weather
// value of 5 raises s by a fifth; with no battle it counts as 0.
float Mortar::DispersionSlope(float range) const {
    const float weather = gBattle != nullptr ? gBattle->weatherDispersion : 0.0f;
    const float s = (0.00019f * range + 0.21f) * 0.046467762f * (1.0f + 0.04f * weather);
    switch (Row().dispersionKind) {
        case 1: return 1.3f * s;
        case 2: return 1.3f * s + 0.04712389f;
        case 3: return 1.3f * s + 0.017453292f;
        default: return s;
    }
}
