/*
 * Builds launchers from a row of kLauncherTypes or from a saved record, and answers the weapon
 * questions from that row. typeRow is set first, TakeRow then copies the few values the object
 * keeps, and answers such as the ranges are looked up through Row() when asked. Reload and aiming
 * times also draw on the default round and the experience table, and CanFire on the mount or the
 * carrying vehicle. A mount is started as a separate step, by CreateLauncher for a new launcher
 * and by ReadRecord for a loaded one.
 */
#include "vehicle/Launcher.h"

#include <algorithm>
#include <cmath>

#include "soldier/ExperienceLevels.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/RoundClasses.h"

#include "platform/Stream.h"
#include "unit/Unit.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/LauncherTypes.h"
#include "vehicle/WeaponModels.h"

Launcher::Launcher(std::int32_t row, Vehicle* carrier, bool withMount) : Weapon(withMount) {
    vehicle = carrier;
    typeRow = IsLauncherTypeRow(row) ? row : 0;
    TakeRow();
    if (vehicle == nullptr) BindModelParts();
}

// Indexes the table without a range check, so typeRow must already be a real row; the constructor
// and ReadRecord both see to that. The calibre comes from the first ammunition entry, so the order
// of a row's list matters.
void Launcher::TakeRow() {
    const LauncherType& type = kLauncherTypes[typeRow];
    family = kLauncher;
    crewServed = type.crewServed != 0;
    defaultCalibreMm = AmmoTypeAt(type.ammo[0].row).calibre;
}

float Launcher::TypeWeight() const { return Row().weightKg; }

std::string Launcher::DisplayName() const { return WeaponText("name", Row().nameLine); }

std::string Launcher::SecondName() const {
    return Row().secondNameLine != 0 ? WeaponText("name", Row().secondNameLine) : std::string();
}

void Launcher::FireSounds(std::int32_t& first, std::int32_t& second) const {
    first = Row().fireCue;
    second = 0;
}

// The stored id is written, not the row number, so saved records do not depend on the table's
// order: row 9 is written as 2 and row 16 as 8.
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
    // Registration waits until the last read that can fail, so a truncated record is dropped
    // without its id being registered.
    if (!launcher->RegisterStoredId(head.id)) return nullptr;
    if (WeaponMount* mount = launcher->GetMount()) mount->StartRead();
    if (head.vehicleId == 0) launcher->BindModelParts();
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

const LauncherType& Launcher::Row() const { return kLauncherTypes[IsLauncherTypeRow(typeRow) ? typeRow : 0]; }

bool Launcher::IsSecondary() const { return Row().reusable == 0; }

bool Launcher::IsTeamWeapon() const { return Row().crewSpotSet != 0; }

std::int32_t SpecialRoundReloadMs(std::int32_t reloadClass) {
    // A reload class of 0 stands for 5 rounds a minute.
    const std::int32_t perMinute = reloadClass > 0 ? reloadClass : 5;
    // Class 2 gives 60000 / 2 - 5000 = 25000 and class 0 gives 7000. From class 6 up the floor
    // holds: class 7 would come to 3571 and gives 5000.
    return std::max(60000 / perMinute - 5000, 5000);
}

std::int32_t Launcher::ReloadTime(std::int32_t experience) const {
    const LauncherType& type = Row();
    std::int32_t t = 0;
    if (HasSpecialRounds() && crewServed) {
        t = SpecialRoundReloadMs(type.reloadClass);
    } else {
        // The time grows more slowly than the mass: a mass of 0.732445 makes the power term 1 and
        // gives 3789.73 + 4783.66, cut to 8573. At experience 2 the scale below is 1; a level with
        // twice that factor halves the time.
        const double m = AmmoTypeAt(DefaultAmmo()).projectileMass;
        t = static_cast<std::int32_t>(3789.73 * std::pow(m + 0.267555, 0.4499229) + 4783.66);
    }
    const float scale = ExperienceValue(2, kReloadFactorColumn) / ExperienceValue(experience, kReloadFactorColumn);
    return static_cast<std::int32_t>(static_cast<float>(t) * scale);
}

bool Launcher::ReloadPosture(std::int32_t posture, std::int32_t& out) const {
    out = posture;
    return !IsDisposable();
}

std::int32_t Launcher::ReadyState(std::int32_t situation, bool /*hurried*/) const {
    const LauncherType& type = Row();
    // Tested before the set-up check, so without the row's flag situation 2 gives 3 even for a
    // launcher that is set up or not crew-served.
    if (situation == 2 && type.readyInVehicle == 0) return 3;
    if (IsSetUp() || !crewServed) return 0;
    if (situation != 0) return 3;
    return type.readyAssembled;
}

