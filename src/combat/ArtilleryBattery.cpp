/*
 * Makes an off-map battery from a battery type or a saved record, writes and reads its saved and
 * state records, and answers what a fire mission asks of it. A record holds the asset's part and
 * then the battery's own fields, so a writer and its reader must keep the same order. Readers take
 * the values into locals or into an object not yet registered, and touch live data only once the
 * whole record has been read. Incoming state finds its battery by the id at its head.
 */
#include "combat/ArtilleryBattery.h"

#include <cmath>
#include <memory>

#include "battle/Battle.h"
#include "battle/GameTimer.h"
#include "combat/ArtilleryWeapons.h"
#include "combat/BatteryTypes.h"
#include "model/FiniteFloatRecords.h"
#include "platform/MemoryStream.h"
#include "turns/EventPosting.h"
#include "unit/Team.h"

namespace {

constexpr std::int32_t kAcceptedCue = 296;
constexpr std::int32_t kEndOfMissionCue = 326;

}  // namespace

ArtilleryBattery::ArtilleryBattery(std::int32_t batteryType) {
    // Row 0 is all zeros, so 0 and numbers outside the table become type 1.
    const std::int32_t row = batteryType >= 1 && batteryType < kBatteryTypeCount ? batteryType : 1;
    weaponRow = kBatteryTypes[row].weapon;
    tubes = kBatteryTypes[row].tubes;
    // The battle owns the battery from here on, so it has to be made with new and not deleted by
    // its maker.
    if (gBattle != nullptr) gBattle->AddArtilleryBattery(this);
}

std::int32_t ArtilleryBattery::DirectionDifficulty() const {
    return weaponRow >= 0 && weaponRow < kArtilleryWeaponCount ? kArtilleryWeapons[weaponRow].directionDifficulty : 0;
}

float ArtilleryBattery::FireRate() const {
    // A weapon row outside the table counts as 1 round a minute, while an empty row inside it
    // gives 0.
    if (weaponRow < 0 || weaponRow >= kArtilleryWeaponCount) return 1.0f;
    const auto& weapon = kArtilleryWeapons[weaponRow];
    // For weapon row 4, with rates 4 and 16, this is 2.67 + 5.33, about 8 rounds a minute per
    // tube.
    return 0.6666f * weapon.sustainedRate + 0.3334f * weapon.burstRate;
}

void ArtilleryBattery::EndMission(bool playCue, std::int32_t delayMs) {
    // The cue goes out before the asset's part runs, because it needs the spotter still recorded
    // for the mission.
    if (playCue && missionSpotter != nullptr) missionSpotter->PlayVoiceCue(kEndOfMissionCue, delayMs);
    SupportAsset::EndMission(playCue, delayMs);
}

void ArtilleryBattery::Acknowledge(Team* spotter, std::int32_t delayMs) {
    if (spotter != nullptr) spotter->PlayVoiceCue(kAcceptedCue, delayMs);
}

void ArtilleryBattery::Write(Stream& stream) const {
    SupportAsset::Write(stream);
    stream.WriteI16(static_cast<std::int16_t>(ArtilleryWeaponId(weaponRow)));
    // The byte fields hold 0 to 255; a larger count would lose its high bits and read back
    // smaller.
    stream.WriteU8(static_cast<std::uint8_t>(tubes));
    stream.WriteU8(static_cast<std::uint8_t>(spottingRoundsLeft));
    stream.WriteU8(static_cast<std::uint8_t>(tubesFiring));
    stream.WriteU8(static_cast<std::uint8_t>(targetClass));
    stream.WriteU8(static_cast<std::uint8_t>(adjustmentStepsLeft));
    stream.WriteU8(firstVolley ? 1 : 0);
    stream.WriteI16(static_cast<std::int16_t>(flightTime));
    stream.WriteI16(static_cast<std::int16_t>(roundsLeft));
    stream.WriteI32(lastVolleyTime);
    stream.WriteFloat(heat);
    stream.WriteFloat(adjustmentX);
    stream.WriteFloat(adjustmentY);
    WriteRecordVector(stream, aimPoint);
    ammo.Write(stream);
}

