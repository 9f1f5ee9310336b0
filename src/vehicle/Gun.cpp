/*
 * Turns a gun index or a saved record into a gun, then answers the questions asked of a weapon
 * from its type row, its gun class and its ammunition. Two row numbers carry the gun's identity:
 * typeRow supplies the figures, while variantRow, when not 0, replaces only the model and the name
 * line. Both ways in set the rows first and then call TakeRow, which copies the few figures the
 * base weapon keeps. Later queries read the tables afresh, adjusted by whether the gun rides a
 * vehicle, is set up on its mount or sits in a holder's hands.
 */
#include "vehicle/Gun.h"

#include <algorithm>
#include <cmath>

#include "gfx/BoundingVolumeSet.h"
#include "platform/Random.h"
#include "platform/Stream.h"
#include "soldier/Soldier.h"
#include "soldier/SoldierKinds.h"
#include "soldier/SoldierRoles.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/GunTypes.h"
#include "vehicle/SightTables.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WeaponModels.h"

namespace {

// A crew-served weapon of this weight or more (without rounds) is towed or
// emplaced: it starts set up and moves only with its crew.
constexpr float kHeavyWeaponKg = 100.0f;

}  // namespace

// The index goes through two steps: a set index is first settled to one gun, then a variant index
// is split into its base row and the variant's row. A result that is no row becomes 0, which for
// the variant means none. The vehicle and typeRow must be set before the calls below that depend
// on them.
Gun::Gun(std::int32_t gunIndex, Vehicle* carrier, std::int32_t unitSystem, bool withMount) : Weapon(withMount) {
    vehicle = carrier;
    std::int32_t variant = 0;
    const std::int32_t row = ResolveGunVariant(PickWeaponFromSet(gunIndex, unitSystem), variant);
    typeRow = IsGunTypeRow(row) ? row : 0;
    variantRow = IsGunTypeRow(variant) ? variant : 0;
    TakeRow();
    // A vehicle's gun is drawn with the vehicle's model.
    if (vehicle == nullptr) BindModelParts();
}

// Must run again whenever typeRow is set, since these copies do not follow it. It indexes the
// table without a check, so typeRow has to be a real row by now. The calibre is that of the first
// entry of the ammunition list, whatever round is loaded later.
void Gun::TakeRow() {
    const GunType& type = kGunTypes[typeRow];
    family = kGun;
    crewServed = type.crewServed != 0;
    defaultCalibreMm = AmmoTypeAt(type.ammo[0].row).calibre;
}

// Stored ids are written instead of row numbers, and ReadRecord maps them back in the same order:
// type, then variant.
void Gun::WriteBody(Stream& stream) const {
    stream.WriteU16(static_cast<std::uint16_t>(GunTypeStoredId(typeRow)));
    stream.WriteU16(static_cast<std::uint16_t>(GunTypeStoredId(variantRow)));
}

// The order keeps a refused record free of traces: the head, the ids and the mount are read before
// the id is registered, so a short record only destroys the unlisted gun. The mount is started
// after registration has succeeded. The stored vehicle id, not the vehicle pointer, decides
// whether the gun binds a model of its own.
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
    if (head.vehicleId == 0) gun->BindModelParts();
    return gun;
}

// Does nothing for a weapon without a mount. The offset and radius are set before UpdateBounds,
// which works from them; without a model shape the bounds stay as they were.
void StartNewMount(Weapon& weapon, const MountIdentity& identity) {
    WeaponMount* mount = weapon.GetMount();
    if (mount == nullptr) return;
    mount->side = identity.side;
    mount->nation = identity.nation;
    mount->serviceBranch = identity.serviceBranch;
    mount->reinforcementGroup = identity.reinforcementGroup;
    // The mount is the weapon's shape in the world, a little larger.
    if (const BoundingVolumeSet* shape = weapon.model.ModelBounds()) {
        mount->boundsOffset = shape->sphere.centre;
        mount->bounds.radius = shape->sphere.radius * 1.2f;
        mount->UpdateBounds();
    }
    // Weighed without rounds, so a loaded magazine cannot tip a gun over the limit. A gun of
    // exactly 100 kg starts set up, one of 38.1 kg starts packed with its mount inactive.
    mount->deployed = weapon.Weight(false) >= kHeavyWeaponKg;
    mount->SetActive(mount->deployed);
}

