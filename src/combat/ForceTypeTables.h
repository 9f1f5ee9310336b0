#pragma once
// The program's look-up of the force tree's stored type ids for the kinds
// whose tables live above the units: vehicles (the vehicle types), IEDs (the
// IED kinds), batteries (the battery types) and aircraft (the aircraft
// loadouts). An id no row has gives the table's row 1.
#include "unit/ForceTypeLookup.h"

class ForceTypeTables : public ForceTypeLookup {
public:
    std::int32_t RowFromStoredId(std::int32_t kind, std::int32_t storedId) const override;
    std::int32_t StoredIdOfRow(std::int32_t kind, std::int32_t row) const override;
};

// The one instance the readers of scenarios use.
const ForceTypeLookup& ProgramForceTypes();
