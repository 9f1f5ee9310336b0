#include "battle/BattleObjectIndex.h"

void BattleObjectIndex::Register(OrderObjectKind kind, std::int16_t id, const OrderObjectInfo& info) {
    if (id == 0 || id == -1) return;
    entries_[{kind, id}] = info;
}

void BattleObjectIndex::Unregister(OrderObjectKind kind, std::int16_t id) { entries_.erase({kind, id}); }

const OrderObjectInfo* BattleObjectIndex::Find(OrderObjectKind kind, std::int16_t id) const {
    if (id == 0 || id == -1) return nullptr;
    auto it = entries_.find({kind, id});
    return it == entries_.end() ? nullptr : &it->second;
}
