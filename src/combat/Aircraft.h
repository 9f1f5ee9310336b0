#pragma once
// A support aircraft of one side: a support asset that the battle owns in its
// aircraft list from the moment it is made.
#include <cstdint>

#include "battle/SupportAsset.h"

class Stream;

class Aircraft : public SupportAsset {
public:
    Aircraft();
    ~Aircraft() override = default;

    // Event 82's apply and the side state's aircraft records: the asset the
    // record's id names reads the rest. (No aircraft posts its state.)
    static bool ReadStateMessage(Stream& stream) { return ReadStateRecord(stream); }
};
