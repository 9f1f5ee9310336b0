// A vehicle's components and crew struck by rounds and blasts, and the
// ammunition or fuel catastrophe that ends it.
#include "vehicle/VehicleComponentDamage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/SoundCues.h"
#include "battle/WeightedChoice.h"
#include "combat/ArmourKinds.h"
#include "combat/Explosion.h"
#include "combat/Projectile.h"
#include "platform/Random.h"
#include "platform/RandomHelpers.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/EngineExhaustKinds.h"
#include "vehicle/Vehicle.h"
#include "vehicle/VehicleArmour.h"
#include "vehicle/VehicleHitLocation.h"
#include "vehicle/VehicleHitRecord.h"
#include "vehicle/VehicleStateEvents.h"
#include "vehicle/VehicleTypeKinds.h"
#include "vehicle/VehicleTypes.h"
#include "vehicle/WarheadTypes.h"

constinit const std::array<std::array<std::uint8_t, 4>, 9> kFacingBySector = {{
    {0, 0, 0, 0},
    {1, 3, 5, 6},
    {2, 3, 5, 6},
    {3, 6, 1, 5},
    {4, 3, 5, 6},
    {5, 1, 6, 3},
    {6, 5, 3, 1},
    {7, 7, 7, 7},
    {8, 8, 8, 8},
}};

constinit const std::array<std::array<float, 9>, 9> kFacingExposure = {{
    {1.0f, 0, 0, 0, 0, 0, 0, 0, 0},
    {1.0f, 1.0f, 0, 0, 0, 0, 0, 0, 0},
    {1.0f, 0.8f, 1.0f, 0, 0, 0, 0, 0, 0},
    {1.0f, 0.5f, 0.7f, 1.0f, 0, 0, 0, 0, 0},
    {1.0f, 0.8f, 0.2f, 0.0f, 1.0f, 0, 0, 0, 0},
    {1.0f, 0.5f, 0.0f, 0.0f, 0.7f, 1.0f, 0, 0, 0},
    {1.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 1.0f, 0, 0},
    {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f, 0},
    {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 1.0f},
}};

namespace {

// The energy of a kilogram of filler (kJ).
constexpr float kFillerEnergy = 4612.0f;
constexpr std::int32_t kShapedChargeClass = 3;
constexpr std::int32_t kBlastClass = 4;
constexpr std::int32_t kClassEight = 8;
constexpr std::int32_t kClassNine = 9;
constexpr std::int32_t kClassTen = 10;
constexpr std::int32_t kHullPart = 1;
constexpr std::int32_t kTurretPart = 2;
// How far up a mount's parents the part it belongs to is sought.
constexpr std::int32_t kMaxParentSteps = 20;
constexpr float kPi = 3.14159265f;
constexpr float kDegree = kPi / 180.0f;
constexpr std::int32_t kAllPositions = -1;
constexpr float kWreckSeverity = 999.0f;
constexpr float kBurnSeverity = 0.15f;
constexpr std::int32_t kOutOfActionFlagged = 2;

float WrapPi(float a) {
    while (a > kPi) a -= 2.0f * kPi;
    while (a < -kPi) a += 2.0f * kPi;
    return a;
}

const WarheadType& WarheadOf(const AmmoType& ammo) {
    const bool known = ammo.warhead >= 0 && ammo.warhead < kWarheadTypeCount;
    return kWarheadTypes[static_cast<std::size_t>(known ? ammo.warhead : 0)];
}

std::int32_t WarheadClassOf(const AmmoType& ammo) { return WarheadOf(ammo).WarheadClass(); }

float SpeedOf(const Projectile& projectile) { return projectile.velocity.Length(); }

}  // namespace

float VehicleWeightScale(float weight) { return std::sqrt(std::clamp(weight, 4.0f, 300.0f) / 30.0f); }

float ResidualEnergy(const AmmoType& ammo, float speed, float energyFraction, bool skipFiller, bool halve) {
    const std::int32_t c = WarheadClassOf(ammo);
    const bool chargeOnly = c == kShapedChargeClass || c == kBlastClass;
    float e = (chargeOnly || !skipFiller) ? ammo.fillerMass * kFillerEnergy : 0.0f;
    if (chargeOnly) {
        e *= energyFraction;
        if (c == kShapedChargeClass) e = (std::exp(-0.0005913634f * e) * 3.863426f + 1.0f) * 0.3008309f * e - 37.61162f;
    } else {
        e += 0.0005f * ammo.projectileMass * speed * speed;
    }
    if (halve) e = std::max(e - 1000.0f, 0.5f * e);
    return e;
}

