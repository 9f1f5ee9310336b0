/*
 * Keeps two constant tables and turns an armour kind into its row and then into its material,
 * replacing numbers out of range instead of failing.
 */
#include "combat/ArmourKinds.h"

// Lookups go by position, so a row's place must equal its id.
constinit const std::array<ArmourKind, kArmourKindCount> kArmourKinds = {{
    {0, 0},
    {1, 1},
    {2, 2},
    {3, 3},
    {4, 4},
    {5, 5, true},
    {6, 5, true, true},
    {7, 5},
    {8, 5, false, false, true},
    {9, 5, false, false, false, 0.0f, false, 1.08f, 1.26f},
    {10, 5, false, false, false, 0.18f},
    {11, 5, false, false, false, 0.28f},
    {12, 5, false, false, false, 0.58f},
    {13, 5, false, false, false, 0.58f, true},
}};

constinit const std::array<ArmourMaterial, kArmourMaterialCount> kArmourMaterials = {{
    {0, 7.0f, 2.0f, false},
    {1, 4.0f, 3.0f, true},
    {2, 3.0f, 4.0f, true},
    {3, 2.5f, 4.0f, true},
    {4, 2.5f, 2.0f, false},
    {5, 1.0f, 1.0f, false},
}};

const ArmourKind& ArmourKindRow(std::int32_t kind) {
    // Kind -1, for example, reads as kind 7: material 5 and no special property.
    if (kind < 0 || kind >= kArmourKindCount) kind = kFallbackArmourKind;
    return kArmourKinds[static_cast<std::size_t>(kind)];
}

const ArmourMaterial& ArmourMaterialOf(std::int32_t kind) {
    const std::int32_t material = ArmourKindRow(kind).material;
    // The last material has both factors at 1, so it scales nothing.
    if (material < 0 || material >= kArmourMaterialCount) return kArmourMaterials[kArmourMaterialCount - 1];
    return kArmourMaterials[static_cast<std::size_t>(material)];
}
