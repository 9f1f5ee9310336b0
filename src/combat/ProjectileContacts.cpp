// What a round in flight meets among the battle's soldiers, vehicles and
// crew-served weapons: whether the step's path may strike an object, and
// what a contact does to the round. The fixed world (buildings, trees,
// walls, the ground) is tested by the round's own update
// (combat/ProjectileHits.cpp).
#include "battle/Battle.h"
#include "battle/Combatant.h"
#include "combat/Cover.h"
#include "combat/Projectile.h"
#include "gfx/Segment.h"
#include "map/MapLocation.h"
#include "soldier/Soldier.h"
#include "vehicle/AmmoTypes.h"
#include "vehicle/Vehicle.h"
#include "vehicle/WarheadTypes.h"
#include "vehicle/WeaponMount.h"

namespace {


// Whether a round fired from inside a building may not strike a man or
// weapon at point, standing in location: inside the shooter's building only
// what stands in the shooter's own location is struck.
bool ShieldedByShootersBuilding(const Projectile& round, const Vector3& point, const MapLocation* location) {
    const MapLocation* from = round.shooterLocation;
    if (from == nullptr || !from->IsBuildingStorey() || gBattle == nullptr) return false;
    return gBattle->BuildingAt(point, true) == from->building && location != from;
}

}  // namespace

bool Projectile::CollidesWith(WorldObject& other) {
    if (&other == this) return false;
    const Segment path = StepPath();
    if (path.DistanceSquaredTo(other.bounds.centre) > other.bounds.radius * other.bounds.radius) return false;
    switch (other.Kind()) {
        case Soldier::kKind: {
            auto& soldier = static_cast<Soldier&>(other);
            if (!HasForeignOwner(soldier.side)) return false;
            if (ShieldedByShootersBuilding(*this, soldier.position, soldier.CachedLocation())) return false;
            break;
        }
        case WeaponMount::kKind: {
            auto& mount = static_cast<WeaponMount&>(other);
            if (!HasForeignOwner(mount.Side())) return false;
            if (ShieldedByShootersBuilding(*this, mount.position, mount.GetLocation())) return false;
            break;
        }
        case Vehicle::kKind: {
            auto& vehicle = static_cast<Vehicle&>(other);
            if (owner != nullptr) {
                if (vehicle.Side() == owner->side) return false;
                // Rounds aimed at one vehicle fly through the wrecks the
                // shooter's side knows to be out of action.
                if (target.kind == TargetRef::kVehicle && target.object != static_cast<const Combatant*>(&vehicle) &&
                    vehicle.IsKnownOutOfAction(owner->side)) {
                    return false;
                }
            }
            break;
        }
        default:
            return false;
    }
    return other.ShapeIntersects(&path, &path);
}

bool Projectile::TestSoldierHit(Soldier& soldier) {
    if (soldier.IsInBuilding(true)) return false;
    Vector3 point;
    std::int32_t cue = 0;
    if (!ShotBlockedByCover(IsLargeRound(), StepPath(), soldier, &point, &cue)) return false;
    pendingCue = cue;
    state = kImpact;
    hitKind = kHitGround;
    impactPoint = point;
    pendingImpact = true;
    return true;
}

bool Projectile::OnContact(WorldObject& other, std::uint32_t ms, bool notify, std::int32_t* /*result*/) {
    const std::int32_t kind = other.Kind();
    if (kind == Soldier::kKind && TestSoldierHit(static_cast<Soldier&>(other))) return false;
    if (state != kFlying && (origin - impactPoint).LengthSquared() < (origin - other.position).LengthSquared()) {
        return false;
    }
    if (notify) {
        std::int32_t passes = 0;
        other.OnContact(*this, ms, false, &passes);
        if (passes != 0) return true;
    }
    state = kImpact;
    if (kind == Vehicle::kKind || kind == WeaponMount::kKind) hitKind = kHitObject;
    impactPoint = position;
    pendingImpact = true;
    return false;
}

void Projectile::SweepBounds(bool sweep) {
    if (!sweep) {
        bounds = savedBounds;
        return;
    }
    savedBounds = bounds;
    bounds = StepSphere();
}

void Projectile::Intercept() {
    state = kImpact;
    hitKind = kHitAir;
    impactPoint = position;
    pendingImpact = true;
}