ArtilleryBattery* ArtilleryBattery::ReadSaved(Stream& stream, std::int32_t fileVersion) {
    std::unique_ptr<ArtilleryBattery> b(new ArtilleryBattery(FromRecord{}));
    std::int32_t id = 0;
    if (!b->ReadRecord(stream, fileVersion, id)) return nullptr;
    std::int16_t weaponId = 0;
    // The six bytes in stream order. The last is the first-volley flag, for which anything but 0
    // or 1 refuses the record.
    std::uint8_t bytes[6] = {};
    std::int16_t flight = 0;
    std::int16_t rounds = 0;
    if (!stream.ReadI16(weaponId)) return nullptr;
    for (std::uint8_t& byte : bytes) {
        if (!stream.ReadU8(byte)) return nullptr;
    }
    if (!stream.ReadI16(flight) || !stream.ReadI16(rounds) || !stream.ReadI32(b->lastVolleyTime) ||
        !ReadFiniteFloat(stream, b->heat) || !ReadFiniteFloat(stream, b->adjustmentX) || !ReadFiniteFloat(stream, b->adjustmentY) ||
        !ReadFiniteVector(stream, b->aimPoint) || !b->ammo.Read(stream)) {
        return nullptr;
    }
    // A flight time below 0 would bring rounds down before they were fired.
    if (flight < 0 || bytes[5] > 1) return nullptr;
    b->weaponRow = FindArtilleryWeaponRow(weaponId);
    b->tubes = bytes[0];
    b->spottingRoundsLeft = bytes[1];
    b->tubesFiring = bytes[2];
    b->targetClass = bytes[3];
    b->adjustmentStepsLeft = bytes[4];
    b->firstVolley = bytes[5] != 0;
    b->flightTime = flight;
    b->roundsLeft = rounds;
    // The id is claimed only after the values have passed, and the battery joins the battle's list
    // only if the claim succeeds. Id 0 skips the claim.
    if (id != 0 && !b->RegisterStored(b.get(), id)) return nullptr;
    if (gBattle != nullptr) gBattle->AddArtilleryBattery(b.get());
    return b.release();
}

void ArtilleryBattery::WriteState(Stream& stream) const {
    SupportAsset::WriteState(stream);
    stream.WriteU8(static_cast<std::uint8_t>(spottingRoundsLeft));
    stream.WriteU8(static_cast<std::uint8_t>(tubesFiring));
    stream.WriteU8(static_cast<std::uint8_t>(targetClass));
    stream.WriteI16(static_cast<std::int16_t>(roundsLeft));
    stream.WriteFloat(heat);
    ammo.Write(stream);
}

// On failure `out` may be half filled, so the caller must drop it.
bool ArtilleryBattery::ReadClassState(Stream& stream, ClassState& out) {
    std::uint8_t spotting = 0;
    std::uint8_t firing = 0;
    std::uint8_t targetClass = 0;
    std::int16_t rounds = 0;
    if (!stream.ReadU8(spotting) || !stream.ReadU8(firing) || !stream.ReadU8(targetClass) ||
        !stream.ReadI16(rounds) || !ReadFiniteFloat(stream, out.heat) || !out.ammo.Read(stream)) {
        return false;
    }
    out.spottingRoundsLeft = spotting;
    out.tubesFiring = firing;
    out.targetClass = targetClass;
    out.roundsLeft = rounds;
    return true;
}

bool ArtilleryBattery::ReadWholeState(Stream& stream, bool apply) {
    StatePart part;
    ClassState mine;
    // Both parts are read into locals before anything is applied, so a record that breaks off
    // leaves the battery as it was. With apply false a good record is still read to its end.
    if (!ReadStatePart(stream, part) || !ReadClassState(stream, mine)) return false;
    if (!apply) return true;
    ApplyStatePart(part);
    spottingRoundsLeft = mine.spottingRoundsLeft;
    tubesFiring = mine.tubesFiring;
    targetClass = mine.targetClass;
    roundsLeft = mine.roundsLeft;
    heat = mine.heat;
    ammo = mine.ammo;
    return true;
}

bool ArtilleryBattery::ReadState(Stream& stream) { return ReadWholeState(stream, true); }

namespace {

// The battery a state record's id names (an aircraft's id names none).
SupportAsset* FindBattery(std::int16_t id) {
    SupportAsset* asset = FindSupportAssetById(id);
    return asset != nullptr && !asset->IsAir() ? asset : nullptr;
}

}  // namespace

bool ArtilleryBattery::ReadStateMessage(Stream& stream) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    SupportAsset* battery = FindBattery(id);
    return battery == nullptr || battery->ReadState(stream);
}

bool ArtilleryBattery::ReadListedState(Stream& stream, bool apply) {
    std::int16_t id = 0;
    if (!stream.ReadI16(id)) return false;
    // ReadWholeState belongs to this class and not to SupportAsset, hence the cast; a failed
    // lookup stays null through it.
    auto* battery = dynamic_cast<ArtilleryBattery*>(FindBattery(id));
    return battery != nullptr && battery->ReadWholeState(stream, apply);
}

void ArtilleryBattery::PostState() const {
    if (!Battle::RecordsEvents()) return;
    auto state = std::make_unique<MemoryStream>(kStateBytes);
    WriteStateMessage(*state);
    state->CutAndRewind();
    PostBatteryStateEvent(Id(), GameTimeNow(), std::move(state));
}

bool ArtilleryBattery::AimPoint(Vector3& out) const {
    if (phase != kAdjusting && phase != kFireForEffect) return SupportAsset::AimPoint(out);
    out = aimPoint;
    return true;
}
