#pragma once
// kProtectionSystems (2 rows, by the index column of an active protection
// component's kind): the arc, speeds and reach of the projectiles it can
// stop, its chance, the charges it starts with and its own blast.
#include <array>
#include <cstdint>

struct ProtectionSystem {
    // Degrees: half the covered arc, and the steepest incoming projectile.
    float arcHalfWidth = 0.0f;
    float maxElevation = 0.0f;
    float killChance = 0.0f;
    // Metres.
    float interceptRadius = 0.0f;
    // m/s.
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
    std::int32_t startCharges = 0;
    float blastCharge = 0.0f;
    float blastRadiusValue = 0.0f;
    std::int32_t flag = 0;
};
inline constexpr std::int32_t kProtectionSystemCount = 2;
extern const std::array<ProtectionSystem, kProtectionSystemCount> kProtectionSystems;
// The row, or null for an index outside the table.
const ProtectionSystem* ProtectionSystemAt(std::int32_t index);
