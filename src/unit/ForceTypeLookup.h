#pragma once
// How a force tree turns the stored type ids of vehicles, IEDs, batteries
// and aircraft into rows of their type tables and back. Those tables belong
// to subsystems above the units, which implement this (the program's own is
// combat/ForceTypeTables.h); formations, squads and teams the force tree
// looks up itself.
#include <cstdint>

class ForceTypeLookup {
public:
    virtual ~ForceTypeLookup() = default;
    // The row of the kind's type table with the stored id (the table's
    // default row when none has it); a kind the lookup does not know keeps
    // the value.
    virtual std::int32_t RowFromStoredId(std::int32_t kind, std::int32_t storedId) const = 0;
    // The stored id of a row of the kind's table.
    virtual std::int32_t StoredIdOfRow(std::int32_t kind, std::int32_t row) const = 0;
};
