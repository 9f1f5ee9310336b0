#pragma once
// The ids of a team's contact stores as their records hold them, before they
// become combatants (the vehicles' code resolves them: MergeContactMaps in
// unit/TeamContactEvents.h). A saved team keeps its record so until the
// fix-up after the whole battle was read.
#include <cstdint>
#include <vector>

#include "battle/Combatant.h"

struct ContactRecord {
    enum List : std::int32_t { kVehicles = 0, kSoldiers = 1, kWeapons = 2, kLists = 3 };
    struct Entry {
        std::int16_t id = 0;
        ContactMemory memory;
    };
    // The sighted set's ids, per list.
    std::vector<std::int16_t> ids[kLists];
    // The known contacts' entries, per list.
    std::vector<Entry> entries[kLists];
};
