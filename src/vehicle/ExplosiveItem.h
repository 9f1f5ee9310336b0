#pragma once
// A grenade or charge carried as an item, with an id of the explosive
// registry and the row of its type. So far the type alone: the battle's
// spare grenade is one (type 17), handed out when a soldier takes a grenade
// from a count-only stock.
#include <cstdint>

#include "battle/IdRegistry.h"
#include "vehicle/Item.h"

class ExplosiveItem : public Item, public ExplosiveIdEntry {
public:
    // The spare grenade's type.
    static constexpr std::int32_t kSpareGrenadeType = 17;

    // A new item of the type under the next explosive id; it enters the
    // battle's item list as every item does.
    explicit ExplosiveItem(std::int32_t itemType) : ExplosiveIdEntry(this), type(itemType) {}
    ~ExplosiveItem() override = default;

    std::int32_t type = 0;
};
