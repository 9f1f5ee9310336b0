/*
 * Turns a pool kind into a ready object pool. The kind selects a class, the class gives the slot
 * size and destructor, and the kind's number also indexes the table of page sizes, so the enum and
 * that table must stay in the same order. Contact icons go another way, through a frame pool typed
 * on their class.
 */
#include "battle/BattlePools.h"

#include "battle/StatusIcon.h"
#include "combat/ContactIconSprite.h"
#include "combat/ExplosiveCharge.h"
#include "combat/Projectile.h"
#include "combat/SpentCasing.h"
#include "turns/ReplayCopies.h"

std::unique_ptr<ContactIconPool> MakeContactIconPool() {
    return std::make_unique<ContactIconPool>(kContactIconPoolSize.slotsRequested, kContactIconPoolSize.initialPages);
}

PoolElement BattlePoolElement(BattlePool pool) {
    switch (pool) {
        case BattlePool::kProjectile: return PoolElementOf<Projectile>();
        case BattlePool::kExplosiveCharge: return PoolElementOf<ExplosiveCharge>();
        case BattlePool::kStatusIcon: return PoolElementOf<StatusIcon>();
        case BattlePool::kCasing: return PoolElementOf<SpentCasing>();
        case BattlePool::kReplayProjectile: return PoolElementOf<ReplayProjectile>();
        case BattlePool::kReplayCharge: return PoolElementOf<ReplayCharge>();
        default: return PoolElement{0, nullptr};
    }
}

std::unique_ptr<ObjectPool> MakeBattlePool(BattlePool pool) {
    const PoolElement element = BattlePoolElement(pool);
    // This stops kCount before it could index one past the table's end.
    if (element.size == 0 || element.destroy == nullptr) return nullptr;
    const BattlePoolSize& size = kBattlePoolSizes[static_cast<std::size_t>(pool)];
    return std::make_unique<ObjectPool>(element.size, size.slotsRequested, size.initialPages, element.destroy);
}
