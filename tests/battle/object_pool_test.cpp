// The pools of short-lived objects: page geometry, slot order, last in first
// out, destruction of exactly the live objects, frame pools that hand out
// their objects again unconstructed, and the recycling pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/FramePool.h"
#include "battle/ObjectPool.h"

namespace {

// Counts constructions and destructions per slot address.
struct Tracked {
    static inline int constructed = 0;
    static inline std::vector<const void*> destroyed;
    Tracked() { ++constructed; }
    explicit Tracked(int v) : value(v) { ++constructed; }
    ~Tracked() { destroyed.push_back(this); }
    int value = 0;
    bool finished = false;
    char payload[500 - 2 * sizeof(int)] = {};
};
static_assert(sizeof(Tracked) == 500);

struct PoolTest : ::testing::Test {
    void SetUp() override {
        Tracked::constructed = 0;
        Tracked::destroyed.clear();
    }
};

TEST_F(PoolTest, PagesFillWholeBlocks) {
    const std::uint32_t cases[][3] = {
        {500, 128, 131}, {4, 1, 1024}, {4, 0, 1024}, {4096, 1, 1}, {4097, 1, 1}, {100, 41, 81}, {64, 64, 64},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PoolPages::SlotsPerPage(c[0], c[1]), c[2]) << c[0] << " x " << c[1];
    }
    // A pool keeps room for its free-list word in every slot.
    ObjectPool tiny(1, 1, 0, [](void*) {});
    EXPECT_GE(tiny.SlotSize(), sizeof(void*));
}

TEST_F(PoolTest, AnEmptyPoolAllocatesOnePageAndHandsOutItsSlotsInAddressOrder) {
    TypedObjectPool<Tracked> pool(128, 0);
    EXPECT_EQ(pool.PageCount(), 0u);
    Tracked* first = pool.Take(1);
    ASSERT_EQ(pool.PageCount(), 1u);
    EXPECT_EQ(static_cast<void*>(first), pool.Page(0));
    Tracked* second = pool.Take(2);
    Tracked* third = pool.Take(3);
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(second), pool.Slot(0, 1));
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(third), pool.Slot(0, 2));
    EXPECT_EQ(pool.PageCount(), 1u);
    // Initial pages: the last allocated is used first.
    TypedObjectPool<Tracked> reserved(128, 4);
    EXPECT_EQ(reserved.PageCount(), 4u);
    EXPECT_EQ(static_cast<void*>(reserved.Take()), reserved.Page(3));
}

TEST_F(PoolTest, AReturnedSlotComesBackNext) {
    TypedObjectPool<Tracked> pool(16, 1);
    Tracked* a = pool.Take();
    Tracked* b = pool.Take();
    pool.Take();
    pool.Return(a);
    pool.Return(b);
    EXPECT_EQ(Tracked::destroyed, (std::vector<const void*>{a, b}));
    EXPECT_EQ(pool.Take(), b);
    EXPECT_EQ(pool.Take(), a);
}

TEST_F(PoolTest, DeletingAPoolDestroysEachLiveObjectOnceAndNoFreeSlot) {
    std::vector<const void*> live;
    {
        TypedObjectPool<Tracked> pool(8, 1);
        std::vector<Tracked*> taken;
        // More than a page, then some returned in between.
        for (int i = 0; i < 20; ++i) taken.push_back(pool.Take(i));
        for (int i = 0; i < 20; i += 3) pool.Return(taken[i]);
        Tracked::destroyed.clear();
        for (int i = 0; i < 20; ++i) {
            if (i % 3 != 0) live.push_back(taken[i]);
        }
        // A reset destroys the live ones and hands out the last page first.
        pool.Reset();
        std::vector<const void*> destroyed = Tracked::destroyed;
        std::sort(destroyed.begin(), destroyed.end());
        std::sort(live.begin(), live.end());
        EXPECT_EQ(destroyed, live);
        EXPECT_EQ(static_cast<void*>(pool.Take(99)), pool.Page(pool.PageCount() - 1));
        Tracked::destroyed.clear();
    }
    // Only the one taken after the reset was live at deletion.
    EXPECT_EQ(Tracked::destroyed.size(), 1u);
}

TEST_F(PoolTest, AFrameObjectComesBackNextFrameUnconstructedAsItWasLeft) {
    std::vector<const void*> carved;
    {
        FramePool<Tracked> pool(16, 1);
        Tracked* a = pool.Acquire();
        Tracked* b = pool.Acquire();
        a->value = 7;
        b->value = 8;
        EXPECT_EQ(Tracked::constructed, 2);
        pool.ReleaseAll();
        EXPECT_TRUE(pool.HandedOut().empty());
        Tracked* again = pool.Acquire();
        EXPECT_EQ(again, b);
        EXPECT_EQ(again->value, 8);
        EXPECT_EQ(pool.Acquire(), a);
        EXPECT_EQ(a->value, 7);
        EXPECT_EQ(Tracked::constructed, 2);
        // Past the first page the arena moves on to a new one.
        const std::uint32_t perPage = pool.Arena().SlotsPerPage();
        for (std::uint32_t i = 0; i < perPage; ++i) carved.push_back(pool.Acquire());
        EXPECT_EQ(pool.Arena().PageCount(), 2u);
        EXPECT_EQ(carved[perPage - 2], static_cast<const void*>(pool.Arena().Page(1)));
        EXPECT_EQ(pool.Arena().CarvedCount(), perPage + 2);
        EXPECT_TRUE(Tracked::destroyed.empty());
    }
    // Every object ever carved is destroyed once, with the pool.
    EXPECT_EQ(Tracked::destroyed.size(), carved.size() + 2);
}

TEST_F(PoolTest, OneRecyclingPassVisitsEveryObjectOnce) {
    TypedObjectPool<Tracked> pool(16, 1);
    BattleList<Tracked> list;
    for (int i = 0; i < 6; ++i) list.Append(pool.Take(i));
    // Finished: 1, 4 and 5 (the last two at the end, so a moved-in entry is
    // itself finished).
    for (int i : {1, 4, 5}) list[i]->finished = true;
    std::vector<Tracked*> kept = {list[0], list[2], list[3]};
    RecycleFinished(list, pool);
    EXPECT_EQ(Tracked::destroyed.size(), 3u);
    std::vector<Tracked*> left = list.Snapshot();
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    // Everything finished: the list empties.
    for (Tracked* object : list) object->finished = true;
    RecycleFinished(list, pool);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(Tracked::destroyed.size(), 6u);
}

}  // namespace
