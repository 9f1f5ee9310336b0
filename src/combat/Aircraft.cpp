/*
 * Keeps an aircraft's loadout, ammunition and attack state, and moves them through two stream
 * forms: the full saved record and the shorter state record that updates an aircraft already in
 * the battle. An aircraft joins the battle's list either in the public constructor or at the end
 * of ReadSaved. After ReadSaved the target is only an id and a kind, which ResolveIds turns into a
 * pointer; Write accepts either stage. Both static state readers find their aircraft by the i16 id
 * at the head of the record.
 */
#include "combat/Aircraft.h"

#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "battle/IdRegistry.h"
#include "combat/AircraftLoadouts.h"
#include "combat/AircraftTypes.h"
#include "model/FiniteFloatRecords.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "unit/Team.h"
#include "vehicle/Vehicle.h"
#include "vehicle/Weapon.h"
#include "vehicle/WeaponMount.h"

namespace {

constexpr std::int32_t kFurtherBytesVersion = 23;
constexpr std::int32_t kValueBVersion = 43;
constexpr std::int32_t kJetAcceptedCue = 346;
constexpr std::int32_t kHelicopterAcceptedCue = 376;
constexpr std::int32_t kJetEndCue = 371;
constexpr std::int32_t kHelicopterEndCue = 396;

const AircraftLoadout& LoadoutOf(std::int32_t row) {
    // Row 0 and anything past the table fall back to row 1, so the index stays inside the table
    // even if loadoutRow, a public field, holds something else.
    return kAircraftLoadouts[row >= 1 && row < kAircraftLoadoutCount ? row : 1];
}

bool ReadCounts(Stream& stream, std::int32_t (&counts)[Aircraft::kAmmoEntries]) {
    for (std::int32_t& count : counts) {
        std::int16_t value = 0;
        if (!stream.ReadI16(value)) return false;
        count = value;
    }
    return true;
}

void WriteCounts(Stream& stream, const std::int32_t (&counts)[Aircraft::kAmmoEntries]) {
    // Each count is narrowed to 16 bits, so it has to stay within -32768 to 32767 to read back
    // unchanged.
    for (const std::int32_t count : counts) stream.WriteI16(static_cast<std::int16_t>(count));
}

}  // namespace

Aircraft::Aircraft(std::int32_t loadout, std::int32_t buildCount) {
    loadoutRow = loadout >= 1 && loadout < kAircraftLoadoutCount ? loadout : 1;
    const AircraftLoadout& row = LoadoutOf(loadoutRow);
    for (int i = 0; i < kAmmoEntries; ++i) ammo[i] = row.weapons[i].count;
    // Consecutive builds take turns: counts 0, 1, 2 give 0, 1, 0.
    alternation = static_cast<std::uint8_t>(buildCount % 2);
    if (gBattle != nullptr) gBattle->AddAircraft(this);
}

bool Aircraft::IsHelicopter() const {
    const std::int32_t type = LoadoutOf(loadoutRow).aircraftType;
    return type >= 0 && type < kAircraftTypeCount && kAircraftTypes[type].helicopter != 0;
}

std::int32_t Aircraft::DirectionDifficulty() const {
    const std::int32_t type = LoadoutOf(loadoutRow).aircraftType;
    return type >= 0 && type < kAircraftTypeCount ? kAircraftTypes[type].directionDifficulty : 0;
}

void Aircraft::EndMission(bool playCue, std::int32_t delayMs) {
    if (playCue && missionSpotter != nullptr) {
        missionSpotter->PlayVoiceCue(IsHelicopter() ? kHelicopterEndCue : kJetEndCue, delayMs);
    }
    SupportAsset::EndMission(playCue, delayMs);
    targetObject = nullptr;
}

void Aircraft::Acknowledge(Team* spotter, std::int32_t delayMs) {
    if (spotter != nullptr) spotter->PlayVoiceCue(IsHelicopter() ? kHelicopterAcceptedCue : kJetAcceptedCue, delayMs);
}

void Aircraft::Write(Stream& stream) const {
    SupportAsset::Write(stream);
    stream.WriteI16(static_cast<std::int16_t>(AircraftLoadoutId(loadoutRow)));
    stream.WriteU8(attack);
    stream.WriteU8(flag1);
    stream.WriteU8(static_cast<std::uint8_t>(weaponSlot));
    stream.WriteU8(flag2);
    stream.WriteI16(static_cast<std::int16_t>(valueC));
    stream.WriteI32(valueA);
    WriteRecordVector(stream, secondPoint);
    WriteRecordVector(stream, thirdPoint);
    WriteRecordVector(stream, firstPoint);
    WriteCounts(stream, ammo);
    // A live target gives its current id; before ResolveIds the id read from the record is passed
    // on, so a record written again at that stage keeps its target.
    const std::int32_t id = targetObject != nullptr ? targetObject->CombatantId() : targetId_;
    if (targetObject != nullptr || hasStoredTarget_) {
        stream.WriteU8(1);
        stream.WriteU8(targetKind);
        stream.WriteI32(id == -1 ? 0 : id);
    } else {
        stream.WriteU8(0);
    }
    for (const std::uint8_t byte : further) stream.WriteU8(byte);
    stream.WriteU8(alternation);
    stream.WriteU8(flag3);
    stream.WriteI32(valueB);
}

