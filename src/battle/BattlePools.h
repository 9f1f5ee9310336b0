#pragma once
// The battle's pools of short-lived simulation objects: what each holds, how
// many slots a page is asked for and how many pages the battle makes at
// once, and the slot size and destructor of each pool's class (projectiles,
// thrown and placed charges, status icons, spent casings, and the replay's
// copies of projectiles and charges).
#include <cstdint>
#include <iterator>
#include <memory>

#include "battle/FramePool.h"
#include "battle/ObjectPool.h"

// In the order the battle makes them.
enum class BattlePool : std::uint8_t {
    kProjectile,
    kExplosiveCharge,
    kStatusIcon,
    kCasing,
    kReplayProjectile,
    kReplayCharge,
    kCount
};

struct BattlePoolSize {
    std::uint32_t slotsRequested;
    std::uint32_t initialPages;
};
inline constexpr BattlePoolSize kBattlePoolSizes[] = {{128, 4}, {32, 1}, {16, 2}, {64, 1}, {128, 4}, {32, 1}};
static_assert(std::size(kBattlePoolSizes) == static_cast<std::size_t>(BattlePool::kCount));

// The slot size and the in-place destructor of a pool's class.
struct PoolElement {
    std::uint32_t size;
    ObjectPool::Destroy destroy;
};

template <class T>
PoolElement PoolElementOf() {
    static_assert(alignof(T) <= 8, "pool slots are 8-byte aligned");
    return {static_cast<std::uint32_t>(sizeof(T)), [](void* p) { static_cast<T*>(p)->~T(); }};
}

// The element of the pool's class; size 0 for no pool.
PoolElement BattlePoolElement(BattlePool pool);
// The pool with its initial pages; null for no pool.
std::unique_ptr<ObjectPool> MakeBattlePool(BattlePool pool);

// ---- the overlays' frame pools ----
// Requested slots per page and initial pages of the marker, path-line,
// target-line, unit-icon and contact-icon pools.
inline constexpr BattlePoolSize kMarkerPoolSize{32, 1};
inline constexpr BattlePoolSize kPathLinePoolSize{16, 2};
inline constexpr BattlePoolSize kTargetLinePoolSize{16, 1};
inline constexpr BattlePoolSize kUnitIconPoolSize{32, 1};
inline constexpr BattlePoolSize kContactIconPoolSize{32, 1};

// The contact icons' pool (the icons are combat's class).
class ContactIconSprite;
using ContactIconPool = FramePool<ContactIconSprite>;
std::unique_ptr<ContactIconPool> MakeContactIconPool();
