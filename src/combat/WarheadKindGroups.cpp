/*
 * Looks up the blast group by using the warhead kind as row index, so kind 2 gives group 3;
 * negative kinds give 6.
 */
#include "combat/WarheadKindGroups.h"

const std::array<WarheadKindGroup, kWarheadKindGroupCount> kWarheadKindGroups = {{
    {0}, {1}, {3}, {4}, {5}, {6}, {6}, {6},
}};

namespace {
constexpr std::int32_t kSpecialKindsGroup = 6;
}  // namespace

std::int32_t BlastGroupOfWarheadKind(std::int32_t kind) {
    if (kind < 0 || kind >= kWarheadKindGroupCount) return kSpecialKindsGroup;
    return kWarheadKindGroups[static_cast<std::size_t>(kind)].blastGroup;
}
