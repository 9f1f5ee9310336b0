/*
 * Holds the fixed tables of IED kinds, trigger types and sizes, and the lookups into them. The
 * kind table is computed at compile time from the kind number alone. The trigger and size lookups
 * both go through IedKindRow, so its range check protects all three tables.
 */
#include "combat/IedKinds.h"

namespace {

// Kind k from 1 to 12: trigger type (k - 1) / 4, size (k - 1) % 4.
constexpr std::array<IedKindInfo, kIedKindCount> MakeIedKinds() {
    std::array<IedKindInfo, kIedKindCount> kinds{};
    // Row 0 keeps its zeroed defaults and so reads as trigger type 0, size 0. Kind 7 gets trigger
    // type 6 / 4 = 1 and size 6 % 4 = 2.
    for (int k = 1; k < kIedKindCount; ++k) kinds[k] = IedKindInfo{k, k, (k - 1) / 4, (k - 1) % 4};
    return kinds;
}

}  // namespace

constinit const std::array<IedKindInfo, kIedKindCount> kIedKinds = MakeIedKinds();

constinit const std::array<IedTriggerInfo, kIedTriggerCount> kIedTriggers = {{
    {100.0f, false, false, 0.1f},
    {300.0f, true, true, 0.2f},
    {600.0f, false, true, 0.1f},
}};

constinit const std::array<IedSizeInfo, kIedSizeCount> kIedSizes = {{
    {21.0f, 3.1f, 3.0f, "small", "medium"},
    {63.0f, 9.4f, 5.0f, "medium", "medium"},
    {203.0f, 30.4f, 7.5f, "large", "large"},
    {250.0f, 105.0f, 11.0f, "huge", "huge"},
}};

const IedKindInfo& IedKindRow(std::int32_t kind) {
    return kIedKinds[kind >= 0 && kind < kIedKindCount ? static_cast<std::size_t>(kind) : 0];
}

const IedTriggerInfo& IedTriggerOf(std::int32_t kind) {
    return kIedTriggers[static_cast<std::size_t>(IedKindRow(kind).triggerType)];
}

const IedSizeInfo& IedSizeOf(std::int32_t kind) { return kIedSizes[static_cast<std::size_t>(IedKindRow(kind).size)]; }

std::int32_t IedKindId(std::int32_t kind) {
    if (kind < 0 || kind >= kIedKindCount) return 0;
    return kIedKinds[kind].storedId;
}

std::int32_t IedKindFromId(std::int32_t id) {
    for (int kind = 0; kind < kIedKindCount; ++kind) {
        if (kIedKinds[kind].storedId == id) return kind;
    }
    return 1;
}
