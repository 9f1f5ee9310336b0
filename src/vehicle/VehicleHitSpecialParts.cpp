// The parts of a vehicle's model that a round meets before (or instead of)
// its armour plates, known by the start of their part names: running gear
// ("track", "wheel", "tire"), skirts and mudguards, slat screens and
// explosive reactive armour elements ("era" and the element's key). Each
// kind acts on the first of its parts in one contact only.
#include <algorithm>
#include <string>
#include <string_view>

#include "battle/SoundCues.h"
#include "combat/Explosion.h"
#include "combat/Projectile.h"
#include "model/MeshResource.h"
#include "model/ModelNode.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleArmour.h"
#include "vehicle/VehicleHitLocation.h"
#include "vehicle/VehicleHitPenetration.h"
#include "vehicle/VehicleHitRecord.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

constexpr std::int32_t kTrackedMovementClass = 2;
constexpr std::int32_t kGearPenetratedCue = 102;  // "bullet penetrate metal a"
constexpr std::int32_t kScreenPenetratedCue = 104;  // "bullet penetrate metal c"
// The running gear as a plate: armour kind 7 of hardness 200.
constexpr std::int32_t kGearArmourKind = 7;
constexpr std::int32_t kGearHardness = 200;
// Each kg of filler adds this over the thickness to the ratio.
constexpr float kFillerRatio = 484.0f;
constexpr float kGearSpread = 0.6f;
// The steepest a skirt is met (60 degrees).
constexpr float kSteepestSkirt = 1.0471976f;
// An element goes off under a round of more than this (kJ).
constexpr float kSetOffEnergy = 800.0f;
// The element's own burst (kg).
constexpr float kElementWeight = 1.8f;
constexpr float kElementCharge = 1.44f;
constexpr std::size_t kElementPrefix = 3;  // "era"

// Thickness, cap and top of the ratio (mm), and the share of speed lost at
// the top.
struct GearValues {
    float thickness;
    float cap;
    float top;
    float speedLoss;
};
constexpr GearValues kTrackValues{14.0f, 18.0f, 110.0f, 1.0f};
constexpr GearValues kHardWheelValues{18.0f, 30.0f, 150.0f, 0.3f};
constexpr GearValues kSoftWheelValues{2.0f, 2.0f, 20.0f, 0.2f};

std::string_view PartName(const ModelNode* node) {
    if (node == nullptr || node->currentModel == nullptr) return {};
    return node->currentModel->name;
}

bool Begins(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// A location on the hull's mount with the fixed plate, facing and zone 0,
// obliquity 0.
VehicleHitLocation HullLocation(std::vector<VehicleMountState>& mounts, const VehicleArmourDef& plate) {
    VehicleHitLocation location;
    location.mount = 0;
    location.mountState = mounts.empty() ? nullptr : &mounts.front();
    location.plate = plate;
    return location;
}

}  // namespace

std::int32_t Vehicle::HitRunningGear(const VehiclePartHit& part, VehicleHitRecord& record, bool more) {
    const std::string_view name = PartName(part.node);
    const bool track = Begins(name, "track");
    if (!track && !Begins(name, "wheel") && !Begins(name, "tire")) return kNotSpecialPart;
    Projectile& round = *record.projectile;
    const bool smallExplosive = IsSmallExplosiveRound(round);
    if (!struckParts.insert(kStruckRunningGear).second) {
        return smallExplosive && !more ? kRoundStops : kRoundGoesOn;
    }
    GearValues values = kTrackValues;
    if (!track) {
        const bool tracked =
            type != nullptr && MobilityClassRow(type->mobilityClass).movementClass == kTrackedMovementClass;
        bool hard = tracked || mobilityDamageFactor >= speedFactor;
        if (!hard) hard = RandomUniform() <= mobilityDamageFactor;
        values = hard ? kHardWheelValues : kSoftWheelValues;
    }
    const float t = values.thickness;
    record.penetration =
        record.energyFraction * round.Penetration(false, 0.0f, t, kGearArmourKind, kGearHardness);
    const float r = PenetrationRatio(t, false, 0.0f, false, record) +
                    kFillerRatio * AmmoTypeAt(round.ammunition).fillerMass / t;
    const float spread = RandomFactor(kGearSpread);
    float f = spread * t / values.cap * r;
    if (f > 1.0f) {
        const float top = values.top / values.cap;
        f = std::min(f, top);
        ReduceSpeedFactor((f - 1.0f) * values.speedLoss / (top - 1.0f));
        PlaySoundCue(kGearPenetratedCue, round.position, true, 0, false, kSparesNoSide);
    }
    if (smallExplosive) return more && r > 1.0f ? kRoundGoesOn : kRoundStops;
    if (r > 1.0f) return kRoundGoesOn;
    return DeflectProjectile(part, record) ? kRoundDeflected : kRoundStops;
}