Aircraft* Aircraft::ReadSaved(Stream& stream, std::int32_t fileVersion) {
    // Unlike the public constructor, this one neither fills ammo nor adds the aircraft to the
    // battle, and the unique_ptr frees the half-read aircraft on each refusal below.
    std::unique_ptr<Aircraft> a(new Aircraft(FromRecord{}));
    std::int32_t id = 0;
    if (!a->ReadRecord(stream, fileVersion, id)) return nullptr;
    std::int16_t loadoutId = 0;
    std::uint8_t slot = 0;
    std::int16_t valueC = 0;
    std::uint8_t hasTarget = 0;
    if (!stream.ReadI16(loadoutId) || !stream.ReadU8(a->attack) || !stream.ReadU8(a->flag1) ||
        !stream.ReadU8(slot) || !stream.ReadU8(a->flag2) || !stream.ReadI16(valueC) || !stream.ReadI32(a->valueA) ||
        !ReadFiniteVector(stream, a->secondPoint) || !ReadFiniteVector(stream, a->thirdPoint) ||
        !ReadFiniteVector(stream, a->firstPoint) || !ReadCounts(stream, a->ammo) || !stream.ReadU8(hasTarget)) {
        return nullptr;
    }
    // The slot indexes the loadout's five entries; the target is one of
    // three kinds.
    if (slot >= kAmmoEntries || hasTarget > 1) return nullptr;
    if (hasTarget == 1 && (!stream.ReadU8(a->targetKind) || !stream.ReadI32(a->targetId_) || a->targetKind > 2)) {
        return nullptr;
    }
    if (fileVersion >= kFurtherBytesVersion) {
        for (std::uint8_t& byte : a->further) {
            if (!stream.ReadU8(byte)) return nullptr;
        }
        if (!stream.ReadU8(a->alternation) || !stream.ReadU8(a->flag3)) return nullptr;
    } else {
        // Truncation turns the draw into 0 or 1: 0.3 gives 0.6 and so 0, 0.7 gives 1.4 and so 1.
        a->alternation = static_cast<std::uint8_t>(static_cast<std::int32_t>(2.0f * RandomUniform()));
    }
    if (fileVersion >= kValueBVersion && !stream.ReadI32(a->valueB)) return nullptr;
    a->loadoutRow = FindAircraftLoadoutRow(loadoutId);
    a->valueC = valueC;
    a->hasStoredTarget_ = hasTarget == 1;
    // Needs loadoutRow set above, since the weapon is looked up in that row. Slot 0 is kept even
    // when its own entry has no weapon.
    a->weaponSlot = slot >= 1 && LoadoutOf(a->loadoutRow).weapons[slot].airWeapon == 0 ? 0 : slot;
    if (id != 0 && !a->RegisterStored(a.get(), id)) return nullptr;
    // Joined last, when nothing can refuse the record any more; otherwise the battle's list could
    // point at an aircraft the unique_ptr destroys.
    if (gBattle != nullptr) gBattle->AddAircraft(a.get());
    return a.release();
}

void Aircraft::ResolveIds() {
    SupportAsset::ResolveIds();
    // Nothing to resolve for a record without a target, nor on a second call, since the flag is
    // cleared below.
    if (!hasStoredTarget_) return;
    switch (targetKind) {
        case 0: targetObject = FindVehicleById(targetId_); break;
        case 1: targetObject = FindSoldierById(targetId_); break;
        default: targetObject = FindWeaponMount(targetId_); break;
    }
    hasStoredTarget_ = false;
    targetId_ = 0;
}

void Aircraft::WriteState(Stream& stream) const {
    SupportAsset::WriteState(stream);
    WriteCounts(stream, ammo);
}

bool Aircraft::ReadWholeState(Stream& stream, bool apply) {
    // Both parts are read into locals before either is applied, so a record cut short changes
    // nothing, and a check without apply consumes the same bytes as a real read.
    StatePart part;
    std::int32_t counts[kAmmoEntries] = {};
    if (!ReadStatePart(stream, part) || !ReadCounts(stream, counts)) return false;
    if (!apply) return true;
    ApplyStatePart(part);
    for (int i = 0; i < kAmmoEntries; ++i) ammo[i] = counts[i];
    return true;
}

bool Aircraft::ReadState(Stream& stream) { return ReadWholeState(stream, true); }

namespace {

SupportAsset* FindAircraft(std::int16_t id) {
    SupportAsset* asset = FindSupportAssetById(id);
    return asset != nullptr && asset->IsAir() ? asset : nullptr;
}

}  // namespace

bool Aircraft::ReadStateMessage(Stream& stream) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    SupportAsset* plane = FindAircraft(id);
    // An unknown id counts as success although the rest of the record is still unread in the
    // stream.
    return plane == nullptr || plane->ReadState(stream);
}

bool Aircraft::ReadListedState(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    // The cast gives null for a null asset too, so one test covers an unknown id and an asset of
    // another class.
    auto* plane = dynamic_cast<Aircraft*>(FindAircraft(id));
    return plane != nullptr && plane->ReadWholeState(stream, apply);
}
