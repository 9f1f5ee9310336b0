#pragma once
// The look-up of per-slot entries (a team's men in a campaign battle, among
// others): a linear search over a counted table of records whose first two
// 32-bit fields are the keys.
#include <cstdint>
#include <span>

// The first entry with first key a and second key b, or null. Entry has the
// keys as its members keyA and keyB.
template <class Entry>
Entry* FindEntryByPair(std::span<Entry> table, std::int32_t a, std::int32_t b) {
    for (Entry& entry : table) {
        if (entry.keyA == a && entry.keyB == b) return &entry;
    }
    return nullptr;
}