// Goes by reloadClass, while IsSecondary goes by reusable. The table has both at zero in the same
// rows; a row with only one at zero would be secondary yet reloadable, or the reverse.
bool Launcher::IsDisposable() const { return Row().reloadClass == 0; }

std::int32_t Launcher::SustainedRate() const {
    const std::int32_t rate = Row().reloadClass;
    return rate != 0 ? std::max(rate, 2) : 5;
}

std::int32_t Launcher::AimTime(float range, std::int32_t experience, bool randomise) const {
    if (!EffectOfAmmo(DefaultAmmo()).Special()) return Weapon::AimTime(range, experience, randomise);
    std::int32_t t = static_cast<std::int32_t>(ExperienceValue(experience, kAimFactorColumn) * 8000.0f);
    t = static_cast<std::int32_t>(static_cast<float>(t) * Row().aimTimeFactor);
    return randomise ? Randomised(t) : t;
}

std::int32_t Launcher::ViewDevice() const { return Row().viewDevice; }

bool Launcher::UsableIndoors() const { return AmmoTypeAt(DefaultAmmo()).launchBlast == 0; }

float Launcher::MinimumRange(std::int32_t ammunition) const {
    return std::max(Row().minRange, Weapon::MinimumRange(ammunition));
}

float Launcher::MaximumRange(std::int32_t /*ammunition*/) const { return Row().maxRange; }

std::int32_t Launcher::OpenGroundUse() const { return Row().openGroundUse; }

std::int32_t Launcher::RatingClass() const { return Row().ratingClass; }

std::int32_t Launcher::SortValue() const { return IsSecondary() ? PriorityClass() : 100 * PriorityClass(); }

bool Launcher::FiringSituation(std::int32_t situation, std::int32_t& out) const {
    if (situation != 0 || Row().firesFromAnySituation != 0) {
        out = situation;
        return true;
    }
    out = 1;
    return false;
}

bool Launcher::CanFire(bool needsRounds) const {
    if (needsRounds && rounds <= 0) return false;
    if (!Weapon::CanFire(needsRounds)) return false;
    if (vehicle == nullptr) return !crewServed || MountIsSetUp();
    Unit* unit = vehicle->commandingUnit;
    const bool moving = vehicle->HasRoute() || (unit != nullptr && !unit->waypoints.empty() && !unit->InHaltStatus());
    float bearing = 0.0f;
    // Only the yes or no of MainGunBearing counts here; the angle is dropped, and a moving vehicle
    // is not asked at all.
    if (moving || vehicle->MainGunBearing(bearing)) return EffectOfAmmo(CurrentAmmo()).Flag(7);
    return true;
}

bool Launcher::UsesAimedPose() const { return ShowsLoadedRound(); }

void Launcher::AddTallies(std::span<std::int32_t> counts) const {
    const auto count = [&counts](std::int32_t index, std::int32_t by) {
        if (index >= 0 && static_cast<std::size_t>(index) < counts.size()) counts[index] += by;
    };
    count(Row().tallyIndex, 1);
    const std::int32_t row = LoadedRow();
    if (row > 0) count(AmmoTypeAt(row).supplyCategory, rounds);
    if (vehicle == nullptr && SightTypeAt(ViewDeviceAt(ViewDevice()).sightType).nightVisionLevel > 0) count(2, 1);
}

std::int32_t Launcher::MountKind() const { return WeaponModelOf(Row().model).mountKind; }

std::int32_t Launcher::CrewSpotCount() const { return CrewSpotCountOf(Row().crewSpotSet); }

CrewSpot Launcher::CrewSpot(std::int32_t index) const {
    const std::int32_t set = Row().crewSpotSet;
    if (set < 0 || set >= kCrewSpotSetCount) return {};
    // The inner clamp keeps the upper limit from 0 to 4, as std::clamp must not get a limit below
    // its lower bound. With three spots an index of 7 gives spot 2; with none it gives spot 0.
    return kCrewSpotSets[set].spots[std::clamp(index, 0, std::clamp(CrewSpotCount() - 1, 0, 4))];
}

// A set-up of 300 gives 37 by whole division and one of 0 leaves the floor of 20, unless the
// holder's extra is greater.
std::int32_t Launcher::PackTime() const { return std::max({HolderPackingExtra(), 20, SetupTime() / 8}); }
