// A round striking a vehicle: the model parts its flight line crosses, and
// the walk through them in order, each part stopping the round, letting it
// on or turning it onto a new path. The armour of each part is tested by the
// penetration model; what gets through damages components and crew.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "battle/SoundCues.h"
#include "combat/ArmourKinds.h"
#include "combat/Explosion.h"
#include "combat/ExplosiveCharge.h"
#include "combat/PenetrationModel.h"
#include "combat/Projectile.h"
#include "gfx/Segment.h"
#include "model/ModelHit.h"
#include "model/ModelNode.h"
#include "platform/Random.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/GroundBearing.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleArmour.h"
#include "vehicle/VehicleHitLocation.h"
#include "vehicle/VehicleHitPenetration.h"
#include "vehicle/VehicleHitRecord.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WarheadTypes.h"

namespace {

// How far past the swept path the part hits are looked for, and how much
// past its end the first hit may lie.
constexpr float kPathReach = 25.0f;
constexpr float kPathSlack = 0.01f;
// Two hits of the closed and the open model closer than this are one.
constexpr float kSameHitDistanceSquared = 0.0001f;
// Calibres from this (mm) may glance off twice.
constexpr float kTwoDeflectionCalibre = 17.0f;
// The hull's jolt: (weight x v^2 / (tonnes x this))^1.166, at most 0.7.
constexpr float kRockScale = 530000.0f;
constexpr float kRockExponent = 1.166f;
constexpr float kMostRock = 0.7f;
// The burst behind the armour: weight x this x v^2 x 0.75 kg.
constexpr float kBehindArmourCharge = 1.0841284e-07f * 0.75f;
// How far beyond a part the flight line is cast back to find the exit, and
// how far past the exit the round goes on from.
constexpr float kExitReach = 1000.0f;
constexpr float kPastExit = 0.5f;
// The new course after a deflection is followed this far.
constexpr float kDeflectedReach = 25.0f;
constexpr float kDeflectionStandOff = 0.01f;
// The weak spot: the plate quality's chance plus these, and the share of
// the thickness left (0.2 u + base).
constexpr float kWeakSpotChance = 0.06f;
constexpr float kPlainSpotChance = 0.008f;
constexpr float kWeakSpotBase = 0.4f;
constexpr float kPlainSpotBase = 0.6f;
constexpr float kSpotSpread = 0.2f;
// An exit plate is 1 to 40 mm.
constexpr float kExitPlateLeast = 1.0f;
constexpr float kExitPlateSpread = 39.0f;
constexpr std::int32_t kTurretPart = 2;
constexpr std::int32_t kWeaponMountPart = 3;

Vector3 Direction(const Vector3& v) {
    const float length = v.Length();
    return length > 0.0f ? v / length : Vector3(1.0f, 0.0f, 0.0f);
}

VehiclePartHit ToPartHit(const ModelHit& hit, const Segment& segment) {
    VehiclePartHit part;
    // Every instance of a vehicle's model tree is one of its nodes.
    part.node = static_cast<ModelNode*>(hit.instance);
    part.distance = hit.t * segment.delta.Length();
    part.point = hit.point;
    part.normal = hit.normal.LengthSquared() > 0.0f ? Direction(hit.normal) : hit.normal;
    part.direction = Direction(segment.delta);
    part.localPoint = hit.modelPoint;
    part.localDirection = Direction(hit.modelDelta);
    return part;
}

const VehicleMountDef* MountDefOf(const VehicleType* type, const VehicleMountState* state, std::int32_t mount) {
    const std::int32_t definition = state != nullptr ? state->definition : mount;
    if (type == nullptr || definition < 0 || definition >= kMaxVehicleMounts) return nullptr;
    return &type->mounts[definition];
}

const MountPartKindRow& PartKindRow(const VehicleMountDef* def) {
    const std::int32_t kind = def != nullptr ? def->part.kind : 0;
    return kMountPartKinds[static_cast<std::size_t>(kind >= 0 && kind < kMountPartKindCount ? kind : 0)];
}

}  // namespace

// ---- the part-hit list ----

