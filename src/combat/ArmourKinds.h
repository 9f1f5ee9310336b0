#pragma once
// The armour kinds and their materials: what a plate is made of, as the
// penetration of a round through it and the vehicles' start-up hardness read
// it. A plate, wall or mount names its armour kind (0 to 13); the kind names
// its material, whose penetration factor scales what a round achieves (above
// 1: a soft material, easier to go through than steel).
#include <array>
#include <cstdint>

struct ArmourKind {
    std::int32_t id = 0;
    // Row of kArmourMaterials.
    std::int32_t material = 0;
    // Spaced armour: a shaped-charge or blast round that passes it keeps
    // less of its energy.
    bool spaced = false;
    // May short a shaped-charge warhead's fuse.
    bool fuseShorting = false;
    bool faceHardened = false;
    // Added to 1 to divide a shaped charge's penetration.
    float shapedChargeBonus = 0.0f;
    // Divides every round's penetration by 1.5.
    bool kineticResistant = false;
    // A random divisor drawn between the two (both 0: none).
    float divisorLow = 0.0f;
    float divisorHigh = 0.0f;
};
inline constexpr std::int32_t kArmourKindCount = 14;
// The kind that stands in for one outside the table.
inline constexpr std::int32_t kFallbackArmourKind = 7;
extern const std::array<ArmourKind, kArmourKindCount> kArmourKinds;

struct ArmourMaterial {
    std::int32_t id = 0;
    float penetrationFactor = 0.0f;
    float blastFactor = 0.0f;
    // Read by the rounds of warhead class 5.
    bool flag = false;
};
inline constexpr std::int32_t kArmourMaterialCount = 6;
extern const std::array<ArmourMaterial, kArmourMaterialCount> kArmourMaterials;

// The kind's row; kind 7 for one outside 0 to 13.
const ArmourKind& ArmourKindRow(std::int32_t kind);
// The material of the kind (as ArmourKindRow takes it).
const ArmourMaterial& ArmourMaterialOf(std::int32_t kind);
