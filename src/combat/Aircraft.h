#pragma once
// A support aircraft of one side: a support asset that the battle owns in its
// aircraft list from the moment it is made.
#include <cstdint>

#include "battle/SupportAsset.h"

class Aircraft : public SupportAsset {
public:
    Aircraft();
    ~Aircraft() override = default;
};
