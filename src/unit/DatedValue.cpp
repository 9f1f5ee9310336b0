/*
 * Picks the keyed or the first entry, with no fallback between them, then tests its date.
 */
#include "unit/DatedValue.h"

std::int32_t DatedValueAt(const DatedValue& table, std::int32_t month, std::int32_t year, std::int32_t key) {
    const DatedEntry& e = key != 0 && key == table.key ? table.keyed : table.entry;
    if (e.year == 0) return 0;
    if (year < e.year || (year == e.year && month < e.month)) return 0;
    return e.value;
}
