#pragma once
// An off-map artillery battery of one side: a support asset that the battle
// owns in its battery list from the moment it is made.
#include <cstdint>

#include "battle/SupportAsset.h"

class ArtilleryBattery : public SupportAsset {
public:
    ArtilleryBattery();
    ~ArtilleryBattery() override = default;
};
