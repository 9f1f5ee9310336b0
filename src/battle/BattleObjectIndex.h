#pragma once
// What the battle's network handlers know of the objects that order messages
// name: for each registry kind and 16-bit id, the object's side and the few
// facts the handlers check before an order is carried out; ids 0 and -1 never
// resolve. It stands in for the id registries (battle/IdRegistry.h) until the
// order checks look the objects themselves up there.
#include <cstdint>
#include <map>
#include <utility>

enum class OrderObjectKind : std::uint8_t {
    kUnit,
    kVehicle,
    kSoldier,
    kWeapon,
    kIed,
    kSupportAsset,
};

struct OrderObjectInfo {
    std::int32_t side = 0;           // 0 or 1
    std::int32_t waypointCount = 0;  // units: entries of the waypoint list
    bool isSquad = false;            // units: a squad (not a team)
};

class BattleObjectIndex {
public:
    // Adds or replaces the entry (ids 0 and -1 are not kept).
    void Register(OrderObjectKind kind, std::int16_t id, const OrderObjectInfo& info);
    void Unregister(OrderObjectKind kind, std::int16_t id);
    // null for ids 0 and -1 and for ids nobody registered.
    const OrderObjectInfo* Find(OrderObjectKind kind, std::int16_t id) const;
    void Clear() { entries_.clear(); }

private:
    std::map<std::pair<OrderObjectKind, std::int16_t>, OrderObjectInfo> entries_;
};
