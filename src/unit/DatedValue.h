#pragma once
// A value that comes into force at a date, with a second dated value that a
// key (a region) selects instead: the availability of a formation type.
// Stored in 28 bytes: month, year, value, the key, then the key's month,
// year and value.
#include <cstdint>

struct DatedEntry {
    std::int32_t month = 0;  // 0 to 11
    std::int32_t year = 0;   // 0: never in force
    std::int32_t value = 0;
};

struct DatedValue {
    DatedEntry entry;
    std::int32_t key = 0;
    DatedEntry keyed;
};

// The value in force at the date: the keyed entry when key is not 0 and is
// the table's key, else the first; 0 when that entry's year is 0 or the date
// lies before the entry's month and year.
std::int32_t DatedValueAt(const DatedValue& table, std::int32_t month, std::int32_t year, std::int32_t key);
