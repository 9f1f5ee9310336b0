#pragma once
// A grenade or charge carried as an item, with an id of the explosive
// registry and its row of kExplosiveTypes. The battle's spare grenade is one
// (type 17), handed out when a soldier takes a grenade from a count-only
// stock.
//
// Record after the type byte 1 (little-endian): u16 holder soldier id (0
// none), u16 item id, u16 stored id of the type (an id no row has reads as
// row 1).
#include <cstdint>
#include <memory>
#include <string>

#include "battle/IdRegistry.h"
#include "vehicle/Item.h"

class ExplosiveItem : public Item, public ExplosiveIdEntry {
public:
    // The spare grenade's type.
    static constexpr std::int32_t kSpareGrenadeType = 17;

    // A new item of the type under the next explosive id; it enters the
    // battle's weapon-object list as every item does.
    explicit ExplosiveItem(std::int32_t itemType) : ExplosiveIdEntry(this), type(itemType) { BindModelParts(); }
    ~ExplosiveItem() override = default;

    void Write(Stream& stream, bool withType) const override;
    // The type's model ("demo charge", "m67-grenade", "rgd-5-grenade").
    std::string ModelName() const override;
    float Weight(bool withRounds) const override;

    // The body after the type byte; null, with nothing registered, for a
    // record cut short or an id that is taken or out of range.
    static std::unique_ptr<ExplosiveItem> ReadRecord(Stream& stream);

    std::int32_t type = 0;

private:
    explicit ExplosiveItem(FromRecord tag) : Item(tag) {}
};