bool Vehicle::ShapeIntersects(const BoundingShape* first, const BoundingShape* second) {
    const BoundingShape* shape = second != nullptr ? second : first;
    const auto* path = dynamic_cast<const Segment*>(shape);
    const float length = path != nullptr ? path->delta.Length() : 0.0f;
    if (!(length > 0.0f)) {
        partHits.clear();
        return false;
    }
    const Segment reach(path->start, path->delta * ((length + kPathReach) / length));
    if (CollectPartHits(reach) && partHits.front().distance <= length + kPathSlack) return true;
    partHits.clear();
    return false;
}

bool Vehicle::CollectPartHits(const Segment& segment) {
    partHits.clear();
    const auto level = static_cast<std::size_t>(UseHitLod());
    if (level >= lodModels.size() || lodModels[level].root == nullptr) return false;
    UpdatePose();
    ModelNode& root = *lodModels[level].root;
    std::vector<ModelHit> closedHits;
    std::vector<ModelHit> openHits;
    PoseHatches(true);
    root.FindSegmentHits(segment, closedHits, true, false, true);
    PoseHatches(false);
    root.FindSegmentHits(segment, openHits, true, false, true);

    std::size_t open = 0;
    for (std::size_t closed = 0; closed < closedHits.size() && open < openHits.size(); ++closed) {
        VehiclePartHit part = ToPartHit(openHits[open], segment);
        const VehiclePartHit outer = ToPartHit(closedHits[closed], segment);
        if ((part.point - outer.point).LengthSquared() <= kSameHitDistanceSquared || part.distance <= outer.distance) {
            part.interior = false;
            ++open;
        } else {
            // Met through an open hatch: the closed model meets an outer
            // part first. The hit waits for the next closed-hatch hit.
            part.interior = true;
        }
        partHits.push_back(part);
    }
    return !partHits.empty();
}

bool Vehicle::SegmentHitsModel(const Segment& segment) {
    const auto level = static_cast<std::size_t>(UseHitLod());
    if (level >= lodModels.size() || lodModels[level].root == nullptr) return false;
    UpdatePose();
    std::vector<ModelHit> hits;
    return lodModels[level].root->FindSegmentHits(segment, hits, true, false, true);
}

// ---- the contact ----

bool Vehicle::OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* result) {
    if (notify) {
        std::int32_t local = 0;
        other.OnContact(*this, ms, false, &local);
    }
    if (partHits.empty()) return false;
    if (other.Kind() == ExplosiveCharge::kKind) {
        ChargeContact(static_cast<ExplosiveCharge&>(other));
        partHits.clear();
        return false;
    }
    if (other.Kind() != Projectile::kKind) {
        partHits.clear();
        return false;
    }
    auto& round = static_cast<Projectile&>(other);
    VehicleHitRecord record;
    record.projectile = &round;
    record.deflectionsLeft = round.calibreMm >= kTwoDeflectionCalibre ? 2 : 1;
    const float v = round.velocity.Length();
    const float mass = AmmoTypeAt(round.ammunition).projectileMass;
    if (weight > 0.0f) {
        const float jolt = std::pow((mass * v * v) / (weight * kRockScale), kRockExponent);
        RockHull(GroundBearing(Vector3(0.0f, 0.0f, 0.0f), round.velocity) - Heading(false), std::min(jolt, kMostRock));
    }
    const Vector3 firstPoint = partHits.front().point;

    struckParts.clear();
    const std::int32_t walked = ResolvePartHits(record);

    if (record.penetrated) {
        // The burst behind the armour where the round got in (on the new
        // path when it glanced off first).
        const Vector3 at = partHits.empty() ? firstPoint : partHits.front().point;
        const float charge = mass * kBehindArmourCharge * v * v;
        const Explosion burst(at, charge, charge, false, false, kVehicleBlastKind, kSparesNoSide, 0, 0);
    }
    ReactToHit(round, record.crewCompartment);
    if (walked != kRoundStops) {
        if (result != nullptr) *result = 1;
    } else {
        round.position = partHits.empty() ? firstPoint : partHits.front().point;
        round.UpdateBounds();
    }
    partHits.clear();
    return walked == kRoundGoesOn;
}