// The probe only decides whether the index is valid and which form to build. The constructors get
// the original index, so a set's weighted choice is still made there. An index between the last
// variant and the first set is refused by the second test.
Gun* CreateGun(std::int32_t gunIndex, const MountIdentity& identity, std::int32_t unitSystem, Vehicle* carrier) {
    std::int32_t probe = gunIndex;
    if (probe >= kFirstWeaponSetIndex) {
        const std::int32_t set = probe - kFirstWeaponSetIndex;
        if (set >= kWeaponSetCount) return nullptr;
        probe = kWeaponSets[set].choices[0].gun;
    } else if (probe > kLastGunVariantIndex || probe < 0) {
        // Neither a row, a variant nor a set: no gun rather than a gun of an
        // empty row.
        return nullptr;
    }
    std::int32_t variant = 0;
    const std::int32_t row = ResolveGunVariant(probe, variant);
    if (!IsGunTypeRow(row)) return nullptr;
    const bool crewServed = kGunTypes[row].crewServed != 0;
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

// Row 0 cannot serve as a variant, because 0 stands for none; HandlingClass, DisplayName and
// MountKind choose their row the same way.
std::string Gun::ModelName() const {
    const std::int32_t row = variantRow != 0 && IsGunTypeRow(variantRow) ? variantRow : typeRow;
    return WeaponModelOf(kGunTypes[IsGunTypeRow(row) ? row : 0].model).name;
}

std::int32_t Gun::HandlingClass() const {
    const std::int32_t row = variantRow != 0 && IsGunTypeRow(variantRow) ? variantRow : typeRow;
    return WeaponModelOf(kGunTypes[IsGunTypeRow(row) ? row : 0].model).handlingClass;
}

float Gun::TypeWeight() const { return Row().weightKg; }

// The loaded mass is scaled up for its packaging: 0.3 kg of rounds adds 0.78 kg below 19 mm and
// 0.45 kg from 19 mm up. An unknown ammunition row takes the lower factor.
float Gun::Weight(bool withRounds) const {
    if (!withRounds) return TypeWeight();
    // The cases and links of small rounds weigh more than their bullets.
    const bool small = IsKnownAmmoType(ammoRow) && AmmoTypeAt(ammoRow).calibre < 19.0f;
    return TypeWeight() + LoadedRoundsMass() * (small ? 2.6f : 1.5f);
}

std::string Gun::DisplayName() const {
    const std::int32_t row = variantRow != 0 && IsGunTypeRow(variantRow) ? variantRow : typeRow;
    return WeaponText("name", kGunTypes[IsGunTypeRow(row) ? row : 0].nameLine);
}

void Gun::FireSounds(std::int32_t& first, std::int32_t& second) const {
    first = Row().fireCue;
    second = Row().secondCue;
}

// A class outside the table becomes 0, so callers can index kGunClasses with the result unchecked.
std::int32_t Gun::GunClassRow() const {
    const std::int32_t row = Row().gunClass;
    return row >= 0 && row < kGunClassCount ? row : 0;
}

bool Gun::IsSecondary() const {
    return Row().maxRange < 150.0f && kGunClasses[GunClassRow()].handlingRank < 2;
}

bool Gun::IsHeavyWeapon() const {
    if (vehicle != nullptr) return defaultCalibreMm > 19.0f;
    return crewServed;
}

bool Gun::IsLongRanged() const { return crewServed || Row().maxRange >= 950.0f; }

// The first match wins, so a pistol with a special sight ranks 3 and not 1, and a heavy weapon
// ranks 6 whatever its sight.
std::int32_t Gun::PriorityClass() const {
    if (IsHeavyWeapon()) return 6;
    if (variantRow != 0 || ViewDeviceAt(ViewDevice()).sightType != 0) return 3;
    return IsSecondary() ? 1 : 2;
}

// GetRatings fills seven bands but only the first five count. With 10 in each soft band and 2 in
// each armoured one, a gun of priority 2 gets 5 * 22 + 200 = 310. A secondary gun returns before
// the ratings are asked for, which keeps it far below such sums.
std::int32_t Gun::SortValue() const {
    const std::int32_t priority = PriorityClass();
    if (IsSecondary()) return priority;
    std::int32_t soft[7];
    std::int32_t armoured[7];
    GetRatings(0, soft);
    GetRatings(4, armoured);
    std::int32_t sum = 0;
    for (std::int32_t band = 0; band < 5; ++band) sum += 2 * soft[band] + armoured[band];
    return sum + 100 * priority;
}

bool Gun::IsSmallCalibre() const {
    const ::GunClass& gunClass = kGunClasses[GunClassRow()];
    // The vehicle types carry no calibre limit of their own: a vehicle's gun
    // takes its class's.
    const float limit = vehicle != nullptr ? gunClass.calibreLimitOnVehicle : gunClass.calibreLimitOnFoot;
    return defaultCalibreMm < limit;
}

bool Gun::IsTeamWeapon() const { return Row().crewSpotSet != 0; }

std::int32_t Gun::MagazineSize() const {
    const GunType& type = Row();
    return vehicle != nullptr && type.vehicleLoadRounds != 0 ? type.vehicleLoadRounds : type.loadRounds;
}

std::int32_t Gun::ReadyState(std::int32_t situation, bool hurried) const {
    if (vehicle != nullptr) return 3;
    const bool setUp = IsSetUp();
    if (NeedsEquipment() && IsAssembled() && !setUp) return 3;
    const std::int32_t i = std::clamp(situation, 0, 2);
    const std::int32_t (&values)[3] = Row().readyStates[setUp ? 1 : 0];
    const std::int32_t v = values[i];
    // Situation 2 is left out because its value is already values[2]. A third value of 1 is taken
    // even over a 0; any other must be lower than v. With values 3, 2, 1 a hurried holder in
    // situation 0 gets 1 instead of 3, if his posture is 0 or he rides a fitting vehicle.
    if (hurried && i != 2 && holder != nullptr) {
        const bool fitsOnFoot = holder->vehicle == nullptr && holder->posture <= i;
        const bool ridesFitting = holder->vehicle != nullptr && holder->vehicle->MobilityStatus() != 3;
        const std::int32_t h = values[2];
        if ((fitsOnFoot || ridesFitting) && (h == 1 || h < v)) return h;
    }
    return v;
}

std::int32_t Gun::CyclicRate() const { return Row().cyclicRate; }

// Only the row's own rate is capped: a row rate of 100 gives 70, while a class rate is returned as
// it is.
std::int32_t GunSustainedRate(std::int32_t rowRate, std::int32_t classRate) {
    return rowRate != 0 ? std::min(rowRate, 70) : classRate;
}

std::int32_t Gun::SustainedRate() const {
    return GunSustainedRate(Row().sustainedRate, kGunClasses[GunClassRow()].defaultSustainedRate);
}

// At 600 m this adds 12000 ms; from 3500 m on it stays at 81600 ms. The cast drops fractions of a
// millisecond.
std::int32_t MarksmanAimAddition(float range) {
    const float d = std::min(range, 3500.0f);
    return d > 100.0f ? static_cast<std::int32_t>((d - 100.0f) / 500.0f * 12000.0f) : 0;
}

// The addition goes on top of the finished base time, so randomise does not vary it.
std::int32_t Gun::AimTime(float range, std::int32_t experience, bool randomise) const {
    std::int32_t t = Weapon::AimTime(range, experience, randomise);
    if (!crewServed && holder != nullptr && GetSoldierRole(holder->Role()).marksman) t += MarksmanAimAddition(range);
    return t;
}

std::int32_t Gun::SightClass() const { return vehicle != nullptr ? 0 : Row().sightKind; }

std::int32_t Gun::ViewDevice() const { return Row().viewDevice; }

float Gun::MaximumRange(std::int32_t /*ammunition*/) const { return Row().maxRange; }

std::int32_t Gun::RatingClass() const { return Row().ratingClass; }

std::int32_t Gun::BurstLength(std::int32_t& firedOfBurst) const {
    // At least 1, which also keeps the modulo below from dividing by zero.
    const std::int32_t n = std::max(Row().burstRounds, 1);
    firedOfBurst = rounds > 0 ? rounds % n : 0;
    return n;
}

bool Gun::CanFire(bool needsRounds) const {
    if (needsRounds && rounds <= 0) return false;
    return Weapon::CanFire(needsRounds);
}

// A round without filler gives 0 off a mount and off a vehicle, so the result can cancel whatever
// it multiplies.
float Gun::MountedFactor() const {
    if (MountIsSetUp() || vehicle != nullptr) return 1.0f;
    return AmmoTypeAt(DefaultAmmo()).fillerMass > 0.0f ? 0.4f : 0.0f;
}

bool Gun::IsPersonalWeapon() const { return !crewServed && Row().typeFlag == 0; }

bool Gun::UsesClassRange() const {
    return AmmoTypeAt(DefaultAmmo()).roundKind != 2 && !crewServed && Row().gunClass != 7;
}

// A span too short to hold the night sight tally is left untouched.
void Gun::AddTallies(std::span<std::int32_t> counts) const {
    constexpr std::size_t kNightSightTally = 2;
    if (vehicle != nullptr || counts.size() <= kNightSightTally) return;
    if (SightTypeAt(ViewDeviceAt(ViewDevice()).sightType).nightVisionLevel > 0) ++counts[kNightSightTally];
}

std::int32_t Gun::MountKind() const {
    const std::int32_t row = variantRow != 0 && IsGunTypeRow(variantRow) ? variantRow : typeRow;
    return WeaponModelOf(kGunTypes[IsGunTypeRow(row) ? row : 0].model).mountKind;
}

std::int32_t Gun::CrewSpotCount() const {
    // Without a traverse column (every row has none) a gun is served from
    // two spots.
    if (Row().traverseHalfArc == 0.0f) return 2;
    return std::min(CrewSpotCountOf(Row().crewSpotSet), 5);
}

// An index past the last spot gives the last one: with a count of 2, index 5 gives spot 1. A set
// number outside the table gives an empty spot.
CrewSpot Gun::CrewSpot(std::int32_t index) const {
    const std::int32_t set = Row().crewSpotSet;
    if (set < 0 || set >= kCrewSpotSetCount) return {};
    const std::int32_t last = std::max(CrewSpotCount() - 1, 0);
    return kCrewSpotSets[set].spots[std::clamp(index, 0, std::min(last, 4))];
}

// Cut to whole seconds: 100 kg gives 29.
std::int32_t Gun::SetupTime() const {
    const float w = TypeWeight();
    return static_cast<std::int32_t>(std::pow(w, 0.8734937f) * 0.193664f + 19.137287f);
}

// The weight alone gives 36 s at 100 kg; the holder's extra replaces that when longer and is not
// added to it.
std::int32_t Gun::PackTime() const {
    const float w = TypeWeight();
    const auto packing = static_cast<std::int32_t>(std::pow(w, 0.856232f) * 0.504438f + 10.096852f);
    return std::max(packing, HolderPackingExtra());
}

// The factor falls with weight but stays above 0.0112, so even the heaviest mount keeps turning.
float GunMountRateFactor(float weightKg) {
    const double w = weightKg;
    return static_cast<float>(1.0 - 0.9888012 * w / (w + 69.876114));
}

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

// A row value of 0 means no limit is given and takes the default. CrewSpotCount tests the raw row
// value, so it still sees the 0.
float Gun::TraverseHalfArc() const {
    const float degrees = Row().traverseHalfArc;
    return (degrees > 0.0f ? degrees : 20.0f) * kRadiansPerDegree;
}

// Negative limits are normal here, so the test is for 0 and not for sign; a row's 0 reads as -15
// degrees.
float Gun::MinElevation() const {
    const float degrees = Row().minElevation;
    return (degrees != 0.0f ? degrees : -15.0f) * kRadiansPerDegree;
}

float Gun::MaxElevation() const {
    const float degrees = Row().maxElevation;
    return (degrees > 0.0f ? degrees : 25.0f) * kRadiansPerDegree;
}

// The three rates share one factor, so their ratio is the same at any weight: at 38.1 kg about 26,
// 45.6 and 16.3 degrees per second.
float Gun::ElevationRate() const { return GunMountRateFactor(TypeWeight()) * 40.0f * kRadiansPerDegree; }

float Gun::TraverseRate() const { return GunMountRateFactor(TypeWeight()) * 70.0f * kRadiansPerDegree; }

float Gun::MountTurnRate() const { return GunMountRateFactor(TypeWeight()) * 25.0f * kRadiansPerDegree; }

// The angle is in radians and is scaled before any draw. A vehicle or a set-up mount takes a fixed
// factor and skips both readiness and kick.
void Gun::ApplyAimError(const Vector3& origin, Vector3& aimPoint, std::int32_t situation) const {
    float a = 0.0026179939f;
    if (vehicle != nullptr) {
        a *= 0.08f;
    } else if (MountIsSetUp()) {
        a *= 0.2f;
    } else {
        switch (ReadyState(situation, true)) {
            case 1: a *= 0.5f; break;
            case 2: a *= 2.0f; break;
            case 3: a *= 4.0f; break;
            default: break;
        }
        // The kick of the round: its muzzle energy, in a man's hands.
        const std::int32_t row = CurrentAmmo();
        const float v = MuzzleSpeed(row, nullptr);
        // The kick is neutral when v * v * mass is 3500. At speed 800 and mass 0.01 it is 6400, a
        // factor of about 1.83, so readiness 1 ends at 0.0026 * 0.5 * 1.83, about 0.0024 radians.
        a = a * v * v * AmmoTypeAt(row).projectileMass / 3500.0f;
    }
    Vector3 direction = aimPoint - origin;
    const float u = RandomUniform();
    direction.Pitch(a + u * a * 0.5f);
    direction.Deviate(a);
    aimPoint = origin + direction;
}