float EnergyToDamage(float energy, bool classTen, float weight, bool cap) {
    // The fit holds for any energy the rounds bring (the least, a spent
    // shaped charge's, is about -38 kJ); below its pole it answers 0.
    const float base = energy / VehicleWeightScale(weight) + 515.3569f;
    if (!(base > 0.0f)) return 0.0f;
    float d = 68.27651f - 70.97867f * std::pow(base, -0.006218569f);
    if (classTen) d *= 1.1f;
    if (cap) d = std::min(d, 1.0f);
    return d;
}

float BehindArmourDamage(const Projectile& projectile, float penetration, const VehicleArmourDef& plate, float weight) {
    const float p = penetration;
    const float t = plate.thickness;
    if (!(p > 0.0f) || !(t > 0.0f)) return 0.0f;
    const AmmoType& ammo = AmmoTypeAt(projectile.ammunition);
    if (WarheadClassOf(ammo) == kShapedChargeClass && p < t) return 0.0f;
    float h = static_cast<float>(plate.hardness);
    const bool kindKnown = plate.armourKind >= 0 && plate.armourKind < kArmourKindCount;
    if (kindKnown && kArmourKinds[static_cast<std::size_t>(plate.armourKind)].faceHardened) {
        h = std::min(h + 100.0f, 450.0f);
    }
    float k = 0.93f;
    if (h >= 450.0f) {
        k = 0.75f;
    } else if (h > 240.0f) {
        k = 1.136f - 0.0008571f * h;
    }
    const bool qualityKnown = plate.quality >= 0 && plate.quality < kPlateQualityCount;
    k *= kPlateQualities[static_cast<std::size_t>(qualityKnown ? plate.quality : 0)].behindArmourFactor;
    if (p <= k * t) return 0.0f;
    const float r = p / t;
    // k is below 1 for every plate quality, so the overmatch share is finite.
    float f = std::min((r - k) / (1.0f - k), 1.0f);
    if (t < 20.0f) f *= t / 20.0f;
    if (r > 1.0f) {
        const float d = ammo.PenetratorDiameter();
        const float g = r < 1.25f ? 4.0f * (r - 1.0f) : 1.0f;
        f += 1e-05f * d * d * t * g / k;
    }
    return (0.93f / k) * f * 0.02f / VehicleWeightScale(weight);
}

float FacingExposure(std::int32_t a, std::int32_t b) {
    if (a < 0 || a > 8 || b < 0 || b > 8) return 0.0f;
    return kFacingExposure[static_cast<std::size_t>(std::max(a, b))][static_cast<std::size_t>(std::min(a, b))];
}

// ---- the vehicle's operations ----

std::int32_t Vehicle::ComponentMount(std::int32_t component) const {
    if (type == nullptr || component < 0 || component >= kMaxVehicleComponents) return 0;
    return type->FindMountDef(type->components[component].part);
}

bool Vehicle::MountDescendsFrom(std::int32_t mount, std::int32_t ancestor) const {
    if (type == nullptr) return false;
    for (std::int32_t step = 0; step < kMaxParentSteps; ++step) {
        if (mount <= 0 || mount >= kMaxVehicleMounts) return false;
        const std::int32_t parent = type->FindMountDef(type->mounts[mount].parent);
        if (parent == ancestor) return true;
        if (parent == mount) return false;
        mount = parent;
    }
    return false;
}