std::int32_t Vehicle::ResolvePartHits(VehicleHitRecord& record) {
    bool deflected = false;
    for (;;) {
        std::vector<VehiclePartHit> walk = partHits;
        std::int32_t outcome = kRoundGoesOn;
        for (std::size_t i = 0; i < walk.size(); ++i) {
            const std::uint32_t serial = removedPartSerial;
            outcome = ResolvePartHit(walk[i], record, i + 1 < walk.size());
            if (outcome != kRoundGoesOn) break;
            if (removedPartSerial != serial) {
                // A reactive element left the model with its parts: those
                // later in the walk are gone.
                std::vector<ModelNode*> alive;
                const auto level = static_cast<std::size_t>(HitLevelOfDetail());
                if (level < lodModels.size() && lodModels[level].root != nullptr) {
                    lodModels[level].root->CollectNodes(alive, nullptr);
                    alive.push_back(lodModels[level].root.get());
                }
                const std::unordered_set<const ModelNode*> kept(alive.begin(), alive.end());
                walk.erase(std::remove_if(walk.begin() + static_cast<std::ptrdiff_t>(i) + 1, walk.end(),
                                          [&kept](const VehiclePartHit& p) { return kept.count(p.node) == 0; }),
                           walk.end());
            }
        }
        if (outcome == kRoundDeflected) {
            deflected = true;
            continue;
        }
        if (outcome == kRoundStops) {
            if (record.projectile != nullptr) {
                record.projectile->position = lastHitPoint;
                record.projectile->UpdateBounds();
            }
            return kRoundStops;
        }
        return deflected ? kRoundDeflected : kRoundGoesOn;
    }
}

std::int32_t Vehicle::ResolvePartHit(const VehiclePartHit& part, VehicleHitRecord& record, bool more) {
    VehicleHitLocation location;
    lastHitPoint = part.point;
    const bool bypass = record.bypassNextPlate;
    record.bypassNextPlate = false;
    Projectile& round = *record.projectile;
    const bool smallExplosive = IsSmallExplosiveRound(round);

    for (auto special : {&Vehicle::HitRunningGear, &Vehicle::HitSkirtOrMudguard, &Vehicle::HitSlat,
                         &Vehicle::HitReactiveArmour}) {
        const std::int32_t outcome = (this->*special)(part, record, more);
        if (outcome == kNotSpecialPart) continue;
        if (outcome == kRoundGoesOn) record.penetrated = true;
        return outcome;
    }

    const std::int32_t level = HitLevelOfDetail();
    std::int32_t mount = MountIndexForNode(part.node, level);
    if (mount < 0) mount = 0;
    const VehicleMountState* state = MountStateForNode(part.node, level);
    if (!struckParts.insert(mount).second) {
        if (!more) {
            if (smallExplosive) return kRoundStops;
            return ContinueThrough(part, record, false) ? kRoundGoesOn : kRoundStops;
        }
        return kRoundGoesOn;
    }

    LocateHit(part, location);
    ApplyExternalHit(location, record);

    const VehicleMountDef* def = MountDefOf(type, state, mount);
    const std::int32_t partKind = def != nullptr ? def->part.kind : 0;
    if (bypass && partKind == kTurretPart) {
        location.plate = kDefaultPlate;
    } else if (!PenetrationTest(location, record, false)) {
        ApplyNonPenetratingHit(location, record);
        if (smallExplosive) return kRoundStops;
        return DeflectProjectile(part, record) ? kRoundDeflected : kRoundStops;
    }

    record.penetrated = true;
    const MountPartKindRow& kind = PartKindRow(def);
    const bool interiorOnly = !kind.body && more;
    if (kind.body && !record.crewCompartment) {
        record.crewCompartment = true;
        PlaySoundCue(round.MetalPenetrationCue(), round.position, true, 0, false, kSparesNoSide);
    }
    ApplyPenetratingHit(location, record, interiorOnly);

    if (more && def != nullptr && partKind == kWeaponMountPart && def->parent.kind == kTurretPart &&
        def->yawHalfWidth <= 0.0f) {
        const std::int32_t layoutKind = ArmourLayoutAt(def->hitLocation).modelType;
        // A gun fixed on its turret: the round that got through its mount
        // is inside the turret.
        if (layoutKind == ArmourLayout::kSideOn || layoutKind == ArmourLayout::kEndOn) record.bypassNextPlate = true;
    }

    if (interiorOnly) return kRoundGoesOn;
    if (smallExplosive) return kRoundStops;
    if (kind.hull && !ContinueThrough(part, record, true)) return kRoundStops;
    return kRoundGoesOn;
}

