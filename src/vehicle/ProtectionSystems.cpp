/*
 * Holds the constant protection rows and hands out pointers into them; the result needs a null
 * test, since only indexes 0 and 1 have a row.
 */
#include "vehicle/ProtectionSystems.h"

constinit const std::array<ProtectionSystem, kProtectionSystemCount> kProtectionSystems = {{
    {130.0f, 25.0f, 0.7f, 20.0f, 70.0f, 700.0f, 24, 5.0f, 1.2f, 1},
    {30.0f, 20.0f, 0.6f, 7.0f, 70.0f, 700.0f, 8, 15.0f, 3.0f, 0},
}};

const ProtectionSystem* ProtectionSystemAt(std::int32_t index) {
    if (index < 0 || index >= kProtectionSystemCount) return nullptr;
    return &kProtectionSystems[static_cast<std::size_t>(index)];
}
