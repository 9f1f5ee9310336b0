// The battle's pooled projectiles and charges: taken from their pools,
// started and listed here, where their classes are complete.
#include <new>

#include "battle/Battle.h"
#include "battle/BattlePools.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Projectile.h"
#include "combat/ProjectileEvents.h"
#include "combat/ProjectileLaunch.h"
#include "unit/Unit.h"

namespace {

// A pool every battle makes while the class is in the program; made here
// only if a battle was constructed before the class's pool entry existed.
ObjectPool& PoolOf(std::unique_ptr<ObjectPool>& pool, BattlePool kind) {
    if (pool == nullptr) pool = MakeBattlePool(kind);
    return *pool;
}

}  // namespace

Projectile* Battle::SpawnProjectile(const ProjectileLaunch& shot) {
    auto* projectile = new (PoolOf(projectilePool, BattlePool::kProjectile).TakeSlot()) Projectile();
    projectile->LaunchFromWeapon(shot);
    projectiles.Append(projectile);
    return projectile;
}

ExplosiveCharge* Battle::PlaceCharge(std::int32_t chargeType, Soldier* owner, const Vector3& position,
                                     const Vector3& velocity) {
    auto* charge = new (PoolOf(chargePool, BattlePool::kExplosiveCharge).TakeSlot()) ExplosiveCharge();
    charge->Place(owner, position, velocity, chargeType);
    charges.Append(charge);
    return charge;
}

ExplosiveCharge* Battle::ThrowCharge(std::int32_t chargeType, Soldier* thrower, float throwRange,
                                     const Vector3& from, const Vector3& to, bool inBuilding) {
    auto* charge = new (PoolOf(chargePool, BattlePool::kExplosiveCharge).TakeSlot()) ExplosiveCharge();
    charge->Throw(thrower, throwRange, from, to, chargeType, inBuilding);
    charges.Append(charge);
    return charge;
}

void Battle::RecycleProjectiles() {
    if (projectilePool == nullptr) return;
    // A round that ended without hitting anything ends its copy here.
    for (Projectile* projectile : projectiles) {
        if (projectile->finished && !projectile->endPosted) {
            PostProjectileEnd(*projectile);
            projectile->endPosted = true;
        }
    }
    RecycleFinished(projectiles, *projectilePool);
}

void Battle::RecycleCharges() {
    if (chargePool == nullptr) return;
    // Each charge's end as it is destroyed (in list order).
    for (ExplosiveCharge* charge : charges) {
        if (charge->finished) PostChargeEnd(*charge);
    }
    RecycleFinished(charges, *chargePool);
}

Projectile* Battle::LaunchProjectile(std::int32_t kind, const Vector3& origin, const Vector3& velocity, float spread,
                                     float burstHeight, Soldier* owner, bool noGuidance) {
    auto* projectile = new (PoolOf(projectilePool, BattlePool::kProjectile).TakeSlot()) Projectile();
    projectile->FireAt(kind, origin, velocity, spread, burstHeight, owner, noGuidance);
    projectiles.Append(projectile);
    return projectile;
}

void Battle::QueueLaunch(const LaunchRecord& record) {
    launchQueue.push_back(record);
    if (record.spotter != nullptr) launchQueue.back().spotterId = record.spotter->Id();
}

Projectile* Battle::HasGuidedMissileInFlight(const Soldier* soldier) {
    for (Projectile* projectile : projectiles) {
        if (!projectile->finished && projectile->owner == soldier && projectile->guided) return projectile;
    }
    return nullptr;
}

bool Battle::IsMissileTrackingTarget(const WorldObject* target) {
    for (const Projectile* projectile : projectiles) {
        if (!projectile->finished && projectile->homing && projectile->homingState == Projectile::kHomingLocked &&
            projectile->homingTarget == target) {
            return true;
        }
    }
    return false;
}