// ---- the armour ----

bool Vehicle::PenetrationTest(VehicleHitLocation& location, VehicleHitRecord& record, bool extra) {
    Projectile& round = *record.projectile;
    const WarheadType& warhead = WarheadTypeAt(AmmoTypeAt(round.ammunition).warhead);
    const VehicleArmourDef& plate = location.plate;
    const ArmourKind& armour = ArmourKindRow(plate.armourKind);
    // The chance is a shaped charge's (other rows hold other shares there).
    const bool shaped = warhead.WarheadClass() == kShapedChargeClass;
    const float shortChance = armour.fuseShorting && shaped ? warhead.NeutralisationChance() : 0.0f;
    if (RandomUniform() < shortChance) round.inert = true;

    float t = EffectivePlateThickness(plate) * location.thicknessFactor;
    if (!(t > 0.0f)) {
        t = 0.0f;
        record.penetration = 0.0f;
    } else {
        const bool weak = warhead.WeakSpot();
        const float chance =
            PlateQualityAt(plate.quality).variationChance + (weak ? kWeakSpotChance : kPlainSpotChance);
        if (RandomUniform() < chance) {
            const float u = RandomUniform();
            t *= kSpotSpread * u + (weak ? kWeakSpotBase : kPlainSpotBase);
        }
        record.penetration = record.energyFraction *
                             round.Penetration(true, location.obliquity, t, plate.armourKind, plate.hardness);
    }
    if (extra) {
        const float u = RandomUniform();
        t += kExitPlateLeast + kExitPlateSpread * u;
    }
    return PenetrationRatio(t, armour.spaced, location.obliquity, shortChance > 0.0f, record) >= 1.0f;
}

// ---- going on, and glancing off ----

bool Vehicle::FindExitHit(const VehiclePartHit& part, VehiclePartHit& exit) {
    const auto level = static_cast<std::size_t>(HitLevelOfDetail());
    if (level >= lodModels.size() || lodModels[level].root == nullptr) return false;
    const Vector3 ahead = Direction(part.direction);
    const Segment back(part.point + ahead * kExitReach, ahead * -kExitReach);
    std::vector<ModelHit> hits;
    if (!lodModels[level].root->FindSegmentHits(back, hits, true, false, true)) return false;
    exit = ToPartHit(hits.front(), back);
    exit.interior = false;
    return true;
}

bool Vehicle::ContinueThrough(const VehiclePartHit& part, VehicleHitRecord& record, bool exitTest) {
    VehiclePartHit exit;
    if (!FindExitHit(part, exit)) return exitTest;
    if (exitTest) {
        VehicleHitLocation location;
        LocateHit(exit, location);
        if (!PenetrationTest(location, record, true)) return false;
    }
    lastHitPoint = exit.point + Direction(part.direction) * kPastExit;
    return true;
}

bool Vehicle::DeflectProjectile(const VehiclePartHit& part, VehicleHitRecord& record) {
    if (record.deflectionsLeft <= 0) return false;
    Projectile& round = *record.projectile;
    if (!round.Deflect(lastHitPoint, part.normal, kDeflectionStandOff)) return false;
    --record.deflectionsLeft;
    PlaySoundCue(round.MetalHitCue(), round.position, true, 0, false, kSparesNoSide);
    CollectPartHits(Segment(round.position, Direction(round.velocity) * kDeflectedReach));
    return true;
}
