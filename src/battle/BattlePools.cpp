#include "battle/BattlePools.h"

#include "battle/StatusIcon.h"

namespace {
// Filled before main by the element classes' files; zero until then.
constinit PoolElement gElements[static_cast<std::size_t>(BattlePool::kCount)] = {};
constinit ContactIconPoolEntry::Make gMakeContactIconPool = nullptr;
}  // namespace

ContactIconPoolEntry::ContactIconPoolEntry(Make make) { gMakeContactIconPool = make; }

std::unique_ptr<ContactIconPool> MakeContactIconPool() {
    return std::unique_ptr<ContactIconPool>(gMakeContactIconPool != nullptr ? gMakeContactIconPool() : nullptr);
}

PoolElementEntry::PoolElementEntry(BattlePool pool, PoolElement element) {
    gElements[static_cast<std::size_t>(pool)] = element;
}

PoolElement BattlePoolElement(BattlePool pool) {
    // The battle's own class needs no entry.
    if (pool == BattlePool::kStatusIcon) return PoolElementOf<StatusIcon>();
    return gElements[static_cast<std::size_t>(pool)];
}

std::unique_ptr<ObjectPool> MakeBattlePool(BattlePool pool) {
    const PoolElement element = BattlePoolElement(pool);
    if (element.size == 0 || element.destroy == nullptr) return nullptr;
    const BattlePoolSize& size = kBattlePoolSizes[static_cast<std::size_t>(pool)];
    return std::make_unique<ObjectPool>(element.size, size.slotsRequested, size.initialPages, element.destroy);
}