namespace {

// Which of the two parts that turn the hits' facings the mount belongs to:
// the hull (1) or the main turret (2); a mount reaching neither counts as
// the hull's.
std::int32_t BodyPartOf(const VehicleType& type, std::int32_t mount, std::int32_t mainTurret) {
    for (std::int32_t step = 0; step < kMaxParentSteps; ++step) {
        if (mount < 0 || mount >= kMaxVehicleMounts) return kHullPart;
        if (mount == mainTurret) return kTurretPart;
        if (type.mounts[mount].part.kind == kHullPart) return kHullPart;
        const std::int32_t parent = type.FindMountDef(type.mounts[mount].parent);
        if (parent == mount) return kHullPart;
        mount = parent;
    }
    return kHullPart;
}

// The first of the first mounts that is turret 0, the search ending at an
// empty mount; -1 for none.
std::int32_t MainTurretOf(const VehicleType& type) {
    for (std::int32_t m = 0; m < kMaxVehicleMounts; ++m) {
        const VehiclePartCode& part = type.mounts[m].part;
        if (part.kind == 0) return -1;
        if (part.kind == kTurretPart && part.number == 0) return m;
    }
    return -1;
}

}  // namespace

float Vehicle::HitEnergyDamage(const VehicleHitRecord& record, bool skipFiller, bool halve) const {
    if (record.projectile == nullptr) return 0.0f;
    const AmmoType& ammo = AmmoTypeAt(record.projectile->ammunition);
    const float e = ResidualEnergy(ammo, SpeedOf(*record.projectile), record.energyFraction, skipFiller, halve);
    return EnergyToDamage(e, WarheadClassOf(ammo) == kClassTen, weight, false);
}

void Vehicle::AddComponentDamage(std::int32_t component, float amount) {
    if (component < 0 || static_cast<std::size_t>(component) >= components.size()) return;
    VehicleComponent& c = components[static_cast<std::size_t>(component)];
    if (!(amount >= 0.0f) || c.damage + amount > 1.0f) {
        c.damage = 1.0f;
    } else {
        c.damage += amount;
    }
    if (type != nullptr && component < kMaxVehicleComponents &&
        type->components[component].ref.code == kEngineComponentCode && c.damage >= 1.0f) {
        PlaySoundCue(type->engineDestroyedCue, position, true, 0, false, 2);
    }
    PostVehicleComponentEvent(*this, component);
}

namespace {

float HitFactorOf(const VehicleType* type, std::int32_t component) {
    if (type == nullptr || component < 0 || component >= kMaxVehicleComponents) return 1.0f;
    return ComponentKindRow(type->components[component].ref.code).hitFactor;
}

}  // namespace

void Vehicle::RollComponentDamage(std::int32_t component, float amount) {
    if (component < 0 || static_cast<std::size_t>(component) >= components.size()) return;
    const VehicleComponent& c = components[static_cast<std::size_t>(component)];
    if (c.damage >= 1.0f || c.boundWeaponId != 0) return;
    const float factor = HitFactorOf(type, component);
    const float u = RandomUniform();
    // A kind of no toughness gives way to any damage.
    const bool destroyed = factor > 0.0f ? u < amount / factor : amount > 0.0f;
    if (destroyed) AddComponentDamage(component, -1.0f);
}

void Vehicle::ComponentBlastDamage(float energy, std::int32_t component, bool direct) {
    if (component < 0 || static_cast<std::size_t>(component) >= components.size()) return;
    const float factor = HitFactorOf(type, component);
    float amount = RandomFactor(0.5f) * std::pow(std::max(energy, 0.0f), 0.4f) * 0.02f;
    if (factor > 0.0f) {
        amount /= factor;
    } else if (amount > 0.0f) {
        amount = -1.0f;
    }
    if (direct) {
        const float u = RandomUniform();
        if (u < 0.01f) amount *= 30.0f;
    }
    AddComponentDamage(component, amount);
}