std::int32_t Vehicle::HitSkirtOrMudguard(const VehiclePartHit& part, VehicleHitRecord& record, bool more) {
    const std::string_view name = PartName(part.node);
    if (Begins(name, "mudguard")) return kRoundGoesOn;
    if (!Begins(name, "skirt")) return kNotSpecialPart;
    const bool smallExplosive = IsSmallExplosiveRound(*record.projectile);
    const bool burstsHere = smallExplosive && !more;
    if (!struckParts.insert(kStruckSkirt).second) return burstsHere ? kRoundStops : kRoundGoesOn;
    VehicleHitLocation location = HullLocation(mountStates, kSkirtPlate);
    LocateSideHit(part, location, &kSkirtPlate);
    location.obliquity = std::min(location.obliquity, kSteepestSkirt);
    if (PenetrationTest(location, record, false)) {
        PlaySoundCue(kScreenPenetratedCue, record.projectile->position, true, 0, false, kSparesNoSide);
        return burstsHere ? kRoundStops : kRoundGoesOn;
    }
    if (smallExplosive) return kRoundStops;
    return DeflectProjectile(part, record) ? kRoundDeflected : kRoundStops;
}

std::int32_t Vehicle::HitSlat(const VehiclePartHit& part, VehicleHitRecord& record, bool more) {
    if (!Begins(PartName(part.node), "slat")) return kNotSpecialPart;
    const bool burstsHere = IsSmallExplosiveRound(*record.projectile) && !more;
    if (!struckParts.insert(kStruckSlat).second) return burstsHere ? kRoundStops : kRoundGoesOn;
    VehicleHitLocation location = HullLocation(mountStates, kSlatPlate);
    // The screen catches what it does not let through (an inert shaped
    // charge always).
    if (!PenetrationTest(location, record, false)) return kRoundStops;
    if (burstsHere) return kRoundStops;
    PlaySoundCue(kScreenPenetratedCue, record.projectile->position, true, 0, false, kSparesNoSide);
    return kRoundGoesOn;
}

std::int32_t Vehicle::HitReactiveArmour(const VehiclePartHit& part, VehicleHitRecord& record, bool more) {
    const std::string_view name = PartName(part.node);
    if (!Begins(name, "era")) return kNotSpecialPart;
    Projectile& round = *record.projectile;
    const bool smallExplosive = IsSmallExplosiveRound(round);
    const bool burstsHere = smallExplosive && !more;
    if (!struckParts.insert(kStruckReactiveArmour).second) return burstsHere ? kRoundStops : kRoundGoesOn;

    const std::string key(name.substr(kElementPrefix));
    const bool live = lostEraBlocks.count(key) == 0;
    const std::int32_t warheadClass = RoundWarheadClass(round);
    const float speed = round.velocity.Length();
    const float energy = AmmoTypeAt(round.ammunition).projectileMass * speed * speed * 0.0005f;
    const bool setOff = live && (warheadClass == kShapedChargeClass || energy > kSetOffEnergy);

    const EraType& era = EraTypeAt(type != nullptr ? type->eraKind : 0);
    VehicleArmourDef plate = kReactiveArmourPlate;
    if (!setOff) {
        plate.thickness = static_cast<float>(era.notSetOff);
    } else if (warheadClass != kShapedChargeClass) {
        plate.thickness = static_cast<float>(era.kinetic);
    } else {
        const bool tandem = WarheadTypeAt(AmmoTypeAt(round.ammunition).warhead).Tandem();
        plate.thickness = static_cast<float>(tandem ? era.tandemCharge : era.singleCharge);
    }
    if (setOff) {
        // The hull the element sits on is not struck by its blast.
        ownElementFiring = true;
        const Explosion burst(lastHitPoint, kElementWeight, kElementCharge, false, false, kVehicleBlastKind,
                              kSparesNoSide, 0, 0);
        ownElementFiring = false;
    }
    VehicleHitLocation location = HullLocation(mountStates, plate);
    const bool penetrated = PenetrationTest(location, record, false);
    std::int32_t outcome = kRoundStops;
    if (penetrated) {
        outcome = burstsHere ? kRoundStops : kRoundGoesOn;
    } else if (!setOff && !smallExplosive && DeflectProjectile(part, record)) {
        outcome = kRoundDeflected;
    }
    if (setOff) {
        // Spent at once in every play mode, so that a computed turn sets
        // one element off once; the event lets a replay or the peer do the
        // same, and doing it twice changes nothing.
        PostVehicleEraEvent(*this, key);
        RemoveEraBlock(key);
        ++removedPartSerial;
    }
    return outcome;
}
