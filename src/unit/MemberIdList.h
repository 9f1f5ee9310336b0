#pragma once
// The member list record of teams and squads (a team's soldiers, a squad's
// teams), which their saved records, state records and events carry: a u8
// count and a u16 id per member (-1 and null as 0); a list longer than 255
// is cut there.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Stream.h"

template <class T>
void WriteMemberIds(Stream& stream, const std::vector<T*>& list) {
    const std::size_t count = std::min<std::size_t>(list.size(), 255);
    stream.WriteU8(static_cast<std::uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t id = list[i] != nullptr ? list[i]->Id() : 0;
        stream.WriteU16(static_cast<std::uint16_t>(id == -1 ? 0 : id));
    }
}

// The ids as stored; false, with out unchanged, for a list cut short.
inline bool ReadMemberIds(Stream& stream, std::vector<std::int16_t>& out) {
    std::uint8_t count = 0;
    if (!stream.ReadU8(count) || count > stream.Remaining() / 2) return false;
    std::vector<std::int16_t> ids(count);
    for (std::int16_t& id : ids) {
        if (!stream.ReadI16(id)) return false;
    }
    out = std::move(ids);
    return true;
}

// The objects the ids name, in order; ids that find nothing are left out.
template <class T>
std::vector<T*> ResolveMemberIds(const std::vector<std::int16_t>& ids, T* (*find)(std::int32_t)) {
    std::vector<T*> out;
    out.reserve(ids.size());
    for (std::int16_t id : ids) {
        if (T* object = find(id)) out.push_back(object);
    }
    return out;
}