void Vehicle::ApplyExternalHit(VehicleHitLocation& location, const VehicleHitRecord& record) {
    if (type == nullptr || record.projectile == nullptr) return;
    const AmmoType& ammo = AmmoTypeAt(record.projectile->ammunition);
    const std::int32_t turret = MainTurretOf(*type);
    const std::int32_t struckPart = BodyPartOf(*type, location.mount, turret);
    float bearing = 0.0f;
    for (std::int32_t m = turret, step = 0; m > 0 && m < kMaxVehicleMounts && step < kMaxParentSteps; ++step) {
        if (static_cast<std::size_t>(m) < mountStates.size())
            bearing += mountStates[static_cast<std::size_t>(m)].azimuth;
        const std::int32_t parent = type->FindMountDef(type->mounts[m].parent);
        if (parent == m) break;
        m = parent;
    }
    const float a = WrapPi(bearing);
    std::int32_t sector = 0;
    if (std::fabs(a) > 135.0f * kDegree) {
        sector = 3;
    } else if (std::fabs(a) > 45.0f * kDegree) {
        const bool left = a > 0.0f;
        sector = (struckPart == kHullPart) == left ? 2 : 1;
    }
    // The struck part's own components see the hit as it is.
    const std::int32_t hullSector = struckPart == kHullPart ? 0 : sector;
    const std::int32_t turretSector = struckPart == kTurretPart ? 0 : sector;
    const std::int32_t hitFacing = location.facing;
    const float filler = ammo.fillerMass;
    const bool shaped = WarheadClassOf(ammo) == kShapedChargeClass;
    const float speed = SpeedOf(*record.projectile);

    WeightedChoice choice;
    float sum = 0.0f;
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(components.size(), kMaxVehicleComponents));
    for (std::int32_t i = 0; i < count; ++i) {
        const VehicleComponentDef& def = type->components[i];
        if (def.Exposure() == 0) continue;
        const std::int32_t mount = ComponentMount(i);
        const bool onBody = mount == turret || type->mounts[mount].part.kind == kHullPart;
        std::int32_t facing = def.Facing();
        if (onBody && hitFacing >= 0 && hitFacing <= 8) {
            const std::int32_t s = BodyPartOf(*type, mount, turret) == kTurretPart ? turretSector : hullSector;
            facing = kFacingBySector[static_cast<std::size_t>(hitFacing)][static_cast<std::size_t>(s)];
        }
        const float x = FacingExposure(facing, def.Facing());
        if (!(x > 0.0f)) continue;
        if (filler > 0.0f) ComponentBlastDamage(x * 0.02f * filler * kFillerEnergy * (shaped ? 0.7f : 1.0f), i, false);
        if (mount == location.mount && def.HitWeight() * x > 0.0f) {
            choice.Add(i, def.HitWeight() * x);
            sum += def.HitWeight() * x;
        }
    }
    if (choice.Empty()) return;
    const float u = RandomUniform();
    if (!(u < sum)) return;
    const std::int32_t picked = choice.Pick();
    ComponentBlastDamage(filler * kFillerEnergy + 0.0005f * ammo.projectileMass * speed * speed, picked, true);
    if (type->components[picked].armourFactor > 0.0f) location.thicknessFactor = type->components[picked].armourFactor;
}

void Vehicle::ApplyNonPenetratingHit(const VehicleHitLocation& location, const VehicleHitRecord& record) {
    if (type == nullptr || record.projectile == nullptr) return;
    if (location.mount < 0 || location.mount >= kMaxVehicleMounts) return;
    const std::int32_t kind = type->mounts[location.mount].part.kind;
    if (kind < 0 || kind >= kMountPartKindCount || !kMountPartKinds[static_cast<std::size_t>(kind)].body) return;
    RollCrewCasualties(location.mount,
                       BehindArmourDamage(*record.projectile, record.penetration, location.plate, weight), true);
}

