#pragma once
// An off-map artillery battery of one side: a support asset that the battle
// owns in its battery list from the moment it is made.
#include <cstdint>

#include "battle/SupportAsset.h"

class Stream;

class ArtilleryBattery : public SupportAsset {
public:
    static constexpr std::uint32_t kStateBytes = 512;
    ArtilleryBattery();
    ~ArtilleryBattery() override = default;

    // Event 81's apply and the side state's battery records: the asset the
    // record's id names reads the rest.
    static bool ReadStateMessage(Stream& stream) { return ReadStateRecord(stream); }
    // Posts the battery's state record as event 81 while the battle records
    // events (the fire mission's replication, when its timer is due).
    void PostState() const;
};