void Vehicle::ApplyPenetratingHit(const VehicleHitLocation& location, const VehicleHitRecord& record,
                                  bool interiorOnly) {
    if (type == nullptr || record.projectile == nullptr) return;
    if (location.mount < 0 || location.mount >= kMaxVehicleMounts) return;
    const std::int32_t kind = type->mounts[location.mount].part.kind;
    const bool crew = kind >= 0 && kind < kMountPartKindCount && kMountPartKinds[static_cast<std::size_t>(kind)].body;

    std::vector<std::int32_t> interior;
    std::int32_t chosen = -1;
    float chosenWeight = 0.0f;
    const auto count = static_cast<std::int32_t>(std::min<std::size_t>(components.size(), kMaxVehicleComponents));
    for (std::int32_t i = 0; i < count; ++i) {
        const VehicleComponentDef& def = type->components[i];
        if (def.Exposure() == 2) continue;
        const std::int32_t mount = ComponentMount(i);
        if (mount == location.mount) {
            if (def.Facing() != location.facing || !(def.HitWeight() > 0.0f)) {
                interior.push_back(i);
            } else if (chosen < 0) {
                chosen = i;
                chosenWeight = def.HitWeight();
            } else {
                const float u = RandomUniform();
                if (u * (chosenWeight + def.HitWeight()) >= chosenWeight) {
                    chosen = i;
                    chosenWeight = def.HitWeight();
                }
            }
        } else if (!crew && MountDescendsFrom(mount, location.mount)) {
            interior.push_back(i);
        }
    }
    if (chosen < 0 && interior.empty() && !crew) return;

    const float energyDamage = HitEnergyDamage(record, interiorOnly, false);
    bool direct = false;
    if (chosen >= 0) {
        const float u = RandomUniform();
        direct = u < chosenWeight;
    }
    const float share = crew ? 0.25f : 0.5f;
    float damage = 0.0f;
    if (direct) {
        damage = share * HitEnergyDamage(record, interiorOnly, true);
    } else {
        damage = share * energyDamage;
        if (location.plate.thickness > 0.0f) {
            damage += BehindArmourDamage(*record.projectile, record.penetration, location.plate, weight);
        }
    }
    for (const std::int32_t i : interior) RollComponentDamage(i, damage);
    if (chosen >= 0) RollComponentDamage(chosen, direct ? 2.0f * energyDamage : 0.5f * damage);
    if (!crew) return;

    RollCrewCasualties(location.mount, damage, true);
    const float roll = RandomUniform();
    if (!(roll < energyDamage)) return;

    const AmmoType& ammo = AmmoTypeAt(record.projectile->ammunition);
    const std::int32_t warheadClass = WarheadClassOf(ammo);
    float m = 1.0f;
    if (warheadClass == kClassEight) {
        m = 2.5f;
    } else if (warheadClass == kClassNine) {
        m = 3.0f;
    } else if (warheadClass == kClassTen) {
        m = std::min(record.penetration / 50.0f, 0.6f) + 1.5f;
    }
    if (type->ammoStowageClass == 2) {
        m *= 1.5f;
    } else if (type->ammoStowageClass == 0) {
        m *= 0.6f;
    }
    const float borne = IsBurning() ? 0.0f : type->borneCharge;
    const float q = borne + readyAmmo.FillerMass() + stowedAmmo.FillerMass() + cargoAmmo.FillerMass();
    float t = (0.0007f * q + 0.05f) * std::pow(m, 0.87f);
    if (t < energyDamage) t += (energyDamage - t) * std::min(energyDamage, 1.0f) * 0.2f;
    const float w = t * crewCasualtyFactor;
    const float outcome = RandomUniform();
    if (outcome >= w) {
        const float fire = std::max(
            std::sqrt(std::max(energyDamage, 0.0f)) * 0.4f * m * EngineExhaustKindRow(type->engineKind).fireFactor, w);
        const float burn = RandomUniform();
        if (burn < fire) {
            RollCrewCasualties(kAllPositions, kBurnSeverity, false);
            SetOnFire();
        }
    } else {
        RollCrewCasualties(kAllPositions, kWreckSeverity, false);
        const Vector3 at = lastHitPoint;
        Explode(0.01f * weight + q, borne > 0.0f, borne > 0.0f ? nullptr : &at);
        readyAmmo.Clear();
        stowedAmmo.Clear();
        cargoAmmo.Clear();
    }
    SetDamageStatus(kOutOfActionFlagged);
}

namespace {

// The explosion of a vehicle blowing up.
constexpr std::int32_t kVehicleExplosionKind = 5;
constexpr std::int32_t kSparesNoSide = 2;
// The munition's weight over its charge: large and small.
constexpr float kLargeCasingShare = 0.4f;
constexpr float kSmallCasingShare = 0.8f;

}  // namespace

void Vehicle::Explode(float amount, bool large, const Vector3* point) {
    const float w = std::clamp(weight, 1.0f, 200.0f);
    const float k = amount / (0.0703373f * w + 0.96577f - 0.000160401f * w * w);
    Vector3 at;
    if (point != nullptr) {
        at = *point;
    } else {
        float aim = type != nullptr ? type->aimHeight : 0.0f;
        if (!(aim > 0.0f)) aim = 2.0f * hullHalfSize.z;
        at = position + Vector3(0.0f, 0.0f, 0.5f * aim);
    }
    const float total = k / (large ? kLargeCasingShare : kSmallCasingShare);
    const Explosion blast(at, total, k, false, false, kVehicleExplosionKind, kSparesNoSide, 0, 0);
    SetOnFire();
}
